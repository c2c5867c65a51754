/*
 * Gives each test a plug-in host of its own, with an isolated environment, a shared block named
 * after the process, an empty plug-in table and a window for messages. Tests copy plug-in variants
 * into the folder, drive the host's functions, then read the plug-in's answers through Ask and the
 * boxes shown through TakeMessages.
 */
#include "tests/mainwin/host/PluginHostFixture.h"

#include <unistd.h>

#include <cstdlib>

#include "tests/support/QtTestApp.h"
#include "mainwin/host/PluginCalls.h"
#include "mainwin/host/PluginManager.h"
#include "mainwin/host/PluginProbe.h"
#include "mainwin/host/SharedMemory.h"

namespace velquor::test {

void HostWindowStandIn::onMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
    if (message == 0x0420) HandlePluginCloseRequest(wParam, lParam);
}

void PluginHostTest::SetUp() {
    IsolatedEnvironment::SetUp();
    TestApp();
    // The process id keeps test processes running side by side off each other's block; it must be
    // set before the block is mapped.
    setenv("VQ_SHARED_BLOCK_SUFFIX", ("-hosttest-" + std::to_string(getpid())).c_str(), 1);
    std::filesystem::create_directories(Folder());
    PluginHostSettings().PluginFolder = Folder();
    // Room for a crashing plug-in to die under a sanitizer, whose report takes seconds.
    PluginHostSettings().Probe = {VQ_TEST_PROBE, 4000};
    ResetPluginTable();
    ASSERT_TRUE(MapSharedMemory());
    hostWindow_ = new HostWindowStandIn;
    SetPluginHostWindow(hostWindow_->handle());
    testing_hooks::ClearShownMessages();
}

void PluginHostTest::TearDown() {
    ResetPluginTable();
    UnmapSharedMemory();
    // The host lets go of the handle before the window behind it is deleted.
    SetPluginHostWindow(NoWindow);
    delete hostWindow_;
    hostWindow_ = nullptr;
    IsolatedEnvironment::TearDown();
}

void PluginHostTest::StartOver() {
    ResetPluginTable();
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directory(Folder());
}

std::filesystem::path PluginHostTest::VariantPath(const std::string& variant) {
    return std::filesystem::path(VQ_TEST_PLUGIN_DIR) / (variant + ".so");
}

void PluginHostTest::Install(const std::string& variant, const std::string& asName) {
    // An empty asName keeps the variant's own name. Installing over an existing file is allowed,
    // and a variant that does not exist throws.
    std::filesystem::copy_file(VariantPath(variant), Folder() / (asName.empty() ? variant + ".so" : asName),
                               std::filesystem::copy_options::overwrite_existing);
}

std::vector<std::string> PluginHostTest::TakeMessages() {
    std::vector<std::string> texts;
    for (const ShownMessage& m : testing_hooks::ShownMessages()) texts.push_back(m.text);
    testing_hooks::ClearShownMessages();
    return texts;
}

PluginHostTest::Report PluginHostTest::Ask(const std::string& file, int code, int b) {
    // b is both argument and first answer; c and d read 0 if the plug-in leaves them alone.
    int a = code, c = 0, d = 0;
    PluginCommandToPlug(file, a, b, c, d);
    return {b, c, d};
}

}  // namespace velquor::test
