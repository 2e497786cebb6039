#pragma once
// A window manager (openbox) on the test's display for one test, so that
// windows are framed, maximised, minimised and restored as on a desktop, and
// the task bar's way of bringing a window back.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <string>

class TWindowManager {
public:
    TWindowManager()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
            FWhy = "openbox, xdotool or xprop is missing";
            FMissing = true;
            return;
        }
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
        if (!Running())
            FWhy = "openbox did not start (" + FProcess.errorString().toStdString() + ", exit "
                + std::to_string(FProcess.exitCode()) + ")";
        else if (!Manages())
            FWhy = "openbox does not show windows";
        FReady = FWhy.empty();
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
    // The tools are not installed (then the test does not apply).
    bool Missing() const { return FMissing; }
    const std::string& Why() const { return FWhy; }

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

    // The manager names itself early in its start; a window mapped while it
    // is still setting up may stay unshown, so a probe window is shown (again)
    // until the manager shows it, before the test's own windows.
    static bool Manages()
    {
        QTest::qWait(500);
        QWidget probe;
        probe.resize(100, 100);
        for (int attempt = 0; attempt < 6; ++attempt) {
            probe.show();
            if (QTest::qWaitForWindowExposed(&probe, 5000))
                return true;
            probe.hide();
            QTest::qWait(300);
        }
        return false;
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
    bool FMissing = false;
    std::string FWhy;
};
