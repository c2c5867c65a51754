/*
 * Reads the header and trailer of a chosen file and turns them into label texts.
 * ReadFileInformation picks the reader by extension; the reader returns a FileInfoView and fills
 * the global LoadFileInfo alongside, so that both describe the same file. The header readers work
 * on one shared open file, which has to be closed on success and failure alike. For wave-type
 * files the trailer texts are applied last, because they replace the general ones set from the
 * header.
 */
#include "dialogs/LoadFileInformation.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/scales/MeasurementKinds.h"
#include "platform/AsciiCase.h"
#include "platform/NumberFormat.h"

namespace velquor {

LoadFileInfoRecord LoadFileInfo;

namespace {

std::string channelsText(int channels) {
    return std::to_string(channels) + (channels == 1 ? " channel" : " channels");
}

// A start of -1 marks an unset selection, and the end is then ignored.
std::string selectionText(const char* what, int start, int end) {
    return std::string(what) + (start == -1 ? "NONE" : std::to_string(start) + "-" + std::to_string(end));
}

std::string idTypeText(int id) {
    std::string name;
    MeasurementKindName(id, name);
    return "ID Type: (" + std::to_string(id) + ") " + name;
}

void readPermissions(const std::string& path, FileInfoView& view) {
    // Any failure of access counts as read-only, a missing file included.
    view.ReadOnly = access(path.c_str(), W_OK) != 0;
    const std::string name = std::filesystem::path(path).filename().string();
    view.Hidden = !name.empty() && name[0] == '.';
}

void storeHeader(const DataFileFields& header) {
    LoadFileInfo.Bits = header.Bits;
    LoadFileInfo.BlockAlign = header.BlockAlign;
    LoadFileInfo.SampleRate = header.SampleRate;
    LoadFileInfo.DataSize = header.DataBytes;
    LoadFileInfo.FileSize = header.FileBytes;
    LoadFileInfo.ChannelText = header.ChannelText;
}

FileInfoView invalid(FileInfoView view) {
    view.Label4 = NotAValidFile;
    view.LoadEnabled = false;
    return view;
}

void showTrailer(FileInfoView& view) {
    const ExtraInfoTrailer& t = LoadFileInfo.Trailer;
    switch (t.Kind) {
        case ExtraInfoKind::ImpResp:
            view.Label4 = ImpulseResponseInfo;
            view.Label7 = selectionText("Selection A: ", t.SelAStart, t.SelAEnd);
            view.Label8 = selectionText("Selection B: ", t.SelBStart, t.SelBEnd);
            break;
        case ExtraInfoKind::Scope:
            view.Label4 = "Scope";
            view.Label7 = selectionText("Selection: ", t.ScopeStart, t.ScopeEnd);
            break;
        case ExtraInfoKind::FFTData:
            view.Label4 = FrequencyDataInfo;
            view.Label7 = idTypeText(t.IdType);
            view.Label8 = "FFT Data";
            break;
        case ExtraInfoKind::ThirdOctave:
        case ExtraInfoKind::Octave:
            view.Label4 = t.Kind == ExtraInfoKind::ThirdOctave ? ThirdOctaveInfo : OctaveInfo;
            view.Label7 = idTypeText(t.IdType);
            view.Label8 = t.SubType;
            // Replaces the sample count that waveInformation put here, as band data has a fixed
            // number of values.
            view.Label6 = t.Kind == ExtraInfoKind::ThirdOctave ? "34 Values" : "15 Values";
            break;
        // Returns ahead of the comment line, so any other trailer kind leaves both the header
        // texts and Comment untouched.
        default: return;
    }
    view.Comment = t.Comment;
}

FileInfoView waveInformation(const std::string& path, const std::string& extension, FileInfoView view) {
    readPermissions(path, view);
    WavHeaderFields header;
    LoadFileInfo.HeaderValid = ReadWavHeaderFields(path, header);
    CloseReadFile();
    if (!LoadFileInfo.HeaderValid) return invalid(view);
    view.LoadEnabled = true;
    storeHeader(header);
    // Any text but MONO counts as two channels, also for files with more; the header's own number
    // goes to FileChannels.
    const int channels = header.ChannelText == "MONO" ? 1 : 2;
    LoadFileInfo.Channels = channels;
    LoadFileInfo.FileChannels = header.Channels;
    const int frameBytes = (header.Bits * channels) / 8;
    // 16 bits in two channels make 4 bytes, so 40960 data bytes give 10240 samples. A header with
    // less than one byte per frame gives 0 rather than a division by zero.
    LoadFileInfo.Samples = frameBytes > 0 ? header.DataBytes / frameBytes : 0;

    view.Label4 = "External Sampled Data";
    view.Label3 = std::to_string(header.Bits) + (extension == ".wav" ? " bits/sample" : " bits/sample (f.p.)");
    // A file of three or more channels says so, rather than "2 channels".
    view.Label12 = channelsText(header.Channels == 1 ? 1 : std::max(header.Channels, 2));
    view.Label13 = std::to_string(header.SampleRate) + " Hz";
    // The values of one channel and the file's bytes: the header's sizes count one of two channel blocks,
    // but both channels of interleaved wave data.
    const std::int64_t samples = static_cast<std::int64_t>(LoadFileInfo.Samples) * DataBlocks(header);
    const std::int64_t bytes = static_cast<std::int64_t>(header.FileBytes) * DataBlocks(header);
    view.Label6 = std::to_string(samples / 1024) + "K samples - " + std::to_string(bytes / 1024) + " Kb";
    ReadFileInfoTrailer(path, LoadFileInfo.Trailer);
    showTrailer(view);
    return view;
}

FileInfoView timInformation(const std::string& path, FileInfoView view) {
    readPermissions(path, view);
    TimHeaderFields header;
    // The file stays open after success, for the title and note that are read from behind the
    // data.
    LoadFileInfo.TimHeaderValid = ReadFloatDataHeaderFields(path, header);
    if (!LoadFileInfo.TimHeaderValid) {
        CloseReadFile();
        return invalid(view);
    }
    view.LoadEnabled = true;
    storeHeader(header);
    LoadFileInfo.Channels = LoadFileInfo.FileChannels = 1;
    LoadFileInfo.Samples = header.Count;
    LoadFileInfo.TimKind = header.Kind;
    view.Label4 = "Impulse Response (TIM)";
    view.Label3 = std::to_string(header.Bits) + " bits/sample (f.p.)";
    view.Label12 = channelsText(1);
    view.Label13 = std::to_string(header.SampleRate) + " Hz";
    view.Label6 = std::to_string(header.Count / 1024) + "K samples - " + std::to_string(header.FileBytes / 1024) + " Kb";
    static const char* const kinds[] = {"Scope", "Correlation", "Asynchronous Correlation"};
    // TimKind stores the number as read; only the text is limited, so a kind of 7 shows the last
    // entry.
    view.Label7 = kinds[std::clamp<int>(header.Kind, 0, 2)];
    std::string title, note;
    // A failed seek leaves both texts empty, and the comment is then just the two line breaks. The
    // cast makes the sum 64 bits wide, so a large data size cannot overflow it.
    if (SeekReadFile(TimHeaderBytes + static_cast<std::int64_t>(header.DataBytes))) {
        ReadChars(80, title);
        ReadChars(60, note);
    }
    CloseReadFile();
    view.Comment = Trimmed(title) + "\n\n" + Trimmed(note);
    return view;
}

}  // namespace

const std::vector<FileTypeEntry>& LoadFileTypes() {
    // The "*.*" entry has to stay last, because LoadFileTypeOfExtension falls back to back().
    static const std::vector<FileTypeEntry> types = {
        {"Floating Point Impulse Response (*.ire)", "*.ire"},
        {"Floating Point Frequency Domain Data (*.spe)", "*.spe"},
        {"Windows PCM WAV File (*.wav)", "*.wav"},
        {"MLSSA Time Domain Data (*.tim)", "*.tim"},
        {"ASCII Text Data (*.txt)", "*.txt"},
        {"All Files (*.*)", "*.*"},
    };
    return types;
}

FileTypeEntry LoadFileTypeOfExtension(const std::string& extension) {
    // Takes the extension without its dot: "IRE" makes "*.ire".
    const std::string mask = "*." + AsciiLower(extension);
    for (const FileTypeEntry& e : LoadFileTypes())
        if (e.mask == mask) return e;
    return LoadFileTypes().back();
}

// Keeps the dot, the form ReadFileInformation compares with: "*.IRE" gives ".ire", while "*.*"
// gives ".*" and matches none of its branches.
std::string MaskExtension(const std::string& mask) { return mask.empty() ? std::string() : AsciiLower(mask.substr(1)); }

FileInfoView ReadFileInformation(const std::string& path, const std::string& extension) {
    FileInfoView view;
    LoadFileInfo.FileName = path;
    // Only the name, the flags and the trailer are reset. Bits, Samples and the other numbers keep
    // the previous file's values when a header is invalid, so the flags have to be checked first.
    LoadFileInfo.HeaderValid = LoadFileInfo.TimHeaderValid = false;
    LoadFileInfo.Trailer = ExtraInfoTrailer{};
    if (extension == ".wav" || extension == ".ire" || extension == ".spe")
        return waveInformation(path, extension, view);
    if (extension == ".tim") return timInformation(path, view);
    // Text is accepted by extension alone; the file is not opened and neither flag is set.
    if (extension == ".txt") {
        view.Label4 = "I.R. Import (1 ch.)";
        view.Label12 = "1 channel";
        view.LoadEnabled = true;
    }
    return view;
}

}  // namespace velquor
