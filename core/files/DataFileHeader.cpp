/*
 * Reads the headers of two kinds of binary data file, RIFF/WAVE and a float format opened by two
 * 16-bit markers, and writes a plain WAVE header. Everything goes through the one read file and
 * one write file of DataFileIo, and each read moves the shared position, so the order of the calls
 * is the layout of the file. The readers treat the values passed in as defaults that survive a
 * missing field, and go on after most failures to collect what they can. Nothing here closes a
 * file: after a call it is still open for the samples.
 */
#include "core/files/DataFileHeader.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/files/DataFileIo.h"
#include "core/shared/SharedTypes.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// Reads a 32-bit field; false (value kept) at the end of the file.
bool Field32(std::int32_t& value) {
    // The distance moved tells whether all four bytes were there; a partial read at the end of the
    // file counts as missing.
    const auto before = ReadFilePosition();
    ReadInt32(value);
    return ReadFilePosition() - before == 4;
}

bool Field16(std::int16_t& value) {
    const auto before = ReadFilePosition();
    ReadInt16(value);
    return ReadFilePosition() - before == 2;
}

// The caller's variables and a header record, assignable both ways.
auto Tie(DataFileFields& h) {
    // The order must match the std::tie lists in both wrappers. The numeric fields convert into
    // each other, so a swapped pair would still compile.
    return std::tie(h.FileBytes, h.SampleRate, h.DataBytes, h.BlockAlign, h.Bits, h.ChannelText);
}

// Chunk sizes are unsigned in the file. Widening through uint32 keeps one of 2 GB or more
// positive, so a seek can't go backwards: -1 becomes 4294967295.
std::int64_t ChunkSize(std::int32_t raw) { return static_cast<std::uint32_t>(raw); }

constexpr int MaxChunksBeforeFormat = 64;

// In a real RIFF/WAVE file the payload is the "data" chunk: skip the chunks
// other tools put before it. Leaves the file behind the data size field.
bool SkipToDataChunk(std::string& id, std::int32_t& size) {
    // The caller has already read the first id and size, so each round starts right behind a size
    // field. A size of 27 skips 28 bytes, because chunks are padded to even length.
    for (int chunks = 0; id != "data"; ++chunks) {
        if (chunks > 64 || id.size() != 4) return false;
        const std::int64_t next = ReadFilePosition() + ChunkSize(size) + (ChunkSize(size) & 1);
        if (!SeekReadFile(next)) return false;
        ReadChars(4, id);
        if (!Field32(size)) return false;
    }
    return true;
}

// Walks the chunks that tools put between "WAVE" and "fmt " (LIST, JUNK, ...),
// each with its pad byte, and leaves the file behind the id of the format
// chunk. Without one, the id right after "WAVE" stands in its place, as in
// the plain header.
void FindFormatChunk(std::string& id) {
    auto looksLikeId = [](const std::string& text) {
        // Four printable ASCII characters. If the pad byte is missing, reading one byte late gives
        // "mt " and the first size byte, 16 for a plain format chunk, which is not printable and
        // triggers the second try.
        return text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    };
    const std::int64_t first = ReadFilePosition();
    ReadChars(4, id);
    for (int chunks = 0; id != "fmt " && id.size() == 4 && chunks < MaxChunksBeforeFormat; ++chunks) {
        std::int32_t size = 0;
        if (!Field32(size)) break;
        // With a size of 5 and the position at 20, the contents end at 25 and the next id is
        // expected at 26; 25 is the fallback. For an even size both are equal and a second try
        // would read the same bytes.
        const std::int64_t end = ReadFilePosition() + ChunkSize(size);
        const std::int64_t next = end + (ChunkSize(size) & 1);
        if (!SeekReadFile(next)) break;
        ReadChars(4, id);
        // Some writers leave out the pad byte of an odd-sized chunk.
        if (!looksLikeId(id) && next != end && SeekReadFile(end)) ReadChars(4, id);
    }
    if (id == "fmt ") return;
    // The walk may have run far into the file, so it returns to the first id; the caller then
    // reads the fields behind it as a plain header.
    SeekReadFile(first);
    ReadChars(4, id);
}

}  // namespace

// Up to six characters are compared with four, so only the exact text "MONO" means one channel;
// "MONO L" and an empty text give 2.
int ChannelsOfText(const std::string& channelText) { return channelText.substr(0, 6) == "MONO" ? 1 : 2; }

int DataBlocks(const WavHeaderFields& h) { return h.Channels == 2 && h.Bits != PcmBits ? 2 : 1; }

bool ReadWavHeaderFields(const std::string& fileName, WavHeaderFields& h) {
    if (!OpenReadFile(fileName)) return false;
    h.FileSize = ReadFileSize();
    // Two separate verdicts: valid covers the RIFF and WAVE ids, complete covers fields and seeks
    // that failed. Neither stops the parse, so h is filled as far as the file allows.
    bool valid = true;
    bool complete = true;
    std::string id;
    // The RIFF size leaves out its own first 8 bytes: 1036 in the file becomes a FileBytes of
    // 1044. Unsigned arithmetic lets extreme values wrap instead of overflowing.
    std::int32_t v32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(h.FileBytes) - 8u);
    std::int16_t v16 = 0;

    ReadChars(4, id);
    valid = valid && id == "RIFF";
    if (Field32(v32))
        h.FileBytes = static_cast<std::int32_t>(static_cast<std::uint32_t>(v32) + 8u);
    else
        complete = false;
    ReadChars(4, id);
    valid = valid && id == "WAVE";

    FindFormatChunk(id);
    // Only a real format chunk has a size that can be relied on; otherwise the sub-format lookup
    // and the skip further down are left out.
    const bool formatChunk = valid && id == "fmt ";
    std::int32_t formatSize = 16;
    complete = Field32(formatSize) && complete;
    const std::int64_t formatStart = ReadFilePosition();
    v16 = static_cast<std::int16_t>(h.FormatTag);
    if (Field16(v16))
        h.FormatTag = static_cast<std::uint16_t>(v16);
    else
        complete = false;
    v16 = static_cast<std::int16_t>(h.Channels);
    if (Field16(v16)) {
        h.Channels = static_cast<std::uint16_t>(v16);
        h.ChannelText = h.Channels == 1 ? "MONO" : "STEREO";
    } else {
        complete = false;
    }
    v32 = h.SampleRate;
    if (Field32(v32))
        h.SampleRate = v32;
    else
        complete = false;
    complete = Field32(v32) && complete;  // byte rate, not used
    v16 = h.BlockAlign;
    if (Field16(v16))
        h.BlockAlign = static_cast<std::uint8_t>(v16);
    else
        complete = false;
    v16 = h.Bits;
    if (Field16(v16))
        h.Bits = static_cast<std::uint8_t>(v16);
    else
        complete = false;
    // An extensible format names its real coding in the first two bytes of its sub-format.
    if (formatChunk && h.FormatTag == WaveFormatExtensible && ChunkSize(formatSize) >= 40 &&
        SeekReadFile(formatStart + 24) && Field16(v16))
        h.FormatTag = static_cast<std::uint16_t>(v16);
    // The fields read above fill exactly 16 bytes. A longer chunk needs this seek, counted from
    // formatStart because the sub-format lookup may have moved the position.
    if (formatChunk && ChunkSize(formatSize) > 16) {
        const std::int64_t padded = ChunkSize(formatSize) + (ChunkSize(formatSize) & 1);
        complete = SeekReadFile(formatStart + padded) && complete;
    }

    ReadChars(4, id);
    v32 = h.DataBytes;
    if (Field32(v32)) {
        // Other chunks are skipped only in a file with both RIFF ids; otherwise the field just
        // read stands as the data size. The skip replaces v32 with the size of the last chunk it
        // reached.
        if (valid && id != "data") complete = SkipToDataChunk(id, v32) && complete;
        h.DataBytes = v32;
    } else {
        complete = false;
    }
    // 44 for a plain header: 12 bytes of RIFF and WAVE, 8 + 16 of format chunk, 8 of data id and
    // size.
    h.DataOffset = ReadFilePosition();
    return valid && complete;
}

bool ReadWavHeader(const std::string& FileName, int& FileBytes, int& SampleRate, int& DataBytes,
                   std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText) {
    WavHeaderFields h;
    // The assignment goes through the references, so h starts with the caller's values. Copying
    // back is therefore harmless even when the file didn't open.
    Tie(h) = std::tie(FileBytes, SampleRate, DataBytes, BlockAlign, Bits, ChannelText);
    const bool valid = ReadWavHeaderFields(FileName, h);
    std::tie(FileBytes, SampleRate, DataBytes, BlockAlign, Bits, ChannelText) = Tie(h);
    return valid;
}

bool ReadFloatDataHeaderFields(const std::string& fileName, TimHeaderFields& h) {
    if (!OpenReadFile(fileName)) return false;
    std::int16_t magic = 0, marker = 0, kind = h.Kind;
    // Reading stops at the first missing field. The markers start at 0, so a file too short for
    // them also fails the marker test.
    bool complete = Field16(magic) && Field16(marker) && Field16(kind);
    h.MarkersValid = static_cast<std::uint16_t>(magic) == 0xABCD && static_cast<std::uint16_t>(marker) == 0xFFFF;
    h.Kind = kind;
    bool valid = h.MarkersValid && kind >= 0 && kind <= 2;

    float period = 0.0f;
    ReadFloat32(period);
    // A period of 0, below 0 or not a number gives no rate at all.
    const Extended rate = period > 0.0f && std::isfinite(period) ? 1000.0L / period : 0.0L;
    // The period is in milliseconds: 0.03125 gives 32000. The bound keeps the conversion to int
    // defined for very small periods.
    h.SampleRate = rate < 1.0e9L ? static_cast<int>(Round(rate)) : 0;
    valid = valid && h.SampleRate >= MinSampleRate && h.SampleRate <= MaxSampleRate;

    h.BlockAlign = 4;
    h.Bits = 32;
    h.ChannelText = "MONO";
    std::int32_t count = h.Count;
    complete = Field32(count) && complete;
    h.Count = count;
    // Computed in 64 bits because four times a large count exceeds an int. DataBytes and FileBytes
    // keep only the low 32 bits, so the check against the file size uses this value.
    const std::int64_t dataBytes = 4 * static_cast<std::int64_t>(count);
    h.DataBytes = static_cast<std::int32_t>(static_cast<std::uint32_t>(dataBytes));
    h.FileBytes = static_cast<std::int32_t>(static_cast<std::uint32_t>(dataBytes + 858));
    // The announced values must fit in the file; extra bytes behind them are accepted.
    valid = valid && complete && count >= 0 && TimHeaderBytes + dataBytes <= ReadFileSize();
    return valid;
}

bool ReadFloatDataHeader(const std::string& FileName, int& FileBytes, int& SampleRate, int& DataBytes,
                         std::uint8_t& BlockAlign, std::uint8_t& Bits, std::string& ChannelText, std::int16_t& Kind) {
    TimHeaderFields h;
    h.Kind = Kind;
    const bool valid = ReadFloatDataHeaderFields(FileName, h);
    // If the file didn't open, the caller's variables stay as they were. A header that was read
    // but judged invalid is still handed over, with false.
    if (!ReadFileIsOpen()) return false;
    std::tie(FileBytes, SampleRate, DataBytes, BlockAlign, Bits, ChannelText) = Tie(h);
    Kind = h.Kind;
    return valid;
}

// BytesPerSample counts one channel, unlike the BlockAlign a WAVE header holds. On success the
// write file stays open, positioned for the samples.
bool WriteWavHeader(const std::string& FileName, int DataBytes, int SampleRate, std::uint8_t BytesPerSample,
                    std::uint8_t Bits, const std::string& ChannelText) {
    if (!CreateWriteFile(FileName)) return false;
    const std::uint32_t channels = static_cast<std::uint32_t>(ChannelsOfText(ChannelText));
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(DataBytes);
    std::uint8_t h[WavHeaderBytes];
    auto text = [&h](int at, const char* s) {
        for (int i = 0; i < 4; ++i) h[at + i] = static_cast<std::uint8_t>(s[i]);
    };
    text(0, "RIFF");
    // The RIFF size counts everything after its own field: the remaining 36 header bytes and the
    // data.
    PutLe32(h + 4, dataBytes + 36u);
    text(8, "WAVE");
    text(12, "fmt ");
    PutLe32(h + 16, 16);
    PutLe16(h + 20, 1);
    PutLe16(h + 22, static_cast<std::uint16_t>(channels));
    PutLe32(h + 24, static_cast<std::uint32_t>(SampleRate));
    // Bytes per second: 2 bytes at 48000 in stereo give 192000, with a frame of 4 bytes in the
    // next field.
    PutLe32(h + 28, BytesPerSample * static_cast<std::uint32_t>(SampleRate) * channels);
    PutLe16(h + 32, static_cast<std::uint16_t>(channels * BytesPerSample));
    PutLe16(h + 34, Bits);
    text(36, "data");
    PutLe32(h + 40, dataBytes);
    WriteBlock(h, sizeof h);
    return true;
}

}  // namespace velquor
