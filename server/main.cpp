// netkorvel-meetingd: the local meeting service: the conference relay and
// the HTTPS endpoints of the quick login.
//
//   netkorvel-meetingd [--config F] [--listen A] [--port P] [--https-port H]
//                                                             serve (0: any free port)
//   netkorvel-meetingd --configure-client [...]               point the client's settings here
//   netkorvel-meetingd --launch-code <meeting> <name> [...]   print an engine launch code
//   netkorvel-meetingd --status [...]                         exit 0 when the relay answers

#include "FeedbackStore.h"
#include "HttpService.h"
#include "LaunchTokens.h"
#include "MeetingConfig.h"
#include "QuickLogin.h"
#include "ShortUrl.h"
#include "RelayServer.h"
#include "ServiceProbe.h"
#include "TlsFiles.h"
#include "center/CenterDefaultsKeys.h"
#include "diagnosis/DiagnosisDefaultsKeys.h"
#include "engine/protocol/LaunchCode.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <optional>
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

std::optional<quint16> portValue(const QString& text) {
    bool ok = false;
    const uint port = text.toUInt(&ok);
    if (!ok || port > 65535) return std::nullopt;
    return quint16(port);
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
    const QCommandLineOption httpsPortOption(QStringLiteral("https-port"),
                                             QStringLiteral("Port of the HTTPS endpoints (0: any free port)."),
                                             QStringLiteral("port"));
    const QCommandLineOption tlsOption(QStringLiteral("tls-folder"), QStringLiteral("Folder of the CA and server certificate."),
                                       QStringLiteral("folder"), nk::relay::TlsFiles::defaultFolder());
    const QCommandLineOption clientOption(QStringLiteral("configure-client"),
                                          QStringLiteral("Write the client's settings for this service: its CA and quick-login server."));
    const QCommandLineOption feedbackFileOption(QStringLiteral("feedback-file-port"),
                                                QStringLiteral("Port of the feedback file server (0: any free port)."),
                                                QStringLiteral("port"));
    const QCommandLineOption feedbackInfoOption(QStringLiteral("feedback-info-port"),
                                                QStringLiteral("Port of the feedback info server (0: any free port)."),
                                                QStringLiteral("port"));
    parser.addOptions({configOption, listenOption, portOption, launchOption, statusOption, httpsPortOption, tlsOption,
                       clientOption, feedbackFileOption, feedbackInfoOption});
    parser.addPositionalArgument(QStringLiteral("meeting"), QStringLiteral("With --launch-code: the meeting id."));
    parser.addPositionalArgument(QStringLiteral("name"), QStringLiteral("With --launch-code: the participant's name."));
    parser.process(app);

    QString error;
    auto config = nk::relay::MeetingConfig::loadOrCreate(parser.value(configOption), &error);
    if (!config) return fail(error);
    if (parser.isSet(listenOption)) config->listen = parser.value(listenOption);
    for (const auto& [option, field] : {std::pair{&portOption, &config->port}, std::pair{&httpsPortOption, &config->httpsPort},
                                        std::pair{&feedbackFileOption, &config->feedbackFilePort},
                                        std::pair{&feedbackInfoOption, &config->feedbackInfoPort}}) {
        if (!parser.isSet(*option)) continue;
        const auto port = portValue(parser.value(*option));
        if (!port) return fail(QStringLiteral("bad port %1").arg(parser.value(*option)));
        *field = *port;
    }
    const nk::relay::TlsFiles tls(parser.value(tlsOption));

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
    if (parser.isSet(clientOption)) {
        if (config->httpsPort == 0) return fail(QStringLiteral("give the running service's --https-port"));
        if (!tls.ensure(&error)) return fail(error);
        // The CA is trusted in addition to the system's roots, never instead.
        auto& defaults = nk::UserDefaults::standard();
        defaults.setString(QString::fromLatin1(nk::HttpClient::kExtraCAFileKey), tls.caFile());
        defaults.setString(QString::fromLatin1(nk::centerkeys::kServerIP), connectHost(config->listen));
        defaults.setString(QString::fromLatin1(nk::centerkeys::kServerPort), QString::number(config->httpsPort));
        defaults.setString(QString::fromLatin1(nk::diagkeys::kFeedbackFilePort), QString::number(config->feedbackFilePort));
        defaults.setString(QString::fromLatin1(nk::diagkeys::kFeedbackPort), QString::number(config->feedbackInfoPort));
        // The shared passwords are written only when the service's differ from
        // the client's defaults, which are the same values.
        if (config->uploadPassword != QLatin1String(nk::diagkeys::kDefaultUploadPassword))
            defaults.setString(QString::fromLatin1(nk::diagkeys::kUploadPassword), config->uploadPassword);
        if (config->packPassword != QLatin1String(nk::diagkeys::kDefaultPackPassword))
            defaults.setString(QString::fromLatin1(nk::diagkeys::kPackPassword), config->packPassword);
        std::printf("client settings written to %s\n", defaults.filePath().toUtf8().constData());
        return 0;
    }
    if (parser.isSet(statusOption)) {
        if (config->port == 0) return fail(QStringLiteral("give the relay's --port"));
        return nk::relay::ServiceProbe::answers(connectHost(config->listen), config->port, 2000) ? 0 : 1;
    }

    raiseOpenFileLimit();
    if (!tls.ensure(&error)) return fail(error);
    const QString listen = config->listen;
    const quint16 port = config->port;
    const nk::relay::MeetingConfig settings = *config;
    nk::relay::RelayServer server(std::move(*config));
    if (!server.listen(listen, port, &error)) return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(listen).arg(port).arg(error));

    // The quick login answers launch codes for the relay's real port, so it
    // is made once the relay listens; the join address needs its own port,
    // known once it listens too.
    std::unique_ptr<nk::relay::QuickLogin> quickLogin;
    std::unique_ptr<nk::relay::ShortUrl> shortUrl;
    auto issuedSigns = std::make_shared<nk::relay::IssuedSigns>();
    nk::relay::HttpService https(QStringLiteral("https"), 64 * 1024, [&quickLogin, &shortUrl](const nk::relay::HttpServiceRequest& request) {
        if (request.path == "/rest/user/quickLoginNet") return quickLogin->answer(request);
        if (request.path == "/rest/confManage/getShortUrlHemlo") return shortUrl->answer(request);
        return nk::relay::HttpServiceReply::json(404, R"({"errorCode":404,"msg":"not found"})");
    });
    if (!https.listen(tls, listen, settings.httpsPort, &error))
        return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(listen).arg(settings.httpsPort).arg(error));
    quickLogin = std::make_unique<nk::relay::QuickLogin>(settings, connectHost(listen), server.port(), https.port(),
                                                         nk::relay::QuickLogin::Clock(), issuedSigns);
    shortUrl = std::make_unique<nk::relay::ShortUrl>(issuedSigns, connectHost(listen), https.port());

    using Kind = nk::relay::FeedbackStore::Kind;
    const nk::relay::FeedbackStore feedback(nk::relay::FeedbackStore::defaultFolder(), settings.uploadPassword);
    nk::relay::HttpService feedbackFile(QStringLiteral("feedback-file"), nk::relay::FeedbackStore::kFileLimit,
                                        [&feedback](const auto& request) { return feedback.answer(Kind::File, request); });
    nk::relay::HttpService feedbackInfo(QStringLiteral("feedback-info"), nk::relay::FeedbackStore::kInfoLimit,
                                        [&feedback](const auto& request) { return feedback.answer(Kind::Info, request); });
    for (const auto& [service, servicePort] : {std::pair{&feedbackFile, settings.feedbackFilePort},
                                               std::pair{&feedbackInfo, settings.feedbackInfoPort}}) {
        if (!service->listen(tls, listen, servicePort, &error))
            return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(listen).arg(servicePort).arg(error));
    }

    // Tests and run.sh read these lines to learn the ports: the relay's first.
    std::printf("netkorvel-meetingd listening on %s:%u\n", listen.toUtf8().constData(), unsigned(server.port()));
    std::printf("netkorvel-meetingd https listening on %s:%u\n", listen.toUtf8().constData(), unsigned(https.port()));
    std::printf("netkorvel-meetingd feedback-file listening on %s:%u\n", listen.toUtf8().constData(), unsigned(feedbackFile.port()));
    std::printf("netkorvel-meetingd feedback-info listening on %s:%u\n", listen.toUtf8().constData(), unsigned(feedbackInfo.port()));
    std::fflush(stdout);
    nk::log::write(QStringLiteral("[meetingd] listening on %1:%2 (relay) and %3 (https), configuration %4, CA %5")
                       .arg(listen).arg(server.port()).arg(https.port()).arg(parser.value(configOption), tls.caFile()));
    return app.exec();
}
