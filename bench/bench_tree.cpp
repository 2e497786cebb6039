// The object tree window's commands on a scene of 10 clusters of 5000
// points, on the real windows: Ctrl+D's item until the tree is on screen,
// the tree's popup menu until it is on screen, and "HighLight", "Enlever"
// and "Ajout d'un cluster" on a cluster. Each iteration also times, as the
// reference, one recompilation of the root's list (the part of a command
// that must grow with the scene) and one frame of the scene window (which
// shows the change). The rotation is stopped, so that no frame runs during
// a command.
//
// Run under Xvfb: xvfb-run -a env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 bench_tree
// Counters per iteration: command_ms (the reported time), recompile_ms,
// frame_ms and ratio = command / recompile. Bounds: the tree shown within
// 200 ms plus one frame, the menu within 100 ms, the other commands within
// 1.3 times the recompilation plus one frame.

#include "platform/Application.h"
#include "platform/Forms.h"
#include "scene/MyGOPoints.h"
#include "scene/SceneState.h"
#include "view/AddClusterForm.h"
#include "view/PointsTreeViewForm.h"
#include "view/SGLPointsForm.h"
#include "view/SpinEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int ClusterCount = 10;
constexpr int PointsPerCluster = 5000;

TForm_SGLPoints* Window = nullptr;

double Milliseconds(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs the event loop until `done` holds (at most 30 s).
void Until(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool OnScreen(QWidget* widget) { return widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed(); }

QAction* TreeItem(const char* name) { return Form_PointsTreeView->findChild<QAction*>(QString::fromLatin1(name)); }

double TimeRecompile()
{
    const auto start = TClock::now();
    SceneRoot->BuildList(SceneRoot->ListId());
    glFinish();
    return Milliseconds(TClock::now() - start);
}

double TimeFrame()
{
    const auto start = TClock::now();
    Window->SGLPoints()->Redraw();
    Window->SGLPoints()->MakeCurrent();
    glFinish();
    return Milliseconds(TClock::now() - start);
}

void ShowTree(bool shown)
{
    if (Form_PointsTreeView->isVisible() != shown)
        Window->PopItShowTreeViewClick();
    Until([shown]() { return shown ? OnScreen(Form_PointsTreeView) : !Form_PointsTreeView->isVisible(); });
}

// Selects the node of the root's child `index` (a cluster), or no node for
// -1 (the root), and applies the menu's enabling rules as its opening does.
void SelectCluster(int index)
{
    QTreeWidget* tree = Form_PointsTreeView->TVWGobj();
    tree->clearSelection();
    if (index >= 0) {
        QTreeWidgetItem* node = tree->topLevelItem(0)->child(index);
        tree->setCurrentItem(node);
        node->setSelected(true);
    }
    Form_PointsTreeView->PopupMenuTreeViewPopup();
}

// Times `command` per iteration beside a recompilation and a frame; the
// bound is `fixedMs` plus `recompiles` times the recompilation plus
// `frames` frames.
void Measure(benchmark::State& state, const char* label, double fixedMs, double recompiles, int frames,
             const std::function<void()>& prepare, const std::function<void()>& command,
             const std::function<void()>& tidy)
{
    double commandMs = 0, recompileMs = 0, frameMs = 0, worst = 0;
    for (auto _ : state) {
        recompileMs += TimeRecompile();
        prepare();
        const auto start = TClock::now();
        command();
        const double ms = Milliseconds(TClock::now() - start);
        const double frame = TimeFrame();
        tidy();
        state.SetIterationTime(ms / 1000);
        commandMs += ms;
        frameMs += frame;
        worst = std::max(worst, ms);
    }
    const double n = static_cast<double>(state.iterations());
    const double bound = fixedMs + recompiles * recompileMs / n + frames * frameMs / n;
    state.counters["command_ms"] = commandMs / n;
    state.counters["recompile_ms"] = recompileMs / n;
    state.counters["frame_ms"] = frameMs / n;
    state.counters["ratio"] = commandMs / recompileMs;
    std::printf("%-28s %8.1f ms (worst %8.1f) | recompilation %8.1f ms | frame %8.1f ms | bound %8.1f ms %s\n", label,
                commandMs / n, worst, recompileMs / n, frameMs / n, bound, commandMs / n <= bound ? "ok" : "OVER");
}

void BM_CtrlDShowsTheTree(benchmark::State& state)
{
    Measure(
        state, "Ctrl+D to the tree shown", 200, 0, 1, []() { ShowTree(false); },
        []() {
            Window->findChild<QAction*>(QStringLiteral("PopItShowTreeView"))->trigger();
            Until([]() { return OnScreen(Form_PointsTreeView); });
        },
        []() {});
}
BENCHMARK(BM_CtrlDShowsTheTree)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TreeMenuShown(benchmark::State& state)
{
    Measure(
        state, "tree popup menu shown", 100, 0, 0,
        []() {
            ShowTree(true);
            SelectCluster(0);
        },
        []() {
            QWidget* viewport = Form_PointsTreeView->TVWGobj()->viewport();
            const QPoint at(40, 30);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QCoreApplication::sendEvent(viewport, &event);
            Until([]() { return OnScreen(Form_PointsTreeView->PopupMenuTreeView()); });
        },
        []() {
            Form_PointsTreeView->PopupMenuTreeView()->hide();
            Until([]() { return !Form_PointsTreeView->PopupMenuTreeView()->isVisible(); });
        });
}
BENCHMARK(BM_TreeMenuShown)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HighlightACluster(benchmark::State& state)
{
    Measure(
        state, "HighLight on a cluster", 0, 1.3, 1,
        []() {
            ShowTree(true);
            SelectCluster(0);
        },
        []() {
            TreeItem("PopItHighLigth")->trigger();
            QCoreApplication::processEvents();
        },
        []() {});
}
BENCHMARK(BM_HighlightACluster)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RemoveACluster(benchmark::State& state)
{
    Measure(
        state, "Enlever on a cluster", 0, 1.3, 1,
        []() {
            ShowTree(true);
            SelectCluster(SceneRoot->Count() - 1);
        },
        []() {
            TreeItem("PopItDelete")->trigger();
            QCoreApplication::processEvents();
        },
        []() {
            // Put a cluster back for the next iteration, outside the timing.
            SceneRoot->Add(NewRandomCluster(PointsPerCluster, QStringLiteral("Galaxie"), 0x00FFFF, SceneRoot));
            Form_PointsTreeView->RefreshTree();
        });
}
BENCHMARK(BM_RemoveACluster)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AddACluster(benchmark::State& state)
{
    Measure(
        state, "Ajout d'un cluster (5000)", 0, 1.3, 1,
        []() {
            ShowTree(true);
            SelectCluster(-1); // the root
        },
        []() {
            if (!TreeItem("PopItAddCluster")->isEnabled())
                std::fprintf(stderr, "bench_tree: the add item is disabled\n");
            QTimer::singleShot(0, []() {
                Form_AddCluster->findChild<TSpinEdit*>(QStringLiteral("SpENbClusPt"))->SetValue(PointsPerCluster);
                Form_AddCluster->BAddOKClick();
            });
            TreeItem("PopItAddCluster")->trigger();
            QCoreApplication::processEvents();
        },
        []() {
            SceneRoot->GetChild(SceneRoot->Count() - 1)->RemoveFromParent();
            Form_PointsTreeView->RefreshTree();
        });
}
BENCHMARK(BM_AddACluster)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TApplication app(argc, argv);
    auto window = std::make_unique<TForm_SGLPoints>();
    Window = window.get();
    Window->PopItTourneClick(); // stopped: frames only when the benchmark asks
    for (int i = 0; i < ClusterCount; ++i)
        SceneRoot->Add(NewRandomCluster(PointsPerCluster, QStringLiteral("Galaxie %1").arg(i + 1), 0x00FFFF, SceneRoot));
    SceneRoot->BuildList(SceneRoot->ListId());
    Until([]() { return OnScreen(Window); });
    if (!Window->SGLPoints()->Initialised()) {
        std::fprintf(stderr, "bench_tree: no OpenGL context (run under Xvfb with Mesa)\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Window = nullptr;
    return 0;
}
