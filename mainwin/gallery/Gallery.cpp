// Renders every window of the program after a real measurement on the
// simulated card: one PNG per window, named after its form, into the folder
// given as the only argument. Run offscreen with a fresh configuration
// (scripts/gallery does both). Exit code 0 when every picture was written.
//
// Windows shown inside others: TransportIndicators in MainForm's control bar,
// ColourScaleBar in FreqViewVal and TimeViewVal, GraphSubWindow (the frame of
// the graph windows) and KnobSliderPanel in SpecChild, TimePaintBox in the
// TimeChild pictures, ValuesWindow (the frame of FreqViewVal and
// TimeViewVal), WindowPreview on the Settings-Advanced page, KeptImageView in
// the Tessaly and Brennic pictures. The mixer companion's TForm1 ("Audio
// Mixer") is pictured by dorvane_gallery beside this tool, run from here so
// that Dorvane links nothing of the program. The plug-ins' windows come
// last, each after measurements of its own model of the card: the impedance
// jig (Ombrix-*.png, ImpedancePictures), then the "Room" (RoomAcoustics*.png,
// RoomAcousticsPictures).

#include <cstdio>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include "core/shared/SettingsStore.h"
#include "core/signal/HardwareAdjustment.h"
#include "core/windows/AdjAudioHard.h"
#include "core/windows/InfoWin.h"
#include "core/windows/MLSForm.h"
#include "core/windows/WeightWin.h"
#include "mainwin/BlackBoard.h"
#include "mainwin/FormTable.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainPluginServices.h"
#include "mainwin/MiniSplash.h"
#include "mainwin/ProgramStart.h"
#include "mainwin/SmsWin.h"
#include "mainwin/gallery/DataDialogs.h"
#include "mainwin/gallery/FrequencyDialogs.h"
#include "mainwin/gallery/FrequencyWindow.h"
#include "mainwin/gallery/HelpPictures.h"
#include "mainwin/gallery/GalleryPictures.h"
#include "mainwin/gallery/ImpedancePictures.h"
#include "mainwin/gallery/RoomAcousticsPictures.h"
#include "mainwin/gallery/SettingsPages.h"
#include "mainwin/gallery/TimeWindows.h"
#include "platform/FormFont.h"
#include "platform/WindowMessages.h"
#include "platform/wave/SimulatedCard.h"
#include "plugins/common/CopClipUnit.h"

namespace {

using namespace velquor;
using gallery::Save;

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
    return gallery::SaveImage(picture, folder, "BlackBoard");
}

// The copy window as a plug-in fills it: here with the measured values near 1 kHz.
bool saveCopClip(const QString& folder) {
    plugin::TCopClip window;
    window.Memo1->setPlainText(gallery::MeasuredValuesText());
    return gallery::SaveImage(plugin::RenderCopClip(window), folder, "CopClip");
}

// AudioMixer-1..4.png: the mixer window with its meters at four levels.
bool saveMixer(const QString& folder) {
    QProcess mixer;
    mixer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mixer.start(QCoreApplication::applicationDirPath() + "/dorvane_gallery", {folder});
    const bool ok = mixer.waitForFinished(60000) && mixer.exitStatus() == QProcess::NormalExit && mixer.exitCode() == 0;
    if (!ok) std::fprintf(stderr, "gallery: dorvane_gallery failed\n");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    UseFormFont();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    SimulatedCard::SetClock(SimulatedClock::Fast);
    ReadStartValues();
    Settings().WriteBool("Private", "DoSplash", false);
    ZeroAdjustTable();
    MainPluginServices plugins;  // before the forms, as the program starts: they scan the plug-ins
    TMainForm* main = CreateForms();
    plugins.SetHostWindow(main->MessageHandle());
    main->resize(1000, 700);
    main->show();
    InfoWin->show();
    QApplication::processEvents();
    if (!gallery::Measure()) {
        std::fprintf(stderr, "gallery: the measurement did not end\n");
        return 1;
    }
    QApplication::processEvents();
    QTemporaryDir data;
    if (!gallery::PrepareFrequencyData(data.path())) {
        std::fprintf(stderr, "gallery: the measured impulse response gave no spectrum\n");
        return 1;
    }

    bool ok = Save(main, folder, "MainForm") && Save(InfoWin, folder, "InfoWin");
    ok = Save(MiniSplash, folder, "MiniSplash") && ok;
    smsWin->MessageText = "Press F5 to refresh Windows";
    smsWin->DisplayTime = 60000;
    ok = Save(smsWin, folder, "smsWin") && ok;
    ok = saveBackdrop(folder) && ok;
    ok = Save(WeightWin, folder, "WeightWin") && ok;
    ok = Save(AdjAudioHard, folder, "AdjAudioHard") && ok;
    ok = Save(MLSform, folder, "MLSform") && ok;
    ok = gallery::SaveFrequencyDialogs(folder) && ok;
    ok = gallery::SaveDataDialogs(*main, folder, data.path()) && ok;
    ok = gallery::SaveHelpWindows(folder) && ok;
    ok = saveCopClip(folder) && ok;
    ok = gallery::SaveSettingsPages(folder) && ok;
    ok = saveMixer(folder) && ok;
    ok = gallery::SaveImpedancePictures(folder, gallery::Measure) && ok;
    // These measure again: the frequency window and the registered plug-in
    // pictures with the loudspeaker model, the room acoustics with the room.
    ok = gallery::SaveFrequencyWindow(folder, data.path(), gallery::Measure) && ok;
    ok = gallery::SaveTimeWindows(*main, folder, gallery::Measure) && ok;  // then in stereo
    ok = gallery::SaveRegisteredPictures(folder) && ok;
    ok = gallery::SaveRoomAcousticsPictures(folder, gallery::Measure) && ok;  // last: it leaves the card on "Room"
    main->FormClose();
    DestroyForms();
    return ok ? 0 : 1;
}
