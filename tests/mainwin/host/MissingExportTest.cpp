// Each of the 29 exports missing in turn: the host goes through a plug-in's
// whole life (scan, open, action, band values, self-test, boxes, view value,
// command, close) and stays up, naming the export where it reports one.

#include <algorithm>

#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/host/PluginCalls.h"
#include "mainwin/host/PluginDataExchange.h"
#include "mainwin/host/PluginManager.h"
#include "tests/mainwin/host/PluginHostFixture.h"

namespace velquor::test {
namespace {

// One case of the suite. The message is matched as a substring directly after the file name, so
// its leading space or colon counts: TestActionNow has neither and is expected as
// "p.soTestActionNow?".
struct MissingExport {
    const char* name;
    const char* message;  // the box naming it, after "p.so"; "" when the host stays silent
};

class MissingExportTest : public PluginHostTest, public ::testing::WithParamInterface<MissingExport> {};

TEST_P(MissingExportTest, HostStaysUpAndNamesItWhereItReports) {
    const MissingExport& e = GetParam();
    // The variant library is found by its export name but installed as p.so, so every case shares
    // one file name and the expected texts can start with it.
    Install(std::string("TestPluginNo") + e.name, "p.so");
    MLSLength = 1024;
    OrdineFFT = 10;
    ScanPlugins();
    // A plug-in the scan does not file in slot 200 has no life to go through, so the steps below
    // are skipped. The message checks still run, which is how the GetTag row is tested.
    const bool filed = PluginTable[200].FileName == "p.so";
    if (filed) {
        ASSERT_TRUE(OpenPlugin("p.so"));
        RunPluginAction("p.so", 200);
        PluginGetOctaveValues("p.so", 200, ThirdOctaveBandValues[0], OctaveBandValues[0]);
        TestPluginDataExchange("p.so");
        MinimizePluginForms();
        RestorePluginForms();
        // The view value for 2.5 + 1i comes back as 2.5 through the export, and as 0 when there is
        // no export to call.
        EXPECT_EQ(PluginGetPlugViewValue("p.so", {2.5, 1}, 200), std::string(e.name) == "GetPlugViewValue" ? 0 : 2.5L);
        // The command takes its four numbers by reference and may change them, so they have to be
        // variables.
        int a = 1, b = 2, c = 3, d = 4;
        PluginCommandToPlug("p.so", a, b, c, d);
        ClosePlugin(200);
        EXPECT_EQ(PluginTable[200].OpenCount, 0);
    }
    // Taking the messages also clears the host's list, so all three checks below work on this one
    // copy.
    const auto messages = TakeMessages();
    if (*e.message) {
        const std::string expected = std::string("p.so") + e.message;  // the file name, then the text
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                [&](const std::string& m) { return m.find(expected) != std::string::npos; }))
            << "no box \"" << expected << "\"";
    }
    // Further boxes are tolerated as long as each names the missing export; one about anything
    // else fails the case.
    for (const std::string& m : messages) EXPECT_NE(m.find(e.name), std::string::npos) << m;
    if (!*e.message) {
        EXPECT_TRUE(messages.empty());
    }
}

// The export name becomes the test's name suffix, so each must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Exports, MissingExportTest,
    ::testing::Values(
        MissingExport{"GetTag", ": GetTag gives slot -1"}, MissingExport{"GetValidate", ""},
        MissingExport{"GetName", ""}, MissingExport{"GetType", ""}, MissingExport{"GetOpenType", ""},
        MissingExport{"GetRefreshType", ""}, MissingExport{"GetDescription", ""}, MissingExport{"GetCopyright", ""},
        MissingExport{"GetVersion", ""}, MissingExport{"GetItemsYAxis", ""}, MissingExport{"GetItemsYScale", ""},
        MissingExport{"GetMaxYScale", ""}, MissingExport{"GetMinYScale", ""}, MissingExport{"GetOffsetYScale", ""},
        MissingExport{"GetMemoryAllocation", ""}, MissingExport{"OpenLocalForm", ""},
        MissingExport{"CloseLocalForm", ""}, MissingExport{"MinimizeLocalForm", ""},
        MissingExport{"RestoreLocalForm", ""}, MissingExport{"MainToPlugParam", " MainToPlugParam?"},
        MissingExport{"SetWindowInfoMode", " SetWindowInfoMode?"},
        MissingExport{"GetSharedMemoryScheme", " GetSharedMemoryScheme?"},
        MissingExport{"ShareMainToPlugin", " ShareMainToPlugin?"},
        MissingExport{"SharePluginToMain", " SharePluginToMain?"}, MissingExport{"ActionNow", " ActionNow?"},
        MissingExport{"TestActionNow", "TestActionNow?"}, MissingExport{"CommandToPlug", " CommandToPlug?"},
        MissingExport{"GetPlugViewValue", ""}, MissingExport{"GetOctaveValues", " GetOctaveValues?"}),
    [](const ::testing::TestParamInfo<MissingExport>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velquor::test
