#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/Exceptions.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <fenv.h>
#include <exception>
#include <memory>

namespace {

QString& Title()
{
    static QString title;
    return title;
}

bool Terminated = false;
bool QuitOnTerminate = true;

} // namespace

QString ApplicationTitle() { return Title(); }
void SetApplicationTitle(const QString& title) { Title() = title; }

void TerminateApplication()
{
    Terminated = true;
    if (QuitOnTerminate)
        QCoreApplication::quit();
}

bool ApplicationTerminated() { return Terminated; }
void SetQuitOnTerminate(bool quit) { QuitOnTerminate = quit; }
void ResetApplicationTerminated() { Terminated = false; }

QIcon ProgramIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/korvalith/icons/korvalith-48.png"), QSize(48, 48));
    icon.addFile(QStringLiteral(":/korvalith/icons/korvalith-128.png"), QSize(128, 128));
    return icon;
}

void InstallFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

bool InstallToolkitTranslations()
{
    // The toolkit's own texts (the colour dialog, standard buttons, edit
    // menus) in French, from the toolkit's translation files; without them
    // the standard dialogs stay in English.
    static QTranslator* toolkit = nullptr;
    if (toolkit != nullptr)
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    toolkit = translator.release();
    QCoreApplication::installTranslator(toolkit);
    return true;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Floating-point faults give infinities and NaNs for the whole run.
    fedisableexcept(FE_ALL_EXCEPT);
    setQuitOnLastWindowClosed(false);
    InstallFontSubstitutions();
    // One icon for every window, the same as the menu entry's: the desktop
    // file of the installed program is korvalith.desktop.
    Q_INIT_RESOURCE(icons);
    setWindowIcon(ProgramIcon());
    setDesktopFileName(QStringLiteral("korvalith"));
    InstallToolkitTranslations();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        ShowException(e.Message());
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QStringLiteral("Erreur inconnue"));
    }
    return false;
}

void TApplication::ShowException(const QString& message) { Dialogs().ShowError(message); }
