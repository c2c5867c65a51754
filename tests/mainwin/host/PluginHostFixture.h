#pragma once
// A plug-in folder of its own for each test, filled with chosen variants of
// the test plug-in, an exchange block of this test process, a host window for
// close requests, scripted message boxes and a clean plug-in table.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/WindowMessages.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

// The host's application window as the close requests reach it.
class HostWindowStandIn : public MessageWindow {
protected:
    void onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override;
};

class PluginHostTest : public IsolatedEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Folder() const { return temp_ / "plugins"; }
    // Copies a built variant into the plug-in folder under the given file name.
    void Install(const std::string& variant, const std::string& asName = "");
    // An empty plug-in folder and table, as before a scan at start-up.
    void StartOver();
    static std::filesystem::path VariantPath(const std::string& variant);
    // Every message box text shown since the last call.
    std::vector<std::string> TakeMessages();

    // The test plug-in's report (CommandToPlug with code a), through a load of its own.
    struct Report {
        int b = 0, c = 0, d = 0;
    };
    Report Ask(const std::string& file, int code, int b = 0);

    HostWindowStandIn* hostWindow_ = nullptr;
};

}  // namespace velquor::test
