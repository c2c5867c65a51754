/*
 * Checks what dialogs get from the current host while no main window is set, and that a scoped
 * PluginFormsMinimized brackets a dialog's work with one Minimize and one Restore.
 */
#include <gtest/gtest.h>

#include "dialogs/DialogHost.h"
#include "tests/support/DialogHostDouble.h"

namespace velquor {
namespace {

TEST(DialogHost, WithoutMainWindowTheDialogsFindNoWindowsAndNoPlugins) {
    test::ClearDialogHost();
    DialogHost& none = CurrentDialogHost();
    none.CreateNewImp();
    EXPECT_FALSE(none.HasChildOfKind(1));
    EXPECT_EQ(none.ActiveChildKind(), -1);
    EXPECT_FALSE(none.OpenPlugin("x.so"));
    EXPECT_EQ(none.PluginGetMemoryAllocation("x.so"), -1);
}

TEST(DialogHost, PluginWindowsAreRestoredWhenTheDialogEnds) {
    test::DialogHostDouble host;
    SetDialogHost(&host);
    {
        // The inner block ends before the check, so the destructor's Restore is recorded by then.
        PluginFormsMinimized around;
        host.RefreshTimeWindows();
    }
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Minimize", "RefreshTime", "Restore"}));
    test::ClearDialogHost();
}

}  // namespace
}  // namespace velquor
