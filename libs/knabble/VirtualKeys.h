#pragma once
// Qt key codes to the virtual-key codes that KeyPressedMessage carries.

#include <cstdint>

#include <Qt>

namespace knabble {

constexpr int VkCancel = 3;  // Ctrl+Break
constexpr int VkPause = 19;
constexpr int VkF1 = 112;    // F1..F24: 112..135
constexpr int VkF5 = 116;

// The X keysym of Break (Ctrl+Pause on most keyboards), as nativeVirtualKey reports it.
constexpr std::uint32_t BreakKeysym = 0xff6b;

// 0 for a key without a code of interest: the program acts only on Pause,
// Break and the function keys, so only those are mapped.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t nativeVirtualKey);

}  // namespace knabble
