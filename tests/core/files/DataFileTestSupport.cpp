/*
 * Assembles wave headers, .tim headers and trailers for the tests by chaining appends on one
 * growing buffer, and hands out the messages shown so far.
 */
#include "tests/core/files/DataFileTestSupport.h"

#include <cstring>

namespace velquor::test {

Bytes& Bytes::F32(float f) {
    std::uint32_t u;
    // Copies the bit pattern, not the value: 0.5f is appended as 00 00 00 3F.
    std::memcpy(&u, &f, 4);
    return Put(u, 4);
}

Bytes& Bytes::F64(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    return Put(u, 8);
}

Bytes& Bytes::Ext(Extended v) {
    std::uint8_t b[ExtendedBytes];
    PackExtended(v, b);
    data_.append(reinterpret_cast<const char*>(b), ExtendedBytes);
    return *this;
}

Bytes WavHeader(std::uint32_t dataBytes, std::uint32_t rate, std::uint16_t channels, std::uint16_t blockAlign,
                std::uint16_t bits) {
    Bytes b;
    // 36 is the 44-byte header less its first 8 bytes, so 1000 data bytes give 1036.
    b.Text("RIFF").U32(dataBytes + 36).Text("WAVE").Text("fmt ").U32(16).U16(1).U16(channels).U32(rate);
    b.U32(rate * blockAlign).U16(blockAlign).U16(bits).Text("data").U32(dataBytes);
    return b;
}

Bytes TimHeader(std::uint16_t kind, float periodMs, std::int32_t count) {
    Bytes b;
    b.U16(0xABCD).U16(0xFFFF).U16(kind).F32(periodMs).U32(static_cast<std::uint32_t>(count));
    return b;
}

Bytes Trailer(const std::string& kind, const Bytes& fields, const std::string& comment) {
    Bytes b;
    b.Text("EXTRAINFO1").Text(kind).Text(fields.str()).U32(static_cast<std::uint32_t>(comment.size()));
    b.Text(comment).U16(0).Text("ENDEXINFO1");
    return b;
}

std::vector<std::string> DataFilesTest::TakeMessages() {
    // Copied before the clearing, so a loop of cases sees just the messages of its own round.
    std::vector<std::string> texts = ShownMessageTexts();
    testing_hooks::ClearShownMessages();
    return texts;
}

}  // namespace velquor::test
