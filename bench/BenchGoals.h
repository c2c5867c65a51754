#pragma once
// What every benchmark program shares: a reporter that keeps the best time per
// iteration of each run, goal lines printed the same way, and one meaning of
// the exit code (README, benchmarks):
//   0  every goal met
//   1  a goal missed
//   2  the benchmark could not run (library not loaded, device not opened,
//      results that disagree with the reference)

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace velquor::bench {

enum ExitCode { GoalsMet = 0, GoalMissed = 1, CouldNotRun = 2 };

// Console output as usual; every run's seconds per iteration (processor time,
// or wall time for a run that uses real time) and counters are kept, the best
// of its repetitions, so both sides of a comparison are taken at their least
// disturbed.
class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    std::optional<double> Seconds(const std::string& name) const;
    // The largest value of a counter over the repetitions (a rate: the best run).
    std::optional<double> Counter(const std::string& name, const std::string& counter) const;
    // A run reported an error (SkipWithError).
    bool Failed() const { return failed_; }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, std::map<std::string, double>> counters_;
    bool failed_ = false;
};

// Prints one line per checked goal and remembers whether all were met.
class GoalBook {
public:
    explicit GoalBook(const std::string& title);
    // "label: detail  (goal <= goal: met)"; false when missed or not measured.
    bool AtMost(const std::string& label, std::optional<double> value, double goal, const std::string& detail = "");
    bool AtLeast(const std::string& label, std::optional<double> value, double goal, const std::string& detail = "");
    int Exit(const TimingReporter& reporter) const;

private:
    bool Check(const std::string& label, std::optional<double> value, double goal, bool atMost,
               const std::string& detail);
    bool met_ = true;
};

// Runs the registered benchmarks with `repetitions` interleaved repetitions
// each (unless the command line sets its own), reporting to `reporter`.
// False when the command line has unknown arguments.
bool RunInterleaved(int& argc, char** argv, TimingReporter& reporter, int repetitions = 3);

}  // namespace velquor::bench
