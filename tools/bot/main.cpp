// netkorvel-bot: a scripted participant on libLqRoutine. It joins with an
// engine launch code, carries out its actions once in the meeting, prints
// every event it receives (one line each, see EventLines.h) and leaves after
// the given time, when ejected, or on SIGINT/SIGTERM.
//
//   netkorvel-bot [--launch-code-file FILE] [--claim-host] [--grant-host ID] [--grant-presenter ID]
//                 [--set-data KEY=VALUE]...
//                 [--rename NAME] [--hand] [--say TEXT [--greet]] [--say-to ID:TEXT] [--say-raw MARKUP]
//                 [--camera] [--share-desktop] [--open-document NAME] [--annotate KIND [--annotate-each-document]]
//                 [--display-video ID] [--save-frames DIR] [--save-sent DIR] [--leave-after SECONDS]
//                 [--drop-link-after SECONDS] [--tone HZ] [--record-audio FILE.wav] [--mute-after SECONDS]
//                 [--reopen-camera-after SECONDS]
//                 [--share-media FILE [--media-seek SECONDS] [--media-pause-after SECONDS] [--media-times N]]
//   netkorvel-bot --make-test-media FILE.mkv [--test-media-seconds SECONDS]
//
// The launch code comes from FILE (its first line) or, without
// --launch-code-file, from the environment variable NETKORVEL_LAUNCH_CODE,
// never from the command line, which every local user can read (`ps`).
//
// Sound goes through the engine's synthetic backend (unless
// NETKORVEL_AUDIO_BACKEND names another): --tone opens the microphone on a
// sine of HZ, --record-audio opens the speaker into a WAV file of what the
// bot hears, --mute-after mutes the microphone that long after joining.
// --reopen-camera-after closes the camera that long after joining and opens
// it again half a second later, once the service has told the bot its camera
// is closed (an open before that answer would be undone by it).
//
// --say and --say-to send a message as the client's chat writer makes it: the
// plain text as typed and the chat rich-text markup of it. --say-raw sends
// MARKUP unchanged as the rich text (and as the plain text), for readers that
// must cope with whatever another client writes. --greet says the --say
// text again, once, to each participant who joins after the bot.
//
// --camera opens a synthetic camera (a moving test pattern), --share-desktop
// shares a synthetic desktop (320 x 240, or --desktop-size WxH), --open-document opens a document and
// --annotate draws on its first page once the document is open: KIND "line",
// "pen" (a freehand stroke in five steps: begin, three adds, end; two points
// a step, one at the end) or "text". Drawing needs the host or presenter
// role: a code from `netkorvel-meetingd --launch-code M NAME --host` (or
// --presenter) joins with it. With --annotate-each-document the bot draws
// KIND, once, on each document of another participant that the meeting shows
// it (those open at its join, and again after a restart of the service),
// whatever its role: the service refuses a drawing it may not make. --claim-host takes the host role, which the
// service grants only to a host code's holder; --grant-host hands the host
// role, once the bot holds it, to participant ID, and --grant-presenter the
// presenter role (with --claim-host, since the service lets the host alone
// grant it).
// --save-frames writes the last received camera frame of each participant
// (DIR/camera-<id>.ppm) and the last shared-desktop frame (DIR/desktop.ppm);
// --save-sent writes what the bot's camera and desktop share sent (see
// FrameSaver.h), for comparing the two.
//
// --share-media adds a media file as an item once joined and starts it for
// everyone (at --media-seek, 0 by default; --media-times times over, once
// by default) once the meeting has it;
// --media-pause-after pauses it that long after the start. --make-test-media
// writes the project's test media (a moving pattern whose pictures carry
// their frame numbers, 25 a second, and a 440 Hz tone; 4 s unless
// --test-media-seconds says otherwise) and exits.
//
// --drop-link-after cuts the bot's connection to the relay once, that many
// seconds after joining, as a lost network would: the engine reconnects
// (OnRoomReconnecting, OnInit 1) and the bot joins again. As the client, the
// bot joins at each OnInit 1: also one after a link lost while a join waited
// for its answer.
//
// --set-data writes an integer room value (a 64-bit integer); --leave-after
// takes seconds, a fraction allowed.
//
// Exit codes: 0 left the meeting (by itself, or the host ended it), 1 bad
// arguments or launch code, 2 no connection, 3 join refused, 4 dropped by the
// service in the meeting (its connection lost beyond the reconnect window, or
// removed by the host).

#include "EventLines.h"
#include "LinkCutter.h"
#include "LqRoutine/IRoutine.h"
#include "LqRoutine/LiveodItem.h"
#include "engine/media/TestMedia.h"
#include "engine/protocol/LaunchCode.h"
#include "records/VLTransferString.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

std::atomic<bool> g_stopRequested{false};

constexpr int kExitBadArguments = 1;
constexpr int kExitNoConnection = 2;
constexpr int kExitJoinRefused = 3;
constexpr int kExitDropped = 4;

int badArguments(const QString& message) {
    std::fprintf(stderr, "netkorvel-bot: %s\n", message.toUtf8().constData());
    return kExitBadArguments;
}

std::optional<qint64> integerText(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

void requestStop(int) { g_stopRequested = true; }

struct Script {
    bool claimHost = false;
    qint64 grantHostTo = 0;
    qint64 grantPresenterTo = 0;
    QList<qint64> askCameraOf;
    qint64 openMicrophoneOf = 0;
    // The question board and surveys: another's records, named by their ids.
    QStringList answerQuestion;  // ID:TEXT
    QStringList publishQuestion;
    QStringList submitSurvey;
    QStringList closeSurvey;
    QStringList data;
    QString rename;
    bool hand = false;
    QString say;
    QStringList sayTo;
    QString sayRaw;
    bool camera = false;
    bool shareDesktop = false;
    int desktopWidth = 320;
    int desktopHeight = 240;
    QString document;
    QString annotate;
    bool annotateEachDocument = false;
    QList<qint64> displayVideo;
    int leaveAfterMs = -1;
    int dropLinkAfterMs = -1;
    double toneHz = 0;
    QString recordAudio;
    int muteAfterMs = -1;
    int reopenCameraAfterMs = -1;
    QString shareMedia;
    int mediaSeekMs = 0;
    int mediaPauseAfterMs = -1;
    int mediaTimes = 1;
    bool greet = false;
};

struct Progress {
    int connected = -1;   // OnInit
    int joinResult = -1;  // OnRoomJoin
    int64_t me = 0;
    bool left = false;
    // OnInit 1: each one the engine reports (the first, and each while it
    // reconnects, also after a link lost between a join and its answer)
    // takes a join, as the client's does.
    int welcomes = 0;
    int leaveReason = -1;       // OnRoomLeave
    // OnLodResourceAdd of the items I own (my engine's local files), their
    // ids in order: another's item of the same name is never mine.
    QStringList myMedia;
    QList<int64_t> userJoins;   // OnRoomUserJoin: the ids, in order, join bursts included
    QList<int64_t> othersDocuments;  // OnDocOpened of a document another participant opened: its id
};

// The event's name and its JSON arguments, as EventLines writes them.
void track(const QString& line, Progress* progress) {
    const int blank = line.indexOf(u' ');
    const QString event = line.left(blank);
    const QJsonObject args = QJsonDocument::fromJson(line.mid(blank + 1).toUtf8()).object();
    if (event == QLatin1String("OnInit")) {
        progress->connected = args.value(QLatin1String("connected")).toInt();
        if (progress->connected == 1) ++progress->welcomes;
    }
    if (event == QLatin1String("OnRoomJoin")) {
        progress->joinResult = args.value(QLatin1String("result")).toInt();
        progress->me = args.value(QLatin1String("me")).toInteger();
    }
    if (event == QLatin1String("OnRoomLeave")) {
        progress->left = true;
        progress->leaveReason = args.value(QLatin1String("reason")).toInt();
    }
    if (event == QLatin1String("OnRoomUserJoin")) progress->userJoins << args.value(QLatin1String("id")).toInteger();
    if (event == QLatin1String("OnDocOpened") && args.value(QLatin1String("owner")).toInteger() != progress->me)
        progress->othersDocuments << args.value(QLatin1String("doc")).toInteger();
    if (event == QLatin1String("OnLodResourceAdd") && args.value(QLatin1String("type")).toInt() == LQ_LOD_TYPE_LOCAL_FILE)
        progress->myMedia << args.value(QLatin1String("id")).toString();
    if (event == QLatin1String("OnRoomReconnecting")) progress->connected = -1;
}

// The chat rich text of a typed message, in the style the client writes.
std::string chatMarkup(const QString& typed) {
    return VLTransferString::getChatRichText({VLChatRun{typed, {}}}, {}).toStdString();
}

// The engine keeps an accepted annotation; a refused one is still mine.
void addAnnotation(IRoutine* routine, const LqDocument* doc, LqAnnoBase* anno) {
    if (!routine->DocAddAnnotation(doc->id(), doc->pages().front()->id(), anno)) delete anno;
}

void annotate(IRoutine* routine, const LqDocument* doc, const QString& kind) {
    if (kind == QLatin1String("line")) {
        auto* line = new LqAnnoLine;
        line->type(LQ_ANNO_LINE);
        line->rect({10, 20, 300, 200});
        line->color(0x0000ff);
        line->lineSize(3);
        addAnnotation(routine, doc, line);
    } else if (kind == QLatin1String("text")) {
        auto* text = new LqAnnoText;
        text->type(LQ_ANNO_TEXT);
        text->rect({40, 40, 240, 80});
        text->color(0xff0000);
        text->fontsize(16);
        text->text("批注");
        addAnnotation(routine, doc, text);
    } else if (kind == QLatin1String("pen")) {
        // Each step is a record of its own that carries the stroke's id once the engine gave it one.
        int64_t id = 0;
        const uint8_t steps[] = {LqAnnoFreepenEx::STEP_FIRST, LqAnnoFreepenEx::STEP_MORE, LqAnnoFreepenEx::STEP_MORE,
                                 LqAnnoFreepenEx::STEP_MORE, LqAnnoFreepenEx::STEP_LAST};
        int x = 50;
        for (uint8_t step : steps) {
            auto* pen = new LqAnnoFreepenEx;
            pen->type(LQ_ANNO_FREEPEN_EX);
            pen->StepType(step);
            pen->id(id);
            pen->color(0x00a000);
            pen->lineSize(2);
            std::vector<tagPOINT> points;
            for (int i = 0; i < (step == LqAnnoFreepenEx::STEP_LAST ? 1 : 2); ++i, x += 10) points.push_back({x, 100 + x / 5});
            pen->points(points);
            if (!routine->DocAddAnnotation(doc->id(), doc->pages().front()->id(), pen)) {
                delete pen;
                return;
            }
            id = pen->id();
        }
    }
}

void runScript(IRoutine* routine, const Script& script, int64_t me) {
    if (script.claimHost) routine->RoomGrantHost(me);
    if (script.grantHostTo != 0) routine->RoomGrantHost(script.grantHostTo);
    if (script.grantPresenterTo != 0) routine->RoomGrantPresentor(script.grantPresenterTo);
    if (script.openMicrophoneOf != 0) routine->RoomOpenUserAudio(script.openMicrophoneOf);
    for (qint64 id : script.askCameraOf) {
        routine->RoomOpenUserVideo(id);
        routine->VideoActive(id, true);
    }
    for (const QString& pair : script.data) {
        const int eq = pair.indexOf(u'=');
        routine->RoomSetData(pair.left(eq).toStdString(), *integerText(pair.mid(eq + 1)));
    }
    if (!script.rename.isEmpty()) {
        const std::string name = script.rename.toStdString();
        const std::string data;
        routine->RoomRename(me, &name, &data);
    }
    if (script.hand) routine->RoomHandup("");
    if (!script.say.isEmpty()) routine->ChatWithPublic(script.say.toStdString(), chatMarkup(script.say));
    if (!script.sayRaw.isEmpty()) routine->ChatWithPublic(script.sayRaw.toStdString(), script.sayRaw.toStdString());
    for (const QString& entry : script.sayTo) {
        const QString typed = entry.mid(entry.indexOf(u':') + 1);
        routine->ChatWithPersion(typed.toStdString(), chatMarkup(typed), entry.left(entry.indexOf(u':')).toLongLong());
    }
    for (qint64 id : script.displayVideo) routine->VideoDisplayVideo(id);
    if (script.camera) routine->VideoOpenCamera();
    if (script.shareDesktop) routine->AsBegin(false);
    if (script.toneHz > 0) routine->AudioOpenMic();
    if (!script.recordAudio.isEmpty()) {
        clear_audio_playbuffer();
        routine->AudioOpenSpeaker();
    }
    for (const QString& entry : script.answerQuestion) {
        const qsizetype colon = entry.indexOf(u':');
        routine->QaAddAnswer(entry.left(colon).toStdString(), entry.mid(colon + 1).toStdString());
    }
    for (const QString& id : script.publishQuestion) routine->QaPublish(id.toStdString(), true);
    for (const QString& id : script.submitSurvey) routine->VoteSubmit(id.toStdString(), {});
    for (const QString& id : script.closeSurvey) routine->VoteDeadline(id.toStdString());
    if (!script.shareMedia.isEmpty())
        routine->LodAdd(QFileInfo(script.shareMedia).completeBaseName().toStdString(), script.shareMedia.toStdString());
    if (!script.document.isEmpty()) {
        LqDocument* doc = routine->DocOpen(script.document.toStdString());
        if (doc && !script.annotate.isEmpty() && !doc->pages().empty()) annotate(routine, doc, script.annotate);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("netkorvel-bot"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A scripted meeting participant."));
    parser.addHelpOption();
    const QCommandLineOption codeOption(QStringLiteral("launch-code"), QStringLiteral("Refused: see --launch-code-file."), QStringLiteral("code"));
    const QCommandLineOption codeFileOption(QStringLiteral("launch-code-file"),
                                            QStringLiteral("A file whose first line is the engine launch code (else NETKORVEL_LAUNCH_CODE)."),
                                            QStringLiteral("file"));
    const QCommandLineOption hostOption(QStringLiteral("claim-host"), QStringLiteral("Take the host role once joined."));
    const QCommandLineOption grantOption(QStringLiteral("grant-host"), QStringLiteral("Hand the host role to this participant once joined."),
                                         QStringLiteral("id"));
    const QCommandLineOption presenterOption(QStringLiteral("grant-presenter"),
                                             QStringLiteral("Hand the presenter role to this participant once joined."),
                                             QStringLiteral("id"));
    const QCommandLineOption askCameraOption(
        QStringLiteral("ask-camera"),
        QStringLiteral("Ask this participant to open its camera and make its video the active one once joined (as a host's presenter hand-over does)."),
        QStringLiteral("id"));
    const QCommandLineOption openMicrophoneOption(QStringLiteral("open-microphone-of"),
                                                  QStringLiteral("Open this participant's microphone once joined (as a host)."),
                                                  QStringLiteral("id"));
    const QCommandLineOption answerQuestionOption(QStringLiteral("answer-question"),
                                                  QStringLiteral("Answer the question of this id once joined."), QStringLiteral("id:text"));
    const QCommandLineOption publishQuestionOption(QStringLiteral("publish-question"),
                                                   QStringLiteral("Publish the question of this id once joined (its owner or a host)."),
                                                   QStringLiteral("id"));
    const QCommandLineOption submitSurveyOption(QStringLiteral("submit-survey"),
                                                QStringLiteral("Submit an empty answer to the survey of this id once joined."),
                                                QStringLiteral("id"));
    const QCommandLineOption closeSurveyOption(QStringLiteral("close-survey"),
                                               QStringLiteral("Close the survey of this id once joined (its owner or a host)."),
                                               QStringLiteral("id"));
    const QCommandLineOption dataOption(QStringLiteral("set-data"), QStringLiteral("Write a room key once joined."), QStringLiteral("key=value"));
    const QCommandLineOption renameOption(QStringLiteral("rename"), QStringLiteral("Rename myself once joined."), QStringLiteral("name"));
    const QCommandLineOption handOption(QStringLiteral("hand"), QStringLiteral("Raise my hand once joined."));
    const QCommandLineOption sayOption(QStringLiteral("say"), QStringLiteral("Say this in the public chat once joined."), QStringLiteral("text"));
    const QCommandLineOption sayToOption(QStringLiteral("say-to"), QStringLiteral("Say this privately to one participant once joined."),
                                         QStringLiteral("id:text"));
    const QCommandLineOption sayRawOption(QStringLiteral("say-raw"), QStringLiteral("Send this chat markup unchanged once joined."),
                                          QStringLiteral("markup"));
    const QCommandLineOption cameraOption(QStringLiteral("camera"), QStringLiteral("Open a synthetic camera once joined."));
    const QCommandLineOption greetOption(QStringLiteral("greet"), QStringLiteral("Say the --say text again to each later joiner."));
    const QCommandLineOption desktopOption(QStringLiteral("share-desktop"), QStringLiteral("Share a synthetic desktop once joined."));
    const QCommandLineOption desktopSizeOption(QStringLiteral("desktop-size"), QStringLiteral("The synthetic desktop's size."),
                                               QStringLiteral("WxH"));
    const QCommandLineOption documentOption(QStringLiteral("open-document"), QStringLiteral("Open a document once joined."),
                                            QStringLiteral("name"));
    const QCommandLineOption annotateOption(QStringLiteral("annotate"), QStringLiteral("Draw on the opened document: line, pen or text."),
                                            QStringLiteral("kind"));
    const QCommandLineOption annotateEachOption(QStringLiteral("annotate-each-document"),
                                                QStringLiteral("Draw the --annotate kind once on each document another participant opens."));
    const QCommandLineOption displayOption(QStringLiteral("display-video"), QStringLiteral("Receive this participant's video."),
                                           QStringLiteral("id"));
    const QCommandLineOption saveOption(QStringLiteral("save-frames"), QStringLiteral("Save the last received frames as PPM files here."),
                                        QStringLiteral("dir"));
    const QCommandLineOption saveSentOption(QStringLiteral("save-sent"), QStringLiteral("Save the frames I send as PPM files here."),
                                            QStringLiteral("dir"));
    const QCommandLineOption dropOption(QStringLiteral("drop-link-after"),
                                        QStringLiteral("Cut the connection once, this many seconds after joining."),
                                        QStringLiteral("seconds"));
    const QCommandLineOption leaveOption(QStringLiteral("leave-after"), QStringLiteral("Leave this many seconds after joining."),
                                         QStringLiteral("seconds"));
    const QCommandLineOption toneOption(QStringLiteral("tone"), QStringLiteral("Speak a sine of this frequency once joined."),
                                        QStringLiteral("hz"));
    const QCommandLineOption recordOption(QStringLiteral("record-audio"), QStringLiteral("Write what I hear to this WAV file."),
                                          QStringLiteral("file"));
    const QCommandLineOption muteOption(QStringLiteral("mute-after"), QStringLiteral("Mute my microphone this many seconds after joining."),
                                        QStringLiteral("seconds"));
    const QCommandLineOption shareMediaOption(QStringLiteral("share-media"),
                                              QStringLiteral("Add this media file once joined and play it for everyone."),
                                              QStringLiteral("file"));
    const QCommandLineOption mediaSeekOption(QStringLiteral("media-seek"), QStringLiteral("Start the shared media this many seconds in."),
                                             QStringLiteral("seconds"));
    const QCommandLineOption mediaPauseOption(QStringLiteral("media-pause-after"),
                                              QStringLiteral("Pause the shared media this many seconds after it started."),
                                              QStringLiteral("seconds"));
    const QCommandLineOption mediaTimesOption(QStringLiteral("media-times"), QStringLiteral("Play the shared media this many times over."),
                                              QStringLiteral("n"));
    const QCommandLineOption makeMediaOption(QStringLiteral("make-test-media"), QStringLiteral("Write the test media to this file and exit."),
                                             QStringLiteral("file"));
    const QCommandLineOption mediaSecondsOption(QStringLiteral("test-media-seconds"), QStringLiteral("The test media's length (4 s)."),
                                                QStringLiteral("seconds"));
    const QCommandLineOption reopenCameraOption(QStringLiteral("reopen-camera-after"),
                                                QStringLiteral("Close my camera this many seconds after joining and open it again 0.5 s later."),
                                                QStringLiteral("seconds"));
    parser.addOptions({codeOption, codeFileOption, hostOption, dataOption, renameOption, handOption, sayOption, sayToOption, sayRawOption, cameraOption,
                       greetOption, desktopOption, desktopSizeOption, documentOption, annotateOption, displayOption, saveOption, leaveOption,
                       dropOption, grantOption,
                       presenterOption, askCameraOption, openMicrophoneOption, toneOption, recordOption, muteOption, reopenCameraOption});
    parser.addOptions({answerQuestionOption, publishQuestionOption, submitSurveyOption, closeSurveyOption});
    parser.addOptions({saveSentOption, annotateEachOption, shareMediaOption, mediaSeekOption, mediaPauseOption, mediaTimesOption, makeMediaOption,
                       mediaSecondsOption});
    parser.process(app);

    if (parser.isSet(makeMediaOption)) {
        nk::engine::media::TestMedia media;
        if (parser.isSet(mediaSecondsOption)) {
            bool ok = false;
            media.seconds = parser.value(mediaSecondsOption).toDouble(&ok);
            if (!ok || !(media.seconds > 0 && media.seconds <= 3600))
                return badArguments(QStringLiteral("--test-media-seconds takes seconds (above 0, at most 3600)"));
        }
        QString error;
        if (!media.write(parser.value(makeMediaOption), &error)) return badArguments(QStringLiteral("--make-test-media: %1").arg(error));
        return 0;
    }

    if (parser.isSet(codeOption))
        return badArguments(QStringLiteral("a launch code on the command line is visible to every local user: "
                                           "give it in --launch-code-file FILE or NETKORVEL_LAUNCH_CODE"));
    // Read once and kept from whatever the bot starts.
    QString givenCode = qEnvironmentVariable("NETKORVEL_LAUNCH_CODE");
    qunsetenv("NETKORVEL_LAUNCH_CODE");
    if (parser.isSet(codeFileOption)) {
        QFile file(parser.value(codeFileOption));
        if (!file.open(QIODevice::ReadOnly))
            return badArguments(QStringLiteral("--launch-code-file: cannot read %1: %2").arg(file.fileName(), file.errorString()));
        givenCode = QString::fromUtf8(file.read(64 * 1024).split('\n').first()).trimmed();
    }
    if (givenCode.isEmpty()) return badArguments(QStringLiteral("a launch code is required: --launch-code-file FILE or NETKORVEL_LAUNCH_CODE"));
    // The client passes only what stands before the first "-".
    const QString launchCode = givenCode.section(u'-', 0, 0);
    QString codeError;
    if (!nk::proto::LaunchCode::decode(launchCode, &codeError))
        return badArguments(QStringLiteral("bad launch code: %1").arg(codeError));
    Script script;
    script.claimHost = parser.isSet(hostOption);
    if (parser.isSet(grantOption)) {
        bool ok = false;
        script.grantHostTo = parser.value(grantOption).toLongLong(&ok);
        if (!ok || script.grantHostTo == 0) return badArguments(QStringLiteral("--grant-host takes a participant id"));
    }
    if (parser.isSet(presenterOption)) {
        bool ok = false;
        script.grantPresenterTo = parser.value(presenterOption).toLongLong(&ok);
        if (!ok || script.grantPresenterTo == 0)
            return badArguments(QStringLiteral("--grant-presenter takes a participant id"));
    }
    for (const QString& value : parser.values(askCameraOption)) {
        const auto id = integerText(value);
        if (!id || *id == 0) return badArguments(QStringLiteral("--ask-camera takes a participant id"));
        script.askCameraOf << *id;
    }
    if (parser.isSet(openMicrophoneOption)) {
        const auto id = integerText(parser.value(openMicrophoneOption));
        if (!id || *id == 0) return badArguments(QStringLiteral("--open-microphone-of takes a participant id"));
        script.openMicrophoneOf = *id;
    }
    script.answerQuestion = parser.values(answerQuestionOption);
    for (const QString& entry : script.answerQuestion)
        if (entry.indexOf(u':') <= 0) return badArguments(QStringLiteral("--answer-question takes id:text"));
    script.publishQuestion = parser.values(publishQuestionOption);
    script.submitSurvey = parser.values(submitSurveyOption);
    script.closeSurvey = parser.values(closeSurveyOption);
    script.data = parser.values(dataOption);
    for (const QString& pair : script.data) {
        if (pair.indexOf(u'=') <= 0) return badArguments(QStringLiteral("--set-data takes key=value"));
        if (!integerText(pair.mid(pair.indexOf(u'=') + 1)))
            return badArguments(QStringLiteral("--set-data %1: room data values are 64-bit integers").arg(pair));
    }
    script.rename = parser.value(renameOption);
    script.hand = parser.isSet(handOption);
    script.say = parser.value(sayOption);
    script.sayTo = parser.values(sayToOption);
    script.sayRaw = parser.value(sayRawOption);
    for (const QString& entry : script.sayTo)
        if (entry.indexOf(u':') <= 0 || !integerText(entry.left(entry.indexOf(u':'))))
            return badArguments(QStringLiteral("--say-to takes id:text, the id a number"));
    script.camera = parser.isSet(cameraOption);
    script.greet = parser.isSet(greetOption);
    if (script.greet && script.say.isEmpty()) return badArguments(QStringLiteral("--greet needs --say"));
    script.shareDesktop = parser.isSet(desktopOption);
    if (parser.isSet(desktopSizeOption)) {
        const QStringList sides = parser.value(desktopSizeOption).split(u'x');
        bool wide = false, tall = false;
        script.desktopWidth = sides.size() == 2 ? sides[0].toInt(&wide) : 0;
        script.desktopHeight = sides.size() == 2 ? sides[1].toInt(&tall) : 0;
        if (!wide || !tall || script.desktopWidth < 2 || script.desktopHeight < 2 || script.desktopWidth > 8192 ||
            script.desktopHeight > 8192)
            return badArguments(QStringLiteral("--desktop-size takes WxH, each side 2 to 8192"));
    }
    script.document = parser.value(documentOption);
    script.annotate = parser.value(annotateOption);
    if (parser.isSet(annotateOption) && !QStringList{"line", "pen", "text"}.contains(script.annotate))
        return badArguments(QStringLiteral("--annotate takes line, pen or text"));
    script.annotateEachDocument = parser.isSet(annotateEachOption);
    if (script.annotateEachDocument && script.annotate.isEmpty())
        return badArguments(QStringLiteral("--annotate-each-document needs --annotate"));
    for (const QString& id : parser.values(displayOption)) {
        const auto number = integerText(id);
        if (!number) return badArguments(QStringLiteral("--display-video takes a participant id, not \"%1\"").arg(id));
        script.displayVideo << *number;
    }
    // Seconds, a fraction allowed, at most a day: the milliseconds stay within an int.
    if (parser.isSet(toneOption)) {
        bool ok = false;
        script.toneHz = parser.value(toneOption).toDouble(&ok);
        if (!ok || !(script.toneHz > 0 && script.toneHz < 24000))
            return badArguments(QStringLiteral("--tone takes a frequency in Hz (above 0, below 24000), not \"%1\"").arg(parser.value(toneOption)));
    }
    script.recordAudio = parser.value(recordOption);
    if (parser.isSet(recordOption) && script.recordAudio.isEmpty()) return badArguments(QStringLiteral("--record-audio takes a file name"));
    script.shareMedia = parser.value(shareMediaOption);
    if (parser.isSet(shareMediaOption) && script.shareMedia.isEmpty()) return badArguments(QStringLiteral("--share-media takes a file name"));
    if (parser.isSet(mediaTimesOption)) {
        const auto times = integerText(parser.value(mediaTimesOption));
        if (!times || *times < 1 || *times > 10000) return badArguments(QStringLiteral("--media-times takes a count from 1 to 10000"));
        script.mediaTimes = int(*times);
    }
    for (const auto& [option, ms] : {std::pair{&leaveOption, &script.leaveAfterMs}, std::pair{&dropOption, &script.dropLinkAfterMs},
                                     std::pair{&muteOption, &script.muteAfterMs}, std::pair{&mediaSeekOption, &script.mediaSeekMs},
                                     std::pair{&reopenCameraOption, &script.reopenCameraAfterMs},
                                     std::pair{&mediaPauseOption, &script.mediaPauseAfterMs}}) {
        if (!parser.isSet(*option)) continue;
        bool ok = false;
        const double seconds = parser.value(*option).toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
            return badArguments(QStringLiteral("--%1 takes seconds (0 to 86400), not \"%2\"")
                                    .arg(option->names().constFirst(), parser.value(*option)));
        *ms = int(seconds * 1000);
    }

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    setvbuf(stdout, nullptr, _IOLBF, 0);

    Progress progress;
    EventLines lines([&progress](const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        track(line, &progress);
    });
    // The engine reads its sound backend from the environment when it is made.
    if (script.toneHz > 0 || !script.recordAudio.isEmpty()) {
        if (!qEnvironmentVariableIsSet("NETKORVEL_AUDIO_BACKEND")) qputenv("NETKORVEL_AUDIO_BACKEND", "synthetic");
        if (script.toneHz > 0) qputenv("NETKORVEL_AUDIO_TONE", QByteArray::number(script.toneHz));
        if (!script.recordAudio.isEmpty()) qputenv("NETKORVEL_AUDIO_RECORD", script.recordAudio.toLocal8Bit());
    }
    IRoutine* routine = RoutineInstance(0);
    if (!routine) return kExitNoConnection;
    set_allow_lod_with_mic();
    const ExtraInitParam extra{};
    routine->SetExtraInitParam(&extra);
    SyntheticCamera camera;
    SyntheticDesktop desktop(script.desktopWidth, script.desktopHeight, 5);
    if (script.camera) lines.setCamera(&camera);
    if (script.shareDesktop) lines.setDesktop(&desktop);
    FrameSaver saver(parser.value(saveOption).toStdString());
    if (parser.isSet(saveOption)) lines.setFrameSaver(&saver);
    FrameSaver sentSaver(parser.value(saveSentOption).toStdString());
    if (parser.isSet(saveSentOption)) {
        lines.setSentSaver(&sentSaver);
        camera.onSent([&sentSaver](uint64_t n, int32_t w, int32_t h, const std::vector<uint8_t>& yuyv) { sentSaver.saveSentCamera(n, w, h, yuyv); });
    }
    lines.installOn(routine);
    routine->Init(launchCode.toStdString());

    int exitCode = 0;
    int welcomesJoined = 0;
    bool leaving = false;
    QElapsedTimer inMeeting;
    QElapsedTimer reopenCamera;
    QElapsedTimer leaveClock;
    std::string mediaId;
    QElapsedTimer mediaClock;
    QSet<int64_t> greeted;
    for (;;) {
        VlHeartBeat();
        if (progress.connected == 0) {
            exitCode = kExitNoConnection;
            break;
        }
        // Welcomed, at first or again after a lost link: join, as the client does.
        if (progress.welcomes > welcomesJoined) {
            welcomesJoined = progress.welcomes;
            progress.joinResult = -1;
            if (!routine->Join()) {
                exitCode = kExitJoinRefused;
                break;
            }
        }
        if (progress.joinResult > 0) {
            exitCode = kExitJoinRefused;
            break;
        }
        if (progress.joinResult == 0 && !inMeeting.isValid()) {
            inMeeting.start();
            runScript(routine, script, progress.me);
            // Those of my join burst heard the message already.
            for (int64_t id : progress.userJoins) greeted.insert(id);
        }
        // Whoever joins later hears it too, once.
        if (script.greet && inMeeting.isValid())
            for (int64_t id : progress.userJoins)
                if (id != progress.me && !greeted.contains(id)) {
                    greeted.insert(id);
                    routine->ChatWithPublic(script.say.toStdString(), chatMarkup(script.say));
                }
        if (progress.left) {
            if (progress.leaveReason == LEAVE_TIMEOUT || progress.leaveReason == LEAVE_EJECTED) exitCode = kExitDropped;
            break;
        }
        if (inMeeting.isValid() && script.dropLinkAfterMs >= 0 && inMeeting.elapsed() >= script.dropLinkAfterMs) {
            script.dropLinkAfterMs = -1;
            std::fprintf(stderr, "netkorvel-bot: cut %d connection(s)\n", cutTcpConnections());
        }
        // Another's document, open now: drawn on once (the event made it the current one).
        while (inMeeting.isValid() && script.annotateEachDocument && !progress.othersDocuments.isEmpty()) {
            const int64_t id = progress.othersDocuments.takeFirst();
            LqDocument* doc = routine->DocGetCurrentDoc();
            if (doc && int64_t(doc->id()) == id && !doc->pages().empty()) annotate(routine, doc, script.annotate);
        }
        // My media item, once the meeting has it: started, then paused when
        // asked. It is the one item I own, whatever others' items are named.
        if (!script.shareMedia.isEmpty() && mediaId.empty() && !progress.myMedia.isEmpty()) {
            mediaId = progress.myMedia.first().toStdString();
            routine->LodStart(mediaId, uint32_t(script.mediaSeekMs), script.mediaTimes);
            mediaClock.start();
        }
        if (mediaClock.isValid() && script.mediaPauseAfterMs >= 0 && mediaClock.elapsed() >= script.mediaPauseAfterMs) {
            script.mediaPauseAfterMs = -1;
            routine->LodPause(mediaId);
        }
        if (inMeeting.isValid() && script.muteAfterMs >= 0 && inMeeting.elapsed() >= script.muteAfterMs) {
            script.muteAfterMs = -1;
            routine->AudioMuteMic(true);
        }
        if (inMeeting.isValid() && script.reopenCameraAfterMs >= 0 && inMeeting.elapsed() >= script.reopenCameraAfterMs) {
            script.reopenCameraAfterMs = -1;
            routine->VideoCloseCamera();
            reopenCamera.start();
        }
        if (reopenCamera.isValid() && reopenCamera.elapsed() >= 500) {
            reopenCamera.invalidate();
            routine->VideoOpenCamera();
        }
        const bool timeUp = inMeeting.isValid() && script.leaveAfterMs >= 0 && inMeeting.elapsed() >= script.leaveAfterMs;
        if ((timeUp || g_stopRequested) && !leaving) {
            leaving = true;
            leaveClock.start();
            if (!routine->Leave(false)) break;
        }
        if (leaving && leaveClock.elapsed() > 3000) break;
        usleep(10 * 1000);
    }
    camera.stop();
    EventLines::removeFrom(routine);
    RoutineRelease();
    return exitCode;
}
