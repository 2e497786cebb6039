// The viewer control on real widgets: loading with anchors, missing files,
// links within and between pages, history, meta refresh, scroll-bar rules
// and property clamps.

#include "PaneTestSupport.h"

#include "platform/Exceptions.h"

namespace {

// Paths in the in-memory file system the fixture serves. Relative links resolve against their
// folder, so "a.htm" names PageA and "pic.bmp" names the picture added below.
const QString PageA = QStringLiteral("C:\\Pages\\a.htm");
const QString PageB = QStringLiteral("C:\\Pages\\b.htm");
const QString PageC = QStringLiteral("C:\\Pages\\c.htm");

// Four links sit at the top: an anchor, this same file, a text file and a picture. Sixty long
// paragraphs follow, so the anchor "Fin" lies well below the first screen, and ten more come after
// it. The links write "#fin" in lower case, while the anchor is written "Fin".
std::string AnchoredPage()
{
    return "<html><head><title>Page A</title></head><body>"
           "<a href=\"#fin\">Aller</a> <a href=\"a.htm\">Ici</a> <a href=\"notes.txt\">Notes</a> "
           "<a href=\"pic.bmp\">Image</a>\n"
        + TPaneTest::LongBody(60) + "<a name=\"Fin\">Fin du texte</a>" + TPaneTest::LongBody(10) + "</body></html>";
}

class PaneLoadTest : public TPaneTest {
protected:
    // Registers every page the tests use. The base fixture has already shown the pane at 400 by
    // 300.
    PaneLoadTest()
    {
        AddPage(PageA, AnchoredPage());
        AddPage(PageB, "<title>Page B</title><p>Deux</p>");
        AddPage(PageC, "<title>Page C</title>" + LongBody(80));
        AddPage(QStringLiteral("C:\\Pages\\notes.txt"), "du texte");
        AddPicture(QStringLiteral("C:\\Pages\\pic.bmp"), 40, 30);
    }
    // Returns the document y of the anchor's section. The lookup with "FIN" finds the anchor that
    // the page wrote as "Fin". EXPECT is used rather than ASSERT because gtest's ASSERT macros
    // return void and cannot be used in a function that returns int.
    int AnchorY()
    {
        const int index = Pane.NameList().IndexOf(QStringLiteral("FIN"));
        EXPECT_GE(index, 0);
        return static_cast<TSectionBase*>(Pane.NameList().Objects(index))->YPosition;
    }
    // Clicks the first line of the page at the start of `text`.
    void ClickText(const std::string& text)
    {
        // Finds the text's first occurrence from the top. PointOfChar then allows for the margin
        // and the current scroll offset, so the text has to be on screen for the click to land on
        // it.
        const int index = IndexOfText(text);
        ASSERT_GE(index, 0) << text;
        QTest::mouseClick(Pane.PaintPanel(), Qt::LeftButton, {}, PointOfChar(index));
    }
};

TEST_F(PaneLoadTest, LowerCaseAnchorJumpsAndReloadingWithoutAnchorKeepsThePosition)
{
    // The view's top is set to exactly the anchor section's y, so the position equals AnchorY.
    Pane.LoadHtmlFile(PageA + QStringLiteral("#fin"));
    EXPECT_EQ(Pane.ShownFile(), PageA);
    EXPECT_EQ(Pane.PageTitle(), "Page A");
    ASSERT_GT(Pane.VScrollPosition(), 0);
    EXPECT_EQ(Pane.VScrollPosition(), AnchorY());
    EXPECT_TRUE(Pane.VScrollBar()->isVisible());

    const int position = Pane.VScrollPosition();
    // Reloading the shown file without an anchor parses it again but keeps the position. Each HTML
    // load makes one stop-sound request, which the base fixture counts in HtmlLoads, so HtmlLoads
    // reaches 2.
    Pane.LoadHtmlFile(PageA);
    EXPECT_EQ(Pane.VScrollPosition(), position);
    EXPECT_EQ(HtmlLoads, 2);

    Pane.LoadHtmlFile(PageB);
    EXPECT_EQ(Pane.VScrollPosition(), 0) << "another file starts at the top";

    // Also when the anchor asked for is not in it; the same file with a
    // missing anchor keeps its place, as without one.
    Pane.LoadHtmlFile(PageA + QStringLiteral("#fin"));
    // PageA is shown first at its anchor. The 0 below therefore proves that a new file with an
    // unknown anchor opens at its top and does not inherit PageA's offset.
    Pane.LoadHtmlFile(PageC + QStringLiteral("#absente"));
    EXPECT_EQ(Pane.ShownFile(), PageC);
    EXPECT_EQ(Pane.VScrollPosition(), 0);
    Pane.ScrollToY(300);
    Pane.LoadHtmlFile(PageC + QStringLiteral("#absente"));
    EXPECT_EQ(Pane.VScrollPosition(), 300);
}

TEST_F(PaneLoadTest, MissingFileKeepsThePreviousPageAndNamesTheFile)
{
    Pane.LoadHtmlFile(PageA);
    // The section count shows that the failed load leaves the old document in place, not just its
    // file name.
    const int sections = Pane.SectionList().Count();
    try {
        Pane.LoadHtmlFile(QStringLiteral("C:\\Pages\\absent.htm"));
        // Reached only when LoadHtmlFile returns normally.
        FAIL() << "no failure";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Can't locate file: C:\\Pages\\absent.htm"));
    }
    EXPECT_EQ(Pane.ShownFile(), PageA);
    EXPECT_EQ(Pane.SectionList().Count(), sections);
    EXPECT_FALSE(Pane.Processing());
    // The control is usable again.
    Pane.LoadHtmlFile(PageB);
    EXPECT_EQ(Pane.ShownFile(), PageB);
}

TEST_F(PaneLoadTest, LinksToAnAnchorTheSameFileATextFileAndAnImage)
{
    // History is off by default (HistoryMaxCount starts at 0). Five entries leave room for the
    // three that this test records.
    Pane.SetHistoryMaxCount(5);
    Pane.LoadHtmlFile(PageA);
    ASSERT_EQ(HtmlLoads, 1);
    std::vector<std::string> clicked;
    // The handler leaves handled false, so the viewer follows each link after the href is
    // recorded.
    Pane.OnHotSpotClick = [&](QObject*, const std::string& src, bool& handled) {
        EXPECT_FALSE(handled);
        clicked.push_back(src);
    };

    ClickText("Aller");
    EXPECT_EQ(clicked.back(), "#fin");
    EXPECT_EQ(Pane.VScrollPosition(), AnchorY());
    EXPECT_EQ(HtmlLoads, 1) << "an anchor link does not reload";
    // The first load recorded the page; the jump records its new place.
    ASSERT_EQ(Pane.History().Count(), 2);
    // Index 0 is the newest entry. Index 1, the first load's entry, keeps the position the page
    // had when the jump left it, which was the top.
    EXPECT_EQ(Pane.PositionHistory().ItemAs<PositionObj>(1)->SavedPosition, 0);

    // After the jump the top links are off screen, and ClickText reaches only visible text.
    Pane.ScrollToY(0);
    ClickText("Ici");
    EXPECT_EQ(clicked.back(), "a.htm");
    EXPECT_EQ(HtmlLoads, 1) << "a link to the shown file without an anchor does nothing";
    EXPECT_EQ(Pane.VScrollPosition(), 0);

    ClickText("Notes");
    EXPECT_EQ(Pane.ShownFile(), PageA) << "a text file link is ignored";

    ClickText("Image");
    // The picture itself becomes the shown document, and exactly one image object appears among
    // its sections.
    EXPECT_EQ(Pane.ShownFile(), QStringLiteral("C:\\Pages\\pic.bmp"));
    EXPECT_EQ(Pane.ShownFileKind(), 2);
    // No stop-sound request is made, because the picture is not loaded as HTML.
    EXPECT_EQ(HtmlLoads, 1);
    ASSERT_GE(Pane.SectionList().Count(), 1);
    int images = 0;
    for (TObject* item : Pane.SectionList())
        if (auto* section = dynamic_cast<TSection*>(item))
            images += section->Images.Count();
    EXPECT_EQ(images, 1);
    // The picture adds a third entry and, being the newest, takes index 0.
    EXPECT_EQ(Pane.History().Count(), 3);
    EXPECT_EQ(Pane.History().Strings(0), QStringLiteral("C:\\Pages\\pic.bmp"));
}

TEST_F(PaneLoadTest, HandledClickDoesNotFollowTheLink)
{
    Pane.LoadHtmlFile(PageA);
    // Setting handled stops the viewer from following the link, yet LinkURL still reports the
    // clicked href.
    Pane.OnHotSpotClick = [](QObject*, const std::string&, bool& handled) { handled = true; };
    ClickText("Image");
    EXPECT_EQ(Pane.ShownFile(), PageA);
    EXPECT_EQ(Pane.LinkURL(), "pic.bmp");
}

TEST_F(PaneLoadTest, HistoryMaxCountZeroRecordsNothing)
{
    int changes = 0;
    Pane.OnHistoryChange = [&](QObject*) { ++changes; };
    Pane.LoadHtmlFile(PageA);
    Pane.LoadHtmlFile(PageB);
    Pane.LoadHtmlFile(PageA + QStringLiteral("#fin"));
    // With the default limit of 0, none of the three loads records an entry or fires
    // OnHistoryChange.
    EXPECT_EQ(Pane.History().Count(), 0);
    EXPECT_EQ(changes, 0);

    Pane.SetHistoryMaxCount(2);
    // Trace with a limit of two, newest first: B gives [B], then A gives [A, B], then B gives [B,
    // A] after the oldest B is dropped. Each of the three loads fires one change.
    Pane.LoadHtmlFile(PageB);
    Pane.LoadHtmlFile(PageA);
    Pane.LoadHtmlFile(PageB);
    EXPECT_EQ(Pane.History().Count(), 2);
    EXPECT_EQ(Pane.History().Strings(0), PageB);
    EXPECT_EQ(Pane.TitleHistory().Strings(1), QStringLiteral("Page A"));
    EXPECT_EQ(changes, 3);
    // Lowering the limit empties the history rather than trimming it to the newest entry.
    Pane.SetHistoryMaxCount(1);
    EXPECT_EQ(Pane.History().Count(), 0) << "a decrease clears the history";
}

TEST_F(PaneLoadTest, MetaRefreshNeedsADelayOfOneOrMoreAndAUrl)
{
    std::vector<std::pair<int, std::string>> refreshes;
    Pane.OnMetaRefresh = [&](QObject*, int delay, const std::string& url) { refreshes.emplace_back(delay, url); };
    // Rewrites PageB with the given Refresh content and loads it, so each call is a separate load.
    const auto load = [&](const std::string& content) {
        AddPage(PageB, "<meta http-equiv=\"Refresh\" content=\"" + content + "\"><p>x</p>");
        Pane.LoadHtmlFile(PageB);
    };
    // "5" and "2" have no URL, and "0; url=next.htm" has a delay of 0, so none of them is
    // reported.
    load("5");
    load("0; url=next.htm");
    load("2");
    EXPECT_TRUE(refreshes.empty());
    // The URL key matches in any case, while the URL keeps its own case and the delay is passed as
    // written.
    load("3; URL=Next.htm");
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0], std::make_pair(3, std::string("Next.htm")));
    Pane.LoadHtmlFile(PageA);
    EXPECT_EQ(refreshes.size(), 1u) << "the request belongs to one load";
}

TEST_F(PaneLoadTest, ScrollBarsFollowTheDocumentHeight)
{
    Pane.LoadHtmlFile(PageB);
    // PageB fits even with a bar's width taken from the inner height. The panel then fills the
    // control inside a one-pixel frame: (1, 1, 398, 298).
    EXPECT_LT(Pane.DocHeight(), Pane.height() - 2 - Pane.ScrollBarWidth());
    EXPECT_FALSE(Pane.VScrollBar()->isVisible());
    EXPECT_FALSE(Pane.HScrollBar()->isVisible());
    EXPECT_EQ(Pane.PaintPanel()->geometry(), QRect(1, 1, 398, 298));
    // The vertical bar shows from a document two pixels shorter than the
    // control; one pixel less and it stays hidden.
    const int docHeight = Pane.DocHeight();
    // Worked example: with a DocHeight of 100, a height of 102 leaves an inner 100 and the bar
    // shows. A height of 103 leaves 101 and the bar hides, because the document is now strictly
    // shorter than the inner height.
    Pane.resize(400, docHeight + 2);
    EXPECT_TRUE(Pane.VScrollBar()->isVisible());
    Pane.resize(400, docHeight + 3);
    EXPECT_FALSE(Pane.VScrollBar()->isVisible());
    Pane.resize(400, 300);

    Pane.LoadHtmlFile(PageA);
    EXPECT_TRUE(Pane.VScrollBar()->isVisible());
    // The shown bar's width comes out of the panel, in addition to the two frame pixels.
    EXPECT_EQ(Pane.PaintPanel()->width(), 400 - Pane.ScrollBarWidth() - 2);
    EXPECT_EQ(Pane.VScrollBar()->Max(), Pane.DocHeight());
    // An oversized request is clamped to the last full screen, DocHeight minus the panel height.
    Pane.ScrollToY(1 << 30);
    EXPECT_EQ(Pane.VScrollPosition(), Pane.DocHeight() - Pane.PaintPanel()->height());

    // A shorter document than the panel goes back to the top on a resize.
    Pane.LoadHtmlFile(PageB);
    // Forces 40 on a page shorter than the panel; the resize finds nothing to scroll and returns
    // to 0.
    Pane.SetVScrollPosition(40);
    Pane.resize(380, 300);
    EXPECT_EQ(Pane.VScrollPosition(), 0);
}

TEST_F(PaneLoadTest, PropertyDefaultsAndClamps)
{
    EXPECT_EQ(Pane.MarginWidth(), 10);
    EXPECT_EQ(Pane.MarginHeight(), 5);
    EXPECT_EQ(Pane.DefFontSize(), 12);
    EXPECT_EQ(Pane.ImageCacheCount(), 5);
    EXPECT_EQ(Pane.HistoryMaxCount(), 0);
    EXPECT_EQ(Pane.ScrollBars(), TScrollStyle::ssBoth);
    EXPECT_EQ(Pane.DefFontName(), "Times New Roman");
    EXPECT_EQ(Pane.DefPreFontName(), "Courier New");

    // Neither 51 nor -1 sticks: the width ends at its default of 10.
    Pane.SetMarginWidth(51);
    Pane.SetMarginWidth(-1);
    EXPECT_EQ(Pane.MarginWidth(), 10);
    Pane.SetMarginHeight(50);
    EXPECT_EQ(Pane.MarginHeight(), 50);
    // A font size of 3 is raised to 6, and an image cache count of 25 is lowered to 20.
    Pane.SetDefFontSize(3);
    EXPECT_EQ(Pane.DefFontSize(), 6);
    Pane.SetImageCacheCount(25);
    EXPECT_EQ(Pane.ImageCacheCount(), 20);
    Pane.SetImageCacheCount(5);
    Pane.SetHistoryMaxCount(-3);
    EXPECT_EQ(Pane.HistoryMaxCount(), 0);
    // The server root loses its surrounding blanks and trailing backslash. A link starting with
    // "/" is then taken from that root, with its slashes turned into backslashes.
    Pane.SetServerRoot("  C:\\Site\\ ");
    EXPECT_EQ(Pane.ServerRoot(), "C:\\Site");
    EXPECT_EQ(Pane.ExpandLinkName("/docs/x.htm"), QStringLiteral("C:\\Site\\docs\\x.htm"));
}

TEST_F(PaneLoadTest, MarginChangeKeepsTheScrollState)
{
    Pane.LoadHtmlFile(PageA);
    Pane.SetMarginHeight(20);
    EXPECT_EQ(Pane.VScrollPosition(), 0) << "the top stays the top";
    Pane.LoadHtmlFile(PageA + QStringLiteral("#FIN"));
    // The state packs the top section's index into the high 16 bits and the offset within it into
    // the low 16, as the font-size test decodes it.
    const int state = Pane.GetScrollState();
    ASSERT_GT(state, 0);
    // A new margin width lays the page out again, yet the view keeps its section and offset and so
    // stays on the anchor.
    Pane.SetMarginWidth(30);
    EXPECT_EQ(Pane.GetScrollState(), state);
    EXPECT_EQ(Pane.VScrollPosition(), AnchorY());
    // Both a negative state and 0x7FFF0000, whose high half names section 32767, leave the state
    // unchanged.
    Pane.SetScrollState(-1);
    Pane.SetScrollState(0x7FFF0000);
    EXPECT_EQ(Pane.GetScrollState(), state) << "bad states are ignored";
}

TEST_F(PaneLoadTest, LoweringTheFontSizeKeepsTheReadingPosition)
{
    // Views whose top lies in the last pixels of a paragraph space: the
    // space shrinks with the font, and a state read after that finds no
    // section there.
    Pane.SetDefFontSize(14);
    Pane.LoadHtmlFile(PageC);
    std::vector<int> positions;
    for (TObject* item : Pane.SectionList()) {
        const auto* space = dynamic_cast<const TParagraphSpace*>(item);
        // y is the last pixel row of each paragraph space, where the view's top will sit.
        const int y = space ? space->YPosition + space->SectionHeight - 1 : 0;
        // The first section's state counts from 0 (it owns the margin).
        if (space && item != Pane.SectionList().Section(0) && y < Pane.DocHeight() / 2 && positions.size() < 6)
            positions.push_back(y);
    }
    ASSERT_EQ(positions.size(), 6u);
    for (int y : positions) {
        // Each round starts from size 14, the layout in which y was measured.
        Pane.SetDefFontSize(14);
        Pane.ScrollToY(y);
        ASSERT_EQ(Pane.VScrollPosition(), y);
        const int state = Pane.GetScrollState();
        Pane.SetDefFontSize(12);
        const TSectionBase* top = Pane.SectionList().Section(state >> 16);
        // Worked example: a space at y 500 that is 12 high gives y 511 and an offset of 11. After
        // the shrink, the view must sit at that section's new y plus 11, even though the space is
        // now shorter.
        EXPECT_EQ(Pane.VScrollPosition(), top->YPosition + (state & 0xFFFF)) << y;
    }
}

TEST_F(PaneLoadTest, DefaultColoursShowAtOnceAndThePagesOwnColoursStay)
{
    const QString plain = QStringLiteral("C:\\Pages\\plain.htm");
    const QString own = QStringLiteral("C:\\Pages\\own.htm");
    const std::string body = "Texte <a href=\"b.htm\">lien</a> <font color=red>rouge</font>";
    AddPage(plain, body);
    AddPage(own, "<body text=navy link=maroon>" + body);
    // Returns the font colour at the word's first occurrence in the first TSection holding it, or
    // clNone when no section has it.
    auto colourOf = [this](const std::string& word) {
        for (TObject* item : Pane.SectionList())
            if (auto* s = dynamic_cast<TSection*>(item); s && s->Buff.find(word) != std::string::npos)
                return s->Fonts.GetFontObjAt(static_cast<int>(s->Buff.find(word)))->TheFont().Color;
        return clNone;
    };
    constexpr TColor green = 0x008000, teal = 0x808000;
    Pane.LoadHtmlFile(plain);
    // Colours set after the load apply without reloading the page, while the page's own font
    // colour is kept.
    Pane.SetDefFontColor(green);
    Pane.SetDefHotSpotColor(teal);
    EXPECT_EQ(colourOf("Texte"), green);
    EXPECT_EQ(colourOf("lien"), teal);
    EXPECT_EQ(colourOf("rouge"), clRed);
    const QImage shown = Pane.PaintPanel()->grab().toImage();
    bool greenShown = false;
    // Looks for one clearly green pixel, which proves the colour is painted and not only stored.
    for (int y = 0; y < shown.height() && !greenShown; ++y)
        for (int x = 0; x < shown.width() && !greenShown; ++x)
            greenShown = qGreen(shown.pixel(x, y)) > 90 && qRed(shown.pixel(x, y)) < 40 && qBlue(shown.pixel(x, y)) < 40;
    EXPECT_TRUE(greenShown);
    // A size change keeps every colour.
    Pane.SetDefFontSize(16);
    EXPECT_EQ(colourOf("Texte"), green);
    EXPECT_EQ(colourOf("rouge"), clRed);

    Pane.LoadHtmlFile(own);
    // Defaults set after loading a page with its own body colours do not override those colours.
    Pane.SetDefFontColor(clBlack);
    Pane.SetDefHotSpotColor(clBlack);
    EXPECT_EQ(colourOf("Texte"), clNavy);
    EXPECT_EQ(colourOf("lien"), clMaroon);
    EXPECT_EQ(colourOf("rouge"), clRed);
}

TEST_F(PaneLoadTest, ClearDocumentEmptiesTheViewerButKeepsTheFileName)
{
    Pane.LoadHtmlFile(PageA);
    // Drops sections, anchors, title and scroll bar but keeps ShownFile. It also makes one
    // stop-sound request, which HtmlLoads counts.
    Pane.ClearDocument();
    EXPECT_EQ(Pane.SectionList().Count(), 0);
    EXPECT_EQ(Pane.NameList().Count(), 0);
    EXPECT_TRUE(Pane.PageTitle().empty());
    EXPECT_FALSE(Pane.VScrollBar()->isVisible());
    EXPECT_EQ(Pane.ShownFile(), PageA);
    EXPECT_EQ(HtmlLoads, 2) << "the sound stops";
}

} // namespace
