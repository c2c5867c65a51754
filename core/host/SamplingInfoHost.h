#pragma once
// What the Sampling Info window does for the measurement core: its labels,
// its log and the cycle summary.
//
// The window implements SamplingInfoHost and registers itself with
// SetSamplingInfoHost while it exists; without one nothing is shown.
// Thread: GUI thread only, as the main window's calls (MainWindowHost.h).

#include <cstdint>
#include <string>

namespace velquor {

class SamplingInfoHost {
public:
    virtual ~SamplingInfoHost() = default;
    virtual bool Visible() const = 0;
    virtual void SetLabel(int number, const std::string& text) = 0;
    virtual void AppendLogLine(const std::string& text, std::uint32_t colour) = 0;
    // Enables the log, and focuses it when asked (visible window, not blinded).
    virtual void EnableLog(bool focus) = 0;
    virtual void DisableLog() = 0;
    virtual void ClearLog() = 0;
    virtual void UpdateCycleInfo(int peakIndex1, int peakIndex2) = 0;
    virtual void EnableCloseButton() = 0;
    virtual void ConfinaMouseFinestra() = 0;
};

void SetSamplingInfoHost(SamplingInfoHost* host);  // nullptr: show nothing
SamplingInfoHost* CurrentSamplingInfoHost();

}  // namespace velquor
