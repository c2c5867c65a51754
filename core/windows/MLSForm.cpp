#include "core/windows/MLSForm.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/signal/StimulusBuilder.h"

namespace velquor {

TMLSform* MLSform = nullptr;

namespace {
constexpr int BuildDelayMs = 750;
}

TMLSform::TMLSform(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("MLSform");
    setWindowTitle("MLS generation");
    setModal(true);

    label_ = new QLabel("Calculating MLS, please wait...", this);
    label_->setObjectName("Label1");
    // A busy bar stands in for the animation.
    animation_ = new QProgressBar(this);
    animation_->setObjectName("Animate1");
    animation_->setRange(0, 1);
    animation_->setTextVisible(false);

    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    timer_->setInterval(BuildDelayMs);
    connect(timer_, &QTimer::timeout, this, &TMLSform::Timer1Timer);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(animation_);
}

void TMLSform::BuildOutputSignal() { velquor::BuildOutputSignal(); }

void TMLSform::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    timer_->start();
    animation_->setRange(0, 0);
}

void TMLSform::Timer1Timer() {
    timer_->stop();
    BuildOutputSignal();
    animation_->setRange(0, 1);
    accept();
}

void TMLSform::done(int result) {
    timer_->stop();
    QDialog::done(result);
}

}  // namespace velquor
