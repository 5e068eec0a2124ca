// A console reporter that keeps each benchmark's time per iteration (the
// median when the run has repetitions), so that a benchmark's main can print
// our figure over its baseline's after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                nanoseconds[name] = run.GetAdjustedRealTime();
                medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !medians.count(name)) {
                nanoseconds[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds per iteration of the named run, 0 when it did not run.
    double timeOf(const std::string& name) const {
        const auto found = nanoseconds.find(name);
        return found == nanoseconds.end() ? 0 : found->second;
    }

  private:
    std::map<std::string, double> nanoseconds;
    std::set<std::string> medians;
};
