// TMainForm as the engine's measurement display: the control bar's gauges,
// labels and indicators, the averaging labels and the status bar.

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include "core/windows/TransportIndicators.h"
#include "mainwin/MainForm.h"
#include "platform/Colors.h"

namespace velquor {

namespace {

// Passes the engine's measurement state on to the widgets of the main form. Transport, status
// text, format and length go through the shared Indicators object, while progress, averaging,
// level meters, CPU load and the peak check are written straight to their labels and gauges.
// Values are clamped before they reach a gauge, because QProgressBar ignores a value outside its
// range and would keep showing the old one. Colours arrive as packed integers and are applied
// through a copy of the widget's palette, which must be set back to take effect.
void paintGauge(QProgressBar* gauge, int value, std::uint32_t colour) {
    gauge->setValue(std::clamp(value, gauge->minimum(), gauge->maximum()));
    QPalette p = gauge->palette();
    p.setColor(QPalette::Highlight, BgrColor(colour));
    gauge->setPalette(p);
}

}  // namespace

void TMainForm::ShowTransport(bool playing, bool recording) { Indicators->ShowTransport(playing, recording); }

void TMainForm::ShowStatus(const std::string& text, std::uint32_t colour) { Indicators->ShowStatus(text, colour); }

void TMainForm::ShowFormat(const std::string& rate, const std::string& bits, const std::string& channels) {
    Indicators->ShowFormat(rate, bits, channels);
}

void TMainForm::ShowLength(const std::string& text) { Indicators->ShowLength(text); }

// Label17 is also written by showPassesDone after a stop, so the later of the two calls decides
// what is seen.
void TMainForm::ShowAveraging(const std::string& text) { Label17->setText(QString::fromStdString(text)); }

void TMainForm::ShowProgress(const std::string& text, int permille) {
    Label9->setText(QString::fromStdString(text));
    ShowProgressGauge(permille);
}

void TMainForm::ShowProgressGauge(int permille) { Gauge1->setValue(std::clamp(permille, 0, 1000)); }

void TMainForm::ShowChannelMeter(int channel, int value, std::uint32_t colour) {
    // Channel 2 has its own gauge; any other number lands on Gauge2.
    paintGauge(channel == 2 ? Gauge3 : Gauge2, value, colour);
}

void TMainForm::ShowCpuLoad(int value, std::uint32_t colour) { paintGauge(Gauge4, value, colour); }

void TMainForm::ShowStatusBar(const std::string& text) { statusBar()->showMessage(QString::fromStdString(text)); }

void TMainForm::ShowPeakCheck(const std::string& text, std::uint32_t colour) {
    StaticText2->setText(QString::fromStdString(text));
    QPalette p = StaticText2->palette();
    p.setColor(QPalette::Window, BgrColor(colour));
    StaticText2->setPalette(p);
}

int TMainForm::BlocksComboIndex() const { return ComboBox1->currentIndex(); }

void TMainForm::SetBlocksComboIndex(int index) {
    // Index 22 (no entry) leaves nothing selected.
    ComboBox1->setCurrentIndex(index < ComboBox1->count() ? index : -1);
}

// Qt keeps override cursors on a stack, so each call with true needs one matching call with false
// before the normal cursor returns.
void TMainForm::SetBusyCursor(bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

std::uint32_t TMainForm::StatusColour() const { return Indicators->statusColour(); }

std::string TMainForm::StatusText() const { return Indicators->statusLabel()->text().toStdString(); }

}  // namespace velquor
