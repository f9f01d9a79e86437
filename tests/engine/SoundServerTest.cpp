// The Qt Multimedia backend on a real sound server: a PulseAudio of the
// test's own (its runtime folder and home in a temporary folder) with one
// null sink; its monitor, as a source of its own (Qt lists no monitor
// sources), is the default input. What the engine plays into the sink comes
// back through its capture.

#include "TestSupport.h"
#include "ToneEncoder.h"
#include "engine/audio/AudioEngine.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace audio = nk::engine::audio;

namespace {

class PulseServer {
public:
    PulseServer() {
        m_runtime = m_home.filePath(QStringLiteral("run"));
        QDir().mkpath(m_runtime);
        QFile::setPermissions(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_socket = m_runtime + QStringLiteral("/native");
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty()) return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // As root it runs too, with a warning.
        m_process.start(program, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                                  QStringLiteral("-L"), QStringLiteral("module-null-sink"), QStringLiteral("-L"),
                                  QStringLiteral("module-remap-source master=null.monitor source_name=null_capture"), QStringLiteral("-L"),
                                  QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=%1").arg(m_socket)});
        m_started = m_process.waitForStarted(5000) && nk::test::waitFor([&] { return QFileInfo::exists(m_socket); }, 10000);
    }
    ~PulseServer() {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) m_process.kill();
        m_process.waitForFinished(3000);
    }
    bool started() const { return m_started; }
    QString server() const { return QStringLiteral("unix:") + m_socket; }
    QString log() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    QTemporaryDir m_home;
    QString m_runtime;
    QString m_socket;
    QProcess m_process;
    bool m_started = false;
};

// A relayed audio body from sender 42.
QByteArray relayed(const QByteArray& body) {
    QByteArray relayed(8, Qt::Uninitialized);
    qToBigEndian<qint64>(42, relayed.data());
    return relayed + body;
}

}  // namespace

TEST(SoundServerTest, TheQtBackendPlaysIntoANullSinkAndCapturesItsMonitor) {
    PulseServer pulse;
    ASSERT_TRUE(pulse.started()) << pulse.log().toStdString();
    // Before Qt Multimedia first looks for devices.
    qputenv("PULSE_SERVER", pulse.server().toLocal8Bit());
    audio::AudioDeviceOptions options;
    options.backend = QStringLiteral("qt");
    audio::AudioEngine engine(options, [](const QByteArray&) {});
    ASSERT_TRUE(engine.inputAvailable());
    ASSERT_TRUE(engine.outputAvailable());

    engine.setMicrophone(true, false);
    engine.setSpeaker(true);
    // Nothing plays yet: the monitor is silent.
    int measures = 0;
    ASSERT_TRUE(nk::test::waitFor([&] { return engine.takeLevels().mic == 0 && ++measures >= 3; }, 10000));

    // A tone arrives from a sender, paced as the network paces it.
    nk::test::ToneEncoder tone(440, -6);
    QTimer sender;
    QObject::connect(&sender, &QTimer::timeout, [&] { engine.receive(relayed(tone.nextBody())); });
    sender.start(20);
    int heard = 0, voice = 0;
    ASSERT_TRUE(nk::test::waitFor([&] {
        const audio::AudioEngine::Levels levels = engine.takeLevels();
        if (levels.voices.count(42)) voice = std::max<int>(voice, levels.voices.at(42));
        heard = std::max<int>(heard, levels.mic);
        return heard > 50 && voice > 50;
    }, 15000)) << "captured " << heard << ", played " << voice << "\n" << pulse.log().toStdString();
    sender.stop();
}
