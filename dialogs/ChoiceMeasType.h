#pragma once
// TChoiceMeasType ("Measurement Type Selection"): the kind of a new
// measurement window, from a tree of the three selection spectra and the
// loaded plug-ins by data type. The answer is SelectedMeasurementKind.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace velquor {

class TChoiceMeasType : public QDialog {
public:
    // The plug-in entries are those of PluginTable now (the scan ran before).
    explicit TChoiceMeasType(QWidget* parent = nullptr);

    // The highlighted entry's kind (2, 4, 6, a plug-in slot) or -1; shows its description.
    int Evaluate();
    void TreeView1Click();
    void TreeView1DblClick();
    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Cancel
    // Highlights the entry with this text; false when there is none.
    bool Highlight(const QString& text);

    QTreeWidget* TreeView1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel *Label1 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label7 = nullptr, *Label9 = nullptr;
    QLabel* CaptionLabels[6] = {};
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TChoiceMeasType* ChoiceMeasType;

// "M Mb (M div 4x256K Complex double prec. banks)" with M the bytes in whole MB.
std::string PluginMemoryText(int bytes);

}  // namespace velquor
