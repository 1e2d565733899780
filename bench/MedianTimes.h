// The time of each benchmark in a run, for the benchmarks' ratio tables: its median when it
// was repeated, else its one run, kept in the order the benchmarks first reported.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianTimes {
public:
    using Run = benchmark::BenchmarkReporter::Run;

    void Take(const std::vector<Run>& runs) {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = run.run_name.function_name;
            if (!times_.count(name)) order_.push_back(name);
            if (median || !medians_.count(name)) times_[name] = run.GetAdjustedRealTime();
            if (median) medians_[name] = true;
        }
    }

    // The time of `name`, or 0 when it did not run.
    double Of(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? 0 : found->second;
    }
    const std::vector<std::string>& Order() const { return order_; }

private:
    std::vector<std::string> order_;
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};
