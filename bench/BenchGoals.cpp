/*
 * Turns benchmark results into goal lines and an exit code. RunInterleaved starts the benchmark
 * library, which passes finished runs to TimingReporter::ReportRuns, and that folds them into maps
 * keyed by benchmark name. The calling program then looks values up with Seconds and Counter,
 * hands them to a GoalBook and returns its Exit. Lookups find data only after the runs, and an
 * empty result counts as a missed goal.
 */
#include "bench/BenchGoals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace velquor::bench {

void TimingReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) failed_ = true;
        // With several repetitions the library also reports aggregates such as the standard
        // deviation, which could pass for a very short time and win the minimum below. Zero
        // iterations would divide by zero.
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
        // Name and arguments only: "BM_Fftw/12", whatever options the run was given.
        const std::string& args = run.run_name.args;
        const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
        // Processor time where the run did not ask for wall time: on a shared
        // machine it leaves out the time other processes took the core.
        const bool wallTime = !run.run_name.time_type.empty();
        // The accumulated time covers all iterations: 3 s over 1500 iterations is kept as 0.002 s.
        const double seconds = (wallTime ? run.real_accumulated_time : run.cpu_accumulated_time) /
                               static_cast<double>(run.iterations);
        auto it = seconds_.find(name);
        if (it == seconds_.end() || seconds < it->second) seconds_[name] = seconds;
        for (const auto& [key, counter] : run.counters) {
            // A new entry starts at 0.0, which suits rates and other values that are not negative.
            auto& best = counters_[name][key];
            best = std::max(best, counter.value);
        }
    }
}

std::optional<double> TimingReporter::Seconds(const std::string& name) const
{
    const auto it = seconds_.find(name);
    if (it == seconds_.end()) return std::nullopt;
    return it->second;
}

std::optional<double> TimingReporter::Counter(const std::string& name, const std::string& counter) const
{
    const auto run = counters_.find(name);
    if (run == counters_.end()) return std::nullopt;
    const auto it = run->second.find(counter);
    if (it == run->second.end()) return std::nullopt;
    return it->second;
}

GoalBook::GoalBook(const std::string& title) { std::printf("\n%s\n", title.c_str()); }

bool GoalBook::AtMost(const std::string& label, std::optional<double> value, double goal, const std::string& detail)
{
    return Check(label, value, goal, true, detail);
}

bool GoalBook::AtLeast(const std::string& label, std::optional<double> value, double goal, const std::string& detail)
{
    return Check(label, value, goal, false, detail);
}

bool GoalBook::Check(const std::string& label, std::optional<double> value, double goal, bool atMost,
                     const std::string& detail)
{
    // An empty value stops the test before it is dereferenced. Both bounds are inclusive, so 2.0
    // meets a goal of 2.
    const bool met = value && (atMost ? *value <= goal : *value >= goal);
    met_ = met_ && met;
    if (value) {
        std::printf("  %s: %s%.3g  (goal %s %g: %s)\n", label.c_str(), detail.c_str(), *value, atMost ? "<=" : ">=",
                    goal, met ? "met" : "MISSED");
    } else {
        std::printf("  %s: not measured  (goal %s %g: MISSED)\n", label.c_str(), atMost ? "<=" : ">=", goal);
    }
    return met;
}

int GoalBook::Exit(const TimingReporter& reporter) const
{
    // An error outranks the goals, because the remaining figures may be incomplete.
    if (reporter.Failed()) return CouldNotRun;
    return met_ ? GoalsMet : GoalMissed;
}

bool RunInterleaved(int& argc, char** argv, TimingReporter& reporter, int repetitions)
{
    // Defaults first, so that the command line can override them.
    std::vector<std::string> defaults = {"--benchmark_repetitions=" + std::to_string(repetitions),
                                         "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> args = {argv[0]};
    // These pointers lead into the strings of defaults, so that vector must not change while args
    // is in use.
    for (std::string& d : defaults) args.push_back(d.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    // Initialize removes the flags it knows from args and lowers count; the caller's argc and argv
    // stay as they were.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}

}  // namespace velquor::bench
