#pragma once
// What the viewer pane benchmarks share: the in-memory files their pages are
// read from, and a main that makes a widget application with the viewer's
// font substitutions, runs the benchmarks asked for and hands their times to
// the program's own report.

#include "BenchRatios.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

inline TMemoryFileSystem& BenchFiles()
{
    static TMemoryFileSystem files(QStringLiteral("C:\\Bench\\"));
    return files;
}

// The report runs while the application and the files are still there.
inline int RunPaneBenchmarks(int argc, char** argv, const std::function<void(TRatioReporter&)>& report)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InstallFontSubstitutions();
    SetFileSystem(&BenchFiles());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    report(reporter);
    SetFileSystem(nullptr);
    benchmark::Shutdown();
    return 0;
}
