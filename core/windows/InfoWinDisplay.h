#pragma once
// The Sampling Info window as the engine's SamplingInfoHost.

#include "core/host/SamplingInfoHost.h"

namespace velquor {

class TInfoWin;

class InfoWinDisplay : public SamplingInfoHost {
public:
    explicit InfoWinDisplay(TInfoWin& window) : window_(window) {}
    bool Visible() const override;
    void SetLabel(int number, const std::string& text) override;
    void AppendLogLine(const std::string& text, std::uint32_t colour) override;
    void EnableLog(bool focus) override;
    void DisableLog() override;
    void ClearLog() override;
    void UpdateCycleInfo(int peakIndex1, int peakIndex2) override;
    void EnableCloseButton() override;
    void ConfinaMouseFinestra() override;

private:
    TInfoWin& window_;
};

}  // namespace velquor
