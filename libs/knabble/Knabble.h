#pragma once
// The key-hook library, loaded by the program from bin1/Knabble.so and bound
// by export name. While started it posts KeyPressedMessage ($0401) with a
// virtual-key code to the given window for every key press that reaches the
// program: 19 Pause, 3 Ctrl+Pause (Break), 116 F5; other keys go through
// with their virtual-key codes where one exists. On the Linux desktop a
// program sees keys only while one of its windows has the focus.

#include <cstdint>

#if defined(KNABBLE_BUILDING)
#define KNABBLE_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define KNABBLE_EXPORT extern "C"
#endif

constexpr unsigned KeyPressedMessage = 0x0401;

// Installs the filter (again: moves it to the new window). window is a handle of platform/WindowMessages.h.
KNABBLE_EXPORT void Knabble_Start(std::int64_t window);
// Removes the filter; nothing is posted afterwards.
KNABBLE_EXPORT void Knabble_Stop();
