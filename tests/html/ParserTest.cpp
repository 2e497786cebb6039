// The block, list and preformatted parsers and the entry points, driven
// with real HTML text and checked on the section model.

#include "LayoutTestSupport.h"
#include "TestSupport.h"

#include "html/HtmlParser.h"
#include "html/HtmlTables.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

namespace {

// Counts the items whose dynamic type is T or derives from T; each item adds the bool result of
// the cast, 0 or 1, so "one<p><P></p>two" gives 1 for TParagraphSpace.
template <class T>
int CountOf(const TSectionList& doc)
{
    int n = 0;
    for (TObject* item : doc)
        n += dynamic_cast<T*>(item) != nullptr;
    return n;
}

// Lists the kinds of the document's items in order, comma-separated, so a test can check the
// sequence of sections in one string; every item is assumed to be a TSectionBase.
std::string Kinds(const TSectionList& doc)
{
    std::string kinds;
    for (TObject* item : doc) {
        const auto* s = static_cast<TSectionBase*>(item);
        if (const auto* t = dynamic_cast<const TSection*>(s); t && t->Buff.empty())
            continue; // empty text sections take no room
        // The separator goes only between names, and the first character of KindName is cut, so
        // "TSection" reads "Section".
        kinds += (kinds.empty() ? "" : ",") + s->KindName().substr(1);
    }
    return kinds;
}

// Joins the buffers of the page's text sections with a "|" after each, so a word searched for
// cannot be matched across the end of one section and the start of the next.
std::string AllText(const TParsedPage& page)
{
    std::string text;
    for (TSection* s : page.TextSections())
        text += s->Buff + "|";
    return text;
}

} // namespace

// A run of paragraph tags with no content between them yields exactly one paragraph space, placed
// between the two text sections.
TEST(ParserBlocks, ParagraphsEmitOneSpaceForARun)
{
    TParsedPage page("one<p><P></p>two");
    EXPECT_EQ(CountOf<TParagraphSpace>(page.Doc), 1);
    EXPECT_EQ(Kinds(page.Doc), "Section,ParagraphSpace,Section");
    // However the source lays them out: the blank left of a line end or an
    // empty line between the tags is no content.
    for (const char* html : {"one.</P>\r\n\r\n<P>two", "one\n<P>\n<P>\n<P>\ntwo", "one<p> &#32; <p>two"}) {
        TParsedPage spaced(html);
        EXPECT_EQ(CountOf<TParagraphSpace>(spaced.Doc), 1) << html;
    }
    // Text, even one character, between them is content; so is a table
    // cell's first text, read before the cell's own paragraph rule applies.
    TParsedPage content("one<p>.<p>two");
    EXPECT_EQ(CountOf<TParagraphSpace>(content.Doc), 2);
    // Whatever the cell holds, only the P after the table counts, giving one space.
    for (const char* html : {"<table><tr><td>&nbsp;</table>\n<p>two", "<table><tr><td>x</table><p>two"}) {
        TParsedPage afterTable(html);
        EXPECT_EQ(CountOf<TParagraphSpace>(afterTable.Doc), 1) << html;
    }
    // P ALIGN sets the justification of the paragraph only.
    TParsedPage aligned("<p align=center>mid<p>left");
    // Two filled sections are expected, "mid" and "left"; the alignment does not carry into the
    // next paragraph.
    const auto filled = aligned.Filled();
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0]->Justify, JustCenter);
    EXPECT_EQ(filled[1]->Justify, JustLeft);
}

TEST(ParserBlocks, HeadingSpacingFontAndReturn)
{
    // H2 puts a heading space before and after its text, and sets a bold 18-point font with
    // ALIGN's justification; the text after it returns to 12 points, not bold.
    TParsedPage page("before<h2 align=right>Title</h2>after");
    EXPECT_EQ(Kinds(page.Doc), "Section,HeadingSpace,Section,HeadingSpace,Section");
    const auto filled = page.Filled();
    ASSERT_EQ(filled.size(), 3u);
    // FontObj(0) is the section's first font run, here the only one.
    const TMyFont& heading = filled[1]->Fonts.FontObj(0)->TheFont();
    EXPECT_TRUE(heading.bold());
    EXPECT_EQ(heading.LogicalSize(), 18);
    EXPECT_EQ(filled[1]->Justify, JustRight);
    const TMyFont& after = filled[2]->Fonts.FontObj(0)->TheFont();
    EXPECT_FALSE(after.bold());
    EXPECT_EQ(after.LogicalSize(), 12);

    // H without a digit: level 0, 12 points, not bold, heading space 8.
    TParsedPage plain("<h>x</h>");
    const TMyFont& h0 = plain.Filled()[0]->Fonts.FontObj(0)->TheFont();
    EXPECT_FALSE(h0.bold());
    EXPECT_EQ(h0.LogicalSize(), 12);
    // FirstOf returns the page's first heading space; its height is the level-0 value.
    EXPECT_EQ(plain.FirstOf<THeadingSpace>()->SectionHeight, 8);
}

TEST(ParserBlocks, StyleAndFontRuns)
{
    TParsedPage page("a<b>b<i>c</b>d</i><tt>e</tt><font size=+2 color=red face=\"Arial, Helvetica\">f</font>g");
    TSection* s = page.Filled()[0];
    EXPECT_EQ(s->Buff, "abcdefg");
    // Returns the font of the run that covers character pos of Buff; a..g sit at 0..6.
    auto fontAt = [&](int pos) -> const TMyFont& { return s->Fonts.GetFontObjAt(pos)->TheFont(); };
    EXPECT_FALSE(fontAt(0).bold());
    EXPECT_TRUE(fontAt(1).bold());
    EXPECT_TRUE(fontAt(2).bold() && fontAt(2).italic());
    EXPECT_TRUE(!fontAt(3).bold() && fontAt(3).italic());
    // TT gives a fixed-pitch font at 10 points.
    EXPECT_TRUE(fontAt(4).Fixed);
    EXPECT_EQ(fontAt(4).LogicalSize(), 10);
    EXPECT_EQ(fontAt(5).LogicalSize(), 18); // step 3 + 2
    // The FACE list gives only its first family.
    EXPECT_EQ(fontAt(5).Color, clRed);
    EXPECT_EQ(fontAt(5).family(), QStringLiteral("Arial"));
    // After the closing FONT tag, "g" is back at the 12-point default.
    EXPECT_EQ(fontAt(6).LogicalSize(), 12);
}

TEST(ParserBlocks, BigAndSmallStopAtTheEndsOfTheScale)
{
    // BIG at step 7 stays at 36 points and SMALL at step 1 stays at 8, while BIG from the default
    // gives 14.
    TParsedPage page("<font size=7><big>a</big></font><font size=1><small>b</small></font><big>c</big>");
    TSection* s = page.Filled()[0];
    EXPECT_EQ(s->Fonts.GetFontObjAt(0)->TheFont().LogicalSize(), 36);
    EXPECT_EQ(s->Fonts.GetFontObjAt(1)->TheFont().LogicalSize(), 8);
    EXPECT_EQ(s->Fonts.GetFontObjAt(2)->TheFont().LogicalSize(), 14);
}

TEST(ParserBlocks, LinksAndAnchors)
{
    // The anchor name is stored upper-cased and mapped to the section that holds it; the link text
    // starts at position 1, after "x".
    TParsedPage page("<a name=Top>x</a><a href=\"p.htm#s\" target=main>link</a> after");
    TSection* s = page.Filled()[0];
    ASSERT_EQ(page.Names.Count(), 1);
    EXPECT_EQ(page.Names.Strings(0), QStringLiteral("TOP"));
    EXPECT_EQ(page.Names.Objects(0), s);
    const TFontObj* link = s->Fonts.GetFontObjAt(2);
    EXPECT_EQ(link->UrlTarget.Url, "p.htm#s");
    EXPECT_EQ(link->UrlTarget.Target, "main");
    EXPECT_TRUE(link->TheFont().underline());
    // A link is underlined and takes the document's link colour.
    EXPECT_EQ(link->TheFont().Color, page.Doc.HotSpotColor);
    // The last character, the final "r" of " after", carries no link: the URL ends at the closing
    // A tag.
    EXPECT_TRUE(s->Fonts.GetFontObjAt(s->Buff.size() - 1)->UrlTarget.Empty());
}

TEST(ParserBlocks, TitleBaseBodyAndTextAfterBody)
{
    // Title entities are decoded to one byte each; BASE keeps its href and target; BODY sets the
    // document's background, text and link colours.
    TParsedPage page("<title>Le &eacute;t&eacute;</title><base href=\"c:\\docs\\\" target=f>"
                     "<body bgcolor=black text=white link=#00ff00>shown</body>hidden");
    EXPECT_EQ(page.Result.Title, "Le \xE9t\xE9");
    EXPECT_EQ(page.Result.Base, "c:\\docs\\");
    EXPECT_EQ(page.Result.BaseTarget, "f");
    EXPECT_EQ(page.Doc.Background, clBlack);
    EXPECT_EQ(page.Doc.FontColor, clWhite);
    // The link colour is the value ColorFromString gives for #00ff00; its middle byte is
    // unaffected by the byte order.
    EXPECT_EQ(page.Doc.HotSpotColor, 0x00FF00);
    // Text after the closing BODY tag is dropped.
    EXPECT_EQ(AllText(page).find("hidden"), std::string::npos);
    // The first run takes the BODY TEXT colour.
    EXPECT_EQ(page.Filled()[0]->Fonts.FontObj(0)->TheFont().Color, clWhite);
}

TEST(ParserBlocks, GreaterThanDroppedOutsidePreKeptInside)
{
    // Outside PRE, ">" is dropped and the blanks around it collapse to one, so "a > b" becomes "a
    // b"; inside PRE it stays.
    TParsedPage page("a > b<pre>c > d</pre>");
    const auto filled = page.Filled();
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0]->Buff, "a b");
    EXPECT_EQ(filled[1]->Buff, "c > d");
}

TEST(ParserBlocks, BreakClearAndRule)
{
    // Each BR CLEAR value goes to the section that starts after the break; the rule is the
    // document's last item.
    TParsedPage page("x<br clear=left>y<br clear=all>z<hr size=5 width=50% align=right noshade>");
    const auto filled = page.Filled();
    ASSERT_EQ(filled.size(), 3u);
    EXPECT_EQ(filled[1]->ClearAttr, ClearLeft);
    EXPECT_EQ(filled[2]->ClearAttr, ClearAll);
    auto* rule = dynamic_cast<THorzLine*>(page.Doc.Section(page.Doc.Count() - 1));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->Thickness, 5);
    EXPECT_TRUE(rule->Percent);
    EXPECT_EQ(rule->Width, 50);
    EXPECT_EQ(rule->Align, JustRight);
    EXPECT_TRUE(rule->NoShade);
}

TEST(ParserLists, ItemsLevelsAndNumbering)
{
    // Three nesting levels; START=3 numbers a, b and e as 3, 4 and 5, since the items of the
    // nested lists do not count; TYPE=A is kept as the number type.
    TParsedPage page("<ol type=A start=3><li>a<li><p>b<ul><li>c<ol><li>d</ol></ul><li>e</ol>after");
    std::vector<std::pair<std::string, int>> items;
    for (TSection* s : page.Filled())
        items.emplace_back(s->KindName() + ":" + s->Buff, s->ListLevel);
    const std::vector<std::pair<std::string, int>> expected = {
        {"TOListItem:a", 1}, {"TOListItem:b", 1}, {"TUListItem:c", 2},
        {"TOListItem:d", 3}, {"TOListItem:e", 1}, {"TSection:after", 0}};
    EXPECT_EQ(items, expected);
    const auto filled = page.Filled();
    // filled[0] is "a" and filled[4] is "e".
    EXPECT_EQ(static_cast<TOListItem*>(filled[0])->ItemNumber, 3);
    EXPECT_EQ(static_cast<TOListItem*>(filled[4])->ItemNumber, 5);
    EXPECT_EQ(static_cast<TOListItem*>(filled[4])->NumberType, 'A');
    // No paragraph space for the P right after LI.
    EXPECT_EQ(CountOf<TParagraphSpace>(page.Doc), 0);
}

TEST(ParserLists, AnyListEndClosesTheInnermostList)
{
    // A closing OL tag still closes the open UL, so "b" is back at level 0.
    TParsedPage page("<ul><li>a</ol>b");
    const auto filled = page.Filled();
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0]->ListLevel, 1);
    EXPECT_EQ(filled[1]->ListLevel, 0);
    EXPECT_EQ(filled[1]->Buff, "b");
}

TEST(ParserLists, DefinitionListsAndBlockquote)
{
    // DT stays at level 0 while DD is at level 1; BLOCKQUOTE also indents to level 1.
    TParsedPage page("<dl><dt>term<dd>meaning</dl><blockquote>quoted</blockquote>");
    const auto filled = page.Filled();
    ASSERT_EQ(filled.size(), 3u);
    EXPECT_EQ(filled[0]->KindName(), "TDListItem");
    EXPECT_EQ(filled[0]->ListLevel, 0);
    EXPECT_EQ(filled[1]->ListLevel, 1);
    EXPECT_EQ(filled[2]->ListLevel, 1);
}

TEST(ParserPre, LinesBecomeSectionsAndBlanksStay)
{
    // A line end right after BR or P belongs to it: no blank line follows.
    TParsedPage page("<pre>a  b\r\n\r\n<b>c</b>&amp;<br>d<br>\r\nf<p>\ng</pre>e");
    std::vector<std::string> pre;
    for (TSection* s : page.TextSections())
        if (dynamic_cast<TPreFormated*>(s))
            pre.push_back(s->Buff);
    // The empty line after "a  b" becomes a section holding one blank; the blanks inside "a  b"
    // are kept, and tags and entities leave only their text.
    const std::vector<std::string> expected = {"a  b", " ", "c&", "d", "f", "g"};
    EXPECT_EQ(pre, expected);
    // The text after the closing PRE tag is an ordinary section again.
    EXPECT_TRUE(page.Filled().back()->Buff == "e");

    // A tab advances to the next multiple of 8 columns of its line, text
    // under tags and entities counted; outside PRE it is one blank.
    TParsedPage tabs("<pre>\tx\r\nab\tc<b>d</b>\te\r\n12345678\tz&amp;\ty</pre>p\tq");
    std::vector<std::string> tabbed;
    for (TSection* s : tabs.TextSections())
        tabbed.push_back(s->Buff);
    // Worked example: in line two, "ab" plus 6 blanks reaches column 8, "c" and "d" fill 8 and 9,
    // and 6 blanks reach 16; in line three, "z&" fills 16 and 17, and 6 blanks reach 24.
    const std::vector<std::string> aligned
        = {"        x", "ab      cd      e", "12345678        z&      y", "p q"};
    EXPECT_EQ(tabbed, aligned);

    // Size and script tags do not act inside PRE (as TT does not): a stray
    // end tag must not pop the fixed-pitch font.
    TParsedPage sized("<pre>a</small>b<big>c</big><sub>d</sub></sup>\ne</pre>");
    // Every run of every section must keep the fixed 10-point font without sub- or superscript.
    for (TSection* s : sized.Filled())
        for (TObject* run : s->Fonts) {
            const auto* font = static_cast<TFontObj*>(run);
            EXPECT_TRUE(font->TheFont().Fixed) << s->Buff;
            EXPECT_EQ(font->TheFont().LogicalSize(), 10) << s->Buff;
            EXPECT_EQ(font->SScript, TSubSuper::None) << s->Buff;
        }
}

TEST(ParserCentered, CenterAndDivSetJustification)
{
    // CENTER centres "c", DIV ALIGN=right sets "r" to right, "c2" is centred again after the
    // closing DIV tag, and "l" is left after the closing CENTER tag.
    TParsedPage page("<center>c<div align=right>r</div>c2</center>l");
    std::vector<std::pair<std::string, int>> got;
    for (TSection* s : page.Filled())
        got.emplace_back(s->Buff, s->Justify);
    // Either end tag closes either block.
    const std::vector<std::pair<std::string, int>> expected = {
        {"c", JustCenter}, {"r", JustRight}, {"c2", JustCenter}, {"l", JustLeft}};
    EXPECT_EQ(got, expected);
}

TEST(ParserTables, CellsFlowInTheEnclosingCell)
{
    TParsedPage page("<table><tr><td><p>one<td><b>two<tr><th>three</table>four");
    // The cells' sections go into the table's cells, the text after the
    // table into the document.
    std::vector<TSection*> filled;
    // Walks one level of tables: the non-empty sections of each cell of each row, then the
    // non-empty sections of the document itself, in document order.
    for (TObject* item : page.Doc)
        if (auto* table = dynamic_cast<ThtmlTable*>(item)) {
            for (TObject* row : table->Rows)
                for (TObject* cell : *static_cast<TCellList*>(row))
                    for (TObject* section : static_cast<TCellObj*>(cell)->Cell)
                        if (auto* s = dynamic_cast<TSection*>(section); s && !s->Buff.empty())
                            filled.push_back(s);
        } else if (auto* s = dynamic_cast<TSection*>(item); s && !s->Buff.empty()) {
            filled.push_back(s);
        }
    std::vector<std::string> texts;
    for (TSection* s : filled)
        texts.push_back(s->Buff);
    const std::vector<std::string> expected = {"one", "two", "three", "four"};
    EXPECT_EQ(texts, expected);
    // A P at the top of a cell adds no space; bold does not leak out of
    // a cell; TH is bold and centred.
    EXPECT_EQ(CountOf<TParagraphSpace>(page.Doc), 0);
    // The size is checked before indexing; filled[2] is the TH text "three", and filled[3] is
    // "four", read after the unclosed B in the second cell.
    ASSERT_EQ(filled.size(), 4);
    EXPECT_TRUE(filled[2]->Fonts.FontObj(0)->TheFont().bold());
    EXPECT_EQ(filled[2]->Justify, JustCenter);
    EXPECT_FALSE(filled[3]->Fonts.FontObj(0)->TheFont().bold());
}

TEST(ParserHandlers, ScriptSoundMetaAndMap)
{
    TSectionList doc;
    TStringList names;
    std::string language, script;
    // The handler receives the LANGUAGE value and the raw script text: tags and comments inside it
    // are not parsed, and the line end comes back as CRLF.
    doc.OnScript = [&](QObject*, const std::string& lang, const std::string& text) {
        language = lang;
        script = text;
    };
    const std::string html = "<script language=js>a<b\n<!-- c --></SCRIPT>x"
                             "<map name=m><area shape=rect coords=\"0,0,9,9\" href=h></map>";
    ParseHtmlBuffer(doc, names, html.data(), html.size());
    EXPECT_EQ(language, "js");
    // The closing tag is matched in upper case too, and the script text stops before it.
    EXPECT_EQ(script, "a<b\r\n<!-- c -->");
    ASSERT_EQ(doc.MapList.Count(), 1);
    // The MAP name is stored upper-cased as the key, with one region for its single AREA.
    EXPECT_EQ(doc.MapList.ItemAs<TMapItem>(0)->MapKey, "M");
    EXPECT_EQ(doc.MapList.ItemAs<TMapItem>(0)->AreaRegions.size(), 1u);

    // The in-memory file system serves ParseHtmlFile for as long as scoped lives.
    TMemoryFileSystem files;
    files.AddFile(QStringLiteral("C:\\p.htm"),
                  "<bgsound src=s.wav loop=3><meta http-equiv=refresh content=\"5; url=x.htm\">");
    TScopedFileSystem scoped(files);
    std::string sound;
    int loop = 0;
    std::string httpEq, content;
    TSectionList doc2;
    ParseHtmlFile(doc2, names, QStringLiteral("C:\\p.htm"), {},
                  [&](const std::string& src, int l, bool terminate) {
                      sound = src;
                      loop = l;
                      EXPECT_FALSE(terminate);
                  },
                  [&](const std::string& eq, const std::string&, const std::string& c) {
                      httpEq = eq;
                      content = c;
                  });
    EXPECT_EQ(sound, "s.wav");
    EXPECT_EQ(loop, 3);
    EXPECT_EQ(httpEq, "refresh");
    EXPECT_EQ(content, "5; url=x.htm");
}

namespace {

// A stand-in control recording what the parser gives it.
class TRecordingControl : public TSectionControl {
public:
    // Reports a fixed 40 by 20 size and ignores placement.
    int ControlWidth() const override { return 40; }
    int ControlHeight() const override { return 20; }
    void PlaceAt(int, int) override {}
    void AddOption(const std::string& value, const std::string& caption, bool selected) override
    {
        // Records "value=caption", with "*" appended when the option is selected.
        Options.push_back(value + "=" + caption + (selected ? "*" : ""));
    }
    // Each text line of the control is recorded with a "line:" prefix.
    void AddLine(const std::string& line) override { Options.push_back("line:" + line); }
    void ResetToInitial() override { Reset = true; }
    std::vector<std::string> Options;
    bool Reset = false;
};

} // namespace

TEST(ParserHandlers, SelectOptionsAndTextArea)
{
    TSectionList doc;
    TStringList names;
    std::vector<TRecordingControl*> made;
    doc.FormControlFactory = [&](TSectionList&, TObject*&, const std::string& tag, const TAttributeList&,
                                 bool& placeholder) {
        placeholder = tag != "hidden";
        auto control = std::make_unique<TRecordingControl>();
        made.push_back(control.get());
        return std::unique_ptr<TSectionControl>(std::move(control));
    };
    const std::string html = "<select><option value=1>One <option selected>Two</option>x</select>"
                             "<textarea>l1\n&lt;b> </TEXTAREA >after<input type=hidden>";
    ParseHtmlBuffer(doc, names, html.data(), html.size());
    ASSERT_EQ(made.size(), 3u);
    // An option without VALUE has an empty value; the blank after "One" is not kept; the "x" after
    // the closing OPTION tag adds no option.
    EXPECT_EQ(made[0]->Options, (std::vector<std::string>{"1=One", "=Two*"}));
    EXPECT_TRUE(made[0]->Reset);
    // The textarea keeps its lines with entities decoded and a trailing blank; its end tag is
    // still found with a blank before ">".
    EXPECT_EQ(made[1]->Options, (std::vector<std::string>{"line:l1", "line:<b> "}));
    const auto* s = doc.ItemAs<TSection>(0);
    // Each of the two visible controls puts one placeholder byte before "after"; the hidden input
    // puts none.
    EXPECT_EQ(s->Buff, std::string("\x02\x02" "after"));
    // All three controls, the hidden one too, are listed in the form's controls.
    EXPECT_EQ(doc.FormControlList.size(), 3u);
}

TEST(ParserEntryPoints, OpenCommentKeepsPageFromFileButRaisesFromBuffer)
{
    TMemoryFileSystem files;
    files.AddFile(QStringLiteral("C:\\open.htm"), "kept <!-- never closed");
    TScopedFileSystem scoped(files);
    TSectionList doc;
    TStringList names;
    // From a file, the unclosed comment does not raise, and the text before it stays.
    EXPECT_NO_THROW(ParseHtmlFile(doc, names, QStringLiteral("C:\\open.htm")));
    ASSERT_GE(doc.Count(), 1);
    EXPECT_EQ(doc.ItemAs<TSection>(0)->Buff, "kept ");

    TSectionList doc2;
    const std::string html = "kept <!-- never closed";
    // From a buffer, the same input raises EParseError, but the section built before the error is
    // left in doc2.
    EXPECT_THROW(ParseHtmlBuffer(doc2, names, html.data(), html.size()), EParseError);
    ASSERT_EQ(doc2.Count(), 1);
    EXPECT_EQ(doc2.ItemAs<TSection>(0)->Buff, "kept ");

    // A file that does not exist raises EInOutError.
    EXPECT_THROW(ParseHtmlFile(doc, names, QStringLiteral("C:\\missing.htm")), EInOutError);
}

TEST(ParserEntryPoints, TextFileLinesArePreformatted)
{
    TMemoryFileSystem files;
    // Each line becomes a preformatted section in a fixed font; tags are not parsed, and the empty
    // line becomes one blank.
    files.AddFile(QStringLiteral("C:\\a.txt"), "one\r\n\r\n<b>two</b>\tend");
    TScopedFileSystem scoped(files);
    TSectionList doc;
    TStringList names;
    ParseTextFile(doc, names, QStringLiteral("C:\\a.txt"));
    std::vector<std::string> lines;
    for (TObject* item : doc) {
        auto* s = dynamic_cast<TPreFormated*>(item);
        ASSERT_NE(s, nullptr);
        lines.push_back(s->Buff);
        EXPECT_TRUE(s->Fonts.FontObj(0)->TheFont().Fixed);
    }
    // The tab after ten columns advances to column 16.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", " ", "<b>two</b>      end"}));

    // A final DOS end-of-file byte ends the text; one inside it is kept.
    files.AddFile(QStringLiteral("C:\\dos.txt"), "one\x1atwo\r\nend\x1a");
    TSectionList dos;
    ParseTextFile(dos, names, QStringLiteral("C:\\dos.txt"));
    // Only the final end-of-file byte is removed, giving two lines.
    ASSERT_EQ(dos.Count(), 2);
    EXPECT_EQ(dos.ItemAs<TSection>(0)->Buff, "one\x1atwo");
    EXPECT_EQ(dos.ItemAs<TSection>(1)->Buff, "end");
}

TEST(ParserEntryPoints, ImagePageFromBuffer)
{
    TSectionList doc;
    TStringList names;
    const std::string html = "<img src=\"C:\\pic.gif\">";
    // The image is recorded in the section's image list, and the buffer holds one ImageChar where
    // the image stands.
    ParseHtmlBuffer(doc, names, html.data(), html.size());
    const auto* s = doc.ItemAs<TSection>(0);
    ASSERT_EQ(s->Images.Count(), 1);
    EXPECT_EQ(s->Images.Image(0)->Source, "C:\\pic.gif");
    EXPECT_EQ(s->Buff, std::string(1, ImageChar));
}
