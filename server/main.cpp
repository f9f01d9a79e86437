// netkorvel-meetingd: the local meeting service's conference relay.
//
//   netkorvel-meetingd [--config F] [--listen A] [--port P]   serve (P 0: any free port)
//   netkorvel-meetingd --launch-code <meeting> <name> [...]   print an engine launch code
//   netkorvel-meetingd --status [...]                         exit 0 when the relay answers

#include "LaunchTokens.h"
#include "MeetingConfig.h"
#include "RelayServer.h"
#include "ServiceProbe.h"
#include "engine/protocol/LaunchCode.h"
#include "platform/Log.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <sys/resource.h>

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
    const QCommandLineOption statusOption(QStringLiteral("status"), QStringLiteral("Exit 0 when the relay answers."));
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

    if (parser.isSet(launchOption)) {
        const QStringList args = parser.positionalArguments();
        if (args.size() != 2) return fail(QStringLiteral("--launch-code takes <meeting> <name>"));
        if (!config->meeting(args[0])) return fail(QStringLiteral("no meeting \"%1\" in %2").arg(args[0], parser.value(configOption)));
        if (config->port == 0) return fail(QStringLiteral("give the running relay's --port"));
        nk::proto::LaunchCode code;
        code.host = connectHost(config->listen);
        code.port = config->port;
        code.meeting = args[0];
        code.name = args[1];
        code.token = nk::relay::LaunchTokens(config->secret).tokenFor(code.meeting, code.name);
        const QString text = code.encode();
        if (text.isEmpty()) return fail(QStringLiteral("\"%1\" cannot be carried in a launch code").arg(code.name));
        std::printf("%s\n", text.toLatin1().constData());
        return 0;
    }
    if (parser.isSet(statusOption)) {
        if (config->port == 0) return fail(QStringLiteral("give the relay's --port"));
        return nk::relay::ServiceProbe::answers(connectHost(config->listen), config->port, 2000) ? 0 : 1;
    }

    raiseOpenFileLimit();
    const QString listen = config->listen;
    const quint16 port = config->port;
    nk::relay::RelayServer server(std::move(*config));
    if (!server.listen(listen, port, &error)) return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(listen).arg(port).arg(error));
    // Tests and run.sh read this line to learn the port.
    std::printf("netkorvel-meetingd listening on %s:%u\n", listen.toUtf8().constData(), unsigned(server.port()));
    std::fflush(stdout);
    nk::log::write(QStringLiteral("[meetingd] listening on %1:%2, configuration %3").arg(listen).arg(server.port()).arg(parser.value(configOption)));
    return app.exec();
}
