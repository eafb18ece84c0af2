/*
 * Routes every Qt log message into one line format, written to standard error and, when it is
 * open, to a log file. InstallLogFile opens a function-local static QFile for appending, publishes
 * it under the mutex, then installs Write as the handler. Write formats outside the lock and
 * writes both outputs under it.
 */
#include "app/logfile.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>

#include <cstdio>

namespace zel {
namespace {

// Stays null when the file could not be opened; Write then goes to standard error only.
QFile* logFile = nullptr;
QMutex logMutex; // the music player's and transfers' threads log too

const char* Level(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

void Write(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A line reads "time category level: message", with "default" when the message has no
    // category.
    const QByteArray line = QStringLiteral("%1 %2 %3: %4\n")
                                .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                     QString::fromLatin1(context.category ? context.category : "default"),
                                     QString::fromLatin1(Level(type)), message)
                                .toUtf8();
    // The line is formatted before the lock is taken, so the lock covers only the writes.
    const QMutexLocker lock(&logMutex);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    if (logFile) {
        logFile->write(line);
        // Flushing after each line sends it to the file at once instead of leaving it in the
        // buffer.
        logFile->flush();
    }
}

} // namespace

bool InstallLogFile(const QString& fileName) {
    // Static so that the file outlives this call while logFile points at it.
    static QFile file;
    file.setFileName(fileName);
    const bool open = file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    {
        const QMutexLocker lock(&logMutex);
        logFile = open ? &file : nullptr;
    }
    // The handler is installed even when the open failed, so messages still reach standard error.
    qInstallMessageHandler(Write);
    return open;
}

} // namespace zel
