#pragma once
// "MLS generation": the modal progress window shown while the output signal
// is built after the settings change. Showing it starts a busy indicator and
// a 750 ms timer; the timer builds the signal once and closes the window.

#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

namespace velquor {

class TMLSform : public QDialog {
public:
    explicit TMLSform(QWidget* parent = nullptr);

    // Builds the output signal for the current settings (core/signal/StimulusBuilder.h).
    static void BuildOutputSignal();

    void Timer1Timer();

    QTimer* Timer1() const { return timer_; }
    QProgressBar* Animation() const { return animation_; }
    QLabel* Label() const { return label_; }

protected:
    void showEvent(QShowEvent* event) override;  // FormShow
    void done(int result) override;              // FormClose
    // The window leaves by itself once the signal is built.
    void reject() override {}

private:
    QLabel* label_ = nullptr;
    QProgressBar* animation_ = nullptr;
    QTimer* timer_ = nullptr;
};

// The program's one instance, created with the other forms at start-up.
extern TMLSform* MLSform;

}  // namespace velquor
