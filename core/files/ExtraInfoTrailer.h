#pragma once
// The trailer behind the payload of .wav, .ire and .spe data files: what the
// data is (impulse response with selections A and B, scope data with its
// selection, spectrum or band table with its measurement kind) and a comment.
//
// Layout: "EXTRAINFO1", a 10-character kind, the kind's fields, Int32 comment
// length N, N comment bytes, Int16 0, "ENDEXINFO1". It starts behind the data
// block: at DataOffset + D, or DataOffset + 2 x D for two-channel files whose
// channels are stored as blocks (.ire; the header's D counts one channel).
// Interleaved 16-bit wave data has a D that counts both channels.

#include <cstdint>
#include <string>

namespace velquor {

enum class ExtraInfoKind { None, ImpResp, Scope, FFTData, ThirdOctave, Octave, Unknown };

// The 10-character text of a kind ("ImpResp###", ...); empty for None and Unknown.
std::string ExtraInfoKindText(ExtraInfoKind kind);

struct ExtraInfoTrailer {
    ExtraInfoKind Kind = ExtraInfoKind::None;
    // "ImpResp###": selections A and B; -1 in a start = that selection does not exist.
    int SelAStart = -1, SelAEnd = -1, SelBStart = -1, SelBEnd = -1;
    // "Scope#####"
    int ScopeStart = -1, ScopeEnd = -1;
    // "FFTData###", "1/3 Octave", "1/1 Octave": the MeasurementKind and a 20-character sub-type.
    int IdType = 0;
    std::string SubType;
    std::string Comment;  // lines separated by "\r"
};

constexpr int TrailerSubTypeChars = 20;
constexpr int TrailerCommentShownChars = 255;

// The kinds a spectrum can come from: 2, 4, 6 and the plug-in slots 10..255.
bool IsSpectrumMeasurementKind(int kind);

// Trailers of the save paths: the current IrSelectionA/B or ScopeSelection
// (a selection that does not exist is written as -1, -1).
ExtraInfoTrailer ImpulseResponseTrailer(const std::string& comment);
ExtraInfoTrailer ScopeTrailer(const std::string& comment);
ExtraInfoTrailer SpectrumTrailer(ExtraInfoKind kind, int idType, const std::string& subType,
                                 const std::string& comment);

// Writes the trailer on DataOutFile, behind the payload. The sub-type is cut
// or padded with blanks to 20 characters. None and Unknown write nothing.
void WriteExtraInfoTrailer(const ExtraInfoTrailer& trailer);

// The file-information reader: reads the header and the whole trailer of a
// data file, then closes it. The three selection starts are set to -1 and the
// kind and comment cleared first; other fields read beyond the end of the
// file keep the values they had. The comment keeps its first 255 characters.
// A frequency kind whose ID type is no spectrum kind counts as Unknown (no
// comment). Returns true when a trailer of a known kind was read.
bool ReadFileInfoTrailer(const std::string& fileName, ExtraInfoTrailer& info);

// The free-field reference reader: the selections of an "ImpResp###" trailer;
// false (values untouched) for any other file.
bool ReadReferenceTrailer(const std::string& fileName, int& selAStart, int& selAEnd, int& selBStart, int& selBEnd);

// The file-operations reader: no marker compared; skips the data block, the
// marker, the kind and the kind fields of a spectrum (Int32 and 20 bytes) or
// of an impulse response (four Int32), then reads the whole comment. A file
// without a trailer gives an empty comment.
void ReadTrailerComment(const std::string& fileName, bool spectrum, std::string& comment);

}  // namespace velquor
