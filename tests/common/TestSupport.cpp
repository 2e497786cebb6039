/*
 * Out-of-line test helpers. One finds the shared corpus folder. The other polls the event loop for
 * a modal widget, so a test can answer a real box that would otherwise block it.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

// The environment variable wins when set; otherwise the build-time path is used. A folder that
// does not exist yields an empty string.
QString CorpusFolder()
{
    // A worktree beside the main checkout names the corpus in the environment.
    const QString named = qEnvironmentVariable("KORVALITH_CORPUS_DIR");
    const QString folder = QDir::cleanPath(named.isEmpty() ? QStringLiteral(KORVALITH_CORPUS_DIR) : named);
    return QDir(folder).exists() ? folder : QString();
}

void WhenModalAppears(std::function<void(QWidget*)> action, int timeoutMs)
{
    // Parented to qApp and freed with deleteLater, so the timer outlives this call. The shared
    // clock tracks the timeout across ticks.
    auto timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The first tick that finds a modal widget stops polling, then runs the action. If none
    // appears within timeoutMs, polling stops silently.
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, clock, action, timeoutMs]() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    // Polls every 20 ms.
    timer->start(20);
}
