#pragma once
// What "Time Data Values" lists: sixteen consecutive samples of the Scope
// data or of the impulse responses from a scroll position (eight samples
// per step), with their times in milliseconds and a colour swatch each.

#include <array>
#include <cstdint>
#include <string>

#include "graphs/TimeMapping.h"
#include "platform/math/Extended.h"

namespace velquor {

struct TimeValuesRow {
    int Sample = 0;
    std::string Time;    // ms, fixed, 8 decimals
    std::string Value1;  // channel 1 (or mono), fixed, 10 decimals
    std::string Value2;  // channel 2; zeros in mono
    std::uint8_t R = 0, G = 0, B = 0;
};

struct TimeValuesTable {
    std::string Caption;
    std::string Header1, Header2;
    std::string TopLabel, MiddleLabel, BottomLabel;
    int ScrollMax = 0;
    int Position = 0;
    std::array<TimeValuesRow, 16> Rows;
};

// The scroll range counts bits per sample, not bytes: samples per channel / 8 - 2.
int TimeValuesScrollMax(const TimeFormat& format);

// kind 0 lists ScopeData, 1 the impulse responses. A scaleMax of 0 is taken
// as 1 (and left so in scaleMax).
TimeValuesTable ComputeTimeValues(int kind, const TimeFormat& format, Extended& scaleMax, int scrollPosition);

}  // namespace velquor
