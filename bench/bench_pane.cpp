// The viewer control: load, layout and first paint of a 1 MB page, against
// QTextBrowser::setHtml plus its first paint on the same page in the same
// run; and scrolling a pane that shows a 10 MB page by one screen (Page
// Down and the repaint it causes), median.

#include "BenchPages.h"
#include "BenchPaneMain.h"

#include "html/HtmlPane.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBrowser>

#include <memory>

namespace {

constexpr int Width = 800;
constexpr int Height = 600;
// Page sizes in bytes; 1 << 20 is 1,048,576, the number the names read in main end in, as in
// BM_PaneLoadAndPaint/1048576.
constexpr int64_t MB1 = 1 << 20, MB10 = 10 << 20;

// Builds each page once per run into the shared in-memory files, keyed by its size; later calls
// only return the path the pane loads from.
QString PagePath(int64_t bytes)
{
    const QString path = QStringLiteral("C:\\Bench\\page%1.htm").arg(bytes);
    if (!BenchFiles().FileExists(path))
        BenchFiles().AddFile(path, QByteArray::fromStdString(MakeHtml32Page(static_cast<size_t>(bytes))));
    return path;
}

// The pane is shown without reaching the screen, and the events of the show are delivered before
// it is returned.
std::unique_ptr<THtmlPane> ShownPane()
{
    auto pane = std::make_unique<THtmlPane>();
    pane->setAttribute(Qt::WA_DontShowOnScreen);
    pane->resize(Width, Height);
    pane->show();
    QApplication::processEvents();
    return pane;
}

void BM_PaneLoadAndPaint(benchmark::State& state)
{
    const QString path = PagePath(state.range(0));
    for (auto _ : state) {
        // Creating and showing the pane are timed, as the QTextBrowser's creation and show are
        // below, so both sides pay them.
        auto pane = ShownPane();
        pane->LoadHtmlFile(path);
        pane->PaintPanel()->repaint();
        benchmark::DoNotOptimize(pane->DocHeight());
        state.PauseTiming();
        pane.reset();
        state.ResumeTiming();
    }
}

void BM_TextBrowserLoadAndPaint(benchmark::State& state)
{
    // The same generator as the pane's file, so both parse the same page.
    const QString html = QString::fromLatin1(MakeHtml32Page(static_cast<size_t>(state.range(0))));
    for (auto _ : state) {
        auto browser = std::make_unique<QTextBrowser>();
        browser->setAttribute(Qt::WA_DontShowOnScreen);
        browser->resize(Width, Height);
        browser->show();
        QApplication::processEvents();
        browser->setHtml(html);
        browser->viewport()->repaint();
        state.PauseTiming();
        browser.reset();
        state.ResumeTiming();
    }
}

// Made once, freed before the application object goes.
std::unique_ptr<THtmlPane> ScrollPane;

void BM_PaneScrollScreen(benchmark::State& state)
{
    // The 10 MB page is loaded before the timed loop of the first call and kept for all
    // repetitions, so only scrolling is measured.
    if (!ScrollPane) {
        ScrollPane = ShownPane();
        ScrollPane->LoadHtmlFile(PagePath(MB10));
    }
    THtmlPane* pane = ScrollPane.get();
    for (auto _ : state) {
        // Keeps each step at least two screens above the end. For example, with a 100,000-pixel
        // page, reaching 98,800 sends it back to 50,000.
        if (pane->VScrollPosition() >= pane->DocHeight() - 2 * Height)
            pane->ScrollToY(pane->DocHeight() / 2);
        // Page Down goes through the pane's own key handling, then the repaint paints the screen
        // it uncovered.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(pane, &key);
        pane->PaintPanel()->repaint();
    }
}

} // namespace

BENCHMARK(BM_PaneLoadAndPaint)->Arg(MB1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TextBrowserLoadAndPaint)->Arg(MB1)->Unit(benchmark::kMillisecond)->Iterations(3);
// Main reads the median of the nine repetitions.
BENCHMARK(BM_PaneScrollScreen)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return RunPaneBenchmarks(argc, argv, [](TRatioReporter& reporter) {
        reporter.PrintRatio("pane load+layout+paint 1 MB / QTextBrowser 1 MB", "BM_PaneLoadAndPaint/1048576",
                            "BM_TextBrowserLoadAndPaint/1048576", 0.5);
        std::printf("pane scroll one screen of a 10 MB page, median: %.3f ms (limit 5)\n",
                    reporter.Seconds("BM_PaneScrollScreen_median") * 1e3);
        // Freed here, while the QApplication made in RunPaneBenchmarks still exists.
        ScrollPane.reset();
    });
}
