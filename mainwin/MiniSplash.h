#pragma once
// The small start window: borderless, on top, centred, 283 x 187, with the
// product name and the version line. Its timer closes it; losing activation
// closes it too and, once per run, warns about an interrupted previous run.

#include <functional>

#include <QDialog>

class QLabel;
class QTimer;

namespace velquor {

class TMiniSplash : public QDialog {
public:
    explicit TMiniSplash(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;  // product name
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;  // version line
    QTimer* Timer1() const { return timer_; }

    // Shown when the timer fires while DoSplash is on.
    void SetMainWindow(QWidget* main) { mainWindow_ = main; }
    // Shown without waiting after the abnormal-exit warning (the tweak window, when it exists).
    void SetTweaksWindow(std::function<void()> showTweaks) { showTweaks_ = std::move(showTweaks); }

    // Shows the window with its timer at `ms`.
    void ShowFor(int ms);

    void FormPaint();
    void ChiudiMiniSplash();
    void FormDeactivate();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void warnAboutInterruptedRun();

    QTimer* timer_ = nullptr;
    QWidget* mainWindow_ = nullptr;
    std::function<void()> showTweaks_;
};

extern TMiniSplash* MiniSplash;

}  // namespace velquor
