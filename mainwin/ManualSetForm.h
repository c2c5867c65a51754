#pragma once
// TManualSetForm "Manual path set": stores the path of the PDF manual in
// "FOptions"/"PDFManualFilePath" (and PDFManualFilePath).

#include <functional>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velquor {

class TManualSetForm : public QDialog {
public:
    explicit TManualSetForm(QWidget* parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

    void FormShow();
    void Button1Click();
    void Label3Click();
    // The open dialog (filter "PDF Files|*.pdf", starting in the program folder); empty: cancelled.
    void SetFileChooser(std::function<QString()> chooser) { chooser_ = std::move(chooser); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<QString()> chooser_;
};

extern TManualSetForm* ManualSetForm;

}  // namespace velquor
