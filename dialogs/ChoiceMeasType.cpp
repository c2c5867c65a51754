#include "dialogs/ChoiceMeasType.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/shared/SharedTypes.h"
#include "dialogs/DialogHost.h"
#include "dialogs/DialogValues.h"
#include "platform/NumberFormat.h"

namespace velquor {

TChoiceMeasType* ChoiceMeasType = nullptr;

namespace {

constexpr int ImageRole = Qt::UserRole;
constexpr int KindRole = Qt::UserRole + 1;

struct SpectrumEntry {
    const char* text;
    int kind;
    const char* description;
};
const SpectrumEntry Spectra[] = {
    {"Selection in Time Window", 2,
     "This Measurement calculates the Spectrum of the time data inside Selection in the Time Window"},
    {"Selection A in Impulse Response Window", 4,
     "This Measurement calculates the Spectrum of the time data inside Selection A in the Impulse Response Window"},
    {"Selection B in Impulse Response Window", 6,
     "This Measurement calculates the Spectrum of the time data inside Selection B in the Impulse Response Window"},
};

QTreeWidgetItem* node(QTreeWidgetItem* parent, const QString& text, int image, int kind = -1) {
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setData(0, ImageRole, image);
    item->setData(0, KindRole, kind);
    return item;
}

QString entryText(const PlugInfo& row) { return QString::fromStdString(row.Name + "  Vr." + row.Version); }

}  // namespace

std::string PluginMemoryText(int bytes) {
    const std::int64_t m = Round(bytes / 1048576.0L);
    return IntToStr(m) + " Mb (" + IntToStr(m / 4) + "x256K Complex double prec. banks)";
}

TChoiceMeasType::TChoiceMeasType(QWidget* parent) : QDialog(parent) {
    setObjectName("ChoiceMeasType");
    setWindowTitle("Measurement Type Selection");
    TreeView1 = new QTreeWidget(this);
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Label1 = new QLabel("Current Selection: <none>", this);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton("Cancel", this);
    auto* info = new QGridLayout;
    const char* captions[] = {"Plugin Info:", "File name:", "Domain:", "RAM use:", "Credits:", ""};
    Label4 = new QLabel(this);
    Label5 = new QLabel(this);
    Label7 = new QLabel(this);
    Label9 = new QLabel(this);
    QLabel* values[] = {nullptr, Label4, Label5, Label7, Label9};
    for (int i = 0; i < 5; ++i) {
        CaptionLabels[i] = new QLabel(captions[i], this);
        info->addWidget(CaptionLabels[i], i, 0);
        if (values[i]) info->addWidget(values[i], i, 1);
    }
    CaptionLabels[5] = new QLabel(this);  // the panel's own caption line
    info->addWidget(CaptionLabels[5], 5, 0);

    auto* grid = new QGridLayout(this);
    grid->addWidget(TreeView1, 0, 0, 2, 1);
    grid->addWidget(Memo1, 0, 1);
    grid->addLayout(info, 1, 1);
    grid->addWidget(Label1, 2, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 2, 1);
    resize(641, 400);

    auto* frequency = node(TreeView1->invisibleRootItem(), "Frequency Domain", 0);
    auto* spectrum = node(frequency, "Spectrum", 0);
    for (const SpectrumEntry& e : Spectra) node(spectrum, e.text, 2, e.kind);
    auto* frequencyPlugins = node(frequency, "Plugins", 0);
    auto* timePlugins = node(node(TreeView1->invisibleRootItem(), "Time Domain", 0), "Plugins", 0);
    auto* otherPlugins = node(node(TreeView1->invisibleRootItem(), "Other", 0), "Plugins", 0);
    for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot) {
        const PlugInfo& row = PluginTable[static_cast<std::size_t>(slot)];
        if (row.DataType == "Frequency") node(frequencyPlugins, entryText(row), 2);
        else if (row.DataType == "Time" || row.DataType == "Scope") node(timePlugins, entryText(row), 1);
        else if (row.DataType == "Other") node(otherPlugins, entryText(row), 3);
    }
    for (QLabel* l : CaptionLabels) l->setEnabled(false);

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1Click(); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1DblClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TChoiceMeasType::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TreeView1->expandAll();
    Memo1->clear();
}

bool TChoiceMeasType::Highlight(const QString& text) {
    const auto found = TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) return false;
    TreeView1->setCurrentItem(found.front());
    return true;
}

int TChoiceMeasType::Evaluate() {
    for (QLabel* l : CaptionLabels) l->setEnabled(false);
    for (QLabel* l : {Label4, Label5, Label7, Label9}) l->clear();
    int result = -1;
    const QTreeWidgetItem* item = TreeView1->currentItem();
    if (item && item->data(0, ImageRole).toInt() != 0) {
        Label1->setText("Current Selection: " + item->text(0));
        const int kind = item->data(0, KindRole).toInt();
        if (kind > 0) {
            result = kind;
            for (const SpectrumEntry& e : Spectra)
                if (e.kind == kind) Memo1->setPlainText(e.description);
        } else {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            for (int slot = FirstPluginSlot; slot <= LastPluginSlot; ++slot) {
                const PlugInfo& row = PluginTable[static_cast<std::size_t>(slot)];
                if (row.Name.empty() || entryText(row) != item->text(0)) continue;
                Memo1->setPlainText(QString::fromStdString(row.Description));
                for (QLabel* l : CaptionLabels) l->setEnabled(true);
                Label4->setText(QString::fromStdString(row.FileName));
                Label5->setText(QString::fromStdString(row.DataType));
                Label7->setText(QString::fromStdString(
                    PluginMemoryText(CurrentDialogHost().PluginGetMemoryAllocation(row.FileName))));
                Label9->setText(QString::fromStdString(row.Credits));
                result = slot;
            }
            QApplication::restoreOverrideCursor();
        }
    }
    if (result == -1) {
        Label1->setText("Current Selection: <none>");
        Memo1->clear();
    }
    return result;
}

void TChoiceMeasType::TreeView1Click() { Evaluate(); }

void TChoiceMeasType::TreeView1DblClick() {
    SelectedMeasurementKind = Evaluate();
    if (SelectedMeasurementKind >= 0) accept();
}

void TChoiceMeasType::BitBtn1Click() {
    SelectedMeasurementKind = Evaluate();
    accept();
}

void TChoiceMeasType::BitBtn2Click() {
    SelectedMeasurementKind = -1;
    reject();
}

}  // namespace velquor
