#include "mainwin/host/PluginDataExchange.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/engine/MeasurementState.h"
#include "core/engine/WaveIO.h"
#include "core/host/MainWindowHost.h"
#include "core/host/PluginHost.h"
#include "core/shared/SettingsStore.h"
#include "mainwin/host/PluginCalls.h"
#include "mainwin/host/PluginManager.h"
#include "mainwin/host/SharedMemory.h"
#include "platform/MessageBox.h"
#include "plugins/common/ExchangeLayout.h"
#include "plugins/common/SharedBlock.h"
#include "plugins/common/VelquorPlugin.h"

namespace velquor {

static_assert(sizeof(bool) == 1, "host Booleans are passed as one byte");
static_assert(sizeof(int) == sizeof(VqInteger), "host Integers are passed by reference");
static_assert(sizeof(ComplexValue) == 2 * sizeof(double), "a bin is two doubles");

namespace {

std::size_t Elements(int n, std::size_t arrayElements, std::size_t elementBytes) {
    if (n < 0) return 0;
    return std::min({static_cast<std::size_t>(n) + 1, arrayElements, SharedMemorySize() / elementBytes});
}

// Host arrays of the "Time" and "Scope" layouts by source or destination number.
Extended* TimeArray(int number, std::size_t& elements) {
    switch (number) {
        case 1: elements = ImpulseResponse1.size(); return ImpulseResponse1.data();
        case 2: elements = ImpulseResponse2.size(); return ImpulseResponse2.data();
        default: elements = 0; return nullptr;
    }
}

void SendTime(const Extended* values, std::size_t arrayElements, int n) {
    if (unsigned char* block = SharedMemoryView())
        PackTimeElements(values, Elements(n, arrayElements, TimeElementBytes), block);
}

void ReceiveTime(Extended* values, std::size_t arrayElements, int n) {
    if (const unsigned char* block = SharedMemoryView())
        UnpackTimeElements(block, Elements(n, arrayElements, TimeElementBytes), values);
}

void SendBank(int bank, int n) {
    unsigned char* block = SharedMemoryView();
    if (!block || bank < 0 || bank >= DataBankCount) return;
    PackFrequencyElements(&DataBank[static_cast<std::size_t>(bank)][0].Re,
                          Elements(n, DataBankElements, FrequencyElementBytes), block);
}

void ReceiveBank(int bank, int n) {
    const unsigned char* block = SharedMemoryView();
    if (!block || bank < 0 || bank >= DataBankCount) return;
    UnpackFrequencyElements(block, Elements(n, DataBankElements, FrequencyElementBytes),
                            &DataBank[static_cast<std::size_t>(bank)][0].Re);
}

// The Scope length, cut to what ScopeData and the block hold (reported once).
int ScopeExchangeLength(const std::string& fileName) {
    const int wanted = PcmInBytesInBuffer / 2;
    const int limit =
        static_cast<int>(std::min<std::size_t>(ScopeDataElements, SharedBlockSize / TimeElementBytes)) - 1;
    if (wanted <= limit) return wanted;
    if (FirstReport(fileName, "scope"))
        MessageDlg("Plugin " + fileName + ": the Scope data are cut to " + std::to_string(limit + 1) +
                       " values, all the exchange block holds",
                   MsgType::Error);
    return limit;
}

int ExchangeLength(const std::string& fileName, const std::string& dataType) {
    if (dataType == "Frequency") return FFTLength();
    if (dataType == "Scope") return ScopeExchangeLength(fileName);
    return MLSLength;
}

// The peak values only: the indices keep marking the measured peaks.
void FindPeaksAgain() {
    int unusedIndex = 0;
    FindPeak(ImpulseResponse1.data(), MLSLength, unusedIndex, IrPeak1);
    FindPeak(ImpulseResponse2.data(), MLSLength, unusedIndex, IrPeak2);
}

}  // namespace

void SendMainToPlugParam(const std::string& fileName, int slot) {
    PluginCall call(fileName);
    auto f = call.BindReported<VqMainToPlugParamFunction>("MainToPlugParam");
    if (!f) return;
    // Copies, also of the values the host's own variables would do for: every parameter is the plug-in's to read
    // only, and a write through one must not reach the host (a sample rate, a selection bound or an Exists flag
    // that is no value of its type). Not const: a plug-in that writes anyway must find writable memory.
    int geometry[7] = {DistSpMic1_AB, DistSpBarr_AC, WidthBarr_CD, DistBarrMic2_DE,
                       HeightSp_FG,   HeightBarr_FH, DistAxis_IL};
    int temperature = Temperature, sampleRate = PcmInSamplingFrequency;
    int bounds[6] = {ScopeSelection.Start, ScopeSelection.End, IrSelectionA.Start,
                     IrSelectionA.End,     IrSelectionB.Start, IrSelectionB.End};
    VqBoolean exists[3] = {ScopeSelection.Exists, IrSelectionA.Exists, IrSelectionB.Exists};
    Extended power[4] = {TotPowerPeakLeft, TotPowerPeakRight, TotPowerRmsLeft, TotPowerRmsRight};
    std::string windowName = CurrentWindowName;
    const char* windowText = windowName.c_str();
    Extended leftScope = AmpliCalibration.ConstantMoltLeftScope;
    Extended rightScope = AmpliCalibration.ConstantMoltRightScope;
    Extended spec = AmpliCalibration.ConstantMoltSpec;
    VqBoolean averageRepeat = AverageRepeat;
    int blocks = BlocksPerCycle;
    int fr[5] = {CustomSignFr1, CustomSignFr2, CustomSignFr3, CustomSignFr4, CustomSignFr5};
    int perc[4] = {PercCustomSignFr1, PercCustomSignFr2, PercCustomSignFr3, PercCustomSignFr4};
    VqBoolean enab[6] = {EnabCustomSignFr1, EnabCustomSignFr2, EnabCustomSignFr3,
                         EnabCustomSignFr4, EnabCustomSignFr5, EnabCustomSignFr6};
    VqBoolean enabWav = EnabCustomSignWAV;
    int bytesInBuffer = PcmInBytesInBuffer, channels = PcmInChannels, stepBlocks = StepBlocks;
    int signalType = MLSType;
    int fftLength = FFTLength();  // derived from OrdineFFT on every call
    int window = static_cast<int>(PluginHostWindow()), reserved = 0, pluginSlot = slot;
    CallExport(fileName, "MainToPlugParam", [&] {
        f(&geometry[0], &geometry[1], &geometry[2], &geometry[3], &geometry[4], &geometry[5], &geometry[6],
          &temperature, &sampleRate, &fftLength, &windowText, &leftScope, &rightScope, &spec, &averageRepeat, &blocks,
          &fr[0], &fr[1], &fr[2], &fr[3], &fr[4], &perc[0], &perc[1], &perc[2], &perc[3], &enab[0], &enab[1], &enab[2],
          &enab[3], &enab[4], &enab[5], &enabWav, &bytesInBuffer, &channels, &stepBlocks, &signalType, &bounds[0],
          &bounds[1], &bounds[2], &bounds[3], &bounds[4], &bounds[5], &exists[0], &exists[1], &exists[2], &power[0],
          &power[1], &power[2], &power[3], &window, &reserved, &pluginSlot);
    });
}

bool PluginShareMainToPlugin(const std::string& fileName, int n, int bank) {
    PluginCall call(fileName);
    auto f = call.BindReported<VqExchangeFunction>("ShareMainToPlugin");
    return !f || CallExport(fileName, "ShareMainToPlugin", [&] { f(&n, &bank); });
}

bool PluginSharePluginToMain(const std::string& fileName, int n, int bank) {
    PluginCall call(fileName);
    auto f = call.BindReported<VqExchangeFunction>("SharePluginToMain");
    return !f || CallExport(fileName, "SharePluginToMain", [&] { f(&n, &bank); });
}

void RunPluginAction(const std::string& fileName, int slot) {
    if (!KeptLoad(slot)) return;
    const std::string dataType = PluginTable[static_cast<std::size_t>(slot)].DataType;
    // A plug-in whose export failed on the way gets no action, and nothing is taken from it.
    SchemeBytes toPlug{255, 255, 255, 255, 255}, toMain{255, 255, 255, 255, 255};
    if (!PluginGetSharedMemoryScheme(fileName, toPlug, toMain)) return;
    CheckSharedMemoryScheme(fileName, dataType, toPlug, toMain);
    SendMainToPlugParam(fileName, slot);
    const int n = ExchangeLength(fileName, dataType);
    PluginWindowInfo info;
    if (!PluginSetWindowInfoMode(fileName, info)) return;

    const bool frequency = dataType == "Frequency";
    for (int p = 0; p < 5; ++p) {
        if (toPlug[static_cast<std::size_t>(p)] == VQ_SCHEME_NONE) continue;
        if (frequency) {
            SendBank(p, n);
        } else if (p == 1 || p == 2) {
            std::size_t elements = 0;
            const Extended* values = TimeArray(p, elements);
            SendTime(values, elements, MLSLength);
        } else if (p == 3 && dataType == "Scope") {
            SendTime(ScopeData.data(), ScopeData.size(), n);
        }
        if (!PluginShareMainToPlugin(fileName, n, toPlug[static_cast<std::size_t>(p)])) return;
    }

    // The kept load may have gone inside the calls above (a close request is queued, but be safe).
    if (const PluginLibrary* kept = KeptLoad(slot)) {
        if (auto action = kept->Function<VqActionFunction>("ActionNow")) {
            // A load for the call's length: the plug-in's own box or progress window runs an event loop in which
            // the host may close the plug-in, and the library must stay until the action returns.
            const PluginCall during(fileName);
            const VqInteger count = n;
            if (!CallExport(fileName, "ActionNow", [&] { action(&count); })) return;
        } else {
            MessageDlg(fileName + " ActionNow?", MsgType::Error);
        }
    }
    // Closed during the action: a fresh load of the library holds empty banks, nothing to take back.
    if (!KeptLoad(slot)) return;

    if (dataType != "Scope") {
        for (int b = 0; b < 5; ++b) {
            const int destination = toMain[static_cast<std::size_t>(b)];
            if (destination == VQ_SCHEME_NONE) continue;
            // The destination goes into the block first, so a plug-in that writes nothing back
            // (no such bank, no export) leaves it as it was instead of taking the last source sent.
            if (frequency) {
                SendBank(destination, n);
                if (PluginSharePluginToMain(fileName, n, b)) ReceiveBank(destination, n);
            } else {
                std::size_t elements = 0;
                Extended* values = TimeArray(destination, elements);
                if (values) SendTime(values, elements, MLSLength);
                if (PluginSharePluginToMain(fileName, n, b) && values) ReceiveTime(values, elements, MLSLength);
            }
        }
    }
    if (dataType == "Time") {
        FindPeaksAgain();
        IrNormPeak1 = IrPeak1;
        IrNormPeak2 = IrPeak2;
        if (MainWindowHost* window = CurrentMainWindowHost()) window->RefreshTimeWindows(nullptr);
    }
}

void PluginGetOctaveValues(const std::string& fileName, int slot, Extended* thirdOctaveBands, Extended* octaveBands) {
    PluginCall call(fileName);
    if (!call.Loaded()) return;
    SchemeBytes toPlug{255, 255, 255, 255, 255}, toMain{255, 255, 255, 255, 255};
    PluginGetSharedMemoryScheme(fileName, toPlug, toMain);
    CheckSharedMemoryScheme(fileName, PluginTable[static_cast<std::size_t>(slot)].DataType, toPlug, toMain);
    SendMainToPlugParam(fileName, slot);
    const int n = FFTLength();
    for (int p = 0; p < 5; ++p) {
        if (toPlug[static_cast<std::size_t>(p)] == VQ_SCHEME_NONE) continue;
        SendBank(p, n);
        PluginShareMainToPlugin(fileName, n, toPlug[static_cast<std::size_t>(p)]);
    }
    if (auto f = call.BindReported<VqOctaveFunction>("GetOctaveValues"))
        CallExport(fileName, "GetOctaveValues", [&] { f(thirdOctaveBands, octaveBands); });
}

bool TestPluginDataExchange(const std::string& fileName) {
    constexpr int N = VQ_TEST_N;
    constexpr int TestBank = 4;
    PluginCall call(fileName);
    if (!call.Loaded()) return false;
    auto testAction = call.Bind<VqExchangeFunction>("TestActionNow");

    // An open plug-in's bank 0 holds the data its window shows: keep a copy.
    bool open = false;
    for (int s = FirstPluginSlot; s <= LastPluginSlot; ++s)
        open = open || (PluginTable[static_cast<std::size_t>(s)].FileName == fileName &&
                        PluginTable[static_cast<std::size_t>(s)].OpenCount > 0);
    std::vector<unsigned char> savedPluginBank;
    unsigned char* block = SharedMemoryView();
    if (open && block) {
        PluginSharePluginToMain(fileName, N, 0);
        savedPluginBank.assign(block, block + SharedMemorySize());
    }

    // Bank 4 is the host's scratch bank; it is given back whole, whatever the plug-in returns.
    auto& bank = DataBank[TestBank];
    const std::vector<ComplexValue> savedBank(bank.begin(), bank.begin() + N + 1);
    const int positions[3] = {0, N / 2, N};
    const double sent[3] = {VQ_TEST_VALUE, 2 * VQ_TEST_VALUE, 4 * VQ_TEST_VALUE};
    for (int i = 0; i < 3; ++i) bank[static_cast<std::size_t>(positions[i])] = {sent[i], sent[i]};
    SendBank(TestBank, N);
    PluginShareMainToPlugin(fileName, N, 0);
    for (int i = 0; i < 3; ++i) bank[static_cast<std::size_t>(positions[i])] = {0, 0};
    bool acted = true;
    if (testAction) {
        const VqInteger n = N, b = 0;
        acted = CallExport(fileName, "TestActionNow", [&] { testAction(&n, &b); });
    } else {
        MessageDlg(fileName + "TestActionNow?", MsgType::Error);
    }
    PluginSharePluginToMain(fileName, N, 0);
    ReceiveBank(TestBank, N);

    double errorRe = 0, errorIm = 0;
    for (int i = 0; i < 3; ++i) {
        const ComplexValue& element = bank[static_cast<std::size_t>(positions[i])];
        errorRe += std::fabs(element.Re - VQ_TEST_FACTOR_RE * sent[i]);
        errorIm += std::fabs(element.Im - VQ_TEST_FACTOR_IM * sent[i]);
    }
    std::copy(savedBank.begin(), savedBank.end(), bank.begin());

    if (!savedPluginBank.empty() && SharedMemoryView()) {
        std::memcpy(SharedMemoryView(), savedPluginBank.data(), savedPluginBank.size());
        PluginShareMainToPlugin(fileName, N, 0);
    }
    return acted && errorRe < 1e-10 && errorIm < 1e-10;
}

}  // namespace velquor
