#pragma once
// Probing a plug-in file before the host loads it: a crash or hang at load
// cannot be survived in-process, so a child process (the probe program)
// loads the file and calls its identity exports first, under a time limit.
// Results are kept per file (path, size, modification time), in memory and
// in the per-user runtime folder, so an unchanged file is probed once per
// session, not at every start.

#include <filesystem>
#include <string>

namespace velquor {

enum class ProbeOutcome {
    Answered,  // loaded and answered, or refused by the loader (the host's own load reports that)
    Crashed,   // the child died by a signal or failed otherwise
    Hung,      // no answer within the time limit; the child was killed
    NoProbe,   // the probe program could not be started
};

struct ProbeOptions {
    std::filesystem::path program;  // the probe program
    int timeLimitMs = 5000;
};

ProbeOutcome ProbePluginFile(const std::filesystem::path& library, const ProbeOptions& options);

// Forgets every kept result, the stored ones too (tests).
void ClearProbeResults();
// Forgets the results in memory only, as a new start of the program does (tests).
void ReloadProbeResults();
// How many child processes ran since the last clear (tests: the cache works).
int ProbeRuns();

}  // namespace velquor
