#pragma once
// TLoadWinForm ("Load..."): picks a data file, shows what it holds and loads
// it (LoadOpen.h). Opened from File/Open and from the recent-file list.

#include <string>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velquor {

class FileInfoGroup;
class FolderFileView;

class TLoadWinForm : public QDialog {
public:
    explicit TLoadWinForm(QWidget* parent = nullptr);

    // "MRU+++" + a bare name when opened from the recent-file list, else empty.
    std::string MRUFileName;
    std::string MRUFileExt;  // that file's extension without the dot

    // Shows the dialog modally; a recent-file request with "Show Open Dialog"
    // unticked loads at once and shows the dialog only when that fails.
    int Execute();
    // The showing's start: folder, file types, cleared information, recent-file request.
    void Prepare();

    void FileListBox1Click();  // file information
    void LoadButtonClick();    // Open
    void FilterComboBox1Change();
    void Button1Click();       // "Set current directory as Default"

    FolderFileView* Files = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton *LoadButton = nullptr, *Cancel = nullptr, *Button1 = nullptr;
    QComboBox* FilterComboBox1 = nullptr;
    FileInfoGroup* Info = nullptr;
    QLabel *Label4 = nullptr, *Label3 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label6 = nullptr,
           *Label7 = nullptr, *Label8 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox *ReadOnly = nullptr, *Hidden = nullptr, *Archive = nullptr, *System = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void setFileTypes(bool all, const std::string& mruExtension);
    void clearInformation();
    std::string extension() const;
    std::string chosenExtension() const;
    bool fromRecentList() const { return !MRUFileName.empty(); }
    // The folder the named file is read from: the view's, or a recent file's own
    // folder that has gone (the view cannot show it and stays where it was).
    std::string fileFolder() const;

    bool prepared_ = false;
    std::string missingRecentFolder_;
};

extern TLoadWinForm* LoadWinForm;

// A recent file chosen: the dialog with the preset name ("MRU+++" + name) and
// its extension, which loads it at once unless "Show Open Dialog" is ticked.
// The caller points "DefDataDir" at the file's folder around it.
void LoadPresetFile(TLoadWinForm& form, const std::string& presetName, const std::string& ext);

}  // namespace velquor
