/*
 * Edits the four entries of the global FreqOverlays table, one row of controls for each. The table
 * is the shared state: handlers change it at once, and only done() writes it to the settings. On
 * show, the slots are copied into the controls, then CheckOverlays tests the files and copies the
 * check boxes back into the slots. Files are judged by ValidateSlot through CheckOverlayFile, and
 * RefreshSpectrumWindows makes the plots follow a change.
 */
#include "graphs/OverlayFreq.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "core/files/DataFileReaders.h"
#include "core/shared/SettingsStore.h"
#include "graphs/DialogControls.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/OverlaySlots.h"
#include "platform/Colors.h"

namespace velquor {

namespace {

constexpr const char* MarkHint =
    "File Data cannot be plotted:\nFile FFT size and Sampling Frequency\nmust be equal to current settings.";

// Slots count from 1 in the dialog and in the settings keys but from 0 in the array; slot must be
// 1..4, as nothing is checked here.
FreqOverlaySlot& SlotOf(int slot) { return FreqOverlays[static_cast<std::size_t>(slot - 1)]; }

}  // namespace

TOverlayFreq::TOverlayFreq(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Overlay Frequency Data");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);
    auto* grid = new QGridLayout(this);
    for (int slot = 1; slot <= 4; ++slot) {
        Row& r = rows_[static_cast<std::size_t>(slot - 1)];
        r.Swatch = new QLabel(this);
        r.Swatch->setFixedSize(14, 13);
        r.Swatch->setAutoFillBackground(true);
        // A QLabel has no clicked signal, so PressAction gives the swatch the same action as the
        // "Color" button.
        new PressAction(r.Swatch, [this, slot] { ColorClick(slot); });
        r.Enable = new QCheckBox("Overlay " + QString::number(slot), this);
        r.Color = new QPushButton("Color", this);
        r.Set = new QPushButton("Set", this);
        r.File = new QPushButton("File", this);
        // No default button: Enter in an offset or a file name presses nothing. Qt
        // would make slot 1's "Color" the default, whose chooser sets a colour even
        // when it is cancelled.
        for (QPushButton* b : {r.Color, r.Set, r.File}) b->setAutoDefault(false);
        r.Edit = new QLineEdit(this);
        r.Edit->setFixedWidth(240);
        r.Mark = new QLabel("!", this);
        r.Mark->setStyleSheet("color: red; font-weight: bold");
        r.Mark->hide();
        r.Offset = NewSpinEdit(this, -200, 200);
        r.Offset->setToolTip("Relative Y displacement");
        // The offset moves only by its arrows and keys, never by typing.
        if (auto* text = r.Offset->findChild<QLineEdit*>()) text->setReadOnly(true);
        r.Info = new QLabel("Size=           Fs=", this);
        const int row = slot - 1;
        int col = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{r.Swatch, r.Enable, r.Color, r.Set, r.File, r.Edit, r.Mark,
                                                          r.Offset, new QLabel("dB", this), r.Info})
            grid->addWidget(w, row, col++);
        connect(r.Color, &QPushButton::clicked, this, [this, slot] { ColorClick(slot); });
        connect(r.Set, &QPushButton::clicked, this, [this, slot] { SetClick(slot); });
        connect(r.File, &QPushButton::clicked, this, [this, slot] { FileClick(slot); });
        // clicked comes only from the user, not from setChecked, so code that changes the box does
        // not run CheckBoxClick by itself.
        connect(r.Enable, &QCheckBox::clicked, this, [this, slot] { CheckBoxClick(slot); });
        connect(r.Edit, &QLineEdit::textChanged, this, [slot](const QString& text) {
            if (text.isEmpty()) SlotOf(slot).File.clear();  // typing a name does not change the file
        });
        // valueChanged fires for setValue from code too, which is why showEvent blocks it while
        // loading the offset.
        connect(r.Offset, &QSpinBox::valueChanged, this, [slot](int v) {
            SlotOf(slot).Offset = v;
            RefreshSpectrumWindows();
        });
    }
}

void TOverlayFreq::ShowSwatch(int slot) {
    QLabel* swatch = SlotRow(slot).Swatch;
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, BgrColor(SlotOf(slot).Color));
    swatch->setPalette(p);
}

void TOverlayFreq::showEvent(QShowEvent* event) {
    for (int slot = 1; slot <= 4; ++slot) {
        const Row& r = SlotRow(slot);
        const FreqOverlaySlot s = SlotOf(slot);  // the controls' handlers write back into the slot
        ShowSwatch(slot);
        r.Enable->setChecked(s.Enabled);
        r.Edit->setText(QString::fromStdString(s.File));
        // Without the blocker, loading a changed offset would redraw the spectrum windows before
        // the remaining rows are filled.
        const QSignalBlocker quiet(r.Offset);
        r.Offset->setValue(s.Offset);
    }
    // Must follow the loop: it copies every check box into its slot, so an earlier call would
    // overwrite Enabled in slots not yet shown.
    CheckOverlays();
    QDialog::showEvent(event);
}

// Judges the slot's File, not the text in the field, since the two differ after typing. An
// unreadable file gives an empty Info, which blanks the label. The callers, not this method,
// uncheck the box.
bool TOverlayFreq::ValidateSlot(int slot) {
    const Row& r = SlotRow(slot);
    const OverlayFileCheck c = CheckOverlayFile(SlotOf(slot).File);
    if (!r.Edit->text().isEmpty()) r.Info->setText(QString::fromStdString(c.Info));
    r.Mark->setVisible(!c.Matches);
    r.Mark->setToolTip(c.Matches ? QString() : MarkHint);
    return c.Matches;
}

void TOverlayFreq::CheckOverlays() {
    for (int slot = 1; slot <= 4; ++slot) {
        const Row& r = SlotRow(slot);
        // Validation comes before the copy into Enabled, so a misfit is stored as disabled. A slot
        // without a file is not tested and keeps its check box.
        if (!SlotOf(slot).File.empty() && !ValidateSlot(slot)) r.Enable->setChecked(false);
        SlotOf(slot).Enabled = r.Enable->isChecked();
    }
    RefreshSpectrumWindows();
}

void TOverlayFreq::ColorClick(int slot) {
    long long colour = -1;
    if (chooseColour_) {
        colour = chooseColour_();
    } else {
        const QColor c = QColorDialog::getColor(BgrColor(lastColour_), this);
        // Packs the colour as 0x00BBGGRR: red 255, green 128, blue 0 gives 255 + 128 x 256 =
        // 33023, or 0x0080FF.
        if (c.isValid()) colour = c.red() | c.green() << 8 | c.blue() << 16;
    }
    // The dialog is not preset with the slot's colour: closed without a choice, its last colour applies.
    if (colour >= 0) lastColour_ = static_cast<std::uint32_t>(colour);
    // lastColour_ is shared by the four rows: after red was chosen for slot 1, cancelling the
    // dialog for slot 2 turns slot 2 red.
    SlotOf(slot).Color = lastColour_;
    ShowSwatch(slot);
    CheckOverlays();
}

// Stores the name without testing the file or redrawing; that happens at the next CheckOverlays or
// click on the check box. Cancelling keeps the previous file.
void TOverlayFreq::FileClick(int slot) {
    const std::string file =
        chooseFile_ ? chooseFile_()
                    : QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(LastDataDir),
                                                   "Floating Point Frequency Domain Data (*.spe)")
                          .toStdString();
    if (file.empty()) return;
    SlotRow(slot).Edit->setText(QString::fromStdString(file));
    SlotOf(slot).File = file;
}

void TOverlayFreq::CheckBoxClick(int slot) {
    const Row& r = SlotRow(slot);
    SlotOf(slot).Enabled = r.Enable->isChecked();
    // The test runs before the refresh, so the plots see only the final state of Enabled and never
    // an overlay of the wrong size.
    if (!SlotOf(slot).File.empty() && !ValidateSlot(slot)) {
        SlotOf(slot).Enabled = false;
        r.Enable->setChecked(false);
    }
    RefreshSpectrumWindows();
}

void TOverlayFreq::SetClick(int slot) {
    // On failure the row stays as it was. On success the slot already holds the new file name,
    // which is read back into the field below.
    if (!SetOverlayFromWindow(slot, Tag)) return;
    const Row& r = SlotRow(slot);
    r.Edit->setText(QString::fromStdString(SlotOf(slot).File));
    if (!r.Enable->isChecked()) {
        r.Enable->setChecked(true);
        // Called by hand because setChecked emits no clicked signal.
        CheckBoxClick(slot);
    }
    SlotOf(slot).Enabled = true;
    CheckOverlays();
}

// Qt brings accept, reject and closing the window here, so the slots are saved however the dialog
// ends. The keys must match those LoadOverlaySlots reads.
void TOverlayFreq::done(int result) {
    for (int slot = 1; slot <= 4; ++slot) {
        const FreqOverlaySlot& s = SlotOf(slot);
        const std::string n = std::to_string(slot);
        Settings().WriteInteger("FreqOverlay", "FreqOverColor" + n, static_cast<int>(s.Color));
        Settings().WriteBool("FreqOverlay", "FreqOverEnabled" + n, s.Enabled);
        Settings().WriteString("FreqOverlay", "FreqOverFile" + n, s.File);
        Settings().WriteInteger("FreqOverlay", "FreqOverOffset" + n, s.Offset);
    }
    RefreshSpectrumWindows();
    QDialog::done(result);
}

}  // namespace velquor
