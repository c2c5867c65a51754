// How wide a graph window may be beside the main window's control bar.

#include <gtest/gtest.h>

#include "core/host/GraphHost.h"

namespace velquor {
namespace {

TEST(ChildWidthLimit, OnlyABarParkedAtTheRightEdgeLimitsTheChildren) {
    struct Case {
        bool visible;
        int barLeft, barWidth, mainWidth, limit;
    };
    const Case cases[] = {
        {true, 850, 140, 1000, 850},  // parked right: main - bar - 10
        {true, 761, 140, 1000, 850},  // just inside the last 100 pixels
        {true, 760, 140, 1000, 0},    // on the 100-pixel line: not parked
        {true, 10, 140, 1000, 0},     // at the left
        {false, 850, 140, 1000, 0},   // hidden
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChildWidthLimitBeside(c.visible, c.barLeft, c.barWidth, c.mainWidth), c.limit) << c.barLeft;
}

}  // namespace
}  // namespace velquor
