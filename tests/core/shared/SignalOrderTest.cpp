#include <gtest/gtest.h>

#include "core/shared/SettingsStore.h"
#include "core/shared/SignalOrder.h"

namespace velquor {
namespace {

struct InputFormat {
    int channels, bits, bytes;
};

void setInput(InputFormat f) {
    PcmInChannels = f.channels;
    PcmInBits = f.bits;
    PcmInBytesInBuffer = f.bytes;
}

// The MLS types 0..19 are checked against the MLS library's own table
// (tests/core/signal/PrelithBindingTest.cpp).

TEST(SignalOrder, OtherTypesFollowTheInputLength) {
    MLSType = 20;
    EnabCustomSignWAV = EnabCustomSignFr5 = EnabCustomSignFr6 = false;
    struct Case { InputFormat in; int type, expected; };
    const Case cases[] = {
        {{1, 16, 16384}, 20, 13},   // 8192 samples
        {{2, 16, 65536}, 20, 14},   // 16384 per channel
        {{2, 16, 131072}, 21, 13},  // 32768 per channel: limited
        {{1, 24, 3 * 16384}, 22, 14},
        {{1, 32, 4 * 4096}, 23, 12},  // past 22 behaves like 20..22
        {{1, 16, 363}, 20, 8},         // 181.5 samples: log2 is 7.504, of 181 it would be 7.4998
    };
    for (const Case& c : cases) {
        setInput(c.in);
        EXPECT_EQ(SignalOrderOfType(c.type), c.expected) << c.in.channels << "ch " << c.in.bytes;
    }
}

TEST(SignalOrder, LongCustomSignalsKeepTheirLength) {
    setInput({1, 16, 131072});  // 65536 samples
    MLSType = 22;
    EnabCustomSignFr5 = EnabCustomSignFr6 = false;
    EnabCustomSignWAV = true;
    EXPECT_EQ(SignalOrderOfType(22), 16);
    EnabCustomSignWAV = false;  // sines only
    EXPECT_EQ(SignalOrderOfType(22), 13);
    EnabCustomSignFr6 = true;  // ramp
    EXPECT_EQ(SignalOrderOfType(22), 16);
    MLSType = 2;  // the current type decides, not the one asked about
    EXPECT_EQ(SignalOrderOfType(22), 13);
    EnabCustomSignFr6 = false;
}

TEST(SignalOrder, DamagedInputSettingsDoNotBreakTheOrder) {
    setInput({1, 0, 0});
    EXPECT_EQ(SignalOrderOfType(20), 0);
}

TEST(WeighWindowName, EveryPairOfTheTable) {
    const char* expected[7][3] = {
        {"Rectangular", "Rectangular", "Rectangular"},
        {"Full-Bartlett", "Left-Bartlett", "Right-Bartlett"},
        {"Full-B-H", "Left-B-H", "Right-B-H"},
        {"Full-Hanning", "Left-Hanning", "Right-Hanning"},
        {"Full-Hamming", "Left-Hamming", "Right-Hamming"},
        {"Full-Blackman", "Left-Blackman", "Right-Blackman"},
        {"Adrienne", "Adrienne", "Adrienne"},
    };
    for (int w = 0; w < 7; ++w)
        for (int k = 0; k < 3; ++k) {
            CurrentWindowName = "previous";
            SetWeighWindowName(w, k);
            EXPECT_EQ(CurrentWindowName, expected[w][k]);
        }
}

TEST(WeighWindowName, UnknownPairLeavesNameUnchanged) {
    CurrentWindowName = "Left-B-H";
    SetWeighWindowName(7, 0);
    SetWeighWindowName(2, 3);
    SetWeighWindowName(-1, 0);
    EXPECT_EQ(CurrentWindowName, "Left-B-H");
}

}  // namespace
}  // namespace velquor
