// The trailer readers: where they look, what they accept, and hostile lengths and kinds.
#include <functional>

#include <gtest/gtest.h>

#include "core/files/DataFileHeader.h"
#include "core/files/DataFileIo.h"
#include "core/files/ExtraInfoTrailer.h"
#include "tests/core/files/DataFileTestSupport.h"

namespace velquor::test {
namespace {

// The order is that of an impulse trailer: A start, A end, B start, B end. The casts store -1 as
// FF FF FF FF, which the reader gives back as -1.
Bytes Selections(int aStart, int aEnd, int bStart, int bEnd) {
    Bytes f;
    f.U32(static_cast<std::uint32_t>(aStart)).U32(static_cast<std::uint32_t>(aEnd));
    f.U32(static_cast<std::uint32_t>(bStart)).U32(static_cast<std::uint32_t>(bEnd));
    return f;
}

// subType is written as it comes, without padding, so callers pass the full 20 characters.
Bytes Frequency(std::int32_t idType, const std::string& subType) {
    Bytes f;
    f.U32(static_cast<std::uint32_t>(idType)).Text(subType);
    return f;
}

// A mono 16-bit wave of four samples followed by the given trailer bytes.
std::string WavWith(const std::string& trailer) { return WavHeader(8, 48000, 1, 2, 16).Zeros(8).str() + trailer; }

using TrailerTest = DataFilesTest;

TEST_F(TrailerTest, ImpulseResponseSelectionsAndComment) {
    ExtraInfoTrailer t;
    // Preset so that the -1 below proves the reader clears the scope start for a trailer of
    // another kind.
    t.ScopeStart = 3;
    const auto path = Write("a.wav", WavWith(Trailer("ImpResp###", Selections(100, 2000, -1, -1), "hello").str()));
    ASSERT_TRUE(ReadFileInfoTrailer(path, t));
    EXPECT_EQ(t.Kind, ExtraInfoKind::ImpResp);
    EXPECT_EQ(t.SelAStart, 100);
    EXPECT_EQ(t.SelAEnd, 2000);
    EXPECT_EQ(t.SelBStart, -1);
    EXPECT_EQ(t.ScopeStart, -1);
    EXPECT_EQ(t.Comment, "hello");
}

TEST_F(TrailerTest, ALongCommentIsShownWithItsFirst255Characters) {
    // This reader cuts at 255 characters, while ReadTrailerComment further down keeps a comment of
    // 400 whole.
    const std::string comment(300, 'c');
    ExtraInfoTrailer t;
    ASSERT_TRUE(
        ReadFileInfoTrailer(Write("c.wav", WavWith(Trailer("Scope#####", Bytes().U32(1).U32(2), comment).str())), t));
    EXPECT_EQ(t.Comment, comment.substr(0, 255));
    EXPECT_EQ(t.ScopeEnd, 2);
}

TEST_F(TrailerTest, AFileWithoutTrailerHasNoSelectionAndNoComment) {
    ExtraInfoTrailer t;
    // Stale values show that a false result still resets the starts and the comment, so nothing of
    // an earlier file remains.
    t.SelAStart = t.SelBStart = t.ScopeStart = 5;
    t.Comment = "old";
    EXPECT_FALSE(ReadFileInfoTrailer(Write("plain.wav", WavWith("")), t));
    EXPECT_FALSE(ReadFileInfoTrailer(Write("junk.wav", WavWith("NOTATRAILER-----------")), t));
    EXPECT_EQ(t.Kind, ExtraInfoKind::None);
    EXPECT_EQ(t.SelAStart, -1);
    EXPECT_EQ(t.SelBStart, -1);
    EXPECT_EQ(t.ScopeStart, -1);
    EXPECT_EQ(t.Comment, "");
}

// file is a function, so the bytes are built when the case runs and not while the table is set up.
// known is the expected return value; kind and comment are what the reader must leave in the
// trailer.
struct HostileTrailer {
    const char* name;
    std::function<std::string()> file;
    bool known;
    ExtraInfoKind kind;
    std::string comment;
};

class HostileTrailerTest : public DataFilesTest, public ::testing::WithParamInterface<HostileTrailer> {};

TEST_P(HostileTrailerTest, IsReadSafely) {
    const auto& c = GetParam();
    ExtraInfoTrailer t;
    EXPECT_EQ(ReadFileInfoTrailer(Write("h.spe", c.file()), t), c.known);
    EXPECT_EQ(t.Kind, c.kind);
    EXPECT_EQ(t.Comment, c.comment);
    EXPECT_TRUE(Shown().empty());
}

// A trailer whose file ends ten bytes after the comment length.
std::string WithCommentLength(std::uint32_t length) {
    Bytes b;
    // Exactly ten bytes follow the length field, so 10 is the largest length that fits and 11 runs
    // one byte past the end.
    b.Text("EXTRAINFO1FFTData###").Text(Frequency(4, std::string(20, ' ')).str()).U32(length).Text("some bytes");
    return WavWith(b.str());
}

std::string FrequencyFile(const std::string& kind, std::int32_t idType) {
    return WavWith(Trailer(kind, Frequency(idType, std::string(20, 's')), "x").str());
}

// No samples follow the header, so the trailer starts at byte 44 and a dataBytes other than 0
// sends the reader to the wrong place.
std::string DataSizeFile(std::uint32_t dataBytes) {
    return WavHeader(dataBytes, 48000, 1, 2, 16).str() + Trailer("Scope#####", Bytes().U32(1).U32(2), "x").str();
}

using K = ExtraInfoKind;

// Kind tells how far the reader came: None when no start marker was found where the data should
// end, Unknown when the marker was there but the kind or id type was refused. A bad comment length
// costs just the comment, and the trailer stays known. As a signed number 0xFFFFFFF0 is -16.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileTrailerTest,
    ::testing::Values(
        HostileTrailer{"UnknownKind", [] { return WavWith(Trailer("Garbage###", Bytes(), "x").str()); }, false,
                       K::Unknown, ""},
        HostileTrailer{"IdTypeNegative", [] { return FrequencyFile("FFTData###", -1); }, false, K::Unknown, ""},
        HostileTrailer{"IdTypeBeyondSlots", [] { return FrequencyFile("1/3 Octave", 256); }, false, K::Unknown, ""},
        HostileTrailer{"IdTypeBetweenKinds", [] { return FrequencyFile("1/1 Octave", 3); }, false, K::Unknown, ""},
        HostileTrailer{"IdTypeLastSlot", [] { return FrequencyFile("FFTData###", 255); }, true, K::FFTData, "x"},
        HostileTrailer{"HugeCommentLength", [] { return WithCommentLength(0x7FFFFFFF); }, true, K::FFTData, ""},
        HostileTrailer{"NegativeCommentLength", [] { return WithCommentLength(0xFFFFFFF0); }, true, K::FFTData, ""},
        HostileTrailer{"CommentOneByteTooLong", [] { return WithCommentLength(11); }, true, K::FFTData, ""},
        HostileTrailer{"CommentExactlyToTheEnd", [] { return WithCommentLength(10); }, true, K::FFTData, "some bytes"},
        HostileTrailer{"DataSizeBeyondFile", [] { return DataSizeFile(0x7FFFFFF0); }, false, K::None, ""},
        HostileTrailer{"DataSizeNegative", [] { return DataSizeFile(0xFFFFFFF0); }, false, K::None, ""},
        HostileTrailer{"StopsInsideTheKind", [] { return WavWith("EXTRAINFO1ImpR"); }, false, K::Unknown, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrailerTest, ATruncatedTrailerKeepsTheFieldsItCouldNotRead) {
    ExtraInfoTrailer t;
    t.SelAEnd = 42;
    t.SelBEnd = 43;
    // Four bytes give SelAStart its 10, and the two left are too few for SelAEnd. Both ends keep
    // the caller's 42 and 43, while SelBStart is -1 because the starts are reset beforehand.
    ASSERT_TRUE(ReadFileInfoTrailer(Write("t.ire", WavWith("EXTRAINFO1ImpResp###" + Bytes().U32(10).U16(0).str())), t));
    EXPECT_EQ(t.SelAStart, 10);
    EXPECT_EQ(t.SelAEnd, 42);
    EXPECT_EQ(t.SelBStart, -1);
    EXPECT_EQ(t.SelBEnd, 43);
}

TEST_F(TrailerTest, ReferenceReaderGivesTheSelectionsOfAnImpulseTrailerOnly) {
    int a = 0, b = 0, c = 0, d = 0;
    ASSERT_TRUE(ReadReferenceTrailer(
        Write("r.ire", WavWith(Trailer("ImpResp###", Selections(500, 1500, 1, 2), "").str())), a, b, c, d));
    EXPECT_EQ(a, 500);
    EXPECT_EQ(b, 1500);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(d, 2);
    EXPECT_FALSE(ReadReferenceTrailer(Write("s.ire", WavWith(Trailer("Scope#####", Bytes().U32(7).U32(8), "").str())),
                                      a, b, c, d));
    // The refused scope trailer must not put its 7 into the caller's value.
    EXPECT_EQ(a, 500);
}

TEST_F(TrailerTest, FileOperationsReaderTakesTheCommentWithoutMarkers) {
    const std::string comment = "[W=0,5]\rAveraged spectra. Files: \ra.spe\r";
    std::string comment2;
    // The flag picks the fields to step over: true for an id type and 20 characters (24 bytes),
    // false for four selections (16 bytes). The reader does not compare markers, so it cannot take
    // the layout from the kind.
    ReadTrailerComment(
        Write("avg.spe", WavWith(Trailer("FFTData###", Frequency(4, "Narrow Band(Plugin) "), comment).str())), true,
        comment2);
    EXPECT_EQ(comment2, comment);

    // Markers are not compared, so any ten bytes will do; a long comment is kept whole.
    const std::string longComment(400, 'w');
    ReadTrailerComment(Write("x.ire", WavWith(Trailer("xxxxxxxxxx", Selections(-1, -1, -1, -1), longComment).str())),
                       false, comment2);
    EXPECT_EQ(comment2, longComment);

    // comment2 still holds the 400 characters, so this shows that a file without a trailer empties
    // it.
    ReadTrailerComment(Write("none.ire", WavWith("")), false, comment2);
    EXPECT_EQ(comment2, "");
    ReadTrailerComment(Write("huge.spe", WithCommentLength(0x7FFFFFFF)), true, comment2);
    EXPECT_EQ(comment2, "");
}

TEST_F(TrailerTest, WriterPadsTheSubTypeAndSkipsUnknownKinds) {
    ASSERT_TRUE(WriteWavHeader(PathOf("w.spe"), 0, 48000, 16, 128, "MONO"));
    WriteExtraInfoTrailer(SpectrumTrailer(ExtraInfoKind::FFTData, 6, "short", "c"));
    // With no samples the first trailer starts at byte 44, and the comparison runs to the end of
    // the file, so a single byte written here would fail it.
    WriteExtraInfoTrailer(ExtraInfoTrailer{});  // kind None: nothing
    ASSERT_TRUE(CloseWriteFile());
    EXPECT_EQ(ReadFileBytes(PathOf("w.spe")).substr(44),
              Trailer("FFTData###", Frequency(6, "short               "), "c").str());
}

}  // namespace
}  // namespace velquor::test
