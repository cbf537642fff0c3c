#pragma once

// The program's part in the tests that run several processes on one account set: sendora-testwriter in its
// "program" mode (the home's instance lock, the backups sendora-admin asks for, notes saved one after the
// other through the document store), and what its log says.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <algorithm>
#include <memory>

class RunningProgram
{
public:
    // Started on account set `dir` of `home`, saving `notes` notes (0: until it is killed); its log is `log`.
    RunningProgram(const QString &home, const QString &dir, const QString &log, int notes = 0) : m_log(log)
    {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->start(QStringLiteral(SENDORA_TESTWRITER_EXE),
                         {QStringLiteral("program"), home, dir, log, QString::number(notes)});
    }
    ~RunningProgram() { kill(); }
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    // Waits (generously) until it has logged in; false, with what it said, when it ended instead.
    bool waitLoggedIn(QString *said = nullptr, int timeoutMs = 60000)
    {
        QTest::qWaitFor(
            [&] {
                return output().contains(QStringLiteral("logged-in")) || m_process->state() == QProcess::NotRunning;
            },
            timeoutMs);
        if (said)
            *said = output();
        return output().contains(QStringLiteral("logged-in"));
    }
    QString output()
    {
        m_output += QString::fromUtf8(m_process->readAll());
        return m_output;
    }
    bool running() const { return m_process->state() == QProcess::Running; }
    qint64 pid() const { return m_process->processId(); }
    QProcess &process() { return *m_process; }
    // SIGTERM: it ends after the note in hand, its databases closed. False when it did not end by itself.
    bool stop()
    {
        m_process->terminate();
        return m_process->waitForFinished(60000) && m_process->exitStatus() == QProcess::NormalExit;
    }
    // kill -9, and the process reaped.
    void kill()
    {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(30000);
        }
    }

    // The lines of its log starting with `kind` ("saved", "refused").
    QStringList logLines(const QString &kind) const
    {
        QFile f(m_log);
        QStringList lines;
        if (!f.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith(QByteArray(kind.toUtf8() + ' ')))
                lines << QString::fromUtf8(line);
        return lines;
    }
    int saved() const { return int(logLines(QStringLiteral("saved")).size()); }
    // The median time of the saves from the `from`-th on (up to `to`, -1: the last), in microseconds.
    qint64 medianSaveMicros(int from, int to = -1) const
    {
        const QStringList lines = logLines(QStringLiteral("saved"));
        QList<qint64> micros;
        for (int i = from; i < (to < 0 ? lines.size() : qMin(to, int(lines.size()))); ++i)
            micros << lines.at(i).section(u' ', 2, 2).toLongLong();
        std::sort(micros.begin(), micros.end());
        return micros.isEmpty() ? 0 : micros.at(micros.size() / 2);
    }

private:
    QString m_log;
    QString m_output;
    std::unique_ptr<QProcess> m_process;
};
