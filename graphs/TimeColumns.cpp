/*
 * Reduces sample data to one signed peak per pixel column. SamplesOfColumn turns a column number
 * into a sample range, and a running-extremes helper scans that range for its peak. Measured data
 * goes through ColumnPeaks or StereoColumnPeaks, which follow the view's scroll position; the
 * generator wave is decoded from raw bytes and ignores it.
 */
#include "graphs/TimeColumns.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberFormat.h"

namespace velquor {

namespace {

// Running extremes of a column; the larger magnitude wins, the earlier on a tie.
struct Extremes {
    Extended Max = 0, Min = 0;
    int MaxAt = 0, MinAt = 0;
    bool Any = false;

    void Start(Extended x, int i) {
        Max = Min = x;
        MaxAt = MinAt = i;
        Any = true;
    }
    // Add relies on an earlier Start, because it does not set Any and Peak gives 0 without it. The
    // strict comparisons keep the position of the first of equal samples.
    void Add(Extended x, int i) {
        if (x > Max) {
            Max = x;
            MaxAt = i;
        } else if (x < Min) {
            Min = x;
            MinAt = i;
        }
    }
    // Gives the extreme with its sign, so 3 and -5 yield -5. With 5 at sample 7 and -5 at sample
    // 2, the earlier -5 is taken.
    Extended Peak() const {
        if (!Any) return 0;
        const Extended a = std::fabs(Max), b = std::fabs(Min);
        if (a > b) return Max;
        if (b > a) return Min;
        return MaxAt <= MinAt ? Max : Min;
    }
};

std::int64_t RoundDiv50(std::int64_t value) { return Round(static_cast<Extended>(value) / 50); }

}  // namespace

ColumnSamples SamplesOfColumn(const TimeView& view, int column) {
    ColumnSamples c;
    c.First = static_cast<int>(RoundDiv50(column * view.Z + view.S));
    // A column ends one sample before the next begins, so wide columns neither overlap nor skip:
    // with Z 120 and S 0, columns 0, 1 and 2 take samples 0-1, 2-4 and 5-6.
    c.Last = static_cast<int>(RoundDiv50((column + 1) * view.Z + view.S)) - 1;
    // With Z 10 and S 0 the range of column 0 would be 0..-1; it is widened to sample 0, so
    // neighbouring columns repeat a sample.
    if (c.Last < c.First) c.Last = c.First;
    return c;
}

Extended LargestMagnitude(const Extended* data, int stride, int first, int last) {
    Extremes e;
    e.Start(data[static_cast<std::ptrdiff_t>(first) * stride], first);
    for (int i = first + 1; i <= last; ++i) e.Add(data[static_cast<std::ptrdiff_t>(i) * stride], i);
    return e.Peak();
}

std::vector<Extended> ColumnPeaks(const Extended* data, int stride, int offset, int length, const TimeView& view,
                                  int firstColumn, int lastColumn) {
    std::vector<Extended> peaks;
    peaks.reserve(static_cast<std::size_t>(std::max(0, lastColumn - firstColumn + 1)));
    for (int v = firstColumn; v <= lastColumn; ++v) {
        const ColumnSamples c = SamplesOfColumn(view, v);
        // Stopping rather than skipping keeps element k equal to column firstColumn + k.
        if (c.First >= length || c.First < 0) break;
        peaks.push_back(LargestMagnitude(data + offset, stride, c.First, std::min(c.Last, length - 1)));
    }
    return peaks;
}

void StereoColumnPeaks(const Extended* data, int length, const TimeView& view, int firstColumn, int lastColumn,
                       std::vector<Extended>& left, std::vector<Extended>& right) {
    left.clear();
    right.clear();
    for (int v = firstColumn; v <= lastColumn; ++v) {
        const ColumnSamples c = SamplesOfColumn(view, v);
        if (c.First >= length || c.First < 0) break;
        const int last = std::min(c.Last, length - 1);
        Extremes l, r;
        const Extended* p = data + 2 * static_cast<std::ptrdiff_t>(c.First);
        l.Start(p[0], c.First);
        r.Start(p[1], c.First);
        for (int i = c.First + 1; i <= last; ++i) {
            p += 2;
            l.Add(p[0], i);
            r.Add(p[1], i);
        }
        left.push_back(l.Peak());
        right.push_back(r.Peak());
    }
}

Extended GeneratorSample(const std::uint8_t* buffer, int bufferBytes, int channels, int bits, int index) {
    if (index < 0) return 0;
    const std::int64_t i = index;
    if (bits == 16) {
        const std::int64_t at = channels == 2 ? 4 * i : 2 * i;
        if (at + 1 >= bufferBytes) return 0;
        // Low byte first; the cast restores the sign, so bytes 0x00 0x80 give -32768.
        return static_cast<std::int16_t>(buffer[at] | buffer[at + 1] << 8);
    }
    if (bits == 8) {
        const std::int64_t at = channels == 2 ? 2 * i : i;
        if (at >= bufferBytes) return 0;
        return (static_cast<Extended>(buffer[at]) - 128) * 256;
    }
    return 0;
}

std::vector<Extended> GeneratorColumns(const std::uint8_t* buffer, int bufferBytes, int channels, int bits,
                                       int dataLength, const TimeView& view) {
    std::vector<Extended> columns;
    for (int v = 0; v <= view.PlotWidth; ++v) {
        const int first = static_cast<int>(RoundDiv50(v * view.Z));
        const int last = std::max(first, static_cast<int>(RoundDiv50((v + 1) * view.Z)) - 1);
        if (first >= dataLength) break;
        Extremes e;
        e.Start(GeneratorSample(buffer, bufferBytes, channels, bits, first), first);
        // last is not cut to dataLength, since GeneratorSample gives 0 beyond the buffer.
        for (int i = first + 1; i <= last; ++i) e.Add(GeneratorSample(buffer, bufferBytes, channels, bits, i), i);
        columns.push_back(e.Peak());
    }
    return columns;
}

}  // namespace velquor
