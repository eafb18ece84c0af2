#pragma once
// A private PulseAudio sound server for one test: a null sink "s" whose monitor records what
// is played into it, reached through a socket in a temporary folder. The test process is
// pointed at it through PULSE_SERVER, so FluidSynth's pulseaudio output finds it as a player
// on a desktop finds the desktop's server.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

namespace zel::test {

class PrivateSoundServer {
  public:
    PrivateSoundServer() = default;
    ~PrivateSoundServer() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(3000)) {
                server_.kill();
                server_.waitForFinished(3000);
            }
        }
    }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Starts the server and waits for its socket; false (with Why()) when it cannot run here.
    bool Start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty()) {
            why_ = QStringLiteral("pulseaudio is not installed (tools/setup-packages.sh installs it)");
            return false;
        }
        const QString runtime = dir_.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        socket_ = runtime + QStringLiteral("/native");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.remove(QStringLiteral("PULSE_SERVER"));
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        // In the foreground (a daemon would outlive the test), with no default script, no
        // idle exit, and only the socket and the null sink; anonymous clients so that no cookie
        // is needed. Root is allowed this way without the system-wide mode.
        server_.start(program,
                      {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=no"),
                       QStringLiteral("--log-target=stderr"),
                       QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket_),
                       QStringLiteral("--load=module-null-sink sink_name=s rate=44100 channels=2")});
        if (!server_.waitForStarted(5000)) {
            why_ = QStringLiteral("pulseaudio does not start: ") + server_.errorString();
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(socket_) && waited.elapsed() < 10000) {
            if (server_.state() == QProcess::NotRunning) {
                why_ = QStringLiteral("pulseaudio stopped: ") + QString::fromLocal8Bit(server_.readAll());
                return false;
            }
            QThread::msleep(20);
        }
        if (!QFile::exists(socket_)) {
            why_ = QStringLiteral("pulseaudio made no socket: ") + QString::fromLocal8Bit(server_.readAll());
            return false;
        }
        qputenv("PULSE_SERVER", Address().toLocal8Bit());
        return true;
    }

    QString Address() const { return QStringLiteral("unix:") + socket_; }
    const QString& Why() const { return why_; }
    QString Folder() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    QProcess server_;
    QString socket_;
    QString why_;
};

// Records the null sink's monitor into a WAV file until Finish().
class SinkRecorder {
  public:
    bool Start(const QString& wavPath) {
        const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (parec.isEmpty()) {
            return false;
        }
        recorder_.start(parec, {QStringLiteral("-d"), QStringLiteral("s.monitor"), QStringLiteral("--file-format=wav"),
                                QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"), wavPath});
        return recorder_.waitForStarted(5000);
    }
    void Finish() {
        // parec completes the WAV header when it is interrupted, as at the end of a recording.
        recorder_.terminate();
        if (!recorder_.waitForFinished(5000)) {
            recorder_.kill();
            recorder_.waitForFinished(3000);
        }
    }
    ~SinkRecorder() {
        if (recorder_.state() != QProcess::NotRunning) {
            Finish();
        }
    }

  private:
    QProcess recorder_;
};

// The RMS amplitude that sox measures in a sound file, or -1 when sox cannot read it.
inline double SoxRmsAmplitude(const QString& path) {
    QProcess sox;
    sox.start(QStringLiteral("sox"), {path, QStringLiteral("-n"), QStringLiteral("stat")});
    if (!sox.waitForFinished(30000)) {
        return -1;
    }
    // sox's stat writes its table to stderr: "RMS     amplitude:     0.012345".
    const QString report = QString::fromLocal8Bit(sox.readAllStandardError());
    for (const QString& line : report.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("RMS     amplitude:"))) {
            return line.section(QLatin1Char(':'), 1).trimmed().toDouble();
        }
    }
    return -1;
}

} // namespace zel::test
