#pragma once

// A console reporter that also prints, for each benchmark named "<work>" that has a
// partner "<work>_Baseline", the ratio of their real times per iteration, so the figure
// holds on a noisy machine where absolute times do not. With repetitions the medians
// are compared (also when only the aggregates are reported); times are taken in
// seconds, so the two may use different units.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class BaselineRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            Time &time = m_times[run.run_name.str()];
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                time = {seconds, true};
            else if (run.run_type == Run::RT_Iteration && !time.median)
                time = {seconds, false};
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto &[name, baseline] : m_times) {
            const std::string suffix = "_Baseline";
            const auto cut = name.find(suffix);
            if (cut == std::string::npos)
                continue;
            const std::string work = name.substr(0, cut) + name.substr(cut + suffix.size());
            const auto it = m_times.find(work);
            // A run that failed has no time.
            if (it != m_times.end() && it->second.seconds > 0 && baseline.seconds > 0)
                std::printf("ratio %s / baseline: %.2f\n", work.c_str(), it->second.seconds / baseline.seconds);
        }
    }

private:
    struct Time
    {
        double seconds = 0;
        bool median = false;
    };
    std::map<std::string, Time> m_times;
};

// Runs the benchmarks named on the command line with the ratio reporter.
inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    BaselineRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

#define TAVRI_BENCHMARK_MAIN()                                                                                    \
    int main(int argc, char **argv)                                                                               \
    {                                                                                                             \
        return runBenchmarks(argc, argv);                                                                         \
    }
