/*
 * A find bar that searches the page shown in a THtmlPane. The bar reads its text field, converts
 * the text to Windows-1252 bytes and asks the viewer for the next or previous match. ShowResult
 * then colours the field and fills the status label from the outcome. Ctrl+F, F3 and Shift+F3 are
 * bound on the given window, so they work while the bar is hidden. Escape is bound on the bar
 * itself, and an event filter on the field catches Enter, Shift+Enter and Escape. FNotFound links
 * Find, ShowResult and the edit handler, so that typing clears the red state once.
 */
#include "app/FindBar.h"

#include "html/HtmlPane.h"
#include "html/HtmlSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace {

// The field's colour when the text is not found.
const QColor NotFoundColor(255, 204, 204);

} // namespace

// Every child widget is created with this bar as parent, so Qt deletes them with the bar.
TFindBar::TFindBar(THtmlPane* viewer, QWidget* window, QWidget* parent)
    : QWidget(parent)
    , LabelFind(new QLabel(QStringLiteral("Rechercher :"), this))
    , EditFind(new QLineEdit(this))
    , ButtonNext(new QPushButton(QStringLiteral("Suivant"), this))
    , ButtonPrevious(new QPushButton(QStringLiteral("Précédent"), this))
    , CheckMatchCase(new QCheckBox(QStringLiteral("Respecter la casse"), this))
    , ButtonClose(new QToolButton(this))
    , LabelStatus(new QLabel(this))
    , FViewer(viewer)
{
    setObjectName(QStringLiteral("FindBar"));
    // One row under the page: the page keeps all the height it can.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Barre de recherche"));
    LabelFind->setBuddy(EditFind);
    EditFind->setAccessibleName(QStringLiteral("Rechercher"));
    // The filter lets Enter in the field run a search and Escape close the bar before the field
    // itself handles these keys.
    EditFind->installEventFilter(this);
    // Neither button becomes the default button that Enter would press when the bar sits in a
    // dialog.
    ButtonNext->setAutoDefault(false);
    ButtonPrevious->setAutoDefault(false);
    ButtonClose->setText(QStringLiteral("×"));
    ButtonClose->setAutoRaise(true);
    ButtonClose->setAccessibleName(QStringLiteral("Fermer la barre de recherche"));
    ButtonClose->setToolTip(QStringLiteral("Fermer (Échap)"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(6);
    layout->addWidget(LabelFind);
    // Stretch factor 1 lets the field take the spare width. The stretch added before the close
    // button keeps that button at the right end.
    layout->addWidget(EditFind, 1);
    layout->addWidget(ButtonNext);
    layout->addWidget(ButtonPrevious);
    layout->addWidget(CheckMatchCase);
    layout->addWidget(LabelStatus);
    layout->addStretch();
    layout->addWidget(ButtonClose);

    connect(ButtonNext, &QPushButton::clicked, this, &TFindBar::FindNext);
    connect(ButtonPrevious, &QPushButton::clicked, this, &TFindBar::FindPrevious);
    connect(ButtonClose, &QToolButton::clicked, this, &TFindBar::CloseBar);
    // This repaints only when a "not found" state is showing, since the old result no longer
    // applies to the changed text.
    connect(EditFind, &QLineEdit::textEdited, this, [this]() {
        if (FNotFound)
            ShowResult(true);
    });
    // A result found with the other case setting no longer holds, so the red state is cleared.
    connect(CheckMatchCase, &QCheckBox::toggled, this, [this]() { ShowResult(true); });

    // The shortcuts belong to `window` with a window-wide context, so Ctrl+F opens the hidden bar.
    // F3 then searches again with the text left in the field.
    auto bind = [window](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, action);
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_F), [this]() { Open(); });
    bind(QKeySequence(Qt::Key_F3), [this]() { FindNext(); });
    bind(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this]() { FindPrevious(); });
    // Escape belongs to the bar, so it acts only while focus is inside the bar and Escape
    // elsewhere in the window is left alone.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &TFindBar::CloseBar);
    hide();
}

void TFindBar::Open()
{
    show();
    // Selecting the old text lets new typing replace it.
    EditFind->setFocus(Qt::ShortcutFocusReason);
    EditFind->selectAll();
}

void TFindBar::CloseBar()
{
    // Focus is checked before hiding, because hiding moves focus out of the bar. Focus returns to
    // the viewer only if the bar had it.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    // Clears the red field and the status text, so the bar reopens in a neutral state.
    ShowResult(true);
    if (hadFocus)
        FViewer->setFocus(Qt::OtherFocusReason);
}

bool TFindBar::FindNext() { return Find(true); }
bool TFindBar::FindPrevious() { return Find(false); }

// An empty field clears the state and returns false without asking the viewer. Converting the text
// to bytes and back must give the same text, or found is false and the viewer is never called. A
// character missing from Windows-1252 comes back changed, so the comparison fails.
bool TFindBar::Find(bool forward)
{
    const QString text = EditFind->text();
    if (text.isEmpty()) {
        ShowResult(true);
        return false;
    }
    // A character the page's encoding lacks cannot be on the page (its "?"
    // must not match a question mark).
    const std::string bytes = QStringToWin1252(text);
    const bool found = Win1252ToQString(bytes) == text
        && FViewer->FindNext(bytes, CheckMatchCase->isChecked(),
            forward ? TFindDirection::Forward : TFindDirection::Backward);
    ShowResult(found);
    return found;
}

void TFindBar::ShowResult(bool found)
{
    FNotFound = !found;
    QPalette palette = EditFind->palette();
    // The plain colour comes from the bar's own palette, because the field's palette may still
    // hold the red.
    palette.setColor(QPalette::Base, found ? QWidget::palette().color(QPalette::Base) : NotFoundColor);
    EditFind->setPalette(palette);
    LabelStatus->setText(found ? QString() : QStringLiteral("Texte introuvable"));
}

bool TFindBar::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the field from also handling the key. Shift+Enter searches backward,
    // plain Enter forward, and every other event goes on unchanged.
    if (watched == EditFind && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Find(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            CloseBar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
