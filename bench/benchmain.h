#pragma once
// The main function of every benchmark program: the offscreen platform unless another one is set, the Qt
// application, Google Benchmark's arguments and run. `atEnd` frees what the benchmarks kept between runs (an
// account set, a window) while the application still exists.
//
// A program that compares its work with a floor (the fastest way the engine does the same work) names the
// pairs in `ratios`: after the run each pair that ran is printed as work / floor of the real time per
// iteration. `extraTimes` adds times measured elsewhere (another process), in milliseconds by name.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct BenchRatio
{
    std::string work;
    std::string floor;
};

// The console's output, and each run's real time per iteration kept by name.
class FloorReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> msPerIteration;

    // With repetitions the median stands for the benchmark.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            const double ms = r.GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (r.run_type == Run::RT_Iteration)
                msPerIteration[r.benchmark_name()] = ms;
            else if (r.aggregate_name == "median")
                msPerIteration[r.run_name.str()] = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

inline void PrintRatios(const std::vector<BenchRatio> &ratios, const std::map<std::string, double> &ms)
{
    bool header = false;
    for (const BenchRatio &r : ratios) {
        const auto work = ms.find(r.work), floor = ms.find(r.floor);
        if (work == ms.end() || floor == ms.end() || floor->second <= 0)
            continue;
        if (!header) {
            std::printf("\nratios against the floor (real time per iteration):\n");
            header = true;
        }
        std::printf("  %-48s %10.4f ms / %-44s %10.4f ms = %6.2f\n", r.work.c_str(), work->second, r.floor.c_str(),
                    floor->second, work->second / floor->second);
    }
    std::fflush(stdout);
}

inline int RunBenchmarks(int argc, char **argv, const std::function<void()> &atEnd = {},
                         const std::vector<BenchRatio> &ratios = {},
                         const std::function<std::map<std::string, double>()> &extraTimes = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (ratios.empty()) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        FloorReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::map<std::string, double> ms = reporter.msPerIteration;
        if (extraTimes)
            ms.merge(extraTimes());
        PrintRatios(ratios, ms);
    }
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}
