#pragma once
// TSaveWinForm ("Save..."): saves the active window's data in a chosen file
// type (SaveActions.h), with a comment that may carry a weight.

#include <functional>
#include <string>

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velquor {

class FileInfoGroup;
class FolderFileView;

class TSaveWinForm : public QDialog {
public:
    explicit TSaveWinForm(QWidget* parent = nullptr);

    // Runs the weight list and returns the weight chosen (0: none). Defaults to WeightAssocForm.
    std::function<double()> getWeight;

    // The showing's start: folder, the types and information of the active window's kind.
    // False when the active window is of no kind that can be saved (the dialog then closes).
    bool Prepare();
    void FilterComboBox1Change();
    void FileListBox1Click();
    void SaveButtonClick();
    void Button2Click();           // "Set current directory as Default"
    void CreateDirectory1Click();  // "Create New Dir"
    void Button3Click();           // "Get Weight from File"

    FolderFileView* Files = nullptr;
    QLineEdit *Edit1 = nullptr, *DirName = nullptr;
    QComboBox* FilterComboBox1 = nullptr;
    QPushButton *SaveButton = nullptr, *Button1 = nullptr, *Button2 = nullptr, *CreateDirectory1 = nullptr,
                *Button3 = nullptr;
    FileInfoGroup* Info = nullptr;
    QLabel *Label3 = nullptr, *Label4 = nullptr, *Label1 = nullptr, *Label12 = nullptr, *Label13 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    std::string extension() const;

    int kind_ = -1;
    bool prepared_ = false;
};

extern TSaveWinForm* SaveWinForm;

}  // namespace velquor
