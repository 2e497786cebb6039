// The viewer as a reader: the clipboard, whole-page selection, find, text
// size, and links and form controls reached with Tab and followed with Enter.
// The mouse keeps every meaning it has elsewhere; these add keys to it.

#include "html/HtmlPane.h"

#include "html/HtmlForms.h"
#include "html/HtmlImages.h"
#include "html/HtmlSupport.h"
#include "platform/Numbers.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace {

// The text sizes the zoom keys step through, in points.
constexpr std::array<int, 16> ZoomSizes = { 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36 };
static_assert(ZoomSizes.front() == THtmlPane::MinZoomSize && ZoomSizes.back() == THtmlPane::MaxZoomSize);

// The document's copy ends lines with CR LF; the clipboard takes the line
// ends of the system it runs on.
std::string SystemLineEnds(std::string text)
{
#ifndef Q_OS_WIN
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        result.push_back(text[i]);
    }
    return result;
#else
    return text;
#endif
}

// What a link shows: its text without the placeholders of images and
// controls, blanks collapsed; an image-only link is named by its images'
// ALT texts.
std::string LinkText(TSection& section, int from, int to)
{
    std::string text;
    std::string alternative;
    for (int pos = from; pos < to; ++pos) {
        const char c = section.Buff[static_cast<size_t>(pos)];
        if (c == ImageChar) {
            if (const TImageObj* image = section.Images.FindImage(pos))
                alternative += (alternative.empty() ? "" : " ") + image->AltText;
            continue;
        }
        if (static_cast<unsigned char>(c) < ' ')
            continue;
        if (c == ' ' && (text.empty() || text.back() == ' '))
            continue;
        text.push_back(c);
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text.empty() ? TrimSpaces(alternative) : text;
}

bool IsPlainKey(const QKeyEvent* event, Qt::KeyboardModifiers allowed = Qt::NoModifier)
{
    return (event->modifiers() & ~(allowed | Qt::KeypadModifier)) == Qt::NoModifier;
}

} // namespace

// ---------------------------------------------------------------------------
// Selection and the clipboard

// Top-level text sections directly; inside a table, each section that holds
// a character is found through the table's own index, so that a long page
// is walked once.
void THtmlPane::ForEachTextSection(const std::function<void(TSection&)>& visit) const
{
    for (int i = 0; i < FSectionList.Count(); ++i) {
        TSectionBase* top = FSectionList.Section(i);
        if (auto* section = dynamic_cast<TSection*>(top)) {
            visit(*section);
            continue;
        }
        const int end = top->StartIndex + top->CharCount;
        int index = top->StartIndex;
        while (index < end) {
            char ch = 0;
            TSectionBase* owner = nullptr;
            auto* section = top->CharAtIndex(index, ch, owner) ? dynamic_cast<TSection*>(owner) : nullptr;
            if (!section) {
                ++index;
                continue;
            }
            visit(*section);
            index = std::max(index + 1, section->StartIndex + static_cast<int>(section->Buff.size()));
        }
    }
}

int THtmlPane::DocumentLength() const
{
    if (FSectionList.Count() == 0)
        return 0;
    const TSectionBase* last = FSectionList.Section(FSectionList.Count() - 1);
    return last->StartIndex + last->CharCount;
}

void THtmlPane::CopyToClipboard()
{
    const std::string text = SystemLineEnds(FSectionList.SelectionText());
    if (text.empty())
        return;
    QApplication::clipboard()->setText(Win1252ToQString(text));
}

void THtmlPane::SelectAll()
{
    if (FNoSelect || FProcessing)
        return;
    FSectionList.SelB = 0;
    FSectionList.SelE = DocumentLength();
    FCaretPos = FSectionList.SelE;
    FSelAnchor = -1;
    FPaintPanel->update();
}

void THtmlPane::ShowReaderMenu(const QPoint& globalPos)
{
    if (!FReaderMenu) {
        FReaderMenu = new QMenu(this);
        FReaderMenu->setAccessibleName(QStringLiteral("Menu de la page"));
        FReaderMenu->addAction(QStringLiteral("Copier"), this, &THtmlPane::CopyToClipboard);
        FReaderMenu->addAction(QStringLiteral("Tout sélectionner"), this, &THtmlPane::SelectAll);
    }
    const QList<QAction*> actions = FReaderMenu->actions();
    actions.at(0)->setEnabled(FSectionList.SelE > FSectionList.SelB);
    actions.at(1)->setEnabled(!FNoSelect && DocumentLength() > 0);
    FReaderMenu->popup(globalPos);
}

// ---------------------------------------------------------------------------
// Find

void THtmlPane::ScrollCharIntoView(int index)
{
    int x = 0;
    int y = 0;
    if (!FSectionList.CharIndexToXY(index, x, y))
        return;
    // A line's height is not known here: room for a tall one is kept below.
    const int lineRoom = MulDiv(FFontSize, 96, 72) * 2;
    const int top = VScrollPosition();
    if (y < top || y + lineRoom > top + PanelHeight())
        ScrollToY(y - PanelHeight() / 3);
    const int left = FHScrollBar->value();
    const int panelX = x + FMarginWidth - left;
    if (panelX < 0 || panelX > FPaintPanel->width() - FMarginWidth) {
        SetHorizontal(std::max(0, x - FPaintPanel->width() / 3));
        FPaintPanel->update();
    }
}

bool THtmlPane::FindNext(const std::string& text, bool matchCase, TFindDirection direction)
{
    if (text.empty() || FProcessing)
        return false;
    const bool selected = FSectionList.SelE > FSectionList.SelB;
    int found = -1;
    if (direction == TFindDirection::Forward) {
        const int from = selected ? FSectionList.SelB + 1 : FCaretPos;
        found = FSectionList.FindText(from, text, matchCase);
        if (found < 0 && from > 0)
            found = FSectionList.FindText(0, text, matchCase);
    } else {
        // The model searches forwards only: the last match before the
        // selection, else the last of the page.
        const int before = selected ? FSectionList.SelB : FCaretPos;
        int last = -1;
        for (int at = FSectionList.FindText(0, text, matchCase); at >= 0;
             at = FSectionList.FindText(at + 1, text, matchCase)) {
            if (at < before)
                found = at;
            last = at;
        }
        if (found < 0)
            found = last;
    }
    if (found < 0)
        return false;
    if (!FNoSelect) {
        FSectionList.SelB = found;
        FSectionList.SelE = found + static_cast<int>(std::min<size_t>(text.size(), 255));
    }
    FCaretPos = found;
    ScrollCharIntoView(found);
    FPaintPanel->update();
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent event(this, FSectionList.SelB, FSectionList.SelE);
        QAccessible::updateAccessibility(&event);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Text size

// A zoom step is a change of DefFontSize: the page's own colours (FONT
// COLOR, BODY TEXT and LINK) and faces survive it, as for any font option.
void THtmlPane::ZoomTo(int size)
{
    if (size == FFontSize || FProcessing)
        return;
    if (FZoomHome < 0)
        FZoomHome = FFontSize;
    SetDefFontSize(size);
}

void THtmlPane::ZoomIn()
{
    const auto next = std::upper_bound(ZoomSizes.begin(), ZoomSizes.end(), FFontSize);
    if (next != ZoomSizes.end())
        ZoomTo(*next);
}

void THtmlPane::ZoomOut()
{
    const auto next = std::lower_bound(ZoomSizes.begin(), ZoomSizes.end(), FFontSize);
    if (next != ZoomSizes.begin())
        ZoomTo(*std::prev(next));
}

void THtmlPane::ZoomReset()
{
    if (FZoomHome >= 0)
        ZoomTo(FZoomHome);
}

void THtmlPane::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        WheelScroll(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta > 0)
        ZoomIn();
    else if (delta < 0)
        ZoomOut();
    event->accept();
}

// The plain wheel moves a shown bar the way its arrows do, through the same
// clamped moves: a notch (120 units of angle) is the desktop's wheel lines
// (three unless set otherwise) of the bar's line step; high-resolution wheels
// send parts of a notch, kept until they add up to a pixel. Touchpads give
// pixels, taken as they come. Shift turns a vertical wheel sideways. With no
// bar in a direction the event goes on to the parent.
void THtmlPane::WheelScroll(QWheelEvent* event)
{
    QPoint pixels = event->pixelDelta();
    QPoint angle = event->angleDelta();
    if ((event->modifiers() & Qt::ShiftModifier) && pixels.x() == 0 && angle.x() == 0) {
        pixels = pixels.transposed();
        angle = angle.transposed();
    }
    const int lines = std::max(1, QApplication::wheelScrollLines());
    // Pixels to move by along one axis; positive towards the top or left.
    const auto distance = [](int pixelDelta, int angleDelta, int notch, int& rest) -> long long {
        if (pixelDelta != 0)
            return pixelDelta;
        const long long units = static_cast<long long>(angleDelta) * notch + rest;
        rest = static_cast<int>(units % 120);
        return units / 120;
    };
    const bool vertical = !FVScrollBar->isHidden() && (pixels.y() != 0 || angle.y() != 0);
    const bool horizontal = !FHScrollBar->isHidden() && (pixels.x() != 0 || angle.x() != 0);
    if ((!vertical && !horizontal) || FProcessing) {
        event->ignore();
        return;
    }
    if (vertical) {
        const long long moved = distance(pixels.y(), angle.y(), lines * FVScrollBar->SmallChange, FWheelRest.ry());
        const long long end = std::max(0, FDocHeight);
        MoveVertically(static_cast<int>(std::clamp<long long>(VScrollPosition() - moved, 0, end)));
    }
    if (horizontal) {
        const long long moved = distance(pixels.x(), angle.x(), lines * FHScrollBar->singleStep(), FWheelRest.rx());
        const int limit = std::max(0, FHMax - FPaintPanel->width());
        const int position = static_cast<int>(std::clamp<long long>(FHScrollBar->value() - moved, 0, limit));
        if (position != FHScrollBar->value()) {
            SetHorizontal(position);
            FPaintPanel->update();
        }
    }
    event->accept();
}

// ---------------------------------------------------------------------------
// Links and form controls for the keyboard

std::vector<THtmlFocusItem> THtmlPane::FocusItems() const
{
    std::vector<THtmlFocusItem> items;
    TSectionList& document = FSectionList;
    ForEachTextSection([&](TSection& owner) {
        TSection* section = &owner;
        const int size = static_cast<int>(section->Buff.size());
        // 1. Links: runs of characters that share one address and target.
        int pos = 0;
        while (pos < size) {
            const TFontObj* run = section->Fonts.GetFontObjAt(pos);
            if (!run || run->UrlTarget.Empty()) {
                ++pos;
                continue;
            }
            const TUrlTarget& link = run->UrlTarget;
            int end = pos + 1;
            while (end < size) {
                const TFontObj* other = section->Fonts.GetFontObjAt(end);
                if (!other || other->UrlTarget.Url != link.Url || other->UrlTarget.Target != link.Target)
                    break;
                ++end;
            }
            THtmlFocusItem item;
            item.Start = section->StartIndex + pos;
            item.End = section->StartIndex + end;
            item.Url = link.Url;
            item.Target = link.Target;
            item.Text = LinkText(*section, pos, end);
            for (const TObject* entry : section->Lines) {
                const auto* line = static_cast<const LineRec*>(entry);
                const int from = std::max(pos, line->Start);
                const int to = std::min(end, line->Start + line->Ln);
                int x = 0;
                int y = 0;
                if (to <= from || !document.CharIndexToXY(section->StartIndex + from, x, y))
                    continue;
                item.Boxes.emplace_back(x, line->Y, std::max(1, section->TextWidth(from, to)), line->Height());
            }
            items.push_back(std::move(item));
            pos = end;
        }
        // 2. Form controls, at the position of their placeholder.
        for (const auto& control : section->Controls) {
            const auto* formControl = dynamic_cast<const TFormControlObj*>(control.get());
            QWidget* widget = formControl ? formControl->WindowControl() : nullptr;
            if (widget && !(widget->focusPolicy() & Qt::TabFocus)) {
                // A radio button's panel: the button inside takes the focus.
                QWidget* inner = nullptr;
                for (QWidget* child : widget->findChildren<QWidget*>())
                    if (!inner && (child->focusPolicy() & Qt::TabFocus))
                        inner = child;
                widget = inner;
            }
            if (!widget || !widget->isEnabled())
                continue;
            THtmlFocusItem item;
            item.Start = item.End = section->StartIndex + control->Pos;
            item.Control = widget;
            item.Text = formControl->Name;
            items.push_back(std::move(item));
        }
    });
    std::stable_sort(items.begin(), items.end(),
        [](const THtmlFocusItem& a, const THtmlFocusItem& b) { return a.Start < b.Start; });
    return items;
}

void THtmlPane::SetFocusedItem(int index)
{
    const std::vector<THtmlFocusItem> items = FocusItems();
    if (index < 0 || index >= static_cast<int>(items.size()))
        index = -1;
    FFocusedItem = index;
    if (index >= 0) {
        const THtmlFocusItem& item = items[static_cast<size_t>(index)];
        if (item.Control) {
            // A control out of view is hidden until a paint places it.
            ScrollCharIntoView(item.Start);
            FPaintPanel->repaint();
            item.Control->installEventFilter(this);
            item.Control->setFocus(Qt::TabFocusReason);
        } else {
            if (!hasFocus())
                setFocus(Qt::OtherFocusReason);
            ScrollCharIntoView(item.Start);
            // The page under the mouse is not the page under the keyboard:
            // the status of a link follows the focus too.
            FURL = item.Url;
            FTarget = item.Target;
            if (OnHotSpotCovered)
                OnHotSpotCovered(this, item.Url);
        }
    }
    FPaintPanel->update();
    ReportAccessibleFocus();
}

void THtmlPane::FollowFocusItem(int index)
{
    const std::vector<THtmlFocusItem> items = FocusItems();
    if (index < 0 || index >= static_cast<int>(items.size()) || items[static_cast<size_t>(index)].Control
        || FProcessing)
        return;
    FURL = items[static_cast<size_t>(index)].Url;
    FTarget = items[static_cast<size_t>(index)].Target;
    FLinkClicked = true;
    FollowLink();
}

bool THtmlPane::MoveFocusItem(int from, bool next)
{
    const int count = static_cast<int>(FocusItems().size());
    const int to = from < 0 ? (next ? 0 : count - 1) : from + (next ? 1 : -1);
    if (count == 0 || to < 0 || to >= count)
        return false;
    SetFocusedItem(to);
    return true;
}

// The next widget that takes Tab outside the page (its own form controls
// excluded), so that the window's buttons follow the last link.
void THtmlPane::FocusOutsidePane(bool next)
{
    FFocusedItem = -1;
    FPaintPanel->update();
    QWidget* candidate = this;
    for (int guard = 0; guard < 10000; ++guard) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (!candidate || candidate == this)
            break;
        if (isAncestorOf(candidate) || candidate->window() != window())
            continue;
        if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isVisibleTo(window()) && candidate->isEnabled()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

bool THtmlPane::focusNextPrevChild(bool next)
{
    if (!hasFocus())
        return QWidget::focusNextPrevChild(next);
    if (!MoveFocusItem(FFocusedItem, next))
        FocusOutsidePane(next);
    return true;
}

// Tab on one of the page's form controls goes on in document order.
bool THtmlPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return QWidget::eventFilter(watched, event);
    const bool next = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    const std::vector<THtmlFocusItem> items = FocusItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Control != watched)
            continue;
        if (!MoveFocusItem(static_cast<int>(i), next))
            FocusOutsidePane(next);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void THtmlPane::PaintFocusItem(QPainter& canvas)
{
    if (FFocusedItem < 0 || !hasFocus())
        return;
    const std::vector<THtmlFocusItem> items = FocusItems();
    if (FFocusedItem >= static_cast<int>(items.size()))
        return;
    canvas.save();
    QPen pen(ToQColor(FSectionList.FontColor), 1, Qt::DotLine);
    canvas.setPen(pen);
    canvas.setBrush(Qt::NoBrush);
    const int dx = FMarginWidth - FHScrollBar->value();
    const int dy = -VScrollPosition();
    for (const QRect& box : items[static_cast<size_t>(FFocusedItem)].Boxes)
        canvas.drawRect(box.translated(dx, dy).adjusted(-1, 0, 0, -1));
    canvas.restore();
}

// ---------------------------------------------------------------------------
// Keys

bool THtmlPane::ReaderKeyPress(QKeyEvent* event)
{
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    const int key = event->key();
    if (event->matches(QKeySequence::Copy) || (control && key == Qt::Key_Insert)) {
        CopyToClipboard();
    } else if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (control && (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
        ZoomIn();
    } else if (control && key == Qt::Key_Minus) {
        ZoomOut();
    } else if (control && key == Qt::Key_0) {
        ZoomReset();
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && IsPlainKey(event) && FFocusedItem >= 0) {
        FollowFocusItem(FFocusedItem);
    } else {
        return false;
    }
    event->accept();
    return true;
}

void THtmlPane::ReportAccessibleFocus()
{
    if (!QAccessible::isActive() || !hasFocus())
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    if (FFocusedItem >= 0)
        event.setChild(FFocusedItem);
    QAccessible::updateAccessibility(&event);
}
