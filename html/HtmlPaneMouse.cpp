// The viewer's input: link tracking, selection, link clicks, word selection,
// auto-scroll, the keyboard and posted form submissions.

#include "html/HtmlPane.h"

#include "platform/Paths.h"

#include <QCursor>
#include <QKeyEvent>

namespace {

// The fragment kept from a link, '#' included, is cut to this many characters.
constexpr int MaxAnchorLength = 255;
// The extension is cut to five characters after upper-casing, which is exactly the length of
// ".HTML" and ".JPEG".
constexpr int MaxExtensionLength = 5;
// A pointer more than this many pixels beyond the top or bottom edge scrolls FastAutoScrollFactor
// times faster than one just outside it.
constexpr int FastAutoScrollDistance = 15;
constexpr int FastAutoScrollFactor = 8;

// Letters and digits of Windows-1252, accented letters included; the
// multiplication and division signs are not.
bool IsWordChar(unsigned char c)
{
    // Bytes 128 to 191, the underscore and all punctuation end a word, so "a_b" is selected as two
    // words.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
        || (c >= 192 && c != 215 && c != 247);
}

} // namespace

// Both outputs are cleared before the query, so callers see no control and no link on a miss. A
// true result can carry a form control instead of a link.
bool THtmlPane::LinkAtPoint(int x, int y, TObject*& formControl, std::unique_ptr<TUrlTarget>& link)
{
    formControl = nullptr;
    link.reset();
    return FSectionList.LinkAt(DocX(x), DocY(y), formControl, link);
}

void THtmlPane::DocMouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    // 1.
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
    // Kept in pane coordinates because AutoScrollTick reads it later and maps it back to the
    // panel. It is stored before any early return, so the timer always sees the latest pointer
    // position.
    FLastMouse = FPaintPanel->mapTo(this, QPoint(x, y));
    // 2. to 4.
    std::string url;
    std::string target;
    TObject* formControl = nullptr;
    std::unique_ptr<TUrlTarget> link;
    int imageX = 0;
    int imageY = 0;
    // The order of precedence is link or form control, then image, then text. Both links and
    // controls get the hand cursor, but only a plain link fills url.
    if (LinkAtPoint(x, y, formControl, link)) {
        FPaintPanel->setCursor(HtmlCursor(crHandPoint));
        if (!formControl && link) {
            url = link->Url;
            target = link->Target;
        }
    } else if (TImageObj* image
        = (OnImageClick || OnImageOver) ? FSectionList.ImageAt(DocX(x), DocY(y), imageX, imageY) : nullptr) {
        // The image lookup is skipped unless a handler needs it.
        FPaintPanel->setCursor(Qt::ArrowCursor);
        if (OnImageOver)
            OnImageOver(this, image, shift, imageX, imageY);
    } else {
        TCharHit hit;
        const int index = FSectionList.CharIndexAt(DocX(x), DocY(y), hit);
        const bool overText = index >= 0 && !hit.BeyondEnd && !hit.BeforeText;
        // Over a character the panel takes the pane's own cursor; beyond line ends, before text or
        // outside any text it shows the arrow.
        FPaintPanel->setCursor(overText ? cursor() : QCursor(Qt::ArrowCursor));
    }
    // 5.
    if (url != FURL) {
        FURL = url;
        FTarget = target;
        if (OnHotSpotCovered)
            OnHotSpotCovered(this, url);
    }
    // 6. and 7.
    if (!FSelecting)
        return;
    // Once started, the timer runs until AutoScrollTick sees the pointer back inside or DocMouseUp
    // clears the flag.
    if (!FAutoScrolling && (y <= 0 || y > height())) {
        FAutoScrolling = true;
        FAutoScrollTimer.start();
    }
    // With FNoSelect set, auto-scroll still runs but the selection is not extended.
    if (!FNoSelect)
        ExtendSelectionTo(x, y);
}

void THtmlPane::DocMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
    setFocus();
    // SelectWordAt reads this flag. The release that follows a link sets it, and the double-click
    // event does not pass through here, so double-clicking a link selects no word.
    FLinkClicked = false;
    // The mouse takes over from the keyboard: Enter no longer follows the
    // link Tab reached.
    if (FFocusedItem >= 0) {
        FFocusedItem = -1;
        FPaintPanel->update();
    }
    if (button != Qt::LeftButton)
        return;
    // Set even when the press hits no character. DocMouseUp follows a link only if the press began
    // on this panel.
    FMouseDownOverDoc = true;
    FSelecting = true;
    TCharHit hit;
    // A negative anchor leaves FSelecting true, but ExtendSelectionTo then returns at once.
    FSelAnchor = FSectionList.CharIndexAt(DocX(x), DocY(y), hit);
    if (FSelAnchor < 0)
        return;
    // A repaint is needed only to erase a previous non-empty selection.
    if (FSectionList.SelE > FSectionList.SelB)
        FPaintPanel->update();
    // The selection collapses to an empty range at the anchor, and the caret moves there.
    FSectionList.SelB = FSectionList.SelE = FCaretPos = FSelAnchor;
}

void THtmlPane::ExtendSelectionTo(int x, int y)
{
    if (!FSelecting || FSelAnchor < 0)
        return;
    // Clamping to the pane's height makes a drag above or below the control pick the characters at
    // the top or bottom edge.
    y = std::clamp(y, 0, height());
    TCharHit hit;
    const int index = FSectionList.CharIndexAt(DocX(x), DocY(y), hit);
    // The range always runs from the lower index to the higher one: anchor 40 and index 25 give
    // SelB 25 and SelE 40. Staying on the caret's character causes no repaint.
    if (index != FCaretPos && index >= 0 && !FNoSelect) {
        FSectionList.SelB = std::min(FSelAnchor, index);
        FSectionList.SelE = std::max(FSelAnchor, index);
        FPaintPanel->update();
    }
    // The caret follows the pointer even when selection is disabled.
    if (index >= 0)
        FCaretPos = index;
}

void THtmlPane::DocMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // 1. and 2.
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
    TImageObj* image = nullptr;
    int imageX = 0;
    int imageY = 0;
    // The image is looked up only when a handler will use it. OnImageClick fires for every button,
    // before the right-click handling.
    if (OnImageClick || OnRightClick)
        image = FSectionList.ImageAt(DocX(x), DocY(y), imageX, imageY);
    if (OnImageClick && image)
        OnImageClick(this, image, button, shift, imageX, imageY);
    TObject* formControl = nullptr;
    std::unique_ptr<TUrlTarget> link;
    // 3.
    if (button == Qt::RightButton && OnRightClick) {
        TRightClickParameters parameters;
        if (image) {
            parameters.ClickedImage = image;
            parameters.ImageClickX = imageX;
            parameters.ImageClickY = imageY;
        }
        if (LinkAtPoint(x, y, formControl, link) && !formControl && link) {
            parameters.LinkURL = link->Url;
            parameters.LinkTarget = link->Target;
        }
        OnRightClick(this, parameters);
    }
    // A right click never selects and never follows a link.
    if (button == Qt::RightButton) {
        if (ReaderMenuEnabled)
            ShowReaderMenu(FPaintPanel->mapToGlobal(QPoint(x, y)));
        return;
    }
    // 4.
    if (button != Qt::LeftButton)
        return;
    // The last extension uses the release point and must come before FSelecting is cleared,
    // because ExtendSelectionTo does nothing without it.
    ExtendSelectionTo(x, y);
    FSelecting = false;
    FAutoScrolling = false;
    FAutoScrollTimer.stop();
    // After a double click, the first release has already cleared this flag, so the second release
    // follows no link.
    if (!FMouseDownOverDoc)
        return;
    FMouseDownOverDoc = false;
    // A non-empty selection means the mouse was dragged, so the release is not a link click.
    if (FSectionList.SelB < FSectionList.SelE || !LinkAtPoint(x, y, formControl, link))
        return;
    // An image button hears where its image was clicked and submits its form.
    if (auto* control = dynamic_cast<TSectionControl*>(formControl)) {
        if (FSectionList.ImageAt(DocX(x), DocY(y), imageX, imageY))
            control->ImageClick(imageX, imageY);
        return;
    }
    if (!link)
        return;
    // FollowLink reads the clicked link from FURL and FTarget.
    FURL = link->Url;
    FTarget = link->Target;
    FLinkClicked = true;
    FollowLink();
}

bool THtmlPane::LinkClickHandled()
{
    // With no handler, or one that leaves this false, the viewer follows the link itself.
    bool handled = false;
    if (OnHotSpotClick)
        OnHotSpotClick(this, FURL, handled);
    return handled;
}

void THtmlPane::FollowLink()
{
    // 1. and 2.
    if (LinkClickHandled())
        return;
    // Captured before any jump, so the history entry records the position being left.
    const int state = GetScrollState();
    std::string s = FURL;
    // 3.
    if (!s.empty() && s.front() == '#') {
        if (JumpToAnchor(s))
            AddHistoryEntry(FShownFile, FTitle, FShownFileKind, state);
        return;
    }
    // 4.
    std::string destination;
    // For example "page.htm#intro" splits into s "page.htm" and destination "#intro".
    if (const size_t hash = s.find('#'); hash != std::string::npos) {
        destination = s.substr(hash, MaxAnchorLength);
        s.erase(hash);
    }
    // 5. to 8.
    const QString path = ExpandLinkName(s);
    // For example "pic.jpeg" gives ".JPEG". Extensions outside the two lists below, or none, make
    // the link do nothing.
    const QString ext = ExtractFileExt(path).toUpper().left(MaxExtensionLength);
    if (ext == QLatin1String(".HTM") || ext == QLatin1String(".HTML")) {
        // A different HTML file is loaded with its fragment appended; the same file only jumps to
        // the fragment.
        if (path != FShownFile)
            LoadHtmlFile(path + Win1252ToQString(destination));
        else if (JumpToAnchor(destination))
            AddHistoryEntry(FShownFile, FTitle, KindHtml, state);
    } else if (ext == QLatin1String(".BMP") || ext == QLatin1String(".GIF") || ext == QLatin1String(".JPG")
        || ext == QLatin1String(".JPEG") || ext == QLatin1String(".PNG")) {
        LoadImageFile(path);
    }
}

void THtmlPane::SelectWordAt(int x, int y)
{
    // Nothing is selected when selection is off, while the document is being processed, or right
    // after a link click.
    if (FNoSelect || FProcessing || FLinkClicked)
        return;
    TCharHit hit;
    int index = FSectionList.CharIndexAt(DocX(x), DocY(y), hit);
    if (index < 0)
        return;
    // The query rounds to the nearer character boundary: a point in the
    // right half of a character reports the index after it.
    if (hit.CaretX > DocX(x) && index > 0)
        --index;
    FCaretPos = index;
    int cx = 0;
    int cy = 0;
    // The character must lie on the line that was hit; otherwise nothing is selected.
    if (!FSectionList.CharIndexToXY(index, cx, cy) || cy != hit.LineTop)
        return;
    char ch = 0;
    TSectionBase* owner = nullptr;
    if (!FSectionList.CharAtIndex(index, ch, owner) || !IsWordChar(static_cast<unsigned char>(ch)))
        return;
    // A word never crosses into another section, because every character must have the same owner
    // as the clicked one.
    auto wordCharAt = [&](int i) {
        char c = 0;
        TSectionBase* other = nullptr;
        return FSectionList.CharAtIndex(i, c, other) && other == owner && IsWordChar(static_cast<unsigned char>(c));
    };
    // For example, in "foo bar" with index 5 on 'a', first walks back to 4, last forward to 6, and
    // the selection becomes the half-open range 4 to 7.
    int first = index;
    while (first > 0 && wordCharAt(first - 1))
        --first;
    int last = index;
    // The forward walk stops when CharAtIndex fails past the end or the character is not part of
    // the word.
    while (wordCharAt(last + 1))
        ++last;
    FSectionList.SelB = first;
    FSectionList.SelE = last + 1;
    FPaintPanel->update();
}

// ---------------------------------------------------------------------------
// Auto-scroll: while the button is held above or below the control.

int THtmlPane::AutoScrollStep(int y) const
{
    // With SmallChange 16: y -20 gives -128, y -5 gives -16, height+30 gives 128, and height+1 to
    // height+15 gives 16.
    const int small = FVScrollBar->SmallChange;
    if (y < -FastAutoScrollDistance)
        return -FastAutoScrollFactor * small;
    if (y <= 0)
        return -small;
    if (y > height() + FastAutoScrollDistance)
        return FastAutoScrollFactor * small;
    return small;
}

void THtmlPane::AutoScrollTick()
{
    const int y = FLastMouse.y();
    // The timer stops itself once the pointer is back inside or DocMouseUp has cleared the flag.
    if (!FAutoScrolling || (y > 0 && y <= height())) {
        FAutoScrolling = false;
        FAutoScrollTimer.stop();
        return;
    }
    // The minimum is applied first, then the maximum, so a negative MaxVScroll still gives 0.
    const int position = std::max(0, std::min(VScrollPosition() + AutoScrollStep(y), MaxVScroll()));
    // The bar and the section list are moved together, as in MoveVertically, but the whole panel
    // is repainted rather than scrolled.
    FVScrollBar->SetPosition(position);
    FSectionList.SetScrollOffset(position);
    const QPoint panelPoint = FPaintPanel->mapFrom(this, FLastMouse);
    // The selection grows as the text slides under the still pointer.
    ExtendSelectionTo(panelPoint.x(), panelPoint.y());
    FPaintPanel->update();
}

// ---------------------------------------------------------------------------
// Keyboard

void THtmlPane::keyPressEvent(QKeyEvent* event)
{
    // The reader gets every key first; a key it handles is not scrolled.
    if (ReaderKeyPress(event))
        return;
    const int position = VScrollPosition();
    switch (event->key()) {
    case Qt::Key_PageUp:
        // MoveVertically clamps, so PageUp at the top does nothing.
        MoveVertically(position - FVScrollBar->LargeChange);
        break;
    case Qt::Key_PageDown:
        MoveVertically(position + FVScrollBar->LargeChange);
        break;
    case Qt::Key_End:
        // FDocHeight is clamped down to MaxVScroll by MoveVertically.
        MoveVertically(FDocHeight);
        break;
    case Qt::Key_Home:
        MoveVertically(0);
        break;
    case Qt::Key_Up:
        MoveVertically(position - FVScrollBar->SmallChange);
        break;
    case Qt::Key_Down:
        MoveVertically(position + FVScrollBar->SmallChange);
        break;
    case Qt::Key_Left:
        SetHorizontal(std::max(0, FHScrollBar->value() - FHScrollBar->singleStep()));
        FPaintPanel->update();
        break;
    case Qt::Key_Right:
        SetHorizontal(
            std::min(std::max(0, FHMax - FPaintPanel->width()), FHScrollBar->value() + FHScrollBar->singleStep()));
        FPaintPanel->update();
        break;
    default:
        // Other keys go to the base class and are not accepted here.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void THtmlPane::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The border colour depends on focus for the focused style, so it is refreshed on each focus
    // change.
    DrawBorder();
    if (FFocusedItem >= 0)
        FPaintPanel->update(); // the focus rectangle shows again
}

void THtmlPane::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    DrawBorder();
    if (FFocusedItem >= 0)
        FPaintPanel->update();
}

// ---------------------------------------------------------------------------
// Forms

void THtmlPane::SubmitForm(const std::string& action, const std::string& target, const std::string& encType,
    const std::string& method, std::unique_ptr<TStringList> results)
{
    // Without a handler the results are dropped when the unique_ptr is destroyed.
    if (!FOnFormSubmit)
        return;
    // Submits are queued in order; each posted call takes exactly one from the front.
    FPendingSubmits.push_back({ action, target, encType, method, std::move(results) });
    // Reported from the event loop, after the form's own mouse or key call.
    QMetaObject::invokeMethod(this, &THtmlPane::PostedSubmit, Qt::QueuedConnection);
}

void THtmlPane::PostedSubmit()
{
    if (FPendingSubmits.empty())
        return;
    TPendingSubmit submit = std::move(FPendingSubmits.front());
    FPendingSubmits.erase(FPendingSubmits.begin());
    // The handler is checked again because it may have been cleared between posting and delivery.
    if (FOnFormSubmit)
        FOnFormSubmit(this, submit.Action, submit.Target, submit.EncType, submit.Method, std::move(submit.Results));
}

void THtmlPane::FormControlEntered(int y)
{
    const int position = VScrollPosition();
    // y is a document position. With position 100 and panel height 400, y from 100 to 480 needs no
    // scroll; y 900 scrolls to 700, centring the control.
    if (y >= position && y <= position + FPaintPanel->height() - 20)
        return;
    SetVScrollPosition(y - FPaintPanel->height() / 2);
    update();
}
