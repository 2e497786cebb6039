/*
 * The tutorial page window builds its widgets from the generated form and copies their pointers
 * into public fields. It sets the fonts and viewer settings, routes the viewer's callbacks to
 * member handlers and adds a find bar. Include directives are answered from a shared date/time
 * buffer or from IncludeStream. Timed redirections go through MetaTimer: the refresh handler
 * records a target file and the page then shown and restarts the timer. The timer handler stops
 * the timer and loads the target only if that page is still shown. Dropped files are accepted as
 * copies, and the first one is loaded according to its extension.
 */
#include "app/HtmlPageForm.h"

#include "app/FindBar.h"
#include "app/TutorialViewer.h"
#include "app/KorvalithForm.h"
#include "app/LinkDispatch.h"
#include "app/PageDirectives.h"
#include "html/HtmlPane.h"
#include "html/HtmlSupport.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/StringList.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "ui_HtmlPageForm.h"

// OpenPage in the table of contents creates this window on first use. The destructor clears the
// pointer again.
TForm_Html* Form_Html = nullptr;

namespace {

// Date and time directives share one buffer for the whole run: each one
// replaces the text of the previous one.
QByteArray& DateTimeBuffer()
{
    static QByteArray buffer;
    return buffer;
}

// BuffSize is the byte count of the text. A ten-character date gives 10.
void AnswerWith(const QByteArray& text, QByteArray& buffer, int& buffSize)
{
    buffer = text;
    buffSize = static_cast<int>(text.size());
}

bool IsImageExtension(const QString& extension)
{
    // The extensions include the dot and are lowercase; FilesDropped lowercases before comparing,
    // so ".JPG" matches.
    static const QStringList images = { QStringLiteral(".bmp"), QStringLiteral(".gif"), QStringLiteral(".jpg"),
        QStringLiteral(".jpeg"), QStringLiteral(".png") };
    return images.contains(extension);
}

} // namespace

TForm_Html::TForm_Html(QWidget* owner)
    : TForm(owner)
    , FUi(std::make_unique<Ui::TForm_Html>())
{
    // setupUi must run first, since every following line reads widgets that it creates.
    FUi->setupUi(this);
    Splitter2 = FUi->Splitter2;
    GroupBoxHtml = FUi->GroupBoxHtml;
    htmlViewer = FUi->htmlViewer;
    HtmlViewerPanel = FUi->HtmlViewerPanel;
    Button_Sommaire = FUi->Button_Sommaire;
    Button_SommaireDidacticiel = FUi->Button_SommaireDidacticiel;

    setBackgroundRole(QPalette::Button);
    SetFontPixels(this, QStringLiteral("MS Sans Serif"), 11);
    SetFontPixels(Button_Sommaire, QStringLiteral("MS Sans Serif"), 16);
    SetFontPixels(Button_SommaireDidacticiel, QStringLiteral("MS Sans Serif"), 16);

    SetUpTutorialViewer(*htmlViewer, TViewImages::Shown);
    BindViewerEvents();
    // The bar's shortcuts are bound on this window, while the bar itself lives inside the group
    // box at layout index 1.
    FindBar = new TFindBar(htmlViewer, this, GroupBoxHtml);
    FUi->GroupBoxLayout->insertWidget(1, FindBar);

    MetaTimer = new QTimer(this);
    MetaTimer->setInterval(1000);
    MetaTimer->start();
    // Timeouts pass through ReportFailures, so a page that fails to load shows the error box
    // instead of throwing out of the event loop.
    connect(MetaTimer, &QTimer::timeout, this, [this]() { ReportFailures([this]() { MetaTimerTimer(); }); });

    connect(Button_Sommaire, &QPushButton::clicked, this, &TForm_Html::Button_SommaireClick);
    connect(Button_SommaireDidacticiel, &QPushButton::clicked, this, &TForm_Html::Button_SommaireDidacticielClick);
    // Runs last, once all widgets exist.
    FormCreate();
}

TForm_Html::~TForm_Html()
{
    FormDestroy();
    // The global is cleared only if it still points at this window.
    if (Form_Html == this)
        Form_Html = nullptr;
}

void TForm_Html::BindViewerEvents()
{
    htmlViewer->OnHotSpotClick = [this](QObject* sender, const std::string& src, bool& handled) {
        htmlViewerHotSpotClick(sender, src, handled);
    };
    htmlViewer->OnHotSpotCovered
        = [this](QObject* sender, const std::string& src) { htmlViewerHotSpotCovered(sender, src); };
    // The parameter list is moved into the handler, which destroys it.
    htmlViewer->OnInclude = [this](const QString& command, std::unique_ptr<TStringList> params, QByteArray& buffer,
                                int& buffSize) { htmlViewerInclude(command, std::move(params), buffer, buffSize); };
    htmlViewer->OnMetaRefresh
        = [this](QObject* sender, int delay, const std::string& url) { htmlViewerMetaRefresh(sender, delay, url); };
    htmlViewer->OnProcessing = [this](QObject* sender, bool on) { htmlViewerProcessing(sender, on); };
}

// The desktop may drop files on the window.
void TForm_Html::FormCreate() { setAcceptDrops(true); }

void TForm_Html::FormShow()
{
    // The timer restarts on every show, and FormClose stops it.
    MetaTimer->start();
    // The caller sets PageFile before calling Show.
    ReportFailures([this]() { htmlViewer->LoadHtmlFile(PageFile); });
}

void TForm_Html::FormClose()
{
    MetaTimer->stop();
    // The table of contents hides itself when it opens this window, so it is maximized and shown
    // again here.
    if (ReturnWindow != nullptr) {
        ReturnWindow->SetWindowState(TWindowState::wsMaximized);
        ReturnWindow->Show();
    }
}

// The window minimizes whenever it loses activation.
void TForm_Html::FormDeactivate() { SetWindowState(TWindowState::wsMinimized); }

void TForm_Html::FormDestroy() { }

void TForm_Html::Button_SommaireDidacticielClick() { Close(); }

void TForm_Html::Button_SommaireClick()
{
    // Nothing happens when the main window does not exist.
    if (Form_Korvalith == nullptr)
        return;
    Form_Korvalith->SetWindowState(TWindowState::wsMaximized);
    Form_Korvalith->Show();
}

// The link text comes from the viewer's LinkURL, the link just clicked.
void TForm_Html::htmlViewerHotSpotClick(QObject*, const std::string&, bool& Handled)
{
    // The viewer treats the link as handled exactly when DispatchLink returns true. Relative names
    // are expanded by the viewer.
    Handled = DispatchLink(
        htmlViewer->LinkURL(), [this](const std::string& name) { return htmlViewer->ExpandLinkName(name); });
}

void TForm_Html::htmlViewerHotSpotCovered(QObject*, const std::string&) { }

void TForm_Html::htmlViewerProcessing(QObject*, bool) { }

// Params is destroyed on return, whatever the command.
void TForm_Html::htmlViewerInclude(
    const QString& Command, std::unique_ptr<TStringList> Params, QByteArray& Buffer, int& BuffSize)
{
    // Set to zero first, so every branch that stops early inserts nothing.
    BuffSize = 0;
    switch (IncludeCommandOf(Command)) {
    case TIncludeCommand::Date:
        // The date replaces whatever date or time the shared buffer held, then is copied into the
        // viewer's buffer.
        DateTimeBuffer() = DateText();
        AnswerWith(DateTimeBuffer(), Buffer, BuffSize);
        break;
    case TIncludeCommand::Time:
        DateTimeBuffer() = TimeText();
        AnswerWith(DateTimeBuffer(), Buffer, BuffSize);
        break;
    // Missing parameters, no FILE=" line or a failed read all insert nothing. IncludeStream is
    // created on first use and cleared after a failure so it keeps no earlier file's bytes.
    case TIncludeCommand::Include: {
        if (!Params)
            break;
        const QString name = IncludedFileName(*Params);
        if (name.isEmpty())
            break;
        if (!IncludeStream)
            IncludeStream = std::make_unique<QByteArray>();
        if (ReadIncludedFile(name, *IncludeStream))
            AnswerWith(*IncludeStream, Buffer, BuffSize);
        else
            IncludeStream->clear();
        break;
    }
    case TIncludeCommand::Other:
        break;
    }
}

void TForm_Html::htmlViewerMetaRefresh(QObject*, int Delay, const std::string& URL)
{
    // A delay of 5 gives 5000 ms. A delay of zero, a negative delay or one too large for an int in
    // milliseconds ignores the redirection.
    const std::optional<int> interval = RefreshIntervalMs(Delay);
    if (!interval)
        return;
    // Relative targets are taken from the current folder, not the page's.
    RefreshTarget = Win1252ToQString(UrlToPath(URL));
    // A target that is not an existing file is ignored, and the timer keeps its current interval.
    if (!FileSystem().FileExists(RefreshTarget))
        return;
    RefreshOrigin = htmlViewer->ShownFile();
    MetaTimer->setInterval(*interval);
    // Restarting resets the countdown, so only the latest redirection fires.
    MetaTimer->start();
}

void TForm_Html::MetaTimerTimer()
{
    // Stopping first makes each redirection fire once, until another refresh or a new show
    // restarts the timer.
    MetaTimer->stop();
    // The learner may have moved on meanwhile: then nothing happens.
    if (htmlViewer->ShownFile() == RefreshOrigin)
        htmlViewer->LoadHtmlFile(RefreshTarget);
}

void TForm_Html::FilesDropped(const QStringList& fileNames)
{
    // Only the first name counts. A URL that is not a local file gives an empty name, which is
    // ignored.
    if (fileNames.isEmpty() || fileNames.front().isEmpty())
        return;
    const QString name = fileNames.front();
    // Lowercasing makes ".HTM" match. Any other extension is ignored.
    const QString extension = ExtractFileExt(name).toLower();
    if (extension == QLatin1String(".htm") || extension == QLatin1String(".html"))
        htmlViewer->LoadHtmlFile(name);
    else if (extension == QLatin1String(".txt"))
        htmlViewer->LoadTextFile(name);
    else if (IsImageExtension(extension))
        htmlViewer->LoadImageFile(name);
}

namespace {

// A dropped file is only read, so the drop is always a copy: a source asking
// for a move would otherwise delete the learner's file afterwards.
bool AcceptAsCopy(QDropEvent* event)
{
    // Without URLs, or when a copy is not allowed, the event is left unaccepted and the drop is
    // refused.
    if (!event->mimeData()->hasUrls() || !(event->possibleActions() & Qt::CopyAction))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

void TForm_Html::dragEnterEvent(QDragEnterEvent* event) { AcceptAsCopy(event); }

void TForm_Html::dragMoveEvent(QDragMoveEvent* event) { AcceptAsCopy(event); }

void TForm_Html::dropEvent(QDropEvent* event)
{
    QStringList names;
    // Non-local URLs give empty strings here.
    for (const QUrl& url : event->mimeData()->urls())
        names.append(url.toLocalFile());
    if (!AcceptAsCopy(event))
        return;
    // The lambda takes names by reference and runs at once, while names still exists.
    ReportFailures([&]() { FilesDropped(names); });
}
