// A console reporter that keeps each benchmark's time per iteration (the
// median when the run has repetitions), so that a benchmark's main can print
// our figure over its baseline's after the run, and that labels our rows with
// that ratio when the main names the pairs with compare().
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

// benchmark::Initialize with the repetitions of all benchmarks run in a random
// interleaved order, unless the command line says otherwise: a slow spell of
// a shared machine then falls on ours and the baselines alike, instead of on
// all repetitions of one of them.
inline void initializeInterleaved(int* argc, char** argv) {
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + *argc);
    // Flags later on the command line win over this one.
    arguments.insert(arguments.begin() + (*argc > 0 ? 1 : 0), interleaved);
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    // The library takes out the flags it read, the added one too: what is
    // left, and the closing null, fit back into argv.
    std::copy(arguments.begin(), arguments.begin() + count + 1, argv);
    *argc = count;
}

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, so that saved figures read plainly.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    // Every row of ours gets the label "time Rx baseline, ...": its time over
    // each baseline's in the same run, below 1 when ours takes less time. Names are
    // the benchmarks' names with their arguments ("kernelLine/1"). A row waits
    // until its baselines have run, so it may be printed after them.
    void compare(const std::string& ours, const std::string& baseline) {
        baselinesOf[ours].push_back(baseline);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !medians.count(name))) {
                nanoseconds[name] = run.GetAdjustedRealTime();
                comparable[benchmarkOf(run)] = secondsOf(run);
            }
            if (median)
                medians.insert(name);
        }
        held.push_back(runs);
        printReady(false);
    }

    void Finalize() override {
        printReady(true);
        ConsoleReporter::Finalize();
    }

    // Nanoseconds per iteration of the named run, 0 when it did not run.
    double timeOf(const std::string& name) const {
        const auto found = nanoseconds.find(name);
        return found == nanoseconds.end() ? 0 : found->second;
    }

  private:
    // A benchmark's name with its arguments, without the repetition and
    // timing suffixes that the run's full name may carry.
    static std::string benchmarkOf(const Run& run) {
        const auto& name = run.run_name;
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    // Rows may be shown in different time units.
    static double secondsOf(const Run& run) {
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    bool baselinesKnown(const std::vector<Run>& runs) const {
        for (const Run& run : runs) {
            const auto pairs = baselinesOf.find(benchmarkOf(run));
            if (pairs == baselinesOf.end())
                continue;
            for (const std::string& baseline : pairs->second)
                if (!comparable.count(baseline))
                    return false;
        }
        return true;
    }

    // Iterations and the mean and median carry a time worth comparing.
    static bool timed(const Run& run) {
        return run.run_type == Run::RT_Iteration || run.aggregate_name == "mean" ||
               run.aggregate_name == "median";
    }

    void label(Run& run) const {
        const auto pairs = baselinesOf.find(benchmarkOf(run));
        if (pairs == baselinesOf.end() || !timed(run) || run.error_occurred)
            return;
        std::string text = run.report_label;
        bool first = true;
        for (const std::string& baseline : pairs->second) {
            const auto found = comparable.find(baseline);
            if (found == comparable.end() || found->second <= 0)
                continue;
            char ratio[32];
            std::snprintf(ratio, sizeof ratio, "%.2f", secondsOf(run) / found->second);
            text += std::string(text.empty() ? ""
                                : first      ? "; "
                                             : ", ") +
                    (first ? "time " : "") + ratio + "x " + baseline;
            first = false;
        }
        run.report_label = text;
    }

    // Prints the held rows whose baselines have run (all of them at the end).
    void printReady(bool all) {
        std::vector<std::vector<Run>> waiting;
        for (std::vector<Run>& runs : held) {
            if (!all && !baselinesKnown(runs)) {
                waiting.push_back(runs);
                continue;
            }
            for (Run& run : runs)
                label(run);
            ConsoleReporter::ReportRuns(runs);
        }
        held = waiting;
    }

    std::map<std::string, double> nanoseconds;
    std::set<std::string> medians;
    std::map<std::string, double> comparable; // by benchmarkOf
    std::map<std::string, std::vector<std::string>> baselinesOf;
    std::vector<std::vector<Run>> held;
};
