#pragma once
// The main function of every benchmark program: the offscreen platform unless another one is set, the Qt
// application, Google Benchmark's arguments and run. `atEnd` frees what the benchmarks kept between runs (an
// account set, a window) while the application still exists.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

inline int RunBenchmarks(int argc, char **argv, const std::function<void()> &atEnd = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}
