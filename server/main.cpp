// netkorvel-meetingd: the local meeting service: the conference relay and
// the HTTPS endpoints of the quick login.
//
//   netkorvel-meetingd [--config F] [--listen A] [--port P] [--https-port H]
//                                                             serve (0: any free port)
//   netkorvel-meetingd --configure-client [...]               point the client's settings here
//   netkorvel-meetingd --launch-code <meeting> <name> [--host | --presenter] [...]
//                                                             print an engine launch code (one that joins
//                                                             as host or as presenter)
//   netkorvel-meetingd --launch-link <meeting> <userID> [...] print a netkorvel:// launch link
//   netkorvel-meetingd --status [...]                         "running on HOST:PORT" (exit 0)
//                                                             or "not running" (exit 1)
//
// A serving relay keeps a port record for its configuration file (see
// PortRecord.h); --launch-code, --launch-link, --status and --configure-client take the
// ports in it unless the port options are given, so they reach the running
// service also when it took free ports.

#include "FeedbackStore.h"
#include "HttpService.h"
#include "LaunchTokens.h"
#include "LauncherParam.h"
#include "MeetingConfig.h"
#include "PeerConnection.h"
#include "PortRecord.h"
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
#include <QFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <tuple>
#include <unistd.h>

namespace {

// Reports on stderr and answers the exit code, so that main can leave with "return fail(...)". The
// code is 1, the same one --status gives for a service that does not run.
int fail(const QString& message) {
    std::fprintf(stderr, "netkorvel-meetingd: %s\n", message.toUtf8().constData());
    return 1;
}

// Every participant is one socket; a large meeting needs more than the default 1024.
void raiseOpenFileLimit() {
    rlimit limit{};
    // A process may raise its soft limit as far as the hard limit without privileges. If either
    // call fails, the service goes on with the limit it has.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// SIGINT, SIGTERM and SIGHUP end the event loop, so that the service cleans up
// (its port record goes) before it exits.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write() are allowed; calling
// quit() from here would not be. The byte's value has no meaning, its arrival is the message.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// Carries a signal into the event loop: the handler writes to the pipe, the notifier sees the read
// end become readable, and quit() then runs as an ordinary slot. If no pipe can be made, the
// signals keep their default action and end the process without the clean-up after the loop. The
// notifier belongs to the application object and goes with it.
void quitOnSignals(QCoreApplication* app) {
    if (::pipe(g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where the system allows it, instead of
    // failing with EINTR in code that does not expect it.
    action.sa_flags = SA_RESTART;
    // The handlers come last, once the pipe and its notifier exist, so that no signal meets an
    // unset descriptor.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// Turns the address listened on into one to connect to. The two wildcard addresses mean "every
// interface" and name no destination, so they become the loopback address; another address is
// passed on as it stands.
QString connectHost(const QString& listen) {
    return listen == QLatin1String("0.0.0.0") || listen == QLatin1String("::") ? QStringLiteral("127.0.0.1") : listen;
}

// Empty, negative and non-numeric text fails in toUInt(); 65535 passes and 65536 does not. The
// range is checked before the cast, which would turn 65536 into 0. 0 itself is a valid answer and
// stands for any free port, so a caller that needs a real port must refuse it.
std::optional<quint16> portValue(const QString& text) {
    bool ok = false;
    const uint port = text.toUInt(&ok);
    if (!ok || port > 65535) return std::nullopt;
    return quint16(port);
}

}  // namespace

// Options are laid over the configuration first, then the place of a running service is worked
// out, and then one job is done. --launch-code, --launch-link, --configure-client and --status are
// tried in that order, and each returns from its own block, so the first one given wins. With none
// of them the process serves: it sets up the relay, opens the listeners, writes the port record,
// prints the ports and runs the event loop until a signal ends it.
int main(int argc, char** argv) {
    // Qt's own event dispatcher, not GLib's: GLib's walks every open
    // connection each time a socket's write notifier is switched on or off,
    // which made a fan-out to n participants cost n^2; Qt's costs the same per
    // write however many are connected. Set here so that it holds however the
    // service is started.
    qputenv("QT_NO_GLIB", "1");
    // The application object creates the event dispatcher, so the variable above has to be set
    // before this line.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("netkorvel-meetingd"));
    nk::log::installQtMessageHandler();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The netkorvel meeting service's conference relay."));
    parser.addHelpOption();
    // With a default value, value() answers a path whether or not the option is given. The port
    // record is looked up by that same path, so commands must name the same configuration as the
    // service they are to find.
    const QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Configuration file."), QStringLiteral("file"),
                                          nk::relay::MeetingConfig::defaultPath());
    // No default here: isSet() tells a given address from the configured one.
    const QCommandLineOption listenOption(QStringLiteral("listen"), QStringLiteral("Address to listen on."), QStringLiteral("address"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port (0: any free port, for every listener no other option names)."),
                                        QStringLiteral("port"));
    const QCommandLineOption launchOption(QStringLiteral("launch-code"),
                                          QStringLiteral("Print the engine launch code of participant <name> in <meeting>."));
    const QCommandLineOption hostOption(QStringLiteral("host"),
                                        QStringLiteral("With --launch-code: a code that joins as host (a host login's)."));
    const QCommandLineOption presenterOption(QStringLiteral("presenter"),
                                             QStringLiteral("With --launch-code: a code that joins as presenter."));
    const QCommandLineOption linkOption(QStringLiteral("launch-link"),
                                        QStringLiteral("Print the netkorvel:// launch link of participant <userID> in <meeting>."));
    const QCommandLineOption statusOption(QStringLiteral("status"),
                                          QStringLiteral("Print whether the relay runs, and where; exit 0 when it answers."));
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
    const QCommandLineOption windowOption(QStringLiteral("reconnect-window-ms"),
                                          QStringLiteral("How long every meeting keeps a lost participant's place."),
                                          QStringLiteral("milliseconds"));
    const QCommandLineOption dropAudioOption(QStringLiteral("drop-audio-every"),
                                             QStringLiteral("Test hook: lose every n-th audio frame of each sender on the way."),
                                             QStringLiteral("n"));
    const QCommandLineOption videoQueueOption(
        QStringLiteral("video-queue-bytes"),
        QStringLiteral("The coded video that may wait for one receiver before its streams wait for a key frame (default 1 MiB)."),
        QStringLiteral("bytes"));
    const QCommandLineOption unfinishedOption(
        QStringLiteral("max-unfinished-input-bytes"),
        QStringLiteral("The input all relay connections may hold unfinished together (default 256 MiB)."), QStringLiteral("bytes"));
    const QCommandLineOption backlogOption(
        QStringLiteral("max-backlog-bytes"),
        QStringLiteral("The numbered messages all places' backlogs may keep together, each once (default 32 MiB)."),
        QStringLiteral("bytes"));
    const QCommandLineOption launchRelayPortOption(
        QStringLiteral("launch-relay-port"),
        QStringLiteral("Test hook: the relay port the quick login's launch codes name (a test's proxy before the relay); "
                       "the relay listens on its own."),
        QStringLiteral("port"));
    const QCommandLineOption rateWindowOption(
        QStringLiteral("upload-rate-window-ms"),
        QStringLiteral("Test hook: the window over which each feedback upload must bring 8 KiB/s (default 10000)."),
        QStringLiteral("milliseconds"));
    // Each option has to be in this list as well as declared above; the parser refuses one it was
    // not given as unknown.
    parser.addOptions({configOption, listenOption, portOption, launchOption, linkOption, statusOption, httpsPortOption, tlsOption,
                       clientOption, feedbackFileOption, feedbackInfoOption, windowOption, hostOption, presenterOption,
                       dropAudioOption, videoQueueOption, unfinishedOption, backlogOption, rateWindowOption, launchRelayPortOption});
    // This only shapes the help text. The parser does not check the number of arguments, so the
    // commands that take them count for themselves.
    parser.addPositionalArgument(QStringLiteral("meeting"), QStringLiteral("With --launch-code: the meeting id."));
    parser.addPositionalArgument(QStringLiteral("name"), QStringLiteral("With --launch-code: the participant's name; "
                                                                        "with --launch-link: the participant's user id."));
    // Ends the process itself after --help or an unknown option, so the code below sees only a
    // command line that parsed.
    parser.process(app);

    QString error;
    // The commands load the configuration too, so a configuration that cannot be loaded also fails
    // --status, with the reason on stderr.
    auto config = nk::relay::MeetingConfig::loadOrCreate(parser.value(configOption), &error);
    if (!config) return fail(error);
    // The options change only the configuration in memory; main does not write it back.
    if (parser.isSet(listenOption)) config->listen = parser.value(listenOption);
    // Options and fields are paired by pointer, so one loop parses and stores all four ports the
    // same way.
    for (const auto& [option, field] : {std::pair{&portOption, &config->port}, std::pair{&httpsPortOption, &config->httpsPort},
                                        std::pair{&feedbackFileOption, &config->feedbackFilePort},
                                        std::pair{&feedbackInfoOption, &config->feedbackInfoPort}}) {
        // An option that is not given leaves the configured port alone.
        if (!parser.isSet(*option)) continue;
        const auto port = portValue(parser.value(*option));
        // A bad port ends the program instead of falling back to the configured one, which would
        // serve or look in a place the caller did not mean.
        if (!port) return fail(QStringLiteral("bad port %1").arg(parser.value(*option)));
        *field = *port;
    }
    // --port 0 asks for free ports: every listener takes one unless its own
    // option names a port, so that services started so never collide.
    if (parser.isSet(portOption) && config->port == 0)
        for (const auto& [option, field] : {std::pair{&httpsPortOption, &config->httpsPort},
                                            std::pair{&feedbackFileOption, &config->feedbackFilePort},
                                            std::pair{&feedbackInfoOption, &config->feedbackInfoPort}})
            if (!parser.isSet(*option)) *field = 0;
    // One value for all meetings, replacing what each has in the configuration. 0 is accepted, a
    // negative or unreadable number is not.
    if (parser.isSet(windowOption)) {
        bool ok = false;
        const qint64 window = parser.value(windowOption).toLongLong(&ok);
        if (!ok || window < 0) return fail(QStringLiteral("bad reconnect window %1").arg(parser.value(windowOption)));
        for (auto& meeting : config->meetings) meeting.reconnectWindowMs = window;
    }
    // This only notes the folder. The files are made or checked by ensure(), which of the commands
    // only --configure-client calls.
    const nk::relay::TlsFiles tls(parser.value(tlsOption));

    // The ports this copy serves on. The commands below read the running
    // service's ports into the configuration; serving never takes them.
    const quint16 serveHttpsPort = config->httpsPort;
    const quint16 serveFeedbackFilePort = config->feedbackFilePort;
    const quint16 serveFeedbackInfoPort = config->feedbackInfoPort;

    // Where the running service of this configuration is: --port (and
    // --https-port) when given, else its port record, else the configured port.
    const QString recordPath = nk::relay::PortRecord::pathFor(parser.value(configOption));
    // The fallback when there is no live record: the listen address, made connectable, and the
    // configured port.
    QString host = connectHost(config->listen);
    quint16 port = config->port;
    bool fromRecord = false;
    const auto running = nk::relay::PortRecord::readLive(recordPath);
    // The record's host and relay port are taken together. With --port neither is, and the host
    // then comes from the listen address, so the pair never mixes a given port with a recorded
    // host.
    if (running && !parser.isSet(portOption)) {
        host = running->host;
        // A record without the relay's role gives 0 here, which the commands below treat as not
        // running.
        port = running->ports.value(QLatin1String(nk::relay::PortRecord::kRelay));
        fromRecord = true;
    }
    // Here each port is decided by itself: its own option wins, then the record, then the
    // configuration. --port does not switch this off, so with --port alone the HTTPS and feedback
    // ports still come from a live record.
    for (const auto& [option, role, field] :
         {std::tuple{&httpsPortOption, nk::relay::PortRecord::kHttps, &config->httpsPort},
          std::tuple{&feedbackFileOption, nk::relay::PortRecord::kFeedbackFile, &config->feedbackFilePort},
          std::tuple{&feedbackInfoOption, nk::relay::PortRecord::kFeedbackInfo, &config->feedbackInfoPort}}) {
        // contains() is asked first because value() would answer 0 for a missing role and
        // overwrite a usable configured port.
        if (running && !parser.isSet(*option) && running->ports.contains(QLatin1String(role)))
            *field = running->ports.value(QLatin1String(role));
    }

    // Prints a code without contacting the relay: the token is worked out here from the
    // configuration's secret, so it works on a service that is down as long as a port is known.
    if (parser.isSet(launchOption)) {
        const QStringList args = parser.positionalArguments();
        // Exactly two: a name with a space must be quoted, or it counts as two arguments and is
        // refused.
        if (args.size() != 2) return fail(QStringLiteral("--launch-code takes <meeting> <name>"));
        if (parser.isSet(hostOption) && parser.isSet(presenterOption))
            return fail(QStringLiteral("--launch-code takes one of --host and --presenter"));
        if (!config->meeting(args[0])) return fail(QStringLiteral("no meeting \"%1\" in %2").arg(args[0], parser.value(configOption)));
        // 0 is left when the configuration asks for any free port and no live record tells which
        // one was taken. A code needs a real number.
        if (port == 0) return fail(QStringLiteral("the relay is not running; give its --port"));
        // Only a remark, and on stderr, so that stdout holds nothing but the code for a script to
        // read. It is left out when the caller chose the port with --port.
        if (!fromRecord && !parser.isSet(portOption))
            std::fprintf(stderr, "netkorvel-meetingd: not running; the code names the configured port %u\n", unsigned(port));
        nk::proto::LaunchCode code;
        code.host = host;
        code.port = port;
        code.meeting = args[0];
        code.name = args[1];
        // Without --host or --presenter the participant joins as an attendee. Both at once were
        // refused above, so the order of the two tests does not matter.
        const nk::relay::Standing standing = parser.isSet(hostOption)        ? nk::relay::Standing::Host
                                             : parser.isSet(presenterOption) ? nk::relay::Standing::Presenter
                                                                             : nk::relay::Standing::Attendee;
        // The token is made for this meeting, name and standing together, so the code's meeting
        // and name must be filled in before this line.
        code.token = nk::relay::LaunchTokens(config->secret).tokenFor(code.meeting, code.name, standing);
        const QString text = code.encode();
        // An empty text means that encode() could not represent the fields; nothing is printed to
        // stdout then.
        if (text.isEmpty()) return fail(QStringLiteral("\"%1\" cannot be carried in a launch code").arg(code.name));
        std::printf("%s\n", text.toLatin1().constData());
        return 0;
    }
    // A link leads through the HTTPS endpoints, not straight to the relay, so this block needs the
    // HTTPS port where --launch-code needs the relay's.
    if (parser.isSet(linkOption)) {
        const QStringList args = parser.positionalArguments();
        if (args.size() != 2) return fail(QStringLiteral("--launch-link takes <meeting> <userID>"));
        const nk::relay::MeetingSettings* meeting = config->meeting(args[0]);
        if (!meeting) return fail(QStringLiteral("no meeting \"%1\" in %2").arg(args[0], parser.value(configOption)));
        // Stricter than --launch-code, which takes any name: the user id has to be among the
        // meeting's configured participants.
        if (!meeting->participants.contains(args[1]))
            return fail(QStringLiteral("meeting \"%1\" has no participant %2").arg(args[0], args[1]));
        // As with the relay's port above, 0 means that no real port is known, and a link to it
        // would lead nowhere.
        if (config->httpsPort == 0) return fail(QStringLiteral("the service is not running; give its --https-port"));
        const QString link = nk::relay::LauncherParam::launchLink(
            nk::relay::LauncherParam::apiAddress(host, config->httpsPort), *meeting, args[1], config->siteId);
        // The link carries the attendee password, so a meeting without one gives no link.
        if (link.isEmpty()) return fail(QStringLiteral("meeting \"%1\" has no attendee password").arg(args[0]));
        std::printf("%s\n", link.toLatin1().constData());
        return 0;
    }
    // Writes where the client finds the service. The HTTPS and feedback ports are the running
    // service's when a live record exists, since the loop above has put them into the
    // configuration.
    if (parser.isSet(clientOption)) {
        if (config->httpsPort == 0) return fail(QStringLiteral("give the running service's --https-port"));
        // The CA has to exist before its path goes into the client's settings. ensure() keeps
        // files that fit, so running this beside a service does not change the CA that service
        // uses. It also comes before the first setting is written, so a failure leaves the
        // settings as they were.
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
        // Names the file that was written, since it depends on the user running the command and
        // the service may run as another.
        std::printf("client settings written to %s\n", defaults.filePath().toUtf8().constData());
        return 0;
    }
    if (parser.isSet(statusOption)) {
        // A live record alone is not taken as proof: the relay must answer a probe within 2
        // seconds. With port 0 there is nothing to connect to, and the probe is skipped.
        const bool running = port != 0 && nk::relay::ServiceProbe::answers(host, port, 2000);
        if (running)
            std::printf("running on %s:%u\n", host.toUtf8().constData(), unsigned(port));
        else
            std::printf("not running\n");
        // The exit code says the same as the printed line, so a script need not read the text.
        return running ? 0 : 1;
    }

    // From here on the process serves. A failure before the event loop starts ends it with exit
    // code 1.
    raiseOpenFileLimit();
    // The HTTPS and feedback listeners below are handed these files, so a start that cannot make
    // them stops before any port is opened.
    if (!tls.ensure(&error)) return fail(error);
    // Undoes what the record lookup did to the configuration. With an HTTPS port of 0 configured
    // and another copy running on 41000, the field holds 41000 by now, and this copy would try to
    // take a port that is in use; the saved 0 makes it ask for a free one again.
    config->httpsPort = serveHttpsPort;
    config->feedbackFilePort = serveFeedbackFilePort;
    config->feedbackInfoPort = serveFeedbackInfoPort;
    // The address, the port and a whole copy of the settings are taken now because the next step
    // moves the configuration into the relay. After that, config must not be read; the code below
    // uses these copies.
    const QString listen = config->listen;
    const quint16 configuredPort = config->port;
    const nk::relay::MeetingConfig settings = *config;
    nk::relay::RelayServer server(std::move(*config));
    // This and the following limits are set before the relay listens, so they hold from the first
    // connection on.
    if (parser.isSet(dropAudioOption)) {
        bool ok = false;
        const int every = parser.value(dropAudioOption).toInt(&ok);
        // 0 is let through, a negative or unreadable number is not.
        if (!ok || every < 0) return fail(QStringLiteral("bad --drop-audio-every %1").arg(parser.value(dropAudioOption)));
        server.setAudioDropEvery(every);
    }
    if (parser.isSet(videoQueueOption)) {
        bool ok = false;
        const qint64 bytes = parser.value(videoQueueOption).toLongLong(&ok);
        // The upper end is the media backlog of one connection, and the message names it, so the
        // text follows when the constant changes. 0 is allowed.
        if (!ok || bytes < 0 || bytes > nk::relay::PeerConnection::kMediaBacklogBytes)
            return fail(QStringLiteral("bad --video-queue-bytes %1 (0 to %2)")
                            .arg(parser.value(videoQueueOption)).arg(nk::relay::PeerConnection::kMediaBacklogBytes));
        server.setVideoQueueBytes(bytes);
    }
    if (parser.isSet(unfinishedOption)) {
        bool ok = false;
        const qint64 bytes = parser.value(unfinishedOption).toLongLong(&ok);
        // The floor is 1048576 bytes: that number passes and 1048575 is refused.
        if (!ok || bytes < 1024 * 1024)
            return fail(QStringLiteral("bad --max-unfinished-input-bytes %1 (1 MiB at least)").arg(parser.value(unfinishedOption)));
        server.setUnfinishedInputCap(bytes);
    }
    if (parser.isSet(backlogOption)) {
        bool ok = false;
        const qint64 bytes = parser.value(backlogOption).toLongLong(&ok);
        // The cap is shared by all places, so it may not be smaller than what a single place is
        // allowed to keep.
        if (!ok || bytes < nk::relay::RelayServer::kMaxHeldBytes)
            return fail(QStringLiteral("bad --max-backlog-bytes %1 (%2 at least, one place's backlog)")
                            .arg(parser.value(backlogOption)).arg(nk::relay::RelayServer::kMaxHeldBytes));
        server.setMaxHeldBytesInAll(bytes);
    }
    // 0 stands for "not given", which is why the option refuses 0 although portValue() accepts it.
    quint16 launchRelayPort = 0;
    if (parser.isSet(launchRelayPortOption)) {
        const auto port = portValue(parser.value(launchRelayPortOption));
        if (!port || *port == 0)
            return fail(QStringLiteral("bad --launch-relay-port %1 (1 to 65535)").arg(parser.value(launchRelayPortOption)));
        launchRelayPort = *port;
    }
    // configuredPort may be 0; server.port() tells the real one afterwards. This comes before the
    // quick login and the port record are made because both need that number.
    if (!server.listen(listen, configuredPort, &error))
        return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(listen).arg(configuredPort).arg(error));

    // The quick login answers launch codes for the relay's real port (or the
    // one --launch-relay-port names), so it is made once the relay listens;
    // the join address needs its own port, known once it listens too.
    std::unique_ptr<nk::relay::QuickLogin> quickLogin;
    // Empty until the HTTPS listener has its port; the request handler below reaches both pointers
    // by reference.
    std::unique_ptr<nk::relay::ShortUrl> shortUrl;
    // Shared by two objects: the quick login is given the table to write to, and the short link
    // reads it. With a table each, no sign would ever be found.
    auto issuedSigns = std::make_shared<nk::relay::IssuedSigns>();
    // Shared in the same way between the relay and the quick login, so both must be handed this
    // one object.
    auto hostLogins = std::make_shared<nk::relay::HostLogins>();
    server.setHostLogins(hostLogins);
    // Declared before the HTTPS service, whose handler refers to it, so it is destroyed after that
    // service.
    const nk::relay::LauncherParam launcherParam(settings);
    // The two pointers are captured by reference because they are still empty here; a copy could
    // not be made and would not see them filled. Both must be set before the event loop delivers
    // the first request, as the handler does not test them.
    nk::relay::HttpService https(QStringLiteral("https"), 64 * 1024, [&quickLogin, &shortUrl, &launcherParam](const nk::relay::HttpServiceRequest& request) {
        if (request.path == "/rest/user/quickLoginNet") return quickLogin->answer(request);
        if (request.path == nk::relay::LauncherParam::kPath) return launcherParam.answer(request);
        if (request.path == "/rest/confManage/getShortUrlHemlo") return shortUrl->answer(request);
        // Paths are compared whole, so a trailing slash or a different case ends here too.
        return nk::relay::HttpServiceReply::json(404, R"({"errorCode":404,"msg":"not found"})");
    });
    // The port comes from the settings copy, which holds the restored value and not that of
    // another running copy. 0 asks for a free port, and https.port() gives the number used from
    // here on.
    if (!https.listen(tls, listen, settings.httpsPort, &error))
        return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(listen).arg(settings.httpsPort).arg(error));
    // With the relay on 41000 and --launch-relay-port 5000, the launch codes name 5000 while the
    // relay stays on 41000. Without the option they name 41000.
    const quint16 codedRelayPort = launchRelayPort != 0 ? launchRelayPort : server.port();
    // Takes the settings copy, since the configuration itself has gone to the relay, and addresses
    // that a client can connect to instead of a wildcard.
    quickLogin = std::make_unique<nk::relay::QuickLogin>(settings, connectHost(listen), codedRelayPort, https.port(),
                                                         nk::relay::QuickLogin::Clock(), issuedSigns, hostLogins);
    shortUrl = std::make_unique<nk::relay::ShortUrl>(issuedSigns, connectHost(listen), https.port());

    using Kind = nk::relay::FeedbackStore::Kind;
    // Declared before the two services whose callbacks refer to it, so it outlives them.
    const nk::relay::FeedbackStore feedback(nk::relay::FeedbackStore::defaultFolder(), settings.uploadPassword);
    // No request handler is passed to either service; what they take comes through setUploads()
    // below.
    nk::relay::HttpService feedbackFile(QStringLiteral("feedback-file"), nk::relay::FeedbackStore::kFileLimit, {});
    nk::relay::HttpService feedbackInfo(QStringLiteral("feedback-info"), nk::relay::FeedbackStore::kInfoLimit, {});
    // Checked on the head, then written to disk as the body comes.
    feedbackFile.setUploads([&feedback](const auto& head, auto* upload) { return feedback.startUpload(Kind::File, head, upload); });
    // The two callbacks differ only in the kind they pass, which tells the store which of the two
    // ports an upload came to.
    feedbackInfo.setUploads([&feedback](const auto& head, auto* upload) { return feedback.startUpload(Kind::Info, head, upload); });
    if (parser.isSet(rateWindowOption)) {
        bool ok = false;
        const int window = parser.value(rateWindowOption).toInt(&ok);
        // The option can only shorten the window: from 100 ms up to the normal one. Both feedback
        // services get the same value, before they listen.
        if (!ok || window < 100 || window > nk::relay::HttpService::kRateWindowMs)
            return fail(QStringLiteral("bad --upload-rate-window-ms %1 (100 to %2)")
                            .arg(parser.value(rateWindowOption))
                            .arg(nk::relay::HttpService::kRateWindowMs));
        feedbackFile.setRateWindowMs(window);
        feedbackInfo.setRateWindowMs(window);
    }
    // A failure here ends the start although the relay and HTTPS already listen; they close as
    // main returns. No port record has been written by then, so none is left pointing at a service
    // that never ran.
    for (const auto& [service, servicePort] : {std::pair{&feedbackFile, settings.feedbackFilePort},
                                               std::pair{&feedbackInfo, settings.feedbackInfoPort}}) {
        if (!service->listen(tls, listen, servicePort, &error))
            return fail(QStringLiteral("cannot listen on %1:%2: %3").arg(listen).arg(servicePort).arg(error));
    }

    // The record is in place before the lines below announce the service.
    nk::relay::PortRecord record;
    // The pid marks the record as this process's own, which the clean-up at the end checks.
    record.pid = QCoreApplication::applicationPid();
    // Readers of the record connect to this host, so a wildcard listen address must not go in as
    // it stands.
    record.host = connectHost(listen);
    // The ports actually taken, not the configured ones, which may be 0. The roles are the keys
    // that the lookup near the top of main reads, so both places have to change together.
    record.ports.insert(QLatin1String(nk::relay::PortRecord::kRelay), server.port());
    record.ports.insert(QLatin1String(nk::relay::PortRecord::kHttps), https.port());
    record.ports.insert(QLatin1String(nk::relay::PortRecord::kFeedbackFile), feedbackFile.port());
    record.ports.insert(QLatin1String(nk::relay::PortRecord::kFeedbackInfo), feedbackInfo.port());
    // A missing record is logged but does not stop the service. Commands for this configuration
    // then fall back to the given or configured ports and cannot find a port that was picked
    // freely.
    if (recordPath.isEmpty() || !record.write(recordPath, &error))
        nk::log::write(QStringLiteral("[meetingd] no port record: %1").arg(recordPath.isEmpty() ? QStringLiteral("no runtime folder") : error));
    // Tests and run.sh read these lines to learn the ports: the relay's first.
    std::printf("netkorvel-meetingd listening on %s:%u\n", listen.toUtf8().constData(), unsigned(server.port()));
    std::printf("netkorvel-meetingd https listening on %s:%u\n", listen.toUtf8().constData(), unsigned(https.port()));
    std::printf("netkorvel-meetingd feedback-file listening on %s:%u\n", listen.toUtf8().constData(), unsigned(feedbackFile.port()));
    std::printf("netkorvel-meetingd feedback-info listening on %s:%u\n", listen.toUtf8().constData(), unsigned(feedbackInfo.port()));
    // Output to a pipe or file is held in a buffer, and the event loop starts next; without the
    // flush a reader of these lines would wait until the service ends.
    std::fflush(stdout);
    nk::log::write(QStringLiteral("[meetingd] listening on %1:%2 (relay) and %3 (https), configuration %4, CA %5")
                       .arg(listen).arg(server.port()).arg(https.port()).arg(parser.value(configOption), tls.caFile()));

    // From here a signal leads to the clean-up below. One that arrives before exec() is not lost:
    // its byte waits in the pipe and ends the loop as soon as it runs.
    quitOnSignals(&app);
    // Requests are served inside this call; the objects above live in main's frame and so stay
    // valid throughout it.
    const int exitCode = app.exec();
    // A stop (SIGTERM, SIGINT, SIGHUP) ends the loop: what the log bounds still count is written before the end.
    server.writeAllLeftOut();
    // Only this service's own record goes: a later one may have replaced it.
    const auto current = nk::relay::PortRecord::readLive(recordPath);
    // If this process is 100 and the record now names 200, the file belongs to the other service
    // and stays, so commands still find it. No live record means nothing to remove.
    if (current && current->pid == record.pid) QFile::remove(recordPath);
    return exitCode;
}
