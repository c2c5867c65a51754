// libFuzzer target: LoadAsciiImpulse (text import).
#include <cstdio>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/DataFileReaders.h"
#include "core/files/ExtraInfoTrailer.h"
#include "core/files/FreeFieldReference.h"
#include "fuzz/FuzzSupport.h"

using namespace velquor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::InputFile(data, size, "txt");
    [[maybe_unused]] int count = 0, rate = 0, dataBytes = 0, fileBytes = 0;
    [[maybe_unused]] std::uint8_t blockAlign = 0, bits = 0;
    [[maybe_unused]] std::string channels;
    // Has to come before the load, because Check compares element 0 with this mark when the load
    // is refused.
    fuzz::Mark(ImpulseResponse1);
    const bool loaded = LoadAsciiImpulse(ImpulseResponse1, path, count, rate, blockAlign, bits, channels);
    fuzz::Check(loaded, ImpulseResponse1);
    // The rate is judged after a success alone: a refused load may leave the 0 it started with,
    // which is below the range.
    if (loaded && (rate < MinSampleRate || rate > MaxSampleRate)) __builtin_trap();
    return 0;
}
