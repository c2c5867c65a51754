// Filtering in place and its undo, against sosfilt where the values matter.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ScipyReference.h"
#include "plugins/filterbanks/FilterChoice.h"
#include "plugins/filterbanks/FilterUndo.h"

namespace velquor::brennic {
namespace {

constexpr int Rate = 48000;
constexpr int N = 2047;

using Channel = std::vector<Extended>;

// A decaying tone after `delay` zero samples; the second channel differs.
Channel Response(int delay, Extended scale) {
    Channel x(N + 1, 0);
    for (int i = delay; i <= N; ++i) x[i] = scale * std::exp(-(i - delay) / 300.0L) * std::sin(0.05L * (i - delay) + 0.3L);
    return x;
}

struct Host {
    Channel left = Response(5, 1), right = Response(9, -0.5L);
};

IIRFilter Designed(const FilterControls& controls, int rate = Rate) {
    IIRFilter filter;
    ApplyFilterChoice(controls, rate, filter);
    filter.DesignFilter();
    filter.FilterResponse();
    return filter;
}

FilterControls ThirdOctave1000() {
    FilterControls c;
    c.bank = FilterBank::ThirdOctave;
    return c;
}

FilterActionResult Refresh(FilterUndo& undo, Host& host, bool enabled, const IIRFilter& filter, int n = N) {
    return undo.ActionNow(host.left, host.right, n, enabled, filter, Rate);
}

TEST(FilterUndo, CycleFiltersOnceAndUndoesBitExactly) {
    const IIRFilter filter = Designed(ThirdOctave1000());
    const Host original;
    Host host;
    FilterUndo undo;

    FilterActionResult r = Refresh(undo, host, false, filter);
    EXPECT_EQ(r.state, "TFFF");
    EXPECT_EQ(r.instruction, Instruction::CheckToFilter);
    EXPECT_FALSE(r.filtered);
    EXPECT_EQ(host.left, original.left);

    r = Refresh(undo, host, true, filter);
    EXPECT_EQ(r.state, "TFFF");
    EXPECT_TRUE(r.filtered);
    EXPECT_NE(host.left, original.left);
    const Host filtered = host;

    // The host sends the filtered data back: filtering starts again from the copy.
    r = Refresh(undo, host, true, filter);
    EXPECT_EQ(r.state, "FFFT");
    EXPECT_EQ(r.instruction, Instruction::UncheckToUndo);
    EXPECT_EQ(host.left, filtered.left);
    EXPECT_EQ(host.right, filtered.right);

    r = Refresh(undo, host, false, filter);
    EXPECT_EQ(r.state, "FFFT");
    EXPECT_FALSE(r.filtered);
    EXPECT_EQ(host.left, original.left);
    EXPECT_EQ(host.right, original.right);

    r = Refresh(undo, host, false, filter);
    EXPECT_EQ(r.state, "TFFF");
    EXPECT_EQ(r.instruction, Instruction::CheckToFilter);
}

TEST(FilterUndo, ChangedSettingsGiveTheOtherUndoStateAndStillNeverStack) {
    const IIRFilter first = Designed(ThirdOctave1000());
    FilterControls lowPass;
    lowPass.typeIndex = 0;
    lowPass.highFreq = 500;
    const IIRFilter second = Designed(lowPass);
    Host host, once;
    FilterUndo undo, reference;
    Refresh(undo, host, true, first);
    Refresh(undo, host, true, second);
    Refresh(reference, once, true, second);
    EXPECT_EQ(host.left, once.left);  // the second filter ran on the unfiltered copy
    const FilterActionResult r = Refresh(undo, host, true, second);
    EXPECT_EQ(r.state, "FFFF");
    EXPECT_EQ(r.instruction, Instruction::UncheckToUndo);
    EXPECT_EQ(host.left, once.left);
}

TEST(FilterUndo, PreDelayLongerThanAHundredSamplesIsStillToldApart) {
    const IIRFilter filter = Designed(ThirdOctave1000());
    Host host;
    host.left = Response(400, 1);
    host.right = Response(400, 2);
    const Host original = host;
    FilterUndo undo;
    Refresh(undo, host, true, filter);
    for (int i = 0; i <= 100; ++i) ASSERT_EQ(host.left[i], 0) << i;  // the old 100-sample sum saw nothing
    Refresh(undo, host, true, filter);
    const Host filteredOnce = host;
    Refresh(undo, host, true, filter);
    EXPECT_EQ(host.left, filteredOnce.left);
    Refresh(undo, host, false, filter);
    EXPECT_EQ(host.left, original.left);
    EXPECT_EQ(host.right, original.right);
}

TEST(FilterUndo, OnlyTheSecondChannelDiffersIsStillChangedData) {
    const IIRFilter filter = Designed(ThirdOctave1000());
    Host host;
    const Host original = host;
    FilterUndo undo;
    Refresh(undo, host, false, filter);
    host.right[N] += 1e-12L;
    const FilterActionResult r = Refresh(undo, host, false, filter);
    EXPECT_EQ(r.state, "FFFF");
    EXPECT_EQ(host.right, original.right);  // replaced by the saved copy
}

TEST(FilterUndo, AllZeroDataIsTTTTAndTheNextDataBecomesTheOriginal) {
    const IIRFilter filter = Designed(ThirdOctave1000());
    Host host;
    const Host measured = host;
    host.left.assign(N + 1, 0);
    host.right.assign(N + 1, -0.0L);
    FilterUndo undo;
    FilterActionResult r = Refresh(undo, host, false, filter);
    EXPECT_EQ(r.state, "TTTT");
    EXPECT_EQ(r.instruction, Instruction::Unchanged);
    EXPECT_EQ(undo.UnfilteredSum(), 0u);
    host = measured;
    r = Refresh(undo, host, false, filter);
    EXPECT_EQ(r.state, "TFFF");
    EXPECT_EQ(host.left, measured.left);
}

TEST(FilterUndo, CheckedOnTheFirstCallFiltersAtOnce) {
    const IIRFilter filter = Designed(ThirdOctave1000());
    Host host;
    FilterUndo undo;
    const FilterActionResult r = Refresh(undo, host, true, filter);
    EXPECT_TRUE(r.filtered);
    EXPECT_NE(undo.FilteredSum(), 0u);
    EXPECT_EQ(undo.FilteredSum(), Fingerprint(host.left, host.right, N));
    EXPECT_EQ(undo.LastN(), N);
}

TEST(FilterUndo, LegalityAtTheNyquistFrequency) {
    FilterControls lowPass;
    lowPass.typeIndex = 0;
    lowPass.highFreq = Rate / 2;
    FilterControls highPass;
    highPass.typeIndex = 1;
    highPass.lowFreq = Rate / 2;
    FilterControls thirdAbove = ThirdOctave1000();
    thirdAbove.thirdOctaveIndex = 29;  // 20000 Hz band reaches past 22050 Hz
    struct Case {
        const char* what;
        IIRFilter filter;
        int rate;
        std::string message;
    };
    const Case cases[] = {
        {"low-pass to Nyquist", Designed(lowPass), Rate, ""},
        {"high-pass from Nyquist", Designed(highPass), Rate,
         "ILLEGAL FILTER: Low-Cut Frequency is greater than Nyquist Frequency (24000 Hz)"},
        {"band above Nyquist", Designed(thirdAbove, 44100), 44100,
         "ILLEGAL FILTER: High-Cut Frequency is greater than Nyquist Frequency (22050 Hz)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        const Host original = host;
        FilterUndo undo;
        const FilterActionResult r = undo.ActionNow(host.left, host.right, N, true, c.filter, c.rate);
        EXPECT_EQ(r.illegalFilter, c.message);
        EXPECT_EQ(r.filtered, c.message.empty());
        if (!r.filtered) {
            EXPECT_EQ(host.left, original.left);
        }
    }
}

TEST(FilterUndo, ResponsesShorterThanTheDiscardedStartBecomeZeros) {
    FilterControls order16;
    order16.order = 16;
    const IIRFilter filter = Designed(order16);
    for (int n : {0, 1, 16, 17}) {
        Host host;
        const Host original = host;
        FilterUndo undo;
        Refresh(undo, host, true, filter, n);
        for (int i = 0; i <= n; ++i) EXPECT_EQ(host.left[i], 0) << n << " " << i;
        for (int i = 0; i <= n; ++i) EXPECT_EQ(host.right[i], 0) << n << " " << i;
        for (int i = n + 1; i <= N; ++i) ASSERT_EQ(host.left[i], original.left[i]) << "beyond N: " << n << " " << i;
    }
}

// The controls that give each sosfilt run of the reference its design.
std::map<std::string, FilterControls> ReferenceControls() {
    return {
        {"third25", {.bank = FilterBank::ThirdOctave, .thirdOctaveIndex = 0}},
        {"narrow16", {.prototypeIndex = 1, .order = 16, .lowFreq = 3000, .highFreq = 3001}},
        {"narrowlow16", {.order = 16, .lowFreq = 100, .highFreq = 102}},
        {"lp16", {.typeIndex = 0, .order = 16, .highFreq = 50}},
        {"hp7", {.typeIndex = 1, .prototypeIndex = 1, .order = 7, .ripple = 0.5L, .lowFreq = 2000}},
    };
}

// Filters the run's input (its first samples set to 1, which must be discarded)
// on channel 1 and -3 times it on channel 2, and compares with sosfilt two
// samples late, within 1e-9 of the output's peak.
void ExpectSosfiltTwoSamplesLate(const test::ReferenceDesign& d, const FilterControls& controls) {
    SCOPED_TRACE(d.Describe());
    const int rate = static_cast<int>(d.fs);
    const IIRFilter filter = Designed(controls, rate);
    ASSERT_EQ(filter.FilterOrder + 1, d.first);
    // The reference's edges went through a double.
    ASSERT_NEAR(double(filter.GetLowCut()), double(d.low), 1e-12 * double(d.low));
    ASSERT_NEAR(double(filter.GetHighCut()), double(d.high), 1e-12 * double(d.high));
    const int n = static_cast<int>(d.x.size()) - 1;
    Channel left = d.x, right(d.x.size());
    for (size_t i = 0; i < right.size(); ++i) right[i] = -3 * d.x[i];
    for (int i = 0; i < d.first; ++i) left[i] = right[i] = 1;  // discarded whatever they hold
    FilterUndo undo;
    ASSERT_TRUE(undo.ActionNow(left, right, n, true, filter, rate).filtered);
    Extended peak = 0, worstLeft = 0, worstRight = 0;
    for (Extended v : d.y) peak = std::max(peak, std::fabs(v));
    EXPECT_EQ(left[0], 0);
    EXPECT_EQ(left[1], 0);
    for (int i = 2; i <= n; ++i) {
        worstLeft = std::max(worstLeft, std::fabs(left[i] - d.y[i - 2]));
        worstRight = std::max(worstRight, std::fabs(right[i] + 3 * d.y[i - 2]));
    }
    EXPECT_LE(worstLeft / peak, 1e-9L);
    EXPECT_LE(worstRight / (3 * peak), 1e-9L);
}

TEST(FilterUndo, OutputIsSosfiltOfTheZeroedInputTwoSamplesLate) {
    const auto& table = test::ScipyReference();
    ASSERT_TRUE(table.error.empty()) << table.error;
    const auto controls = ReferenceControls();
    int runs = 0;
    for (const test::ReferenceDesign& d : table.designs) {
        if (d.first < 0) continue;
        ASSERT_TRUE(controls.count(d.name)) << d.name;
        ++runs;
        ExpectSosfiltTwoSamplesLate(d, controls.at(d.name));
    }
    EXPECT_EQ(runs, 5);
}

// "c:bank:band:type:prototype:order:ripple:low:high", the controls of a run.
FilterControls ControlsNamed(const std::string& name) {
    std::vector<std::string> parts;
    std::stringstream in(name);
    for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
    FilterControls c;
    if (parts.size() != 9) return c;
    c.bank = static_cast<FilterBank>(std::stoi(parts[1]));
    c.octaveIndex = c.thirdOctaveIndex = std::stoi(parts[2]);
    c.typeIndex = std::stoi(parts[3]);
    c.prototypeIndex = std::stoi(parts[4]);
    c.order = std::stoi(parts[5]);
    c.ripple = std::strtold(parts[6].c_str(), nullptr);
    c.lowFreq = std::stoi(parts[7]);
    c.highFreq = std::stoi(parts[8]);
    return c;
}

// Every band of both banks at three rates and every custom kind and order.
TEST(FilterUndo, EveryKindOfFilterIsSosfiltTwoSamplesLate) {
    const test::ReferenceTable table =
        test::LoadReference("tests/plugins/filterbanks/brennic_sosfilt_reference.py", "brennic_sosfilt.txt");
    ASSERT_TRUE(table.error.empty()) << table.error;
    int runs = 0;
    for (const test::ReferenceDesign& d : table.designs) {
        ASSERT_GE(d.first, 0) << d.name;
        ++runs;
        ExpectSosfiltTwoSamplesLate(d, ControlsNamed(d.name));
    }
    EXPECT_EQ(runs, 214);
}

}  // namespace
}  // namespace velquor::brennic
