#pragma once
// Stand-ins for the hosts the core reports to (core/host): they record what
// the core shows, or run the functions a test sets (unset ones do nothing).
// Link core_host to use them.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/host/GraphHost.h"
#include "core/host/MainWindowHost.h"
#include "core/host/PluginHost.h"
#include "core/host/SamplingInfoHost.h"
#include "core/host/SettingsWindowHost.h"

// Declared only, as pointers to it are passed on and never used here; the header needs no Qt
// include.
class QObject;

namespace velquor::test {

// Display calls overwrite the field of the same meaning, so a test sees the latest state;
// transport and statuses also keep the whole sequence. The formats and the CPU load's colour are
// not recorded.
class RecordingDisplay : public MainWindowHost {
public:
    void ShowTransport(bool playing, bool recording) override { transport.push_back({playing, recording}); }
    void ShowStatus(const std::string& text, std::uint32_t colour) override {
        // The last text and colour are kept for simple checks, the list of texts for checks of
        // order or of messages that were soon replaced.
        lastStatus = text;
        lastStatusColour = colour;
        statuses.push_back(text);
    }
    void ShowFormat(const std::string&, const std::string&, const std::string&) override {}
    void ShowLength(const std::string& text) override { length = text; }
    void ShowAveraging(const std::string& text) override { averaging = text; }
    void ShowProgress(const std::string& text, int permille) override {
        progress = text;
        progressPermille = permille;
    }
    // Writes the same field as ShowProgress, so progressPermille holds whichever came last, while
    // the text stays as it was.
    void ShowProgressGauge(int permille) override { progressPermille = permille; }
    void ShowChannelMeter(int channel, int value, std::uint32_t colour) override {
        // The lowest bit picks the entry, which keeps any channel number within the two: 0 and 2
        // share entry 0, 1 and 3 share entry 1.
        meter[channel & 1] = value;
        meterColour[channel & 1] = colour;
    }
    void ShowCpuLoad(int value, std::uint32_t) override { cpuLoad = value; }
    void ShowStatusBar(const std::string& text) override { statusBar = text; }
    void ShowPeakCheck(const std::string& text, std::uint32_t colour) override {
        peakCheck = text;
        peakCheckColour = colour;
    }
    int BlocksComboIndex() const override { return blocksCombo; }
    void SetBlocksComboIndex(int index) override { blocksCombo = index; }
    void EnableMeasureControls(bool enable) override { controlsEnabled = enable; }
    void ConfinaMouseMain() override { mouseConfined = true; }
    void LiberaMouseMain() override { mouseConfined = false; }
    bool ApplicationActive() const override { return active; }
    void SetBusyCursor(bool busy) override { busyCursor = busy; }
    void RefreshTimeWindows(QObject* sender) override {
        // Counted before the function runs, so the function already sees its own refresh in the
        // count; it is counted even if no function is set.
        ++timeRefreshes;
        if (onRefreshTime) onRefreshTime(sender);
    }
    // Unlike the time windows, these refreshes are not counted; a test that needs the number
    // counts in its own function.
    void RefreshSpectrumWindows(QObject* sender) override {
        if (onRefreshSpectrum) onRefreshSpectrum(sender);
    }
    bool OverlayWindowShowing() const override { return overlayShowing; }
    void CheckOverlays() override {
        if (onCheckOverlays) onCheckOverlays();
    }

    std::function<void(QObject*)> onRefreshTime, onRefreshSpectrum;
    std::function<void()> onCheckOverlays;

    std::vector<std::pair<bool, bool>> transport;
    std::vector<std::string> statuses;
    std::string lastStatus, length, averaging, progress, statusBar, peakCheck;
    std::uint32_t lastStatusColour = 0, peakCheckColour = 0;
    // blocksCombo is both the answer to BlocksComboIndex and the target of SetBlocksComboIndex, so
    // the core reads back what it wrote; until then it is 3.
    int progressPermille = 0, cpuLoad = 0, blocksCombo = 3, timeRefreshes = 0;
    int meter[2] = {0, 0};
    std::uint32_t meterColour[2] = {0, 0};
    bool controlsEnabled = true, mouseConfined = false, active = true, busyCursor = false, overlayShowing = false;
};

// A Sampling Info window stand-in that records what the engine writes to it.
class RecordingInfo : public SamplingInfoHost {
public:
    bool Visible() const override { return visible; }
    void SetLabel(int number, const std::string& text) override {
        // labels keeps only the latest text of each number, while labelWrites also reveals
        // repeated writes of the same text. A number never written has no entry in either map.
        labels[number] = text;
        ++labelWrites[number];
    }
    void AppendLogLine(const std::string& text, std::uint32_t colour) override { log.push_back({text, colour}); }
    void EnableLog(bool) override { logEnabled = true; }
    void DisableLog() override { logEnabled = false; }
    // Removes the recorded lines as well, so after a clear log holds only what was appended since.
    void ClearLog() override { log.clear(); }
    // Only the first index of each update is kept, one entry for each call in order.
    void UpdateCycleInfo(int peakIndex1, int) override { cyclePeaks.push_back(peakIndex1); }
    void EnableCloseButton() override { closeEnabled = true; }
    void ConfinaMouseFinestra() override {}

    struct Line { std::string text; std::uint32_t colour; };
    // Visible from the start, so code that asks Visible() before writing finds an open window
    // unless a test sets it to false.
    bool visible = true, logEnabled = false, closeEnabled = false;
    std::map<int, std::string> labels;
    std::map<int, int> labelWrites;
    std::vector<Line> log;
    std::vector<int> cyclePeaks;
};

// A settings window stand-in: its calibration calls run the functions set.
class SettingsWindowDouble : public SettingsWindowHost {
public:
    void AmpliCalibrationDone() override { run(ampliCalibrationDone); }
    void LatencyCalibrationDone() override { run(latencyCalibrationDone); }
    void DisableCalibrationButtons() override { run(disableCalibrationButtons); }
    void CalibrationStopped() override { run(calibrationStopped); }

    std::function<void()> ampliCalibrationDone, latencyCalibrationDone, disableCalibrationButtons, calibrationStopped;

private:
    // The test for an empty function is needed, as calling an unset std::function throws
    // bad_function_call.
    static void run(const std::function<void()>& f) {
        if (f) f();
    }
};

// A plug-in host stand-in: every call runs the function set for it.
class PluginHostDouble : public PluginHost {
public:
    void SendMainToPlugParam(const std::string& fileName, int slot) override {
        if (sendMainToPlugParam) sendMainToPlugParam(fileName, slot);
    }
    // info is passed by reference, so the function set can fill it in; with none set the caller's
    // values stay as they were.
    void PluginSetWindowInfoMode(const std::string& fileName, PluginWindowInfo& info) override {
        if (setWindowInfoMode) setWindowInfoMode(fileName, info);
    }
    // The two arrays belong to the caller and are handed on as bare pointers; the function set
    // must know how many values it may write.
    void PluginGetOctaveValues(const std::string& fileName, int slot, Extended* thirdOctaveBands,
                               Extended* octaveBands) override {
        if (getOctaveValues) getOctaveValues(fileName, slot, thirdOctaveBands, octaveBands);
    }
    void RunPluginAction(const std::string& fileName, int slot) override {
        if (runPluginAction) runPluginAction(fileName, slot);
    }
    void MinimizePluginForms() override {
        if (minimizePluginForms) minimizePluginForms();
    }
    void RestorePluginForms() override {
        if (restorePluginForms) restorePluginForms();
    }

    std::function<void(const std::string&, int)> sendMainToPlugParam, runPluginAction;
    std::function<void(const std::string&, PluginWindowInfo&)> setWindowInfoMode;
    std::function<void(const std::string&, int, Extended*, Extended*)> getOctaveValues;
    std::function<void()> minimizePluginForms, restorePluginForms;
};

// Unregisters every host (fixtures' tear-down).
inline void ClearHosts() {
    // The main window and the transport display are registered separately, so each needs its own
    // reset.
    SetMainWindowHost(nullptr);
    SetTransportDisplay(nullptr);
    SetSamplingInfoHost(nullptr);
    SetSettingsWindowHost(nullptr);
    SetPluginHost(nullptr);
    SetGraphHost(nullptr);
}

// A main window for the graph windows: counts refreshes, keeps the popups
// and answers the plug-in calls with the values a test sets.
class GraphHostDouble : public GraphHost {
public:
    void RefreshTimeWindows(QObject*) override { ++timeRefreshes; }
    void RefreshSpectrumWindows(QObject*) override { ++spectrumRefreshes; }
    int ChildWidthLimit() const override { return widthLimit; }
    void ShowPopup(const std::string& text, int) override { popups.push_back(text); }
    void ClosePlugin(int slot) override { closedSlots.push_back(slot); }
    bool TestPluginDataExchange(const std::string&) override { return exchangeWorks; }
    int PluginGetTag(const std::string&) override { return tag; }
    int PluginGetMemoryAllocation(const std::string&) override { return memoryBytes; }
    // Only counted: the four values passed by reference go back unchanged.
    void PluginCommandToPlug(const std::string&, int&, int&, int&, int&) override { ++commands; }
    // Overwrites both of the caller's arrays with the schemes the test has set.
    void PluginGetSharedMemoryScheme(const std::string&, std::array<std::uint8_t, 5>& toPlug,
                                     std::array<std::uint8_t, 5>& toMain) override {
        toPlug = schemeToPlug;
        toMain = schemeToMain;
    }
    PluginSelectionState PluginSelections() const override { return selections; }

    int timeRefreshes = 0, spectrumRefreshes = 0, widthLimit = 0, tag = 0, memoryBytes = 0, commands = 0;
    bool exchangeWorks = true;
    std::vector<std::string> popups;
    std::vector<int> closedSlots;
    // All five values are written out, since a shorter list would fill the rest with 0 and not
    // 255.
    std::array<std::uint8_t, 5> schemeToPlug{255, 255, 255, 255, 255}, schemeToMain{255, 255, 255, 255, 255};
    PluginSelectionState selections;
};

}  // namespace velquor::test
