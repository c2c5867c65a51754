/*
 * Shows the start window and brings up the main window when its timer fires. Losing activation
 * closes the window earlier but leaves the timer running, so the main window can still appear at
 * the timeout. Closing and deactivation both lead to the warning about an interrupted previous
 * run, and the shared PreviousRunInterrupted flag lets only the first of them show it.
 */
#include "mainwin/MiniSplash.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "core/shared/SettingsStore.h"
#include "mainwin/MainValues.h"
#include "platform/MessageBox.h"

namespace velquor {

TMiniSplash* MiniSplash = nullptr;

namespace {
constexpr const char* InterruptedText =
    "Previously Velquor was interrupted abnormally\rTry checking the option \"Disable Full-Duplex test\"";
}

TMiniSplash::TMiniSplash(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
    setObjectName("MiniSplash");
    setFixedSize(283, 187);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(0, 0, 283, 187);
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, Qt::white);
    panel->setPalette(p);

    // The program's picture: a stylised impulse response.
    auto* image = new QLabel(panel);
    image->setObjectName("Image1");
    image->setGeometry(16, 16, 251, 70);
    image->setStyleSheet("background-color: black; border: 1px solid #404040;");
    auto* trace = new QLabel("\u2581\u2581\u2581\u2588\u2586\u2583\u2584\u2582\u2583\u2581\u2582\u2581\u2581\u2581", image);
    trace->setGeometry(8, 8, 235, 54);
    trace->setStyleSheet("color: #00ff00; font-size: 28px; background: transparent; border: none;");

    Label1 = new QLabel(panel);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 96, 251, 30);
    Label1->setStyleSheet("color: navy; font: bold italic 20px;");
    Label2 = new QLabel("for windows\u00ae 95/98/NT", panel);
    Label2->setObjectName("Label2");
    Label2->setGeometry(16, 128, 251, 18);
    Label3 = new QLabel("Version 1.0", panel);
    Label3->setObjectName("Label3");
    Label3->setGeometry(16, 152, 251, 18);

    timer_ = new QTimer(this);
    // Only the interval is set here; ShowFor replaces it and starts the timer, so a window shown
    // in another way does not close by itself after a time.
    timer_->setInterval(4000);
    connect(timer_, &QTimer::timeout, this, &TMiniSplash::ChiudiMiniSplash);

    // FormCreate
    Label1->setText("Velquor\u00ae ");
}

void TMiniSplash::ShowFor(int ms) {
    timer_->setInterval(ms);
    timer_->start();
    // On a 1920 x 1080 screen at the origin, the centre (959, 539) minus the window's own centre
    // (141, 93) puts the corner at (818, 446).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    FormPaint();
}

void TMiniSplash::FormPaint() {
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty()) Label3->setText("Version " + version);
}

void TMiniSplash::ChiudiMiniSplash() {
    close();
    if (DoSplash && mainWindow_) mainWindow_->showMaximized();
    SplashDone = true;
    // A QTimer repeats by default; without the stop it would fire again after each interval and
    // maximise the main window once more.
    timer_->stop();
}

void TMiniSplash::FormDeactivate() {
    if (isVisible()) close();
    warnAboutInterruptedRun();
}

void TMiniSplash::warnAboutInterruptedRun() {
    if (!PreviousRunInterrupted) return;
    // Cleared before the box opens: the box takes the activation and the close queues another
    // call, and either could lead back here and show the warning twice.
    PreviousRunInterrupted = false;
    MessageDlg(InterruptedText, MsgType::Warning);
    if (showTweaks_) showTweaks_();
}

void TMiniSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Window managers give no focus to a tool window that maps; without the activation it could never lose it,
    // and the Version Info window, which has no timer, would stay on top of everything.
    activateWindow();
    FormPaint();
}

void TMiniSplash::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) FormDeactivate();
}

// A window manager may never activate the start window: its close counts as losing activation.
void TMiniSplash::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    // The warning waits for the event loop, so the close finishes before the modal box opens. With
    // this as the context object, the call is dropped if the window is destroyed first.
    if (event->isAccepted()) QTimer::singleShot(0, this, [this] { warnAboutInterruptedRun(); });
}

}  // namespace velquor
