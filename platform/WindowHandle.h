#pragma once
// Window handles and posted messages inside one process: the sending side,
// without Qt, for the many units that only post or hold a handle. The
// receiving side, MessageWindow, is in WindowMessages.h.
//
// A handle is a positive integer that names a MessageWindow. PostMessage
// queues the message; it is delivered on the GUI thread, in posting order, by
// the Qt event loop, to the window's onMessage. A message to a handle that no
// longer exists is dropped. Handles are never reused within a process.
// Threads: PostMessage may be called from any thread.

#include <cstdint>

namespace velquor {

using WindowHandle = std::int64_t;
constexpr WindowHandle NoWindow = 0;

bool PostMessage(WindowHandle window, unsigned message, std::intptr_t wParam, std::intptr_t lParam);

// Delivers queued messages until none is left (tests; a stand-in for the message loop):
// runs the current thread's posted events and event loop, again while its handlers post
// more. Messages posted meanwhile by other threads wait for the next call; those for
// windows of other threads are left to those threads.
void ProcessPostedMessages();

}  // namespace velquor
