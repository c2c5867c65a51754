// libFuzzer targets of the data-file readers, one executable per reader:
// each is this file compiled with VQ_FUZZ_TARGET naming its reader.
//
// Every input is written to a scratch file and read. Besides the sanitizers'
// findings, a target aborts when a reader leaves its read file open, when a
// refused read changed its target, or when a result breaks its contract.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/DataFileReaders.h"
#include "core/files/ExtraInfoTrailer.h"
#include "core/files/FreeFieldReference.h"
#include "fuzz/FuzzTargetChoice.h"
#include "platform/MessageBox.h"

#ifndef VQ_FUZZ_TARGET
#error "VQ_FUZZ_TARGET names the reader of this target"
#endif

namespace velquor {
namespace {

// The abort is what libFuzzer sees as a crash, and the text on stderr tells which rule was broken.
void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// Written and compared as the same constant, so exact equality is reliable here despite the
// fraction.
constexpr Extended Marker = -12345.6789L;

// Header values the readers hand back; their values are not judged here.
struct Outputs {
    int count = 0, rate = 0, dataBytes = 0, fileBytes = 0;
    std::uint8_t blockAlign = 0, bits = 0;
    std::string channels;
    std::int16_t kind = 0;
};

// Runs a reader whose targets are the given arrays, marked first.
template <typename Read>
void MarkedRead(std::initializer_list<std::span<Extended>> targets, Read read) {
    // Element 0 stands for the whole array, so each target needs at least one element, and a
    // change further in goes unnoticed.
    for (auto t : targets) t[0] = Marker;
    const bool loaded = read();
    Require(!ReadFileIsOpen(), "the reader left its file open");
    // After a success element 0 may hold any number, so the mark counts for refused reads alone.
    for (auto t : targets) Require(loaded || t[0] == Marker, "a refused read changed its target");
}

// The reader is always given index 1, so first has to be an element of row 1 of the table it
// fills; with another row the check would prove nothing.
void BandRead(Extended& first,
              bool (*reader)(int, const std::string&, int&, int&, std::uint8_t&, std::uint8_t&, std::string&),
              const std::string& path) {
    Outputs o;
    // 0.5 is exact in binary, so the comparison after the read does not depend on the width of the
    // type.
    first = 0.5L;
    const bool loaded = reader(1, path, o.dataBytes, o.rate, o.blockAlign, o.bits, o.channels);
    Require(!ReadFileIsOpen(), "the reader left its file open");
    Require(loaded || first == 0.5L, "a refused read changed its target");
}

struct Target {
    const char* name;
    const char* extension;
    // oddInput is true for an input of odd length. Some entries use it to choose a variant of the
    // read, the others ignore it.
    void (*run)(const std::string& path, bool oddInput);
};

const Target Targets[] = {
    {"ReadWavHeader", "wav",
     [](const std::string& path, bool) {
         Outputs o;
         ReadWavHeader(path, o.fileBytes, o.rate, o.dataBytes, o.blockAlign, o.bits, o.channels);
         // The target closes the file itself, whatever the header was, so this entry makes no
         // open-file test.
         CloseReadFile();
     }},
    {"ReadFloatDataHeader", "tim",
     [](const std::string& path, bool) {
         Outputs o;
         const bool valid =
             ReadFloatDataHeader(path, o.fileBytes, o.rate, o.dataBytes, o.blockAlign, o.bits, o.channels, o.kind);
         // Closed before the result is judged. The rate and kind have to be plausible just when
         // the header was called valid; a refused one may leave anything in them.
         CloseReadFile();
         Require(!valid || (o.rate >= MinSampleRate && o.rate <= MaxSampleRate && o.kind >= 0 && o.kind <= 2),
                 "a valid .tim header with an impossible rate or kind");
     }},
    {"LoadImpulseFile", "ire",
     [](const std::string& path, bool) {
         Outputs o;
         MarkedRead({ImpulseResponse1, ImpulseResponse2}, [&] {
             return LoadImpulseFile(ImpulseResponse1, ImpulseResponse2, path, o.count, o.rate, o.blockAlign, o.bits,
                                    o.channels);
         });
     }},
    {"LoadSpectrumFile", "spe",
     [](const std::string& path, bool) {
         Outputs o;
         // Reset for each input, since an earlier successful load may have replaced it. The index
         // 2 here must match the one passed to the reader below.
         DataBank[2][0].Re = 0.5;
         const bool loaded = LoadSpectrumFile(2, path, o.dataBytes, o.rate, o.blockAlign, o.bits, o.channels);
         Require(!ReadFileIsOpen(), "the reader left its file open");
         Require(loaded || DataBank[2][0].Re == 0.5, "a refused read changed its target");
     }},
    {"LoadThirdOctaveFile", "spe",
     [](const std::string& path, bool) { BandRead(ThirdOctaveBandValues[1][10], LoadThirdOctaveFile, path); }},
    {"LoadOctaveFile", "spe",
     [](const std::string& path, bool) { BandRead(OctaveBandValues[1][0], LoadOctaveFile, path); }},
    {"LoadTimFile", "tim",
     [](const std::string& path, bool) {
         Outputs o;
         MarkedRead({ScopeData, ImpulseResponse1}, [&] {
             return LoadTimFile(ScopeData, ImpulseResponse1, path, o.fileBytes, o.channels, o.blockAlign, o.bits,
                                o.rate, o.count);
         });
     }},
    {"LoadWavAsImpulse", "wav",
     [](const std::string& path, bool normalise) {
         Outputs o;
         MarkedRead({ImpulseResponse1, ImpulseResponse2}, [&] {
             // The parity of the input's length decides normalise, so the fuzzer reaches both
             // settings by adding or dropping a byte.
             return LoadWavAsImpulse(ImpulseResponse1, ImpulseResponse2, path, o.dataBytes, o.rate, o.blockAlign,
                                     o.bits, o.channels, normalise);
         });
     }},
    {"LoadWavAsScope", "wav",
     [](const std::string& path, bool) {
         Outputs o;
         MarkedRead({ScopeData}, [&] {
             return LoadWavAsScope(ScopeData, path, o.dataBytes, o.rate, o.blockAlign, o.bits, o.channels);
         });
     }},
    {"LoadAsciiImpulse", "txt",
     [](const std::string& path, bool) {
         Outputs o;
         bool loaded = false;
         // MarkedRead returns nothing, so the lambda also stores its result outside, where the
         // rate test after it needs it.
         MarkedRead({ImpulseResponse1}, [&] {
             loaded = LoadAsciiImpulse(ImpulseResponse1, path, o.count, o.rate, o.blockAlign, o.bits, o.channels);
             return loaded;
         });
         Require(!loaded || (o.rate >= MinSampleRate && o.rate <= MaxSampleRate), "a text loaded with a bad rate");
     }},
    {"ReadFileInfoTrailer", "spe",
     [](const std::string& path, bool) {
         ExtraInfoTrailer info;
         const bool known = ReadFileInfoTrailer(path, info);
         Require(!ReadFileIsOpen(), "the reader left its file open");
         // Checked whether or not the trailer was recognised, because info could have been filled
         // in part before a refusal.
         Require(info.Comment.size() <= TrailerCommentShownChars, "a comment longer than shown");
         // The ID type is judged for the three frequency kinds alone; with another kind, or an
         // unknown trailer, any value passes.
         const bool frequency = info.Kind == ExtraInfoKind::FFTData || info.Kind == ExtraInfoKind::ThirdOctave ||
                                info.Kind == ExtraInfoKind::Octave;
         Require(!known || !frequency || IsSpectrumMeasurementKind(info.IdType), "an ID type that is no kind");
     }},
    {"ReadTrailerComment", "spe",
     [](const std::string& path, bool spectrum) {
         std::string comment;
         // The comment's text is not examined; the target looks for crashes and for a file left
         // open.
         ReadTrailerComment(path, spectrum, comment);
         Require(!ReadFileIsOpen(), "the reader left its file open");
     }},
    {"LoadFreeFieldReference", "ire",
     [](const std::string& path, bool asTim) {
         // The ending is added to the scratch name, so an odd length turns "x.ire" into
         // "x.ire.tim" and an even one into "x.ire.ire".
         const std::string reference = path + (asTim ? ".tim" : ".ire");
         std::rename(path.c_str(), reference.c_str());
         ScopeData[0] = 0.25L;
         LoadFreeFieldReference(reference);
         Require(!ReadFileIsOpen(), "the reader left its file open");
         Require(ScopeData[0] == 0.25L, "a reference overwrote the recording");
         // Points may reach FreeFieldIrElements - 1 at most; a count equal to the buffer's size
         // already fails.
         Require(!FreeFieldIr.Loaded || (FreeFieldIr.Points >= 0 && FreeFieldIr.Points < FreeFieldIrElements),
                 "a reference longer than its buffer");
         // The handler at exit removes the scratch path and does not know this name, so it is
         // removed here.
         std::remove(reference.c_str());
     }},
};

const Target& SelectedTarget() {
    static const Target& target = ChooseFuzzTarget(Targets, VQ_FUZZ_TARGET);
    return target;
}

// The input as a scratch file of this process, removed at exit; message
// boxes answered by script.
std::string InputFile(const std::uint8_t* data, std::size_t size, const char* extension) {
    // Built on the first call and then reused, which fixes the extension. That holds because one
    // process runs one target. As the string exists before the exit handler is registered, it is
    // destroyed after the handler has used it.
    static std::string path;
    if (path.empty()) {
        const char* dir = std::getenv("TMPDIR");
        path = std::string(dir && *dir ? dir : "/tmp") + "/velquor-fuzz-" + std::to_string(getpid()) + "." + extension;
        testing_hooks::SetMessageAnswers({});
        std::atexit([] { std::remove(path.c_str()); });
    }
    testing_hooks::ClearShownMessages();
    // Truncation drops the previous input's bytes, which a shorter input would otherwise leave at
    // the end. The stream closes on return, before the reader opens the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace
}  // namespace velquor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velquor::Target& target = velquor::SelectedTarget();
    // The same input always gets the same flag, so a saved finding can be replayed: 3 bytes pass
    // true, 4 pass false.
    target.run(velquor::InputFile(data, size, target.extension), (size & 1) != 0);
    return 0;
}
