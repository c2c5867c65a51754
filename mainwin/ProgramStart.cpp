#include "mainwin/ProgramStart.h"

#include <iostream>

#include <QApplication>
#include <QCursor>
#include <QPointer>

#include "core/shared/SettingsStore.h"
#include "core/signal/HardwareAdjustment.h"
#include "mainwin/FormTable.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainPluginServices.h"
#include "mainwin/MainValues.h"
#include "mainwin/MiniSplash.h"
#include "platform/FormFont.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

namespace velquor {

namespace {
constexpr int SplashMs = 4000;
}

bool InterruptedRun(int mainHandle) { return mainHandle > 0; }

StartValues ReadStartValues() {
    OpenSettingsRegistry();
    IniFile& store = Settings();
    StartValues v;
    v.mlsType = store.ReadInteger("MLS", "Type", 6);
    v.deviceIn = store.ReadInteger("General", "SelectedAudioDeviceIN", 0);
    v.deviceOut = store.ReadInteger("General", "SelectedAudioDeviceOUT", 0);
    v.mainHandle = store.ReadInteger("Shared", "MainHandle", 0);
    v.previousRunInterrupted = InterruptedRun(v.mainHandle);
    v.mixerSelection = store.ReadInteger("General", "MixerSelection", 0);
    store.WriteInteger("General", "MixerSelection", v.mixerSelection);
    v.externalMixer = store.ReadString("General", "ExternalMixerApplication", "");
    store.WriteString("General", "ExternalMixerApplication", v.externalMixer);

    MLSType = v.mlsType;
    SelectedAudioDeviceIN = v.deviceIn;
    SelectedAudioDeviceOUT = v.deviceOut;
    PreviousRunInterrupted = v.previousRunInterrupted;
    MixerSelection = v.mixerSelection;
    ExternalMixerApplication = v.externalMixer;
    return v;
}

int RunProgram(int argc, char** argv) {
    // An end signal during the start waits for its handler, which closes the program normally.
    HoldTerminationSignals();
    // Held until the process ends; the kernel frees it even after a crash.
    static NamedMutex oneCopy("OneCopyMutex");
    const bool firstCopy = oneCopy.tryAcquire();
    if (!firstCopy && oneCopy.error().empty()) return 0;  // another copy runs

    QApplication app(argc, argv);
    QApplication::setApplicationName("Velquor");
    UseFormFont();
    if (!firstCopy) {
        // Without the lock no copy could be kept single: say why instead of ending unseen.
        std::cerr << oneCopy.error() << std::endl;
        ReleaseTerminationSignals();  // no close to wait for: a logout must not wait for the box
        MessageDlg(oneCopy.error(), MsgType::Error);
        return 1;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);  // the main window's first showing restores it

    ReadStartValues();
    ZeroAdjustTable();
    MainPluginServices plugins;  // before the forms: the main window's creation scans the plug-ins
    TMainForm* main = CreateForms();
    plugins.SetHostWindow(main->MessageHandle());
    // A logout or `kill` closes the program as its close box does, so that what the close writes is written.
    // Installed to the end: a signal during the forms' destruction must not end the program there.
    TerminationSignals endSignals([window = QPointer<TMainForm>(main)](int) {
        if (window) window->CloseOnSignal();
    });

    DoSplash = Settings().ReadBool("Private", "DoSplash", true);
    SplashDone = false;
    if (DoSplash && MiniSplash) {
        MiniSplash->ShowFor(SplashMs);  // the timer shows the main window
    } else {
        main->showMaximized();
    }
    const int code = QApplication::exec();
    DestroyForms();
    return code;
}

}  // namespace velquor
