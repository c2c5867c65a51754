#include "core/engine/CallbackWindows.h"

#include "core/engine/MeasureWindow.h"
#include "core/engine/Transport.h"
#include "core/engine/WaveIO.h"
#include "platform/wave/WaveApi.h"

namespace velquor {

namespace {

InputBlockHandler& Handler() {
    static InputBlockHandler handler;
    return handler;
}

}  // namespace

void SetInputBlockHandler(InputBlockHandler handler) { Handler() = std::move(handler); }

void TCallBackWinOut::onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
    if (message != MM_WOM_DONE || static_cast<HWaveOut>(wParam) != WaveOutHandle ||
        !waveOutCompletionIsLive(wParam, lParam))
        return;
    StopCloseWaveOut(WaveOutHandle, WaveOutHeader);
    Playing = false;
    UpdateTransportIndicators();
    // A stopped recording leaves the cycle's output playing: when that ends, nothing runs and the window is free.
    // (A cycle that ended by itself has given it back already.)
    if (!Recording && CycleRunning) {
        CycleRunning = false;
        ReleaseMeasureWindow();
    }
}

void TCallBackWinIn::onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
    if (message != MM_WIM_DATA || static_cast<HWaveIn>(wParam) != WaveInHandle ||
        !waveInCompletionIsLive(wParam, lParam))
        return;
    if (Handler()) Handler()(reinterpret_cast<WaveHeader*>(lParam));
}

}  // namespace velquor
