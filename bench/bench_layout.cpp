// Parse plus layout of a 1 MB and a 10 MB HTML 3.2 page at width 800,
// against Qt's rich-text engine (QTextDocument: setHtml, then a full layout)
// on the same 1 MB in the same run; and painting one 800 x 600 screen.
// Memory: the peak resident memory that parse plus layout adds, per MB of
// HTML, beside QTextDocument's on the same pages (the 1 MB page and a page
// of 200,000 BR tags), measured one after the other in the same run.

#include "BenchLayout.h"
#include "BenchRatios.h"
#include "BenchPages.h"

#include "html/HtmlParser.h"
#include "platform/StringList.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int Width = 800;


void BM_ParseLayout(benchmark::State& state)
{
    const std::string& page = CachedHtml32Page(state.range(0));
    for (auto _ : state) {
        auto laid = std::make_unique<TLaidOutPage>(page, Width);
        benchmark::DoNotOptimize(laid->Height);
        state.PauseTiming();
        laid.reset();
        state.ResumeTiming();
    }
}

void BM_QTextDocument(benchmark::State& state)
{
    const QString html = QString::fromLatin1(CachedHtml32Page(state.range(0)));
    for (auto _ : state) {
        auto doc = std::make_unique<QTextDocument>();
        doc->setTextWidth(Width);
        doc->setHtml(html);
        benchmark::DoNotOptimize(doc->documentLayout()->documentSize().height());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_PaintScreen(benchmark::State& state)
{
    static TLaidOutPage laid(CachedHtml32Page(1 << 20), Width);
    QImage screen(Width, 600, QImage::Format_RGB32);
    int top = laid.Height / 2;
    for (auto _ : state) {
        screen.fill(Qt::white);
        QPainter painter(&screen);
        laid.Doc.SetScrollOffset(top);
        laid.Doc.Draw(painter, QRect(0, 0, Width, 600), 2000, 0, 0);
        top = top > 600 ? top - 600 : laid.Height / 2;
    }
}

constexpr int64_t MB1 = 1 << 20, MB10 = 10 << 20;

// A field of /proc/self/status in kB, or -1.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) {
            std::istringstream value(line.substr(std::string(field).size() + 1));
            long kb = -1;
            value >> kb;
            return kb;
        }
    return -1;
}

// The peak resident memory `work` adds, in bytes, or -1 when the system
// cannot reset the peak. Freed memory goes back to the system first, so
// that the measurement starts from what is really in use.
double PeakBytesAdded(const std::function<void()>& work)
{
    malloc_trim(0);
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5"; // the peak becomes the current resident size
        if (!reset.flush())
            return -1;
    }
    const long before = StatusKb("VmHWM:");
    work();
    const long peak = StatusKb("VmHWM:");
    malloc_trim(0);
    return before < 0 || peak < 0 ? -1 : double(peak - before) * 1024.0;
}

void PrintMemoryPerMB(const std::string& label, const std::string& page)
{
    const QString html = QString::fromLatin1(page);
    const double megabytes = double(page.size()) / double(MB1);
    const auto layOutOurs = [&] {
        TLaidOutPage laid(page, Width);
        benchmark::DoNotOptimize(laid.Height);
    };
    const auto layOutReference = [&] {
        QTextDocument doc;
        doc.setTextWidth(Width);
        doc.setHtml(html);
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize().height());
    };
    // Each runs once before it is measured, so that what the first run of
    // either leaves for good (font engine caches, glyph tables) is not
    // counted as the page's.
    layOutOurs();
    const double ours = PeakBytesAdded(layOutOurs);
    layOutReference();
    const double reference = PeakBytesAdded(layOutReference);
    if (ours < 0 || reference <= 0) {
        std::printf("%s: peak memory not measurable here\n", label.c_str());
        return;
    }
    std::printf("%-48s %8.1f MB/MB / %8.1f MB/MB = %6.3f\n", (label + ": peak memory, ours / QTextDocument").c_str(),
                ours / double(MB1) / megabytes, reference / double(MB1) / megabytes, ours / reference);
}

std::string BreakPage(int breaks)
{
    std::string page = "<html><body>\n";
    for (int i = 0; i < breaks; ++i)
        page += "<BR>\n";
    return page + "</body></html>\n";
}

} // namespace

// The same number of runs for both sizes, so that each pays its first
// touch of fresh memory in the same proportion.
BENCHMARK(BM_ParseLayout)->Arg(MB1)->Arg(MB10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QTextDocument)->Arg(MB1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("parse+layout 1 MB / QTextDocument 1 MB", "BM_ParseLayout/1048576",
                        "BM_QTextDocument/1048576", 0.5);
    reporter.PrintRatio("parse+layout 10 MB / 1 MB", "BM_ParseLayout/10485760", "BM_ParseLayout/1048576", 11.0);
    std::printf("paint one 800 x 600 screen, median: %.3f ms (limit 5)\n",
                reporter.Seconds("BM_PaintScreen_median") * 1e3);
    PrintMemoryPerMB("HTML 3.2 page, 1 MB", CachedHtml32Page(MB1));
    PrintMemoryPerMB("200,000 BR, 1 MB", BreakPage(200000));
    benchmark::Shutdown();
    return 0;
}
