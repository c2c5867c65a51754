#include "core/signal/SignalBuffer.h"

namespace velquor {

std::array<std::uint8_t, SignalBufferBytes> SignalBuffer{};
int SignalBytes = 0;

}  // namespace velquor
