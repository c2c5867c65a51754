// A plug-in for the host's tests. It answers the whole interface with fixed
// values and reports what it received through CommandToPlug (codes from 100,
// see TestPluginCommands.h). Compile definitions make the faulty variants.
// Its window requests are the shared plug-in frame's.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

#include <unistd.h>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "plugins/common/ExportGuard.h"
#include "plugins/common/PluginExchange.h"
#include "plugins/common/PluginFrame.h"
#include "plugins/common/PluginParameters.h"
#include "plugins/common/VelquorPlugin.h"
#include "tests/mainwin/host/testplugin/TestPluginCommands.h"

#ifndef TP_TAG
// The #ifndef guards let the build give a variant its own tag or texts without editing this file.
#define TP_TAG 200
#endif
#ifndef TP_VALIDATE
#define TP_VALIDATE VQ_PLUGIN_VALIDATE
#endif
#ifndef TP_TYPE
#define TP_TYPE "Time"
#endif
#ifndef TP_OPEN_TYPE
#define TP_OPEN_TYPE "OnRequest"
#endif

namespace {

using namespace velquor::plugin;

#ifdef TP_FREQUENCY
// Picks the banks that Act and the two share exports work on. It is set apart from TP_TYPE, the
// text told to the host: a frequency build that leaves TP_TYPE undefined still announces "Time".
constexpr DataKind Kind = DataKind::Frequency;
#else
constexpr DataKind Kind = DataKind::Time;
#endif

#if defined(TP_CRASH_AT_LOAD)
// A constructor function runs while the library is being loaded, so the signal arrives before the
// host can look up an export.
__attribute__((constructor)) void CrashAtLoad() { std::raise(SIGSEGV); }
#elif defined(TP_HANG_AT_LOAD)
__attribute__((constructor)) void HangAtLoad() {
    for (;;) pause();
}
#endif

#ifdef TP_THROWS
// Lets an exception out of the export that TP_THROW_IN names, past every guard of the plug-in.
void ThrowIfAsked(const char* exportName) {
    // Read afresh at each call; with the variable unset getenv returns null and nothing is thrown.
    const char* chosen = std::getenv("TP_THROW_IN");
    if (chosen && std::strcmp(chosen, exportName) == 0) throw std::runtime_error(std::string(exportName) + " gave up");
}
#else
void ThrowIfAsked(const char*) {}
#endif

// What the plug-in saw since this load; zero at every fresh load.
struct Record {
    int openCalls = 0, closeCalls = 0, actionCalls = 0, lastActionN = 0, parameterCalls = 0;
    int seenS11 = 0, seenS12 = 0, seenS13 = 0;
    // Starts at 1 rather than 0 because Act multiplies by it and takes 1 as "leave the banks
    // alone".
    long double actionGain = 1;
} record;

class TestWindow : public QWidget {
public:
    TestWindow() { setWindowTitle("Test Plugin"); }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();  // the host closes plug-in windows
        PostCloseRequest();
    }
};

// Maps a parameter number to one field of the stored copies, as an integer because the command
// interface carries nothing else. Numbers outside 1..52 give -1.
int ParameterValue(int index) {
    const ParameterCopies& p = Params;
    // The cast cuts toward zero instead of rounding: 1.257 gives 125 and -0.5 gives -50.
    auto hundredths = [](long double v) { return static_cast<int>(v * 100); };
    switch (index) {
        case 1: return p.DistSpMic1_AB;
        case 2: return p.DistSpBarr_AC;
        case 3: return p.WidthBarr_CD;
        case 4: return p.DistBarrMic2_DE;
        case 5: return p.HeightSp_FG;
        case 6: return p.HeightBarr_FH;
        case 7: return p.DistAxis_IL;
        case 8: return p.Temperature;
        case 9: return p.SampleRate;
        case 10: return p.FFTLength;
        case 11: return static_cast<int>(p.WindowName.size());
        case 12: return hundredths(p.ConstantMoltLeftScope);
        case 13: return hundredths(p.ConstantMoltRightScope);
        case 14: return hundredths(p.ConstantMoltSpec);
        case 15: return p.AverageRepeat;
        case 16: return p.BlocksToBeAveraged;
        case 32: return p.EnabCustomSignWAV;
        case 33: return p.BytesInBuffer;
        case 34: return p.InputChannels;
        case 35: return p.StepBlocks;
        case 36: return p.SignalType;
        case 37: return p.ScopeSelStart;
        case 38: return p.ScopeSelEnd;
        case 39: return p.IrSelAStart;
        case 40: return p.IrSelAEnd;
        case 41: return p.IrSelBStart;
        case 42: return p.IrSelBEnd;
        case 43: return p.ScopeSelExists;
        case 44: return p.IrSelAExists;
        case 45: return p.IrSelBExists;
        case 46: return hundredths(p.TotPowerPeakLeft);
        case 47: return hundredths(p.TotPowerPeakRight);
        case 48: return hundredths(p.TotPowerRmsLeft);
        case 49: return hundredths(p.TotPowerRmsRight);
        case 50: return p.HostWindow;
        case 51: return p.HostReserved;
        case 52: return p.PluginSlot;
        default: break;
    }
    // Subtracting the first number of a range gives the array element: 17..21 are elements 0..4,
    // 22..25 are 0..3 and 26..31 are 0..5. The switch above leaves exactly these numbers open.
    if (index >= 17 && index <= 21) return p.CustomSignFr[index - 17];
    if (index >= 22 && index <= 25) return p.PercCustomSignFr[index - 22];
    if (index >= 26 && index <= 31) return p.EnabCustomSignFr[index - 26];
    return -1;
}

// Serves one report: *a selects it and the results overwrite other arguments. Arguments a report
// does not use keep the caller's values, and an unknown code changes none of them.
void Answer(VqInteger* a, VqInteger* b, VqInteger* c, VqInteger* d) {
    QWidget* window = PluginWindow();
    switch (*a) {
        case TestCommand::Parameter: *c = ParameterValue(*b); break;
        // The bounds check lets a test read the text by counting up from 0 until it gets -1. The
        // cast to unsigned char keeps codes above 127 positive: the byte 0xE9 gives 233, not -23
        // as with a signed char.
        case TestCommand::WindowName:
            *c = *b >= 0 && *b < static_cast<int>(Params.WindowName.size())
                     ? static_cast<unsigned char>(Params.WindowName[static_cast<std::size_t>(*b)])
                     : -1;
            break;
        case TestCommand::Windows:
            *b = window ? 1 : 0;
            *c = record.openCalls;
            *d = record.closeCalls;
            break;
        case TestCommand::Actions:
            *b = record.actionCalls;
            *c = record.lastActionN;
            *d = record.parameterCalls;
            break;
        case TestCommand::SeenOutputs:
            *b = record.seenS11;
            *c = record.seenS12;
            *d = record.seenS13;
            break;
        case TestCommand::WindowState:
            *b = window && window->isVisible();
            *c = window && window->isEnabled();
            break;
        // close() calls closeEvent before it returns. TestWindow ignores the event, so a visible
        // window still reports 1 here; without a window the answer is 0.
        case TestCommand::UserCloses:
            if (window) window->close();
            *b = window && window->isVisible();
            break;
        case TestCommand::SetActionGain: record.actionGain = *b; break;
        default: break;  // the host's information commands 1..4: nothing to do
    }
}

// Counts the call; with a gain set, scales both banks up to the count.
void Act(QWidget*, int n) {
#ifdef TP_CLOSED_DURING_ACTION
    // The user closes the window while the action runs an event loop of its own (a box, a progress window):
    // the host handles the close request before the action returns.
    PostCloseRequest();
    // Delivers the queued close request now. The host may take the window away during this call,
    // so nothing after it may touch the widget.
    QCoreApplication::processEvents();
#endif
    // Counted before the gain check, so calls that change no data show up too.
    ++record.actionCalls;
    record.lastActionN = n;
    if (record.actionGain == 1) return;
    // last is an index, hence the <= in the loop: with last = 4, five entries per bank are scaled.
    // A negative value would skip the loop.
    const int last = ClampExchangeCount(n);
    for (int b = 0; b < 2; ++b) {
        for (int k = 0; k <= last; ++k) {
            // Act is no template, so both branches are compiled in either build and must stay
            // valid whichever Kind is chosen.
            if constexpr (Kind == DataKind::Time) {
                TimeBank[b][k] *= record.actionGain;
            } else {
                FrequencyBank[b][k].re *= static_cast<double>(record.actionGain);
                FrequencyBank[b][k].im *= static_cast<double>(record.actionGain);
            }
        }
    }
}

}  // namespace

// Designated initializers have to follow the order in which PluginDefinition declares its fields.
// createWindow hands out a new widget without a parent, so its owner is whoever calls it. opened
// and closed feed the counts that the Windows command reports.
const PluginDefinition velquor::plugin::ThisPlugin{
    .tag = TP_TAG,
    .name = "Test Plugin",
    .description = "Answers the host's tests",
    .createWindow = []() -> QWidget* { return new TestWindow; },
    .action = Act,
    .copyright = "Velquor tests",
    .opened = [](QWidget*) { ++record.openCalls; },
    .closed = [] { ++record.closeCalls; },
};

void velquor::plugin::ParametersStored() { ++record.parameterCalls; }

extern "C" {

VqInteger GetTag(void) { return ThisPlugin.tag; }
// The text getters hand out constants of the library, so their pointers are valid only while it
// stays loaded.
const char* GetValidate(void) { return TP_VALIDATE; }
const char* GetName(void) { return ThisPlugin.name; }
const char* GetType(void) { return TP_TYPE; }
const char* GetOpenType(void) { return TP_OPEN_TYPE; }
const char* GetRefreshType(void) { return "Auto"; }
const char* GetDescription(void) { return ThisPlugin.description; }
const char* GetCopyright(void) { return ThisPlugin.copyright; }
const char* GetVersion(void) { return "0.1.2"; }
const char* GetItemsYAxis(void) { return "Test Y"; }
const char* GetItemsYScale(void) { return "Test 0..9"; }
VqInteger GetMaxYScale(void) { return 9; }
VqInteger GetMinYScale(void) { return -3; }
VqInteger GetOffsetYScale(void) { return 2; }
VqInteger GetMemoryAllocation(void) { return 123456; }

void SetWindowInfoMode(VqInteger* s1, VqInteger* s2, VqInteger* s3, VqInteger* s4, VqInteger* s5, VqInteger* s6,
                       VqBoolean* s7, const char** s8, VqBoolean* s9, VqBoolean* s10, VqInteger* s11, VqInteger* s12,
                       VqInteger* s13, VqInteger* s14, VqInteger* s15, VqInteger* s16, VqInteger* s17, VqInteger* s18,
                       VqInteger* s19) {
    // Stands outside Guarded so that the exception reaches the host.
    ThrowIfAsked("SetWindowInfoMode");
    Guarded([&] {
        // Taken before the outputs are written, so the record shows what the host put in; a null
        // pointer counts as 0.
        record.seenS11 = s11 ? *s11 : 0;
        record.seenS12 = s12 ? *s12 : 0;
        record.seenS13 = s13 ? *s13 : 0;
        // Outputs 11 to 13 are not passed on, so in the standard build they go back as the host
        // sent them.
        WriteStandardWindowInfo(s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s14, s15, s16, s17, s18, s19);
#ifdef TP_ABSURD_WINDOW_INFO
        // Everything a faulty plug-in could ask for at once.
        *s1 = INT_MIN, *s2 = INT_MAX, *s3 = 0, *s4 = INT_MAX, *s5 = 999999999, *s6 = 5;
        *s7 = 1, *s9 = 1, *s10 = 1;
        *s8 = "No Such Window";
        *s11 = -123456789, *s12 = 2000000000;
        *s14 = INT_MIN, *s15 = INT_MAX, *s16 = -1000, *s17 = 1 << 30;
        *s18 = 77, *s19 = -5;
#endif
#ifdef TP_FORCE_SELECTIONS
        *s1 = 100, *s2 = 200, *s3 = 300, *s4 = 400, *s5 = -1, *s6 = 600;
        *s7 = 1;
        *s8 = "Hanning";
#endif
    });
}

void GetSharedMemoryScheme(uint8_t toPlug[5], uint8_t toMain[5]) {
    ThrowIfAsked("GetSharedMemoryScheme");
#if defined(TP_SCHEME_ALL_NONE)
    const uint8_t plug[5] = {255, 255, 255, 255, 255}, main[5] = {255, 255, 255, 255, 255};
#elif defined(TP_SCHEME_GARBAGE)
    const uint8_t plug[5] = {7, 0, 1, 200, 255}, main[5] = {1, 2, 9, 255, 0};
#elif defined(TP_SCHEME_HIGH_BANK) && defined(TP_FREQUENCY)
    // Plug-in bank 2, which this plug-in does not have, goes back into DataBank 3.
    const uint8_t plug[5] = {0, 1, 255, 255, 255}, main[5] = {255, 255, 3, 255, 255};
#elif defined(TP_SCHEME_HIGH_BANK)
    // Plug-in bank 2, which a "Time" plug-in does not have, goes back into channel 1.
    const uint8_t plug[5] = {255, 0, 1, 255, 255}, main[5] = {255, 255, 1, 255, 255};
#elif defined(TP_FREQUENCY)
    // toPlug is indexed by host bank and holds the plug-in bank to fill; toMain is indexed by
    // plug-in bank and holds the host bank to write. 255 means no transfer. Here host banks 0 and
    // 1 fill plug-in banks 0 and 1, and plug-in bank 0 returns into host bank 3.
    const uint8_t plug[5] = {0, 1, 255, 255, 255}, main[5] = {3, 255, 255, 255, 255};
#else
    // Channels 1 and 2 fill plug-in banks 0 and 1 and come back the same way: plug[1] = 0 pairs
    // with main[0] = 1, and plug[2] = 1 with main[1] = 2.
    const uint8_t plug[5] = {255, 0, 1, 255, 255}, main[5] = {1, 2, 255, 255, 255};
#endif
    // The size is written out because array parameters are pointers, and sizeof would give the
    // size of a pointer.
    std::memcpy(toPlug, plug, 5);
    std::memcpy(toMain, main, 5);
}

void ShareMainToPlugin(const VqInteger* n, const VqInteger* bank) {
    ThrowIfAsked("ShareMainToPlugin");
    // The full qualification names the shared function, not this export of the same name. Kind
    // tells it which type of bank to use.
    Guarded([&] { velquor::plugin::ShareMainToPlugin(Kind, *n, *bank); });
}

void SharePluginToMain(const VqInteger* n, const VqInteger* bank) {
    ThrowIfAsked("SharePluginToMain");
    Guarded([&] { velquor::plugin::SharePluginToMain(Kind, *n, *bank); });
}

void ActionNow(const VqInteger* n) {
    Guarded([&] { ThisPlugin.action(PluginWindow(), *n); });
    ThrowIfAsked("ActionNow");  // after the banks have changed
}

void TestActionNow(const VqInteger* n, const VqInteger* bank) {
    ThrowIfAsked("TestActionNow");
#if defined(TP_APPLY_TEST_FACTORS) && defined(TP_FREQUENCY)
    // Scales the first, middle and last bin: last = 10 gives 0, 5 and 10. With last = 1 the list
    // is 0, 0, 1, and bin 0 gets the factors twice. Real and imaginary parts have a factor each;
    // this is no complex multiplication.
    Guarded([&] {
        if (*bank < 0 || *bank > 1) return;
        const int last = ClampExchangeCount(*n);
        for (int k : {0, last / 2, last}) {
            if (k < 0) continue;
            FrequencyBank[*bank][k].re *= VQ_TEST_FACTOR_RE;
            FrequencyBank[*bank][k].im *= VQ_TEST_FACTOR_IM;
        }
    });
#else
    (void)n;
    (void)bank;
#endif
}

void CommandToPlug(VqInteger* a, VqInteger* b, VqInteger* c, VqInteger* d) {
    // Nothing is thrown on request here, so the reports stay usable in the throwing variant.
    Guarded([&] { Answer(a, b, c, d); });
}

VqExtended GetPlugViewValue(const VqComplexBin* bin) {
    ThrowIfAsked("GetPlugViewValue");
    return bin ? bin->re : 0;
}

void GetOctaveValues(VqExtended* thirdOctaveBands, VqExtended* octaveBands) {
    ThrowIfAsked("GetOctaveValues");
    WriteNoBandValues(thirdOctaveBands, octaveBands);
}

}  // extern "C"
