#pragma once
// Helpers of the wave layer tests: a window that records what it is posted,
// and a Qt application for the posted messages.

#include <cstdint>
#include <vector>

#include "platform/WindowMessages.h"
#include "platform/wave/WaveTypes.h"

namespace velquor::test {

// Creates the process's QCoreApplication once.
void EnsureCoreApplication();

class RecordingWindow : public MessageWindow {
public:
    struct Message {
        unsigned message;
        std::intptr_t wParam, lParam;
        bool live;  // what the layer said when the message arrived
    };
    std::vector<Message> messages;
    std::vector<WaveHeader*> headers() const;

protected:
    void onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override;
};

WaveFormat PcmFormat(int channels, int rate, int bits);

// Little-endian 16-bit samples of a byte buffer.
std::vector<std::int16_t> Samples16(const std::vector<char>& bytes);

}  // namespace velquor::test
