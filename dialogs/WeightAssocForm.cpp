/*
 * Lets the user pick a weight from a text file shown as two parallel lists, where the same row
 * number in each belongs to one file line. The file's name is kept in the settings, and each
 * showing reads both name and file again. Selecting a row in either list selects it in the other
 * and enables Get. The outcome is left in SelectedWeight, which the caller reads once the dialog
 * has closed, with 0 for none.
 */
#include "dialogs/WeightAssocForm.h"

#include <fstream>

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/files/DataFileReaders.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/DialogValues.h"
#include "dialogs/LocaleNumbers.h"
#include "platform/MessageBox.h"

namespace velquor {

TWeightAssocForm* WeightAssocForm = nullptr;

// For "[12] [0.5]" the first pair closes at index 3, the search resumes at 5, and the result is
// "12" and "0.5". The character right after the first "]" is skipped as the separator, so
// "[12][0.5]" loses its second "[" and yields no weight. Missing parts stay empty and are not
// reported.
PositionWeight ParsePositionWeightLine(const std::string& line) {
    PositionWeight result;
    const auto open = line.find('[');
    const auto close = line.find(']');
    if (open == std::string::npos || close == std::string::npos) return result;
    // When the first "]" stands before the first "[", the position stays empty but the search for
    // a weight still goes on.
    if (open < close) result.position = line.substr(open + 1, close - open - 1);
    const auto from = close + 2;
    if (from >= line.size()) return result;
    const auto open2 = line.find('[', from);
    const auto close2 = line.find(']', from);
    if (open2 == std::string::npos || close2 == std::string::npos || close2 < open2) return result;
    result.weightText = line.substr(open2 + 1, close2 - open2 - 1);
    return result;
}

TWeightAssocForm::TWeightAssocForm(QWidget* parent) : QDialog(parent) {
    setObjectName("WeightAssocForm");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    RzListBox1 = new QListWidget(this);
    RzListBox2 = new QListWidget(this);
    Button1 = new QPushButton("Get", this);
    Button2 = new QPushButton("Cancel/Close", this);
    Button20 = new QPushButton("Set", this);
    Button21 = new QPushButton("Canc", this);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Position", this), 0, 0);
    grid->addWidget(new QLabel("Weight", this), 0, 1);
    grid->addWidget(RzListBox1, 1, 0);
    grid->addWidget(RzListBox2, 1, 1);
    grid->addWidget(Edit1, 2, 0, 1, 2);
    grid->addWidget(Button20, 3, 0);
    grid->addWidget(Button21, 3, 1);
    grid->addWidget(Button1, 4, 0);
    grid->addWidget(Button2, 4, 1);
    resize(360, 320);

    chooseFile = [this](const std::string& folder) {
        return QFileDialog::getOpenFileName(this, "Open", QString::fromStdString(folder),
                                            "ASCII Text Data (*.txt)")
            .toStdString();
    };
    // Rows the user picks: a list that takes the focus makes its first row
    // current without selecting it, and that is no choice of a weight.
    for (QListWidget* list : {RzListBox1, RzListBox2})
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] { ListClick(selectedRow(list)); });
    connect(RzListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
    connect(RzListBox2, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button20, &QPushButton::clicked, this, [this] { Button20Click(); });
    connect(Button21, &QPushButton::clicked, this, [this] { Button21Click(); });
}

void TWeightAssocForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The name is read from the settings at every showing, so edits to the list file appear without
// choosing it again.
void TWeightAssocForm::FormShow() {
    PositWeightAssocFileName = Settings().ReadString("FOptions", "PositWeightAssocFileName", "");
    Edit1->setText(QString::fromStdString(PositWeightAssocFileName));
    fillLists();
}

// Get starts disabled because cleared lists have no selection. No file name leaves the lists empty
// without a message. A weight that is not a number ends the reading there: if the third line is
// bad, the first two rows remain and can be picked.
void TWeightAssocForm::fillLists() {
    Button1->setEnabled(false);
    RzListBox1->clear();
    RzListBox2->clear();
    if (PositWeightAssocFileName.empty()) return;
    std::ifstream in(PositWeightAssocFileName);
    if (!in) {
        MessageDlg("Cannot open file \"" + PositWeightAssocFileName + "\"", MsgType::Error);
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the "\n", so files with CR LF line ends still carry the "\r" here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const PositionWeight entry = ParsePositionWeightLine(line);
        double weight = 0;
        if (!entry.weightText.empty()) {
            const auto value = ReadLocaleFloat(entry.weightText);
            if (!value) {
                MessageDlg("'" + entry.weightText + "' is not a valid floating point value", MsgType::Error);
                return;
            }
            weight = *value;
        }
        // Both lists get an item for every line, even one without brackets, which shows an empty
        // position and weight 0. Adding to just one would shift the rows and pair positions with
        // the wrong weights.
        RzListBox1->addItem(QString::fromStdString(entry.position));
        RzListBox2->addItem(QString::fromStdString(LocaleFloatText(weight)));
    }
}

// The blockers stop the selection made in the other list from calling back into here. A row of -1,
// sent when a selection is cleared, changes nothing.
void TWeightAssocForm::ListClick(int row) {
    if (row < 0) return;
    const QSignalBlocker b1(RzListBox1), b2(RzListBox2);
    RzListBox1->setCurrentRow(row);
    RzListBox2->setCurrentRow(row);
    Button1->setEnabled(true);
}

int TWeightAssocForm::selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.front());
}

// The weight is read back from the displayed text, so it has only the digits LocaleFloatText
// wrote. A double click in the position list works too, since ListClick has already selected the
// same row here. Without a selection the dialog still accepts, with 0.
void TWeightAssocForm::Button1Click() {
    const int row = selectedRow(RzListBox2);
    SelectedWeight = 0;
    if (row >= 0) SelectedWeight = ReadLocaleFloat(RzListBox2->item(row)->text().toStdString()).value_or(0);
    accept();
}

// Clears the weight as well, because a caller may look at SelectedWeight alone and not at the
// dialog's result.
void TWeightAssocForm::Button2Click() {
    SelectedWeight = 0;
    reject();
}

// A cancelled choice keeps the current file but still reloads it, so rows and selection are
// rebuilt in either case.
void TWeightAssocForm::Button20Click() {
    const std::string folder = Settings().ReadString("CalibComp", "DefDataDir", LastDataDir);
    const std::string chosen = chooseFile ? chooseFile(folder) : std::string();
    if (!chosen.empty()) {
        Edit1->setText(QString::fromStdString(chosen));
        PositWeightAssocFileName = chosen;
    }
    Settings().WriteString("FOptions", "PositWeightAssocFileName", PositWeightAssocFileName);
    fillLists();
}

// Forgets the association and not just the selection: the empty name is stored, so the next
// showing starts with empty lists. The list file itself is not touched.
void TWeightAssocForm::Button21Click() {
    PositWeightAssocFileName.clear();
    Edit1->clear();
    Settings().WriteString("FOptions", "PositWeightAssocFileName", "");
    RzListBox1->clear();
    RzListBox2->clear();
    Button1->setEnabled(false);
}

}  // namespace velquor
