/*
 * Edits the global QualityControl settings through a set of fields. Each show loads the fields
 * from the settings, the browse buttons change only the fields, and Button1Click copies them back,
 * saves them and closes. Neither the files nor the order of the two frequencies is checked here;
 * LoadQualityControlMasks does that and reports problems.
 */
#include "graphs/QualContr.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/shared/SettingsStore.h"
#include "graphs/DialogControls.h"
#include "graphs/FreqGraphValues.h"

namespace velquor {

TQualContr::TQualContr(QWidget* parent)
    : QDialog(parent),
      edit1_(new QLineEdit(this)),
      edit2_(new QLineEdit(this)),
      spinEdit1_(NewSpinEdit(this, 1, 200000)),
      spinEdit2_(NewSpinEdit(this, 1, 200000)),
      speedButton1_(new QToolButton(this)),
      speedButton2_(new QToolButton(this)),
      button1_(new QPushButton("Ok", this)) {
    setWindowTitle("Quality Control");
    // These hints give a title bar without a close button; Escape still closes the dialog through
    // reject, which stores nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    speedButton1_->setText("...");
    speedButton2_->setText("...");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Upper Bound Spectrum File:", this), 0, 0, 1, 4);
    grid->addWidget(edit1_, 1, 0, 1, 3);
    grid->addWidget(speedButton1_, 1, 3);
    grid->addWidget(new QLabel("Lowerr Bound Spectrum File:", this), 2, 0, 1, 4);
    grid->addWidget(edit2_, 3, 0, 1, 3);
    grid->addWidget(speedButton2_, 3, 3);
    grid->addWidget(new QLabel("Frequency Range:", this), 4, 0);
    grid->addWidget(spinEdit1_, 4, 1);
    grid->addWidget(spinEdit2_, 4, 2);
    grid->addWidget(button1_, 5, 1);
    connect(speedButton1_, &QToolButton::clicked, this, &TQualContr::SpeedButton1Click);
    connect(speedButton2_, &QToolButton::clicked, this, &TQualContr::SpeedButton2Click);
    // This is the only QPushButton, so Qt treats it as the default: Enter in a file field also
    // stores and closes.
    connect(button1_, &QPushButton::clicked, this, &TQualContr::Button1Click);
}

// Loading at every show discards edits left over from an earlier one that was closed without "Ok".
void TQualContr::showEvent(QShowEvent* event) {
    edit1_->setText(QString::fromStdString(QualityControl.UpperFile));
    edit2_->setText(QString::fromStdString(QualityControl.LowerFile));
    spinEdit1_->setValue(QualityControl.FromHz);
    spinEdit2_->setValue(QualityControl.ToHz);
    QDialog::showEvent(event);
}

std::string TQualContr::ChooseFile() {
    // A chooser that has been set replaces the file dialog. Both report a cancel as an empty
    // string, on which the callers keep the path in the field.
    if (chooseFile_) return chooseFile_();
    return QFileDialog::getOpenFileName(this, QString(), QString(), "Spectrum files (*.spe)").toStdString();
}

void TQualContr::SpeedButton1Click() {
    const std::string file = ChooseFile();
    if (!file.empty()) edit1_->setText(QString::fromStdString(file));
}

void TQualContr::SpeedButton2Click() {
    const std::string file = ChooseFile();
    if (!file.empty()) edit2_->setText(QString::fromStdString(file));
}

void TQualContr::Button1Click() {
    // The members are filled by position. The two files share a type, as do the two frequencies,
    // so a swapped pair would still compile and silently exchange the bounds.
    QualityControl = {edit1_->text().toStdString(), edit2_->text().toStdString(), spinEdit1_->value(),
                      spinEdit2_->value()};
    // The values share the section "FreqOverlay" with the overlay slots; the QC_ prefix keeps the
    // keys apart.
    Settings().WriteString("FreqOverlay", "QC_UpperFile", QualityControl.UpperFile);
    Settings().WriteString("FreqOverlay", "QC_LowerFile", QualityControl.LowerFile);
    Settings().WriteInteger("FreqOverlay", "QC_FreqFreqFrom", QualityControl.FromHz);
    Settings().WriteInteger("FreqOverlay", "QC_FreqFreqTo", QualityControl.ToHz);
    accept();
}

}  // namespace velquor
