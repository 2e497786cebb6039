// Pictures of the tutorial's two pages in their running windows, for the
// documentation. Disabled: run on request, with the folder to write to,
//   KORVALITH_SHOTS=docs app_tests --gtest_also_run_disabled_tests
//       --gtest_filter='TutorialScreenshots.*'

#include "app/FindBar.h"
#include "app/InformationForm.h"
#include "view/SGLPointsForm.h"

#include "TutorialFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>

namespace {

class TutorialScreenshots : public TTutorialFixture {
protected:
    void TearDown() override
    {
        if (Form_SGLPoints != nullptr)
            Form_SGLPoints->ReturnWindow = nullptr;
        TTutorialFixture::TearDown();
    }

    static void Save(QWidget* window, const char* name)
    {
        QTest::qWait(1500); // the page's animated picture and the scene settle
        const QString path = QDir(qEnvironmentVariable("KORVALITH_SHOTS")).filePath(QLatin1String(name));
        EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
    }
};

TEST_F(TutorialScreenshots, DISABLED_BothPages)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("KORVALITH_SHOTS"));
    PressChapter(0);
    ASSERT_NE(Form_Html, nullptr);
    Form_Html->SetWindowState(TWindowState::wsNormal);
    Form_Html->resize(1000, 740);
    Save(Form_Html, "page-introduction.png");
    Form_Html->Close();

    PressChapter(1);
    ASSERT_NE(Form_Information, nullptr);
    Save(Form_Information, "page-experiment-information.png");
    Form_SGLPoints->Close();
    EXPECT_TRUE(Boxes.Shown.isEmpty());
}

// The reader's find bar with a match and with none, and the page zoomed in.
TEST_F(TutorialScreenshots, DISABLED_FindAndZoom)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("KORVALITH_SHOTS"));
    PressChapter(0);
    ASSERT_NE(Form_Html, nullptr);
    Form_Html->SetWindowState(TWindowState::wsNormal);
    Form_Html->resize(1000, 740);
    Form_Html->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form_Html));
    TFindBar* bar = Form_Html->FindBar;
    // The viewer's header cannot join the scene window's in this unit.
    auto* viewer = Form_Html->findChild<QWidget*>(QStringLiteral("htmlViewer"));
    ASSERT_NE(viewer, nullptr);
    QTest::keyClick(viewer, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    QTest::keyClicks(bar->EditFind, QStringLiteral("sommaire"));
    QTest::keyClick(bar->EditFind, Qt::Key_Return);
    Save(Form_Html, "page-find-match.png");
    bar->EditFind->clear();
    QTest::keyClicks(bar->EditFind, QStringLiteral("ecole"));
    QTest::keyClick(bar->EditFind, Qt::Key_Return);
    Save(Form_Html, "page-find-none.png");
    QTest::keyClick(bar->EditFind, Qt::Key_Escape);
    QTest::keyClick(viewer, Qt::Key_Home);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(viewer, Qt::Key_Plus, Qt::ControlModifier);
    Save(Form_Html, "page-zoomed.png");
    QTest::keyClick(viewer, Qt::Key_0, Qt::ControlModifier);
    Form_Html->Close();
    EXPECT_TRUE(Boxes.Shown.isEmpty());
}

} // namespace
