// Pages of form controls: 10,000 SELECT drop-down lists against 10,000
// INPUT text fields, each page loaded, laid out, painted and torn down in
// the same run (the ratio of the two is the figure), and a page of 20,000
// mixed controls, of which the viewer makes its cap of 10,000.

#include "BenchPaneMain.h"

#include "html/HtmlForms.h"
#include "html/HtmlPane.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

namespace {

constexpr int Width = 800;
constexpr int Height = 600;

enum TPageKind { Selects, Inputs, Mixed };

std::string FormPage(TPageKind kind, int count)
{
    std::string html = "<html><body><form action=\"envoi.htm\">\n";
    for (int i = 0; i < count; ++i) {
        const std::string name = "c" + std::to_string(i);
        const int which = kind == Mixed ? i % 6 : kind == Selects ? 0 : 1;
        switch (which) {
        case 0: html += "<select name=" + name + "><option>Oui<option selected>Non<option>Peut-\xEAtre</select>"; break;
        case 1: html += "<input name=" + name + " value=\"texte " + std::to_string(i) + "\">"; break;
        case 2: html += "<input type=checkbox name=" + name + " checked>"; break;
        case 3: html += "<input type=radio name=r" + std::to_string(i % 50) + " value=" + name + ">"; break;
        case 4: html += "<input type=submit name=" + name + " value=Envoyer>"; break;
        default: html += "<textarea name=" + name + " rows=2 cols=10>ligne\nautre</textarea>"; break;
        }
        html += i % 8 == 7 ? "<br>\n" : " ";
    }
    return html + "</form></body></html>\n";
}

QString PagePath(TPageKind kind, int count)
{
    const QString path = QStringLiteral("C:\\Bench\\form%1-%2.htm").arg(int(kind)).arg(count);
    if (!BenchFiles().FileExists(path))
        BenchFiles().AddFile(path, QByteArray::fromStdString(FormPage(kind, count)));
    return path;
}

// Creating the pane is not counted; loading (parse, controls, layout), the
// first paint, the return to the event loop and destroying the pane with
// its controls are.
void LoadPaintAndTearDown(benchmark::State& state, TPageKind kind, int count, size_t expected)
{
    const QString path = PagePath(kind, count);
    for (auto _ : state) {
        state.PauseTiming();
        auto pane = std::make_unique<THtmlPane>();
        pane->setAttribute(Qt::WA_DontShowOnScreen);
        pane->resize(Width, Height);
        pane->show();
        QApplication::processEvents();
        state.ResumeTiming();
        pane->LoadHtmlFile(path);
        pane->PaintPanel()->repaint();
        if (pane->SectionList().FormControlList.size() != expected)
            state.SkipWithError("unexpected number of controls");
        // Back to the event loop, as after every load in the program: the
        // events the new widgets posted are delivered.
        QApplication::processEvents();
        pane.reset();
        QApplication::processEvents();
    }
}

void BM_Selects10000(benchmark::State& state) { LoadPaintAndTearDown(state, Selects, 10000, 10000); }
void BM_Inputs10000(benchmark::State& state) { LoadPaintAndTearDown(state, Inputs, 10000, 10000); }
void BM_Mixed20000(benchmark::State& state) { LoadPaintAndTearDown(state, Mixed, 20000, MaxControlsPerPage); }

} // namespace

BENCHMARK(BM_Inputs10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Selects10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Mixed20000)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    return RunPaneBenchmarks(argc, argv, [](TRatioReporter& reporter) {
        reporter.PrintRatio("10,000 SELECT / 10,000 INPUT, load to teardown", "BM_Selects10000", "BM_Inputs10000",
                            2.0);
        const double mixed = reporter.Seconds("BM_Mixed20000");
        if (mixed > 0)
            std::printf("20,000 mixed controls (10,000 made), load to teardown: %.3f s (limit 3) %s\n", mixed,
                        mixed <= 3.0 ? "ok" : "OVER");
    });
}
