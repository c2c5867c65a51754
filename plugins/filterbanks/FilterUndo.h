#pragma once
// Filtering the host's impulse response in place, and its undo.
//
// Every call receives both channels (elements 0..N) and leaves in them what
// the host takes back. The first data seen is kept as the unfiltered copy; any
// later data that is not that copy (the host's filtered result, or a response
// changed by other means) is replaced by the copy before anything else, so
// filters never stack and unchecking "Enable Filtering" gives the copy back.
//
// Data is told apart by fingerprints of the exact bits of both channels'
// elements 0..N; all-zero data has the fingerprint 0 and nothing else has.
// One instance per window opening: a new one starts a new undo cycle.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Extended.h"
#include "plugins/common/IIRFilter.h"

namespace velquor::brennic {

inline const std::string CheckToFilterText =
    " Check 'Enable Filtering' and press 2    times F5 to perform filtering ";
inline const std::string UncheckToUndoText =
    " Uncheck 'Enable Filtering' and press   2 times F5 to UNDO filtering ";

enum class Instruction { Unchanged, CheckToFilter, UncheckToUndo };

struct FilterActionResult {
    std::string state;          // four letters, e.g. "TFFF"
    Instruction instruction = Instruction::Unchanged;
    bool filtered = false;
    std::string illegalFilter;  // the error box text when the design may not be run, else empty
};

std::uint64_t Fingerprint(std::span<const Extended> channel0, std::span<const Extended> channel1, int N);

class FilterUndo {
public:
    // channel0/1 hold at least N + 1 elements (else nothing is done and the
    // state is empty). `filter` is the current
    // design (DesignFilter and FilterResponse done) for `sampleRate`.
    FilterActionResult ActionNow(std::span<Extended> channel0, std::span<Extended> channel1, int N, bool enabled,
                                 const IIRFilter& filter, int sampleRate);

    std::uint64_t CurrentSum() const { return currentSum_; }
    std::uint64_t UnfilteredSum() const { return unfilteredSum_; }
    std::uint64_t FilteredSum() const { return filteredSum_; }
    int LastN() const { return lastN_; }

private:
    void Save(std::span<const Extended> channel0, std::span<const Extended> channel1, int N);
    void Restore(std::span<Extended> channel0, std::span<Extended> channel1, int N) const;
    void Filter(std::span<Extended> channel, int N, const IIRFilter& filter);

    std::uint64_t currentSum_ = 0, unfilteredSum_ = 0, filteredSum_ = 0;
    int lastN_ = 0;
    std::vector<Extended> saved_[2];
    std::vector<Extended> work_;
};

// The legality check of a design before filtering: empty when it may run.
std::string IllegalFilterText(const IIRFilter& filter, int sampleRate);

}  // namespace velquor::brennic
