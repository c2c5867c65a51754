#pragma once
// The parts that the load and save dialogs share: the "File Info " group and
// the column of folder, file list, name and type; the save dialog of the
// dialogs' settings-style files.

#include <array>
#include <string>
#include <vector>

#include <QGroupBox>

#include "dialogs/LoadFileInformation.h"

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace velquor {

class FolderFileView;

// Kind, format lines (bits, channels, rate, size), two selection lines and the comment.
class FileInfoGroup : public QGroupBox {
public:
    explicit FileInfoGroup(QWidget* parent);
    QLabel *Kind, *Bits, *Channels, *Rate, *Size, *Line1, *Line2;
    QPlainTextEdit* Comment;
    QLayout* Rows;  // room for a button below the comment

    // Kind, bits, channels, rate, size and the two selection lines, in that order.
    void ShowLines(const std::array<std::string, 7>& texts);
    void Clear();  // the lines and the comment
};

// Replaces the combo box's items by these types (mask as item data) and selects the first.
void FillFileTypes(QComboBox* types, const std::vector<FileTypeEntry>& entries);

// The folder tree and file list, the rows in between, "File name:" with the
// action button and "File type:" with the cancel button.
QVBoxLayout* FileChooserColumn(FolderFileView* files, std::initializer_list<QLayout*> between, QLineEdit* name,
                               QPushButton* action, QComboBox* types, QPushButton* cancel);

// A save dialog that adds the default extension (suffix, without the dot) to a
// name typed without one, and asks before replacing a file; empty = cancelled.
std::string AskSaveFileName(QWidget* parent, const std::string& start, const std::string& filter,
                            const std::string& suffix);

}  // namespace velquor
