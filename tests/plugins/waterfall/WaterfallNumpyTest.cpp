// Slice levels as the waterfall draws them, against numpy's transform of the
// same samples with the "Water-" window computed afresh from its formulas
// (waterfall_numpy_reference.py).

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "PythonReference.h"
#include "plugins/waterfall/WaterfallPainter.h"
#include "tests/support/QtTestApp.h"

namespace velquor::tessaly {
namespace {

// One "slice" line of the table. levels[i] is the decibel level of bin firstBin + i.
struct ReferenceSlice {
    int points = 0, index = 0, sliceStart = 0, firstBin = 0;
    std::vector<double> levels;
};

struct Reference {
    std::vector<Extended> response;
    int rate = 0, selStart = 0, selEnd = 0, slices = 0, dpoints = 0, minHz = 0, maxHz = 0;
    std::string hostWindow;
    // The slices to compare, in the order of the table; slices without the underscore is the
    // setting handed to the painter.
    std::vector<ReferenceSlice> slices_;
    std::string error;
};

// Runs the script and reads its table line by line, the first word telling the kind of line; a
// line with another first word is skipped. Failures come back in error instead of being asserted
// here, so the test must check it before using the rest.
Reference Load() {
    Reference r;
    const auto path =
        test::RunPythonReference("tests/plugins/waterfall/waterfall_numpy_reference.py", "waterfall_numpy.txt", r.error);
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream in(line);
        std::string tag, attack, gain;
        int count = 0;
        in >> tag;
        if (tag == "response") {
            in >> count;
            r.response.resize(static_cast<std::size_t>(count));
            for (Extended& v : r.response) {
                std::string word;
                in >> word;
                // strtold also takes hexadecimal floating-point text, which stream extraction into
                // a number does not read dependably.
                v = std::strtold(word.c_str(), nullptr);
            }
        } else if (tag == "setup") {
            in >> r.rate >> r.selStart >> r.selEnd >> r.slices >> r.dpoints >> attack >> r.hostWindow >> gain >>
                r.minHz >> r.maxHz;
        } else if (tag == "slice") {
            ReferenceSlice s;
            in >> s.points >> s.index >> s.sliceStart >> s.firstBin >> count;
            s.levels.resize(static_cast<std::size_t>(count));
            for (double& v : s.levels) in >> v;
            r.slices_.push_back(std::move(s));
        }
    }
    // An error of the script itself is kept, as it says more. A file that could not be opened
    // gives no lines, so its empty response is caught here as well.
    if (r.error.empty() && (r.response.empty() || r.slices_.size() != 8)) r.error = "incomplete table " + path.string();
    return r;
}

TEST(WaterfallNumpy, DrawnSliceLevelsMatchWithinAHundredthOfADecibel) {
    test::TestApp();  // the slices draw text
    const Reference ref = Load();
    ASSERT_TRUE(ref.error.empty()) << ref.error;
    WaterfallInput in;
    in.sampleRate = ref.rate;
    in.hostWindowName = ref.hostWindow;
    in.bank = ref.response;
    in.selection = {true, ref.selStart, 0, ref.selEnd};
    QImage picture(573, 313, QImage::Format_RGB32);
    WaterfallPainter painter;
    for (const ReferenceSlice& slice : ref.slices_) {
        SCOPED_TRACE(std::to_string(slice.points) + " points, slice " + std::to_string(slice.index));
        WaterfallSettings s;
        // Turns the length back into the item that selects it: 1024 points have order 10, hence
        // item 10 - MinSliceOrder. The check of Points() below proves that the painter arrived at
        // the same length.
        s.fftItem = static_cast<int>(std::log2(slice.points)) - MinSliceOrder;
        s.windowItem = 1;  // Water-Half-B-H
        s.attack = 100;    // 0.1 ms
        s.slices = ref.slices;
        s.dpoints = ref.dpoints;
        s.minFreq = ref.minHz;
        s.maxFreq = ref.maxHz;
        Canvas canvas(picture);
        // One painter draws the whole table, so the slices are drawn in the table's order; index 0
        // has its own call, which takes no index.
        if (slice.index == 0)
            painter.FirstSlice(canvas, s, in);
        else
            painter.StackSlice(canvas, s, in, slice.index);
        ASSERT_EQ(painter.Spectrum().Points(), slice.points);
        // The drawn bins k = BinLo .. BinHi - 1 and their right neighbours.
        const BinSpan bins = DrawnBins(s.minFreq, s.maxFreq, Extended(ref.rate) / slice.points, true);
        ASSERT_EQ(bins.first, slice.firstBin);
        // bins.end is itself the last right neighbour, hence the + 1: bins 3 to 9 are drawn with
        // first = 3 and end = 10, and the table then holds 8 levels, for bins 3 to 10.
        ASSERT_EQ(bins.end - bins.first + 1, static_cast<int>(slice.levels.size()));
        const Extended gain = CoherentGain(ref.hostWindow);
        // The largest deviation of the slice is collected first, so a mismatch is reported once
        // for each slice and not for each bin.
        double worst = 0;
        for (std::size_t i = 0; i < slice.levels.size(); ++i) {
            const int k = bins.first + static_cast<int>(i);
            const double level = static_cast<double>(BinLevelDB(painter.Spectrum().Bin(k), slice.points, gain));
            worst = std::max(worst, std::fabs(level - slice.levels[i]));
        }
        EXPECT_LE(worst, 0.01);
    }
}

}  // namespace
}  // namespace velquor::tessaly
