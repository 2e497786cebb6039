#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

QString CorpusLookedFor()
{
    const QString given = qEnvironmentVariable("KORVALITH_CORPUS");
    return QDir::cleanPath(given.isEmpty() ? QStringLiteral(KORVALITH_CORPUS_DIR) : given);
}

QString CorpusFolder()
{
    const QString folder = CorpusLookedFor();
    return QDir(folder).exists() ? folder : QString();
}

std::string CorpusAbsent(const QString& subfolder)
{
    QString folder = CorpusLookedFor();
    if (!subfolder.isEmpty())
        folder += QLatin1Char('/') + subfolder;
    return "corpus absent: nothing found in " + folder.toStdString();
}

void WhenModalAppears(std::function<void(QWidget*)> action, int timeoutMs)
{
    auto timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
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
    timer->start(20);
}
