/*
 * Edits a palette through swatches that the dialog keeps apart from the live colours. Showing the
 * dialog loads the settings into the palette and then the swatches; ReadShapes copies the swatches
 * back, and closing writes the palette to the settings. A slot number is the index shared by the
 * rows, the swatches, the buttons and the derived class's palette.
 */
#include "graphs/GraphColorsForm.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Colors.h"

namespace velquor {

// Swatches start at 0 because the virtual Live cannot be called yet; showEvent fills them.
// ReadShapes before the first show would therefore turn the whole palette black.
TGraphColorsForm::TGraphColorsForm(const char* caption, const std::vector<Row>& rows, QWidget* parent)
    : QDialog(parent), swatches_(rows.size(), 0) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        auto* shape = new QFrame(this);
        shape->setObjectName(r.Shape);
        shape->setFixedSize(14, 13);
        shape->setFrameShape(QFrame::Box);
        shape->setAutoFillBackground(true);
        auto* set = new QPushButton("Set", this);
        set->setObjectName(r.Button);
        set->setFixedWidth(32);
        // Each logical column takes three grid columns for label, swatch and button, so column 1
        // starts at grid column 3.
        const int column = 3 * r.Column;
        if (*r.Label) grid->addWidget(new QLabel(r.Label, this), r.Line, column);
        grid->addWidget(shape, r.Line, column + 1);
        grid->addWidget(set, r.Line, column + 2);
        shapes_.push_back(shape);
        setButtons_.push_back(set);
        const int slot = static_cast<int>(i);
        connect(set, &QPushButton::clicked, this, [this, slot] { chooseColour(slot); });
    }
    Button2 = new QPushButton("Restore Default", this);
    Button3 = new QPushButton("Black and White", this);
    Button4 = new QPushButton("Apply", this);
    Button1 = new QPushButton("Close", this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button2, Button3, Button4, Button1}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(Button2, &QPushButton::clicked, this, [this] { setAll(false); });
    connect(Button3, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(Button4, &QPushButton::clicked, this, [this] {
        ReadShapes();
        RedrawWindows();
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        ReadShapes();
        RedrawWindows();
        accept();
    });
}

void TGraphColorsForm::setSwatch(int slot, std::uint32_t colour) {
    swatches_[static_cast<std::size_t>(slot)] = colour;
    QFrame* shape = shapes_[static_cast<std::size_t>(slot)];
    QPalette p = shape->palette();
    p.setColor(QPalette::Window, BgrColor(colour));
    shape->setPalette(p);
}

void TGraphColorsForm::showEvent(QShowEvent* event) {
    // Has to run before the loop, which copies the live slots into the swatches.
    ReadKeys();
    for (int i = 0; i < static_cast<int>(shapes_.size()); ++i) setSwatch(i, Live(i));
    QDialog::showEvent(event);
}

void TGraphColorsForm::ReadShapes() {
    for (int i = 0; i < static_cast<int>(shapes_.size()); ++i) Live(i) = swatches_[static_cast<std::size_t>(i)];
}

// Sets both the live slot and the swatch: with the swatch left alone, the next ReadShapes would
// put the old colour back.
void TGraphColorsForm::setAll(bool blackWhite) {
    for (int i = 0; i < static_cast<int>(shapes_.size()); ++i) {
        Live(i) = blackWhite ? BlackWhite(i) : Default(i);
        setSwatch(i, Live(i));
    }
}

void TGraphColorsForm::chooseColour(int slot) {
    std::optional<std::uint32_t> chosen;
    if (chooser_) chosen = chooser_(lastColour_);
    else {
        const QColor c = QColorDialog::getColor(BgrColor(lastColour_), this, "Color");
        // Red goes in the low byte, the order BgrColor expects: red 255, green 128, blue 0 becomes
        // 0x0080FF.
        if (c.isValid())
            chosen = static_cast<std::uint32_t>(c.red() | c.green() << 8 | c.blue() << 16);
    }
    // Closed without a choice: the colour last chosen in this dialog.
    if (chosen) lastColour_ = *chosen;
    setSwatch(slot, lastColour_);
    ReadShapes();
}

// QDialog routes accept and reject through here, so Escape keeps the edits just as Close does.
// ReadShapes comes first because WriteKeys stores the live palette, not the swatches.
void TGraphColorsForm::done(int result) {
    ReadShapes();
    WriteKeys();
    QDialog::done(result);
}

}  // namespace velquor
