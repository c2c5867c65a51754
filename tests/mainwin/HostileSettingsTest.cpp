// A settings file whose every key holds an absurd value: the program starts,
// refuses or runs the measurement, and keeps the keys it does not know.

#include <chrono>

#include "core/engine/Transport.h"
#include "core/shared/SettingsStore.h"
#include "core/windows/InfoWin.h"
#include "tests/mainwin/MainWindowFixture.h"

namespace velquor::test {

namespace {

class HostileSettingsTest : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostileSettingsTest, EveryKeyAbsurdStillStartsMeasuresAndKeepsForeignKeys) {
    for (const SettingKey& k : LoadSettingsKeys()) Settings().WriteString(k.section, k.key, GetParam());
    for (const char* section : {"PCM_IN", "PCM_OUT"})
        for (const char* key : {"Channels", "Sampling Frequency", "Bits", "Bytes in Buffer"})
            Settings().WriteString(section, key, GetParam());
    Settings().WriteString("SimulatedCard", "Model", GetParam());
    Settings().WriteString("Someone Else", "Kept", "as written");
    startProgram(SimulatedClock::Fast);
    InfoWin->show();
    for (int attempt = 0; attempt < 2; ++attempt) {
        main_->SampAndMLS();
        EXPECT_TRUE(pumpUntil([] { return !Recording && !Playing; }, std::chrono::seconds(20)))
            << "the cycle never ended";
    }
    Settings().Reload();
    EXPECT_EQ(Settings().ReadString("Someone Else", "Kept", ""), "as written");
}

INSTANTIATE_TEST_SUITE_P(Values, HostileSettingsTest,
                         ::testing::Values("2147483647", "-2147483648", "99999999999999999999", "nan"));

}  // namespace
}  // namespace velquor::test
