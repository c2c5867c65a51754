/*
 * Carries a fuzz input from memory to disk and judges the reader that ran on it. A target calls
 * InputFile, may Mark the arrays to be filled, runs the reader, then calls Check or CheckClosed,
 * which abort on a broken rule.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "core/files/DataFileIo.h"
#include "platform/MessageBox.h"

namespace velquor::fuzz {

namespace {
constexpr Extended Marker = -12345.6789L;
}

std::string InputFile(const std::uint8_t* data, std::size_t size, const std::string& extension) {
    // The initializer of a static runs once, so the answers are set on the first input, while the
    // shown messages are cleared on each.
    static const bool scripted = [] {
        testing_hooks::SetMessageAnswers({});
        return true;
    }();
    (void)scripted;
    testing_hooks::ClearShownMessages();
    const char* dir = std::getenv("TMPDIR");
    const std::string path =
        std::string(dir && *dir ? dir : "/tmp") + "/velquor-fuzz-" + std::to_string(getpid()) + "." + extension;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void Mark(std::span<Extended> target) { target[0] = Marker; }

void Check(bool loaded, std::span<const Extended> target) {
    CheckClosed();
    if (!loaded && target[0] != Marker) {
        std::fprintf(stderr, "a refused read changed its target\n");
        std::abort();
    }
}

void CheckClosed() {
    if (ReadFileIsOpen()) {
        std::fprintf(stderr, "the reader left its file open\n");
        std::abort();
    }
}

}  // namespace velquor::fuzz
