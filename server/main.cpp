// netkorvel-meetingd: the local meeting service's conference relay.
//
//   netkorvel-meetingd [--config F] [--listen A] [--port P]   serve (P 0: any free port)
//   netkorvel-meetingd --launch-code <meeting> <name> [...]   print an engine launch code
//   netkorvel-meetingd --status [...]                         "running on HOST:PORT" (exit 0)
//                                                             or "not running" (exit 1)
//
// A serving relay keeps a port record for its configuration file (see
// PortRecord.h); --launch-code and --status name the port in it unless --port
// is given, so they reach the running service also when it took a free port.

#include "LaunchTokens.h"
#include "MeetingConfig.h"
#include "PortRecord.h"
#include "RelayServer.h"
#include "ServiceProbe.h"
#include "engine/protocol/LaunchCode.h"
#include "platform/Log.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "netkorvel-meetingd: %s\n", message.toUtf8().constData());
    return 1;
}

// Every participant is one socket; a large meeting needs more than the default 1024.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// SIGINT, SIGTERM and SIGHUP end the event loop, so that the service cleans up
// (its port record goes) before it exits.
int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

void quitOnSignals(QCoreApplication* app) {
    if (::pipe(g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

QString connectHost(const QString& listen) {
    return listen == QLatin1String("0.0.0.0") || listen == QLatin1String("::") ? QStringLiteral("127.0.0.1") : listen;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("netkorvel-meetingd"));
    nk::log::installQtMessageHandler();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The netkorvel meeting service's conference relay."));
    parser.addHelpOption();
    const QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Configuration file."), QStringLiteral("file"),
                                          nk::relay::MeetingConfig::defaultPath());
    const QCommandLineOption listenOption(QStringLiteral("listen"), QStringLiteral("Address to listen on."), QStringLiteral("address"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0: any free port)."), QStringLiteral("port"));
    const QCommandLineOption launchOption(QStringLiteral("launch-code"),
                                          QStringLiteral("Print the engine launch code of participant <name> in <meeting>."));
    const QCommandLineOption statusOption(QStringLiteral("status"),
                                          QStringLiteral("Print whether the relay runs, and where; exit 0 when it answers."));
    parser.addOptions({configOption, listenOption, portOption, launchOption, statusOption});
    parser.addPositionalArgument(QStringLiteral("meeting"), QStringLiteral("With --launch-code: the meeting id."));
    parser.addPositionalArgument(QStringLiteral("name"), QStringLiteral("With --launch-code: the participant's name."));
    parser.process(app);

    QString error;
    auto config = nk::relay::MeetingConfig::loadOrCreate(parser.value(configOption), &error);
    if (!config) return fail(error);
    if (parser.isSet(listenOption)) config->listen = parser.value(listenOption);
    if (parser.isSet(portOption)) {
        bool ok = false;
        const uint port = parser.value(portOption).toUInt(&ok);
        if (!ok || port > 65535) return fail(QStringLiteral("bad port %1").arg(parser.value(portOption)));
        config->port = quint16(port);
    }

    // Where the running service of this configuration is: --port when given,
    // else its port record, else the configured port.
    const QString recordPath = nk::relay::PortRecord::pathFor(parser.value(configOption));
    QString host = connectHost(config->listen);
    quint16 port = config->port;
    bool fromRecord = false;
    if (!parser.isSet(portOption)) {
        if (const auto record = nk::relay::PortRecord::readLive(recordPath)) {
            host = record->host;
            port = record->ports.value(QLatin1String(nk::relay::PortRecord::kRelay));
            fromRecord = true;
        }
    }

    if (parser.isSet(launchOption)) {
        const QStringList args = parser.positionalArguments();
        if (args.size() != 2) return fail(QStringLiteral("--launch-code takes <meeting> <name>"));
        if (!config->meeting(args[0])) return fail(QStringLiteral("no meeting \"%1\" in %2").arg(args[0], parser.value(configOption)));
        if (port == 0) return fail(QStringLiteral("the relay is not running; give its --port"));
        if (!fromRecord && !parser.isSet(portOption))
            std::fprintf(stderr, "netkorvel-meetingd: not running; the code names the configured port %u\n", unsigned(port));
        nk::proto::LaunchCode code;
        code.host = host;
        code.port = port;
        code.meeting = args[0];
        code.name = args[1];
        code.token = nk::relay::LaunchTokens(config->secret).tokenFor(code.meeting, code.name);
        const QString text = code.encode();
        if (text.isEmpty()) return fail(QStringLiteral("\"%1\" cannot be carried in a launch code").arg(code.name));
        std::printf("%s\n", text.toLatin1().constData());
        return 0;
    }
    if (parser.isSet(statusOption)) {
        const bool running = port != 0 && nk::relay::ServiceProbe::answers(host, port, 2000);
        if (running)
            std::printf("running on %s:%u\n", host.toUtf8().constData(), unsigned(port));
        else
            std::printf("not running\n");
        return running ? 0 : 1;
    }

    raiseOpenFileLimit();
    const QString listen = config->listen;
    const quint16 configuredPort = config->port;
    nk::relay::RelayServer server(std::move(*config));
    if (!server.listen(listen, configuredPort, &error))
        return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(listen).arg(configuredPort).arg(error));
    // The record is in place before the line below announces the service.
    nk::relay::PortRecord record;
    record.pid = QCoreApplication::applicationPid();
    record.host = connectHost(listen);
    record.ports.insert(QLatin1String(nk::relay::PortRecord::kRelay), server.port());
    if (recordPath.isEmpty() || !record.write(recordPath, &error))
        nk::log::write(QStringLiteral("[meetingd] no port record: %1").arg(recordPath.isEmpty() ? QStringLiteral("no runtime folder") : error));
    // Tests and run.sh read this line to learn the port.
    std::printf("netkorvel-meetingd listening on %s:%u\n", listen.toUtf8().constData(), unsigned(server.port()));
    std::fflush(stdout);
    nk::log::write(QStringLiteral("[meetingd] listening on %1:%2, configuration %3").arg(listen).arg(server.port()).arg(parser.value(configOption)));

    quitOnSignals(&app);
    const int exitCode = app.exec();
    // Only this service's own record goes: a later one may have replaced it.
    const auto current = nk::relay::PortRecord::readLive(recordPath);
    if (current && current->pid == record.pid) QFile::remove(recordPath);
    return exitCode;
}
