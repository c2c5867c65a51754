#pragma once
// TFileOpForm ("File Operations"): collects .spe or .ire files and averages
// or sums them into a new file (FileOperations.h), logging every step.

#include <functional>
#include <string>

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace velquor {

class FolderFileView;

class TFileOpForm : public QDialog {
public:
    explicit TFileOpForm(QWidget* parent = nullptr);

    // Asks for the result's name; empty = cancelled. Defaults to a save dialog.
    std::function<std::string(const std::string& filter)> chooseResult;

    void FormActivate();       // the file list's mask by the file type
    void SpeedButton1Click();  // "Add >>"
    void SpeedButton3Click();  // "Add All >>"
    void SpeedButton2Click();  // "Remove <<"
    void SpeedButton4Click();  // "Remove All <<"
    void Button2Click();       // "Proceed"

    FolderFileView* Files = nullptr;  // RzDirectoryTree1, RzFileListBox1
    QLabel* Label2 = nullptr;         // the folder text (hidden)
    QLineEdit* Edit1 = nullptr;
    QListWidget* RzListBox1 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr,
                *Button1 = nullptr, *Button2 = nullptr;
    QRadioButton *FileTypeSpe = nullptr, *FileTypeIre = nullptr;  // FileTypeSel
    QRadioButton *OperAverage = nullptr, *OperSum = nullptr;      // OperType
    QCheckBox* CustWei = nullptr;
    QPlainTextEdit* OpLog = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool listed(const std::string& path) const;
    void add(const std::string& path);
};

extern TFileOpForm* FileOpForm;

}  // namespace velquor
