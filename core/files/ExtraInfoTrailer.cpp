/*
 * Puts a record of what the data is behind a file's payload and reads it back in three ways. For
 * writing, one of the builders fills an ExtraInfoTrailer from the current selections or the
 * caller's arguments, and WriteExtraInfoTrailer sends it to the write file that is already open.
 * The readers go through SeekTrailer, which opens the file by its header and leaves the read
 * position on the start marker; the fields then have to be taken in exactly the order they were
 * written. The read file is shared, not passed along, so every way out of a reader closes it.
 */
#include "core/files/ExtraInfoTrailer.h"

#include <array>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/shared/SharedTypes.h"

namespace velquor {

namespace {

const char* const StartMarker = "EXTRAINFO1";
const char* const EndMarker = "ENDEXINFO1";

struct KindText {
    ExtraInfoKind kind;
    const char* text;
};
// In the order the readers compare them.
constexpr std::array<KindText, 5> Kinds{{{ExtraInfoKind::ImpResp, "ImpResp###"},
                                         {ExtraInfoKind::Scope, "Scope#####"},
                                         {ExtraInfoKind::FFTData, "FFTData###"},
                                         {ExtraInfoKind::ThirdOctave, "1/3 Octave"},
                                         {ExtraInfoKind::Octave, "1/1 Octave"}}};

ExtraInfoKind KindOfText(const std::string& text) {
    for (const auto& k : Kinds)
        if (text == k.text) return k.kind;
    return ExtraInfoKind::Unknown;
}

bool IsFrequencyKind(ExtraInfoKind kind) {
    return kind == ExtraInfoKind::FFTData || kind == ExtraInfoKind::ThirdOctave || kind == ExtraInfoKind::Octave;
}

void StartAndEnd(const TimeSelection& selection, int& start, int& end) {
    start = selection.Exists ? selection.Start : -1;
    end = selection.Exists ? selection.End : -1;
}

// Where the trailer of the file whose header was just read starts.
std::int64_t TrailerPosition(const WavHeaderFields& h) {
    // An offset of 44 with 1000 data bytes in two blocks gives 2044. The product is formed in 64
    // bits because two blocks of 1,500,000,000 bytes already exceed a 32-bit int.
    return h.DataOffset + static_cast<std::int64_t>(h.DataBytes) * DataBlocks(h);
}

// Opens the data file and moves to its trailer; false (file closed) when the
// file is no data file or ends before the trailer position.
bool SeekTrailer(const std::string& fileName, bool requireHeader) {
    WavHeaderFields h;
    const bool header = ReadWavHeaderFields(fileName, h);
    // Without requireHeader a refused header is tolerated as long as the file is still open and
    // its size field is not negative. The sign is tested before the seek, so a negative size never
    // yields a position in front of the data.
    if ((requireHeader && !header) || !ReadFileIsOpen() || h.DataBytes < 0 || !SeekReadFile(TrailerPosition(h))) {
        CloseReadFile();
        return false;
    }
    return true;
}

void ReadField(int& value) {
    // Starting from the caller's value is what lets a field beyond the end of the file keep what
    // it had.
    std::int32_t v = value;
    ReadInt32(v);
    value = v;
}

// Reads N and the comment when the file really holds N more bytes; false otherwise.
bool ReadComment(std::string& comment) {
    // The -1 stays when there is no length to read, so the check below refuses it like any other
    // negative length.
    std::int32_t length = -1;
    ReadInt32(length);
    // The length comes from the file, so it is held against the bytes left before it sizes a
    // string: 5000 with 40 bytes remaining is refused and the comment stays untouched.
    if (length < 0 || length > ReadFileSize() - ReadFilePosition()) return false;
    ReadChars(length, comment);
    return true;
}

}  // namespace

std::string ExtraInfoKindText(ExtraInfoKind kind) {
    for (const auto& k : Kinds)
        if (k.kind == kind) return k.text;
    return {};
}

bool IsSpectrumMeasurementKind(int kind) {
    return kind == 2 || kind == 4 || kind == 6 || (kind >= FirstPluginSlot && kind <= LastPluginSlot);
}

ExtraInfoTrailer ImpulseResponseTrailer(const std::string& comment) {
    ExtraInfoTrailer t;
    t.Kind = ExtraInfoKind::ImpResp;
    StartAndEnd(IrSelectionA, t.SelAStart, t.SelAEnd);
    StartAndEnd(IrSelectionB, t.SelBStart, t.SelBEnd);
    t.Comment = comment;
    return t;
}

ExtraInfoTrailer ScopeTrailer(const std::string& comment) {
    ExtraInfoTrailer t;
    t.Kind = ExtraInfoKind::Scope;
    StartAndEnd(ScopeSelection, t.ScopeStart, t.ScopeEnd);
    t.Comment = comment;
    return t;
}

ExtraInfoTrailer SpectrumTrailer(ExtraInfoKind kind, int idType, const std::string& subType,
                                 const std::string& comment) {
    ExtraInfoTrailer t;
    t.Kind = kind;
    t.IdType = idType;
    t.SubType = subType;
    t.Comment = comment;
    return t;
}

void WriteExtraInfoTrailer(const ExtraInfoTrailer& t) {
    const std::string kindText = ExtraInfoKindText(t.Kind);
    if (kindText.empty()) return;
    WriteChars(StartMarker);
    WriteChars(kindText);
    switch (t.Kind) {
        case ExtraInfoKind::ImpResp:
            for (int v : {t.SelAStart, t.SelAEnd, t.SelBStart, t.SelBEnd}) WriteInt32(v);
            break;
        case ExtraInfoKind::Scope:
            WriteInt32(t.ScopeStart);
            WriteInt32(t.ScopeEnd);
            break;
        // The three frequency kinds share this layout. None and Unknown have already returned
        // because their text is empty, so a kind added to the table lands here unless it gets a
        // case of its own, and the readers must then match.
        default: {
            WriteInt32(t.IdType);
            // No length is stored for the sub-type, so it must fill its 20 characters exactly or
            // the comment length behind it would be read from the wrong place. A 3-character
            // sub-type gets 17 blanks.
            std::string subType = t.SubType.substr(0, TrailerSubTypeChars);
            subType.resize(TrailerSubTypeChars, ' ');
            WriteChars(subType);
            break;
        }
    }
    // The whole comment is stored, counted in bytes; the limit of 255 is applied on reading, by
    // ReadFileInfoTrailer.
    WriteInt32(static_cast<std::int32_t>(t.Comment.size()));
    WriteChars(t.Comment);
    WriteInt16(0);
    WriteChars(EndMarker);
}

// After a false result the kind still tells the cases apart: None when the header or the start
// marker did not fit, Unknown when the marker was there but the kind text or the ID type was not
// recognised.
bool ReadFileInfoTrailer(const std::string& fileName, ExtraInfoTrailer& info) {
    info.ScopeStart = info.SelAStart = info.SelBStart = -1;
    info.Kind = ExtraInfoKind::None;
    info.Comment.clear();
    if (!SeekTrailer(fileName, true)) return false;

    std::string text;
    ReadChars(10, text);
    if (text != StartMarker) {
        CloseReadFile();
        return false;
    }
    ReadChars(10, text);
    const ExtraInfoKind kind = KindOfText(text);
    if (kind == ExtraInfoKind::ImpResp) {
        ReadField(info.SelAStart);
        ReadField(info.SelAEnd);
        ReadField(info.SelBStart);
        ReadField(info.SelBEnd);
    } else if (kind == ExtraInfoKind::Scope) {
        ReadField(info.ScopeStart);
        ReadField(info.ScopeEnd);
    } else if (IsFrequencyKind(kind)) {
        // A local that starts at -1, which is no spectrum kind, so a missing field is refused too.
        // The caller's IdType is replaced only after the check.
        int idType = -1;
        ReadField(idType);
        // The ID type picks a window and a bank: anything else is no usable trailer.
        if (!IsSpectrumMeasurementKind(idType)) {
            info.Kind = ExtraInfoKind::Unknown;
            CloseReadFile();
            return false;
        }
        info.IdType = idType;
        ReadChars(TrailerSubTypeChars, info.SubType);
    }
    info.Kind = kind;
    if (kind == ExtraInfoKind::Unknown) {
        CloseReadFile();
        return false;
    }
    std::string comment;
    // An unreadable comment does not spoil the trailer: the kind and its fields stand, the comment
    // stays empty and the result is still true.
    if (ReadComment(comment)) {
        info.Comment = comment.substr(0, TrailerCommentShownChars);
        std::int16_t reserved = 0;
        ReadInt16(reserved);
        ReadChars(10, text);  // the end marker is not compared
    }
    CloseReadFile();
    return true;
}

bool ReadReferenceTrailer(const std::string& fileName, int& selAStart, int& selAEnd, int& selBStart, int& selBEnd) {
    // A fresh record takes the fields, so the caller's four values change only once the kind is
    // known to be an impulse response, and fields the file lacks arrive as -1.
    ExtraInfoTrailer info;
    if (!ReadFileInfoTrailer(fileName, info) || info.Kind != ExtraInfoKind::ImpResp) return false;
    selAStart = info.SelAStart;
    selAEnd = info.SelAEnd;
    selBStart = info.SelBStart;
    selBEnd = info.SelBEnd;
    return true;
}

void ReadTrailerComment(const std::string& fileName, bool spectrum, std::string& comment) {
    comment.clear();
    if (!SeekTrailer(fileName, false)) return;
    std::string text;
    ReadChars(10, text);
    ReadChars(10, text);
    std::int32_t value = 0;
    // The kind text is not looked at, so the caller's flag alone decides how much is skipped: 24
    // bytes for a spectrum, 16 for an impulse response. A wrong flag would take the comment length
    // from the wrong place.
    if (spectrum) {
        ReadInt32(value);
        ReadChars(TrailerSubTypeChars, text);
    } else {
        for (int i = 0; i < 4; ++i) ReadInt32(value);
    }
    if (!ReadComment(comment)) comment.clear();
    CloseReadFile();
}

}  // namespace velquor
