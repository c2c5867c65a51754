// libFuzzer target: the RIFF/WAVE header reader.
#include <cstdio>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/DataFileReaders.h"
#include "core/files/ExtraInfoTrailer.h"
#include "core/files/FreeFieldReference.h"
#include "fuzz/FuzzSupport.h"

using namespace velquor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::InputFile(data, size, "wav");
    [[maybe_unused]] int count = 0, rate = 0, dataBytes = 0, fileBytes = 0;
    [[maybe_unused]] std::uint8_t blockAlign = 0, bits = 0;
    [[maybe_unused]] std::string channels;
    // Nothing the reader hands back is tested, as any header may come in; a crash or a sanitizer
    // finding is what fails this target.
    ReadWavHeader(path, fileBytes, rate, dataBytes, blockAlign, bits, channels);
    // Closed here for valid and invalid headers alike, so that no open file carries over to the
    // next input.
    CloseReadFile();
    return 0;
}
