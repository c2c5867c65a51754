// Renders every window of the program after a real measurement on the
// simulated card: one PNG per window, named after its form, into the folder
// given as the only argument. Run offscreen with a fresh configuration
// (scripts/gallery does both). Exit code 0 when every picture was written.

#include <chrono>
#include <cstdio>
#include <thread>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "core/engine/Transport.h"
#include "core/shared/SettingsStore.h"
#include "core/signal/HardwareAdjustment.h"
#include "core/windows/AdjAudioHard.h"
#include "core/windows/InfoWin.h"
#include "core/windows/MLSForm.h"
#include "core/windows/WeightWin.h"
#include "mainwin/BlackBoard.h"
#include "mainwin/FormTable.h"
#include "mainwin/MainForm.h"
#include "mainwin/MiniSplash.h"
#include "mainwin/ProgramStart.h"
#include "mainwin/SmsWin.h"
#include "platform/WindowMessages.h"
#include "platform/wave/SimulatedCard.h"

namespace {

using namespace velquor;

bool save(QWidget* window, const QString& folder, const char* name) {
    window->show();
    QApplication::processEvents();
    const bool ok = window->grab().toImage().save(folder + "/" + name + ".png");
    if (!ok) std::fprintf(stderr, "gallery: cannot write %s.png\n", name);
    return ok;
}

// The backdrop as blinded mode shows it: black, with the Sampling Info window over it.
bool saveBackdrop(const QString& folder) {
    BlackBoard->resize(900, 600);
    BlackBoard->show();
    QApplication::processEvents();
    QImage picture = BlackBoard->grab().toImage();
    const QImage info = InfoWin->grab().toImage();
    QPainter painter(&picture);
    painter.drawImage((picture.width() - info.width()) / 2, (picture.height() - info.height()) / 2, info);
    painter.end();
    BlackBoard->hide();
    return picture.save(folder + "/BlackBoard.png");
}

bool measure() {
    MainForm->SampAndMLS();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Recording || Playing) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ProcessPostedMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    SimulatedCard::SetClock(SimulatedClock::Fast);
    ReadStartValues();
    Settings().WriteBool("Private", "DoSplash", false);
    ZeroAdjustTable();
    TMainForm* main = CreateForms();
    main->resize(1000, 700);
    main->show();
    InfoWin->show();
    QApplication::processEvents();
    if (!measure()) {
        std::fprintf(stderr, "gallery: the measurement did not end\n");
        return 1;
    }
    QApplication::processEvents();

    bool ok = save(main, folder, "MainForm") && save(InfoWin, folder, "InfoWin");
    ok = save(MiniSplash, folder, "MiniSplash") && ok;
    smsWin->MessageText = "Press F5 to refresh Windows";
    smsWin->DisplayTime = 60000;
    ok = save(smsWin, folder, "smsWin") && ok;
    ok = saveBackdrop(folder) && ok;
    ok = save(WeightWin, folder, "WeightWin") && ok;
    ok = save(AdjAudioHard, folder, "AdjAudioHard") && ok;
    ok = save(MLSform, folder, "MLSform") && ok;
    main->FormClose();
    DestroyForms();
    return ok ? 0 : 1;
}
