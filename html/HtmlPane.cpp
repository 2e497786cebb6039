// The viewer control: construction, properties, loading, layout, scroll-bar
// arrangement, anchors and history.

#include "html/HtmlPane.h"

#include "html/HtmlAccessible.h"
#include "html/HtmlForms.h"
#include "html/HtmlImageCache.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QCursor>
#include <QResizeEvent>

#include <utility>

namespace {

// The part of a loaded name after '#' is cut to this many characters before it is used as an
// anchor.
constexpr int MaxAnchorLength = 255;
// The generated one-image page for LoadImageFile is cut to this many characters.
constexpr int MaxImagePageLength = 255;
// SetDefFontSize raises smaller sizes to this value.
constexpr int MinFontSize = 6;
// SetMarginHeight and SetMarginWidth ignore values outside 0..MaxMargin.
constexpr int MaxMargin = 50;
// SetImageCacheCount clamps into 0..MaxImageCacheCount before handing the value to
// BitmapList().SetMaxAge.
constexpr int MaxImageCacheCount = 20;

// The hourglass for the length of a scope; the previous cursor comes back
// also when the scope is left by an exception.
class TBusyCursor {
public:
    // Qt stacks override cursors, so each construction pushes one and its destructor pops exactly
    // that one; copying is deleted so the pop cannot happen twice.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

std::string TrimmedServerRoot(const std::string& value)
{
    std::string root = TrimSpaces(value);
    if (!root.empty() && root.back() == '\\')
        root.pop_back();
    return root;
}

} // namespace

// crHandPoint maps to the pointing hand; every other value maps to the I-beam.
QCursor HtmlCursor(THtmlCursor cursor)
{
    return QCursor(cursor == crHandPoint ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

// Each reference member (FSectionList, FNameList and the three history lists) is bound to the
// object held by the matching owning pointer created just before it in the list.
THtmlPane::THtmlPane(QWidget* parent)
    : QWidget(parent)
    , FBorderPanel(new TBorderBox(this, this))
    , FPaintPanel(new TPaintPanel(this, this))
    , FVScrollBar(new T32ScrollBar(this))
    , FHScrollBar(new QScrollBar(Qt::Horizontal, this))
    , FDocument(std::make_unique<TSectionList>(this))
    , FNames(std::make_unique<TStringList>())
    , FFiles(std::make_unique<TStringList>())
    , FPositions(std::make_unique<TFreeList>())
    , FTitles(std::make_unique<TStringList>())
    , FSectionList(*FDocument)
    , FNameList(*FNames)
    , FHistory(*FFiles)
    , FPositionHistory(*FPositions)
    , FTitleHistory(*FTitles)
{
    setFocusPolicy(Qt::StrongFocus);
    InstallHtmlAccessibility();
    setCursor(HtmlCursor(crIBeamText));
    // The border panel covers the whole control, so it lets mouse events through to the paint
    // panel and scroll bars beneath it.
    FBorderPanel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // All document painting goes through the paint panel, which hands its painter and dirty area
    // to PaintDocument.
    FPaintPanel->OnPaint = [this](QPainter& canvas, const QRect& area) { PaintDocument(canvas, area); };
    FPaintPanel->setAutoFillBackground(false);
    // Animated images draw onto the paint panel.
    FSectionList.Animations.SetSurface(FPaintPanel);

    // Both the control's own SmallChange and Qt's single step are set to the same 16 pixels;
    // LargeChange is set later in ArrangeScrollBars from the panel height.
    FVScrollBar->SmallChange = 16;
    FVScrollBar->setSingleStep(16);
    FVScrollBar->setFocusPolicy(Qt::NoFocus);
    FVScrollBar->hide();
    // actionTriggered fires only for user actions on the bar, so the programmatic moves made by
    // ScrollToY do not call back into VScrollAction.
    connect(FVScrollBar, &QScrollBar::actionTriggered, this, &THtmlPane::VScrollAction);

    FHScrollBar->setSingleStep(15);
    FHScrollBar->setFocusPolicy(Qt::NoFocus);
    FHScrollBar->setRange(0, 0);
    FHScrollBar->hide();
    // SetHorizontal blocks this signal, so only moves made by the user reach HScrollMoved.
    connect(FHScrollBar, &QScrollBar::valueChanged, this, &THtmlPane::HScrollMoved);

    // This width serves both as the vertical bar's width and as the horizontal bar's height in
    // ArrangeScrollBars and LayoutDocument.
    FScrollWidth = FVScrollBar->sizeHint().width();

    // A page background colour reaches the panel through its palette's Window role.
    FSectionList.OnBackgroundChange = [this](TColor color) {
        QPalette palette = FPaintPanel->palette();
        palette.setColor(QPalette::Window, ToQColor(color));
        FPaintPanel->setPalette(palette);
    };
    // Image sources are resolved like links, then turned back into Windows-1252 bytes for the
    // image loader.
    FSectionList.ImageContext.ExpandImageName
        = [this](const std::string& source) { return QStringToWin1252(ExpandLinkName(source)); };
    FSectionList.SetDefaults(FFontName, FPreFontName, FBackground, FHotSpotColor, FFontColor, FFontSize);
    InstallFormFactories(*this);

    FAutoScrollTimer.setInterval(100);
    connect(&FAutoScrollTimer, &QTimer::timeout, this, &THtmlPane::AutoScrollTick);

    // Starts at 150x150 with the border panel over the whole control, and arranges the bars for
    // the empty document.
    resize(150, 150);
    FBorderPanel->setGeometry(rect());
    ArrangeScrollBars();
}

THtmlPane::~THtmlPane()
{
    // Sections may hold window controls that are children of the panel:
    // the document goes first.
    FSectionList.Clear();
}

// ---------------------------------------------------------------------------
// Loading

void THtmlPane::LoadHtmlFile(const QString& name) { LoadFile(name, KindHtml); }
void THtmlPane::LoadTextFile(const QString& name) { LoadFile(name, KindText); }
void THtmlPane::LoadImageFile(const QString& name) { LoadFile(name, KindImage); }

// The view state is captured before loading, so the history entry describes the page being left.
// No entry is added when the same file of the same kind is loaded again, or when LoadDocument
// throws, because the exception passes by AddHistoryEntry.
void THtmlPane::LoadFile(const QString& name, TFileKind kind)
{
    if (FProcessing || name.isEmpty())
        return;
    const QString oldFile = FShownFile;
    const std::string oldTitle = FTitle;
    const int oldKind = FShownFileKind;
    const int oldState = GetScrollState();
    LoadDocument(name, kind);
    if (FShownFile != oldFile || FShownFileKind != oldKind)
        AddHistoryEntry(oldFile, oldTitle, oldKind, oldState);
}

// Called before an HTML file is parsed and when the document is cleared.
void THtmlPane::TerminateSound()
{
    if (OnSoundRequest)
        OnSoundRequest(std::string(), 0, true);
}

// Unlike ApplyFontChange and ApplyColorChange, this hands over the viewer's own colours, so any
// colours the previous page chose are dropped.
void THtmlPane::GiveDefaults()
{
    FSectionList.SetDefaults(FFontName, FPreFontName, FBackground, FHotSpotColor, FFontColor, FFontSize);
}

// Splits the name at the first '#': the part before it is the file, the part after it is the
// anchor jumped to after layout. For example, "page.htm#Top" loads page.htm and then looks up TOP.
void THtmlPane::LoadDocument(const QString& name, TFileKind kind)
{
    // 1. to 3.
    TBusyCursor hourglass;
    QString fileName = name;
    std::string destination;
    const int hash = name.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        destination = QStringToWin1252(name.mid(hash + 1).left(MaxAnchorLength));
        fileName = name.left(hash);
    }
    // MetaCallback may set a refresh delay while the page is parsed, so a delay left from the
    // previous page must not be reported for this one.
    FRefreshDelay = 0;
    // While this flag is set, LoadFile, ClearDocument, Reformat and most property setters return
    // without doing anything.
    SetProcessing(true);

    // 4. Nothing is cleared before the file is known to exist.
    if (!FileSystem().FileExists(fileName)) {
        // There is no scope object yet, so the flag is dropped by hand before throwing; otherwise
        // the viewer would stay busy for good.
        SetProcessing(false);
        throw EInOutError(QStringLiteral("Can't locate file: ") + fileName);
    }

    // 5.
    FSectionList.Clear();
    BitmapList().Age();
    GiveDefaults();
    FNameList.Clear();
    // Caret, selection anchor and focused item are offsets in the old document and are reset with
    // it.
    FCaretPos = 0;
    FSelAnchor = -1;
    FFocusedItem = -1;

    const QString previous = FShownFile;
    // The full name becomes FShownFile and is the image path of the one-image page.
    const QString fullName = ExpandFileName(fileName, FileSystem().CurrentFolder());
    THtmlParseResult result;
    // Runs both after a successful parse and from the catch block. In either case the name, title,
    // layout and processing flag are updated before any exception goes on to the caller.
    auto finish = [&]() {
        // 7. to 10.
        FShownFile = fullName;
        FShownFileKind = kind;
        FTitle = result.Title;
        FBase = result.Base;
        FBaseTarget = result.BaseTarget;
        FSectionList.BackgroundImage();
        LayoutDocument();
        // Another file opens at its top when it has no anchor of that name,
        // not at the offset of the page left behind.
        const bool jumped = !destination.empty() && JumpToAnchor(destination);
        if (!jumped && FShownFile != previous) {
            ScrollToY(0);
            SetHorizontal(0);
        }
        FPaintPanel->update();
        SetProcessing(false);
    };
    try {
        // 6.
        switch (kind) {
        case KindHtml:
            // Any sound of the page being replaced is stopped before the new page is parsed.
            TerminateSound();
            // META tags met during the parse are passed to MetaCallback, which may record a
            // refresh.
            result = ParseHtmlFile(FSectionList, FNameList, fileName, OnInclude, OnSoundRequest,
                [this](const std::string& httpEq, const std::string& metaName, const std::string& content) {
                    MetaCallback(httpEq, metaName, content);
                });
            break;
        case KindText:
            result = ParseTextFile(FSectionList, FNameList, fileName);
            break;
        case KindImage: {
            // The page's one image is named by its full path: a relative name
            // would be taken from the image's own folder a second time.
            const std::string page = ("<img src=\"" + QStringToWin1252(fullName) + "\">").substr(0, MaxImagePageLength);
            result = ParseHtmlBuffer(FSectionList, FNameList, page.data(), page.size(), OnInclude);
            break;
        }
        }
    } catch (...) {
        // The refresh report after finish is skipped on this path, so a page that failed to parse
        // triggers no OnMetaRefresh.
        finish();
        throw;
    }
    finish();

    // 11. Reported once the load is over.
    if (FRefreshDelay > 0 && OnMetaRefresh)
        OnMetaRefresh(this, FRefreshDelay, FRefreshURL);
}

// OnMeta sees every tag. A refresh is recorded only when OnMetaRefresh is set and http-equiv is
// "refresh" in any case. For "5; URL=next.htm" the delay is 5 and FRefreshURL becomes "next.htm".
// Content without a semicolon, or with a delay below 1, is ignored; a later qualifying tag
// overwrites an earlier one.
void THtmlPane::MetaCallback(const std::string& HttpEq, const std::string& Name, const std::string& Content)
{
    if (OnMeta)
        OnMeta(HttpEq, Name, Content);
    if (!OnMetaRefresh || LowerCase1252(HttpEq) != "refresh")
        return;
    int delay = -1;
    const size_t semicolon = Content.find(';');
    if (semicolon != std::string::npos) {
        bool ok = false;
        // A part that is not a whole number leaves the delay at -1, so the tag is ignored.
        const int value = QString::fromLatin1(TrimSpaces(Content.substr(0, semicolon)).c_str()).toInt(&ok);
        delay = ok ? value : -1;
    }
    // Lower-casing keeps each Windows-1252 byte in place, so the offset found in the lowered copy
    // indexes the original Content.
    const size_t url = LowerCase1252(Content).find("url=");
    if (delay >= 1 && url != std::string::npos) {
        FRefreshDelay = delay;
        FRefreshURL = Content.substr(url + 4);
    }
}

// Ignored while busy. History, FShownFile and FServerRoot are left as they are; only the document,
// names, base, title and scroll state go.
void THtmlPane::ClearDocument()
{
    if (FProcessing)
        return;
    FSectionList.Clear();
    GiveDefaults();
    FNameList.Clear();
    FBase.clear();
    FBaseTarget.clear();
    FTitle.clear();
    FDocHeight = 0;
    FMaxWidth = 0;
    // The bar goes back to position 0 and an empty range, keeping its page size.
    FVScrollBar->SetParams(0, FVScrollBar->Page(), 0, 0);
    FSectionList.SetScrollOffset(0);
    FVScrollBar->hide();
    FHScrollBar->hide();
    FVScrollBar->resize(FVScrollBar->width(), PanelHeight());
    FCaretPos = 0;
    FSelAnchor = -1;
    FFocusedItem = -1;
    TerminateSound();
    FPaintPanel->update();
}

// OnProcessing is told only about real changes, so setting the same value twice does not notify
// again.
void THtmlPane::SetProcessing(bool value)
{
    if (value == FProcessing)
        return;
    FProcessing = value;
    if (OnProcessing)
        OnProcessing(this, value);
}

// ---------------------------------------------------------------------------
// Layout and scroll bars

void THtmlPane::LayoutDocument()
{
    // The destructor of clearFlag resets FLayingOut even when DoLayout throws.
    FLayingOut = true;
    FMaxWidth = 0;
    struct TClearFlag {
        bool& Flag;
        ~TClearFlag() { Flag = false; }
    } clearFlag { FLayingOut };
    // The width reserves 1 pixel without a border and 3 with one, plus both side margins. It also
    // reserves a scroll-bar width whenever vertical bars are allowed, even if none is shown.
    // Example: width 400, border, margin 10, bar width 17 gives 400-3-20-17 = 360.
    const int allowance = FBorderStyle == THTMLBorderStyle::htNone ? 1 : 3;
    const bool vertical = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
    int available = width() - allowance - 2 * FMarginWidth - (vertical ? FScrollWidth : 0);
    // Layout always gets at least 1 pixel, even in a control narrower than its margins.
    available = std::max(available, 1);
    int widest = 0;
    int chars = 0;
    const int height = FSectionList.DoLayout(FMarginHeight, available, widest, chars);
    FMaxWidth = widest;
    // Example: DoLayout returns 800 with margin 10; FDocHeight is 820 when vertical bars are
    // allowed and 810 otherwise.
    FDocHeight = height + (vertical ? 2 : 1) * FMarginHeight;
    ArrangeScrollBars();
}

void THtmlPane::ArrangeScrollBars()
{
    // 1.
    FMaxWidth = std::min(FMaxWidth, MaxLayoutClipWidth);
    const int border = FBorderStyle == THTMLBorderStyle::htNone ? 0 : 1;
    FPaintPanel->move(border, border);
    const int need = 2 * FMarginWidth + FMaxWidth;
    const int sw = FScrollWidth;
    const int w = width();
    const int h = height();
    const bool canVertical = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
    const bool canHorizontal = FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth;
    // 2. and 3.
    const bool showV = canVertical
        && (FDocHeight >= h - 2 || (FScrollBars == TScrollStyle::ssBoth && FDocHeight >= h - 2 - sw && need > w - sw));
    // A horizontal bar appears when the content is wider than the control, or wider than what a
    // shown vertical bar leaves.
    const bool showH = canHorizontal && (need > w || (showV && need > w - sw));
    // 4.
    const int innerW = showV ? w - sw : w;
    const int panelW = std::max(0, innerW - 2 * border);
    const int panelH = std::max(0, showH ? h - 2 * border - sw : h - 2 * border);
    if (FPaintPanel->size() != QSize(panelW, panelH))
        FPaintPanel->resize(panelW, panelH);
    // 5.
    FHScrollBar->setVisible(showH);
    FHScrollBar->setPageStep(std::max(1, innerW - 20));
    FHScrollBar->setGeometry(border, h - sw - border, std::max(0, innerW - border), sw);
    // The scroll maximum is the content width minus the visible panel. Example: need 900, panelW
    // 383 gives a range of 0..517.
    FHMax = std::max(0, std::max(need, innerW - 2 * border));
    FHScrollBar->setRange(0, std::max(0, FHMax - panelW));
    // 6.
    FVScrollBar->setGeometry(w - sw - border, border, sw, panelH);
    // A page step leaves 16 pixels of the previous view on screen.
    FVScrollBar->LargeChange = std::max(1, panelH - 16);
    FVScrollBar->setVisible(showV);
    // The current position is passed back unchanged, with the range taken from the new document
    // height.
    FVScrollBar->SetParams(FVScrollBar->Position(), panelH + 1, FDocHeight, 0);
}

// Only a width change, outside a load, reflows the document; a height change just rearranges the
// bars. FOldWidth is updated after the reflow.
void THtmlPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FBorderPanel->setGeometry(rect());
    if (width() == FOldWidth || FProcessing) {
        ArrangeScrollBars();
    } else {
        FPaintPanel->EraseBackground = true;
        Reformat();
        FOldWidth = width();
    }
    // A document shorter than the panel goes to the top; otherwise the current position is clamped
    // again to the new maximum.
    if (FDocHeight < PanelHeight())
        ScrollToY(0);
    else
        ScrollToY(VScrollPosition());
    // The horizontal value is clamped to the new range, with signals blocked.
    SetHorizontal(std::min(FHScrollBar->value(), FHScrollBar->maximum()));
}

// Busy from construction to destruction, however the work inside ends.
class THtmlPane::TProcessingScope {
public:
    // SetProcessing(true) does nothing when the flag is already set, but the destructor still
    // clears it; callers therefore check FProcessing before opening a scope. The destructor is
    // noexcept(false), so an exception from OnProcessing can leave it.
    explicit TProcessingScope(THtmlPane& pane) : FPane(pane) { FPane.SetProcessing(true); }
    ~TProcessingScope() noexcept(false) { FPane.SetProcessing(false); }
    TProcessingScope(const TProcessingScope&) = delete;
    TProcessingScope& operator=(const TProcessingScope&) = delete;

private:
    THtmlPane& FPane;
};

// The state names a section and an offset inside it, so after layout the view returns to the same
// text even when section tops moved.
void THtmlPane::LayoutKeepingScrollState()
{
    const int state = GetScrollState();
    LayoutDocument();
    SetScrollState(state);
}

void THtmlPane::Reformat()
{
    if (FProcessing)
        return;
    TProcessingScope busy(*this);
    LayoutKeepingScrollState();
}

// The bar position and the sections' scroll offset are always set together to the same clamped
// value.
void THtmlPane::ScrollToY(int y)
{
    y = std::max(0, std::min(y, MaxVScroll()));
    FVScrollBar->SetPosition(y);
    FSectionList.SetScrollOffset(y);
    FPaintPanel->update();
}

// Nothing is repainted when the clamped value equals the current position.
void THtmlPane::SetVScrollPosition(int y)
{
    const int clamped = std::max(0, std::min(y, MaxVScroll()));
    if (clamped != VScrollPosition())
        ScrollToY(clamped);
}

// Signals are blocked so HScrollMoved is not called. Negative values become 0, and QScrollBar
// clamps the top of the range itself.
void THtmlPane::SetHorizontal(int position)
{
    const QSignalBlocker block(FHScrollBar);
    FHScrollBar->setValue(std::max(0, position));
}

// Packs the section index into the high 16 bits and the offset from that section's base into the
// low 16 bits. Example: index 3, offset 40 gives 3·65536+40 = 196648. Offsets of 65536 or more
// wrap. With no section at the position the result is 0, the same as the very top.
int THtmlPane::GetScrollState() const
{
    TSectionBase* section = nullptr;
    int top = 0;
    int index = 0;
    if (!FSectionList.SectionAt(VScrollPosition(), section, top, index))
        return 0;
    const uint32_t offset = static_cast<uint32_t>(VScrollPosition() - SectionBase(index)) & 0xFFFFu;
    return static_cast<int>((static_cast<uint32_t>(index) << 16) | offset);
}

// Negative states and indexes past the current section count are ignored; ScrollToY clamps
// whatever else overshoots.
void THtmlPane::SetScrollState(int state)
{
    if (state < 0)
        return;
    const int index = state >> 16;
    if (index >= FSectionList.Count())
        return;
    ScrollToY(SectionBase(index) + (state & 0xFFFF));
}

// The top a scroll state counts from: the section's laid-out top (the first
// section's is 0, so that the top margin belongs to it and a view at the very
// top stays there).
int THtmlPane::SectionBase(int index) const { return index == 0 ? 0 : FSectionList.Section(index)->YPosition; }

// A leading '#' is dropped and the rest upper-cased, so "#intro" looks up INTRO. The method
// returns false, leaving the view alone, for an empty name, an unknown name, or an entry whose
// object is not a section.
bool THtmlPane::JumpToAnchor(const std::string& name)
{
    if (name.empty())
        return false;
    const std::string key = UpperCase1252(name.front() == '#' ? name.substr(1) : name);
    const int index = FNameList.IndexOf(Win1252ToQString(key));
    if (index < 0)
        return false;
    auto* marker = dynamic_cast<TSectionBase*>(FNameList.Objects(index));
    if (!marker)
        return false;
    ScrollToY(marker->YPosition);
    SetHorizontal(0);
    FPaintPanel->update();
    return true;
}

// A name starting with a backslash is expanded against the current folder. Drive and UNC paths are
// used as they are, and so is every name when BASE is "dospath" in any case. Other names are
// prefixed with the BASE path or, without BASE, the folder of the shown file.
QString THtmlPane::ExpandLinkName(const std::string& name) const
{
    std::string result = UrlToPathFrom(TrimSpaces(name), FServerRoot);
    if (!result.empty() && result.front() == '\\')
        return ExpandFileName(Win1252ToQString(result), FileSystem().CurrentFolder());
    const bool drive = result.size() >= 2 && result[1] == ':';
    const bool unc = result.rfind("\\\\", 0) == 0;
    if (!drive && !unc && LowerCase1252(FBase) != "dospath") {
        const QString prefix = !FBase.empty() ? Win1252ToQString(UrlToPath(FBase)) : ExtractFilePath(FShownFile);
        return ExpandFileName(prefix + Win1252ToQString(result), FileSystem().CurrentFolder());
    }
    return Win1252ToQString(result);
}

// ---------------------------------------------------------------------------
// History

void THtmlPane::AddHistoryEntry(const QString& oldFile, const std::string& oldTitle, int oldKind, int oldState)
{
    // History is off when the maximum is below 1 or no file is shown.
    if (FHistoryMaxCount < 1 || FShownFile.isEmpty())
        return;
    // Nothing is recorded when file, kind and scroll state are all unchanged.
    if (oldFile == FShownFile && oldKind == FShownFileKind && oldState == GetScrollState())
        return;
    // Entry 0 is the page being left. It is refreshed with the state it had when it was left,
    // since that may differ from when it was added.
    if (FHistory.Count() > 0 && !oldFile.isEmpty()) {
        FHistory.SetString(0, oldFile);
        auto* place = FPositionHistory.ItemAs<PositionObj>(0);
        place->SavedPosition = oldState;
        place->SavedFileKind = oldKind;
        FTitleHistory.SetString(0, Win1252ToQString(oldTitle));
    }
    auto place = std::make_unique<PositionObj>();
    place->SavedPosition = GetScrollState();
    place->SavedFileKind = FShownFileKind;
    FHistory.Insert(0, FShownFile);
    FPositionHistory.Insert(0, place.release());
    FTitleHistory.Insert(0, Win1252ToQString(FTitle));
    // Each call inserts one entry, so dropping the single entry past the maximum keeps the lists
    // at FHistoryMaxCount.
    if (FHistory.Count() > FHistoryMaxCount) {
        FHistory.Delete(FHistoryMaxCount);
        FPositionHistory.Delete(FHistoryMaxCount);
        FTitleHistory.Delete(FHistoryMaxCount);
    }
    if (OnHistoryChange)
        OnHistoryChange(this);
}

// OnHistoryChange fires only when there was something to clear.
void THtmlPane::ClearHistory()
{
    const bool hadEntries = FHistory.Count() > 0;
    FHistory.Clear();
    FPositionHistory.Clear();
    FTitleHistory.Clear();
    if (hadEntries && OnHistoryChange)
        OnHistoryChange(this);
}

// ---------------------------------------------------------------------------
// Properties

void THtmlPane::RelayoutKeepingPosition(bool loadBackground)
{
    // The processing scope closes before the repaint request, so OnProcessing(false) comes first;
    // the hourglass lasts the whole method.
    TBusyCursor hourglass;
    {
        TProcessingScope busy(*this);
        if (FSectionList.Count() > 0) {
            if (loadBackground)
                FSectionList.BackgroundImage();
            LayoutKeepingScrollState();
        }
    }
    FPaintPanel->update();
}

// Every image of every text section is reset and the background image is tried again;
// RelayoutKeepingPosition(true) then loads it.
void THtmlPane::SetViewImages(bool value)
{
    if (value == ViewImages() || FProcessing)
        return;
    FSectionList.ImageContext.ShowImages = value;
    // Images sized while they were off (or on) are measured again.
    for (TObject* item : FSectionList)
        if (auto* section = dynamic_cast<TSection*>(item))
            for (TObject* image : section->Images)
                static_cast<TImageObj*>(image)->ResetImage();
    FSectionList.BackgroundTried = false;
    RelayoutKeepingPosition(true);
}

// The bars and border are redrawn without a new layout.
void THtmlPane::SetBorderStyle(THTMLBorderStyle value)
{
    FBorderStyle = value;
    ArrangeScrollBars();
    DrawBorder();
}

// Negative or unchanged values are ignored. Lowering the maximum clears the whole history; raising
// it keeps the entries.
void THtmlPane::SetHistoryMaxCount(int value)
{
    if (value < 0 || value == FHistoryMaxCount)
        return;
    const bool decrease = value < FHistoryMaxCount;
    FHistoryMaxCount = value;
    if (decrease)
        ClearHistory();
}

// The scroll state is read before the defaults change: new fonts and
// spacing heights no longer match the section tops of the layout on screen,
// and a position read between the two can fall into a gap (and go to the
// top). The page's own colours (BODY TEXT and LINK) stay.
void THtmlPane::ApplyFontChange()
{
    // The current background, link and text colours are passed back in, so only fonts and size
    // change. The state is read only when a relayout will follow.
    const bool relayout = FSectionList.Count() > 0 && !FProcessing;
    const int state = relayout ? GetScrollState() : 0;
    FSectionList.SetDefaults(FFontName, FPreFontName, FSectionList.Background, FSectionList.HotSpotColor,
                             FSectionList.FontColor, FFontSize);
    if (relayout) {
        TProcessingScope busy(*this);
        LayoutDocument();
        SetScrollState(state);
    }
    FPaintPanel->update();
}

// Colours change no metrics: the runs are recoloured and the page repainted.
// A document colour that is still the former default follows the new one;
// one the page chose keeps it.
void THtmlPane::ApplyColorChange(TColor formerFontColor, TColor formerHotSpotColor)
{
    if (FProcessing)
        return; // the next load takes the new defaults
    // Example: the former default was black and the document still uses black, so it takes the new
    // default; a colour the page set itself stays.
    const TColor fontColor = FSectionList.FontColor == formerFontColor ? FFontColor : FSectionList.FontColor;
    const TColor hotSpot = FSectionList.HotSpotColor == formerHotSpotColor ? FHotSpotColor : FSectionList.HotSpotColor;
    FSectionList.SetDefaults(FSectionList.FontName, FSectionList.PreFontName, FSectionList.Background, hotSpot,
                             fontColor, FSectionList.FontSize);
    FPaintPanel->update();
}

void THtmlPane::SetDefFontName(const std::string& value)
{
    // Names are compared without regard to case and stored cut to MaxFontName characters.
    if (LowerCase1252(value) == LowerCase1252(FFontName))
        return;
    FFontName = value.substr(0, TSectionList::MaxFontName);
    ApplyFontChange();
}

void THtmlPane::SetDefPreFontName(const std::string& value)
{
    if (LowerCase1252(value) == LowerCase1252(FPreFontName))
        return;
    FPreFontName = value.substr(0, TSectionList::MaxFontName);
    ApplyFontChange();
}

void THtmlPane::SetDefFontSize(int value)
{
    value = std::max(value, MinFontSize);
    if (value == FFontSize)
        return;
    FFontSize = value;
    ApplyFontChange();
}

void THtmlPane::SetCharSet(int value)
{
    if (value == FCharSet)
        return;
    FCharSet = value;
    ApplyFontChange();
}

void THtmlPane::SetDefFontColor(TColor value)
{
    // The other colour is passed as its own former value, so only the colour changed here is
    // retargeted.
    const TColor former = std::exchange(FFontColor, value);
    ApplyColorChange(former, FHotSpotColor);
}

void THtmlPane::SetDefHotSpotColor(TColor value)
{
    const TColor former = std::exchange(FHotSpotColor, value);
    ApplyColorChange(FFontColor, former);
}

void THtmlPane::SetDefBackground(TColor value)
{
    if (FProcessing)
        return;
    FBackground = value;
    FSectionList.SetBackground(value);
    FPaintPanel->update();
}

void THtmlPane::SetImageCacheCount(int value)
{
    // Example: 50 becomes 20 and -1 becomes 0.
    value = std::clamp(value, 0, MaxImageCacheCount);
    FImageCacheCount = value;
    BitmapList().SetMaxAge(value);
}

void THtmlPane::SetNoSelect(bool value)
{
    // Turning selection off also clears any current selection; turning it on changes nothing else.
    FNoSelect = value;
    if (value) {
        FSectionList.SelB = FSectionList.SelE = 0;
        FSelAnchor = -1;
        FPaintPanel->update();
    }
}

void THtmlPane::SetScrollBars(TScrollStyle value)
{
    if (value == FScrollBars)
        return;
    FScrollBars = value;
    // Allowed bars change the width LayoutDocument reserves, so the page is reflowed.
    if (!FProcessing)
        Reformat();
}

void THtmlPane::SetMarginHeight(int value)
{
    // Out-of-range, unchanged or mid-load values are ignored.
    if (value < 0 || value > MaxMargin || value == FMarginHeight || FProcessing)
        return;
    FMarginHeight = value;
    RelayoutKeepingPosition(false);
}

void THtmlPane::SetMarginWidth(int value)
{
    if (value < 0 || value > MaxMargin || value == FMarginWidth || FProcessing)
        return;
    FMarginWidth = value;
    RelayoutKeepingPosition(false);
}

void THtmlPane::SetServerRoot(const std::string& value) { FServerRoot = TrimmedServerRoot(value); }

// GetImage asks this handler for image data through ImageContext, passing Viewer as Sender.
void THtmlPane::SetOnImageRequest(TGetImageEvent handler)
{
    FSectionList.ImageContext.OnImageRequest = std::move(handler);
}

void THtmlPane::SetOnScript(TScriptEvent handler) { FSectionList.OnScript = std::move(handler); }

void THtmlPane::SetOnFormSubmit(TFormSubmitEvent handler) { FOnFormSubmit = std::move(handler); }
