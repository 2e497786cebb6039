// Painting of tables: caption, border colour between the cells, cell
// backgrounds and content, sunken cell bevels and the raised table bevel.

#include "html/HtmlTables.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// A cell box moved to the grid's place; a table whose saturated heights
// reach the end of the int range keeps its boxes inside it.
QRect SafelyTranslated(const QRect& box, int dx, int dy)
{
    const auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); };
    return QRect(QPoint(clamp(int64_t { box.left() } + dx), clamp(int64_t { box.top() } + dy)),
                 QPoint(clamp(int64_t { box.right() } + dx), clamp(int64_t { box.bottom() } + dy)));
}

} // namespace

int ThtmlTable::Paint(QPainter& canvas, const QRect& area, int y, int x)
{
    const int height = std::max(DrawHeight, SectionHeight);
    if (y > area.bottom() || y + height < area.top())
        return y + SectionHeight;
    const int yOff = y - YPosition;
    DrawX = x + TableIndent;
    DrawY = y;
    auto paintCaption = [&] { Caption.Cell.Paint(canvas, area, Caption.Cell.StartY + yOff, DrawX, TableWidth); };
    if (TopCaption)
        paintCaption();
    PaintGrid(canvas, area, DrawX + GridIndent, GridTop() + yOff);
    if (!TopCaption)
        paintCaption();
    return y + SectionHeight;
}

std::vector<TCellObj*> ThtmlTable::CellsCrossing(int top, int bottom) const
{
    std::vector<TCellObj*> cells;
    int first = 0;
    const bool rowsKnown = static_cast<int>(FRowTops.size()) == RowCount();
    if (rowsKnown && RowCount() > 0) {
        first = static_cast<int>(std::upper_bound(FRowTops.begin(), FRowTops.end(), top) - FRowTops.begin()) - 1;
        first = std::max(first, 0);
        // Cells of rows above whose row span reaches the first row: its
        // fillers stand for them.
        const TCellList* row = Row(first);
        for (const TObject* item : *row) {
            const auto* slot = static_cast<const TCellObj*>(item);
            TCellObj* owner = slot->IsFiller() ? slot->Owner : nullptr;
            if (owner == nullptr || owner->IsFiller() || std::find(cells.begin(), cells.end(), owner) != cells.end())
                continue;
            const bool inThisRow = std::any_of(row->begin(), row->end(), [owner](const TObject* c) { return c == owner; });
            if (!inThisRow)
                cells.push_back(owner);
        }
    }
    for (int i = first; i < RowCount(); ++i) {
        if (rowsKnown && FRowTops[size_t(i)] > bottom)
            break;
        for (TObject* item : *Row(i)) {
            auto* cell = static_cast<TCellObj*>(item);
            if (!cell->IsFiller())
                cells.push_back(cell);
        }
    }
    return cells;
}

void ThtmlTable::PaintGrid(QPainter& canvas, const QRect& area, int gridX, int gridY)
{
    const int gridHeight = GridHeight();
    const QRect grid(gridX, gridY, GridWidth, gridHeight);
    // With BORDERCOLOR what is left between the cells (one pixel more round
    // each with BORDER, for its bevel) takes the border colour. Only the part
    // of the grid being painted is cut up, by the cells that cross it: a
    // region of every cell of a long table would cost each paint the whole
    // table.
    const int bevelMargin = Border ? 1 : 0;
    const int64_t bandTop = int64_t { area.top() } - gridY - bevelMargin;
    const int64_t bandBottom = int64_t { area.bottom() } - gridY + bevelMargin;
    const auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
    const std::vector<TCellObj*> cells = CellsCrossing(clampInt(bandTop), clampInt(bandBottom));
    const QRect painted = grid & area;
    if (BdrOn && !painted.isEmpty()) {
        QRegion spacing(painted);
        for (const TCellObj* cell : cells) {
            const QRect box = SafelyTranslated(cell->Box, gridX, gridY)
                                  .adjusted(-bevelMargin, -bevelMargin, bevelMargin, bevelMargin);
            if (box.intersects(painted))
                spacing -= box;
        }
        const QColor color = ToQColor(BdrColor);
        for (const QRect& part : spacing)
            canvas.fillRect(part, color);
    }
    const int yOff = gridY - GridTop();
    for (TCellObj* cell : cells) {
        const QRect box = SafelyTranslated(cell->Box, gridX, gridY);
        if (box.top() - bevelMargin > area.bottom() || box.bottom() + bevelMargin < area.top())
            continue;
        if (cell->Cell.BkGnd)
            canvas.fillRect(box, ToQColor(cell->Cell.BkColor));
        cell->Cell.Paint(canvas, area, cell->Cell.StartY + yOff, box.left() + CellPadding,
            std::max(0, box.width() - 2 * CellPadding));
        if (Border)
            DrawBevel(Document->Background, canvas, box.left() - 1, box.top() - 1, box.right() + 1,
                box.bottom() + 1, TBevel::Sunken);
    }
    if (Border && GridWidth > 0 && gridHeight > 0)
        DrawBevel(Document->Background, canvas, grid.left(), grid.top(), grid.right(), grid.bottom(), TBevel::Raised);
}
