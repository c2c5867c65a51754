#pragma once
// The two hidden windows that receive the devices' notifications.
//
// TCallBackWinOut closes the output when its looped buffer comes back
// (playing ends by itself). TCallBackWinIn hands every returned input buffer
// to the input-block handler. A notification whose device or buffer is gone
// (it arrived after a reset, close or release) is dropped. GUI thread only.

#include <functional>

#include "platform/WindowMessages.h"
#include "platform/wave/WaveTypes.h"

namespace velquor {

// Their handles: WaveOutCallbackWnd and WaveInCallbackWnd (WaveIO.h).
class TCallBackWinOut : public MessageWindow {
protected:
    void onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override;
};

class TCallBackWinIn : public MessageWindow {
protected:
    void onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override;
};

// What TCallBackWinIn does with a returned input buffer (the engine's
// input-block processing installs itself here).
using InputBlockHandler = std::function<void(WaveHeader* header)>;
void SetInputBlockHandler(InputBlockHandler handler);

}  // namespace velquor
