// The OpenGL panel on a real context (Mesa under Xvfb): the order of its
// events, buffer swapping, the owner's destroy chain, and the failure path.

#include "TestSupport.h"

#include "platform/Forms.h"
#include "view/clSetupGL/clSetupGL.h"

#include <QOpenGLContext>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A panel that counts the buffer swaps it asks for and can be told to fail
// one set-up step.
class TProbeSetupGL : public TSetupGL {
public:
    enum class TFailingStep { None, Choose, Set, Create, Activate };
    using TSetupGL::TSetupGL;

    // None matches no step, so every set-up step reaches the base class unless a test picks one.
    TFailingStep Failing = TFailingStep::None;
    // Counts calls the panel makes to SwapBuffers, whatever the base then does with them.
    int Swaps = 0;

protected:
    bool ChoosePixelFormat(const QSurfaceFormat& format, QString& errorText) override
    {
        // Refuse runs first, so on the chosen step && stops before the base method and errorText
        // keeps the test's text. On any other step the base result passes through unchanged; the
        // three overrides below work the same way.
        return Refuse(TFailingStep::Choose, errorText) && TSetupGL::ChoosePixelFormat(format, errorText);
    }
    bool SetPixelFormat(QString& errorText) override
    {
        return Refuse(TFailingStep::Set, errorText) && TSetupGL::SetPixelFormat(errorText);
    }
    bool CreateRenderingContext(const QSurfaceFormat& format, QString& errorText) override
    {
        return Refuse(TFailingStep::Create, errorText) && TSetupGL::CreateRenderingContext(format, errorText);
    }
    bool ActivateContext(QString& errorText) override
    {
        return Refuse(TFailingStep::Activate, errorText) && TSetupGL::ActivateContext(errorText);
    }
    void SwapBuffers() override
    {
        ++Swaps;
        // Forwarding keeps the real swap; the count is raised first, so it still counts a swap if
        // the base does nothing.
        TSetupGL::SwapBuffers();
    }

private:
    // False (with a system-like text) when `step` is the one to fail.
    bool Refuse(TFailingStep step, QString& errorText)
    {
        // Only the one step named in Failing fails; a panel that fails at Create has already
        // passed Choose and Set.
        if (Failing != step)
            return true;
        // The failure test compares this exact text with what the error dialog shows.
        errorText = QStringLiteral("Opération refusée par le test");
        return false;
    }
};

// A window holding one panel, the way the scene window holds its own.
struct THost {
    // The form is owned here; the panel gets the form as its parent and is kept only as a raw
    // pointer.
    THost()
    {
        form = std::make_unique<TForm>();
        form->resize(200, 150);
        panel = new TProbeSetupGL(form.get());
        panel->setGeometry(0, 0, 200, 150);
        // The handlers capture this, so a THost must stay where it was built; each test keeps it
        // as a local.
        panel->OnInit = [this](QObject* sender) { Log(sender, "init"); };
        panel->OnResize = [this](QObject* sender) { Log(sender, "resize"); };
        panel->OnDraw = [this](QObject* sender) { Log(sender, "draw"); };
    }
    void Log(QObject* sender, const char* what)
    {
        // Every event must name the panel itself as its sender.
        EXPECT_EQ(sender, panel);
        events.append(QString::fromLatin1(what));
    }
    std::unique_ptr<TForm> form;
    TProbeSetupGL* panel;
    QStringList events;
};

} // namespace

// Loaded() alone, before the form is ever shown, must give exactly init, resize and draw in that
// order; the later steps then check that showing, redrawing and resizing add frames and sizes but
// never a second init.
TEST(SetupGLPanel, InitFiresOnceBeforeTheFirstResizeAndDraw)
{
    THost host;
    host.panel->Loaded();
    ASSERT_TRUE(host.panel->Initialised());
    ASSERT_NE(host.panel->RC(), nullptr);
    EXPECT_EQ(host.events, QStringList({ "init", "resize", "draw" }));

    host.form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.panel->GLWindow()));
    host.panel->Redraw();
    host.form->resize(260, 180);
    QTest::qWait(50);
    EXPECT_EQ(host.events.count("init"), 1);
    // At least three draws: the frame from Loaded, one for the expose and one for Redraw; more may
    // come from the resize.
    EXPECT_GE(host.events.count("draw"), 3); // the first frame, the expose, the explicit redraw
    EXPECT_GE(host.events.count("resize"), 2);
    // Its context is the current one after each frame.
    EXPECT_EQ(QOpenGLContext::currentContext(), host.panel->RC());
}

// Only the pixel format decides swapping. A format without a double-buffer flag gives a
// single-buffered context with no swaps even when asked to swap. The default format still swaps
// when told not to: 1 swap from set-up plus 2 redraws gives 3.
TEST(SetupGLPanel, SwapsOnlyWithDoubleBufferWhateverUtiliserDoubleTamponSays)
{
    THost single;
    single.panel->SetFormatPixels({ pxDrawToWindow, pxSupportOpenGL });
    single.panel->SetUtiliserDoubleTampon(true);
    single.panel->Loaded();
    ASSERT_TRUE(single.panel->Initialised());
    single.panel->Redraw();
    single.panel->Redraw();
    EXPECT_EQ(single.panel->Swaps, 0);
    EXPECT_EQ(single.panel->RC()->format().swapBehavior(), QSurfaceFormat::SingleBuffer);

    THost twin;
    twin.panel->SetUtiliserDoubleTampon(false);
    twin.panel->Loaded();
    ASSERT_TRUE(twin.panel->Initialised());
    const int before = twin.panel->Swaps; // the first frame of the set-up
    twin.panel->Redraw();
    twin.panel->Redraw();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(twin.panel->Swaps, 3);
}

TEST(SetupGLPanel, EveryFrameIsFlushedThroughTheGateway)
{
    THost host;
    host.panel->Loaded();
    // The recorder is installed only after Loaded, so the set-up frame is not counted; forwarding
    // still lets the real calls run.
    TGLRecorder recorder(/*forward=*/true);
    TScopedGL scoped(recorder);
    host.panel->Redraw();
    // One Redraw gives exactly one flush and no other recorded call.
    EXPECT_EQ(recorder.Count("glFlush"), 1);
    // The panel itself draws nothing else and never sets a viewport.
    EXPECT_EQ(recorder.Calls.size(), 1u);
}

// With no Loaded call there is no context, so resize, paint and redraw must fire no handler and
// flush nothing, and MakeCurrent reports failure.
TEST(SetupGLPanel, ResizeAndPaintBeforeSetUpFireNothing)
{
    THost host;
    TGLRecorder recorder;
    TScopedGL scoped(recorder);
    host.panel->Resize();
    host.panel->Paint();
    host.panel->Redraw();
    EXPECT_TRUE(host.events.isEmpty());
    EXPECT_EQ(recorder.Count("glFlush"), 0);
    EXPECT_FALSE(host.panel->MakeCurrent());
}

TEST(SetupGLPanel, EachFailedStepShowsItsCaptionAndLeavesThePanelDead)
{
    // Each step paired with the caption its error dialog must carry.
    const std::pair<TProbeSetupGL::TFailingStep, const char*> steps[] = {
        { TProbeSetupGL::TFailingStep::Choose, "Choix du format de pixels" },
        { TProbeSetupGL::TFailingStep::Set, "Affectation du format de pixels" },
        { TProbeSetupGL::TFailingStep::Create, "Création de la passerelle OpenGL" },
        { TProbeSetupGL::TFailingStep::Activate, "Activation de la passerelle OpenGL" },
    };
    // Each pass builds new dialogs and a new host, so one step's dialog or dead panel cannot
    // affect the next; an ASSERT failure stops the whole loop.
    for (const auto& [step, caption] : steps) {
        SCOPED_TRACE(caption);
        TRecordingDialogs dialogs;
        TScopedDialogs scopedDialogs(dialogs);
        THost host;
        host.panel->Failing = step;
        host.panel->Loaded();

        // A failed set-up shows exactly one message, not one per later step.
        ASSERT_EQ(dialogs.Shown.size(), 1);
        EXPECT_EQ(dialogs.Shown[0].Kind, "message");
        EXPECT_EQ(dialogs.Shown[0].Caption, QString::fromUtf8(caption));
        EXPECT_EQ(dialogs.Shown[0].Text, "Opération refusée par le test");
        EXPECT_FALSE(host.panel->Initialised());
        EXPECT_EQ(host.panel->RC(), nullptr);

        TGLRecorder recorder;
        TScopedGL scopedGL(recorder);
        // After a failure, frame and size requests, and showing the form, must reach no handler,
        // flush or swap.
        host.panel->Redraw();
        host.panel->Resize();
        host.form->show();
        QTest::qWait(20);
        EXPECT_TRUE(host.events.isEmpty());
        EXPECT_EQ(recorder.Count("glFlush"), 0);
        EXPECT_EQ(host.panel->Swaps, 0);
        // Nothing draws into the panel's window: it is gone, and the panel
        // shows black instead of what the screen held before.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.form.get()));
        // The GL window stays hidden after a failure.
        EXPECT_FALSE(host.panel->GLWindow()->isVisible());
        QTest::qWait(50);
        const QPoint corner = host.panel->mapToGlobal(QPoint(0, 0));
        // Grabs the panel's 200 by 150 area from the screen at the panel's global top-left corner.
        const QImage shown = host.form->screen()->grabWindow(0, corner.x(), corner.y(), 200, 150).toImage();
        int lit = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                lit += (shown.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        EXPECT_EQ(lit, 0);
    }
}

// The test expects ChainOwnerDestroy to replace the owner's handler variable with one that
// releases the panel and then calls the earlier handler with the same sender.
TEST(SetupGLPanel, ReleaseRunsBeforeTheOwnersEarlierDestroyHandler)
{
    THost host;
    bool contextGoneFirst = false;
    QObject* seenSender = nullptr;
    TNotifyEvent ownerDestroy = [&](QObject* sender) {
        seenSender = sender;
        // Captures the panel's state at the moment the earlier handler runs.
        contextGoneFirst = host.panel->RC() == nullptr && !host.panel->Initialised();
    };
    host.panel->ChainOwnerDestroy(ownerDestroy);
    host.panel->Loaded();
    ASSERT_TRUE(host.panel->Initialised());

    // Calls the variable as the owner would, after ChainOwnerDestroy has replaced its contents.
    ownerDestroy(host.form.get());
    EXPECT_EQ(seenSender, host.form.get());
    EXPECT_TRUE(contextGoneFirst);
    // Released for good: frames do nothing.
    host.events.clear();
    host.panel->Redraw();
    EXPECT_TRUE(host.events.isEmpty());
}

TEST(SetupGLPanel, OwnerWithoutDestroyHandlerStillReleases)
{
    THost host;
    // An empty handler: chaining must save nothing yet still leave a callable handler that
    // releases.
    TNotifyEvent ownerDestroy;
    host.panel->ChainOwnerDestroy(ownerDestroy);
    EXPECT_FALSE(host.panel->SavedOwnerDestroy);
    host.panel->Loaded();
    ownerDestroy(host.form.get());
    EXPECT_EQ(host.panel->RC(), nullptr);
}

TEST(SetupGLPanel, MouseOnTheGLWindowReachesThePanelsEvents)
{
    THost host;
    QStringList seen;
    host.panel->OnMouseDown = [&](QObject*, Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers, int x,
                                  int y) {
        seen.append(QStringLiteral("down %1 %2 %3").arg(button == Qt::LeftButton ? "left" : "other").arg(x).arg(y));
    };
    host.panel->OnMouseMove = [&](QObject*, Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x, int y) {
        seen.append(QStringLiteral("move %1 %2 %3").arg((buttons & Qt::LeftButton) ? "held" : "free").arg(x).arg(y));
    };
    host.panel->OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
        seen.append(QStringLiteral("up %1 %2").arg(x).arg(y));
    };
    host.panel->OnClick = [&](QObject*) { seen.append("click"); };
    host.panel->Loaded();
    host.form->show();
    QWindow* window = host.panel->GLWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseMove(window, QPoint(30, 40));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(30, 40));
    // The test driver moves the mouse onto the press position first.
    const qsizetype down = seen.indexOf("down left 10 20");
    ASSERT_GE(down, 0) << seen.join(", ").toStdString();
    // The drag to 30,40 must be seen with the left button still held, directly after the press.
    EXPECT_EQ(seen.indexOf("move held 30 40"), down + 1) << seen.join(", ").toStdString();
    // Release comes before click, and nothing else follows.
    EXPECT_EQ(seen.mid(down + 2), QStringList({ "up 30 40", "click" })) << seen.join(", ").toStdString();
}

TEST(SetupGLPanelLate, SetUpAfterTheOwnerIsShownGetsTheRequestedFormat)
{
    // The window already exists with a default format when the owner is
    // shown first; the set-up must still give it the requested one.
    auto form = std::make_unique<TForm>();
    form->resize(120, 90);
    // A plain TSetupGL, with no probe overrides.
    auto* panel = new TSetupGL(form.get());
    panel->setGeometry(0, 0, 120, 90);
    // No double-buffer flag, so the window must end up single-buffered even though it was created
    // earlier with a default format.
    panel->SetFormatPixels({ pxDrawToWindow, pxSupportOpenGL });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    int draws = 0;
    // The draw handler is set only after the form is shown, so only draws from Loaded onward are
    // counted.
    panel->OnDraw = [&](QObject*) { ++draws; };
    panel->Loaded();
    ASSERT_TRUE(panel->Initialised());
    EXPECT_EQ(panel->GLWindow()->format().swapBehavior(), QSurfaceFormat::SingleBuffer);
    EXPECT_TRUE(panel->MakeCurrent());
    // Still on screen inside the panel, painting on exposure.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel->GLWindow()));
    // At least the first frame of the set-up is drawn.
    EXPECT_GE(draws, 1);
}
