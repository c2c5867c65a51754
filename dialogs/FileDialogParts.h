#pragma once
// The parts that the load and save dialogs share: the "File Info " group and
// the column of folder, file list, name and type.

#include <QGroupBox>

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
};

// The folder tree and file list, the rows in between, "File name:" with the
// action button and "File type:" with the cancel button.
QVBoxLayout* FileChooserColumn(FolderFileView* files, std::initializer_list<QLayout*> between, QLineEdit* name,
                               QPushButton* action, QComboBox* types, QPushButton* cancel);

}  // namespace velquor
