/*
 * Turns a page's bytes into the sections of a TSectionList. The scanner Sc yields one symbol at a
 * time. BlockParser hands block symbols to DoBlockSymbol, which passes the others to
 * DoInlineAction, and each handler closes, opens or fills the open section FSection before it goes
 * to FCell. FJustify, FStyle, FSubSuper, FLink and the top of the font stack FFonts are the
 * running state copied into every new section. Named anchors go to the name list and forms to the
 * document's form list. Once the parser has been built, RunParser calls Finish on every path, so
 * the last open section always joins the document.
 */
#include "html/HtmlParser.h"

#include "html/HtmlParserState.h"
#include "html/HtmlScannerText.h"
#include "html/HtmlUtf8.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

// Indexed by Sc.HeadingLevel: H1 gets 24 and H6 gets 8.
constexpr int HeadingPoints[7] = {12, 24, 18, 15, 12, 10, 8};

bool SameText(std::string_view a, std::string_view b)
{
    // Equal only with the same length; each byte is compared after toupper.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The ALIGN value of P, H, DIV and the like; `fallback` when it is none of
// the three.
int JustifyOf(std::string_view value, int fallback)
{
    if (SameText(value, "left"))
        return JustLeft;
    if (SameText(value, "center"))
        return JustCenter;
    if (SameText(value, "right"))
        return JustRight;
    return fallback;
}

// FONT and BASEFONT SIZE: a value of more than one character starting with
// "+" or "-" is relative to the base size; clamped to 1..7.
int FontSizeStep(const TAttribute& size, int baseStep)
{
    // With base 3: "+2" gives 5, "-5" gives -2 clamped to 1, and "5" gives 5. A lone "+" is read
    // as absolute.
    const bool relative = size.Text.size() > 1 && (size.Text[0] == '+' || size.Text[0] == '-');
    const long step = relative ? long(baseStep) + size.Number : size.Number;
    return static_cast<int>(std::clamp<long>(step, 1, 7));
}

QByteArray ReadWholeFile(const QString& fileName)
{
    QByteArray data;
    // A file that cannot be read raises EInOutError before any parsing.
    if (!FileSystem().ReadFile(fileName, data))
        throw EInOutError(QStringLiteral("File not found: ") + fileName);
    return data;
}

} // namespace

// ---------------------------------------------------------------------------
// State, fonts and sections.

THtmlParser::THtmlParser(TSectionList& document, TStringList& nameList)
    : FDoc(document), FNames(nameList), FCell(&document)
{
    // The base font is the bottom of the stack. PopFont never removes it and Finish cuts back to
    // it.
    TMyFont base;
    base.setFamily(Win1252ToQString(FDoc.FontName));
    base.Color = FDoc.FontColor;
    base.SetLogicalSize(NormalFontSize, FDoc.FontSize);
    FFonts.push_back(base);
    NewSection(0);
}

void THtmlParser::Finish()
{
    CloseSection();
    FFonts.resize(1);
    FLink.Clear();
}

void THtmlParser::Next()
{
    // Once the body has ended, every call reports EofSy, so all parse loops stop.
    if (FBodyEnded) {
        Sc.Sy = EofSy;
        return;
    }
    Sc.Next();
    // Content after the end of BODY is not shown.
    if (Sc.Sy == BodyEndSy) {
        FBodyEnded = true;
        Sc.Sy = EofSy;
    }
}

bool THtmlParser::PushFont(const TMyFont& font)
{
    // Callers use the false result to skip refreshing the section's font.
    if (FFonts.size() >= MaxFontStack)
        return false;
    FFonts.push_back(font);
    return true;
}

void THtmlParser::PopFont()
{
    if (FFonts.size() > 1)
        FFonts.pop_back();
}

TMyFont THtmlParser::PreFont() const
{
    // The copy keeps the current colour and style and changes only the family, the fixed flag and
    // the size.
    TMyFont font = CurrentFont();
    font.setFamily(Win1252ToQString(FDoc.PreFontName));
    font.Fixed = true;
    font.SetLogicalSize(10, FDoc.FontSize);
    return font;
}

void THtmlParser::NewSection(int level)
{
    // Any open section is replaced without being added, so callers close it first when its content
    // must be kept.
    FSection = std::make_unique<TSection>(&FDoc, level, FJustify, FLink, CurrentFont(), FStyle, FSubSuper);
}

void THtmlParser::EnsureSection(int level)
{
    if (!FSection)
        NewSection(level);
}

// An empty text section that clears nothing, holds no control, marks no
// anchor and leaves the list level as it is takes no room and changes no
// bound: it is not kept (pages are full of blanks between block tags). One
// that changes the level is kept: it ends or starts list indentation for
// the rules and tables that follow it.
void THtmlParser::CloseSection()
{
    if (!FSection)
        return;
    const bool useless = FSection->Buff.empty() && FSection->ClearAttr == ClearNone && FSection->Controls.empty() &&
                         FSection.get() != FNamedSection && FSection->ListLevel == FCellLevel &&
                         !dynamic_cast<TPreFormated*>(FSection.get());
    if (useless) {
        FSection.reset();
        return;
    }
    // The level of the last kept section is what the next empty-section test compares against.
    FCellLevel = FSection->ListLevel;
    // Ownership passes to the current cell, or to the document at top level.
    FCell->AddSection(std::move(FSection));
}

void THtmlParser::ChangeSectionFont()
{
    if (FSection)
        FSection->ChangeFont(CurrentFont(), FStyle, FSubSuper);
}

void THtmlParser::AddSectionText(int level, std::string_view text)
{
    EnsureSection(level);
    FSection->AddText(text);
}

std::string THtmlParser::AttributeText(TAttrSymbol symbol) const
{
    // An absent attribute and an empty one both give "", so HasAttribute is needed to tell them
    // apart.
    const TAttribute* a = Sc.Attributes().FindAttribute(symbol);
    return a ? a->Text : std::string();
}

bool THtmlParser::HasAttribute(TAttrSymbol symbol) const
{
    return Sc.Attributes().FindAttribute(symbol) != nullptr;
}

int THtmlParser::AlignAttribute(int fallback) const
{
    const TAttribute* a = Sc.Attributes().FindAttribute(AlignSy);
    return a ? JustifyOf(a->Text, fallback) : fallback;
}

// ---------------------------------------------------------------------------
// Block parser: the body of the page, of table cells and of centred blocks.

void THtmlParser::BlockParser(int level, const TSymbSet& terminators)
{
    // A terminator is left unread for the caller to deal with.
    while (Sy() != EofSy && !terminators.Contains(Sy()))
        DoBlockSymbol(level, terminators);
}

void THtmlParser::DoBlockSymbol(int level, const TSymbSet& terminators)
{
    // Branches that return have already moved past their symbols; branches that break consume one
    // symbol through Next at the end.
    switch (Sy()) {
    case TitleSy:
        DoTitle();
        return;
    case PSy:
    case PEndSy:
        DoParagraph(level);
        return;
    case HeadingSy:
        DoHeading(level);
        break;
    case HeadingEndSy:
        DoHeadingEnd();
        break;
    case HRSy:
        DoRule();
        break;
    case OLSy:
    case ULSy:
    case DirSy:
    case MenuSy:
    case DLSy:
    case BlockQuoteSy:
        DoList(level);
        return;
    case CenterSy:
    case DivSy:
        DoCentered(level, terminators);
        return;
    case PreSy:
        PreParser(level);
        return;
    case TableSy:
        TableParser(level);
        return;
    case BodySy:
        DoBody();
        break;
    case AddressSy:
        // ADDRESS gets its own italic section, and the end tag pops that font.
        CloseSection();
        {
            TMyFont italic = CurrentFont();
            italic.setItalic(true);
            PushFont(italic);
        }
        NewSection(level);
        break;
    case AddressEndSy:
        CloseSection();
        PopFont();
        break;
    case TextTok:
        AddSectionText(level, Sc.LCToken);
        break;
    default:
        if (!DoInlineAction(level, false)) {
            // Unknown, misplaced or unused symbols are skipped.
        }
        break;
    }
    Next();
}

// Returns true when it handles the symbol; on false the block loop skips it. Inside PRE the font
// is already fixed, so TT, CODE, KBD and SAMP change nothing.
bool THtmlParser::DoInlineAction(int level, bool inPre)
{
    switch (Sy()) {
    case BRSy:
        DoBreak(level);
        return true;
    case BSy: case StrongSy: case ISy: case EmSy: case CiteSy: case VarSy:
    case USy: case SSy: case StrikeSy:
    case BEndSy: case StrongEndSy: case IEndSy: case EmEndSy: case CiteEndSy:
    case VarEndSy: case UEndSy: case SEndSy: case StrikeEndSy:
        DoStyle(Sy());
        return true;
    case TTSy: case CodeSy: case KbdSy: case SampSy:
        if (!inPre) {
            PushFont(PreFont());
            ChangeSectionFont();
        }
        return true;
    case TTEndSy: case CodeEndSy: case KbdEndSy: case SampEndSy:
        if (!inPre) {
            PopFont();
            ChangeSectionFont();
        }
        return true;
    case FontSy:
        DoFont(inPre);
        return true;
    case FontEndSy:
        PopFont();
        ChangeSectionFont();
        return true;
    case BaseFontSy:
        DoBaseFont(inPre);
        return true;
    case BigSy:
    case SmallSy:
        DoBigSmall(Sy() == BigSy);
        return true;
    case BigEndSy:
    case SmallEndSy:
        PopFont();
        ChangeSectionFont();
        return true;
    case SubSy:
    case SupSy:
        EnsureSection(level);
        // Sub and super are not stacked: either end tag clears both.
        FSubSuper = Sy() == SubSy ? TSubSuper::Sub : TSubSuper::Super;
        ChangeSectionFont();
        return true;
    case SubEndSy:
    case SupEndSy:
        FSubSuper = TSubSuper::None;
        ChangeSectionFont();
        return true;
    case ASy:
        DoAnchor(level);
        return true;
    case AEndSy:
        EndLink();
        return true;
    case ImageSy:
        EnsureSection(level);
        FSection->AddImage(Sc.Attributes(), FCell);
        return true;
    case InputSy:
    case SelectSy:
    case TextAreaSy:
        DoControl(level);
        return true;
    case FormSy:
        DoForm();
        return true;
    case FormEndSy:
        // Controls after the end of a form are given no form.
        FForm = nullptr;
        return true;
    case MapSy:
        ReadMap();
        return true;
    case ScriptSy:
        ReadScript();
        return true;
    case BaseSy:
        // BASE keeps any earlier value for an attribute it lacks.
        if (HasAttribute(HrefSy))
            Result.Base = AttributeText(HrefSy);
        if (HasAttribute(TargetSy))
            Result.BaseTarget = AttributeText(TargetSy);
        return true;
    case BgSoundSy:
        DoBgSound();
        return true;
    case MetaSy:
        DoMeta();
        return true;
    default:
        return false;
    }
}

void THtmlParser::DoTitle()
{
    // The title is the concatenation of the text tokens that follow. The first other symbol stops
    // the loop and is handled by the block loop.
    Next();
    while (Sy() == TextTok) {
        Result.Title += Sc.LCToken;
        Next();
    }
}

void THtmlParser::DoBody()
{
    // Only a BODY seen before any section has been added takes effect; later ones are ignored.
    if (FDoc.Count() > 0)
        return;
    // The open section is replaced, so the new one takes the body's text colour.
    FSection.reset();
    TColor color;
    if (ColorFromString(AttributeText(TextSy), color)) {
        FFonts.back().Color = color;
        FDoc.FontColor = color;
    }
    if (ColorFromString(AttributeText(LinkSy), color))
        FDoc.HotSpotColor = color;
    if (ColorFromString(AttributeText(BGColorSy), color))
        FDoc.SetBackground(color);
    if (HasAttribute(BackgroundSy))
        FDoc.SetBackgroundImage(AttributeText(BackgroundSy));
    NewSection(0);
}

// P and end of P: one paragraph space for any run of them; the last ALIGN
// read sets the new section's justification.
void THtmlParser::DoParagraph(int level)
{
    CloseSection();
    // The space is added only when the scanner's flag is clear. Setting the flag stops the next P
    // from adding a second one.
    if (!Sc.ParagraphSpace) {
        FCell->AddSection(std::make_unique<TParagraphSpace>(&FDoc));
        Sc.ParagraphSpace = true;
    }
    int justify = FJustify;
    // In "<P ALIGN=right><P>" the last P has no ALIGN, so justification falls back to FJustify.
    while (Sy() == PSy || Sy() == PEndSy) {
        if (Sy() == PSy)
            justify = AlignAttribute(FJustify);
        Next();
    }
    // The alignment applies only to this one section; FJustify is restored for later ones.
    const int saved = FJustify;
    FJustify = justify;
    NewSection(level);
    FJustify = saved;
}

void THtmlParser::DoBreak(int level)
{
    // The break keeps the open section's current justification, which can differ from FJustify
    // after an aligned P.
    const int justify = FSection ? FSection->CurrentJustification() : FJustify;
    CloseSection();
    const int saved = FJustify;
    FJustify = justify;
    NewSection(level);
    FJustify = saved;
    if (HasAttribute(ClearSy)) {
        const std::string clear = AttributeText(ClearSy);
        // LEFT and RIGHT clear one side; any other value clears both.
        FSection->ClearAttr = SameText(clear, "left") ? ClearLeft : SameText(clear, "right") ? ClearRight : ClearAll;
    }
}

void THtmlParser::DoHeading(int listLevel)
{
    // At a full font stack the heading tag is ignored.
    if (FFonts.size() >= MaxFontStack)
        return;
    const int level = Sc.HeadingLevel;
    CloseSection();
    TMyFont font = CurrentFont();
    font.setBold(level >= 1);
    font.SetLogicalSize(HeadingPoints[level], FDoc.FontSize);
    PushFont(font);
    // A heading space goes before and after the heading, each sized by its level.
    FCell->AddSection(std::make_unique<THeadingSpace>(&FDoc, level));
    const int saved = FJustify;
    FJustify = AlignAttribute(FJustify);
    NewSection(listLevel);
    FJustify = saved;
}

void THtmlParser::DoHeadingEnd()
{
    if (FFonts.size() <= 1)
        return;
    CloseSection();
    FCell->AddSection(std::make_unique<THeadingSpace>(&FDoc, Sc.HeadingLevel));
    PopFont();
}

void THtmlParser::DoRule()
{
    CloseSection();
    FCell->AddSection(std::make_unique<THorzLine>(&FDoc, Sc.Attributes()));
}

void THtmlParser::DoStyle(Symb symbol)
{
    const bool end = IsEndTag(symbol);
    // End symbols lie TagsWithEndTag above their start symbols, so BEndSy maps back to BSy. Flags
    // are not counted: one </B> clears bold even inside <STRONG>.
    const Symb start = end ? static_cast<Symb>(symbol - TagsWithEndTag) : symbol;
    int flag = 0;
    switch (start) {
    case BSy: case StrongSy: flag = StyleBold; break;
    case ISy: case EmSy: case CiteSy: case VarSy: flag = StyleItalic; break;
    case USy: flag = StyleUnderline; break;
    default: flag = StyleStrikeOut; break;
    }
    FStyle = end ? (FStyle & ~flag) : (FStyle | flag);
    ChangeSectionFont();
}

void THtmlParser::DoFont(bool inPre)
{
    TMyFont font = CurrentFont();
    bool changed = false;
    if (const TAttribute* size = Sc.Attributes().FindAttribute(SizeSy)) {
        const int step = FontSizeStep(*size, FBaseFontSize);
        // Steps 1 to 7 index the table from 0 to 6. Fixed or PRE text uses PreFontConv.
        font.SetLogicalSize((inPre || font.Fixed ? PreFontConv : FontConv)[step - 1], FDoc.FontSize);
        changed = true;
    }
    TColor color;
    if (ColorFromString(AttributeText(ColorSy), color)) {
        font.Color = color;
        changed = true;
    }
    std::string face = AttributeText(FaceSy);
    // Only the first name in FACE is kept, trimmed and cut to 50 characters.
    face = TrimSpaces(face.substr(0, face.find(',')));
    if (!face.empty()) {
        font.setFamily(Win1252ToQString(face.substr(0, 50)));
        changed = true;
    }
    // A copy is pushed even when nothing changed, so each </FONT> pops the entry its own tag
    // pushed.
    if (PushFont(changed ? font : CurrentFont()) && changed)
        ChangeSectionFont();
}

// BASEFONT before any section: it sets the base size step and the font of
// the page; it is applied to the base level so that no end tag removes it.
void THtmlParser::DoBaseFont(bool inPre)
{
    // Honoured only at document level and before any section. It changes the top font in place
    // instead of pushing. FBaseFontSize is the base for later relative FONT sizes.
    if (FCell != &FDoc || FDoc.Count() > 0)
        return;
    const TAttribute* size = Sc.Attributes().FindAttribute(SizeSy);
    if (!size)
        return;
    FBaseFontSize = FontSizeStep(*size, FBaseFontSize);
    TMyFont& font = FFonts.back();
    font.SetLogicalSize((inPre || font.Fixed ? PreFontConv : FontConv)[FBaseFontSize - 1], FDoc.FontSize);
    ChangeSectionFont();
}

void THtmlParser::DoBigSmall(bool bigger)
{
    TMyFont font = CurrentFont();
    const auto& table = font.Fixed ? PreFontConv : FontConv;
    const auto it = std::find(table.begin(), table.end(), font.LogicalSize());
    if (it == table.end())
        return;
    // Only a size found in the table can step: at index 2, BIG moves to 3; at either end of the
    // table nothing is pushed.
    const int step = static_cast<int>(it - table.begin()) + (bigger ? 1 : -1);
    if (step < 0 || step >= static_cast<int>(table.size()))
        return;
    font.SetLogicalSize(table[step], FDoc.FontSize);
    if (PushFont(font))
        ChangeSectionFont();
}

void THtmlParser::DoAnchor(int level)
{
    if (HasAttribute(HrefSy)) {
        // A new HREF ends any open link first, so links never nest.
        EndLink();
        FLink.Url = AttributeText(HrefSy);
        FLink.Target = AttributeText(TargetSy);
        TMyFont font = CurrentFont();
        font.setUnderline(true);
        font.Color = FDoc.HotSpotColor;
        PushFont(font);
        EnsureSection(level);
        FSection->SetLink(true, CurrentFont(), FStyle, FSubSuper, FLink);
        FInLink = true;
    }
    if (HasAttribute(NameSy)) {
        EnsureSection(level);
        // Names are stored in upper case so lookups ignore case. FNamedSection stops CloseSection
        // from discarding an empty section that holds the anchor.
        FNames.AddObject(Win1252ToQString(UpperCase1252(AttributeText(NameSy))), FSection.get());
        FNamedSection = FSection.get();
    }
}

void THtmlParser::EndLink()
{
    // Without this check, an end tag with no open link would pop a font it never pushed.
    if (!FInLink)
        return;
    FInLink = false;
    FLink.Clear();
    PopFont();
    if (FSection)
        FSection->SetLink(false, CurrentFont(), FStyle, FSubSuper, FLink);
}

void THtmlParser::DoCentered(int level, const TSymbSet& terminators)
{
    // Past the depth limit only the start tag is skipped; the block's content is parsed by the
    // enclosing loop.
    if (FDepth >= MaxNestingDepth) {
        Next();
        return;
    }
    ++FDepth;
    CloseSection();
    const int saved = FJustify;
    FJustify = Sy() == CenterSy ? JustCenter : AlignAttribute(FJustify);
    NewSection(level);
    Next();
    // The inner loop also stops at the outer terminators; it consumes only its own end tags.
    BlockParser(level, terminators + TSymbSet{CenterEndSy, DivEndSy});
    CloseSection();
    FJustify = saved;
    // Content after the block resumes in a fresh section with the restored justification.
    NewSection(level);
    if (Sy() == CenterEndSy || Sy() == DivEndSy)
        Next();
    --FDepth;
}

void THtmlParser::DoBgSound()
{
    if (OnSound && HasAttribute(SrcSy)) {
        const TAttribute* loop = Sc.Attributes().FindAttribute(LoopSy);
        // A missing LOOP defaults to 1.
        OnSound(AttributeText(SrcSy), loop ? loop->Number : 1, false);
    }
}

void THtmlParser::DoMeta()
{
    if (OnMeta)
        OnMeta(AttributeText(HttpEqSy), AttributeText(NameSy), AttributeText(ContentSy));
}

void THtmlParser::DoForm()
{
    // FForm stays null when there is no factory or the factory returns none, and the controls that
    // follow then get no form. The form list takes ownership.
    FForm = nullptr;
    if (FDoc.FormFactory) {
        auto form = FDoc.FormFactory(FDoc, Sc.Attributes());
        FForm = form.get();
        if (form)
            FDoc.FormList.Add(form.release());
    }
}

void THtmlParser::DoControl(int level)
{
    EnsureSection(level);
    const Symb tag = Sy();
    // SELECT and TEXTAREA pass their tag name as the kind; INPUT passes its TYPE.
    std::string kind = tag == InputSy ? AttributeText(TypeSy) : std::string(SymbName(tag));
    // An INPUT whose TYPE names another tag is of an unknown type: a text
    // field, not a list or a memo.
    if (tag == InputSy && (UpperCase1252(kind) == SymbName(SelectSy) || UpperCase1252(kind) == SymbName(TextAreaSy)))
        kind = "text";
    TSectionControl* control = FSection->AddFormControl(kind, Sc.Attributes(), FCell, FForm);
    // These read the options or the text that follows the tag.
    if (tag == SelectSy)
        ReadOptions(control);
    else if (tag == TextAreaSy)
        ReadTextArea(control);
}

// ---------------------------------------------------------------------------
// Entry points.

void THtmlParser::ParseHtml(const char* data, size_t size)
{
    Sc.Start(data, size);
    // Reads the first symbol; the empty terminator set makes BlockParser run to the end.
    Next();
    BlockParser(0, {});
}

namespace {

template <class Parse>
THtmlParseResult RunParser(TSectionList& document, TStringList& nameList, bool keepOnOpenComment,
                           const TIncludeType& includeHandler, const TSoundType& sound, const TMetaType& meta,
                           Parse parse)
{
    THtmlParser parser(document, nameList);
    parser.Sc.OnInclude = includeHandler;
    parser.OnSound = sound;
    parser.OnMeta = meta;
    try {
        // On a parse error, keepOnOpenComment returns the partial result; otherwise the error is
        // rethrown. Every path calls Finish first.
        parse(parser);
    } catch (const EParseError&) {
        parser.Finish();
        if (!keepOnOpenComment)
            throw;
        return parser.Result;
    } catch (...) {
        parser.Finish();
        throw;
    }
    parser.Finish();
    return parser.Result;
}

} // namespace

THtmlParseResult ParseHtmlFile(TSectionList& document, TStringList& nameList, const QString& fileName,
                               const TIncludeType& includeHandler, const TSoundType& soundHandler,
                               const TMetaType& metaHandler)
{
    // The file's bytes are converted before the scanner sees them.
    const QByteArray data = PageBytesAs1252(ReadWholeFile(fileName));
    return RunParser(document, nameList, true, includeHandler, soundHandler, metaHandler,
                     [&](THtmlParser& p) { p.ParseHtml(data.constData(), static_cast<size_t>(data.size())); });
}

THtmlParseResult ParseHtmlBuffer(TSectionList& document, TStringList& nameList, const char* buffer,
                                 size_t length, const TIncludeType& includeHandler)
{
    // A buffer has no sound or meta handlers, and its parse errors are always rethrown. A null
    // buffer is parsed as empty.
    return RunParser(document, nameList, false, includeHandler, {}, {},
                     [&](THtmlParser& p) { p.ParseHtml(buffer, buffer ? length : 0); });
}

THtmlParseResult ParseTextFile(TSectionList& document, TStringList& nameList, const QString& fileName)
{
    // Plain text goes through ParseText rather than the HTML scanner loop.
    const QByteArray data = TextBytesAs1252(ReadWholeFile(fileName));
    return RunParser(document, nameList, true, {}, {}, {},
                     [&](THtmlParser& p) { p.ParseText(data.constData(), static_cast<size_t>(data.size())); });
}
