// Text layout of sections and the point and position queries over it.

#include "html/HtmlSections.h"

#include "html/HtmlSectionsMeasure.h"

#include <algorithm>
#include <cstring>

namespace {

// A placeholder byte in the buffer stands for one inline image or form control; layout treats it
// as one unbreakable item, and copying leaves it out.
bool IsPlaceholder(char c) { return c == ImageChar || c == ControlChar; }

} // namespace

// Per-character advances: text from its run's font, an inline image its
// layout width, a floating image nothing, a control its width.
namespace {

// One cache per thread of running advance sums, belonging to the section Owner and valid only
// while Stamp equals that section's FMeasureStamp.
struct TAdvanceScratch {
    const TSection* Owner = nullptr;
    unsigned Stamp = 0;
    // Counts measurements of every section on this thread; each measurement takes the next value.
    unsigned NextStamp = 0;
    // Sums[p] is the width of characters [0, p), so its size is the buffer length plus one.
    std::vector<int> Sums;
};

TAdvanceScratch& Scratch()
{
    thread_local TAdvanceScratch scratch;
    return scratch;
}

} // namespace

// Remeasures when the cache belongs to another section, when another measurement has overwritten
// it since (stamp differs), or when this section was never measured (stamp 0). The returned
// reference points into the thread's cache, whose contents the next MeasureText of any section on
// this thread replaces.
const std::vector<int>& TSection::Advances() const
{
    const TAdvanceScratch& scratch = Scratch();
    if (scratch.Owner != this || scratch.Stamp != FMeasureStamp || FMeasureStamp == 0)
        MeasureText();
    return scratch.Sums;
}

void TSection::MeasureText() const
{
    TAdvanceScratch& scratch = Scratch();
    scratch.Owner = this;
    // Skipping 0 on wraparound keeps a measured section from looking unmeasured.
    if (++scratch.NextStamp == 0) // 0 marks a section never measured
        ++scratch.NextStamp;
    scratch.Stamp = FMeasureStamp = scratch.NextStamp;
    std::vector<int>& FX = scratch.Sums;
    const int length = static_cast<int>(Buff.size());
    FX.assign(static_cast<size_t>(length) + 1, 0);
    for (int r = 0; r < Fonts.Count(); ++r) {
        const TFontObj* run = Fonts.FontObj(r);
        // Each font run covers its Pos up to the next run's Pos, both clamped into the buffer;
        // with Pos 0 and 4 in a 10-character buffer the runs cover [0,4) and [4,10).
        const int from = std::clamp(run->Pos, 0, length);
        const int to = r + 1 < Fonts.Count() ? std::clamp(Fonts.FontObj(r + 1)->Pos, from, length) : length;
        const TCharWidths& widths = CharWidths(run->TheFont());
        for (int p = from; p < to; ++p) {
            const unsigned char c = static_cast<unsigned char>(Buff[p]);
            // The width table is indexed by the unsigned byte value, so bytes above 127 index
            // correctly.
            int cost = widths[c];
            if (c == ImageChar) {
                const TImageObj* image = Images.FindImage(p);
                // A missing or floating image costs nothing, and negative widths clamp to 0, so
                // the sums never decrease, as the binary search in FitChars needs.
                cost = !image || image->IsFloat() ? 0 : std::max(0, image->ObjWidth);
            } else if (c == ControlChar) {
                const TSectionControl* control = ControlAt(p);
                cost = control ? std::max(0, control->ControlWidth()) : 0;
            }
            // Widths 5, 6 and 7 give sums 0, 5, 11, 18.
            FX[p + 1] = FX[p] + cost;
        }
    }
}

int TSection::Extent(int from, int to) const
{
    const std::vector<int>& FX = Advances();
    // No bounds checks: callers must keep 0 <= from <= to <= length. With sums 0, 5, 11, 18,
    // Extent(1, 3) is 13.
    return FX[to] - FX[from];
}

// The number of characters of [from, to) whose extent fits in room: a
// binary search over the running sums.
int TSection::FitChars(int from, int to, int room) const
{
    // Negative room fits nothing, which CharsUpToX relies on for x left of the line.
    if (room < 0)
        return 0;
    const std::vector<int>& FX = Advances();
    const auto first = FX.begin() + from;
    const auto last = FX.begin() + to + 1;
    // upper_bound finds the first sum in FX[from..to] beyond FX[from] + room; the sums before it,
    // less FX[from] itself, count the fitting characters. Sums 0, 5, 11, 18 with room 12 give 3 -
    // 1 = 2; the result never exceeds to - from.
    const auto beyond = std::upper_bound(first, last, FX[from] + room);
    return static_cast<int>(beyond - first) - 1;
}

int TSection::ClearOffset(int y, IndentManager& indents) const
{
    // Returns how far y must move down to clear the floats on the side(s) that ClearAttr names.
    if (ClearAttr == ClearNone)
        return 0;
    int left = 0, right = 0;
    indents.SideClearances(left, right);
    // Left clear at 120, right at 80 and y 100 give 20 for ClearLeft, 0 for ClearRight and 20 for
    // both.
    const int below = ClearAttr == ClearLeft ? left : ClearAttr == ClearRight ? right : std::max(left, right);
    return std::max(0, below - y);
}

int TSection::AvailableWidth(int y, IndentManager& indents) const
{
    // Unwrapped sections get 32000 pixels, so in practice each line fits its text.
    return FWrap ? indents.RightBoundAt(y) - indents.LeftBoundAt(y) : 32000;
}

int TSection::ComputeLayout(int y, int& charIndex, int& widest, IndentManager& indents)
{
    // 1. Start afresh.
    YPosition = y;
    // Everything from a previous layout is discarded, so calling again relays the section from
    // scratch.
    StartIndex = charIndex;
    Lines.Clear();
    FFloats.clear();
    FImageBoxes.clear();
    SectionHeight = 0;
    // The list level is set before any bound is read so the bounds include its indent.
    indents.SetListLevel(y, ListLevel);
    const int length = static_cast<int>(Buff.size());
    CharCount = length;
    // 2. An empty section only clears floats.
    if (length == 0) {
        // An empty section takes only the clear offset as its height and leaves charIndex
        // unchanged.
        SectionHeight = DrawHeight = ClearOffset(y, indents);
        widest = 0;
        return SectionHeight;
    }
    // 3. Images are sized against the width at the top.
    FirstLineLeft = indents.LeftBoundAt(y);
    widest = indents.ColumnWidth;
    const int available = indents.RightBoundAt(y) - FirstLineLeft;
    for (TObject* item : Images) {
        auto* image = static_cast<TImageObj*>(item);
        // Images are sized before MeasureText, because inline image widths feed the advances; a
        // negative available width is passed as 0.
        image->SizeImage(Document->ImageContext, std::max(0, available), Fonts.GetFontObjAt(image->Pos));
        widest = std::max(widest, image->ObjWidth + Indent);
    }
    for (const auto& control : Controls)
        widest = std::max(widest, control->ControlWidth() + Indent);
    // Measured only now, so image widths from SizeImage are in the sums.
    MeasureText();
    // 5. BR CLEAR: an empty line down to below the floats.
    int lineY = y;
    // The clear line has Ln 0; painting, copying and link queries skip such lines, and text starts
    // below it at lineY.
    if (const int offset = ClearOffset(y, indents); offset > 0) {
        auto* line = new LineRec;
        line->Y = y;
        line->LineHeight = line->LineDrawHeight = offset;
        Lines.Add(line);
        SectionHeight += offset;
        lineY += offset;
    }
    // 4. Lines until the text is used up; each takes at least one character.
    int pos = 0;
    // MakeLine always returns more than pos, so the loop ends.
    while (pos < length)
        pos = MakeLine(pos, lineY, indents, FWrap);
    // 9. Document-wide numbering, list items reaching below wider floats.
    charIndex += length;
    if (ListLevel > 0)
        SectionHeight = std::max(SectionHeight, indents.BelowWiderLefts() - YPosition);
    // DrawHeight also covers floats that hang below the text; it is never less than SectionHeight.
    DrawHeight = std::max(SectionHeight, indents.ClearBottom() - YPosition);
    for (TObject* item : Lines) {
        const auto* line = static_cast<const LineRec*>(item);
        // The line's right end includes trailing blanks, as Extent over the whole line counts
        // them.
        widest = std::max(widest, line->LineX + Extent(line->Start, line->Start + line->Ln));
    }
    return SectionHeight;
}

// 6. and 7. Fits one line starting at `start`, breaks it and finishes it;
// returns where the next line starts.
int TSection::MakeLine(int start, int& y, IndentManager& indents, bool wrap)
{
    const int length = static_cast<int>(Buff.size());
    // room falls by each item placed and by any float placed at the line's start.
    int room = AvailableWidth(y, indents);
    int floatHeight = 0;
    std::vector<TImageObj*> queued;
    bool lineEmpty = true;
    bool allFit = true;
    int p = start;
    while (p < length) {
        const char c = Buff[p];
        if (IsPlaceholder(c)) {
            TImageObj* image = c == ImageChar ? Images.FindImage(p) : nullptr;
            // A floating image takes no width in the advances; before any visible item it is
            // placed now at this y, otherwise it waits until below the line.
            if (image && image->IsFloat()) {
                if (lineEmpty) {
                    // A float met at the start of a line is placed at once.
                    const int before = AvailableWidth(y, indents);
                    indents.AddFloatImage(y, image);
                    FFloats.push_back({image, y});
                    FImageBoxes.push_back({image, QRect(image->FloatX, y, image->ObjWidth, image->ObjHeight)});
                    // room shrinks by how much the float narrowed the bounds; bounds of 400 before
                    // and 300 after take 100 from room.
                    room -= before - AvailableWidth(y, indents);
                    // Kept so the line's draw height covers floats placed at its start.
                    floatHeight = std::max(floatHeight, image->ObjHeight);
                } else {
                    queued.push_back(image);
                }
                ++p;
                continue;
            }
            // A non-floating image or a control fits whole or ends the line, even as the line's
            // first item; the forced step in the break logic then takes it alone.
            const int cost = Extent(p, p + 1);
            if (cost > room) {
                allFit = false;
                break;
            }
            room -= cost;
            lineEmpty = false;
            ++p;
            continue;
        }
        // A text segment runs to the next placeholder; the search is skipped when the section has
        // neither images nor controls.
        int segmentEnd = length;
        if (!Images.Empty() || !Controls.empty()) {
            if (const void* image = std::memchr(Buff.data() + p, ImageChar, length - p))
                segmentEnd = static_cast<int>(static_cast<const char*>(image) - Buff.data());
            // The control search stops at the image found, so segmentEnd is the nearer
            // placeholder.
            if (const void* control = std::memchr(Buff.data() + p, ControlChar, segmentEnd - p))
                segmentEnd = static_cast<int>(static_cast<const char*>(control) - Buff.data());
        }
        const int fit = FitChars(p, segmentEnd, room);
        if (fit > 0)
            lineEmpty = false;
        // The whole segment fits: consume it and go on to the next placeholder.
        if (fit == segmentEnd - p) {
            room -= Extent(p, segmentEnd);
            p = segmentEnd;
            continue;
        }
        // Partial fit: p stops at the first character that does not fit.
        p += fit;
        allFit = false;
        break;
    }
    int end = p;
    if (!allFit && wrap) {
        // Nothing fitted: one character is taken so the line makes progress.
        if (end == start)
            end = start + 1;
        const char last = Buff[end - 1];
        // Breaking after a blank: the following blanks join this line so the next one does not
        // start with them.
        if (last == ' ') {
            while (end < length && Buff[end] == ' ')
                ++end;
        } else if (end < length && IsPlaceholder(Buff[end])) {
            // The line ends before the image or control.
        } else {
            // Otherwise the break goes after the last blank or placeholder; "hello world" fitting
            // up to "hello wo" breaks at end 6, leaving "world" for the next line.
            int b = end - 1;
            while (b >= start && Buff[b] != ' ' && !IsPlaceholder(Buff[b]))
                --b;
            if (b >= start) {
                end = b + 1;
            } else {
                // A word longer than the line overflows whole.
                while (end < length && Buff[end] != ' ' && !IsPlaceholder(Buff[end]))
                    ++end;
                while (end < length && Buff[end] == ' ')
                    ++end;
            }
        }
    } else if (end == start) {
        // Without wrapping, the line ends where fitting stopped, but always takes at least one
        // character.
        end = start + 1;
    }
    // Floats queued past the break are dropped here; the next line scans from end and meets them
    // again.
    queued.erase(std::remove_if(queued.begin(), queued.end(), [end](TImageObj* i) { return i->Pos >= end; }),
                 queued.end());

    auto* line = new LineRec;
    line->Start = start;
    line->Ln = end - start;
    line->Y = y;
    Lines.Add(line);
    // FinishLine moves y below the line and places the queued floats there.
    FinishLine(*line, y, indents, queued);
    line->LineDrawHeight = std::max(line->LineDrawHeight, floatHeight);
    return end;
}

// 8. Heights, room for tall images and controls, x by justification; the
// floats queued in mid-line are placed below it.
void TSection::FinishLine(LineRec& line, int& y, IndentManager& indents, std::vector<TImageObj*>& queued)
{
    const int end = line.Start + line.Ln;
    // A line holding only placeholders takes no font height; its height comes from its images and
    // controls.
    bool onlyPlaceholders = true;
    for (int p = line.Start; p < end && onlyPlaceholders; ++p)
        onlyPlaceholders = IsPlaceholder(Buff[p]);
    if (!onlyPlaceholders) {
        int first = 0;
        // first is the run holding the line's start; the loop takes every run beginning before the
        // line's end, or at its start for an empty line.
        Fonts.GetFontObjAt(line.Start, &first);
        for (int r = first; r < Fonts.Count() && Fonts.FontObj(r)->Pos < std::max(end, line.Start + 1); ++r) {
            line.LineHeight = std::max(line.LineHeight, Fonts.FontObj(r)->FontHeight);
            line.Descent = std::max(line.Descent, Fonts.FontObj(r)->Descent);
        }
    }
    const int lineHeight = line.LineHeight;
    for (int p = line.Start; p < end; ++p) {
        if (Buff[p] == ImageChar) {
            TImageObj* image = Images.FindImage(p);
            if (!image || image->IsFloat())
                continue;
            const int h = image->ObjHeight;
            switch (image->Alignment) {
            case TImageAlign::Top:
                // Top alignment hangs the image from the line top; height 40 on a 16-pixel line
                // needs SpaceAfter 24.
                line.SpaceAfter = std::max(line.SpaceAfter, h - lineHeight);
                break;
            case TImageAlign::Middle: {
                // Middle splits the excess: height 41 on a 16-pixel line gives 12 after and 13
                // before.
                const int after = (h - lineHeight) / 2;
                line.SpaceAfter = std::max(line.SpaceAfter, after);
                line.SpaceBefore = std::max(line.SpaceBefore, h - lineHeight - after);
                break;
            }
            default:
                // Other alignments put the image's bottom on the baseline; height 40, line height
                // 16 and descent 4 need SpaceBefore 28.
                line.SpaceBefore = std::max(line.SpaceBefore, h + line.Descent - lineHeight);
                break;
            }
        } else if (Buff[p] == ControlChar) {
            if (TSectionControl* control = ControlAt(p)) {
                const int h = control->ControlHeight();
                // A control on the baseline is treated like a bottom-aligned image; otherwise its
                // bottom is the line's bottom.
                line.SpaceBefore =
                    std::max(line.SpaceBefore, control->OnBaseline() ? h + line.Descent - lineHeight : h - lineHeight);
                control->YValue = line.Y;
            }
        }
    }
    // Justification, the text width taken without trailing blanks, between
    // the real bounds (preformatted lines too, though they are fitted
    // against an unlimited width). A line wider than its room starts at the
    // left bound whatever its justification, where scrolling reaches it.
    int textEnd = end;
    // Trailing blanks do not count toward the width used for justification.
    while (textEnd > line.Start && Buff[textEnd - 1] == ' ')
        --textEnd;
    const int textWidth = Extent(line.Start, textEnd);
    const int left = indents.LeftBoundAt(line.Y);
    const int right = indents.RightBoundAt(line.Y);
    switch (Justify) {
    case JustCenter:
        // Between bounds 0 and 400, text 100 wide starts at 150; text 500 wide starts at 0.
        line.LineX = std::max(left, (left + right - textWidth) / 2);
        break;
    case JustRight:
        // Right-justified text ends one pixel short of the right bound.
        line.LineX = std::max(left, right - textWidth - 1);
        break;
    default:
        line.LineX = left;
        break;
    }
    // Hit boxes of the inline images.
    const int baseline = line.Y + line.SpaceBefore + lineHeight - line.Descent;
    for (int p = line.Start; p < end; ++p) {
        if (Buff[p] != ImageChar)
            continue;
        TImageObj* image = Images.FindImage(p);
        if (!image || image->IsFloat())
            continue;
        // Boxes share the query coordinates, so LinkAt and ImageAt can test them directly.
        const int x = line.LineX + Extent(line.Start, p);
        int top = baseline - image->ObjHeight;
        if (image->Alignment == TImageAlign::Top)
            top = line.Y + line.SpaceBefore;
        else if (image->Alignment == TImageAlign::Middle)
            top = line.Y + line.SpaceBefore + (lineHeight - image->ObjHeight) / 2;
        FImageBoxes.push_back({image, QRect(x, top, image->ObjWidth, image->ObjHeight)});
    }
    // The line's Height() advances both the section height and y.
    const int height = line.Height();
    SectionHeight += height;
    y += height;
    // Reset to the line height here; queued floats below and the float height in MakeLine can only
    // raise it.
    line.LineDrawHeight = height;
    for (TImageObj* image : queued) {
        // Queued floats are placed at the y just below this line.
        indents.AddFloatImage(y, image);
        FFloats.push_back({image, y});
        FImageBoxes.push_back({image, QRect(image->FloatX, y, image->ObjWidth, image->ObjHeight)});
        line.LineDrawHeight = std::max(line.LineDrawHeight, y - line.Y + image->ObjHeight);
    }
}

int TPreFormated::ComputeLayout(int y, int& charIndex, int& widest, IndentManager& indents)
{
    FWrap = false;
    const int height = TSection::ComputeLayout(y, charIndex, widest, indents);
    if (!Buff.empty())
        widest = Advances().back() + Indent;
    return height;
}

// ---------------------------------------------------------------------------
// Width range (tables).

void TSection::WidthRange(int& minimum, int& maximum)
{
    // Floating images sit beside the text, so their widths plus HSpace add to both bounds.
    int floats = 0;
    int widestImage = 0;
    for (TObject* item : Images) {
        auto* image = static_cast<TImageObj*>(item);
        // Images are sized against a width of 0 here.
        image->SizeImage(Document->ImageContext, 0, Fonts.GetFontObjAt(image->Pos));
        if (image->IsFloat())
            floats += image->ObjWidth + image->HSpace;
        else
            widestImage = std::max(widestImage, image->ObjWidth);
    }
    MeasureText();
    const int length = static_cast<int>(Buff.size());
    // Maximum: all text on one line, plus the floats and the indent.
    maximum = Advances().back() + floats + Indent;
    int widestWord = 0;
    int wordStart = 0;
    for (int p = 0; p <= length; ++p) {
        // Words split at blanks and image placeholders, not at controls; the separator itself is
        // left out of the word.
        if (p == length || Buff[p] == ' ' || Buff[p] == ImageChar) {
            widestWord = std::max(widestWord, Extent(wordStart, p));
            wordStart = p + 1;
        }
    }
    // Minimum: the wider of the widest word and the widest inline image, plus the floats and the
    // indent.
    minimum = std::max(widestWord, widestImage) + floats + Indent;
}

void TPreFormated::WidthRange(int& minimum, int& maximum)
{
    MeasureText();
    maximum = Advances().back() + Indent;
    // Preformatted text cannot break, yet its minimum is capped at 500 pixels.
    minimum = std::min(500, maximum);
}

// ---------------------------------------------------------------------------
// Queries. x is relative to the cell's left edge, y is document space.

const LineRec* TSection::LineAtY(int y) const
{
    for (const TObject* item : Lines) {
        const auto* line = static_cast<const LineRec*>(item);
        // Returns the first line whose [Y, Y + Height()) holds y, or null between or below the
        // lines.
        if (y >= line->Y && y < line->Y + line->Height())
            return line;
    }
    return nullptr;
}

int TSection::CharsUpToX(const LineRec& line, int x) const
{
    // x left of the line gives negative room and so 0 characters.
    return std::min(FitChars(line.Start, line.Start + line.Ln, x - line.LineX), line.Ln);
}

bool TSection::LinkAt(int x, int y, TObject*& formControl, std::unique_ptr<TUrlTarget>& link)
{
    // Images first.
    for (const TImageBox& box : FImageBoxes) {
        // Image boxes, inline and floating, come before text; the first box hit decides, even when
        // it has no link.
        if (!box.Box.contains(x, y))
            continue;
        TImageObj* image = box.Image;
        const int ix = x - box.Box.left();
        const int iy = y - box.Box.top();
        if (image->MyFormControl) {
            formControl = image->MyFormControl;
            return true;
        }
        // A client-side map tests the point in image coordinates; an unknown map name means no
        // link.
        if (image->UseMap) {
            const TMapItem* map = FindMapItem(&Document->MapList, image->MapName);
            return map && map->HitTest(ix, iy, link);
        }
        // Otherwise the image takes the link of the font run it sits in.
        const TFontObj* run = Fonts.GetFontObjAt(image->Pos);
        if (!run || run->UrlTarget.Empty())
            return false;
        link = std::make_unique<TUrlTarget>(run->UrlTarget.Url, run->UrlTarget.Target);
        if (image->IsMap)
            link->Url += "?" + std::to_string(ix) + "," + std::to_string(iy);
        return true;
    }
    const LineRec* line = LineAtY(y);
    if (!line || x < line->LineX)
        return false;
    const int n = CharsUpToX(*line, x);
    // A point right of the line's last character hits no link.
    if (n >= line->Ln)
        return false;
    const TFontObj* run = Fonts.GetFontObjAt(line->Start + n);
    if (!run || run->UrlTarget.Empty())
        return false;
    link = std::make_unique<TUrlTarget>(run->UrlTarget.Url, run->UrlTarget.Target);
    return true;
}

TImageObj* TSection::ImageAt(int x, int y, int& imageX, int& imageY)
{
    // The offsets are written only on a hit.
    for (const TImageBox& box : FImageBoxes)
        if (box.Box.contains(x, y)) {
            imageX = x - box.Box.left();
            imageY = y - box.Box.top();
            return box.Image;
        }
    return nullptr;
}

int TSection::CharIndexAt(int x, int y, TCharHit& hit)
{
    const LineRec* line = LineAtY(y);
    if (!line)
        return -1;
    hit.LineHeight = line->Height();
    hit.LineTop = line->Y;
    // Left of the text the caret goes to the line's start and BeforeText is set.
    if (x < line->LineX) {
        hit.BeforeText = true;
        hit.CaretX = line->LineX;
        return StartIndex + line->Start;
    }
    int n = CharsUpToX(*line, x);
    if (n < line->Ln) {
        // The caret passes a character once x is more than half across it: with width 10, 6 pixels
        // in goes after it, 5 stays before.
        const int into = x - line->LineX - Extent(line->Start, line->Start + n);
        if (into * 2 > Extent(line->Start + n, line->Start + n + 1))
            ++n;
    }
    hit.BeyondEnd = n >= line->Ln;
    hit.CaretX = line->LineX + Extent(line->Start, line->Start + n);
    return StartIndex + line->Start + n;
}

bool TSection::CharIndexToXY(int index, int& x, int& y)
{
    const int pos = index - StartIndex;
    // pos may equal the buffer length, which places the caret after the last character.
    if (pos < 0 || pos > static_cast<int>(Buff.size()) || Lines.Empty())
        return false;
    for (const TObject* item : Lines) {
        const auto* line = static_cast<const LineRec*>(item);
        // The first line holding pos answers; otherwise the last line, with pos clamped into it.
        if ((pos >= line->Start && pos < line->Start + line->Ln) || item == Lines.Last()) {
            x = line->LineX + Extent(line->Start, std::clamp(pos, line->Start, line->Start + line->Ln));
            y = line->Y;
            return true;
        }
    }
    return false;
}

bool TSection::CharAtIndex(int index, char& ch, TSectionBase*& owner)
{
    // Placeholder bytes are returned as they are.
    const int pos = index - StartIndex;
    if (pos < 0 || pos >= static_cast<int>(Buff.size()))
        return false;
    ch = Buff[pos];
    owner = this;
    return true;
}

int TSection::FindText(int from, std::string_view text, bool matchCase)
{
    // Only the first 255 characters of the text are searched for.
    text = text.substr(0, 255);
    if (text.empty())
        return -1;
    // A from before this section searches it from its start.
    const size_t start = static_cast<size_t>(std::max(0, from - StartIndex));
    if (start >= Buff.size())
        return -1;
    if (matchCase) {
        const size_t found = Buff.find(text, start);
        return found == std::string::npos ? -1 : StartIndex + static_cast<int>(found);
    }
    // Without matching case, both sides are lowered with the Windows-1252 mapping, keeping found
    // offsets valid in Buff.
    const std::string lowerText = LowerCase1252(text);
    const std::string lowerBuff = LowerCase1252(Buff);
    const size_t found = lowerBuff.find(lowerText, start);
    return found == std::string::npos ? -1 : StartIndex + static_cast<int>(found);
}

// Three blanks for every 35 pixels of a fully selected line's x; CR LF when
// the selection covers the line to its end.
void TSection::CopySelection(std::string& sink)
{
    // SelB and SelE are document indices; the selection is [SelB, SelE).
    const int selB = Document->SelB;
    const int selE = Document->SelE;
    for (const TObject* item : Lines) {
        const auto* line = static_cast<const LineRec*>(item);
        const int lineStart = StartIndex + line->Start;
        const int lineEnd = lineStart + line->Ln;
        // Empty lines, such as clear lines, and lines outside the selection are skipped.
        if (line->Ln == 0 || selB >= lineEnd || selE <= lineStart)
            continue;
        if (selB <= lineStart)
            sink.append(static_cast<size_t>(3 * std::max(0, line->LineX / 35)), ' ');
        for (int i = std::max(selB, lineStart); i < std::min(selE, lineEnd); ++i) {
            const char c = Buff[i - StartIndex];
            if (!IsPlaceholder(c))
                sink.push_back(c);
        }
        if (selE >= lineEnd)
            sink += "\r\n";
    }
}
