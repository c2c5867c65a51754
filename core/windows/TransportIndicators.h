#pragma once
// The transport indicators of the main window: a small animation that runs
// while playing or recording, the panels "P" (blue while playing) and "R"
// (red while recording), the status label, the format labels and the
// recording length. The main window places it and hands it to
// SetTransportDisplay. GUI thread only.

#include <cstdint>

#include <QWidget>

#include "core/host/MainWindowHost.h"
#include "platform/ColourTable.h"

class QLabel;
class QTimer;

namespace velquor {

class TransportIndicators : public QWidget, public TransportDisplay {
public:
    explicit TransportIndicators(QWidget* parent = nullptr);

    // Hands every part to the parent's own layout (the main window's control bar,
    // which spreads them under its captions); this widget then shows nothing itself.
    void LendPartsTo(QWidget* parent);

    void ShowTransport(bool playing, bool recording) override;
    void ShowStatus(const std::string& text, std::uint32_t colour) override;
    void ShowFormat(const std::string& rate, const std::string& bits, const std::string& channels) override;
    void ShowLength(const std::string& text) override;

    bool animationRunning() const;
    std::uint32_t playPanelColour() const { return playColour_; }
    std::uint32_t recordPanelColour() const { return recordColour_; }
    std::uint32_t statusColour() const { return statusColour_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* rateLabel() const { return rate_; }
    QLabel* bitsLabel() const { return bits_; }
    QLabel* channelsLabel() const { return channels_; }
    QLabel* lengthLabel() const { return length_; }
    QLabel* animationLabel() const { return animation_; }
    QLabel* playPanel() const { return play_; }
    QLabel* recordPanel() const { return record_; }

private:
    void stepAnimation();

    QLabel* animation_;
    QLabel* play_;
    QLabel* record_;
    QLabel* status_;
    QLabel* rate_;
    QLabel* bits_;
    QLabel* channels_;
    QLabel* length_;
    QTimer* timer_;
    int frame_ = 0;
    std::uint32_t playColour_ = Colour::Silver;
    std::uint32_t recordColour_ = Colour::Silver;
    std::uint32_t statusColour_ = Colour::Yellow;
};

}  // namespace velquor
