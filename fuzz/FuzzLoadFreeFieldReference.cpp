// libFuzzer target: LoadFreeFieldReference (.ire or .tim by the input's length).
#include <cstdio>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/DataFileReaders.h"
#include "core/files/ExtraInfoTrailer.h"
#include "core/files/FreeFieldReference.h"
#include "fuzz/FuzzSupport.h"

using namespace velquor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::InputFile(data, size, "ire");
    [[maybe_unused]] int count = 0, rate = 0, dataBytes = 0, fileBytes = 0;
    [[maybe_unused]] std::uint8_t blockAlign = 0, bits = 0;
    [[maybe_unused]] std::string channels;
    // The parity of the length picks the ending added to the name: 3 bytes give ".ire.tim", 4
    // bytes give ".ire.ire".
    const std::string reference = path + ((size & 1) ? ".tim" : ".ire");
    std::rename(path.c_str(), reference.c_str());
    // A known value in the recording's buffer, which must still be there after the load, whether
    // the reference was accepted or not.
    ScopeData[0] = 0.25L;
    LoadFreeFieldReference(reference);
    fuzz::CheckClosed();
    if (ScopeData[0] != 0.25L) __builtin_trap();
    if (FreeFieldIr.Loaded && (FreeFieldIr.Points < 0 || FreeFieldIr.Points >= FreeFieldIrElements)) __builtin_trap();
    // InputFile overwrites its own path, not this longer name, so the renamed file is removed
    // here.
    std::remove(reference.c_str());
    return 0;
}
