// Frame time of the scene window with 10 clusters of 5000 points: its
// Redraw (clear, viewport, camera, turn, the three root lists, flush and
// swap) against a bare panel of the same size, measured side by side in the
// same iterations. The bare panel owes nothing to the scene code: it
// compiles, from arrays of its own, as many balls (each one colour call, a
// polygon mode and 92 vertices in two fans and four strips), and the frame
// and axes as the same primitives with the same vertex and colour counts
// (copied once from a recording), and draws them with the program's
// starting camera (field of view 45, near 1.7, far 2.8, eye at distance 3,
// longitude 45, latitude 45).
//
// Run under Xvfb: xvfb-run -a env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 bench_views
// Counters: window_ms and bare_ms per frame, ratio = window / bare.

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/GL.h"
#include "scene/MyGOPoints.h"
#include "scene/MyGORepere.h"
#include "scene/SceneState.h"
#include "view/SGLPointsForm.h"
#include "view/clSetupGL/clSetupGL.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <GL/gl.h>
#include <GL/glu.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int ClusterCount = 10;
constexpr int PointsPerCluster = 5000;
constexpr GLuint BareFirstList = 100; // points, frame, axes

TForm_SGLPoints* Window = nullptr;
TSetupGL* BarePanel = nullptr;

double Milliseconds(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool WaitForExposure(QWindow* window)
{
    QElapsedTimer timer;
    timer.start();
    while (!window->isExposed() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window->isExposed();
}

// One primitive of the bare panel's own geometry.
struct TPrimitive {
    GLenum Mode;
    std::vector<GLfloat> Colour; // empty: keeps the current colour
    std::vector<GLdouble> Vertices; // x, y, z per vertex
};

// The frame and axes as primitives of the same kinds and counts as the
// scene's, taken once from a recording of their lists.
std::vector<TPrimitive> RecordPrimitives(TGObject* object)
{
    TGLRecorder recorder;
    SetGL(&recorder);
    object->FillOpenList();
    SetGL(nullptr);
    std::vector<TPrimitive> primitives;
    std::vector<GLfloat> colour;
    for (const TGLRecorder::TCall& call : recorder.Calls) {
        if (call.Name == "glColor3f") {
            colour.assign(call.Args.begin(), call.Args.end());
        } else if (call.Name == "glBegin") {
            primitives.push_back({static_cast<GLenum>(call.Args[0]), colour, {}});
            colour.clear();
        } else if (call.Name == "glVertex3d" && !primitives.empty()) {
            primitives.back().Vertices.insert(primitives.back().Vertices.end(), call.Args.begin(), call.Args.end());
        }
    }
    return primitives;
}

void EmitPrimitives(const std::vector<TPrimitive>& primitives)
{
    for (const TPrimitive& primitive : primitives) {
        if (!primitive.Colour.empty())
            glColor3f(primitive.Colour[0], primitive.Colour[1], primitive.Colour[2]);
        glBegin(primitive.Mode);
        for (size_t i = 0; i + 2 < primitive.Vertices.size(); i += 3)
            glVertex3d(primitive.Vertices[i], primitive.Vertices[i + 1], primitive.Vertices[i + 2]);
        glEnd();
    }
}

// 50,000 balls of radius 0.008 (mass 1) spread over the unit sphere, from
// the bare panel's own arrays: centres, and a unit ball of 9 longitudes by
// 5 latitudes plus the poles.
void EmitBalls(int count)
{
    constexpr int longitudes = 9, latitudes = 5;
    constexpr double pi = std::numbers::pi, radius = (1 + 3) * 0.002;
    std::vector<GLdouble> ball; // [j][i] unit vectors
    for (int j = 0; j < longitudes; ++j)
        for (int i = 0; i < latitudes; ++i) {
            const double phi = j * 2 * pi / (longitudes - 1), theta = (i + 1) * pi / (latitudes + 1);
            ball.insert(ball.end(), {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)});
        }
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<GLdouble> centres;
    for (int k = 0; k < count; ++k) {
        const double z = 2 * unit(random) - 1, phi = 2 * pi * unit(random), r = std::sqrt(1 - z * z);
        centres.insert(centres.end(), {r * std::cos(phi), r * std::sin(phi), z});
    }
    const auto vertex = [&](const GLdouble* c, double x, double y, double z) {
        glVertex3d(c[0] + radius * x, c[1] + radius * y, c[2] + radius * z);
    };
    const auto mesh = [&](int j, int i) { return &ball[3 * (j * latitudes + i)]; };
    for (int k = 0; k < count; ++k) {
        const GLdouble* c = &centres[3 * k];
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColor3f(0, 1, 1);
        glBegin(GL_TRIANGLE_FAN);
        vertex(c, 0, 0, 1);
        for (int j = 0; j < longitudes; ++j)
            vertex(c, mesh(j, 0)[0], mesh(j, 0)[1], mesh(j, 0)[2]);
        glEnd();
        for (int i = 0; i + 1 < latitudes; ++i) {
            glBegin(GL_QUAD_STRIP);
            for (int j = 0; j < longitudes; ++j) {
                vertex(c, mesh(j, i)[0], mesh(j, i)[1], mesh(j, i)[2]);
                vertex(c, mesh(j, i + 1)[0], mesh(j, i + 1)[1], mesh(j, i + 1)[2]);
            }
            glEnd();
        }
        glBegin(GL_TRIANGLE_FAN);
        vertex(c, 0, 0, -1);
        for (int j = 0; j < longitudes; ++j)
            vertex(c, mesh(j, latitudes - 1)[0], mesh(j, latitudes - 1)[1], mesh(j, latitudes - 1)[2]);
        glEnd();
    }
}

// The bare panel's frame: its own camera, the program's starting one.
void BareDraw(QObject*)
{
    const int w = BarePanel->width(), h = BarePanel->height();
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, double(w) / h, 1.7, 2.8);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(1.5, 1.5, 2.1213203, 0, 0, 0, 0, 0, 1);
    glRotated(RotationAngle, 0, 0, 1);
    for (GLuint list = BareFirstList; list < BareFirstList + 3; ++list)
        glCallList(list);
}

void CompileBareLists()
{
    const std::vector<TPrimitive> frame = RecordPrimitives(SceneFrame), axes = RecordPrimitives(SceneAxes);
    BarePanel->MakeCurrent();
    glNewList(BareFirstList, GL_COMPILE);
    EmitBalls(SceneRoot->PointCount());
    glEndList();
    glNewList(BareFirstList + 1, GL_COMPILE);
    EmitPrimitives(frame);
    glEndList();
    glNewList(BareFirstList + 2, GL_COMPILE);
    EmitPrimitives(axes);
    glEndList();
    glFinish();
}

double TimeFrame(TSetupGL* panel)
{
    const auto start = TClock::now();
    panel->Redraw();
    panel->MakeCurrent();
    glFinish();
    return Milliseconds(TClock::now() - start);
}

void BM_SceneWindowFrame(benchmark::State& state)
{
    TimeFrame(Window->SGLPoints()); // warm both up
    TimeFrame(BarePanel);
    double windowMs = 0, bareMs = 0;
    bool windowFirst = true;
    for (auto _ : state) {
        // Alternate the order, so that neither side always follows the other.
        if (windowFirst) {
            windowMs += TimeFrame(Window->SGLPoints());
            bareMs += TimeFrame(BarePanel);
        } else {
            bareMs += TimeFrame(BarePanel);
            windowMs += TimeFrame(Window->SGLPoints());
        }
        windowFirst = !windowFirst;
        RotationAngle += 1;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["window_ms"] = windowMs / frames;
    state.counters["bare_ms"] = bareMs / frames;
    state.counters["ratio"] = bareMs > 0 ? windowMs / bareMs : 0;
    state.counters["points"] = SceneRoot->PointCount();
    std::printf("frame with %d points: window %.1f ms, bare panel %.1f ms, ratio %.3f\n", SceneRoot->PointCount(),
                windowMs / frames, bareMs / frames, bareMs > 0 ? windowMs / bareMs : 0);
}
BENCHMARK(BM_SceneWindowFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TApplication app(argc, argv);
    auto window = std::make_unique<TForm_SGLPoints>();
    Window = window.get();
    Window->TimerSGLPoints()->stop(); // frames only when the benchmark asks
    for (int i = 0; i < ClusterCount; ++i)
        SceneRoot->Add(NewRandomCluster(PointsPerCluster, QStringLiteral("Galaxie %1").arg(i + 1), 0x00FFFF, SceneRoot));
    SceneRoot->BuildList(NextListId++);

    TForm bareForm;
    BarePanel = new TSetupGL(&bareForm);
    BarePanel->setGeometry(0, 0, Window->SGLPoints()->width(), Window->SGLPoints()->height());
    bareForm.resize(BarePanel->size());
    BarePanel->OnDraw = BareDraw;
    BarePanel->Loaded();
    bareForm.move(Window->Left(), Window->Top());
    bareForm.show();
    if (!BarePanel->Initialised() || !Window->SGLPoints()->Initialised() || !WaitForExposure(BarePanel->GLWindow()) ||
        !WaitForExposure(Window->SGLPoints()->GLWindow())) {
        std::fprintf(stderr, "bench_views: no OpenGL context (run under Xvfb with Mesa)\n");
        return 1;
    }
    CompileBareLists();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BarePanel->MakeCurrent();
    glDeleteLists(BareFirstList, 3);
    Window = nullptr;
    return 0;
}
