// Text layout from real HTML: line breaking, floats and clearing, empty
// paragraphs and breaks, list markers, rules, selection copying, queries,
// painting (reference pairs) and layout errors.

#include "LayoutTestSupport.h"
#include "TestSupport.h"

#include "html/HtmlSectionsMeasure.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

namespace {

// Start and Ln index the section's Buff, so a zero-length line gives an empty string.
std::string LineText(const TSection& s, const LineRec& line) { return s.Buff.substr(line.Start, line.Ln); }

// Each entry of Lines is a LineRec behind a TObject pointer, and the texts come back in layout
// order.
std::vector<std::string> LinesOf(const TSection& s)
{
    std::vector<std::string> lines;
    for (TObject* item : s.Lines)
        lines.push_back(LineText(s, *static_cast<LineRec*>(item)));
    return lines;
}

// Sums per-byte widths from the section's first font, indexing by unsigned char so bytes above 127
// stay in range. The result only fits text drawn in that one font, which is how these tests use
// it.
int TextWidthOf(const TSection& s, std::string_view text)
{
    const TCharWidths& w = CharWidths(s.Fonts.FontObj(0)->TheFont());
    int width = 0;
    for (char c : text)
        width += w[static_cast<unsigned char>(c)];
    return width;
}

// Keeps document order, so index i is the i-th HR of the page.
std::vector<THorzLine*> RulesOf(const TParsedPage& page)
{
    std::vector<THorzLine*> rules;
    for (TObject* item : page.Doc)
        if (auto* rule = dynamic_cast<THorzLine*>(item))
            rules.push_back(rule);
    return rules;
}

} // namespace

// At width 100, "short " fits, the 40-m word is wider than the whole line and sits alone with its
// trailing space, and "end" wraps to a third line.
TEST(LayoutLines, WordsWrapAndALongWordOverflowsWhole)
{
    const std::string word(40, 'm');
    TParsedPage page("short " + word + " end", 100);
    TSection* s = page.Filled()[0];
    EXPECT_EQ(LinesOf(*s), (std::vector<std::string>{"short ", word + " ", "end"}));
    EXPECT_GT(TextWidthOf(*s, word), 100);
    EXPECT_GT(page.Widest, 100); // the overflow can be scrolled to
    // Lines stack without gaps.
    EXPECT_EQ(page.Line(*s, 1).Y, page.Line(*s, 0).Height());
}

// Zero, negative and one-pixel widths, plus 40 nested lists, push the indent past any room. Each
// line must still take at least one character so that layout ends.
TEST(LayoutLines, EveryLineTakesACharacterWhateverTheWidth)
{
    for (int width : {0, -50, 1}) {
        std::string nested = "ab cd";
        for (int i = 0; i < 40; ++i)
            nested += "<ul>";
        TParsedPage page(nested + "<li>deep words here", width);
        for (TSection* s : page.Filled())
            for (TObject* item : s->Lines)
                EXPECT_GT(static_cast<LineRec*>(item)->Ln, 0);
        EXPECT_GT(page.Height, 0);
    }
}

// Centring uses half the spare room; for example, if "mid" measures 20 pixels, (400 - 20) / 2 =
// 190. Right alignment keeps one pixel clear, giving 400 - width - 1.
TEST(LayoutLines, JustificationPlacesLines)
{
    TParsedPage page("<p align=center>mid<p align=right>right", 400);
    const auto filled = page.Filled();
    const LineRec& centred = page.Line(*filled[0], 0);
    EXPECT_EQ(centred.LineX, (400 - TextWidthOf(*filled[0], "mid")) / 2);
    const LineRec& right = page.Line(*filled[1], 0);
    EXPECT_EQ(right.LineX, 400 - TextWidthOf(*filled[1], "right") - 1);

    // A line wider than its room starts at the left bound, right-aligned or
    // centred, never left of it where no scrolling reaches.
    const std::string word(60, 'm');
    for (const char* align : {"right", "center"}) {
        // Inside one list level the left bound is IndentPerLevel, and a 60-m word overflows 300
        // pixels, so both alignments fall back to that bound.
        TParsedPage wide(std::string("<ul><p align=") + align + ">" + word + "</ul>", 300);
        const TSection* s = wide.Filled()[0];
        EXPECT_EQ(wide.Line(*s, 0).LineX, TSection::IndentPerLevel) << align;
    }

    // Preformatted lines follow CENTER and DIV ALIGN, measured against the
    // real right bound.
    TParsedPage pre("<center><pre>mid</pre></center><div align=right><pre>right  </pre></div>", 400);
    const auto lines = pre.Filled();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(pre.Line(*lines[0], 0).LineX, (400 - TextWidthOf(*lines[0], "mid")) / 2);
    // The source holds "right  ", but only "right" is measured, so trailing blanks do not push a
    // right-aligned preformatted line left.
    EXPECT_EQ(pre.Line(*lines[1], 0).LineX, 400 - TextWidthOf(*lines[1], "right") - 1);
}

TEST(LayoutLines, PreformattedTextNeverWraps)
{
    // At width 100, 200 x's and " y" still make a single line, and Widest reports the overflow.
    TParsedPage page("<pre>" + std::string(200, 'x') + " y</pre>", 100);
    TSection* s = page.Filled()[0];
    EXPECT_EQ(s->Lines.Count(), 1);
    EXPECT_GT(page.Widest, 200);
}

TEST(LayoutLines, EmptyParagraphTakesNoLineButBreakOnEmptyLineDoes)
{
    // Comparing a<br>b with a<br><br>b isolates the second break, which on its empty line adds
    // exactly one default-font line height.
    TParsedPage one("a<br>b");
    TParsedPage two("a<br><br>b");
    // The newline between the two P tags is only whitespace, so this page must be exactly as tall
    // as a<p>b.
    TParsedPage para("a<p>\n<p>b");
    TParsedPage paraPlain("a<p>b");
    const int lineHeight = one.Filled()[0]->Fonts.FontObj(0)->FontHeight;
    EXPECT_EQ(two.Height - one.Height, lineHeight);
    // The empty paragraph has no line, and the blank between the two P tags
    // adds no second space.
    int emptyLines = 0;
    for (TSection* s : para.TextSections())
        if (s->Buff.empty())
            emptyLines += s->Lines.Count();
    EXPECT_EQ(emptyLines, 0);
    EXPECT_EQ(para.Height, paraPlain.Height);
}

TEST(LayoutFloats, LeftImageWithTextOnItsRightAndClearBelow)
{
    // The image file need not exist, because the width and height attributes alone set the float's
    // size.
    TParsedPage page("<img src=none.gif width=50 height=60 align=left>some words beside"
                     "<br clear=left>below",
                     400);
    const auto filled = page.Filled();
    ASSERT_EQ(filled.size(), 2u);
    const TImageObj* image = filled[0]->Images.Image(0);
    EXPECT_EQ(image->ObjWidth, 50);
    EXPECT_EQ(image->ObjHeight, 60);
    // The text starts right of the image and its space.
    const LineRec& beside = page.Line(*filled[0], filled[0]->Lines.Count() - 1);
    EXPECT_EQ(beside.LineX, 50 + image->HSpace);
    EXPECT_GE(filled[0]->DrawHeight, 60);
    // CLEAR=left: the next text starts one pixel below the float.
    const TSection* below = filled[1];
    const LineRec& last = page.Line(*below, below->Lines.Count() - 1);
    EXPECT_EQ(last.Y, 61);
    EXPECT_EQ(last.LineX, 0);
}

TEST(LayoutFloats, TextPassingTheFloatReturnsToTheLeftEdge)
{
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word ";
    // Sixty words at width 200 run well past the 30-pixel float. The expected 45 is the float's 40
    // pixels plus 5 of horizontal space.
    TParsedPage page("<img src=none.gif width=40 height=30 align=left>" + words, 200);
    TSection* s = page.Filled()[0];
    bool sawBeside = false, sawBelow = false;
    for (TObject* item : s->Lines) {
        const auto* line = static_cast<LineRec*>(item);
        // Empty lines and the line starting at offset 0 are skipped. Lines above y 30 must sit at
        // 45, and lines at or below it at 0.
        if (line->Ln == 0 || line->Start == 0)
            continue;
        if (line->Y < 30)
            sawBeside = sawBeside || line->LineX == 45;
        else
            sawBelow = sawBelow || line->LineX == 0;
        EXPECT_EQ(line->LineX, line->Y < 30 ? 45 : 0);
    }
    EXPECT_TRUE(sawBeside);
    EXPECT_TRUE(sawBelow);
}

TEST(LayoutImages, TallInlineImageMakesRoomAboveTheText)
{
    TParsedPage page("text <img src=none.gif width=30 height=80> more", 400);
    TSection* s = page.Filled()[0];
    ASSERT_EQ(s->Lines.Count(), 1);
    const LineRec& line = page.Line(*s, 0);
    // If LineHeight were 16 and Descent 3, SpaceBefore would be 80 + 3 - 16 = 67 and the line
    // would be 83 pixels tall.
    EXPECT_EQ(line.SpaceBefore, 80 + line.Descent - line.LineHeight);
    EXPECT_EQ(line.Height(), 80 + line.Descent);
    int ix = -1, iy = -1;
    // The point lies 3 pixels into the image after "text ". ImageAt returns that image and reports
    // the offset within it in ix.
    EXPECT_EQ(page.Doc.ImageAt(line.LineX + TextWidthOf(*s, "text ") + 3, 10, ix, iy), s->Images.Image(0));
    EXPECT_EQ(ix, 3);
}

TEST(LayoutLists, NumberingTypesAreCapped)
{
    // With 27 items, roman markers stop growing at XX (items 20 to 27 all show XX.), and
    // alphabetic markers stop at Z.
    std::string roman = "<ol type=I>", alpha = "<ol type=A>";
    for (int i = 0; i < 27; ++i) {
        roman += "<li>r";
        alpha += "<li>a";
    }
    TParsedPage romanPage(roman + "</ol>");
    TParsedPage alphaPage(alpha + "</ol>");
    const std::string romanDump = romanPage.Dump();
    EXPECT_NE(romanDump.find("marker=XIX."), std::string::npos);
    size_t xx = 0;
    for (size_t at = romanDump.find("marker=XX."); at != std::string::npos; at = romanDump.find("marker=XX.", at + 1))
        ++xx;
    EXPECT_EQ(xx, 8u); // items 20 to 27
    // Takes the type letter and a 1-based number and returns the marker with its period. Type 'A'
    // stays at "Z." from 26 on.
    EXPECT_EQ(ListNumberText('A', 25), "Y.");
    EXPECT_EQ(ListNumberText('A', 26), "Z.");
    EXPECT_EQ(ListNumberText('A', 40), "Z.");
    EXPECT_EQ(ListNumberText('a', 2), "b.");
    EXPECT_EQ(ListNumberText('i', 4), "iv.");
    EXPECT_EQ(ListNumberText('1', 12), "12.");
    EXPECT_NE(alphaPage.Dump().find("marker=Z."), std::string::npos);
}

TEST(LayoutLists, ItemsIndentByLevel)
{
    // The expected positions show 35 pixels per list level: one, two, three and after start at 35,
    // 70, 35 and 0.
    TParsedPage page("<ul><li>one<ul><li>two</ul><li>three</ul>after");
    const auto filled = page.Filled();
    ASSERT_EQ(filled.size(), 4u);
    EXPECT_EQ(page.Line(*filled[0], 0).LineX, 35);
    EXPECT_EQ(page.Line(*filled[1], 0).LineX, 70);
    EXPECT_EQ(page.Line(*filled[2], 0).LineX, 35);
    EXPECT_EQ(page.Line(*filled[3], 0).LineX, 0);
}

TEST(LayoutRules, WidthAlignmentAndSize)
{
    // At width 600, 50% right-aligned spans 300 to 600. Size 50 yields thickness 2 in a 20-pixel
    // section. 150% is not honoured and spans 10 to 590, and width 100 left-aligned spans 0 to
    // 100.
    TParsedPage page("<hr width=50% align=right><hr size=50><hr width=150%><hr width=100 align=left>", 600);
    const auto rules = RulesOf(page);
    auto rule = [&](int i) { return rules.at(i); };
    EXPECT_EQ(rule(0)->BarRight, 600);
    EXPECT_EQ(rule(0)->BarLeft, 300);
    EXPECT_EQ(rule(1)->Thickness, 2);
    EXPECT_EQ(rule(1)->SectionHeight, 20);
    EXPECT_EQ(rule(2)->BarLeft, 10);
    EXPECT_EQ(rule(2)->BarRight, 590);
    EXPECT_EQ(rule(3)->BarLeft, 0);
    EXPECT_EQ(rule(3)->BarRight, 100);
}

TEST(LayoutSelection, CopyAcrossAListKeepsThreeBlanksPerLevel)
{
    TParsedPage page("<p>top<ul><li>one<ul><li>two</ul></ul>");
    // SelB 0 and an SelE past the end select everything. Each list level adds three blanks and
    // every line ends in CRLF.
    page.Doc.SelB = 0;
    page.Doc.SelE = 1000;
    EXPECT_EQ(page.Doc.SelectionText(), "\r\ntop\r\n   one\r\n      two\r\n");
    // A selection starting inside a line copies no indentation.
    page.Doc.SelB = page.Filled()[1]->StartIndex + 1;
    EXPECT_EQ(page.Doc.SelectionText(), "ne\r\n      two\r\n");
}

TEST(LayoutQueries, LinksCharactersAndSearch)
{
    TParsedPage page("<a href=\"x.htm\" target=t>link</a> plain Text", 600);
    TSection* s = page.Filled()[0];
    TObject* control = nullptr;
    std::unique_ptr<TUrlTarget> link;
    // Point (2, 3) lies on "link" in the first line, and LinkAt hands back a new TUrlTarget with
    // its URL and target.
    ASSERT_TRUE(page.Doc.LinkAt(2, 3, control, link));
    EXPECT_EQ(link->Url, "x.htm");
    EXPECT_EQ(link->Target, "t");
    link.reset();
    // The end of "link pl" lies inside "plain", which is not a link, and y 500 is below all text.
    EXPECT_FALSE(page.Doc.LinkAt(TextWidthOf(*s, "link pl"), 3, control, link));
    EXPECT_FALSE(page.Doc.LinkAt(2, 500, control, link));

    TCharHit hit;
    // One pixel into the "l" of "plain": "link p" is 6 characters, so the returned index is
    // StartIndex + 6, and CharIndexToXY maps it back to the left edge of that "l".
    const int x = TextWidthOf(*s, "link p") + 1;
    const int index = page.Doc.CharIndexAt(x, 3, hit);
    EXPECT_EQ(index, s->StartIndex + 6);
    int cx = 0, cy = 0;
    ASSERT_TRUE(page.Doc.CharIndexToXY(index, cx, cy));
    EXPECT_EQ(cx, TextWidthOf(*s, "link p"));
    EXPECT_EQ(cy, 0);
    char ch = 0;
    TSectionBase* owner = nullptr;
    ASSERT_TRUE(page.Doc.CharAtIndex(index, ch, owner));
    EXPECT_EQ(ch, 'l'); // the character after the caret
    EXPECT_EQ(owner, s);
    // A point below all text yields -1.
    EXPECT_EQ(page.Doc.CharIndexAt(x, 900, hit), -1);

    // The third argument is case sensitivity: "text" is found at offset 11 only when case is
    // ignored, and starting at 12 passes the only match.
    EXPECT_EQ(page.Doc.FindText(0, "text", true), -1);
    EXPECT_EQ(page.Doc.FindText(0, "text", false), s->StartIndex + 11);
    EXPECT_EQ(page.Doc.FindText(0, "Text", true), s->StartIndex + 11);
    EXPECT_EQ(page.Doc.FindText(12, "Text", true), -1);
}

TEST(LayoutQueries, TopOfSectionAndSectionAt)
{
    TParsedPage page("one<p>two<hr>three");
    int top = 0;
    for (int i = 0; i < page.Doc.Count(); ++i) {
        // Each section's top is the sum of the heights before it, and an out-of-range index is
        // clamped to the last section's top.
        EXPECT_EQ(page.Doc.TopOfSection(i), top);
        top += page.Doc.Section(i)->SectionHeight;
    }
    EXPECT_EQ(page.Doc.TopOfSection(999), page.Doc.TopOfSection(page.Doc.Count() - 1));
    TSectionBase* section = nullptr;
    int sectionTop = -1, index = -1;
    // One pixel below section 2's YPosition must resolve to index 2.
    ASSERT_TRUE(page.Doc.SectionAt(page.Doc.Section(2)->YPosition + 1, section, sectionTop, index));
    EXPECT_EQ(index, 2);
}

TEST(LayoutFonts, DefaultSizeScalesHeightsAndRefreshesFonts)
{
    TParsedPage page("<h1>big</h1>text<p>more");
    const int before = page.Height;
    // New defaults only take effect on heights after the page is laid out again.
    page.Doc.SetDefaults("Times New Roman", "Courier New", clWhite, 0xFF0000, clBlack, 24);
    page.Layout(600);
    EXPECT_GT(page.Height, before * 3 / 2);
    EXPECT_EQ(page.FirstOf<THeadingSpace>()->SectionHeight, 32); // heading space 16 at size 24
    EXPECT_EQ(page.Filled()[0]->Fonts.FontObj(0)->TheFont().Size(), 48);
}

namespace {

// A section whose layout always throws EProcessError, used to drive the error path.
class TFailingSection : public TSectionBase {
public:
    using TSectionBase::TSectionBase;
    int ComputeLayout(int, int&, int&, IndentManager&) override { throw EProcessError("Table has too many Columns"); }
    std::string KindName() const override { return "TFailingSection"; }
};

} // namespace

// Two failing sections follow "before", then a paragraph space. Both failing sections are removed,
// the repeated message shows once, and the text and paragraph space remain (count 2).
TEST(LayoutErrors, FailingSectionsAreDroppedAndReportedOnce)
{
    TRecordingDialogs dialogs;
    TScopedDialogs scoped(dialogs);
    TParsedPage page("before");
    page.Doc.AddSection(std::make_unique<TFailingSection>(&page.Doc));
    page.Doc.AddSection(std::make_unique<TFailingSection>(&page.Doc));
    page.Doc.AddSection(std::make_unique<TParagraphSpace>(&page.Doc));
    page.Layout(600);
    ASSERT_EQ(dialogs.Shown.size(), 1);
    EXPECT_EQ(dialogs.Shown[0].Text, QStringLiteral("Table has too many Columns"));
    EXPECT_EQ(page.Doc.Count(), 2);
    // The total height exceeds the paragraph space alone, so the text section still counts.
    EXPECT_GT(page.Height, page.Doc.Section(1)->SectionHeight);
}

// ---------------------------------------------------------------------------
// Painting.

TEST(LayoutPaint, ReferencePairsRenderIdentically)
{
    // Each pair must paint identical 400 by 200 images. \xA0 is the no-break space byte that
    // &nbsp; decodes to.
    const std::pair<const char*, const char*> pairs[] = {
        {"<b>bold</b> and   <i>slanted</i>\ntext", "<strong>bold</strong> and <em>slanted</em> text"},
        {"<p>x<p><p>y", "<p>x<p>y"},
        {"a&nbsp;&amp;&#98;", "a\xA0&amp;b"},
        {"<ul><li>one<li>two</ul>", "<menu><li>one<li>two</menu>"},
    };
    for (const auto& [test, reference] : pairs) {
        TParsedPage a(test, 400);
        TParsedPage b(reference, 400);
        EXPECT_EQ(a.Render(400, 200), b.Render(400, 200)) << test;
    }
}

TEST(LayoutPaint, BulletColoursByLevelAndOutlinesOnDarkBackground)
{
    const std::string list = "<ul><li>one<ul><li>two<ul><li>three</ul></ul></ul>";
    // The disc is taken as centred 8 pixels left of the first line's start, halfway down the text
    // part of the line below SpaceBefore.
    auto discCentre = [](TParsedPage& page, int item) {
        const TSection* s = page.Filled()[item];
        const LineRec& line = page.Line(*s, 0);
        return QPoint(s->FirstLineLeft - 8, line.Y + line.SpaceBefore + line.LineHeight / 2);
    };
    TParsedPage light(list, 400);
    const QImage lightImage = light.Render(400, 200);
    // Levels 1 to 3 fill their discs navy, maroon and red.
    EXPECT_EQ(lightImage.pixelColor(discCentre(light, 0)), QColor(0, 0, 128));
    EXPECT_EQ(lightImage.pixelColor(discCentre(light, 1)), QColor(128, 0, 0));
    EXPECT_EQ(lightImage.pixelColor(discCentre(light, 2)), QColor(255, 0, 0));

    TParsedPage dark("<body bgcolor=black text=yellow>" + list, 400);
    const QImage darkImage = dark.Render(400, 200);
    // On a black page with yellow text, each disc is black at its centre with yellow within 2
    // pixels of it.
    for (int item = 0; item < 3; ++item) {
        const QPoint centre = discCentre(dark, item);
        bool outline = false;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                outline = outline || darkImage.pixelColor(centre + QPoint(dx, dy)) == QColor(255, 255, 0);
        EXPECT_TRUE(outline) << item;
        EXPECT_EQ(darkImage.pixelColor(centre), QColor(0, 0, 0)) << item;
    }
}

TEST(LayoutPaint, SelectionIsDrawnOpaque)
{
    TParsedPage page("<font color=blue>selected</font>", 400);
    page.Doc.SelB = 0;
    // Only the first three characters are selected. Near the line's bottom, x 1 is inside the box
    // while x 300 lies past the text and stays white.
    page.Doc.SelE = 3;
    const QImage image = page.Render(400, 50);
    const LineRec& line = page.Line(*page.Filled()[0], 0);
    // The selection box is filled with the font colour.
    EXPECT_EQ(image.pixelColor(1, line.LineHeight - 2), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(300, line.LineHeight - 2), QColor(255, 255, 255));
}

TEST(LayoutPaint, RulesBevelOrSolid)
{
    TParsedPage page("<hr color=red><hr noshade>", 200);
    const QImage image = page.Render(200, 60);
    const auto rules = RulesOf(page);
    const THorzLine* solid = rules.at(0);
    // y is the first row of the bar centred in its section; noshade paints at least two black rows
    // from there.
    const int y = solid->YPosition + (solid->SectionHeight - solid->Thickness) / 2;
    EXPECT_EQ(image.pixelColor(100, y), QColor(255, 0, 0));
    const THorzLine* plain = rules.at(1);
    const int y2 = plain->YPosition + (plain->SectionHeight - plain->Thickness) / 2;
    EXPECT_EQ(image.pixelColor(100, y2), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(100, y2 + 1), QColor(0, 0, 0));

    // A rule of size 1 is one row of the shadow colour, visible on a white
    // or ivory page; size 2 keeps its bevel (shadow on top, light below).
    for (const char* background : {"white", "#FFFFF0"}) {
        TParsedPage thin(std::string("<body bgcolor=") + background + "><hr size=1><hr size=2>", 200);
        const QImage picture = thin.Render(200, 60);
        const auto thinRules = RulesOf(thin);
        const THorzLine* one = thinRules.at(0);
        // For size 1 the centred row is shadow, with background directly above and below it.
        const int row = one->YPosition + (one->SectionHeight - 1) / 2;
        EXPECT_EQ(picture.pixelColor(100, row), ToQColor(clBtnShadow)) << background;
        EXPECT_EQ(picture.pixelColor(100, row - 1), ToQColor(thin.Doc.Background)) << background;
        EXPECT_EQ(picture.pixelColor(100, row + 1), ToQColor(thin.Doc.Background)) << background;
        const THorzLine* two = thinRules.at(1);
        const int top = two->YPosition + (two->SectionHeight - 2) / 2;
        EXPECT_EQ(picture.pixelColor(100, top), ToQColor(clBtnShadow)) << background;
        // For size 2 the second row must not be shadow, which shows the bevel is kept.
        EXPECT_NE(picture.pixelColor(100, top + 1), ToQColor(clBtnShadow)) << background;
    }
}

TEST(LayoutPaint, PreformattedTextFollowsJustification)
{
    // Centred PRE text is drawn where layout put it, not at the left edge.
    TParsedPage centred("<center><pre>milieu</pre></center>", 400);
    const QImage image = centred.Render(400, 30);
    const LineRec& placed = centred.Line(*centred.Filled()[0], 0);
    ASSERT_GT(placed.LineX, 100);
    int firstInk = 400;
    // Scans the line's rows for the leftmost non-white pixel, which must fall at LineX or within
    // 10 pixels after it.
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < placed.Height(); ++y)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                firstInk = std::min(firstInk, x);
    EXPECT_GE(firstInk, placed.LineX);
    EXPECT_LT(firstInk, placed.LineX + 10);
}
