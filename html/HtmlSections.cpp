// Sections: the builder operations the parser drives, spacing blocks and
// rules, cells and the document.

#include "html/HtmlSections.h"

#include "html/HtmlImageCache.h"
#include "html/HtmlScannerText.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <climits>

namespace {

// Each style bit only sets its attribute and never clears one, so a style of 0 changes nothing but
// the size. A font without a positive pixel size keeps its size even for SUB and SUP. Example: a
// 16-pixel font for a superscript becomes 16 * 3 / 4 = 12 pixels, and a 1-pixel font stays at 1.
void AddStyle(TMyFont& font, int style, TSubSuper subSuper)
{
    if (style & StyleBold)
        font.setBold(true);
    if (style & StyleItalic)
        font.setItalic(true);
    if (style & StyleUnderline)
        font.setUnderline(true);
    if (style & StyleStrikeOut)
        font.setStrikeOut(true);
    // SUB and SUP text is three quarters of the font's size.
    if (subSuper != TSubSuper::None && font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() * 3 / 4));
}

// Compares byte by byte after upper-casing both sides, so "LEFT", "Left" and "left" all match.
// Lengths are checked first, so a prefix never matches.
bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

// ---------------------------------------------------------------------------
// TSectionBase defaults.

void TSectionBase::CopySelection(std::string&) {}

// Records where the section starts, both its y and its first character index, and leaves charIndex
// unchanged. A section with no characters takes no place in the character numbering and adds no
// width to its cell.
int TSectionBase::ComputeLayout(int y, int& charIndex, int& widest, IndentManager&)
{
    YPosition = y;
    StartIndex = charIndex;
    DrawHeight = SectionHeight;
    widest = 0;
    return SectionHeight;
}

// Draws nothing; it only moves the pen below its height.
int TSectionBase::Paint(QPainter&, const QRect&, int y, int)
{
    return y + SectionHeight;
}

// Sections without links, images or text answer no hit; -1 means no character at that point.
bool TSectionBase::LinkAt(int, int, TObject*&, std::unique_ptr<TUrlTarget>&) { return false; }
TImageObj* TSectionBase::ImageAt(int, int, int&, int&) { return nullptr; }
int TSectionBase::CharIndexAt(int, int, TCharHit&) { return -1; }
int TSectionBase::FindText(int, std::string_view, bool) { return -1; }
bool TSectionBase::CharIndexToXY(int, int&, int&) { return false; }
bool TSectionBase::CharAtIndex(int, char&, TSectionBase*&) { return false; }
// With no fonts of its own, only the height has to follow the new default size.
void TSectionBase::RefreshFonts() { UpdateSize(); }

// Zero widths, so spacing sections never widen the cell or table that holds them.
void TSectionBase::WidthRange(int& minimum, int& maximum)
{
    minimum = 0;
    maximum = 0;
}

// Controls that hold no options or lines ignore them.
void TSectionControl::AddOption(const std::string&, const std::string&, bool) {}
void TSectionControl::AddLine(const std::string&) {}

// ---------------------------------------------------------------------------
// Spacing blocks and rules: heights scale with the default font size.

TParagraphSpace::TParagraphSpace(TSectionList* document) : TSectionBase(document) { UpdateSize(); }

// The height scales with the default size, 14 pixels at size 12. Example: FontSize 24 gives
// MulDiv(14, 24, 12) = 28.
void TParagraphSpace::UpdateSize() { SectionHeight = MulDiv(14, Document->FontSize, 12); }

// The space counts as the one character at StartIndex. It adds a line break when the selection
// starts at or before that position and ends after it.
void TParagraphSpace::CopySelection(std::string& sink)
{
    if (Document->SelB < StartIndex + 1 && Document->SelE > StartIndex)
        sink += "\r\n";
}

THeadingSpace::THeadingSpace(TSectionList* document, int level) : TSectionBase(document), Level(level)
{
    UpdateSize();
}

void THeadingSpace::UpdateSize()
{
    // Larger headings get more space. Example: H1 at FontSize 24 gives MulDiv(16, 24, 12) = 32,
    // and a level outside 1..6 uses 8.
    static constexpr int Heights[6] = {16, 12, 10, 8, 6, 4};
    const int base = Level >= 1 && Level <= 6 ? Heights[Level - 1] : 8;
    SectionHeight = MulDiv(base, Document->FontSize, 12);
}

void THeadingSpace::CopySelection(std::string& sink)
{
    if (Document->SelB < StartIndex + 1 && Document->SelE > StartIndex)
        sink += "\r\n";
}

// Reads the HR attributes; a value out of range keeps the default that was already set. SIZE must
// be 1..20. WIDTH with "%" must be 1..100 and becomes a percentage. WIDTH without "%" is in pixels
// and is capped at 32000; zero or negative is ignored. Any ALIGN other than left or right centres
// the rule.
THorzLine::THorzLine(TSectionList* document, const TAttributeList& attributes) : TSectionBase(document)
{
    for (const TObject* item : attributes) {
        const auto* a = static_cast<const TAttribute*>(item);
        switch (a->Symbol) {
        case SizeSy:
            if (a->Number >= 1 && a->Number <= 20)
                Thickness = a->Number;
            break;
        case WidthSy:
            if (a->Text.find('%') != std::string::npos) {
                if (a->Number >= 1 && a->Number <= 100) {
                    Width = a->Number;
                    Percent = true;
                }
            } else if (a->Number > 0) {
                Width = std::min(a->Number, 32000);
                Percent = false;
            }
            break;
        case AlignSy:
            Align = SameText(a->Text, "left") ? JustLeft : SameText(a->Text, "right") ? JustRight : JustCenter;
            break;
        case ColorSy:
            HasColor = ColorFromString(a->Text, Color);
            break;
        case NoShadeSy:
            NoShade = true;
            break;
        default:
            break;
        }
    }
    UpdateSize();
}

// Example: FontSize 12 and thickness 2 give 20 + 2 - 2 = 20, and each extra pixel of thickness
// adds one.
void THorzLine::UpdateSize() { SectionHeight = MulDiv(20, Document->FontSize, 12) + Thickness - 2; }

void THorzLine::CopySelection(std::string& sink)
{
    if (Document->SelB < StartIndex + 1 && Document->SelE > StartIndex)
        sink += "\r\n";
}

// The rule is placed between the indent bounds at its own y, so it stays clear of floats and list
// indents.
int THorzLine::ComputeLayout(int y, int& charIndex, int& widest, IndentManager& indents)
{
    TSectionBase::ComputeLayout(y, charIndex, widest, indents);
    const int left = indents.LeftBoundAt(y);
    const int right = indents.RightBoundAt(y);
    const int space = right - left;
    // No usable WIDTH: the bar fills the space less 10 pixels on each side.
    if (Width == 0) {
        BarLeft = left + 10;
        BarRight = right - 10;
        return SectionHeight;
    }
    // Example: a space of 600 with WIDTH="50%" gives 300. Centred, that puts BarLeft at left +
    // 150.
    const int width = Percent ? MulDiv(space, Width, 100) : Width;
    BarLeft = Align == JustLeft ? left : Align == JustRight ? right - width : left + (space - width) / 2;
    BarRight = BarLeft + width;
    return SectionHeight;
}

// ---------------------------------------------------------------------------
// Text sections: building.

TSection::TSection(TSectionList* document, int level, int justification, const TUrlTarget& link,
                   const TMyFont& font, int style, TSubSuper subSuper)
    : TSectionBase(document), ListLevel(level), Indent(IndentPerLevel * level), ItemFont(font),
      Justify(justification)
{
    // Every section starts with one font run at position 0 that carries the current link.
    // ChangeFont and SetLink rely on Fonts.Last() existing.
    TMyFont runFont = font;
    AddStyle(runFont, style, subSuper);
    auto* run = new TFontObj(runFont, 0);
    run->SScript = subSuper;
    run->UrlTarget.Assign(link);
    Fonts.Add(run);
}

// The document's list holds plain pointers to controls that this section owns. Each one is taken
// out here so that none points to a deleted control.
TSection::~TSection() noexcept(false)
{
    // The document's list of controls must not keep ours.
    auto& all = Document->FormControlList;
    for (const auto& control : Controls)
        all.erase(std::remove(all.begin(), all.end(), control.get()), all.end());
}

void TSection::AddText(std::string_view text)
{
    // Empty text is ignored, and text added to a full buffer is dropped. The lambda counts
    // positions so that FindImage(i) looks up the image at each ImageChar.
    if (text.empty() || Buff.size() >= MaxText)
        return;
    const bool onlyFloats = std::all_of(Buff.begin(), Buff.end(), [this, i = 0](char c) mutable {
        const TImageObj* image = c == ImageChar ? Images.FindImage(i) : nullptr;
        ++i;
        return image && image->IsFloat();
    });
    // A leading blank is dropped when the buffer is empty, ends in a blank, or holds only floating
    // images. On an empty buffer all_of is true. So a line never starts with a blank, and blanks
    // from separate runs never double.
    if (text.front() == ' ' && (Buff.empty() || Buff.back() == ' ' || onlyFloats))
        text.remove_prefix(1);
    // Text past MaxText is cut off. Example: with 10 places left, only the first 10 characters are
    // kept.
    Buff.append(text.substr(0, MaxText - Buff.size()));
}

// Preformatted text keeps every blank; only the MaxText limit applies.
void TPreFormated::AddText(std::string_view text)
{
    if (Buff.size() < MaxText)
        Buff.append(text.substr(0, MaxText - Buff.size()));
}

// An empty preformatted section gets one blank, so it still holds a character.
void TPreFormated::Finish()
{
    if (Buff.empty())
        Buff = " ";
}

// Links are not compared; SetLink handles them.
void TSection::ChangeFont(const TMyFont& font, int style, TSubSuper subSuper)
{
    TMyFont runFont = font;
    AddStyle(runFont, style, subSuper);
    auto* last = static_cast<TFontObj*>(Fonts.Last());
    const int pos = static_cast<int>(Buff.size());
    const TMyFont& current = last->TheFont();
    // Equal when the face, colour, fixed pitch, logical size and SUB/SUP state all match.
    if (last->SScript == subSuper && current == runFont && current.Color == runFont.Color &&
        current.Fixed == runFont.Fixed && current.LogicalSize() == runFont.LogicalSize())
        return; // nothing changes: no new run (keeps runs of repeated tags few)
    // No text has been added since the last run started, so that run is changed in place instead
    // of leaving an empty run.
    if (last->Pos == pos) {
        last->SetFont(runFont);
        last->SScript = subSuper;
        return;
    }
    // The new run starts at the end of the text and keeps the link of the run before it.
    auto* run = new TFontObj(runFont, pos);
    run->SScript = subSuper;
    run->UrlTarget.Assign(last->UrlTarget);
    Fonts.Add(run);
}

void TSection::SetLink(bool start, const TMyFont& font, int style, TSubSuper subSuper, const TUrlTarget& link)
{
    // The font change runs first, so that the link can be set or cleared on the run that is now
    // last.
    ChangeFont(font, style, subSuper);
    auto* last = static_cast<TFontObj*>(Fonts.Last());
    last->UrlTarget.Clear();
    if (start)
        last->UrlTarget.Assign(link);
}

// The image takes one ImageChar in the text at its own position. Later lookups and the float test
// in AddText find it by that position.
void TSection::AddImage(const TAttributeList& attributes, TCell* cell)
{
    if (Buff.size() >= MaxText)
        return;
    auto* image = new TImageObj(static_cast<int>(Buff.size()), attributes);
    image->MyCell = cell;
    Images.Add(image);
    Buff.push_back(ImageChar);
}

TSectionControl* TSection::AddFormControl(const std::string& tag, const TAttributeList& attributes, TCell* cell,
                                          TObject*& form)
{
    // Nothing is added without a factory, or with a full buffer. The factory may also return no
    // control.
    if (!Document->FormControlFactory || Buff.size() >= MaxText)
        return nullptr;
    // The factory decides whether the control takes a ControlChar in the text. ControlAt skips
    // controls that do not.
    bool placeholder = true;
    std::unique_ptr<TSectionControl> control =
        Document->FormControlFactory(*Document, form, tag, attributes, placeholder);
    if (!control)
        return nullptr;
    // Pos is the text length before any placeholder, so it is the index of the ControlChar when
    // there is one.
    control->Pos = static_cast<int>(Buff.size());
    control->Placeholder = placeholder;
    control->Cell = cell;
    if (placeholder)
        Buff.push_back(ControlChar);
    // A control drawn as an image also adds that image, which links back to the control.
    if (control->CarriedByImage()) {
        AddImage(attributes, cell);
        Images.Image(Images.Count() - 1)->MyFormControl = control.get();
    }
    // The section owns the control, and the document keeps only a pointer for tidying and hiding.
    // The destructor removes it again.
    Document->FormControlList.push_back(control.get());
    Controls.push_back(std::move(control));
    return Controls.back().get();
}

int TSection::CurrentJustification()
{
    // A side effect: an empty section gets one blank here.
    if (Buff.empty())
        Buff = " ";
    return Justify;
}

TSectionControl* TSection::ControlAt(int pos) const
{
    // Controls are in text order; a page with thousands of them must not
    // search them all for each placeholder. Controls without a placeholder
    // share their position with the next one and are passed over.
    auto it = std::lower_bound(Controls.begin(), Controls.end(), pos,
                               [](const std::unique_ptr<TSectionControl>& control, int p) { return control->Pos < p; });
    // Starts at the first control whose Pos is not less than pos. Example: controls at 3 (no
    // placeholder), 3 and 7, asked for 3, give the second one.
    for (; it != Controls.end() && (*it)->Pos == pos; ++it)
        if ((*it)->Placeholder)
            return it->get();
    return nullptr;
}

// Sizes follow the default size; a face or a colour follows the defaults
// only where it was the former default, so that what the page chose (FONT
// FACE and COLOR, BODY TEXT and LINK) survives a change of size or colour.
void TSection::RefreshFonts()
{
    const TFontDefaults& former = Document->FormerDefaults;
    // A face is replaced only when it equals the former default of its own kind, fixed or
    // proportional. A colour is replaced only when it equals the former link or text colour.
    auto refresh = [this, &former](TMyFont& font, bool link) {
        const std::string& formerFace = font.Fixed ? former.PreFontName : former.FontName;
        if (font.family() == Win1252ToQString(formerFace))
            font.setFamily(Win1252ToQString(font.Fixed ? Document->PreFontName : Document->FontName));
        // The logical size is kept; only its pixel size follows the new default size.
        font.SetLogicalSize(font.LogicalSize(), Document->FontSize);
        if (link && font.Color == former.HotSpotColor)
            font.Color = Document->HotSpotColor;
        else if (!link && font.Color == former.FontColor)
            font.Color = Document->FontColor;
    };
    for (TObject* item : Fonts) {
        auto* run = static_cast<TFontObj*>(item);
        TMyFont font = run->TheFont();
        refresh(font, !run->UrlTarget.Empty());
        // A style of 0 adds nothing, so this only shrinks SUB and SUP runs again after their size
        // was recomputed.
        AddStyle(font, 0, run->SScript);
        run->SetFont(font);
    }
    // The item font, used for bullets and numbers, is never a link, so it follows the text colour.
    refresh(ItemFont, false);
}

TUListItem::TUListItem(TSectionList* document, int level, int justification, const TUrlTarget& link,
                       const TMyFont& font, int style, TSubSuper subSuper)
    : TSection(document, level, justification, link, font, style, subSuper)
{
    ListKind = ListBulleted;
}

TDListItem::TDListItem(TSectionList* document, int level, int justification, const TUrlTarget& link,
                       const TMyFont& font, int style, TSubSuper subSuper)
    : TUListItem(document, level, justification, link, font, style, subSuper)
{
    ListKind = ListDefinition;
}

TOListItem::TOListItem(TSectionList* document, int level, int justification, const TUrlTarget& link,
                       const TMyFont& font, int style, TSubSuper subSuper, char numberType, int number)
    : TUListItem(document, level, justification, link, font, style, subSuper), NumberType(numberType),
      ItemNumber(number)
{
    ListKind = ListNumbered;
}

// Builds the label of a list item, always ending in ".". Letters clamp to 1..26 and roman numerals
// to 1..20. Examples: ('a', 3) gives "c.", ('A', 30) gives "Z.", ('i', 4) gives "iv.", and any
// other type with 12 gives "12.".
std::string ListNumberText(char numberType, int number)
{
    static constexpr const char* Roman[20] = {"I",   "II",   "III",  "IV",  "V",   "VI",  "VII",
                                              "VIII", "IX",  "X",    "XI",  "XII", "XIII", "XIV",
                                              "XV",  "XVI",  "XVII", "XVIII", "XIX", "XX"};
    std::string text;
    switch (numberType) {
    case 'A':
    case 'a':
        text.assign(1, static_cast<char>(numberType + std::clamp(number, 1, 26) - 1));
        break;
    case 'I':
    case 'i':
        text = Roman[std::clamp(number, 1, 20) - 1];
        if (numberType == 'i')
            text = LowerCase1252(text);
        break;
    default:
        text = std::to_string(number);
        break;
    }
    return text + ".";
}

// Navy, maroon, red for levels 1 to 3, repeating below.
TColor BulletColor(int level)
{
    static constexpr TColor Colors[3] = {clNavy, clMaroon, clRed};
    // Levels below 1 count as 1. Example: level 5 gives (5 - 1) % 3 = 1, which is maroon.
    return Colors[(std::max(level, 1) - 1) % 3];
}

// ---------------------------------------------------------------------------
// Cells.

void TCell::AddSection(std::unique_ptr<TSectionBase> section)
{
    // A null section is ignored. A text section is finished before it is sized, and the cell takes
    // ownership.
    if (!section)
        return;
    if (auto* text = dynamic_cast<TSection*>(section.get()))
        text->Finish();
    section->Document = Document;
    section->UpdateSize();
    Add(section.release());
}

int TCell::ComputeLayout(int y, int& charIndex, int& widest, int width)
{
    // The indent manager is cleared and reset to the cell's width on each layout, so nothing from
    // a former layout narrows the lines.
    IMgr.Clear();
    IMgr.Reset(0, width);
    IMgr.ColumnWidth = width;
    StartY = y;
    StartCurs = charIndex;
    widest = 0;
    int height = 0;
    for (int i = 0; i < Count();) {
        int sectionWidest = 0;
        // Layout goes down the cell: a record ending above this section can
        // no longer narrow a line, clear one or lengthen an item.
        IMgr.ForgetAbove(y + height);
        // The sections are stacked: each one is laid out at the height of those above it.
        try {
            height += Section(i)->ComputeLayout(y + height, charIndex, sectionWidest, IMgr);
        } catch (const EProcessError& error) {
            // The section is dropped and layout goes on with the next one.
            Document->ReportLayoutError(error.Message());
            // i is not advanced, because the next section now has the same index.
            Delete(i);
            continue;
        }
        widest = std::max(widest, sectionWidest);
        ++i;
    }
    CellCharCount = charIndex - StartCurs;
    RecordPaintBottoms();
    // Floats can reach below the last section. The cell's height is the lower of the flow and the
    // bottom that clearing would reach.
    return std::max(height, IMgr.ClearBottom() - StartY);
}

// Keeps a running maximum of the drawn bottoms, so the list never decreases and can be searched by
// halving. Example: bottoms 50, 40 and 80 are recorded as 50, 50 and 80.
void TCell::RecordPaintBottoms()
{
    FPaintBottoms.resize(size_t(Count()));
    int lowest = std::numeric_limits<int>::min();
    for (int i = 0; i < Count(); ++i) {
        const TSectionBase* section = Section(i);
        lowest = std::max(lowest, section->YPosition + std::max(section->DrawHeight, section->SectionHeight));
        FPaintBottoms[size_t(i)] = lowest;
    }
}

int TCell::FirstSectionReaching(int y)
{
    // Rebuilt when sections were added or deleted since the last layout.
    if (FPaintBottoms.size() != size_t(Count()))
        RecordPaintBottoms();
    // The first section whose recorded bottom is at or below y. Every section before it ends above
    // y.
    return int(std::lower_bound(FPaintBottoms.begin(), FPaintBottoms.end(), y) - FPaintBottoms.begin());
}

int TCell::Paint(QPainter& canvas, const QRect& area, int y, int x, int clipWidth)
{
    IMgr.PaintClipWidth = clipWidth;
    // The painting cell is swapped in and restored afterwards, so that a cell nested in a table
    // cell gives its parent back.
    const TCell* outerCell = std::exchange(Document->PaintingCell, this);
    // yOff converts layout positions into positions on the canvas.
    const int yOff = y - StartY;
    for (int i = FirstSectionReaching(area.top() - yOff); i < Count(); ++i) {
        TSectionBase* section = Section(i);
        const int top = section->YPosition + yOff;
        // Sections come in order down the page, so none after one that starts below the area can
        // show.
        if (top > area.bottom())
            break;
        if (top + std::max(section->DrawHeight, section->SectionHeight) < area.top())
            continue;
        section->Paint(canvas, area, top, x);
    }
    Document->PaintingCell = outerCell;
    // The return is y plus the distance from the cell's top to the bottom of its last section; an
    // empty cell adds nothing.
    return y + (Count() ? Section(Count() - 1)->YPosition + Section(Count() - 1)->SectionHeight - StartY : 0);
}

// The widest minimum and the widest maximum are taken separately, so a cell is as wide as its
// widest section.
void TCell::WidthRange(int& minimum, int& maximum)
{
    minimum = maximum = 0;
    for (TObject* item : *this) {
        int sectionMin = 0, sectionMax = 0;
        static_cast<TSectionBase*>(item)->WidthRange(sectionMin, sectionMax);
        minimum = std::max(minimum, sectionMin);
        maximum = std::max(maximum, sectionMax);
    }
}

namespace {

bool Contains(const TSectionBase& s, int y)
{
    // The drawn band can be taller than the section's place in the flow, as it is for a floating
    // table.
    return y >= s.YPosition && y < s.YPosition + std::max(s.DrawHeight, s.SectionHeight);
}

} // namespace

bool TCell::LinkAt(int x, int y, TObject*& formControl, std::unique_ptr<TUrlTarget>& link)
{
    // The first section that covers y and reports a link answers.
    for (TObject* item : *this) {
        auto* section = static_cast<TSectionBase*>(item);
        if (Contains(*section, y) && section->LinkAt(x, y, formControl, link))
            return true;
    }
    return false;
}

TImageObj* TCell::ImageAt(int x, int y, int& imageX, int& imageY)
{
    for (TObject* item : *this) {
        auto* section = static_cast<TSectionBase*>(item);
        if (Contains(*section, y))
            if (TImageObj* image = section->ImageAt(x, y, imageX, imageY))
                return image;
    }
    return nullptr;
}

int TCell::CharIndexAt(int x, int y, TCharHit& hit)
{
    // The drawn band, so that a floating table (no height in the flow)
    // answers for its cells too.
    for (TObject* item : *this) {
        auto* section = static_cast<TSectionBase*>(item);
        if (Contains(*section, y)) {
            const int index = section->CharIndexAt(x, y, hit);
            if (index >= 0)
                return index;
        }
    }
    return -1;
}

// The end is inclusive, so the position just after a section's last character still resolves
// there.
bool TCell::CharIndexToXY(int index, int& x, int& y)
{
    for (TObject* item : *this) {
        auto* section = static_cast<TSectionBase*>(item);
        if (index >= section->StartIndex && index <= section->StartIndex + section->CharCount &&
            section->CharIndexToXY(index, x, y))
            return true;
    }
    return false;
}

int TCell::FindText(int from, std::string_view text, bool matchCase)
{
    for (TObject* item : *this) {
        auto* section = static_cast<TSectionBase*>(item);
        // Sections that end at or before from cannot hold a match.
        if (section->StartIndex + section->CharCount <= from)
            continue;
        const int found = section->FindText(from, text, matchCase);
        if (found >= 0)
            return found;
    }
    return -1;
}

bool TCell::CharAtIndex(int index, char& ch, TSectionBase*& owner)
{
    for (TObject* item : *this) {
        auto* section = static_cast<TSectionBase*>(item);
        // The end is exclusive; the first section that owns the index answers, even when it
        // answers false.
        if (index >= section->StartIndex && index < section->StartIndex + section->CharCount)
            return section->CharAtIndex(index, ch, owner);
    }
    return false;
}

bool TCell::SectionAt(int y, TSectionBase*& section, int& top, int& index) const
{
    for (int i = 0; i < Count(); ++i) {
        TSectionBase* s = Section(i);
        // Unlike Contains, only the flow height counts here, so floats drawn below their place are
        // not found.
        if (y >= s->YPosition && y < s->YPosition + s->SectionHeight) {
            section = s;
            top = s->YPosition;
            index = i;
            return true;
        }
    }
    return false;
}

void TCell::RefreshFonts()
{
    for (TObject* item : *this)
        static_cast<TSectionBase*>(item)->RefreshFonts();
}

void TCell::CopySelection(std::string& sink)
{
    for (TObject* item : *this) {
        auto* section = static_cast<TSectionBase*>(item);
        // The extra position past the end includes a section whose trailing break falls where the
        // selection starts.
        if (section->StartIndex + section->CharCount + 1 > Document->SelB && section->StartIndex < Document->SelE)
            section->CopySelection(sink);
    }
}

// ---------------------------------------------------------------------------
// The document.

TSectionList::TSectionList(QObject* viewer) : TCell(this), Viewer(viewer)
{
    // The image loader is given the viewer, the image maps and the current background colour.
    ImageContext.Viewer = viewer;
    ImageContext.MapList = &MapList;
    ImageContext.Background = Background;
}

TSectionList::~TSectionList() noexcept(false)
{
    // Runs this class's Clear, which also stops animations and releases the background image.
    TSectionList::Clear();
}

void TSectionList::Clear()
{
    // Animations are stopped before the sections and images they use are deleted.
    Animations.Stop();
    // Emptied first: each section would otherwise take its controls out of
    // it one by one, in time quadratic in their number.
    FormControlList.clear();
    TCell::Clear();
    FormList.Clear();
    MapList.Clear();
    ImageContext.Clear();
    ReleaseBackgroundImage();
    BackgroundName.clear();
    // The selection is reset, since its indexes referred to the deleted text.
    SelB = SelE = 0;
}

void TSectionList::SetDefaults(const std::string& fontName, const std::string& preFontName, TColor background,
                               TColor hotSpot, TColor fontColor, int fontSize)
{
    // The old defaults must be recorded before they are overwritten. RefreshFonts, called last,
    // uses them to tell which fonts followed the defaults.
    FormerDefaults = {FontName, PreFontName, FontColor, HotSpotColor};
    // Font names are cut to MaxFontName characters.
    FontName = fontName.substr(0, MaxFontName);
    PreFontName = preFontName.substr(0, MaxFontName);
    HotSpotColor = hotSpot;
    FontColor = fontColor;
    FontSize = fontSize;
    SetBackground(background);
    RefreshFonts();
}

void TSectionList::SetBackground(TColor color)
{
    Background = color;
    // The image context and the viewer, through the callback, follow the new colour.
    ImageContext.Background = color;
    if (OnBackgroundChange)
        OnBackgroundChange(color);
}

void TSectionList::SetBackgroundImage(const std::string& name)
{
    BackgroundName = name;
    // The old image is released, so the next BackgroundImage call loads the new name.
    ReleaseBackgroundImage();
}

void TSectionList::ReleaseBackgroundImage()
{
    // Gives back the cache use taken at loading. Clearing the flag lets BackgroundImage try again.
    if (!BackgroundCacheKey.empty())
        BitmapList().ReleaseKey(BackgroundCacheKey);
    BackgroundCacheKey.clear();
    BackgroundBitmap = QImage();
    BackgroundTried = false;
}

const QImage* TSectionList::BackgroundImage()
{
    // The image is loaded lazily, at most once per name, and only while images are shown.
    if (!BackgroundTried && ImageContext.ShowImages && !BackgroundName.empty()) {
        // Loaded again (images switched back on): the use taken last time
        // is given back before a new one is taken.
        ReleaseBackgroundImage();
        BackgroundTried = true;
        // The name is expanded here only when a handler for that exists and no image request
        // handler will resolve it.
        const std::string name =
            ImageContext.ExpandImageName && !ImageContext.OnImageRequest ? ImageContext.ExpandImageName(BackgroundName)
                                                                          : BackgroundName;
        TTransparency transparency = TTransparency::None;
        try {
            const TImageResult result = GetImage(ImageContext, name, transparency);
            if (result.Loaded())
                BackgroundCacheKey = result.CacheKey; // one use, given back on release
            BackgroundBitmap = result.Image;
        } catch (const std::exception&) {
            // A failure to load leaves no background image; painting then gets null.
            BackgroundBitmap = QImage();
        }
    }
    return BackgroundBitmap.isNull() ? nullptr : &BackgroundBitmap;
}

void TSectionList::SetScrollOffset(int y)
{
    // An unchanged offset changes nothing.
    if (y == YOff)
        return;
    Animations.Scrolled(y - YOff);
    YOff = y;
    // Every control is marked as not shown. The next Draw hides those that its paint did not
    // place.
    for (TSectionControl* control : FormControlList)
        control->ShownInPaint = false;
    FTidyControls = true;
}

int TSectionList::TopOfSection(int index) const
{
    // The index is clamped to the last section, and an empty document gives 0. Example: heights
    // 10, 20 and 30 with index 5 give 10 + 20 = 30.
    index = std::min(index, Count() - 1);
    int top = 0;
    for (int i = 0; i < index; ++i)
        top += Section(i)->SectionHeight;
    return top;
}

int TSectionList::DoLayout(int y, int width, int& widest, int& charIndex)
{
    // Each layout may show one layout error again.
    FErrorShown = false;
    // The stamp wraps from UINT_MAX to 1, so it is never 0.
    LayoutStamp = LayoutStamp == UINT_MAX ? 1 : LayoutStamp + 1;
    // Controls fit to their fonts first, because their sizes feed the layout.
    for (TSectionControl* control : FormControlList)
        control->FitToFont();
    const int height = ComputeLayout(y, charIndex, widest, width);
    // Controls that the new layout puts out of view must not stay where the
    // old one had them: the next paint places the visible ones, the others
    // are tidied away.
    for (TSectionControl* control : FormControlList)
        control->ShownInPaint = false;
    FTidyControls = !FormControlList.empty();
    Animations.RestartAll();
    return height;
}

void TSectionList::Draw(QPainter& canvas, const QRect& area, int clipWidth, int x, int y)
{
    Animations.BeforePaint(area);
    // The scroll offset moves the content up by YOff.
    Paint(canvas, area, y - YOff, x, clipWidth);
    Animations.AfterPaint();
    if (!FTidyControls)
        return;
    FTidyControls = false;
    for (TSectionControl* control : FormControlList)
        if (!control->ShownInPaint)
            control->HideControl(area);
}

std::string TSectionList::SelectionText()
{
    std::string text;
    // An empty or reversed selection gives empty text.
    if (SelE > SelB)
        CopySelection(text);
    return text;
}

void TSectionList::ReportLayoutError(const QString& message)
{
    // Only the first error of a layout is shown; later ones are dropped until the next DoLayout.
    if (FErrorShown)
        return;
    FErrorShown = true;
    Dialogs().ShowMessage(QString(), message);
}
