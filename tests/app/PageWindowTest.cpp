// The tutorial page window on real widgets, over pages held in memory: its
// layout, showing and closing, what clicked links start (through the Shell
// recorder), include directives, timed redirections and dropped files.

#include "app/HtmlPageForm.h"
#include "app/KorvalithForm.h"
#include "html/HtmlPane.h"
#include "platform/Application.h"

#include "QStringPrinting.h"
#include "TestSupport.h"

#include <QGroupBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Every test page lives in this folder, and the trailing backslash lets a file name be appended
// directly. It is a separate folder from the current folder set in SetUp, so the tests can tell a
// page-relative path from a current-folder one.
const QString Docs = QStringLiteral("C:\\Korvalith\\Docs\\");

// Each test gets a fresh form over an in-memory file system, with a recording shell and recording
// dialogs installed for the form to use. The members are built before SetUp and destroyed after
// TearDown, so the fakes outlive the form.
class PageWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Includes and refresh targets are expected to resolve from this folder, while clicked
        // links resolve from the page's own folder under Docs.
        Files.SetCurrentFolder(QStringLiteral("C:\\Travail\\"));
        // Form_Html is the application's global pointer to this window. Form keeps the fixture's
        // own copy for the helpers.
        Form_Html = new TForm_Html();
        Form = Form_Html;
    }
    void TearDown() override
    {
        delete Form_Html;
        // The form's destructor is expected to clear the global pointer, so nothing keeps a
        // dangling window pointer.
        EXPECT_EQ(Form_Html, nullptr);
    }

    void AddPage(const QString& path, const std::string& html) { Files.AddFile(path, QByteArray::fromStdString(html)); }

    // PageFile must be set before Show, because each showing loads that file. The fixed 640×480
    // size keeps click coordinates and scrolling the same from run to run.
    void ShowPage(const QString& path, const std::string& html)
    {
        AddPage(path, html);
        Form->PageFile = path;
        Form->resize(640, 480);
        Form->Show();
        // The click helpers need real widget geometry, which exists only once the window is
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        Settle();
    }

    void Settle()
    {
        // Painting at once, then draining pending events, leaves the pane settled before positions
        // are read or state is checked.
        Form->htmlViewer->PaintPanel()->repaint();
        QCoreApplication::processEvents();
    }

    // A page holding one link, shown, and the link clicked as a learner
    // would.
    void ClickLink(const std::string& href)
    {
        // Every call rewrites and reloads the same page, so a relative link is always resolved
        // against Docs.
        const QString page = Docs + QStringLiteral("liens.htm");
        const std::string html = "<p><a href=\"" + href + "\">le lien a suivre</a></p><p>apres</p>";
        // Only the first call shows the window. Later calls load straight into the viewer, which
        // leaves the form's PageFile unchanged.
        if (!Form->isVisible()) {
            ShowPage(page, html);
        } else {
            AddPage(page, html);
            Form->htmlViewer->LoadHtmlFile(page);
            Settle();
        }
        // "lien" is found inside the anchor text "le lien a suivre", so the click lands on the
        // link and not on the "apres" paragraph.
        ClickText("lien");
    }

    void ClickText(const std::string& text)
    {
        THtmlPane* viewer = Form->htmlViewer;
        // If the text is missing, the ASSERT only returns from this helper; the test still fails,
        // with the text as its message.
        const int index = viewer->SectionList().FindText(0, text, true);
        ASSERT_GE(index, 0) << text;
        int x = 0;
        int y = 0;
        ASSERT_TRUE(viewer->SectionList().CharIndexToXY(index, x, y));
        // CharIndexToXY gives document coordinates. Adding the margin and subtracting the scroll
        // offset turns them into panel coordinates. The +2 and +4 move the point inside the glyph
        // rather than onto its top-left corner.
        const QPoint point(x + viewer->MarginWidth() + 2, y - viewer->VScrollPosition() + 4);
        // The pointer is moved first so the pane sees it over the link before the press, as a real
        // mouse would.
        QTest::mouseMove(viewer->PaintPanel(), point);
        QTest::mouseClick(viewer->PaintPanel(), Qt::LeftButton, {}, point);
    }

    bool PageContains(const std::string& text) { return Form->htmlViewer->SectionList().FindText(0, text, true) >= 0; }

    std::string PageText()
    {
        TSectionList& document = Form->htmlViewer->SectionList();
        document.SelB = 0;
        // 1 << 20 is 1,048,576 characters, far beyond any page here, so the selection covers the
        // whole document.
        document.SelE = 1 << 20;
        std::string text = document.SelectionText();
        // The selection is emptied again so it cannot linger into later checks or clicks.
        document.SelB = document.SelE = 0;
        return text;
    }

    // Declaration order matters. Each scoped installer takes a reference to the fake declared just
    // before it, so it is built after that fake and destroyed before it.
    TMemoryFileSystem Files { QStringLiteral("C:\\Korvalith\\") };
    TScopedFileSystem FilesInstalled { Files };
    TRecordingShell Recorder;
    TScopedShell ShellInstalled { Recorder };
    TRecordingDialogs Boxes;
    TScopedDialogs DialogsInstalled { Boxes };
    TForm_Html* Form = nullptr;
};

TEST_F(PageWindow, ComponentsAsDesigned)
{
    EXPECT_EQ(Form->Caption(), "Introduction au didacticiel");
    EXPECT_EQ(Form->Splitter2->width(), 3);
    EXPECT_EQ(Form->Splitter2->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(Form->GroupBoxHtml->title(), "");
    EXPECT_EQ(Form->HtmlViewerPanel->height(), 41);
    EXPECT_EQ(Form->Button_Sommaire->text(), "Sommaire général");
    EXPECT_EQ(Form->Button_Sommaire->geometry(), QRect(56, 5, 153, 28));
    EXPECT_EQ(Form->Button_Sommaire->font().pixelSize(), 16);
    EXPECT_EQ(Form->Button_SommaireDidacticiel->text(), "Sommaire didacticiel");
    EXPECT_EQ(Form->Button_SommaireDidacticiel->geometry(), QRect(248, 5, 153, 28));
    // Tab order runs from the didacticiel button to the general one.
    EXPECT_EQ(Form->Button_SommaireDidacticiel->nextInFocusChain(), Form->Button_Sommaire);

    const THtmlPane* viewer = Form->htmlViewer;
    EXPECT_TRUE(viewer->ViewImages());
    EXPECT_EQ(viewer->BorderStyle(), THTMLBorderStyle::htFocused);
    EXPECT_EQ(viewer->HistoryMaxCount(), 0);
    EXPECT_EQ(viewer->DefFontName(), "Times New Roman");
    EXPECT_EQ(viewer->DefPreFontName(), "Courier New");
    EXPECT_FALSE(viewer->NoSelect());
    EXPECT_TRUE(Form->acceptDrops());

    EXPECT_EQ(Form->MetaTimer->interval(), 1000);
    // The timer is already running when the form is built, with no refresh requested. The test
    // WithoutARefreshTheTimerFiresOnceForNothing shows what that first firing does.
    EXPECT_TRUE(Form->MetaTimer->isActive());
}

// Each Show reloads from PageFile. A missing file raises exactly one error box with this wording,
// and the viewer keeps the page it already had.
TEST_F(PageWindow, EachShowingLoadsThePageFileAndAMissingOneIsReported)
{
    ShowPage(Docs + QStringLiteral("un.htm"), "<p>page un</p>");
    EXPECT_EQ(Form->htmlViewer->ShownFile(), Docs + QStringLiteral("un.htm"));

    Form->hide();
    AddPage(Docs + QStringLiteral("deux.htm"), "<p>page deux</p>");
    Form->PageFile = Docs + QStringLiteral("deux.htm");
    Form->Show();
    EXPECT_TRUE(PageContains("page deux"));

    Form->hide();
    Form->PageFile = Docs + QStringLiteral("absent.htm");
    Form->Show();
    EXPECT_TRUE(Form->isVisible()) << "the showing goes on";
    ASSERT_EQ(Boxes.Shown.size(), 1);
    EXPECT_EQ(Boxes.Shown[0].Kind, "error");
    EXPECT_EQ(Boxes.Shown[0].Text, "Can't locate file: " + Docs + "absent.htm");
    EXPECT_TRUE(PageContains("page deux")) << "the previous page stays";
}

TEST_F(PageWindow, SommaireDidacticielClosesBackToTheTableOfContents)
{
    auto* contents = new TForm();
    contents->hide();
    // ReturnWindow is the window this button goes back to. It starts hidden so the check at the
    // end can see the button show it.
    Form->ReturnWindow = contents;
    ShowPage(Docs + QStringLiteral("un.htm"), "<p>page un</p>");

    QTest::mouseClick(Form->Button_SommaireDidacticiel, Qt::LeftButton);
    EXPECT_FALSE(Form->isVisible());
    // Closing to the table of contents also stops the refresh timer, so no redirection can fire
    // later on a hidden window.
    EXPECT_FALSE(Form->MetaTimer->isActive());
    EXPECT_TRUE(contents->isVisible());
    EXPECT_EQ(contents->WindowState(), TWindowState::wsMaximized);

    // Return on the focused button does the same.
    contents->hide();
    Form->Show();
    Form->Button_SommaireDidacticiel->setFocus();
    QTest::keyClick(Form->Button_SommaireDidacticiel, Qt::Key_Return);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(contents->isVisible());
    delete contents;
}

TEST_F(PageWindow, SommaireGeneralShowsTheMainWindowAndThePageStays)
{
    // The general contents button works on the global Form_Korvalith. It is cleared after deletion
    // so no dangling pointer survives into later tests.
    Form_Korvalith = new TForm_Korvalith();
    ShowPage(Docs + QStringLiteral("un.htm"), "<p>page un</p>");
    QTest::mouseClick(Form->Button_Sommaire, Qt::LeftButton);
    EXPECT_TRUE(Form_Korvalith->isVisible());
    EXPECT_EQ(Form_Korvalith->WindowState(), TWindowState::wsMaximized);
    EXPECT_TRUE(Form->isVisible());
    delete Form_Korvalith;
    Form_Korvalith = nullptr;
}

// Links ending in .wav in any letter case are played. Links to .exe files are started with the
// rest of the href split on spaces as arguments. Relative targets are joined to Docs, with slashes
// turned into backslashes.
TEST_F(PageWindow, ClickedSoundsAndProgramsGoToTheShell)
{
    ClickLink("C:\\Sons\\cloche.wav");
    ClickLink("file:///c|/sons/Gong.Wav");
    ClickLink("carillon.WAV");
    ClickLink("outils/calcul.exe un deux");
    ASSERT_EQ(Recorder.Requests.size(), 4);
    EXPECT_EQ(Recorder.Requests[0].Kind, "play");
    EXPECT_EQ(Recorder.Requests[0].Target, "C:\\Sons\\cloche.wav");
    EXPECT_EQ(Recorder.Requests[1].Kind, "play");
    EXPECT_EQ(Recorder.Requests[1].Target, "c:\\sons\\gong.wav");
    EXPECT_EQ(Recorder.Requests[2].Target, Docs + "carillon.WAV") << "relative to the page's folder";
    EXPECT_EQ(Recorder.Requests[3].Kind, "start");
    EXPECT_EQ(Recorder.Requests[3].Target, Docs + "outils\\calcul.exe");
    EXPECT_EQ(Recorder.Requests[3].Arguments, QStringList({ "un", "deux" }));
    EXPECT_EQ(Form->htmlViewer->ShownFile(), Docs + "liens.htm") << "handled links are not followed";
}

// Of the three addresses, only the mailto link reaches the shell, as an "open" request. No dialog
// appears for any of them.
TEST_F(PageWindow, AddressesReachTheShellOnlyForTheirOwnWebOrMailScheme)
{
    ClickLink("mailto:eleve@ecole.fr");
    ClickLink("https://www.exemple.fr/");
    ClickLink("javascript:ouvrir('HTTP://www.exemple.fr')");
    ASSERT_EQ(Recorder.Requests.size(), 1);
    EXPECT_EQ(Recorder.Requests[0].Kind, "open");
    EXPECT_EQ(Recorder.Requests[0].Target, "mailto:eleve@ecole.fr");
    EXPECT_TRUE(Boxes.Shown.isEmpty());
}

TEST_F(PageWindow, PagesAndAnchorsAreLeftToTheViewer)
{
    // Handled stays false: what the viewer makes of a query is its own
    // affair, but nothing is started.
    AddPage(Docs + QStringLiteral("suite.htm"), "<p>la suite</p>");
    // The query string stays on the href, and the link is handed on without any shell request.
    ClickLink("suite.htm?partie=2");
    Files.AddFile(Docs + QStringLiteral("Images\\logo.bmp"), "BM");
    ClickLink("Images/logo.bmp");
    // Only the path is compared, not its letter case. Kind 2 is what picture files give, here and
    // in the drop test.
    EXPECT_EQ(Form->htmlViewer->ShownFile().compare(Docs + "Images\\logo.bmp", Qt::CaseInsensitive), 0)
        << "the viewer shows the picture";
    EXPECT_EQ(Form->htmlViewer->ShownFileKind(), 2);

    const QString page = Docs + QStringLiteral("long.htm");
    std::string html = "<p><a href=\"#bas\">vers le bas</a></p>";
    // Eighty paragraphs make the page taller than the 480-pixel window, so the jump to the anchor
    // must scroll.
    for (int i = 0; i < 80; ++i)
        html += "<p>ligne " + std::to_string(i) + "</p>";
    html += "<a name=\"bas\"></a><p>fin</p>";
    AddPage(page, html);
    Form->htmlViewer->LoadHtmlFile(page);
    Settle();
    ClickText("vers");
    EXPECT_GT(Form->htmlViewer->VScrollPosition(), 0);
    EXPECT_EQ(Form->htmlViewer->ShownFile(), page);
    EXPECT_TRUE(Recorder.Requests.isEmpty());
}

TEST_F(PageWindow, IncludesInsertTheDateTheTimeAndFilesFromTheCurrentFolder)
{
    Files.AddFile(QStringLiteral("C:\\Travail\\pied.txt"), "contenu du pied");
    ShowPage(Docs + QStringLiteral("inclus.htm"),
        "<p>[<!--#date-->] [<!--#Date-->] [<!--#TIME-->]</p>"
        "<p>(<!--#include file=\"pied.txt\"-->)</p>"
        "<p>(<!--#include file=\"absent.txt\"-->) (<!--#include virtual=\"pied.txt\"-->) (<!--#echo-->)</p>");
    const std::string date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    const std::string text = PageText();
    EXPECT_NE(text.find("[" + date + "] [" + date + "] ["), std::string::npos) << text;
    // The time is only checked for shape, because its value changes while the test runs.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\] \\[\\d\\d:\\d\\d:\\d\\d\\]"))
                    .match(QString::fromStdString(text))
                    .hasMatch())
        << text;
    EXPECT_NE(text.find("(contenu du pied)"), std::string::npos) << text;
    EXPECT_NE(text.find("() () ()"), std::string::npos) << text;
    // Handling includes leaves IncludeStream allocated on the form.
    ASSERT_NE(Form->IncludeStream, nullptr);
}

TEST_F(PageWindow, AnIncludeHandlerAnswerForEachCommand)
{
    Files.AddFile(QStringLiteral("C:\\Travail\\bloc.htm"), "<b>bloc</b>");
    // The handler fills buffer and size. QByteArray::left with a negative length returns the whole
    // array, so a size left at -1 with an empty buffer reads as an empty answer.
    auto answer = [&](const QString& command, std::initializer_list<QString> lines) {
        auto params = std::make_unique<TStringList>();
        for (const QString& line : lines)
            params->Add(line);
        QByteArray buffer;
        int size = -1;
        Form->htmlViewerInclude(command, std::move(params), buffer, size);
        return buffer.left(size);
    };
    // The opening quote has no closing partner, yet the file is still found, so the name is taken
    // up to the end of the parameter line.
    EXPECT_EQ(answer("include", { "FILE=\"bloc.htm" }), "<b>bloc</b>") << "the name runs to the end of the line";
    EXPECT_EQ(*Form->IncludeStream, "<b>bloc</b>");
    EXPECT_EQ(answer("Include", {}), "");
    EXPECT_EQ(answer("Include", { "FILE=\"absent.htm\"" }), "");
    // The date answer ignores any parameters. Both calls give the same format, so their lengths
    // match.
    EXPECT_EQ(answer("date", {}).size(), answer("DATE", { "FILE=\"bloc.htm\"" }).size());
    EXPECT_EQ(answer("flastmod", { "FILE=\"bloc.htm\"" }), "");
}

TEST_F(PageWindow, ARefreshHappensOnceAndOnlyOnTheSamePage)
{
    AddPage(QStringLiteral("C:\\Travail\\arrivee.htm"), "<p>arrivee</p>");
    const QString start = Docs + QStringLiteral("depart.htm");
    // A content of "3; URL=…" gives a delay of 3 s, which becomes an interval of 3000 ms, and a
    // target kept exactly as written.
    ShowPage(start, "<meta http-equiv=\"refresh\" content=\"3; URL=arrivee.htm\"><p>depart</p>");
    EXPECT_EQ(Form->RefreshTarget, "arrivee.htm");
    EXPECT_EQ(Form->RefreshOrigin, start);
    EXPECT_EQ(Form->MetaTimer->interval(), 3000);
    EXPECT_TRUE(Form->MetaTimer->isActive());

    // The timer handler is called directly rather than waited for. It stops the timer and loads
    // the target from the current folder, not from the page's folder.
    Form->MetaTimerTimer();
    EXPECT_FALSE(Form->MetaTimer->isActive());
    EXPECT_EQ(Form->htmlViewer->ShownFile(), "C:\\Travail\\arrivee.htm") << "from the current folder";

    // The learner moved on before the timer fired: nothing happens.
    Form->htmlViewer->LoadHtmlFile(start);
    AddPage(Docs + QStringLiteral("autre.htm"), "<p>autre</p>");
    Form->htmlViewer->LoadHtmlFile(Docs + QStringLiteral("autre.htm"));
    // The timer fires while the shown file differs from RefreshOrigin, so it loads nothing.
    Form->MetaTimerTimer();
    EXPECT_EQ(Form->htmlViewer->ShownFile(), Docs + QStringLiteral("autre.htm"));
}

TEST_F(PageWindow, RefreshRequestsThatCannotHappenLeaveTheTimerAlone)
{
    ShowPage(Docs + QStringLiteral("un.htm"), "<p>un</p>");
    AddPage(QStringLiteral("C:\\Travail\\cible.htm"), "<p>cible</p>");
    // The timer is stopped first so that isActive reflects only the refresh calls below.
    Form->MetaTimer->stop();

    // A target that does not exist is still recorded. RefreshOrigin stays empty and the timer is
    // not started.
    Form->htmlViewerMetaRefresh(nullptr, 5, "manquante.htm");
    EXPECT_EQ(Form->RefreshTarget, "manquante.htm");
    EXPECT_TRUE(Form->RefreshOrigin.isEmpty());
    EXPECT_FALSE(Form->MetaTimer->isActive());

    // 2,147,484 seconds are more milliseconds than 32 bits hold.
    Form->htmlViewerMetaRefresh(nullptr, 2147484, "cible.htm");
    EXPECT_EQ(Form->MetaTimer->interval(), 1000);
    EXPECT_FALSE(Form->MetaTimer->isActive());

    // A 1 s delay fits, giving a 1000 ms interval and a running timer.
    Form->htmlViewerMetaRefresh(nullptr, 1, "cible.htm");
    EXPECT_EQ(Form->MetaTimer->interval(), 1000);
    EXPECT_TRUE(Form->MetaTimer->isActive());
}

TEST_F(PageWindow, APendingRefreshWaitsWhileTheWindowIsClosed)
{
    AddPage(QStringLiteral("C:\\Travail\\arrivee.htm"), "<p>arrivee</p>");
    const QString start = Docs + QStringLiteral("depart.htm");
    ShowPage(start, "<meta http-equiv=\"refresh\" content=\"1;url=arrivee.htm\"><p>depart</p>");
    // Closing stops the timer. Waiting 1.3 s, past the 1 s delay, proves no redirection happens
    // while the window is closed.
    Form->Close();
    EXPECT_FALSE(Form->MetaTimer->isActive());
    QTest::qWait(1300);
    EXPECT_EQ(Form->htmlViewer->ShownFile(), start);

    // Shown again, the page requests it anew and the timer fires by itself.
    Form->Show();
    EXPECT_TRUE(QTest::qWaitFor([&]() { return Form->htmlViewer->ShownFile() == "C:\\Travail\\arrivee.htm"; }, 3000));
    EXPECT_FALSE(Form->MetaTimer->isActive());
}

TEST_F(PageWindow, WithoutARefreshTheTimerFiresOnceForNothing)
{
    ShowPage(Docs + QStringLiteral("un.htm"), "<p>un</p>");
    // With no refresh requested, the 1000 ms timer from construction fires once, stops, changes no
    // page and raises no box.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !Form->MetaTimer->isActive(); }, 3000));
    EXPECT_EQ(Form->htmlViewer->ShownFile(), Docs + QStringLiteral("un.htm"));
    EXPECT_TRUE(Boxes.Shown.isEmpty());
}

TEST_F(PageWindow, OnlyTheFirstDroppedFileIsShownByItsLowerCaseExtension)
{
    ShowPage(Docs + QStringLiteral("un.htm"), "<p>un</p>");
    AddPage(QStringLiteral("C:\\Bureau\\Page.HTM"), "<p>deposee</p>");
    AddPage(QStringLiteral("C:\\Bureau\\notes.txt"), "des notes");
    AddPage(QStringLiteral("C:\\Bureau\\autre.htm"), "<p>autre</p>");
    Files.AddFile(QStringLiteral("C:\\Bureau\\lettre.doc"), "doc");

    // Only the first file in the list is loaded. The view kind comes from the extension in lower
    // case: .htm gives 0, .txt gives 1 and .jpeg gives 2.
    Form->FilesDropped({ QStringLiteral("C:\\Bureau\\Page.HTM"), QStringLiteral("C:\\Bureau\\autre.htm") });
    EXPECT_EQ(Form->htmlViewer->ShownFile(), "C:\\Bureau\\Page.HTM");
    EXPECT_EQ(Form->htmlViewer->ShownFileKind(), 0);

    Form->FilesDropped({ QStringLiteral("C:\\Bureau\\notes.txt") });
    EXPECT_EQ(Form->htmlViewer->ShownFileKind(), 1);

    Files.AddFile(QStringLiteral("C:\\Bureau\\Photo.JPEG"), "pas une vraie image");
    // The kind comes from the name alone, so text that is no real image still opens as a picture.
    Form->FilesDropped({ QStringLiteral("C:\\Bureau\\Photo.JPEG") });
    EXPECT_EQ(Form->htmlViewer->ShownFileKind(), 2);

    // An unknown extension, an empty name and an empty list all leave the last shown file in
    // place.
    Form->FilesDropped({ QStringLiteral("C:\\Bureau\\lettre.doc") });
    Form->FilesDropped({ QString() });
    Form->FilesDropped({});
    EXPECT_EQ(Form->htmlViewer->ShownFile(), "C:\\Bureau\\Photo.JPEG");
}

TEST_F(PageWindow, ADesktopDropDeliversItsFirstFileAndIsAlwaysACopy)
{
    ShowPage(Docs + QStringLiteral("un.htm"), "<p>un</p>");
    // Only the final extension counts, so "image.JPEG.htm" opens as a page; the deposee check
    // below confirms it.
    AddPage(QStringLiteral("/bureau/image.JPEG.htm"), "<p>deposee</p>");
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QStringLiteral("/bureau/image.JPEG.htm")),
        QUrl::fromLocalFile(QStringLiteral("/bureau/autre.txt")) });
    const QPoint centre = Form->rect().center();
    // The source offers both copy and move, as a file manager does.
    const Qt::DropActions either = Qt::CopyAction | Qt::MoveAction;

    // A file manager proposes a move when Shift is held; the answer is a
    // copy, or the source would delete the file once dropped.
    QDragEnterEvent enter(centre, either, &data, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(enter.proposedAction(), Qt::MoveAction);
    QCoreApplication::sendEvent(Form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDragMoveEvent move(centre, either, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(Form, &move);
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(centre), either, &data, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(Form, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(Form->htmlViewer->ShownFile(), "/bureau/image.JPEG.htm");
    EXPECT_TRUE(PageContains("deposee"));

    // A source that can only move is refused, and nothing is loaded.
    Form->htmlViewer->LoadHtmlFile(Docs + QStringLiteral("un.htm"));
    QDragEnterEvent moveOnly(centre, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Each event starts ignored, so isAccepted reports only what the form decided.
    moveOnly.ignore();
    QCoreApplication::sendEvent(Form, &moveOnly);
    EXPECT_FALSE(moveOnly.isAccepted());
    QDropEvent dropMoveOnly(QPointF(centre), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    dropMoveOnly.ignore();
    QCoreApplication::sendEvent(Form, &dropMoveOnly);
    EXPECT_FALSE(dropMoveOnly.isAccepted());
    EXPECT_EQ(Form->htmlViewer->ShownFile(), Docs + QStringLiteral("un.htm"));
}

} // namespace
