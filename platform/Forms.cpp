#include "platform/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <vector>

TForm* Form_Information = nullptr;

namespace {

// Enter and Return press the push button that has the focus in a program
// window, as Space does. Only the button the key is sent to counts, not the
// parents it is passed on to; a dialog's default buttons answer it
// themselves.
class TEnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || button->autoDefault() || button->isDefault() || !button->isEnabled()
            || qobject_cast<TForm*>(button->window()) == nullptr)
            return false;
        button->click();
        return true;
    }
};

} // namespace

// Follows the focus window and tells program windows when another of them
// becomes active. Boxes and dialogs that are not TForms do not count, so a
// confirmation box never deactivates the window that asked.
class TFormActivationWatcher {
public:
    static TFormActivationWatcher& Instance()
    {
        static TFormActivationWatcher watcher;
        return watcher;
    }

    void Register(TForm* form)
    {
        FForms.push_back(form);
        if (!FConnected && qApp) {
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp,
                             [this](QWindow* window) { FocusWindowChanged(window); });
            qApp->installEventFilter(new TEnterPressesButtons(qApp));
            FConnected = true;
        }
    }

    void Unregister(TForm* form)
    {
        FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
        if (FActive == form)
            FActive = nullptr;
    }

    TForm* Active() const { return FActive; }

    // Top-level windows, newest first, so that companions go before the
    // windows that created them.
    std::vector<TForm*> TopLevelNewestFirst() const
    {
        std::vector<TForm*> result;
        for (auto it = FForms.rbegin(); it != FForms.rend(); ++it)
            if ((*it)->parentWidget() == nullptr)
                result.push_back(*it);
        return result;
    }

private:
    void FocusWindowChanged(QWindow* window)
    {
        if (window == nullptr)
            return; // the application as a whole lost the focus
        TForm* form = FormOf(window);
        if (form == nullptr || form == FActive)
            return;
        TForm* previous = FActive;
        FActive = form;
        if (previous != nullptr)
            previous->FormDeactivate();
        form->FormActivate();
    }

    TForm* FormOf(QWindow* window) const
    {
        for (TForm* form : FForms)
            if (form->windowHandle() == window)
                return form;
        return nullptr;
    }

    std::vector<TForm*> FForms;
    TForm* FActive = nullptr;
    bool FConnected = false;
};

namespace {
TForm* FirstForm = nullptr;
}

TForm::TForm(QWidget* owner, Qt::WindowFlags flags) : QWidget(owner, flags)
{
    TFormActivationWatcher::Instance().Register(this);
    if (FirstForm == nullptr)
        FirstForm = this;
}

TForm::~TForm()
{
    TFormActivationWatcher::Instance().Unregister(this);
    if (FirstForm == this)
        FirstForm = nullptr;
}

TForm* TForm::MainForm() { return FirstForm; }

TForm* TForm::ActiveForm() { return TFormActivationWatcher::Instance().Active(); }

void TForm::Show()
{
    // A minimised window is still visible to Qt: bringing it back is a new
    // showing all the same.
    const bool broughtBack = isVisible() && (windowState() & Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    if (broughtBack)
        FormShow();
}

bool TForm::Close()
{
    if (FInClose)
        return false;
    FInClose = true;
    const bool closed = close();
    FInClose = false;
    return closed;
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring from the task bar is not a new showing.
    if (!event->spontaneous())
        FormShow();
}

TWindowState TForm::WindowState() const
{
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (state & Qt::WindowMaximized)
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state)
{
    switch (state) {
    case TWindowState::wsNormal:
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    case TWindowState::wsMinimized:
        // A maximised window stays maximised underneath and comes back so.
        setWindowState(windowState() | Qt::WindowMinimized);
        break;
    case TWindowState::wsMaximized:
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    }
}

namespace {
// The frame the window manager put around a normal window of the program,
// as last measured; none until one was seen.
QSize StandardFrame(0, 0);
// Where the client area starts inside that frame.
QPoint StandardOffset(0, 0);

bool HasFrame(QSize extra) { return extra.width() > 0 || extra.height() > 0; }
} // namespace

QSize StandardFrameExtra() { return StandardFrame; }

QPoint StandardFrameOffset() { return StandardOffset; }

void SetStandardFrameExtra(QSize extra, QPoint offset)
{
    StandardFrame = HasFrame(extra) ? extra : QSize(0, 0);
    StandardOffset = HasFrame(extra) ? offset : QPoint(0, 0);
}

QSize TForm::FrameExtra() const
{
    const QSize measured = frameGeometry().size() - geometry().size();
    if (HasFrame(measured)) {
        if (isVisible() && WindowState() == TWindowState::wsNormal) {
            StandardFrame = measured;
            StandardOffset = geometry().topLeft() - frameGeometry().topLeft();
        }
        return measured;
    }
    // Not framed (yet): hidden, or just shown and not yet framed by the
    // window manager. Count with the frame the window manager gives the
    // program's windows, so that a window placed or centred before it is
    // framed lands where its outer frame should.
    return StandardFrame;
}

void TForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The window manager has framed the window: learn its frame.
    if (isVisible())
        FrameExtra();
}

int TForm::Left() const { return frameGeometry().x(); }
int TForm::Top() const { return frameGeometry().y(); }
int TForm::Width() const { return width() + FrameExtra().width(); }
int TForm::Height() const { return height() + FrameExtra().height(); }

void TForm::SetLeft(int left) { move(left, Top()); }
void TForm::SetTop(int top) { move(Left(), top); }
void TForm::SetWidth(int width) { resize(width - FrameExtra().width(), height()); }
void TForm::SetHeight(int height) { resize(width(), height - FrameExtra().height()); }

void TForm::SetBounds(int left, int top, int width, int height)
{
    move(left, top);
    resize(width - FrameExtra().width(), height - FrameExtra().height());
}

void DestroyApplicationWindows()
{
    for (TForm* form : TFormActivationWatcher::Instance().TopLevelNewestFirst())
        delete form;
}

void SetFontPixels(QWidget* widget, const QString& family, int pixels, TFontWeight weight)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(weight == TFontWeight::Bold);
    widget->setFont(font);
}

void FreeListObjects(TStringList* list)
{
    if (list == nullptr)
        return;
    const int count = list->Count();
    for (int i = 0; i < count; ++i) {
        TObject* object = list->Objects(i);
        if (object != nullptr) {
            list->SetObject(i, nullptr);
            delete object;
        }
    }
}

void FreeListWithObjects(TStringList* list)
{
    if (list == nullptr)
        return;
    // Freeing must never fail for the caller: a failing destructor is
    // discarded and the remaining objects are still freed.
    const int count = list->Count();
    for (int i = 0; i < count; ++i) {
        TObject* object = list->Objects(i);
        list->SetObject(i, nullptr);
        try {
            delete object;
        } catch (...) {
        }
    }
    try {
        delete list;
    } catch (...) {
    }
}

void PlaceFormLeftOf(TForm* form, const TForm* reference)
{
    form->SetHeight(reference->Height());
    form->SetTop(reference->Top());
    form->SetLeft(reference->Left() - form->Width());
}
