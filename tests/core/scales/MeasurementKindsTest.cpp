#include <gtest/gtest.h>

#include "core/scales/MeasurementKinds.h"
#include "tests/core/scales/ScalesFixture.h"

namespace velquor::test {
namespace {

using MeasurementKinds = ScalesTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(MeasurementKinds, SelectionKindsMapToTheirBanksWithoutMessage) {
    EXPECT_EQ(BankOfMeasurementKind(2), 0);
    EXPECT_EQ(BankOfMeasurementKind(4), 1);
    EXPECT_EQ(BankOfMeasurementKind(6), 2);
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(MeasurementKinds, PluginSlotUsesFirstToMainEntry) {
    PluginTable[20].ToMainScheme = {1, 255, 255, 255, 255};
    PluginTable[255].ToMainScheme = {4, 0, 255, 255, 255};
    EXPECT_EQ(BankOfMeasurementKind(20), 1);
    EXPECT_EQ(BankOfMeasurementKind(255), 4);
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(MeasurementKinds, KindWithoutBankReportsAndFallsBackToBankZero) {
    PluginTable[30].ToMainScheme = {255, 1, 1, 1, 1};  // none
    PluginTable[31].ToMainScheme = {7, 1, 1, 1, 1};    // not a bank: must never index DataBank
    PluginTable[32].ToMainScheme = {5, 1, 1, 1, 1};
    for (int kind : {0, 1, 3, 9, 30, 31, 32, 256, -1}) {
        testing_hooks::ClearShownMessages();
        EXPECT_EQ(BankOfMeasurementKind(kind), 0) << kind;
        EXPECT_THAT(Messages(), ElementsAre("RightBank ERROR")) << kind;
        EXPECT_EQ(testing_hooks::ShownMessages()[0].type, MsgType::Error);
        EXPECT_FALSE(KnownBankOfMeasurementKind(kind).has_value()) << kind;
    }
}

TEST_F(MeasurementKinds, Names) {
    PluginTable[42].ItemsYAxis = "Impedance";
    struct Case { int kind; const char* name; };
    for (const Case& c : {Case{2, "FFT Sel. Scope"}, Case{4, "FFT Sel. A IR"}, Case{6, "FFT Sel. B IR"},
                          Case{42, "Impedance"}, Case{3, "<Unknown>"}, Case{0, "<Unknown>"},
                          Case{256, "<Unknown>"}}) {
        std::string name = "stale";
        MeasurementKindName(c.kind, name);
        EXPECT_EQ(name, c.name) << c.kind;
    }
}

}  // namespace
}  // namespace velquor::test
