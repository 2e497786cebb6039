#pragma once
// A window manager (openbox) on the test's display for one test, so that
// windows are framed, maximised, minimised and restored as on a desktop, and
// the task bar's way of bringing a window back.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

class TWindowManager {
public:
    TWindowManager()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
            return;
        FProcess.setProgram(QStringLiteral("openbox"));
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcess.setStandardOutputFile(QProcess::nullDevice());
        FProcess.start();
        // A manager already on the display makes openbox leave at once; that
        // one serves as well.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 15000) {
            if (Running())
                break;
            QTest::qWait(100);
        }
        FReady = Running();
    }
    ~TWindowManager()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.terminate();
            FProcess.waitForFinished(10000);
        }
        // Let the program's windows see their frames go.
        QTest::qWait(300);
    }
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    bool Ready() const { return FReady; }

    // What a task bar does when its button is clicked: asks the manager to
    // activate the window, which brings a minimised one back.
    static bool ActivateAsTaskBar(QWidget* window)
    {
        return QProcess::execute(QStringLiteral("xdotool"),
                   { QStringLiteral("windowactivate"), QString::number(window->winId()) })
            == 0;
    }

private:
    static QByteArray Xprop(const QStringList& arguments)
    {
        QProcess query;
        query.start(QStringLiteral("xprop"), arguments);
        query.waitForFinished(5000);
        return query.exitCode() == 0 ? query.readAllStandardOutput() : QByteArray();
    }

    // The root names the manager's check window, and that window exists (a
    // manager gone may leave the root's property behind).
    static bool Running()
    {
        const QByteArray root = Xprop({ QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") });
        const qsizetype hash = root.indexOf("# ");
        if (hash < 0)
            return false;
        const QString check = QString::fromLatin1(root.mid(hash + 2).trimmed());
        return Xprop({ QStringLiteral("-id"), check, QStringLiteral("_NET_WM_NAME") }).contains("=");
    }

    QProcess FProcess;
    bool FReady = false;
};
