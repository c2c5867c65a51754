#pragma once
// TASCIIviewer ("ASCII Data Viewer"): a text file with numbered lines, read only.

#include <string>

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace velquor {

class TASCIIviewer : public QDialog {
public:
    explicit TASCIIviewer(QWidget* parent = nullptr);

    std::string ViewFileName;
    // Reads the file into the view (at show); 1024 lines or more add the point-limit message.
    void ReadFile();

    QPlainTextEdit* RichEdit1 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TASCIIviewer* ASCIIviewer;

}  // namespace velquor
