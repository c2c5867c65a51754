#pragma once
// The 50 ms restart timer of the asynchronous mode: the input-block processing
// arms it after each pass, the pass processing and the cycle commands disarm
// it, and the cycle control (above both) registers what a tick does. GUI
// thread only.

#include <functional>

namespace velquor {

extern bool AsyncRecordOnly;  // the asynchronous pass just ended had no output

void SetAsyncRestartEnabled(bool enabled);
bool AsyncRestartEnabled();
// What the timer runs at each tick while enabled (the cycle control's AsyncRestartTick).
void SetAsyncRestartHandler(std::function<void()> handler);

}  // namespace velquor
