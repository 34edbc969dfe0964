#pragma once
// Another process that a test drives line by line: the helper program opens
// its own files (so its locks are its own), reads one command per line on its
// standard input and answers each with one line. At the end it is asked to
// quit, and killed when it does not.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

class HelperProcess {
  public:
    HelperProcess(const QString& program, const QStringList& arguments = {}) {
        process_.start(program, arguments);
        process_.waitForStarted();
    }
    ~HelperProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.write("quit\n");
            if (!process_.waitForFinished(5000)) process_.kill();
            process_.waitForFinished(5000);
        }
    }
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    void send(const QString& command) {
        process_.write((command + u'\n').toUtf8());
        process_.waitForBytesWritten();
    }
    // The next answer, trimmed; "timeout" when none came in time, "exited"
    // when the helper ended without it.
    QString line(int timeoutMs = 60000) {
        QElapsedTimer t;
        t.start();
        while (!process_.canReadLine()) {
            if (process_.state() == QProcess::NotRunning) return QStringLiteral("exited");
            if (t.elapsed() > timeoutMs) return QStringLiteral("timeout");
            process_.waitForReadyRead(500);
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    QString ask(const QString& command) {
        send(command);
        return line();
    }
    void kill() {
        process_.kill();
        process_.waitForFinished(5000);
    }

  private:
    QProcess process_;
};
