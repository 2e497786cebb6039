// The shell's windows under a real window manager, brought back the ways a
// learner does: from the task bar, and through the tutorial's own buttons.

#include "html/HtmlPane.h"

#include "TutorialFixture.h"
#include "WindowManager.h"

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
}

} // namespace
