#include "core/windows/TransportIndicators.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace velquor {

namespace {

constexpr int AnimationIntervalMs = 150;
const char* const AnimationFrames[] = {"|", "/", "-", "\\"};

// 0x00BBGGRR to a style-sheet colour.
QString CssColour(std::uint32_t c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

void Paint(QLabel* label, std::uint32_t background) {
    label->setStyleSheet(QStringLiteral("background-color: %1;").arg(CssColour(background)));
}

QLabel* Panel(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(18, 18);
    Paint(label, Colour::Silver);
    return label;
}

}  // namespace

TransportIndicators::TransportIndicators(QWidget* parent)
    : QWidget(parent),
      animation_(new QLabel(QString::fromLatin1(AnimationFrames[0]), this)),
      play_(Panel("P", this)),
      record_(Panel("R", this)),
      status_(new QLabel(QStringLiteral("FREE"), this)),
      rate_(new QLabel(this)),
      bits_(new QLabel(this)),
      channels_(new QLabel(this)),
      length_(new QLabel(this)),
      timer_(new QTimer(this)) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->addWidget(animation_, 0, 0);
    grid->addWidget(play_, 0, 1);
    grid->addWidget(record_, 0, 2);
    grid->addWidget(status_, 0, 3);
    grid->addWidget(rate_, 1, 0, 1, 4);
    grid->addWidget(bits_, 2, 0, 1, 4);
    grid->addWidget(channels_, 3, 0, 1, 4);
    grid->addWidget(length_, 4, 0, 1, 4);
    timer_->setInterval(AnimationIntervalMs);
    connect(timer_, &QTimer::timeout, this, &TransportIndicators::stepAnimation);
}

void TransportIndicators::LendPartsTo(QWidget* parent) {
    delete layout();
    for (QWidget* part : {animation_, play_, record_, status_, rate_, bits_, channels_, length_})
        part->setParent(parent);
    hide();
}

void TransportIndicators::ShowTransport(bool playing, bool recording) {
    if (playing || recording) {
        if (!timer_->isActive()) timer_->start();
    } else {
        timer_->stop();
    }
    playColour_ = playing ? Colour::Blue : Colour::Silver;
    recordColour_ = recording ? Colour::Red : Colour::Silver;
    Paint(play_, playColour_);
    Paint(record_, recordColour_);
}

void TransportIndicators::ShowStatus(const std::string& text, std::uint32_t colour) {
    statusColour_ = colour;
    status_->setText(QString::fromStdString(text));
    status_->setStyleSheet(QStringLiteral("color: %1;").arg(CssColour(colour)));
}

void TransportIndicators::ShowFormat(const std::string& rate, const std::string& bits, const std::string& channels) {
    rate_->setText(QString::fromStdString(rate));
    bits_->setText(QString::fromStdString(bits));
    channels_->setText(QString::fromStdString(channels));
}

void TransportIndicators::ShowLength(const std::string& text) { length_->setText(QString::fromStdString(text)); }

bool TransportIndicators::animationRunning() const { return timer_->isActive(); }

void TransportIndicators::stepAnimation() {
    frame_ = (frame_ + 1) % 4;
    animation_->setText(QString::fromLatin1(AnimationFrames[frame_]));
}

}  // namespace velquor
