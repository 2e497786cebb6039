/*
 * Window helpers: a scoped wait cursor, the standard font, screen centring, a plain message box,
 * colour swatches and a focus-exit callback. OnExit attaches a watcher object that is the widget's
 * child, so the watcher lives and dies with that widget.
 */
#include "view/FormHelpers.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Numbers.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

// Qt keeps override cursors on a stack, so nested scopes each push one cursor and pop one.
TWaitCursor::TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

TWaitCursor::~TWaitCursor() { QApplication::restoreOverrideCursor(); }

void SetFormFont(QWidget* form) { SetFontPixels(form, QStringLiteral("MS Sans Serif"), 11); }

void CenterFormOnScreen(TForm* form)
{
    // Falls back to the primary screen when the form has none. With no screen at all, the form
    // stays where it is.
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    // Each size is halved and rounded on its own. For a 1080-pixel screen and a 301-pixel window:
    // 540 - Round(150.5) = 540 - 150 = 390.
    const auto half = [](int size) { return static_cast<int>(Round(size / 2.0L)); };
    const QPoint frameTopLeft(area.x() + half(area.width()) - half(form->Width()),
                              area.y() + half(area.height()) - half(form->Height()));
    // A window being shown for the first time has no frame yet, and a move
    // then places its client area: put the client area where it will sit
    // inside the frame the window manager is about to add.
    const bool framed = form->frameGeometry() != form->geometry();
    // With no known standard frame, there is no offset to add, so the plain placement below is
    // used.
    if (form->isVisible() && !framed && StandardFrameExtra() != QSize(0, 0)) {
        form->move(frameTopLeft + StandardFrameOffset());
        return;
    }
    form->SetTop(frameTopLeft.y());
    form->SetLeft(frameTopLeft.x());
}

void ShowPlainMessage(const QString& text) { Dialogs().ShowMessage(ApplicationTitle(), text); }

void SetSwatchColor(QWidget* swatch, int color)
{
    QPalette palette = swatch->palette();
    // Both roles are set so the swatch shows the colour whether it paints as an edit box or as a
    // plain widget; SwatchColor reads back only Base.
    palette.setColor(QPalette::Base, ColorFromBGR(color));
    palette.setColor(QPalette::Window, ColorFromBGR(color));
    swatch->setPalette(palette);
    swatch->setAutoFillBackground(true);
    swatch->update();
}

int SwatchColor(const QWidget* swatch) { return ColorToBGR(swatch->palette().color(QPalette::Base)); }

namespace {

class TExitWatcher : public QObject {
public:
    TExitWatcher(QWidget* widget, std::function<void()> handler) : QObject(widget), FHandler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus lost to another window or to a popup does not count as leaving the box.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                FHandler();
        }
        // The event is always passed on, so the widget still handles its own focus-out.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FHandler;
};

} // namespace

// The watcher is a QObject child of the widget and is deleted along with it.
void OnExit(QWidget* widget, std::function<void()> handler) { new TExitWatcher(widget, std::move(handler)); }
