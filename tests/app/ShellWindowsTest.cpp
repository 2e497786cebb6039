// The main window and the table of contents driven as a learner would.

#include "app/HtmlPageForm.h"
#include "app/KorvalithForm.h"
#include "app/SommaireDidacticielForm.h"
#include "app/SommaireTreeView.h"
#include "platform/Application.h"
#include "platform/FileSystem.h"
#include "view/SGLPointsForm.h"

#include "TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The exact text of the message that chapters 3 and 4 raise. It is compared whole, so every space
// and mark must match.
const QString NothingYet = QStringLiteral(" On a dit :  \"Rien pour l'instant \"   !!!   <:o) ");

// Each test starts with a new, exposed main window and recording dialogs installed, so any box the
// code raises is stored in Dialogs.Shown instead of waiting for a user.
class ShellWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the termination flag an earlier confirmed quit may have left, so
        // ApplicationTerminated() starts false.
        ResetApplicationTerminated();
        Form_Korvalith = new TForm_Korvalith();
        Form_Korvalith->Show();
        // Clicks and geometry need a mapped window, so each test waits for exposure first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form_Korvalith));
    }
    void TearDown() override
    {
        // The table of contents goes before the main window. Both globals are reset so the next
        // SetUp starts with no stale pointer. Deleting null is harmless when a test never entered
        // the tutorial.
        delete Form_SommaireViewer;
        Form_SommaireViewer = nullptr;
        delete Form_Korvalith;
        Form_Korvalith = nullptr;
        ResetApplicationTerminated();
    }

    // Clicks the main window's tutorial button, as a learner does, and returns the global that
    // click sets. Later calls return the same form.
    TForm_SommaireViewer* EnterTutorial()
    {
        QTest::mouseClick(Form_Korvalith->Button_didactitiel, Qt::LeftButton);
        return Form_SommaireViewer;
    }

    // A point on the label of top-level node `index`: dx pixels right of the row's left edge, at
    // its middle. For a rect at x 40, y 60, height 30 and dx 5, this gives (45, 75).
    static QPoint LabelPoint(TSommaireTreeView* tree, int index, int dx = 5)
    {
        const QRect rect = tree->visualItemRect(tree->topLevelItem(index));
        return QPoint(rect.left() + dx, rect.center().y());
    }

    TRecordingDialogs Dialogs;
    // Declared after Dialogs, so the recorder is uninstalled before it is destroyed.
    TScopedDialogs Installed{Dialogs};
};

} // namespace

TEST_F(ShellWindows, MainWindowShowsItsComponentsAsDesigned)
{
    TForm_Korvalith* form = Form_Korvalith;
    EXPECT_EQ(form->Caption(), "Korvalith");
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(form->Label1->text(), "Korvalith");
    EXPECT_EQ(form->Label1->font().pixelSize(), 64);
    // Exact pixel geometry from the design; any layout change fails here.
    EXPECT_EQ(form->Label1->geometry(), QRect(312, 88, 344, 73));
    EXPECT_TRUE(form->Label2->font().bold());
    EXPECT_FALSE(form->Label2->text().isEmpty());
    EXPECT_EQ(form->Button_didactitiel->text(), "Entrer dans le Didacticiel");
    EXPECT_EQ(form->Button_didactitiel->geometry(), QRect(216, 360, 249, 57));
    EXPECT_FALSE(form->Button_simulations->isEnabled());
    EXPECT_EQ(form->Button_simulations->text(), "Concevoir et exécuter une simulation");
    EXPECT_EQ(form->Button_simulations->toolTip(), "Cette partie n''est pas encore implémentée....");
    EXPECT_EQ(form->Button1->text(), "Quitter");
    // The Tab order runs from the tutorial button to simulations, then to Quitter.
    EXPECT_EQ(form->Button_didactitiel->nextInFocusChain(), form->Button_simulations);
    EXPECT_EQ(form->Button_simulations->nextInFocusChain(), form->Button1);
}

TEST_F(ShellWindows, AnnulerKeepsEverythingAndTheQuestionComesBack)
{
    // A false answer stands for Annuler on the confirmation box.
    Dialogs.ConfirmAnswer = false;
    QTest::mouseClick(Form_Korvalith->Button1, Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown.size(), 1);
    EXPECT_EQ(Dialogs.Shown[0].Kind, "confirm");
    EXPECT_EQ(Dialogs.Shown[0].Caption, "Confirmation");
    EXPECT_EQ(Dialogs.Shown[0].Text, "Quitter l'application ?");
    EXPECT_TRUE(Form_Korvalith->Visible());
    EXPECT_FALSE(ApplicationTerminated());

    Form_Korvalith->close(); // the close box asks as well
    // Closing the window raised a second confirmation and was refused.
    EXPECT_EQ(Dialogs.Shown.size(), 2);
    EXPECT_TRUE(Form_Korvalith->Visible());

    Dialogs.ConfirmAnswer = true;
    QTest::mouseClick(Form_Korvalith->Button1, Qt::LeftButton);
    EXPECT_EQ(Dialogs.Shown.size(), 3);
    EXPECT_TRUE(ApplicationTerminated());
}

TEST_F(ShellWindows, TheRealConfirmationBoxDoesNotMinimiseTheMainWindow)
{
    // No recorder: Qt's own box appears and is answered through WhenModalAppears.
    SetDialogs(nullptr); // the real boxes for this test
    Form_Korvalith->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form_Korvalith));
    TWindowState stateWhileAsked = TWindowState::wsNormal;
    // Runs from the event loop while the box's modal loop spins inside mouseClick. The 100 ms wait
    // lets a state change caused by the box take effect. Escape answers Annuler.
    WhenModalAppears([&](QWidget* box) {
        QTest::qWait(100);
        stateWhileAsked = Form_Korvalith->WindowState();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::mouseClick(Form_Korvalith->Button1, Qt::LeftButton);
    EXPECT_EQ(stateWhileAsked, TWindowState::wsMaximized);
    EXPECT_FALSE(ApplicationTerminated());
    SetDialogs(&Dialogs);
}

TEST_F(ShellWindows, EnteringTheTutorialOpensTheTableOfContentsOnce)
{
    TForm_SommaireViewer* toc = EnterTutorial();
    ASSERT_NE(toc, nullptr);
    EXPECT_TRUE(toc->Visible());
    EXPECT_EQ(toc->WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(toc->ReturnWindow, Form_Korvalith);
    // Entering the tutorial minimises the main window; closing the table of contents maximises it
    // again.
    EXPECT_EQ(Form_Korvalith->WindowState(), TWindowState::wsMinimized);
    EXPECT_EQ(toc->Caption(), "Didactitiel Korvalith");

    TSommaire* model = toc->Sommaire;
    QTreeWidgetItem* firstNode = toc->TreeViewSommaire->topLevelItem(0);
    // Close only hides: a second entry must reuse the same model and tree items.
    toc->Close();
    EXPECT_FALSE(toc->Visible());
    EXPECT_EQ(Form_Korvalith->WindowState(), TWindowState::wsMaximized);

    EXPECT_EQ(EnterTutorial(), toc);
    EXPECT_EQ(toc->Sommaire, model);
    EXPECT_EQ(toc->TreeViewSommaire->topLevelItem(0), firstNode);
    EXPECT_TRUE(toc->Visible());
}

TEST_F(ShellWindows, TheTreeHoldsTheFourChaptersWithTheirBlanks)
{
    TForm_SommaireViewer* toc = EnterTutorial();
    TSommaireTreeView* tree = toc->TreeViewSommaire;
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    const QStringList titles = {"1 - Introduction", "2 - Se familiariser avec l'espace de calcul ",
                                "3 - rien pour l'instant ", "4 - etc ..."};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tree->topLevelItem(i)->text(0), titles[i]);
        EXPECT_EQ(tree->topLevelItem(i)->childCount(), 0);
        EXPECT_EQ(toc->Sommaire->Strings(i), titles[i]);
    }
    // The pages are named as the system writes paths (here with '/').
    const QString folder = FileSystem().ProgramFolder();
    // The paths below append directly to the folder, so it must end with '/'.
    ASSERT_TRUE(folder.endsWith('/'));
    // Chapter 3's file name is not checked; chapter 4 points at the introduction page.
    auto item = [&](int i) { return CheckedCast<TSommaireItem>(toc->Sommaire->Objects(i)); };
    EXPECT_EQ(item(0)->FileName, folder + "Docs/Introduction.htm");
    EXPECT_EQ(item(1)->FileName, folder + "Docs/VisualisationEspaceDeCalcul.htm");
    EXPECT_EQ(item(3)->FileName, folder + "Docs/Introduction.htm");
    EXPECT_EQ(toc->Sommaire->SommaireName, "Sommaire");
    EXPECT_EQ(tree->indentation(), 19);
    EXPECT_EQ(toc->Panel1->text(), "Sommaire du Didacticiel");
    EXPECT_EQ(toc->BQuit->text(), "Quitter");
    EXPECT_EQ(toc->Button_Sommaire->text(), "Sommaire général");
}

TEST_F(ShellWindows, OnlyAPressOnALabelRunsTheAction)
{
    TForm_SommaireViewer* toc = EnterTutorial();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(toc));
    TSommaireTreeView* tree = toc->TreeViewSommaire;
    QWidget* viewport = tree->viewport();
    const QRect third = tree->visualItemRect(tree->topLevelItem(2));
    const QRect last = tree->visualItemRect(tree->topLevelItem(3));

    // Right of the text, on the indent, below the last node: nothing.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(third.left() + 600, third.center().y()));
    // Eight pixels left of the row: the indentation area, not the label.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(third.left() - 8, third.center().y()));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(last.left() + 5, last.bottom() + 30));
    EXPECT_TRUE(Dialogs.Shown.isEmpty());
    // None of the three misses selects a node either.
    EXPECT_TRUE(tree->selectedItems().isEmpty());

    // A right press selects without acting.
    QTest::mousePress(viewport, Qt::RightButton, {}, LabelPoint(tree, 2));
    EXPECT_TRUE(Dialogs.Shown.isEmpty());
    // The right press made node 2 current but raised no box.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(2));

    // The left press on the label acts at once, and the window stays.
    QTest::mousePress(viewport, Qt::LeftButton, {}, LabelPoint(tree, 3));
    ASSERT_EQ(Dialogs.Shown.size(), 1);
    EXPECT_EQ(Dialogs.Shown[0].Kind, "message");
    EXPECT_EQ(Dialogs.Shown[0].Caption, "Korvalith - didacticiel V1");
    EXPECT_EQ(Dialogs.Shown[0].Text, NothingYet);
    // A press on node 2, already current, still acts: the action does not depend on a change of
    // selection.
    QTest::mousePress(viewport, Qt::LeftButton, {}, LabelPoint(tree, 2));
    ASSERT_EQ(Dialogs.Shown.size(), 2);
    EXPECT_EQ(Dialogs.Shown[1].Text, NothingYet);
    EXPECT_TRUE(toc->Visible());
}

TEST_F(ShellWindows, TheWholeTitleAnswersAndNothingPastIt)
{
    TForm_SommaireViewer* toc = EnterTutorial();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(toc));
    TSommaireTreeView* tree = toc->TreeViewSommaire;
    QWidget* viewport = tree->viewport();
    // The titles are painted in the tree's own 24-px font, not the
    // application's smaller one.
    ASSERT_EQ(tree->font().pixelSize(), 24);
    const QFontMetrics metrics(tree->font());
    // The style's focus-frame margin plus one is where the text starts inside the item rect. With
    // left 40, margin 3 and advance 200, textRight is 243: the miss lands at 249 and the hit at
    // 240.
    const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    auto textRight = [&](int index) {
        QTreeWidgetItem* node = tree->topLevelItem(index);
        return tree->visualItemRect(node).left() + margin + metrics.horizontalAdvance(node->text(0));
    };
    auto rowMiddle = [&](int index) { return tree->visualItemRect(tree->topLevelItem(index)).center().y(); };

    for (int i = 0; i < 4; ++i) {
        // Cleared for each node, so a current item left from the previous node cannot pass the
        // miss check.
        tree->setCurrentItem(nullptr);
        QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(textRight(i) + margin + 3, rowMiddle(i)));
        EXPECT_EQ(tree->currentItem(), nullptr) << "just past title " << i;
        QTest::mousePress(viewport, Qt::RightButton, {}, QPoint(textRight(i) - 3, rowMiddle(i)));
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(i)) << "right end of title " << i;
    }
    EXPECT_TRUE(Dialogs.Shown.isEmpty());
    // The left press at the right end acts.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(textRight(2) - 3, rowMiddle(2)));
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(textRight(3) - 3, rowMiddle(3)));
    // Only the two left presses on chapters 3 and 4 raised boxes. Chapters 1 and 2 are not
    // pressed, as they open windows.
    EXPECT_EQ(Dialogs.Shown.size(), 2);
}

TEST_F(ShellWindows, EnterPressesTheFocusedButtonAsSpaceDoes)
{
    Form_Korvalith->Button_didactitiel->setFocus();
    // Return on the focused main-window button entered the tutorial.
    QTest::keyClick(Form_Korvalith->Button_didactitiel, Qt::Key_Return);
    TForm_SommaireViewer* toc = Form_SommaireViewer;
    ASSERT_NE(toc, nullptr) << "Return entered the tutorial";
    EXPECT_TRUE(toc->Visible());

    toc->Button_Sommaire->setFocus();
    // The keypad's Enter is Key_Enter with KeypadModifier, a different key from Return.
    QTest::keyClick(toc->Button_Sommaire, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(toc->Visible()) << "Enter of the keypad went back to the main window";

    // The same table of contents is shown again, so `toc` stays valid.
    EnterTutorial();
    Dialogs.ConfirmAnswer = false;
    toc->BQuit->setFocus();
    QTest::keyClick(toc->BQuit, Qt::Key_Space);
    QTest::keyClick(toc->BQuit, Qt::Key_Return);
    // With Annuler as the answer, both keys ask and nothing ends.
    ASSERT_EQ(Dialogs.Shown.size(), 2) << "Space and Return each asked";
    EXPECT_EQ(Dialogs.Shown[1].Text, "Quitter l'application ?");

    // Return elsewhere than on a button does nothing.
    toc->TreeViewSommaire->setFocus();
    // Node 3 shows a message when it acts, so an extra box would show that Return acted.
    toc->TreeViewSommaire->setCurrentItem(toc->TreeViewSommaire->topLevelItem(3));
    QTest::keyClick(toc->TreeViewSommaire, Qt::Key_Return);
    EXPECT_EQ(Dialogs.Shown.size(), 2);
}

TEST_F(ShellWindows, AMissingPageIsNamedAsTheSystemWritesPaths)
{
    // An in-memory file system with this program folder. The introduction page cannot be found
    // there, and the error names the path with '/'.
    TMemoryFileSystem files(QStringLiteral("/home/eleve/korvalith/"));
    TScopedFileSystem installed(files);
    TForm_SommaireViewer* toc = EnterTutorial();
    QTest::mousePress(toc->TreeViewSommaire->viewport(), Qt::LeftButton, {}, LabelPoint(toc->TreeViewSommaire, 0));
    ASSERT_EQ(Dialogs.Shown.size(), 1);
    EXPECT_EQ(Dialogs.Shown[0].Kind, "error");
    EXPECT_EQ(Dialogs.Shown[0].Text, "Can't locate file: /home/eleve/korvalith/Docs/Introduction.htm");
    // The fixture does not delete the page window, so this test does.
    delete Form_Html;
}

TEST_F(ShellWindows, TheKeyboardOnlySelects)
{
    TForm_SommaireViewer* toc = EnterTutorial();
    TSommaireTreeView* tree = toc->TreeViewSommaire;
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(1));
    QTest::keyClick(tree, Qt::Key_Down);
    // Node 2 would raise the message if Return or Space acted; only the Down key has any effect.
    QTest::keyClick(tree, Qt::Key_Return);
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(2));
    EXPECT_TRUE(Dialogs.Shown.isEmpty());
}

TEST_F(ShellWindows, QuitterOfTheTableOfContentsAsksTheSameQuestion)
{
    TForm_SommaireViewer* toc = EnterTutorial();
    Dialogs.ConfirmAnswer = false;
    QTest::mouseClick(toc->BQuit, Qt::LeftButton);
    ASSERT_EQ(Dialogs.Shown.size(), 1);
    EXPECT_EQ(Dialogs.Shown[0].Text, "Quitter l'application ?");
    // Annuler leaves the table of contents shown.
    EXPECT_TRUE(toc->Visible());
    EXPECT_FALSE(ApplicationTerminated());
    Dialogs.ConfirmAnswer = true;
    QTest::mouseClick(toc->BQuit, Qt::LeftButton);
    EXPECT_TRUE(ApplicationTerminated());
}

TEST_F(ShellWindows, SommaireGeneralAndTheCloseBoxReturnToTheMainWindow)
{
    TForm_SommaireViewer* toc = EnterTutorial();
    QTest::mouseClick(toc->Button_Sommaire, Qt::LeftButton);
    EXPECT_FALSE(toc->Visible());
    EXPECT_EQ(Form_Korvalith->WindowState(), TWindowState::wsMaximized);

    EnterTutorial();
    EXPECT_EQ(Form_Korvalith->WindowState(), TWindowState::wsMinimized);
    toc->close();
    EXPECT_FALSE(toc->Visible());
    EXPECT_EQ(Form_Korvalith->WindowState(), TWindowState::wsMaximized);
    // Neither way back raises a confirmation.
    EXPECT_TRUE(Dialogs.Shown.isEmpty());
}

TEST_F(ShellWindows, AWindowOfTheProgramBecomingActiveMinimisesTheOthers)
{
    TForm_SommaireViewer* toc = EnterTutorial();
    ASSERT_TRUE(QTest::qWaitForWindowActive(toc));
    // Each window is maximised and shown before it is activated; its activation then minimises the
    // other.
    Form_Korvalith->SetWindowState(TWindowState::wsMaximized);
    Form_Korvalith->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form_Korvalith));
    EXPECT_EQ(toc->WindowState(), TWindowState::wsMinimized);
    toc->SetWindowState(TWindowState::wsMaximized);
    toc->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(toc));
    EXPECT_EQ(Form_Korvalith->WindowState(), TWindowState::wsMinimized);
}

TEST_F(ShellWindows, ChapterTwoOpensTheExperimentAndItsCloseReturnsHere)
{
    TForm_SommaireViewer* toc = EnterTutorial();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(toc));
    TSommaireTreeView* tree = toc->TreeViewSommaire;
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, LabelPoint(tree, 1));
    ASSERT_NE(Form_SGLPoints, nullptr);
    TForm_SGLPoints* scene = Form_SGLPoints;
    EXPECT_TRUE(scene->Visible());
    // The scene returns to the table of contents, which is hidden while the scene is shown.
    EXPECT_EQ(scene->ReturnWindow, toc);
    EXPECT_FALSE(toc->Visible());
    EXPECT_TRUE(Dialogs.Shown.isEmpty());

    scene->Close();
    EXPECT_FALSE(scene->Visible());
    EXPECT_TRUE(toc->Visible());
    // Closing the scene shows the table of contents again, maximised.
    EXPECT_EQ(toc->WindowState(), TWindowState::wsMaximized);

    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, LabelPoint(tree, 1));
    // A second press reuses the scene window.
    EXPECT_EQ(Form_SGLPoints, scene);
    EXPECT_TRUE(scene->Visible());
    scene->Close();
    // The scene window refers to this table of contents: it goes first.
    scene->ReturnWindow = nullptr;
}

// Every window, the 3D ones included, shows the program's icon, the one the
// menu entry shows: drawn from the PNGs in the resources, never the window
// system's default.
TEST_F(ShellWindows, EveryWindowShowsTheProgramIcon)
{
    TForm_SommaireViewer* toc = EnterTutorial();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(toc));
    TSommaireTreeView* tree = toc->TreeViewSommaire;
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, LabelPoint(tree, 1));
    ASSERT_NE(Form_SGLPoints, nullptr);

    // Compared premultiplied, as a pixmap keeps them.
    const auto image = [](const QImage& picture) { return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    // Qt resource paths; the icon must match these images pixel for pixel.
    const QImage expected48 = image(QImage(QStringLiteral(":/korvalith/icons/korvalith-48.png")));
    const QImage expected128 = image(QImage(QStringLiteral(":/korvalith/icons/korvalith-128.png")));
    ASSERT_EQ(expected48.size(), QSize(48, 48));
    ASSERT_EQ(expected128.size(), QSize(128, 128));
    QList<QWidget*> checked;
    // Every visible top-level window is checked, including the main window, which stays visible
    // while minimised.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        SCOPED_TRACE(window->windowTitle().toStdString());
        const QIcon icon = window->windowIcon();
        // The icon holds exactly these two sizes, in this order.
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(128, 128)}));
        EXPECT_TRUE(image(icon.pixmap(QSize(48, 48)).toImage()) == expected48);
        EXPECT_TRUE(image(icon.pixmap(QSize(128, 128)).toImage()) == expected128);
        checked << window;
    }
    // The scene window and the information window beside it at least.
    EXPECT_TRUE(checked.contains(Form_SGLPoints));
    EXPECT_GE(checked.size(), 2);

    Form_SGLPoints->Close();
    // Cleared for the reason given at the previous test's end.
    Form_SGLPoints->ReturnWindow = nullptr;
}

TEST(Sommaire, FillTreeRefusesAForeignObjectAndIgnoresANullTree)
{
    // Model only, with no window: a plain QTreeWidget stands in for the tree view.
    TSommaire sommaire("Sommaire");
    int runs = 0;
    sommaire.AddItem("Un", "a.htm", [&] { ++runs; });
    QTreeWidget tree;
    // A null tree is ignored without throwing.
    sommaire.FillTree(nullptr);
    sommaire.FillTree(&tree);
    sommaire.FillTree(&tree); // rebuilds, never doubles
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    // NodeData returns the object stored on the node: here the item added with its action.
    auto* item = dynamic_cast<TSommaireItem*>(TSommaireItem::NodeData(tree.topLevelItem(0)));
    ASSERT_NE(item, nullptr);
    item->Execute();
    EXPECT_EQ(runs, 1);

    TStringList foreign;
    // The object is not a TSommaireItem, so FillTree throws EInvalidCast.
    sommaire.AddObject("Deux", &foreign);
    EXPECT_THROW(sommaire.FillTree(&tree), EInvalidCast);
    // `foreign` is declared after `sommaire`, so it is destroyed first. Clearing the slot leaves
    // `sommaire` with no pointer to it.
    sommaire.SetObject(1, nullptr);
}
