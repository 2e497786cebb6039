// Painting of text sections, list markers and rules.

#include "html/HtmlSections.h"

#include "html/GifImage.h"
#include "html/HtmlSectionsMeasure.h"

#include <QPainter>

#include <algorithm>

namespace {

// The backgrounds on which bullets are drawn filled in their level colour.
bool IsLightBackground(TColor background)
{
    // Button face, white, silver, or a window colour that resolves to white.
    return background == clBtnFace || background == clWhite || background == clSilver ||
           (background == clWindow && ColorToRGB(clWindow) == clWhite);
}

// What shows through the transparent pixels of an animation: the colour of
// the table cell it stands in, or else the page's tiled image or colour.
TGifBackdrop AnimationBackdrop(TSectionList& document)
{
    TGifBackdrop backdrop;
    const TCell* cell = document.PaintingCell;
    // A cell with its own background, other than the document itself, shows only its colour, with
    // no image.
    if (cell != nullptr && cell != &document && cell->BkGnd) {
        backdrop.BlockColor = ToQColor(cell->BkColor).rgb();
        return backdrop;
    }
    backdrop.DocumentColor = ToQColor(document.Background).rgb();
    if (document.ImageContext.ShowImages)
        backdrop.BackgroundImage = document.BackgroundImage();
    // The scroll offset lets the tiled image line up with the page's.
    backdrop.VerticalOffset = document.YOff;
    return backdrop;
}

} // namespace

int TSection::Paint(QPainter& canvas, const QRect& area, int y, int x)
{
    // yOff turns the layout Y of lines and floats into painting y.
    const int yOff = y - YPosition;
    // The larger of DrawHeight and SectionHeight keeps hanging floats painting; every path returns
    // y + SectionHeight so callers can stack sections.
    if (y > area.bottom() || y + std::max(DrawHeight, SectionHeight) < area.top())
        return y + SectionHeight;
    bool first = true;
    for (TObject* item : Lines) {
        auto* line = static_cast<LineRec*>(item);
        const int top = line->Y + yOff;
        // Lines are laid out in increasing Y, so the first line below the area ends the loop.
        if (top > area.bottom())
            break;
        const bool isClearLine = line->Ln == 0;
        if (top + std::max(line->Height(), line->LineDrawHeight) >= area.top() && !isClearLine)
            PaintLine(canvas, *line, x, yOff);
        // The list marker goes with the first line holding text, never with a clear line.
        if (first && !isClearLine) {
            first = false;
            PaintMarker(canvas, *line, x, yOff);
        }
    }
    const TGifBackdrop backdrop = AnimationBackdrop(*Document);
    // Floats are painted after all lines, at FloatX from x and at their placement y.
    for (const TFloatPlacement& placed : FFloats)
        placed.Image->PaintAt(canvas, x + placed.Image->FloatX, placed.Y + yOff, Fonts.GetFontObjAt(placed.Image->Pos),
                              Document->Background, &backdrop);
    return y + SectionHeight;
}

int TPreFormated::Paint(QPainter& canvas, const QRect& area, int y, int x)
{
    const TCell* cell = Document->PaintingCell;
    // Without a painting cell, or when off the area, no clip is set.
    if (cell == nullptr || y > area.bottom() || y + std::max(DrawHeight, SectionHeight) < area.top())
        return TSection::Paint(canvas, area, y, x);
    canvas.save();
    // The clip keeps unwrapped text inside the cell's paint width; restore removes it again.
    canvas.setClipRect(QRect(x, area.top(), std::max(0, cell->IMgr.PaintClipWidth), area.height()),
                       Qt::IntersectClip);
    const int after = TSection::Paint(canvas, area, y, x);
    canvas.restore();
    return after;
}

// 3. to 5. Text on the baseline run by run, the selection opaque, inline
// images and form controls at the current x.
void TSection::PaintLine(QPainter& canvas, LineRec& line, int x, int yOff)
{
    const int top = line.Y + yOff;
    const int textTop = top + line.SpaceBefore;
    const int baseline = textTop + line.LineHeight - line.Descent;
    const int end = line.Start + line.Ln;
    // Selection bounds as section offsets, compared with buffer positions below.
    const int selB = Document->SelB - StartIndex;
    const int selE = Document->SelE - StartIndex;
    int cx = x + line.LineX;
    // DrawX records where the line's text actually started painting.
    line.DrawX = cx;
    int p = line.Start;
    while (p < end) {
        int runIndex = 0;
        const TFontObj* run = Fonts.GetFontObjAt(p, &runIndex);
        // The run's end within the line is at least p + 1, so a next run starting at or before p
        // still lets the loop advance.
        const int runEnd = runIndex + 1 < Fonts.Count() ? std::min(end, std::max(p + 1, Fonts.FontObj(runIndex + 1)->Pos)) : end;
        const char c = Buff[p];
        if (c == ImageChar) {
            TImageObj* image = Images.FindImage(p);
            if (image && !image->IsFloat()) {
                const TGifBackdrop backdrop = AnimationBackdrop(*Document);
                image->PaintImage(canvas, cx, run, baseline, textTop, Document->Background, &backdrop);
            }
            // Floating image bytes advance by their zero extent.
            cx += Extent(p, p + 1);
            ++p;
            continue;
        }
        if (c == ControlChar) {
            if (TSectionControl* control = ControlAt(p)) {
                const int h = control->ControlHeight();
                // A control's bottom sits on the baseline or, otherwise, on the line's bottom.
                const int bottom = control->OnBaseline() ? baseline : baseline + line.Descent;
                control->PlaceAt(cx, bottom - h);
                control->ShownInPaint = true;
            }
            cx += Extent(p, p + 1);
            ++p;
            continue;
        }
        int pieceEnd = p;
        // A text piece stops at the run's end or the next placeholder.
        while (pieceEnd < runEnd && Buff[pieceEnd] != ImageChar && Buff[pieceEnd] != ControlChar)
            ++pieceEnd;
        // Split at the selection bounds: selected characters are opaque.
        int textY = baseline;
        // Superscript rises by a third of the font height (15 gives 5); subscript drops by half
        // the descent plus one.
        if (run->SScript == TSubSuper::Super)
            textY -= run->FontHeight / 3;
        else if (run->SScript == TSubSuper::Sub)
            textY += run->Descent / 2 + 1;
        canvas.setFont(PaintFont(run->TheFont()));
        int a = p;
        while (a < pieceEnd) {
            const bool selected = a >= selB && a < selE;
            // Selected text ends at selE; text before the selection ends at selB; text after it
            // runs to the piece's end.
            int b = pieceEnd;
            if (selected)
                b = std::min(b, selE);
            else if (a < selB)
                b = std::min(b, selB);
            const int width = Extent(a, b);
            const QString text = Win1252ToQString(std::string_view(Buff).substr(a, b - a));
            if (selected) {
                // Selected text is inverted: a box in the text colour, the text in the background
                // colour.
                canvas.fillRect(QRect(cx, textTop, width, line.LineHeight), ToQColor(run->TheFont().Color));
                canvas.setPen(ToQColor(Document->Background));
            } else {
                canvas.setPen(ToQColor(run->TheFont().Color));
            }
            canvas.drawText(cx - run->Overhang / 2, textY, text);
            // cx advances by the layout extent, so painting matches the positions the queries use.
            cx += width;
            a = b;
        }
        p = pieceEnd;
    }
}

// 6. Numbers right-aligned 5 pixels left of the text, bullets 8 pixels
// left of it; definition items have none.
void TSection::PaintMarker(QPainter& canvas, const LineRec& line, int x, int yOff)
{
    // The marker stands left of the first line's left bound.
    const int left = x + FirstLineLeft;
    const int top = line.Y + yOff + line.SpaceBefore;
    if (ListKind == ListNumbered) {
        // The cast requires ListKind to match the section's actual type.
        const auto* item = static_cast<const TOListItem*>(this);
        const QString text = Win1252ToQString(ListNumberText(item->NumberType, item->ItemNumber));
        const QFont font = PaintFont(ItemFont);
        canvas.setFont(font);
        canvas.setPen(ToQColor(ItemFont.Color));
        const int width = QFontMetrics(font).horizontalAdvance(text);
        // The number's right edge ends 5 pixels left of the text, on the baseline.
        canvas.drawText(left - 5 - width, top + line.LineHeight - line.Descent, text);
    } else if (ListKind == ListBulleted && !static_cast<const TUListItem*>(this)->Plain) {
        // A 5-by-5 disc ending about 8 pixels left of the text, centred on the line's middle.
        const QRect disc(left - 8 - 2, top + line.LineHeight / 2 - 2, 5, 5);
        canvas.save();
        if (IsLightBackground(Document->Background)) {
            const QColor color = ToQColor(BulletColor(ListLevel));
            canvas.setPen(color);
            canvas.setBrush(color);
        } else {
            canvas.setPen(ToQColor(Document->FontColor));
            canvas.setBrush(Qt::NoBrush);
        }
        // Shrunk by one pixel so the outline stays inside the 5-by-5 box.
        canvas.drawEllipse(disc.adjusted(0, 0, -1, -1));
        canvas.restore();
    }
}

// 7. A rule: a solid bar with COLOR, otherwise a bevel (black with NOSHADE);
// a rule of size 1 is a shadow-coloured line.
int THorzLine::Paint(QPainter& canvas, const QRect& area, int y, int x)
{
    if (y > area.bottom() || y + SectionHeight < area.top())
        return y + SectionHeight;
    // The bar is centred in the section: height 10 and thickness 2 start it 4 pixels down.
    const int top = y + (SectionHeight - Thickness) / 2;
    const QRect bar(x + BarLeft, top, std::max(0, BarRight - BarLeft), Thickness);
    if (HasColor) {
        canvas.fillRect(bar, ToQColor(Color));
        return y + SectionHeight;
    }
    // Only the low 24 bits, the RGB value, are compared.
    const bool whiteBackground = (ColorToRGB(Document->Background) & 0xFFFFFF) == 0xFFFFFF;
    const QColor shadow = NoShade ? QColor(Qt::black) : ToQColor(clBtnShadow);
    // On white, silver replaces the highlight so the bevel stays visible.
    const QColor light = NoShade ? QColor(Qt::black) : whiteBackground ? ToQColor(clSilver) : ToQColor(clBtnHighlight);
    // A bevel one pixel thick would be all highlight (its bottom edge drawn
    // last), white, and vanish on a white or ivory page: it is one row of
    // the shadow colour instead.
    if (Thickness == 1) {
        canvas.fillRect(bar, shadow);
        return y + SectionHeight;
    }
    // r and b are the bar's last pixel column and row, inclusive.
    const int l = bar.left(), t = bar.top(), r = bar.left() + bar.width() - 1, b = bar.top() + bar.height() - 1;
    // Shadow on the top and left, light on the right and bottom, gives a sunken look.
    canvas.setPen(shadow);
    canvas.drawLine(l, b, l, t);
    canvas.drawLine(l, t, r, t);
    canvas.setPen(light);
    canvas.drawLine(r, t, r, b);
    canvas.drawLine(r, b, l, b);
    return y + SectionHeight;
}
