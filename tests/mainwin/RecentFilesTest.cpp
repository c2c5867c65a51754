// The recent-file list: its rules, its menu entries under File/Exit and a reload.

#include <sys/resource.h>

#include <csignal>

#include <QAction>
#include <QMenu>

#include "core/shared/SettingsStore.h"
#include "dialogs/FileOperations.h"
#include "mainwin/MRUFiles.h"
#include "mainwin/MainValues.h"
#include "mainwin/RecentFilesMenu.h"
#include "tests/mainwin/MainWindowFixture.h"

namespace velquor::test {

namespace {

// Both ends are included: Names(2, 10) gives nine paths, /data/f2.wav to /data/f10.wav, in rising
// order.
std::vector<std::string> Names(int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back("/data/f" + std::to_string(i) + ".wav");
    return v;
}

// The captions of the File menu from "E&xit" on.
std::vector<std::string> CaptionsAfterExit(QMenu* menu) {
    std::vector<std::string> out;
    bool after = false;
    for (QAction* a : menu->actions()) {
        // Found by object name, so the caption may change. The exit item itself is left out of the
        // result.
        if (a->objectName() == "FileExitItem") {
            after = true;
            continue;
        }
        if (after) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    }
    return out;
}

}  // namespace

TEST(MRUFiles, AddMovesDuplicatesUpInAnyCaseAndKeepsNine) {
    struct Case {
        const char* what;
        std::vector<std::string> adds;
        std::vector<std::string> expected;
    };
    // Adding f1 to f10 puts each new name on top and pushes f1 out, which leaves f10 down to f2.
    std::vector<std::string> nineNewestFirst = Names(2, 10);
    std::reverse(nineNewestFirst.begin(), nineNewestFirst.end());
    const std::vector<Case> cases = {
        {"tenth drops the oldest", Names(1, 10), nineNewestFirst},
        {"duplicate in another case moves up", {"/d/A.wav", "/d/b.wav", "/D/a.WAV"}, {"/D/a.WAV", "/d/b.wav"}},
        {"empty name changes nothing", {"/d/a.wav", ""}, {"/d/a.wav"}},
    };
    for (const Case& c : cases) {
        // A new list for each case, so no entries carry over. In the duplicate case "/D/a.WAV"
        // replaces "/d/A.wav" and takes the top place in its new spelling, above "/d/b.wav".
        TMRUFiles mru;
        for (const std::string& f : c.adds) mru.AddFile(f);
        EXPECT_EQ(mru.Entries(), c.expected) << c.what;
    }
    TMRUFiles mru;
    for (const std::string& f : Names(1, 9)) mru.AddFile(f);
    mru.SetMaxEntries(4);  // trims as AddFile does: three are left
    // The trim happens in SetMaxEntries itself; no further AddFile is needed.
    EXPECT_EQ(mru.Entries().size(), 3u);
}

TEST(MRUFiles, SplitFilePathTable) {
    struct Case {
        const char* path;
        const char *folder, *name, *ext;
    };
    // The last two rows pin the edge cases. Without a slash the folder is the whole name, and
    // without a dot the extension is the whole path, so "/x" gives an empty folder and the
    // extension "/x".
    for (const Case& c : {Case{"/data/room/a.ire", "/data/room", "a.ire", "ire"},
                          Case{"plain.wav", "plain.wav", "plain.wav", "wav"}, Case{"/x", "", "x", "/x"}}) {
        std::string folder, name, ext;
        SplitFilePath(c.path, folder, name, ext);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
}

TEST(MRUFiles, FileRoundTripKeepsOrderAndLength) {
    TempDir dir;
    TMRUFiles mru;
    mru.SaveToFile(dir / "none.txt");
    EXPECT_FALSE(std::filesystem::exists(dir / "none.txt")) << "an empty list made a file";
    for (const std::string& f : Names(1, 9)) mru.AddFile(f);
    mru.SaveToFile(dir / "MRU Files.txt");
    // The added lines end once in CRLF and once in LF, and both must load without stray
    // characters. The saved list has to end in a line break too, or "/extra/10.wav" would be glued
    // to its ninth entry.
    WriteFileBytes(dir / "long.txt", ReadFileBytes(dir / "MRU Files.txt") + "/extra/10.wav\r\n/extra/11.wav\n");
    TMRUFiles back;
    back.LoadFromFile(dir / "long.txt");  // read as it stands, not trimmed
    ASSERT_EQ(back.Entries().size(), 11u);
    // The saved order is newest first, f9 to f1, which is why index 8 below is f1.
    EXPECT_EQ(std::vector<std::string>(back.Entries().begin(), back.Entries().begin() + 9), mru.Entries());
    EXPECT_EQ(back.Entries()[9], "/extra/10.wav");
    // Numbered captions carry the number up to the tenth entry (a loaded list is not trimmed).
    back.SetNumbered(true);
    // Indexes count from 0 and the shown numbers from 1. Index 10 is past the numbered range and
    // gets two blanks instead.
    EXPECT_EQ(back.Caption(8), "&9 /data/f1.wav");
    EXPECT_EQ(back.Caption(9), "&10 /extra/10.wav");
    EXPECT_EQ(back.Caption(10), "  /extra/11.wav");
}

// A save that cannot finish (here the file-size limit stops it after 64 bytes, as a full
// disk or a kill would) leaves the list saved before whole.
TEST(MRUFiles, ASaveCutShortKeepsTheListSavedBefore) {
    TempDir dir;
    const auto file = dir / "MRU Files.txt";
    TMRUFiles before;
    for (const std::string& f : Names(1, 3)) before.AddFile(f);
    before.SaveToFile(file);
    const std::string saved = ReadFileBytes(file);

    TMRUFiles longer;
    // Each path is 52 characters long, so nine of them come to at least 468 bytes, far over the
    // limit of 64.
    for (const std::string& f : Names(1, 9)) longer.AddFile(f + std::string(40, 'x'));
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process. Ignored, it lets the write past the limit fail with
    // an error that the save can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, because an unprivileged process can raise that again up to
    // the hard limit.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so the save is the only work done under it. The limit
    // is lifted before the signal handler is put back.
    longer.SaveToFile(file);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(ReadFileBytes(file), saved);
    size_t leftovers = 0;
    // The comparison adds 1 for each directory entry other than the list itself.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) leftovers += e.path() != file;
    EXPECT_EQ(leftovers, 0u) << "a temporary stayed behind";
}

TEST_F(MainWindowTest, RecentFilesStandUnderExitAndAClickReloadsInTheirFolder) {
    startProgram();
    TMRUFiles& mru = *main_->MRUFiles;
    // The list beside the built program holds what a user of that build opened: start without it.
    mru.LoadFromFile(temp_.path() / "no list.txt");
    // An empty list still leaves a separator and the option in the menu.
    EXPECT_EQ(CaptionsAfterExit(main_->FileMenu), (std::vector<std::string>{"-", "MRU Files - Show Open Dialog"}));
    mru.AddFile("/data/R&D/first.ire");
    mru.AddFile("/data/second.wav");
    // Newest first, with a second separator once there are entries. The "&" of the folder is
    // doubled, since Qt would otherwise take it as the mark of a shortcut key.
    EXPECT_EQ(CaptionsAfterExit(main_->FileMenu),
              (std::vector<std::string>{"-", "/data/second.wav", "/data/R&&D/first.ire", "-",
                                        "MRU Files - Show Open Dialog"}));
    mru.SetNumbered(true);
    EXPECT_EQ(mru.Caption(0), "&1 /data/second.wav");

    std::string preset, ext, folderDuringLoad;
    MainFormDialogs dialogs;
    // The folder is read inside the callback because it is changed only for the duration of the
    // load. The lambda holds references to the locals above, so they must outlive the click.
    dialogs.LoadRecentFile = [&](const std::string& p, const std::string& e) {
        preset = p;
        ext = e;
        folderDuringLoad = Settings().ReadString("CalibComp", "DefDataDir", "");
    };
    main_->SetDialogs(dialogs);
    // Differs from the entry's folder, so the check after the click can tell that the old value
    // was restored.
    Settings().WriteString("CalibComp", "DefDataDir", "/home/user/measurements");
    // Action names count from 0: MRUEntry1 is the second entry, first.ire.
    main_->findChild<QAction*>("MRUEntry1")->trigger();
    // The preset carries the bare file name behind its prefix; the folder reaches the loader
    // through DefDataDir alone.
    EXPECT_EQ(preset, "MRU+++first.ire");
    EXPECT_EQ(ext, "ire");
    EXPECT_EQ(folderDuringLoad, "/data/R&D");
    EXPECT_EQ(Settings().ReadString("CalibComp", "DefDataDir", ""), "/home/user/measurements");

    // The option flips and is stored.
    const bool before = MRUFilesShowOpenDialog1Checked;
    main_->Action("MRUFilesShowOpenDialog1")->trigger();
    EXPECT_EQ(MRUFilesShowOpenDialog1Checked, !before);
    // The old value is given as the default, so a key that was not stored fails the check.
    EXPECT_EQ(Settings().ReadBool("FOptions", "MRUFilesShowOpenDialog1Checked", before), !before);
}

TEST_F(MainWindowTest, TheListIsWrittenByFileExitOnly) {
    startProgram();
    const auto path = RecentFilesPath();
    // The list may already exist from earlier use of the build, so its bytes are kept for
    // comparison; a missing file counts as empty.
    const std::string kept = std::filesystem::exists(path) ? ReadFileBytes(path) : std::string();
    // Gives the list an unsaved change, so a write during close would show up in the bytes.
    main_->MRUFiles->AddFile(temp_.path().string() + "/one.wav");
    main_->close();  // not File/Exit
    EXPECT_EQ(std::filesystem::exists(path) ? ReadFileBytes(path) : std::string(), kept);
}

}  // namespace velquor::test
