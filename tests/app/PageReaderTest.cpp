// The page window and the information window as readers, driven with keys
// and clicks: copying to the clipboard (read back), the find bar, the text
// size, links and form controls reached with Tab, what assistive technology
// reads through QAccessible, UTF-8 pages and tabs in preformatted text.

#include "app/FindBar.h"
#include "app/HtmlPageForm.h"
#include "app/InformationForm.h"
#include "html/HtmlPane.h"
#include "platform/Application.h"

#include "QStringPrinting.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The page folder of the memory file system. Every page is added under it, and SetUp makes it the
// current folder.
const QString Docs = QStringLiteral("C:\\Korvalith\\Docs\\");

class PageReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        Files.SetCurrentFolder(Docs);
        // The global Form_Html is set as well, since the window's own code reaches it by that
        // name; TearDown deletes it through the same global.
        Form_Html = new TForm_Html();
        Form = Form_Html;
        Viewer = Form->htmlViewer;
    }
    void TearDown() override { delete Form_Html; }

    // Writes the page into the memory file system and sets PageFile before Show, which the tests
    // rely on to display the page. It waits until the window is exposed and active, then focuses
    // the viewer so that key clicks reach it.
    void ShowPage(const std::string& html, const QString& name = QStringLiteral("page.htm"))
    {
        Files.AddFile(Docs + name, QByteArray::fromStdString(html));
        Form->PageFile = Docs + name;
        Form->resize(640, 480);
        Form->Show();
        // An ASSERT failing here returns only from ShowPage, not from the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        Form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form));
        Viewer->setFocus();
        Settle();
    }

    // Repaints synchronously and then drains the event queue, so the layout and scroll positions
    // are current before any point is measured.
    void Settle()
    {
        Viewer->PaintPanel()->repaint();
        QCoreApplication::processEvents();
    }

    // The panel point of a text of the page.
    QPoint PointOf(const std::string& text)
    {
        // Finds the text from character 0 and converts its index to document coordinates. It then
        // shifts them by the margin and the scroll positions into the paint panel's coordinates. A
        // failed lookup is reported, but a point is still returned.
        const int index = Viewer->SectionList().FindText(0, text, true);
        int x = 0;
        int y = 0;
        EXPECT_TRUE(index >= 0 && Viewer->SectionList().CharIndexToXY(index, x, y)) << text;
        return QPoint(x + Viewer->MarginWidth() + 2 - Viewer->HScrollPosition(), y - Viewer->VScrollPosition() + 4);
    }

    // The selected characters, without the line ends the copy adds around
    // a selection that meets a line's end.
    std::string Selected()
    {
        std::string text = Viewer->SelectedText();
        // Only line ends at the two outer edges are removed; those inside the selection stay.
        while (!text.empty() && (text.front() == '\r' || text.front() == '\n'))
            text.erase(0, 1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
        return text;
    }
    static QString Clipboard() { return QApplication::clipboard()->text(); }

    TMemoryFileSystem Files { QStringLiteral("C:\\Korvalith\\") };
    TScopedFileSystem FilesInstalled { Files };
    TRecordingShell Recorder;
    TScopedShell ShellInstalled { Recorder };
    TRecordingDialogs Boxes;
    TScopedDialogs DialogsInstalled { Boxes };
    TForm_Html* Form = nullptr;
    THtmlPane* Viewer = nullptr;
};

// Typed as a learner would, accented letters included.
void Type(QWidget* widget, const QString& text)
{
    // Each character is sent with its upper-case code as the key and itself as the text, so
    // accented letters arrive as typed text even without a key of their own.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// A page long enough to scroll, paragraph n reading "ligne n".
std::string LongPage(int lines, const std::string& tail = {})
{
    // Paragraph i reads "ligne i", so 60 paragraphs push any tail below the first screen.
    std::string html;
    for (int i = 0; i < lines; ++i)
        html += "<p>ligne " + std::to_string(i) + "</p>";
    return html + tail;
}

TEST_F(PageReader, CopyAndSelectAllReachTheClipboardFromKeysAndTheRightClickMenu)
{
    ShowPage("<h1>Titre</h1><p>Premi\xE8re phrase.</p><ul><li>point</li></ul>");
    // Known text is placed on the clipboard first, so the test can tell whether a copy with
    // nothing selected touched it.
    QApplication::clipboard()->setText(QStringLiteral("avant"));

    // Nothing selected: the clipboard keeps what it had.
    QTest::keyClick(Viewer, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "avant");

    QTest::keyClick(Viewer, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Viewer->SelStart(), 0);
    EXPECT_EQ(Viewer->SelEnd(), Viewer->DocumentLength());
    QTest::keyClick(Viewer, Qt::Key_C, Qt::ControlModifier);
    // The document's own copy (blanks for the list's indent), with the
    // system's line ends.
    std::string expected = Viewer->SelectedText();
    // Removes the carriage return of each CR LF pair. For "a\r\nb", at = 1, the erase leaves
    // "a\nb", and the next search starts at the LF.
    for (size_t at = expected.find("\r\n"); at != std::string::npos; at = expected.find("\r\n", at))
        expected.erase(at, 1);
    // The viewer's text is Windows-1252 bytes, so it is decoded before it is compared with the
    // clipboard.
    EXPECT_EQ(Clipboard(), Win1252ToQString(expected));
    EXPECT_TRUE(Clipboard().contains(QStringLiteral("Titre\n"))) << Clipboard().toStdString();
    EXPECT_TRUE(Clipboard().contains(QStringLiteral("Première phrase.\n"))) << Clipboard().toStdString();
    EXPECT_TRUE(Clipboard().contains(QStringLiteral("   ")) && Clipboard().contains(QStringLiteral("point")));
    EXPECT_FALSE(Clipboard().contains(QLatin1Char('\r')));

    // A mouse selection, copied with Ctrl+Insert.
    QTest::mousePress(Viewer->PaintPanel(), Qt::LeftButton, {}, PointOf("phrase") - QPoint(2, 0));
    QTest::mouseMove(Viewer->PaintPanel(), PointOf(".") - QPoint(2, 0));
    QTest::mouseRelease(Viewer->PaintPanel(), Qt::LeftButton, {}, PointOf(".") - QPoint(2, 0));
    ASSERT_EQ(Selected(), "phrase");
    QTest::keyClick(Viewer, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "phrase");

    // The right click still reports itself, then offers the menu.
    int rightClicks = 0;
    // The handler counts calls, to show that the right click still reaches it before the menu
    // opens.
    Viewer->OnRightClick = [&](QObject*, TRightClickParameters&) { ++rightClicks; };
    QTest::mouseClick(Viewer->PaintPanel(), Qt::RightButton, {}, PointOf("Titre"));
    EXPECT_EQ(rightClicks, 1);
    QMenu* menu = Viewer->ReaderMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Copier");
    EXPECT_EQ(menu->actions()[1]->text(), "Tout sélectionner");
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    // Select all is triggered and the menu closed, then Copy is triggered; the clipboard must
    // again hold the whole page.
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(Viewer->SelEnd() - Viewer->SelStart(), Viewer->DocumentLength());
    menu->actions()[0]->trigger();
    EXPECT_TRUE(Clipboard().contains(QStringLiteral("Titre\n")));
}

TEST_F(PageReader, FindBarSelectsMatchesBothWaysAndSaysWhenThereIsNone)
{
    // The two matches and the question-mark paragraph follow 60 lines, so finding the first match
    // must scroll the page.
    ShowPage(LongPage(60, "<p>\xC9" "cole du bas</p><p>une \xE9" "cole</p><p>pourquoi ?</p>"));
    TFindBar* bar = Form->FindBar;
    EXPECT_FALSE(bar->isVisible());
    QTest::keyClick(Viewer, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->EditFind->hasFocus());
    EXPECT_EQ(bar->LabelFind->text(), "Rechercher :");
    EXPECT_EQ(bar->ButtonNext->text(), "Suivant");
    EXPECT_EQ(bar->ButtonPrevious->text(), "Précédent");
    EXPECT_EQ(bar->CheckMatchCase->text(), "Respecter la casse");
    EXPECT_GT(bar->y(), Viewer->y()) << "along the bottom of the page";
    EXPECT_LT(bar->y(), Form->HtmlViewerPanel->y()) << "above the buttons";
    EXPECT_LT(bar->height(), 60) << "one row: the page keeps the height";

    // Case-insensitive, accents kept: "école" finds "École" first, far down
    // the page, and brings it into view.
    Type(bar->EditFind, QStringLiteral("école"));
    // Return finds the next match, and a third Return wraps back to the first match.
    QTest::keyClick(bar->EditFind, Qt::Key_Return);
    EXPECT_EQ(Selected(), "\xC9" "cole");
    EXPECT_GT(Viewer->VScrollPosition(), 0);
    const QPoint shown = PointOf("du bas");
    EXPECT_TRUE(Viewer->PaintPanel()->rect().contains(shown)) << shown.x() << "," << shown.y();
    const int first = Viewer->SelStart();
    QTest::keyClick(bar->EditFind, Qt::Key_Return);
    EXPECT_EQ(Selected(), "\xE9" "cole");
    EXPECT_GT(Viewer->SelStart(), first);
    QTest::keyClick(bar->EditFind, Qt::Key_Return);
    EXPECT_EQ(Viewer->SelStart(), first) << "round the page";
    // With only two matches, a backwards search from the first wraps to the second. Shift+F3 on
    // the viewer, and the Previous button, go back to the first.
    QTest::keyClick(bar->EditFind, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "\xE9" "cole");
    QTest::keyClick(Viewer, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Viewer->SelStart(), first);
    QTest::mouseClick(bar->ButtonNext, Qt::LeftButton);
    EXPECT_EQ(Selected(), "\xE9" "cole");
    QTest::mouseClick(bar->ButtonPrevious, Qt::LeftButton);
    EXPECT_EQ(Viewer->SelStart(), first);
    EXPECT_TRUE(bar->LabelStatus->text().isEmpty());

    // Matching case, "école" is only the second one.
    bar->CheckMatchCase->setChecked(true);
    // With case matched there is a single match, so F3 twice stays on it.
    QTest::keyClick(bar->EditFind, Qt::Key_F3);
    EXPECT_EQ(Selected(), "\xE9" "cole");
    QTest::keyClick(bar->EditFind, Qt::Key_F3);
    EXPECT_EQ(Selected(), "\xE9" "cole");

    // Without the accent there is nothing: the field turns pale red.
    const QColor normal = bar->EditFind->palette().color(QPalette::Base);
    bar->EditFind->clear();
    QTest::keyClicks(bar->EditFind, QStringLiteral("ecole"));
    QTest::keyClick(bar->EditFind, Qt::Key_Return);
    EXPECT_TRUE(bar->NotFoundShown());
    EXPECT_EQ(bar->LabelStatus->text(), "Texte introuvable");
    const QColor red = bar->EditFind->palette().color(QPalette::Base);
    // "Pale red" is checked as the red channel exceeding the green by more than 30.
    EXPECT_GT(red.red(), red.green() + 30);
    EXPECT_EQ(Selected(), "\xE9" "cole") << "the last match stays selected";
    // Editing the text clears the not-found colour and the status text.
    QTest::keyClick(bar->EditFind, Qt::Key_Backspace);
    EXPECT_EQ(bar->EditFind->palette().color(QPalette::Base), normal);
    EXPECT_TRUE(bar->LabelStatus->text().isEmpty());
    // A letter the page's encoding lacks is not the page's question mark.
    bar->EditFind->setText(QStringLiteral("pourquoi Ω"));
    EXPECT_FALSE(bar->FindNext());
    bar->EditFind->setText(QStringLiteral("pourquoi ?"));
    EXPECT_TRUE(bar->FindNext());

    // Escape hides the bar and returns the focus to the page.
    QTest::keyClick(bar->EditFind, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(Viewer->hasFocus());
}

TEST_F(PageReader, InformationWindowHasItsOwnFindBar)
{
    Files.AddFile(Docs + "info.htm", "<p>Un point a une masse.</p>");
    auto* information = new TForm_Information();
    information->PageFile = Docs + "info.htm";
    information->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(information));
    information->activateWindow();
    information->htmlInformation->setFocus();
    QTest::keyClick(information->htmlInformation, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(information->FindBar->isVisible());
    QTest::keyClicks(information->FindBar->EditFind, QStringLiteral("MASSE"));
    // The keypad Enter also finds. Case is ignored by default, so "MASSE" selects the lower-case
    // word.
    QTest::keyClick(information->FindBar->EditFind, Qt::Key_Enter);
    EXPECT_EQ(information->htmlInformation->SelectedText(), "masse");
    EXPECT_GT(information->FindBar->y(), information->htmlInformation->y());
    delete information;
}

TEST_F(PageReader, TextSizeStepsKeepThePlaceAndHoldForTheNextPage)
{
    ShowPage("<p><font color=\"#C00000\">rouge</font> <a href=\"x.htm\">lien</a></p>" + LongPage(120));
    ASSERT_EQ(Viewer->DefFontSize(), 12);
    // Returns the colour of the font at the text's first character, indexed within its section as
    // index minus StartIndex. It returns TColor(-1) when that character is not in a TSection.
    auto colourOf = [this](const std::string& text) {
        char ch = 0;
        TSectionBase* owner = nullptr;
        const int index = Viewer->SectionList().FindText(0, text, true);
        EXPECT_TRUE(Viewer->SectionList().CharAtIndex(index, ch, owner));
        auto* section = dynamic_cast<TSection*>(owner);
        return section ? section->Fonts.GetFontObjAt(index - section->StartIndex)->TheFont().Color : TColor(-1);
    };
    const TColor red = colourOf("rouge");
    const TColor link = colourOf("lien");
    ASSERT_NE(red, link);
    Viewer->ScrollToY(Viewer->DocHeight() / 2);
    // The upper 16 bits of the scroll state are compared as the paragraph at the top of the view.
    const int section = Viewer->GetScrollState() >> 16;
    ASSERT_GT(section, 10);

    // In this sequence, Ctrl+Plus and Ctrl+Equal each add 2 from 12 (12, 14, 16). Three Ctrl+Minus
    // presses go 16, 14, 12, 11, and Ctrl+0 returns to 12.
    QTest::keyClick(Viewer, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(Viewer->DefFontSize(), 14);
    EXPECT_EQ(Viewer->GetScrollState() >> 16, section) << "the same paragraph stays at the top";
    const int tallerPage = Viewer->DocHeight();
    QTest::keyClick(Viewer, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(Viewer->DefFontSize(), 16);
    EXPECT_GT(Viewer->DocHeight(), tallerPage);
    EXPECT_EQ(colourOf("rouge"), red) << "the page's own colours stay";
    EXPECT_EQ(colourOf("lien"), link);
    QTest::keyClick(Viewer, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(Viewer, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(Viewer, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Viewer->DefFontSize(), 11);
    EXPECT_EQ(Viewer->GetScrollState() >> 16, section);
    QTest::keyClick(Viewer, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(Viewer->DefFontSize(), 12);

    // Ctrl+wheel steps too; the plain wheel does not change the size.
    QWheelEvent up(QPointF(50, 50), QPointF(Viewer->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Viewer, &up);
    EXPECT_EQ(Viewer->DefFontSize(), 14);
    QWheelEvent plain(QPointF(50, 50), QPointF(Viewer->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Viewer, &plain);
    EXPECT_EQ(Viewer->DefFontSize(), 14);

    // Bounded to 6..36 points.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(Viewer, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(Viewer->DefFontSize(), THtmlPane::MaxZoomSize);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(Viewer, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Viewer->DefFontSize(), THtmlPane::MinZoomSize);

    // The size holds for the next page of the window.
    QTest::keyClick(Viewer, Qt::Key_Plus, Qt::ControlModifier);
    Files.AddFile(Docs + "autre.htm", "<p>autre page</p>");
    Viewer->LoadHtmlFile(Docs + "autre.htm");
    EXPECT_EQ(Viewer->DefFontSize(), 7);
    QTest::keyClick(Viewer, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(Viewer->DefFontSize(), 12);
}

TEST_F(PageReader, TabWalksLinksAndControlsInOrderAndEnterFollowsLikeAClick)
{
    // The focus order is the two links, the text field far down the page, then the "#haut" link:
    // four items.
    ShowPage("<p><a href=\"suite.htm\">la suite</a> puis <a href=\"mailto:prof@ecole.fr\">\xE9" "crire</a></p>"
        + LongPage(60) + "<form><input type=text name=nom></form><p><a href=\"#haut\">en haut</a></p>");
    Files.AddFile(Docs + "suite.htm", "<p>la page suivante</p>");
    const std::vector<THtmlFocusItem> items = Viewer->FocusItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Text, "la suite");
    EXPECT_EQ(items[1].Url, "mailto:prof@ecole.fr");
    ASSERT_NE(items[2].Control, nullptr);
    EXPECT_EQ(items[3].Url, "#haut");

    // The panel is captured before and after Tab; a difference shows that the focused link is
    // drawn.
    const QImage before = Viewer->PaintPanel()->grab().toImage();
    QTest::keyClick(Viewer, Qt::Key_Tab);
    EXPECT_EQ(Viewer->FocusedItem(), 0);
    Settle();
    const QImage focused = Viewer->PaintPanel()->grab().toImage();
    EXPECT_NE(before, focused) << "a focus rectangle is drawn";
    QTest::keyClick(Viewer, Qt::Key_Tab);
    EXPECT_EQ(Viewer->FocusedItem(), 1);
    // Enter on the focused mail link goes through the window's link dispatch, which the recording
    // shell hears as one request.
    QTest::keyClick(Viewer, Qt::Key_Return);
    ASSERT_EQ(Recorder.Requests.size(), 1) << "the window's dispatch hears the link";
    EXPECT_EQ(Recorder.Requests[0].Target, "mailto:prof@ecole.fr");

    // On to the form control far down the page, then the last link, then
    // the window's buttons.
    QTest::keyClick(Viewer, Qt::Key_Tab);
    EXPECT_TRUE(items[2].Control->hasFocus());
    EXPECT_GT(Viewer->VScrollPosition(), 0);
    QTest::keyClick(items[2].Control, Qt::Key_Tab);
    EXPECT_TRUE(Viewer->hasFocus());
    EXPECT_EQ(Viewer->FocusedItem(), 3);
    // Tab past the last item leaves the page for one of the window's buttons, and the viewer drops
    // its focused item to -1.
    QTest::keyClick(Viewer, Qt::Key_Tab);
    QWidget* after = QApplication::focusWidget();
    EXPECT_TRUE(after == Form->Button_Sommaire || after == Form->Button_SommaireDidacticiel)
        << (after ? after->objectName().toStdString() : "none");
    EXPECT_EQ(Viewer->FocusedItem(), -1);

    // Back with Shift+Tab, then Enter on the first link opens its page.
    Viewer->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Viewer, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Viewer->FocusedItem(), 3);
    QTest::keyClick(Viewer, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(items[2].Control->hasFocus());
    QTest::keyClick(items[2].Control, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(Viewer, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Viewer->FocusedItem(), 0);
    // A click on the page ends the keyboard's focus: Enter follows nothing.
    QTest::mouseClick(Viewer->PaintPanel(), Qt::LeftButton, {}, PointOf("puis"));
    EXPECT_EQ(Viewer->FocusedItem(), -1);
    QTest::keyClick(Viewer, Qt::Key_Enter);
    EXPECT_NE(Viewer->ShownFile(), Docs + "suite.htm");
    QTest::keyClick(Viewer, Qt::Key_Tab);
    QTest::keyClick(Viewer, Qt::Key_Enter);
    EXPECT_EQ(Viewer->ShownFile(), Docs + "suite.htm");
    EXPECT_EQ(Viewer->FocusedItem(), -1);
}

TEST_F(PageReader, AssistiveTechnologyReadsTextSelectionLinksAndFocus)
{
    ShowPage("<title>Le titre</title><p>Voir <a href=\"suite.htm\">la suite</a>.</p>"
             "<table border=1><tr><td>case</td><td><a href=\"#bas\">dans la table</a></td></tr></table>");
    Files.AddFile(Docs + "suite.htm", "<p>la page suivante</p>");
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(Viewer);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->role(), QAccessible::Document);
    // The page's title is the accessible name, and the text interface counts the same characters
    // as the viewer.
    EXPECT_EQ(page->text(QAccessible::Name), "Le titre");
    QAccessibleTextInterface* text = page->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), Viewer->DocumentLength());
    EXPECT_TRUE(text->text(0, text->characterCount()).contains(QStringLiteral("Voir la suite."))) << text->text(0, 99).toStdString();

    QTest::keyClick(Viewer, Qt::Key_A, Qt::ControlModifier);
    int start = -1;
    int end = -1;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, Viewer->DocumentLength());
    // The text starts with "Voir " (5 characters), so offsets 5 to 7 cover "la".
    text->setSelection(0, 5, 7);
    EXPECT_EQ(Viewer->SelectedText(), "la");

    EXPECT_TRUE(text->text(0, text->characterCount()).contains(QStringLiteral("dans la table")));
    // Both links are children in page order, including the one inside a table cell.
    ASSERT_EQ(page->childCount(), 2);
    EXPECT_EQ(page->child(1)->text(QAccessible::Name), "dans la table");
    EXPECT_EQ(page->child(1)->text(QAccessible::Value), "#bas");
    QAccessibleInterface* link = page->child(0);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), "la suite");
    EXPECT_EQ(link->text(QAccessible::Value), "suite.htm");
    EXPECT_EQ(link->parent(), page);
    EXPECT_EQ(page->indexOfChild(link), 0);
    EXPECT_TRUE(link->rect().isValid());

    // Tab focuses the link: what a screen reader asks on the focus event.
    // (The event itself goes out only while an assistive technology is
    // connected, which the test display has not.)
    EXPECT_EQ(page->focusChild(), nullptr);
    QTest::keyClick(Viewer, Qt::Key_Tab);
    EXPECT_EQ(page->focusChild(), link);
    EXPECT_TRUE(link->state().focused);

    ASSERT_NE(link->actionInterface(), nullptr);
    EXPECT_TRUE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press action follows the link as a click would, so the page becomes suite.htm.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Viewer->ShownFile(), Docs + "suite.htm");
}

TEST_F(PageReader, Utf8PagesAndTabsInPreformattedTextReachTheLearnerAsWritten)
{
    // A page with the mark, one with a META, an included file in UTF-8 and
    // tabs in PRE, read back through the copy a learner makes.
    Files.AddFile(Docs + "morceau.htm", "\xEF\xBB\xBF<b>\xC2\xAB inclus \xC2\xBB</b>");
    // The included file has a byte-order mark, this page declares UTF-8 in a META, and the PRE
    // block holds tabs.
    ShowPage("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>"
             "<p>\xC3\xA0 l\xE2\x80\x99\xC3\xA9" "cole, \xC5\x93uvre \xE2\x82\xAC \xCE\xA9</p>"
             "<p><!--#include file=\"morceau.htm\"--></p>"
             "<pre>nom\tvaleur\nx\t1</pre></body></html>");
    QTest::keyClick(Viewer, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Viewer, Qt::Key_C, Qt::ControlModifier);
    const QString copied = Clipboard();
    EXPECT_TRUE(copied.contains(QStringLiteral("à l’école, œuvre € ?"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("« inclus »"))) << copied.toStdString();
    // Tabs advance to stops every eight columns: "nom" plus 5 spaces reaches column 8, and "x"
    // plus 7 spaces does too.
    EXPECT_TRUE(copied.contains(QStringLiteral("nom     valeur\nx       1"))) << copied.toStdString();

    // Without mark or META the bytes stay Windows-1252 as always.
    Files.AddFile(Docs + "ancien.htm", "<p>d\xE9j\xE0 \xC3\xA9</p>");
    // This page has neither a mark nor a META, so its bytes are found unchanged as Windows-1252
    // text.
    Viewer->LoadHtmlFile(Docs + "ancien.htm");
    EXPECT_GE(Viewer->SectionList().FindText(0, "d\xE9j\xE0 \xC3\xA9", true), 0);

    // A text file with the mark, its tabs aligned.
    Files.AddFile(Docs + "notes.txt", "\xEF\xBB\xBFh\xC3\xA9\tb\n");
    // A dropped text file with a mark is decoded, and its tab is expanded: a 2-character word plus
    // 6 spaces reaches column 8.
    Form->FilesDropped({ Docs + "notes.txt" });
    EXPECT_GE(Viewer->SectionList().FindText(0, "h\xE9      b", true), 0);
}

} // namespace
