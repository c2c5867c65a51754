#pragma once
// "Quality Control": the two bound spectra and the judged frequency range of
// the quality-control mask. Only "Ok" stores (there is no Cancel; closing
// otherwise keeps the stored values).

#include <functional>
#include <string>

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace velquor {

class TQualContr : public QDialog {
public:
    explicit TQualContr(QWidget* parent = nullptr);

    // The file dialog ("" when cancelled); tests script it.
    using FileChooser = std::function<std::string()>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    void SpeedButton1Click();  // browse for the upper file
    void SpeedButton2Click();  // browse for the lower file
    void Button1Click();       // "Ok"

    QLineEdit* UpperEdit() const { return edit1_; }
    QLineEdit* LowerEdit() const { return edit2_; }
    QSpinBox* FromSpin() const { return spinEdit1_; }
    QSpinBox* ToSpin() const { return spinEdit2_; }
    QToolButton* UpperBrowse() const { return speedButton1_; }
    QToolButton* LowerBrowse() const { return speedButton2_; }
    QPushButton* OkButton() const { return button1_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string ChooseFile();
    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QSpinBox* spinEdit1_;
    QSpinBox* spinEdit2_;
    QToolButton* speedButton1_;
    QToolButton* speedButton2_;
    QPushButton* button1_;
    FileChooser chooseFile_;
};

}  // namespace velquor
