/*
 * Exposes the HTML pane to Qt accessibility through a factory that is installed once. The factory
 * gives each pane a document interface whose text interface works on document character indices.
 * The page's links and form controls become its children, in the order of the pane's focus items.
 * A form control answers with its own widget's interface. A link gets a small interface that Qt's
 * cache registers and the pane interface keeps by child index. Link interfaces hold the pane
 * through a QPointer and read their boxes from the current focus items on each query.
 */
#include "html/HtmlAccessible.h"

#include "html/HtmlPane.h"
#include "html/HtmlSupport.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <map>

namespace {

// The page's characters, one per document index: section text as stored
// (placeholders of images and controls shown as the object replacement
// character), a line end wherever no text section holds the index.
QString PageCharacters(THtmlPane& pane)
{
    // Every index starts as a line end, so indices that no text section covers read as line
    // breaks.
    const int length = pane.DocumentLength();
    QString text(length, QLatin1Char('\n'));
    pane.ForEachTextSection([&](TSection& section) {
        const QString chunk = Win1252ToQString(section.Buff);
        for (int pos = 0; pos < chunk.size(); ++pos) {
            const int at = section.StartIndex + pos;
            // Section characters outside 0..length-1 are dropped, so a section reaching past
            // DocumentLength cannot write out of range.
            if (at < 0 || at >= length)
                continue;
            const QChar c = chunk.at(pos);
            // Characters below a space are placeholders in the stored text, so they become U+FFFC.
            text[at] = c.unicode() < ' ' ? QChar(0xFFFC) : c;
        }
    });
    return text;
}

// ---------------------------------------------------------------------------
class THtmlLinkAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Start and Url are kept so that Matches can tell whether the item at this index is still this
    // link after the page changes.
    THtmlLinkAccessible(THtmlPane* pane, int index, const THtmlFocusItem& item)
        : FPane(pane)
        , FIndex(index)
        , FStart(item.Start)
        , FUrl(item.Url)
        , FName(Win1252ToQString(item.Text))
    {
    }

    bool Matches(const THtmlFocusItem& item) const { return item.Start == FStart && item.Url == FUrl; }

    // The QPointer goes null when the pane is destroyed, which makes the interface invalid.
    bool isValid() const override { return !FPane.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FPane ? FPane->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FPane.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return FName;
        case QAccessible::Value:
        case QAccessible::Description:
            return Win1252ToQString(FUrl);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!FPane)
            return {};
        // Index and list are checked again on each call; if the page now has fewer items, the rect
        // is empty.
        const std::vector<THtmlFocusItem> items = FPane->FocusItems();
        if (FIndex >= static_cast<int>(items.size()))
            return {};
        QRect area;
        // A link that wraps over lines has one box per piece, and the rect is their union.
        for (const QRect& box : items[static_cast<size_t>(FIndex)].Boxes)
            area |= box;
        // Boxes are in document coordinates; the margin is added and the scroll subtracted. With
        // margin 10 and horizontal scroll 30, a box at x 100 lands at panel x 80.
        const QPoint panel(FPane->MarginWidth() - FPane->HScrollPosition(), -FPane->VScrollPosition());
        return QRect(FPane->PaintPanel()->mapToGlobal(area.topLeft() + panel), area.size());
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.linked = true;
        // Focused only when the pane has keyboard focus and this index is its focused item.
        state.focused = FPane && FPane->hasFocus() && FPane->FocusedItem() == FIndex;
        if (FPane) {
            const QRect visible(FPane->PaintPanel()->mapToGlobal(QPoint(0, 0)), FPane->PaintPanel()->size());
            // An empty rect from a stale index never intersects, so it reads as offscreen.
            state.offscreen = !visible.intersects(rect());
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return { pressAction(), setFocusAction() }; }
    void doAction(const QString& name) override
    {
        if (!FPane)
            return;
        // Press follows the link; setFocus only moves the pane's focus to this item.
        if (name == pressAction())
            FPane->FollowFocusItem(FIndex);
        else if (name == setFocusAction())
            FPane->SetFocusedItem(FIndex);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        return name == pressAction() ? QStringList { QStringLiteral("Return") } : QStringList {};
    }

private:
    QPointer<THtmlPane> FPane;
    int FIndex;
    int FStart;
    std::string FUrl;
    QString FName;
};

// ---------------------------------------------------------------------------
class THtmlPaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit THtmlPaneAccessible(THtmlPane* pane)
        : QAccessibleWidget(pane, QAccessible::Document)
    {
    }
    ~THtmlPaneAccessible() override
    {
        // At the end of the run the cache deletes every interface itself.
        if (!QCoreApplication::instance())
            return;
        // Deletes every link interface this pane registered, by its id.
        for (const auto& [index, id] : FLinks)
            QAccessible::deleteAccessibleInterface(id);
    }

    THtmlPane* Pane() const { return static_cast<THtmlPane*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        // With no accessible name set, the page title names the document.
        if (t == QAccessible::Name && Pane()->accessibleName().isEmpty())
            return Win1252ToQString(Pane()->PageTitle());
        return QAccessibleWidget::text(t);
    }

    // Children: the page's links and form controls.
    int childCount() const override { return static_cast<int>(Pane()->FocusItems().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<THtmlFocusItem> items = Pane()->FocusItems();
        if (index < 0 || index >= static_cast<int>(items.size()))
            return nullptr;
        const THtmlFocusItem& item = items[static_cast<size_t>(index)];
        // Controls are real widgets, so their interfaces come from the widgets, and only links are
        // cached.
        if (item.Control)
            return QAccessible::queryAccessibleInterface(item.Control);
        auto cached = FLinks.find(index);
        if (cached != FLinks.end()) {
            // The id may already be deleted, in which case accessibleInterface gives null; a live
            // one is reused only if it still matches the item.
            auto* link = static_cast<THtmlLinkAccessible*>(QAccessible::accessibleInterface(cached->second));
            if (link && link->Matches(item))
                return link;
            // A stale interface is unregistered before a new one takes its index.
            QAccessible::deleteAccessibleInterface(cached->second);
            FLinks.erase(cached);
        }
        auto* link = new THtmlLinkAccessible(Pane(), index, item);
        // Registering hands ownership to Qt's cache; FLinks keeps the id so that the destructor
        // and later lookups can find it.
        FLinks[index] = QAccessible::registerAccessibleInterface(link);
        return link;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // A linear search through child(), which can create and register link interfaces on the
        // way.
        const int count = childCount();
        for (int i = 0; i < count; ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        // A FocusedItem below zero means no item has focus.
        return Pane()->hasFocus() && Pane()->FocusedItem() >= 0 ? child(Pane()->FocusedItem()) : nullptr;
    }
    // The first child in document order whose screen rect holds the point wins when boxes overlap.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int count = childCount();
        for (int i = 0; i < count; ++i)
            if (QAccessibleInterface* item = child(i); item && item->rect().contains(x, y))
                return item;
        return nullptr;
    }

    // Text: offsets are document character indices.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // There is at most one selection, and only when it is non-empty.
        if (selectionIndex == 0 && Pane()->SelEnd() > Pane()->SelStart()) {
            *startOffset = Pane()->SelStart();
            *endOffset = Pane()->SelEnd();
        }
    }
    int selectionCount() const override { return Pane()->SelEnd() > Pane()->SelStart() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { setSelection(0, 0, 0); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        // A pane that forbids selection ignores these requests.
        if (Pane()->NoSelect())
            return;
        const int length = characterCount();
        // The offsets are put in order and clamped: (50, 20) with 40 characters gives SelB 20 and
        // SelE 40.
        Pane()->SectionList().SelB = std::clamp(std::min(startOffset, endOffset), 0, length);
        Pane()->SectionList().SelE = std::clamp(std::max(startOffset, endOffset), 0, length);
        Pane()->PaintPanel()->update();
    }
    int cursorPosition() const override { return Pane()->CaretPos(); }
    // The caret cannot be moved from here; the request only scrolls the character into view.
    void setCursorPosition(int position) override { Pane()->ScrollCharIntoView(position); }
    QString text(int startOffset, int endOffset) const override
    {
        // The whole page string is rebuilt on each call.
        const QString all = PageCharacters(*Pane());
        startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        // The end is clamped to at least the start, so (10, 5) gives an empty string.
        endOffset = std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return Pane()->DocumentLength(); }
    QRect characterRect(int offset) const override
    {
        int x = 0;
        int y = 0;
        // Offsets that CharIndexToXY cannot place give an empty rect.
        if (!Pane()->SectionList().CharIndexToXY(offset, x, y))
            return {};
        const QPoint panel(x + Pane()->MarginWidth() - Pane()->HScrollPosition(), y - Pane()->VScrollPosition());
        // A caret-like rect one pixel wide and one default line high.
        const int height = MulDivLineHeight();
        return QRect(Pane()->PaintPanel()->mapToGlobal(panel), QSize(1, height));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint panel = Pane()->PaintPanel()->mapFromGlobal(point);
        TCharHit hit;
        // This undoes the mapping in characterRect: panel point to document coordinates.
        return Pane()->SectionList().CharIndexAt(panel.x() - Pane()->MarginWidth() + Pane()->HScrollPosition(),
            panel.y() + Pane()->VScrollPosition(), hit);
    }
    void scrollToSubstring(int startIndex, int) override { Pane()->ScrollCharIntoView(startIndex); }
    // There are no text attributes; the range is empty at the offset.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    // Points to pixels at 96 per 72; a size of 12 gives 16.
    int MulDivLineHeight() const { return Pane()->DefFontSize() * 96 / 72; }
    // Index to registered id; mutable because child() is const yet fills the cache.
    mutable std::map<int, QAccessible::Id> FLinks;
};

QAccessibleInterface* HtmlAccessibleFactory(const QString& key, QObject* object)
{
    // Only the pane's class key yields an interface; other keys fall through to other factories.
    if (key == QLatin1String("THtmlPane"))
        if (auto* pane = qobject_cast<THtmlPane*>(object))
            return new THtmlPaneAccessible(pane);
    return nullptr;
}

} // namespace

void InstallHtmlAccessibility()
{
    // The static's initializer runs the lambda once, so repeated calls install the factory only
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(HtmlAccessibleFactory);
        return true;
    }();
    (void)installed;
}
