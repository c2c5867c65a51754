#pragma once
// The text exports of the save dialog: a spectrum as a table of the
// frequency and the chosen columns, and time data in the layout
// LoadAsciiImpulse reads. Numbers are written with a point and 15
// significant digits. A file is written completely or not at all, as the
// other writers (DataFileWriters.h).

#include <span>
#include <string>
#include <vector>

#include "core/shared/SharedTypes.h"

namespace velquor {

struct SpectrumTextFormat {
    char separator = ',';  // behind every value
    int blanks = 1;        // blanks behind each separator
    char endOfLine = ',';  // ends every line; a line break follows unless it is one
    bool simpleForm = false;  // data lines only
};

// Without simple form: the title line, then a heading line (the headings
// with the same separators, each without the separator and end-of-line
// characters it may hold); then one line per row. A row is the frequency
// followed by the values of the chosen columns.
bool SaveSpectrumText(const std::string& FileName, const std::string& Title, const std::vector<std::string>& Headings,
                      const std::vector<std::vector<Extended>>& Rows, const SpectrumTextFormat& Format);

// Samples First..Last (bounded by the data) of one or two channels: title,
// DeltaT (ms) and the count (left out in simple form), then one line per
// sample: channel 1, or channel 2, or both with the separator between them.
// Nothing is written when neither channel is chosen or the range is empty.
bool SaveTimeText(const std::string& FileName, const std::string& Title, std::span<const Extended> Channel1,
                  std::span<const Extended> Channel2, int First, int Last, int SampleRate, bool UseChannel1,
                  bool UseChannel2, char Separator, bool SimpleForm);

}  // namespace velquor
