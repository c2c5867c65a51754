#include "tests/mainwin/PluginFolderFixture.h"

#include "mainwin/MainValues.h"
#include "mainwin/host/PluginManager.h"

namespace velquor::test {

void PluginFolderTest::usePlugins(const std::filesystem::path& from, const std::vector<std::string>& files) {
    savedOptions_ = PluginHostSettings();
    optionsSaved_ = true;
    const std::filesystem::path folder = temp_ / "plugins";
    std::filesystem::create_directories(folder);
    for (const std::string& file : files) std::filesystem::copy_file(from / file, folder / file);
    PluginHostSettings().PluginFolder = folder;
    PluginHostSettings().Probe = {VQ_TEST_PROBE, 5000};
    ResetPluginTable();
    plugins_ = std::make_unique<MainPluginServices>();
}

void PluginFolderTest::connectHost(std::function<int()> slot, std::function<void()> settings) {
    plugins_->SetHostWindow(main_->MessageHandle());
    MainFormDialogs dialogs = main_->Dialogs();
    if (slot) dialogs.ChoiceMeasType = [slot] { SelectedMeasurementKind = slot(); };
    dialogs.Settings = std::move(settings);
    main_->SetDialogs(std::move(dialogs));
}

void PluginFolderTest::TearDown() {
    MainWindowTest::TearDown();
    plugins_.reset();
    ResetPluginTable();
    if (optionsSaved_) PluginHostSettings() = savedOptions_;
}

}  // namespace velquor::test
