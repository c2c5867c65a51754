// libFuzzer target: LoadTimFile (.tim).
#include <cstdio>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/DataFileReaders.h"
#include "core/files/ExtraInfoTrailer.h"
#include "core/files/FreeFieldReference.h"
#include "fuzz/FuzzSupport.h"

using namespace velquor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::InputFile(data, size, "tim");
    [[maybe_unused]] int count = 0, rate = 0, dataBytes = 0, fileBytes = 0;
    [[maybe_unused]] std::uint8_t blockAlign = 0, bits = 0;
    [[maybe_unused]] std::string channels;
    // The loader gets both arrays as targets, so each carries its own mark and a refusal must
    // leave both untouched.
    fuzz::Mark(ScopeData);
    fuzz::Mark(ImpulseResponse1);
    const bool loaded =
        LoadTimFile(ScopeData, ImpulseResponse1, path, fileBytes, channels, blockAlign, bits, rate, count);
    fuzz::CheckClosed();
    // A successful load may put any number in element 0, so the marks are compared after a refusal
    // alone; the open-file test above covers both outcomes.
    if (!loaded) {
        fuzz::Check(false, ScopeData);
        fuzz::Check(false, ImpulseResponse1);
    }
    return 0;
}
