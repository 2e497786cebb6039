// The shell's windows under a real window manager, brought back the ways a
// learner does: from the task bar, and through the tutorial's own buttons.

#include "html/HtmlPane.h"

#include "TutorialFixture.h"
#include "WindowManager.h"

#include <QMouseEvent>
#include <QScreen>

#include <memory>

namespace {

class UnderWindowManager : public TTutorialFixture {
protected:
    void SetUp() override
    {
        Manager = std::make_unique<TWindowManager>();
        if (Manager->Missing())
            GTEST_SKIP() << Manager->Why();
        ASSERT_TRUE(Manager->Ready()) << Manager->Why();
        TTutorialFixture::SetUp();
    }
    void TearDown() override
    {
        TTutorialFixture::TearDown();
        Manager.reset();
    }

    static bool Becomes(TForm* form, TWindowState state)
    {
        return QTest::qWaitFor([&]() { return form->WindowState() == state; }, 10000);
    }

    // Maximised as the manager sees it: the window covers the work area
    // (less its title bar).
    static bool FillsTheScreen(TForm* form)
    {
        const QRect area = form->screen()->availableGeometry();
        return form->width() >= area.width() - 20 && form->height() >= area.height() - 60;
    }

    // A window minimised from maximised, brought back from the task bar.
    static void ComesBackMaximised(TForm* form, const char* name)
    {
        ASSERT_TRUE(Becomes(form, TWindowState::wsMinimized)) << name;
        QTest::qWait(300); // the manager iconifies it
        ASSERT_TRUE(TWindowManager::ActivateAsTaskBar(form)) << name;
        ASSERT_TRUE(QTest::qWaitFor([&]() { return form->WindowState() != TWindowState::wsMinimized; }, 10000))
            << name;
        EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized) << name;
        EXPECT_TRUE(QTest::qWaitFor([&]() { return FillsTheScreen(form); }, 5000))
            << name << " came back at " << form->width() << " x " << form->height();
    }

    // The lowest panel row, in the panel's middle column, over a link to
    // `target` (-1 when none is), as the mouse finds it.
    static int LowestRowOverLink(THtmlPane* viewer, const std::string& target)
    {
        TPaintPanel* panel = viewer->PaintPanel();
        for (int y = panel->height() - 1; y >= 0; --y) {
            const QPoint point(panel->width() / 2, y);
            QMouseEvent move(
                QEvent::MouseMove, point, panel->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(panel, &move);
            if (viewer->LinkURL() == target)
                return y;
        }
        return -1;
    }

    std::unique_ptr<TWindowManager> Manager;
};

TEST_F(UnderWindowManager, AWindowMinimisedFromMaximisedComesBackMaximised)
{
    TForm_SommaireViewer* toc = Form_SommaireViewer;
    ASSERT_TRUE(Becomes(toc, TWindowState::wsMaximized));
    ComesBackMaximised(Form_Korvalith, "main window");
    ComesBackMaximised(toc, "table of contents");

    PressChapter(0);
    ASSERT_NE(Form_Html, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return FillsTheScreen(Form_Html); }, 10000));
    QTest::mouseClick(Form_Html->Button_Sommaire, Qt::LeftButton);
    ComesBackMaximised(Form_Html, "page window");
    EXPECT_TRUE(Boxes.Shown.isEmpty());
}

TEST_F(UnderWindowManager, ChapterOneShowsItsPageEachTime)
{
    PressChapter(0);
    TForm_Html* page = Form_Html;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    page->FilesDropped({ DocsFolder() + QStringLiteral("Images/sphere.jpg") });
    ASSERT_EQ(page->htmlViewer->ShownFileKind(), 2) << "the dropped picture is shown";

    // "Sommaire général" leaves the page window minimised, not hidden.
    QTest::mouseClick(page->Button_Sommaire, Qt::LeftButton);
    ASSERT_TRUE(Becomes(page, TWindowState::wsMinimized));
    EXPECT_TRUE(page->isVisible());

    QTest::mouseClick(Form_Korvalith->Button_didactitiel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_SommaireViewer));
    PressChapter(0);
    EXPECT_EQ(Form_Html, page);
    EXPECT_EQ(page->htmlViewer->ShownFileKind(), 0);
    EXPECT_EQ(page->htmlViewer->ShownFile(), DocsFolder() + "Introduction.htm");
    EXPECT_TRUE(Becomes(page, TWindowState::wsMaximized));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return FillsTheScreen(page); }, 10000));
    EXPECT_TRUE(Boxes.Shown.isEmpty());

    // The keys reach the very end of the page, where the scroll bar's
    // maximum is: its last line, the link back to the top, is whole in view,
    // in a panel that the buttons below do not cover.
    THtmlPane* viewer = page->htmlViewer;
    ASSERT_TRUE(viewer->VScrollBar()->isVisible());
    const int end = viewer->VScrollBar()->maximum();
    viewer->setFocus();
    QTest::keyClick(viewer, Qt::Key_End);
    EXPECT_EQ(viewer->VScrollPosition(), end);
    const int panelHeight = viewer->PaintPanel()->height();
    const int linkBottom = LowestRowOverLink(viewer, "#haut");
    EXPECT_GT(linkBottom, panelHeight / 2) << "the last link is not in view";
    EXPECT_LT(linkBottom, panelHeight - 1) << "the last link runs past the bottom";
    EXPECT_LE(viewer->PaintPanel()->mapTo(page, QPoint(0, panelHeight)).y(),
        page->HtmlViewerPanel->mapTo(page, QPoint(0, 0)).y());
    QTest::keyClick(viewer, Qt::Key_Home);
    for (int i = 0; i < 100 && viewer->VScrollPosition() < end; ++i)
        QTest::keyClick(viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer->VScrollPosition(), end);
}

} // namespace
