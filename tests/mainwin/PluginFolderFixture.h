#pragma once
// The main window with the real plug-in host over a plug-in folder of the
// test's own: the host's options are restored and the plug-in table emptied
// afterwards.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwin/MainPluginServices.h"
#include "mainwin/host/PluginCalls.h"
#include "tests/mainwin/MainWindowFixture.h"

namespace velquor::test {

class PluginFolderTest : public MainWindowTest {
protected:
    void TearDown() override;

    // Copies `files` from `from` into the test's plug-in folder and points the
    // host at it; call before startProgram, which scans it.
    void usePlugins(const std::filesystem::path& from, const std::vector<std::string>& files);
    // After startProgram: close requests reach the main window, and the
    // measurement-type choice is a stand-in naming `slot()` (without one, the
    // program's own dialog).
    void connectHost(std::function<int()> slot, std::function<void()> settings = {});

    std::unique_ptr<MainPluginServices> plugins_;

private:
    PluginHostOptions savedOptions_;
    bool optionsSaved_ = false;
};

}  // namespace velquor::test
