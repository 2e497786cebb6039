// The scene window as the learner uses it: created once, turned by its
// timer, dragged with the mouse, driven by its shortcuts, closed and
// reopened. One window serves the whole suite, since the scene it builds is
// program-wide and built once.

#include "ViewTestSupport.h"

#include "platform/Dialogs.h"
#include "scene/MyGOPoints.h"
#include "view/AddClusterForm.h"
#include "view/AddCplxForm.h"
#include "view/AddPointForm.h"
#include "view/ChangeVisuForm.h"
#include "view/PointsTreeViewForm.h"
#include "view/SGLPointsForm.h"
#include "view/SpinEdit.h"

#include <QAccessible>
#include <QMenu>
#include <QTreeWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Four bytes in the order of GL_RGBA with GL_UNSIGNED_BYTE, so glReadPixels writes straight into a
// vector of these.
struct TPixel {
    uint8_t r, g, b, a;
};

class SceneWindow : public ::testing::Test {
protected:
    // Runs once for the suite. The scene and view are reset before the window is made, since its
    // creation builds the scene and the companions checked by the first test. ReturnWindow is the
    // form shown again when the window closes.
    static void SetUpTestSuite()
    {
        ResetScene();
        ResetViewParameters();
        Opener = new TForm();
        Window = new TForm_SGLPoints();
        Window->ReturnWindow = Opener;
    }
    // The window goes first, as it refers to the opener.
    static void TearDownTestSuite()
    {
        delete Window;
        Window = nullptr;
        delete Opener;
        Opener = nullptr;
    }
    // Reopens the window if a test closed it, and waits for exposure, since drawing and mouse
    // input need a mapped surface.
    void SetUp() override
    {
        if (!Window->isVisible())
            Window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
    }

    static TForm_SGLPoints* Window;
    static TForm* Opener;

    QTimer* Timer() const { return Window->TimerSGLPoints(); }
    QAction* Item(const char* name) const { return Part<QAction>(Window, name); }
    QWindow* Surface() const { return Window->SGLPoints()->GLWindow(); }

    // Keys go to the active window, so a Ctrl shortcut pressed before activation could be lost.
    void PressShortcut(Qt::Key key)
    {
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
        QTest::keyClick(Window, key, Qt::ControlModifier);
    }

    // One frame drawn now, read back before the buffers are swapped.
    std::vector<TPixel> DrawAndReadBack(int& width, int& height)
    {
        // OnDraw is wrapped for one Redraw: the previous handler draws, Finish waits for the
        // commands to complete, then the whole panel is read before the buffers swap. The handler
        // is restored before returning, since the lambda holds references to locals. pixels stays
        // empty if Redraw does not call OnDraw at once.
        TSetupGL* panel = Window->SGLPoints();
        std::vector<TPixel> pixels;
        width = panel->width();
        height = panel->height();
        const TNotifyEvent draw = panel->OnDraw;
        panel->OnDraw = [&](QObject* sender) {
            draw(sender);
            GL().Finish();
            pixels.resize(static_cast<size_t>(width) * height);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        };
        panel->Redraw();
        panel->OnDraw = draw;
        return pixels;
    }

    // Exact RGB match with alpha ignored, so blended edge pixels do not count.
    static int CountPixels(const std::vector<TPixel>& pixels, uint8_t r, uint8_t g, uint8_t b)
    {
        int count = 0;
        for (const TPixel& p : pixels)
            count += (p.r == r && p.g == g && p.b == b) ? 1 : 0;
        return count;
    }
};

TForm_SGLPoints* SceneWindow::Window = nullptr;
TForm* SceneWindow::Opener = nullptr;

TEST_F(SceneWindow, FirstCreationBuildsTheSceneAndItsCompanions)
{
    ASSERT_NE(SceneRoot, nullptr);
    // The root, axes and frame took list numbers 10, 11 and 12, so the next free one is 13.
    EXPECT_EQ(SceneRoot->ListId(), 10);
    EXPECT_EQ(SceneAxes->ListId(), 11);
    EXPECT_EQ(SceneFrame->ListId(), 12);
    EXPECT_EQ(NextListId, 13);
    EXPECT_EQ(SceneRoot->Name(), "Ensemble complet des points");
    EXPECT_EQ(SceneFrame->Name(), QString::fromUtf8("Meridiens et parallèles"));
    EXPECT_EQ(Window->windowTitle(), "Visualisation de l'ensemble des points");
    // The view dialog wrote its reading back before the first frame.
    EXPECT_FLOAT_EQ(ZNear, 1.7f);
    ASSERT_NE(Form_ChangeVisu, nullptr);
    EXPECT_EQ(Form_ChangeVisu->SceneWindow, Window);
    EXPECT_NE(Form_AddPoint, nullptr);
    EXPECT_NE(Form_AddCluster, nullptr);
    ASSERT_NE(Form_PointsTreeView, nullptr);
    EXPECT_FALSE(Form_PointsTreeView->isVisible());
    // The tree window is placed so that its right edge meets the scene window's left edge at 426.
    EXPECT_EQ(Window->Left(), 426);
    EXPECT_EQ(Form_PointsTreeView->Left() + Form_PointsTreeView->Width(), Window->Left());
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(Window->RotationInterval(), 1);
    // Fires on the next tick of the system clock.
    EXPECT_LE(Timer()->interval(), TForm_SGLPoints::TimerResolutionMs);
    EXPECT_TRUE(Window->SGLPoints()->Initialised());
    // Hidden parts stay hidden; no item starts checked.
    EXPECT_FALSE(Part<QWidget>(Window, "PanelSglPtsRot")->isVisible());
    EXPECT_FALSE(Part<QWidget>(Window, "LabelSGLX")->isVisible());
    for (const char* name : {"PopItTourne", "PopItShowRepere", "PopItShowAxes", "PopItShowTreeView"})
        EXPECT_FALSE(Item(name)->isChecked()) << name;
}

// What assistive technology reads: the windows, the 3D panel, the menus, the
// tree and the dialogs are named by their French captions.
TEST_F(SceneWindow, AssistiveTechnologyReadsTheCaptions)
{
    auto name = [](QObject* object) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
        return face ? face->text(QAccessible::Name) : QStringLiteral("<none>");
    };
    EXPECT_EQ(name(Window), "Visualisation de l'ensemble des points");
    EXPECT_EQ(name(Window->SGLPoints()), "Visualisation de l'ensemble des points");
    EXPECT_EQ(name(Window->PopupMenuSGLPoints()), "Menu de la visualisation");
    EXPECT_EQ(name(Form_PointsTreeView), "Vue détaillée des points");
    EXPECT_EQ(name(Form_PointsTreeView->TVWGobj()), "Vue détaillée des points");
    EXPECT_EQ(name(Form_PointsTreeView->PopupMenuTreeView()), "Menu de la vue détaillée des points");
    EXPECT_EQ(name(Form_ChangeVisu), "Paramètres de visualisation");
    EXPECT_EQ(name(Form_AddPoint), "Ajout d'un point");
    EXPECT_EQ(name(Form_AddCluster), "Ajout d'un cluster");
    TForm_AddCplx complex;
    EXPECT_EQ(name(&complex), "Ajout d'un complexe d'objets");
}

TEST_F(SceneWindow, TimerTurnsTheSceneOneDegreePerFrame)
{
    // Starting half a degree short of 360, the angle wraps. Once it is below 359, a fractional
    // part still at .5 shows it moved by whole degrees, for example from 359.5 to 0.5.
    RotationAngle = 359.5f;
    QTRY_VERIFY_WITH_TIMEOUT(RotationAngle < 359, 5000);
    EXPECT_NEAR(std::fmod(RotationAngle + 0.5f, 1.0f), 0, 1e-3);
    EXPECT_TRUE(Timer()->isActive()); // enabled again after each frame
}

// "La scène tourne lentement": one degree a tick of about 16 ms, so 50 to
// 70 degrees a second, never several turns.
TEST_F(SceneWindow, TheSceneTurnsAtMostSeventyDegreesASecond)
{
    ASSERT_TRUE(Timer()->isActive());
    // Frames are counted by wrapping OnDraw for one second; the handler is restored afterwards.
    int frames = 0;
    const TNotifyEvent draw = Window->SGLPoints()->OnDraw;
    Window->SGLPoints()->OnDraw = [&](QObject* sender) {
        ++frames;
        draw(sender);
    };
    const float start = RotationAngle;
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(1000);
    const double seconds = clock.elapsed() / 1000.0;
    Window->SGLPoints()->OnDraw = draw;
    // Taken modulo 360, which assumes less than a full turn in the second, as the bound itself
    // requires.
    const double degrees = std::fmod(RotationAngle - start + 360.0, 360.0);
    std::printf("%d frames and %.0f degrees in %.2f s\n", frames, degrees, seconds);
    EXPECT_LE(degrees, 70 * seconds);
    EXPECT_LE(frames, 70 * seconds + 5); // a few system repaints besides the ticks
    EXPECT_GE(degrees, 5) << "the scene still turns";
}

TEST_F(SceneWindow, FrameShowsTheSphereFrameAxesAndPoints)
{
    // The timer is stopped and the angle set to 0 so both readbacks see the same view. The 2000
    // green points give the cluster enough pixels to pass 500.
    Timer()->stop();
    RotationAngle = 0;
    auto cluster = NewRandomCluster(2000, "Amas", 0x00FF00, SceneRoot);
    ASSERT_TRUE(SceneRoot->Add(cluster));
    SceneRoot->BuildList(SceneRoot->ListId());
    int width, height;
    std::vector<TPixel> pixels = DrawAndReadBack(width, height);
    EXPECT_GT(CountPixels(pixels, 0, 255, 255), 500) << "the cyan lines of the frame";
    EXPECT_GT(CountPixels(pixels, 0, 0, 255), 20) << "equator / Z axis";
    EXPECT_GT(CountPixels(pixels, 255, 0, 0), 20) << "meridian 0 / X axis";
    EXPECT_GT(CountPixels(pixels, 0, 255, 0), 500) << "the green cluster";

    ShowFrame = false;
    ShowAxes = false;
    pixels = DrawAndReadBack(width, height);
    EXPECT_EQ(CountPixels(pixels, 0, 255, 255), 0);
    EXPECT_EQ(CountPixels(pixels, 0, 0, 255), 0);
    // The shared window and scene are put back as they were: flags on, cluster removed, list
    // rebuilt, timer running.
    ShowFrame = true;
    ShowAxes = true;
    ASSERT_TRUE(cluster->RemoveFromParent());
    SceneRoot->BuildList(SceneRoot->ListId());
    Timer()->start();
}

TEST_F(SceneWindow, DragAcrossTheWindowWidthTurnsTheObserverByHalfATurn)
{
    // A drag the width of the window turns the longitude by 180 degrees, from the reset 45 to
    // -135, at a constant distance of 3. DragX holds the last mouse x.
    Timer()->stop();
    ResetViewParameters();
    const QPoint start(10, 100);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, start);
    QTest::mouseMove(Surface(), start + QPoint(Window->Width(), 0));
    long double longitude, latitude;
    XYZToLatLong(longitude, latitude, EyePosition.x, EyePosition.y, EyePosition.z);
    EXPECT_NEAR(longitude, 45 - 180, 1e-3);
    EXPECT_NEAR(latitude, 45, 1e-3);
    EXPECT_NEAR(std::hypot(std::hypot(EyePosition.x, EyePosition.y), EyePosition.z), 3, 1e-5);
    EXPECT_EQ(Window->DragX, start.x() + Window->Width());

    // Downward drags raise the latitude: a quarter of the height is 45 degrees.
    QTest::mouseMove(Surface(), QPoint(Window->DragX, Window->DragY + Window->Height() / 4));
    XYZToLatLong(longitude, latitude, EyePosition.x, EyePosition.y, EyePosition.z);
    EXPECT_NEAR(latitude, 45 + (Window->Height() / 4) * 180.0 / Window->Height(), 1e-3);

    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(Window->DragX, Window->DragY));
    EXPECT_EQ(Window->DragX, -1);
    const TVector3f before = EyePosition;
    // Left button held but no press recorded since the release.
    Window->SGLPointsMouseMove(Window->SGLPoints(), Qt::LeftButton, {}, 300, 300);
    EXPECT_EQ(EyePosition, before);
    ResetViewParameters();
    Timer()->start();
}

TEST_F(SceneWindow, ShortcutsWorkWithoutTheMenu)
{
    // Frame and axes start shown while their items start unchecked.
    PressShortcut(Qt::Key_R);
    // The first Ctrl+R checks the item and leaves the frame shown: the flag follows the item's
    // check state rather than flipping.
    EXPECT_TRUE(Item("PopItShowRepere")->isChecked());
    EXPECT_TRUE(ShowFrame);
    PressShortcut(Qt::Key_R);
    EXPECT_FALSE(ShowFrame);
    EXPECT_FALSE(Part<QCheckBox>(Window, "CBCoord")->isChecked());
    PressShortcut(Qt::Key_A);
    PressShortcut(Qt::Key_A);
    EXPECT_FALSE(ShowAxes);
    // Pressed in pairs, or as a final pair, so frame and axes end shown for the later tests.
    PressShortcut(Qt::Key_R);
    PressShortcut(Qt::Key_A);
    EXPECT_TRUE(ShowFrame);
    EXPECT_TRUE(ShowAxes);

    PressShortcut(Qt::Key_T);
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_FALSE(Item("PopItTourne")->isChecked());
    PressShortcut(Qt::Key_T);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_TRUE(Item("PopItTourne")->isChecked());

    // The tree appears without taking the keyboard: the next Ctrl+D closes it.
    PressShortcut(Qt::Key_D);
    EXPECT_TRUE(Form_PointsTreeView->isVisible());
    EXPECT_TRUE(Item("PopItShowTreeView")->isChecked());
    // A short wait lets any activation change settle before checking that the scene window kept
    // the keyboard.
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeWindow(), Window);
    PressShortcut(Qt::Key_D);
    EXPECT_FALSE(Form_PointsTreeView->isVisible());
    EXPECT_FALSE(Item("PopItShowTreeView")->isChecked());
}

TEST_F(SceneWindow, ResetRotationDrawsAtOnceOnlyWhenStopped)
{
    // The recorder captures the GL calls made while it is installed.
    TGLRecorder recorder(true);
    TScopedGL installed(recorder);
    Timer()->stop();
    RotationAngle = 90;
    // With the timer stopped, the reset draws at once with a rotation of 0.
    QTest::mouseClick(Part<QPushButton>(Window, "ButtonResetRotation"), Qt::LeftButton);
    ASSERT_EQ(recorder.Count("glRotated"), 1);
    EXPECT_EQ(recorder.CallsNamed("glRotated")[0].Args[0], 0);

    recorder.Reset();
    Timer()->start();
    RotationAngle = 90;
    Window->ButtonResetRotationClick();
    // With the timer running, the reset draws nothing itself.
    EXPECT_EQ(recorder.Count("glRotated"), 0);
    // The next tick draws at the step angle; a system repaint before it
    // (a window manager's expose) may draw at 0.
    const auto tickDrawn = [&recorder]() {
        // Skips zero-angle draws from system repaints. The first nonzero one must be the single
        // step of 1 degree from the reset angle.
        for (const TGLRecorder::TCall& call : recorder.CallsNamed("glRotated"))
            if (call.Args[0] != 0)
                return call.Args[0] == 1;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(tickDrawn(), 5000);
}

TEST_F(SceneWindow, SpeedBarSetsTheIntervalAndStopsAtItsMinimum)
{
    QSlider* speed = Part<QSlider>(Window, "TBDrawRot");
    speed->setValue(0);
    EXPECT_FALSE(Timer()->isActive());
    // The interval is 1 + (100 - p) * 10: 50 gives 501 and 100 gives 1, while 0 stops the timer.
    speed->setValue(50);
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(Window->RotationInterval(), 501);
    // The first tick at least 501 ms later.
    EXPECT_GE(Timer()->interval(), 501);
    EXPECT_LE(Timer()->interval(), 501 + TForm_SGLPoints::TimerResolutionMs);
    speed->setValue(100);
    EXPECT_EQ(Window->RotationInterval(), 1);
    EXPECT_LE(Timer()->interval(), TForm_SGLPoints::TimerResolutionMs);
}

TEST_F(SceneWindow, AddingAClusterFromTheMenuRecompilesTheRootUnderANewNumber)
{
    TRecordingDialogs boxes;
    TScopedDialogs installed(boxes);
    // The root is rebuilt under the next free list number, and NextListId moves on by one.
    const int before = NextListId;
    const int children = SceneRoot->Count();
    WhenModalAppears([](QWidget* dialog) {
        auto* count = Part<TSpinEdit>(dialog, "SpENbClusPt");
        count->SetValue(300);
        QTest::mouseClick(Part<QPushButton>(dialog, "BAddOK"), Qt::LeftButton);
    });
    Window->PopItAddMoreClick();
    EXPECT_EQ(SceneRoot->Count(), children + 1);
    // At least 300, since the shared root may already hold points from its creation or from
    // earlier tests.
    EXPECT_EQ(SceneRoot->PointCount() >= 300, true);
    EXPECT_EQ(SceneRoot->ListId(), before);
    EXPECT_EQ(NextListId, before + 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // hourglass gone

    WhenModalAppears([](QWidget* dialog) { QTest::mouseClick(Part<QPushButton>(dialog, "BAddKO"), Qt::LeftButton); });
    Window->PopItAddOneClick();
    EXPECT_EQ(NextListId, before + 1); // a cancelled dialog changes nothing

    WhenModalAppears([](QWidget* dialog) {
        Part<QLineEdit>(dialog, "EPtName")->setText("Soleil");
        QTest::mouseClick(Part<QPushButton>(dialog, "BAddOK"), Qt::LeftButton);
    });
    // A point added from the menu also recompiles the root under a new number.
    Window->PopItAddOneClick();
    EXPECT_EQ(SceneRoot->Count(), children + 2);
    EXPECT_EQ(SceneRoot->GetChild(children + 1)->Name(), "Soleil");
    EXPECT_EQ(SceneRoot->ListId(), before + 1);
    EXPECT_EQ(NextListId, before + 2);
}

TEST_F(SceneWindow, ClosingHidesTheCompanionsAndReopeningKeepsTheScene)
{
    // Companions are shown and the opener hidden, so the close can be seen to hide the first and
    // show the second.
    Form_PointsTreeView->Show();
    Form_ChangeVisu->Show();
    Window->Show();
    TGObjects* root = SceneRoot;
    const int lists = NextListId;
    Opener->hide();
    // This button closes the window: companions hidden, timer stopped, opener shown maximised.
    QTest::mouseClick(Part<QPushButton>(Window, "Button_SommaireDidacticiel"), Qt::LeftButton);
    EXPECT_FALSE(Window->isVisible());
    EXPECT_FALSE(Form_PointsTreeView->isVisible());
    EXPECT_FALSE(Form_ChangeVisu->isVisible());
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_TRUE(Opener->isVisible());
    EXPECT_EQ(Opener->WindowState(), TWindowState::wsMaximized);
    const float angle = RotationAngle;
    const TVector3f eye = EyePosition;

    Window->Show();
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(SceneRoot, root);
    EXPECT_EQ(NextListId, lists);
    EXPECT_EQ(EyePosition, eye);
    // Reopening does not reset the angle, and the resumed timer may already have advanced it.
    EXPECT_GE(RotationAngle, angle);
    // The opener shown by the close is hidden again for the tests that follow.
    Opener->hide();
}

TEST_F(SceneWindow, ViewDialogChangesRedrawAtOnceWhileTheRotationIsStopped)
{
    TGLRecorder recorder(true);
    TScopedGL installed(recorder);
    Timer()->stop();
    auto* distance = Part<QSlider>(Form_ChangeVisu, "TrackBarPosDis");
    distance->setValue(distance->value() + 5);
    // With the timer stopped, the slider change draws at once: one gluLookAt whose eye lies at the
    // bar value over 10, the same distance rule as in the view dialog.
    EXPECT_EQ(recorder.Count("gluLookAt"), 1);
    const std::vector<double> eye = recorder.CallsNamed("gluLookAt")[0].Args;
    EXPECT_NEAR(std::hypot(std::hypot(eye[0], eye[1]), eye[2]), (distance->value()) / 10.0, 1e-5);
    Timer()->start();
    recorder.Reset();
    distance->setValue(distance->value() - 5);
    EXPECT_EQ(recorder.Count("gluLookAt"), 0); // the next tick draws it
}

// The right button opens the window's menu at the mouse, its check marks
// set as the menu's handler sets them; the view settings are reached
// through it, and showing them changes no view parameter.
TEST_F(SceneWindow, RightClickOpensTheMenuWhichReachesTheViewSettings)
{
    QMenu* menu = Window->PopupMenuSGLPoints();
    Form_PointsTreeView->hide();
    Form_ChangeVisu->hide();
    Item("PopItShowTreeView")->setChecked(true); // stale: the menu's handler corrects it
    const QPoint at(120, 90);
    QTest::mouseClick(Surface(), Qt::RightButton, {}, at);
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 5000);
    // The menu opens within 2 pixels of the click point, in global coordinates.
    EXPECT_LE((menu->pos() - Window->SGLPoints()->mapToGlobal(at)).manhattanLength(), 2);
    EXPECT_FALSE(Item("PopItShowTreeView")->isChecked());
    EXPECT_EQ(Item("PopItTourne")->isChecked(), Timer()->isActive());
    EXPECT_TRUE(Item("PopItShowRepere")->isChecked() == ShowFrame);
    for (const char* caption : {"Ajouter un point", "Ajouter des points", "Ajouter un cluster",
                                "Changer la visualisation"}) {
        bool found = false;
        for (QAction* item : menu->actions())
            found = found || item->text().remove(QLatin1Char('&')) == QString::fromUtf8(caption);
        EXPECT_TRUE(found) << caption;
    }
    const float near = ZNear, far = ZFar, view = FieldOfView;
    const TVector3f eye = EyePosition, axis = RotationAxis;
    QAction* visu = Item("PopItShowVisu");
    // Clicked inside the menu itself at the item's geometry, as a learner would.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(visu).center());
    QTRY_VERIFY_WITH_TIMEOUT(Form_ChangeVisu->isVisible(), 5000);
    EXPECT_FALSE(menu->isVisible());
    // Three more showings through the menu's handler, hiding in between, must all leave the view
    // parameters untouched.
    for (int i = 0; i < 3; ++i) {
        Form_ChangeVisu->hide();
        Window->PopItShowVisuClick();
        ASSERT_TRUE(Form_ChangeVisu->isVisible());
    }
    EXPECT_FLOAT_EQ(ZNear, near);
    EXPECT_FLOAT_EQ(ZNear, 1.7f);
    EXPECT_FLOAT_EQ(ZFar, far);
    EXPECT_FLOAT_EQ(FieldOfView, view);
    EXPECT_EQ(EyePosition, eye);
    EXPECT_EQ(RotationAxis, axis);
    // The left button still orbits and opens nothing.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, at);
    QTest::qWait(50);
    EXPECT_FALSE(menu->isVisible());
    // With the settings visible, the same handler hides them.
    Window->PopItShowVisuClick();
    EXPECT_FALSE(Form_ChangeVisu->isVisible());
}

TEST_F(SceneWindow, InformationWindowComesAndGoesWithTheSceneWindow)
{
    TForm information;
    // The information window is a local, so the global is cleared before the test ends and the
    // local is destroyed.
    Form_Information = &information;
    Window->Close();
    EXPECT_FALSE(information.isVisible());
    Window->Show();
    EXPECT_TRUE(information.isVisible());
    Window->Close();
    EXPECT_FALSE(information.isVisible());
    Form_Information = nullptr;
    Window->Show();
    // Closing showed the opener, so it is hidden again.
    Opener->hide();
}

// While 50,000 points turn, a real key press still reaches its shortcut
// within a second: each tick restarts the timer after the frame, so input
// is read between frames.
TEST_F(SceneWindow, CtrlDIsHandledWithinASecondWhileFiftyThousandPointsTurn)
{
    if (SanitizedBuild())
        GTEST_SKIP() << "a timing check: 50,000 points under the sanitizers take minutes a frame";
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    if (xdotool.isEmpty())
        GTEST_SKIP() << "xdotool is needed to send a key through the X server";
    const int children = SceneRoot->Count();
    // Ten clusters of 5000 points make the 50,000, compiled into the root's list in one go.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(SceneRoot->Add(NewRandomCluster(5000, QStringLiteral("Galaxie %1").arg(i), 0x00FFFF, SceneRoot)));
    SceneRoot->BuildList(SceneRoot->ListId());
    Form_PointsTreeView->hide();
    Window->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
    ASSERT_TRUE(Timer()->isActive());
    // Let a few frames go by.
    const float start = RotationAngle;
    QElapsedTimer frames;
    frames.start();
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(RotationAngle - start) >= 2, 60000);
    // Milliseconds per frame, averaged over the two or more degrees turned, at one degree a frame.
    const qint64 frameMs = frames.elapsed() / static_cast<qint64>(std::fabs(RotationAngle - start));
    QElapsedTimer clock;
    qint64 handledAfter = -1;
    QObject::connect(Item("PopItShowTreeView"), &QAction::triggered, Window, [&]() { handledAfter = clock.elapsed(); });
    // The observer runs after the window's handler, which rebuilds the tree;
    // the shortcut event itself is seen first by this filter.
    struct TShortcutSeen : QObject {
        // A local filter that records the time of the first Shortcut event reaching the action. It
        // returns the base result so the event still proceeds.
        QElapsedTimer* Clock;
        qint64* Seen;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Shortcut && *Seen < 0)
                *Seen = Clock->elapsed();
            return QObject::eventFilter(o, e);
        }
    };
    qint64 seenAfter = -1;
    TShortcutSeen filter;
    filter.Clock = &clock;
    filter.Seen = &seenAfter;
    Item("PopItShowTreeView")->installEventFilter(&filter);

    QProcess key;
    clock.start();
    // The key goes through the X server via xdotool, which first clears any modifiers it finds
    // held.
    key.start(xdotool, {"key", "--clearmodifiers", "ctrl+d"});
    // Waits at least 5 s, and longer when three frames plus a second take more than that.
    const int patience = static_cast<int>(std::max<qint64>(5000, 3 * frameMs + 1000));
    QTRY_VERIFY_WITH_TIMEOUT(seenAfter >= 0, patience);
    key.waitForFinished(2000);
    std::printf("about %lld ms per frame; Ctrl+D reached its item after %lld ms, the tree was shown after %lld ms\n",
                (long long)frameMs, (long long)seenAfter, (long long)handledAfter);
    // The key waits at most for the frame being drawn (and the key program's
    // own start). On a machine so busy that one frame alone takes most of
    // the second, the bound is that of a queue read between two frames.
    const qint64 budget = frameMs < 600 ? 1000 : 2 * frameMs + 500;
    // For example, 300 ms frames give a 1000 ms budget, and 800 ms frames give 2 * 800 + 500 =
    // 2100 ms.
    EXPECT_LT(seenAfter, budget) << "frame " << frameMs << " ms";
    Item("PopItShowTreeView")->removeEventFilter(&filter);
    Form_PointsTreeView->hide();

    // Removes the added clusters from the end until the root is back to its earlier child count,
    // then recompiles its list.
    while (SceneRoot->Count() > children)
        SceneRoot->GetChild(SceneRoot->Count() - 1)->RemoveFromParent();
    SceneRoot->BuildList(SceneRoot->ListId());
}

} // namespace

namespace {

// Pictures for the documentation, taken only on request:
//   KORVALITH_SCREENSHOT_DIR=docs view_tests --gtest_also_run_disabled_tests
//     --gtest_filter=SceneWindow.DISABLED_Screenshots
TEST_F(SceneWindow, DISABLED_Screenshots)
{
    const QString folder = qEnvironmentVariable("KORVALITH_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KORVALITH_SCREENSHOT_DIR not set";
    // Waits until the scene has turned 20 degrees, lets painting settle, then grabs the window's
    // outer frame from the screen.
    const auto shoot = [&](const QString& name) {
        const float start = RotationAngle;
        QTRY_VERIFY_WITH_TIMEOUT(std::fabs(RotationAngle - start) >= 20, 60000);
        QTest::qWait(200);
        const QRect frame = Window->frameGeometry();
        const QPixmap picture =
            Window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        EXPECT_TRUE(picture.save(folder + "/" + name)) << name.toStdString();
    };
    shoot("scene-window.png");
    WhenModalAppears([](QWidget* dialog) {
        Part<TSpinEdit>(dialog, "SpENbClusPt")->SetValue(5000);
        QTest::mouseClick(Part<QPushButton>(dialog, "BAddOK"), Qt::LeftButton);
    });
    Window->PopItAddMoreClick();
    EXPECT_EQ(SceneRoot->PointCount(), 5000);
    shoot("scene-window-cluster.png");

    // The companions, each in its outer frame as the window manager drew it.
    const auto grab = [&](const QRect& where, const QString& name) {
        QTest::qWait(500);
        QRect area = where;
        // While a modal dialog is up, its own frame is grabbed instead of the given area, once the
        // window manager has framed it.
        if (auto* shown = qobject_cast<QWidget*>(QApplication::activeModalWidget())) {
            // The window manager frames a dialog a little after it appears.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
            QTRY_VERIFY_WITH_TIMEOUT(shown->frameGeometry() != shown->geometry(), 3000);
            QTest::qWait(300);
            area = shown->frameGeometry();
        }
        const QPixmap picture = Window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        EXPECT_TRUE(picture.save(folder + "/" + name)) << name.toStdString();
    };
    // Called twice, this handler shows the tree and then hides it again.
    Window->PopItShowTreeViewClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_PointsTreeView));
    // The root, the first cluster and its first point are opened so the picture shows the levels
    // made on expansion.
    QTreeWidgetItem* cluster = Form_PointsTreeView->TVWGobj()->topLevelItem(0)->child(0);
    Form_PointsTreeView->TVWGobj()->expandItem(Form_PointsTreeView->TVWGobj()->topLevelItem(0));
    cluster->setExpanded(true);
    cluster->child(0)->setExpanded(true);
    grab(Form_PointsTreeView->frameGeometry(), "tree-window-cluster.png");
    Window->PopItShowTreeViewClick();

    QMenu* menu = Window->PopupMenuSGLPoints();
    QTest::mouseClick(Surface(), Qt::RightButton, {}, QPoint(180, 140));
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 5000);
    grab(Window->frameGeometry().united(menu->geometry()), "scene-window-menu.png");
    menu->hide();

    Window->PopItShowVisuClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_ChangeVisu));
    grab(Form_ChangeVisu->frameGeometry(), "view-settings.png");
    Window->PopItShowVisuClick();

    const std::pair<TModalForm*, const char*> dialogs[] = {
        {Form_AddPoint, "add-point.png"}, {Form_AddCluster, "add-cluster.png"}, {Form_AddCplx, "add-complex.png"}};
    for (const auto& [dialog, name] : dialogs) {
        // The cancel button is whichever of the two names the dialog has.
        WhenModalAppears([&grab, name = QString::fromLatin1(name)](QWidget* shown) {
            grab(shown->frameGeometry(), name);
            for (const char* cancel : {"BAddKO", "BAddCplxKO"})
                if (auto* button = shown->findChild<QPushButton*>(cancel))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        // ShowModal returns once the hook has grabbed the dialog and cancelled it.
        dialog->ShowModal();
    }
}

} // namespace
