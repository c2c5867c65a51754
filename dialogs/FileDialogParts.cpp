/*
 * Builds the widgets that the load and save dialogs have in common and asks for the name of a file
 * to save. The functions only arrange and fill what they are given; reacting to the buttons and
 * the type list is left to the calling dialog.
 */
#include "dialogs/FileDialogParts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/FolderFileView.h"

namespace velquor {

FileInfoGroup::FileInfoGroup(QWidget* parent) : QGroupBox("File Info ", parent) {
    Kind = new QLabel(this);
    Bits = new QLabel(this);
    Channels = new QLabel(this);
    Rate = new QLabel(this);
    Size = new QLabel(this);
    Line1 = new QLabel(this);
    Line2 = new QLabel(this);
    Comment = new QPlainTextEdit(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Kind, 0, 0, 1, 2);
    grid->addWidget(new QLabel("Format:", this), 1, 0);
    int row = 1;
    for (QLabel* l : {Bits, Channels, Rate, Size}) grid->addWidget(l, row++, 1);
    grid->addWidget(Line1, row++, 0, 1, 2);
    grid->addWidget(Line2, row++, 0, 1, 2);
    grid->addWidget(new QLabel("Comment:", this), row++, 0);
    grid->addWidget(Comment, row, 0, 1, 2);
    Rows = grid;
}

void FileInfoGroup::ShowLines(const std::array<std::string, 7>& texts) {
    // This order is the contract with the callers, who pass their texts by position.
    const std::array<QLabel*, 7> lines{Kind, Bits, Channels, Rate, Size, Line1, Line2};
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i]->setText(QString::fromStdString(texts[i]));
}

void FileInfoGroup::Clear() {
    for (QLabel* l : {Kind, Bits, Channels, Rate, Size, Line1, Line2}) l->clear();
    Comment->clear();
}

void FillFileTypes(QComboBox* types, const std::vector<FileTypeEntry>& entries) {
    types->clear();
    for (const FileTypeEntry& e : entries) types->addItem(QString::fromStdString(e.text), QString::fromStdString(e.mask));
    // With an empty list there is no item 0 and the box stays without a selection.
    types->setCurrentIndex(0);
}

QVBoxLayout* FileChooserColumn(FolderFileView* files, std::initializer_list<QLayout*> between, QLineEdit* name,
                               QPushButton* action, QComboBox* types, QPushButton* cancel) {
    // The new labels get the same parent as the file view, so that view must already sit in the
    // dialog. The column itself has no parent, and the caller has to add it to a layout or widget.
    QWidget* parent = files->parentWidget();
    auto* column = new QVBoxLayout;
    column->addWidget(files, 1);
    for (QLayout* l : between) column->addLayout(l);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel("File name:", parent));
    nameRow->addWidget(name, 1);
    nameRow->addWidget(action);
    column->addLayout(nameRow);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel("File type:", parent));
    typeRow->addWidget(types, 1);
    typeRow->addWidget(cancel);
    column->addLayout(typeRow);
    return column;
}

std::string AskSaveFileName(QWidget* parent, const std::string& start, const std::string& filter,
                            const std::string& suffix) {
    QFileDialog dialog(parent, "Save", QString::fromStdString(start), QString::fromStdString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromStdString(suffix));
    // The second test protects first() below, which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace velquor
