/*
 * Exercises IniFile on real files in a temporary folder, mostly by writing through one object and
 * then comparing the file's bytes or reading with a second object. An IniFile answers from memory
 * and merges its changes into the file when it writes, so it matters which object a test asks. The
 * failure tests make writing impossible and expect false, a message in lastError and the value
 * kept in memory. Checks that need lesser rights, could hang or need several processes at once run
 * in children, which report by exit code, 0 meaning success.
 */
#include "platform/IniFile.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProcessHelpers.h"
#include "platform/IniSections.h"
#include "tests/support/TestSupport.h"

namespace velquor {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

class IniFileTest : public ::testing::Test {
protected:
    test::TempDir dir_;
    // Built from dir_, so it must stay declared after it. The file does not exist until a test
    // writes it.
    std::filesystem::path file_ = dir_ / "test.ini";
};

TEST_F(IniFileTest, ValuesRoundTripThroughMemoryAndFile) {
    {
        // The inner block ends this object's life, so the values read by the next one can only
        // come from the file.
        IniFile ini(file_);
        EXPECT_TRUE(ini.WriteString("Main", "Name", "a text with spaces = and equals"));
        EXPECT_TRUE(ini.WriteInteger("Main", "Count", -42));
        EXPECT_TRUE(ini.WriteBool("Main", "On", true));
        EXPECT_TRUE(ini.WriteBool("Main", "Off", false));
        EXPECT_TRUE(ini.WriteFloat("Main", "Level", 0.1L));
        EXPECT_EQ(ini.ReadString("Main", "Name", ""), "a text with spaces = and equals");
        EXPECT_EQ(ini.ReadInteger("Main", "Count", 0), -42);
        EXPECT_TRUE(ini.lastError().empty());
    }
    IniFile again(file_);
    EXPECT_EQ(again.ReadString("Main", "Name", ""), "a text with spaces = and equals");
    EXPECT_EQ(again.ReadInteger("Main", "Count", 0), -42);
    EXPECT_TRUE(again.ReadBool("Main", "On", false));
    EXPECT_FALSE(again.ReadBool("Main", "Off", true));
    EXPECT_EQ(again.ReadFloat("Main", "Level", 0), 0.1L);  // FloatToStr's 15 digits read back as 0.1
    EXPECT_EQ(again.ReadString("Main", "Missing", "def"), "def");
    EXPECT_EQ(again.ReadString("Nowhere", "Name", "def"), "def");
    // Fixes the stored form: booleans as 1 and 0, a point in the float, and keys in the order of
    // their first write.
    EXPECT_EQ(ReadFileBytes(file_),
              "[Main]\nName=a text with spaces = and equals\nCount=-42\nOn=1\nOff=0\nLevel=0.1\n");
}

TEST_F(IniFileTest, BatchedWritesReachTheFileAtEndUpdateOnly) {
    IniFile ini(file_);
    IniFile other(file_);
    ini.BeginUpdate();
    EXPECT_TRUE(ini.WriteInteger("Main", "A", 1));
    ini.BeginUpdate();  // nested
    EXPECT_TRUE(ini.WriteString("Main", "B", "two"));
    // Closes the inner level and returns true although nothing has reached the file; the outer
    // EndUpdate does the writing.
    EXPECT_TRUE(ini.EndUpdate());
    EXPECT_EQ(ini.ReadInteger("Main", "A", 0), 1);  // memory holds it already
    EXPECT_FALSE(std::filesystem::exists(file_));
    other.WriteInteger("Other", "C", 3);  // written meanwhile by another object
    EXPECT_TRUE(ini.EndUpdate());
    // The batch is merged into the file as it stands at that moment, so [Other] survives and comes
    // first.
    EXPECT_EQ(ReadFileBytes(file_), "[Other]\nC=3\n\n[Main]\nA=1\nB=two\n");
}

TEST_F(IniFileTest, NamesMatchWithoutCaseAndAreWrittenLiterally) {
    IniFile ini(file_);
    ini.WriteString("MySection", "MyKey", "1");
    // Changes the value but not the spelling: the names of the first write stay in the file.
    ini.WriteString("MYSECTION", "mykey", "2");  // the same key
    ini.WriteString("mysection", "Other", "3");
    EXPECT_EQ(ini.ReadString("mYsEcTiOn", "MYKEY", ""), "2");
    EXPECT_TRUE(ini.SectionExists("MYSECTION"));
    EXPECT_TRUE(ini.ValueExists("mysection", "OTHER"));
    EXPECT_EQ(ReadFileBytes(file_), "[MySection]\nMyKey=2\nOther=3\n");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"MySection"});
}

TEST_F(IniFileTest, ReadsCrlfAndLfFiles) {
    // Mixes line ends, puts blanks around a key and its value, and ends without a newline. The
    // rewrite below evens this out: LF, no blanks around = and one empty line between sections.
    WriteFileBytes(file_, "[A]\r\nx=1\r\ny = two words \r\n\r\n[B]\nz=3\n[C]\r\nw=4");
    IniFile ini(file_);
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    EXPECT_EQ(ini.ReadString("A", "y", ""), "two words");
    EXPECT_EQ(ini.ReadInteger("B", "z", 0), 3);
    EXPECT_EQ(ini.ReadInteger("C", "w", 0), 4);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B", "C"}));
    // Written back with LF.
    EXPECT_TRUE(ini.WriteInteger("B", "z", 5));
    EXPECT_EQ(ReadFileBytes(file_), "[A]\nx=1\ny=two words\n\n[B]\nz=5\n\n[C]\nw=4\n");
}

TEST_F(IniFileTest, KeepsTheOrderOfKeysAndSections) {
    WriteFileBytes(file_, "[Second]\nb=1\na=2\n[First]\nz=1\n");
    IniFile ini(file_);
    ini.WriteString("Second", "c", "3");
    ini.WriteString("Second", "b", "changed");
    ini.WriteString("Third", "k", "v");
    // Changing b leaves it in first place; new keys and sections go to the end.
    EXPECT_EQ(ini.ReadSection("second"), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Second", "First", "Third"}));
    EXPECT_EQ(ReadFileBytes(file_), "[Second]\nb=changed\na=2\nc=3\n\n[First]\nz=1\n\n[Third]\nk=v\n");
}

TEST_F(IniFileTest, KeepsCommentsWhenRewriting) {
    WriteFileBytes(file_, "; head\n[A]\n; about x\nx=1\n");
    IniFile ini(file_);
    ini.WriteString("A", "x", "2");
    EXPECT_EQ(ReadFileBytes(file_), "; head\n[A]\n; about x\nx=2\n");
    EXPECT_EQ(ini.ReadSection("A"), std::vector<std::string>{"x"});
}

TEST_F(IniFileTest, IntegerAndBoolReadsFallBackToTheDefault) {
    // Blanks and a sign are accepted in integers, while a fraction, text, nothing, or a number
    // above 2147483647 such as "big" gives the default. For booleans a number other than 0 means
    // true, so 2 and -1 both do.
    WriteFileBytes(file_,
                   "[N]\nint= 42 \nneg=-7\nplus=+8\nfrac=4.2\ntext=abc\nempty=\nbig=99999999999\n"
                   "two=2\nminus=-1\nzero=0\nyes=yes\n");
    IniFile ini(file_);
    EXPECT_EQ(ini.ReadInteger("N", "int", -1), 42);
    EXPECT_EQ(ini.ReadInteger("N", "neg", -1), -7);
    EXPECT_EQ(ini.ReadInteger("N", "plus", -1), 8);
    EXPECT_EQ(ini.ReadInteger("N", "frac", -1), -1);
    EXPECT_EQ(ini.ReadInteger("N", "text", -1), -1);
    EXPECT_EQ(ini.ReadInteger("N", "empty", -1), -1);
    EXPECT_EQ(ini.ReadInteger("N", "big", -1), -1);
    EXPECT_TRUE(ini.ReadBool("N", "two", false));
    EXPECT_TRUE(ini.ReadBool("N", "minus", false));
    EXPECT_FALSE(ini.ReadBool("N", "zero", true));
    EXPECT_TRUE(ini.ReadBool("N", "yes", true));
    // Asking again with the other default shows that "yes" is not understood as true: the default
    // comes back both times.
    EXPECT_FALSE(ini.ReadBool("N", "yes", false));
    EXPECT_FALSE(ini.ReadBool("N", "frac", false));
}

TEST_F(IniFileTest, FloatsAcceptPointOrCommaAndAreWrittenWithAPoint) {
    WriteFileBytes(file_, "[F]\npoint=1.5\ncomma=-2,25\nexp=1E-5\nbad=1.2.3\nword=abc\nempty=\n");
    IniFile ini(file_);
    EXPECT_EQ(ini.ReadFloat("F", "point", 0), 1.5L);
    EXPECT_EQ(ini.ReadFloat("F", "comma", 0), -2.25L);
    EXPECT_EQ(ini.ReadFloat("F", "exp", 0), 1e-5L);
    // A second point makes the whole text invalid, so the default is returned and not the leading
    // 1.2.
    EXPECT_EQ(ini.ReadFloat("F", "bad", 7), 7);
    EXPECT_EQ(ini.ReadFloat("F", "word", 7), 7);
    EXPECT_EQ(ini.ReadFloat("F", "empty", 7), 7);
    ini.WriteFloat("F", "out", -1234.5L);
    ini.WriteFloat("F", "tiny", 0.00001L);
    EXPECT_EQ(ini.ReadString("F", "out", ""), "-1234.5");
    EXPECT_EQ(ini.ReadString("F", "tiny", ""), "1E-5");
}

TEST_F(IniFileTest, CreatesTheFolderOnTheFirstWrite) {
    const auto deep = dir_ / "a" / "b" / "c.ini";
    IniFile ini(deep);
    EXPECT_FALSE(std::filesystem::exists(deep.parent_path()));  // reading creates nothing
    EXPECT_TRUE(ini.WriteInteger("S", "k", 1));
    EXPECT_EQ(ReadFileBytes(deep), "[S]\nk=1\n");
}

TEST_F(IniFileTest, LeavesOnlyTheFileAndItsLockBehind) {
    IniFile ini(file_);
    for (int i = 0; i < 20; ++i) ini.WriteInteger("S", "k" + std::to_string(i), i);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) names.push_back(e.path().filename());
    // A directory iterator gives no fixed order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"test.ini", "test.ini.lock"}));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
    IniFile ini(file_);
    ini.WriteString("A", "x", "1");
    ini.WriteString("A", "y", "2");
    ini.WriteString("B", "z", "3");
    EXPECT_TRUE(ini.DeleteKey("a", "X"));
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    EXPECT_TRUE(ini.ValueExists("A", "y"));
    EXPECT_TRUE(ini.EraseSection("b"));
    EXPECT_FALSE(ini.SectionExists("B"));
    // Removing something that is not there counts as success.
    EXPECT_TRUE(ini.DeleteKey("Nowhere", "x"));
    EXPECT_EQ(ReadFileBytes(file_), "[A]\ny=2\n");
}

TEST_F(IniFileTest, RefusesTextAnIniFileCannotHold) {
    IniFile ini(file_);
    ini.WriteString("A", "x", "1");
    // A line break would start a second line in the file, and = would end the key early: "a=b"
    // with value 1 would read back as key a with value b=1. Refused text is not kept in memory,
    // unlike a value whose write to disk fails.
    EXPECT_FALSE(ini.WriteString("A", "x", "two\nlines"));
    EXPECT_FALSE(ini.lastError().empty());
    EXPECT_FALSE(ini.WriteString("A", "a=b", "1"));
    EXPECT_FALSE(ini.WriteString("A", "", "1"));
    EXPECT_FALSE(ini.WriteString("", "k", "1"));
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    EXPECT_EQ(ReadFileBytes(file_), "[A]\nx=1\n");
    EXPECT_TRUE(ini.WriteString("A", "x", "3"));
    EXPECT_TRUE(ini.lastError().empty());
}

TEST_F(IniFileTest, AnotherObjectsKeysSurviveAWrite) {
    // Both objects are built before either write, so b's memory lacks fromA. Its write must merge
    // with the file and not replace it with what b knows.
    IniFile a(file_), b(file_);
    a.WriteString("S", "fromA", "1");
    b.WriteString("S", "fromB", "2");  // b never saw fromA in memory
    IniFile check(file_);
    EXPECT_EQ(check.ReadString("S", "fromA", ""), "1");
    EXPECT_EQ(check.ReadString("S", "fromB", ""), "2");
    EXPECT_EQ(b.ReadString("S", "fromA", ""), "1");  // a write brings the file's other keys in
}

TEST_F(IniFileTest, VolatileSectionsAreReadFromTheFile) {
    IniFile writer(file_);
    // The second argument lists the sections whose reads go to the file; the names match without
    // case here too.
    IniFile reader(file_, {"Shared"});
    EXPECT_EQ(reader.ReadString("Shared", "MainHandle", "none"), "none");
    writer.WriteString("Shared", "MainHandle", "1234");
    writer.WriteString("Plain", "k", "v");
    EXPECT_EQ(reader.ReadString("shared", "MainHandle", "none"), "1234");
    EXPECT_TRUE(reader.ValueExists("Shared", "MainHandle"));
    EXPECT_EQ(reader.ReadString("Plain", "k", "old"), "old");  // memory until Reload
    reader.Reload();
    EXPECT_EQ(reader.ReadString("Plain", "k", "old"), "v");
    writer.DeleteKey("Shared", "MainHandle");
    EXPECT_EQ(reader.ReadString("Shared", "MainHandle", "none"), "none");
}

// A folder the process may not write: the value stays in memory, the write says false.
int WriteIntoReadOnlyFolder(const std::filesystem::path& folder) {
    const auto file = folder / "ro.ini";
    IniFile ini(file);
    if (ini.ReadString("S", "old", "") != "1") return 10;
    if (!ini.WriteString("S", "old", "1")) return 16;  // no change needed: nothing to write
    if (ini.WriteString("S", "new", "2")) return 11;   // must fail
    if (ini.lastError().empty()) return 12;
    if (ini.ReadString("S", "new", "") != "2") return 13;  // kept in memory
    if (ini.ReadString("S", "old", "") != "1") return 14;
    if (ReadFileBytes(file) != "[S]\nold=1\n") return 15;  // file untouched
    if (::chmod(folder.c_str(), 0755) != 0) return 17;     // the folder becomes writable again
    if (!ini.WriteString("S", "later", "3")) return 18;    // the kept value goes to disk with the next write
    if (ReadFileBytes(file) != "[S]\nold=1\nnew=2\nlater=3\n") return 19;
    return 0;
}

TEST_F(IniFileTest, AReadOnlyFolderKeepsValuesInMemoryAndReportsFalse) {
    const auto folder = dir_ / "readonly";
    std::filesystem::create_directory(folder);
    WriteFileBytes(folder / "ro.ini", "[S]\nold=1\n");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    if (test::RunningAsRoot()) {  // root writes anywhere: run the check as nobody
        // The user nobody must be able to pass through the temporary folder to reach the one
        // inside it.
        ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
        // The check later calls chmod on this folder, which the system allows only to its owner or
        // root, so nobody has to own it.
        ASSERT_EQ(::chown(folder.c_str(), test::NobodyId, test::NobodyId), 0);
        ASSERT_EQ(::chown((folder / "ro.ini").c_str(), test::NobodyId, test::NobodyId), 0);
        // Root is dropped in a child so that this process keeps its rights for the following
        // tests; 50 marks a failed drop.
        EXPECT_EQ(test::RunInChild([&] { return test::DropRootInChild() ? WriteIntoReadOnlyFolder(folder) : 50; }), 0);
    } else {
        EXPECT_EQ(WriteIntoReadOnlyFolder(folder), 0);
    }
}

TEST_F(IniFileTest, AFolderThatCannotBeCreatedKeepsValuesInMemory) {
    WriteFileBytes(dir_ / "plainfile", "x");
    IniFile ini(dir_ / "plainfile" / "sub.ini");  // its folder would be a file: fails for root too
    EXPECT_FALSE(ini.WriteInteger("S", "k", 5));
    EXPECT_NE(ini.lastError().find("plainfile"), std::string::npos) << ini.lastError();
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 5);
    EXPECT_FALSE(ini.WriteInteger("S", "j", 6));
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 5);
    EXPECT_EQ(ini.ReadInteger("S", "j", 0), 6);
    ini.Reload();  // the failed values stay through a reload
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 5);
}

// A FIFO or a device in the file's place: opening, reading and writing return
// at once (a child with an alarm turns a hang into a failure), values stay in
// memory and the special file stays as it was.
int UseSpecialFile(const std::filesystem::path& file, bool fifo) {
    ::alarm(20);
    IniFile ini(file);
    if (ini.ReadString("S", "k", "def") != "def") return 10;
    if (ini.WriteString("S", "k", "v")) return 11;
    if (ini.lastError().find("not a regular file") == std::string::npos) return 12;
    if (ini.ReadString("S", "k", "") != "v") return 13;
    ini.Reload();
    if (ini.ReadString("S", "k", "") != "v") return 14;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return 15;
    // lstat looks at the link itself, not at its target. The device case must still be a symbolic
    // link; a file renamed into its place would show as a regular file.
    if (fifo ? !S_ISFIFO(st.st_mode) : !S_ISLNK(st.st_mode)) return 16;
    return 0;
}

TEST_F(IniFileTest, AFifoOrADeviceInPlaceOfTheFileIsNeitherReadNorReplaced) {
    const auto fifo = dir_ / "fifo.ini";
    // An ordinary open of a FIFO for reading waits for a writer, and there is none here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(test::RunInChild([&] { return UseSpecialFile(fifo, true); }), 0);
    const auto device = dir_ / "device.ini";
    // /dev/zero has no end, so reading it to the end would not finish.
    std::filesystem::create_symlink("/dev/zero", device);
    EXPECT_EQ(test::RunInChild([&] { return UseSpecialFile(device, false); }), 0);
}

TEST_F(IniFileTest, AReadOnlyFileIsKeptAndItsValuesStayInMemory) {
    WriteFileBytes(file_, "[S]\nold=1\n");
    // The folder stays writable, so renaming a new file into place would succeed despite mode
    // 0444. The refusal therefore has to come from IniFile looking at the mode, and that holds for
    // root as well.
    ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
    IniFile ini(file_);
    EXPECT_TRUE(ini.WriteString("S", "old", "1"));  // nothing to change
    EXPECT_FALSE(ini.WriteString("S", "new", "2"));
    EXPECT_NE(ini.lastError().find("read-only"), std::string::npos) << ini.lastError();
    EXPECT_EQ(ini.ReadString("S", "new", ""), "2");
    EXPECT_EQ(ReadFileBytes(file_), "[S]\nold=1\n");
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    ASSERT_EQ(::chmod(file_.c_str(), 0644), 0);  // writable again: the kept value goes with the next write
    EXPECT_TRUE(ini.WriteString("S", "later", "3"));
    EXPECT_EQ(ReadFileBytes(file_), "[S]\nold=1\nnew=2\nlater=3\n");
}

TEST_F(IniFileTest, ManySectionsCostWorkInProportionToTheirNumber) {
    // Comparing each pair of sections would take about 80000 x 80000 / 2 = 3.2 billion
    // comparisons; the limit below is 800000.
    constexpr int Sections = 80000;
    std::string text;
    for (int i = 0; i < Sections; ++i) text += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    WriteFileBytes(file_, text);
    const std::uint64_t before = testing_hooks::IniNameComparisons();
    IniFile ini(file_);
    EXPECT_EQ(ini.ReadInteger("s79999", "K", -1), 79999);
    EXPECT_EQ(ini.ReadSections().size(), static_cast<std::size_t>(Sections));
    EXPECT_TRUE(ini.WriteInteger("S40000", "k", -5));
    EXPECT_TRUE(ini.WriteInteger("New", "k", 1));
    const std::uint64_t comparisons = testing_hooks::IniNameComparisons() - before;
    // Two reads of the file and a write: a few comparisons per section, not one per pair of sections.
    EXPECT_LT(comparisons, 10u * Sections);
    IniFile again(file_);
    EXPECT_EQ(again.ReadInteger("S40000", "k", 0), -5);
    EXPECT_EQ(again.ReadInteger("S39999", "k", 0), 39999);
    EXPECT_EQ(again.ReadSections().back(), "New");
}

TEST_F(IniFileTest, TheFirstWriteRemovesOnlyStaleTemporariesOfThisFile) {
    // A child that has ended and been waited for gives a process number with no running process
    // behind it.
    const pid_t dead = test::StartChild([] { return 0; });
    ASSERT_EQ(test::WaitChild(dead), 0);
    const std::string self = std::to_string(::getpid()), gone = std::to_string(dead);
    const std::string name = file_.filename().string();
    // The names consist of the file name, ".tmp.", the writer's process number and a further
    // number. The first names the ended child; the second names this live process and turns stale
    // when its time is set back below.
    const std::vector<std::string> stale = {name + ".tmp." + gone + ".0", name + ".tmp." + self + ".9"};
    // Each name misses one condition: the writer lives and the file is recent, "x" is no process
    // number, the ini file is another one, or the final number is absent.
    const std::vector<std::string> kept = {name + ".tmp." + self + ".3", name + ".tmp.x.0",
                                           "other.ini.tmp." + gone + ".0", name + ".tmp." + gone};
    for (const auto& f : stale) WriteFileBytes(dir_ / f, "[half");
    for (const auto& f : kept) WriteFileBytes(dir_ / f, "[half");
    // The one of a live writer (this process) counts as stale once it is an hour old.
    const auto hoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    std::filesystem::last_write_time(dir_ / stale[1], hoursAgo);

    IniFile ini(file_);
    EXPECT_TRUE(ini.WriteInteger("S", "k", 1));
    for (const auto& f : stale) EXPECT_FALSE(std::filesystem::exists(dir_ / f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(std::filesystem::exists(dir_ / f)) << f;
    EXPECT_EQ(ReadFileBytes(file_), "[S]\nk=1\n");
}

int WriteMany(const std::filesystem::path& file, const std::string& prefix, int count) {
    // Each process has an object of its own, so the writers meet only in the file.
    IniFile ini(file, {"Shared"});
    for (int i = 0; i < count; ++i)
        if (!ini.WriteInteger("Shared", prefix + std::to_string(i), i)) return 1;
    return 0;
}

TEST_F(IniFileTest, TwoProcessesWritingOneSectionLoseNothing) {
    constexpr int Count = 300;
    IniFile seed(file_);
    seed.WriteString("Other", "keep", "yes");
    const pid_t a = test::StartChild([&] { return WriteMany(file_, "a", Count); });
    const pid_t b = test::StartChild([&] { return WriteMany(file_, "b", Count); });
    EXPECT_EQ(WriteMany(file_, "p", Count), 0);  // and this process as a third writer
    EXPECT_EQ(test::WaitChild(a), 0);
    EXPECT_EQ(test::WaitChild(b), 0);
    IniFile check(file_);
    // A missing key reads as -1, which equals no i, so only intact values are counted: 3 x 300 =
    // 900.
    int found = 0;
    for (const char* prefix : {"a", "b", "p"})
        for (int i = 0; i < Count; ++i)
            found += check.ReadInteger("Shared", prefix + std::to_string(i), -1) == i;
    EXPECT_EQ(found, 3 * Count);
    // Catches duplicate or stray keys, which the count above would not notice.
    EXPECT_EQ(check.ReadSection("Shared").size(), 3u * Count);
    EXPECT_EQ(check.ReadString("Other", "keep", ""), "yes");
}

TEST_F(IniFileTest, AReaderNeverSeesAHalfWrittenFile) {
    IniFile ini(file_);
    // Both keys must be in the file before the reader starts, or its first look would fail.
    ini.WriteString("S", "first", "1");
    ini.WriteString("S", "last", "1");
    const pid_t reader = test::StartChild([&] {
        for (int i = 0; i < 2000; ++i) {
            // Reads the raw bytes without going through IniFile, so the text is whole only if a
            // write replaces the file in one step.
            const std::string text = ReadFileBytes(file_);
            // An empty or cut file fails here: the text must open with first=1 and contain the
            // complete last=1 line.
            if (text.rfind("[S]\nfirst=1\n", 0) != 0 || text.find("last=1\n") == std::string::npos) return 1;
        }
        return 0;
    });
    const std::string filler(200, 'x');
    // The stored value stays "1" both times, so the reader's check of the opening lines holds
    // throughout.
    for (int i = 0; i < 300; ++i) ini.WriteString("S", "first", i % 2 ? "1" : "1 ");  // trimmed: "1" again
    // The value alternates between 201 and 200 characters, so the file's size changes with each
    // write.
    for (int i = 0; i < 300; ++i) ini.WriteString("S", "middle", i % 2 ? filler : filler + "y");
    EXPECT_EQ(test::WaitChild(reader), 0);
}

}  // namespace
}  // namespace velquor
