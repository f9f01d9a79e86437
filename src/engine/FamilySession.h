#pragma once
// The engine's media and document families on top of the room session:
// audio state and levels, my camera (the capture requests into the client and
// the frames it pushes), received video and desktop frames, my desktop share
// (pulling captured frames at the client's rate), documents with their pages
// and annotations, and live-on-demand items with their play progress.
//
// My sound runs on the audio engine's thread (audio/AudioEngine.h); this
// object tells it what the meeting allows (a microphone open and not muted,
// a speaker open) and reports its levels.
//
// Heartbeat-thread object, like RoomSession: onMessage(), onMedia() and tick()
// run inside VlHeartBeat and are the only places that call sinks; the
// IRoutine operations below run on the caller's thread and only send or post.

#include "EventSinks.h"
#include "OwnRequests.h"
#include "RelayLink.h"
#include "VideoInput.h"
#include "audio/AudioEngine.h"
#include "media/MediaPlayer.h"
#include "video/ShareEncoder.h"
#include "video/VideoReceiver.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nk::engine {

class RoomSession;

class FamilySession {
public:
    using Post = std::function<void(std::function<void()>)>;

    FamilySession(const EventSinks& sinks, RelayLink& link, OwnRequests& requests, const RoomSession& room, Post post);
    ~FamilySession();

    // Relay messages of the families; false for an op that is not theirs.
    bool onMessage(const QString& op, const QJsonObject& m);
    void onMedia(const nk::proto::Frame& frame);
    // The relay refused one of my requests: what the engine already did for
    // it is undone (a refused document closes, a refused annotation goes).
    void onRefused(const QJsonObject& m);
    // After my join burst: what the meeting already shows (the relay's
    // "media" of "joined"), and the cameras already open.
    void onJoined(const QJsonObject& media);
    // A participant's status changed (the relay's user.update).
    void onStatusChange(const UserInfo& user, uint32_t before);
    // Periodic work of a heartbeat: levels, play progress, desktop pulls.
    void tick();
    // Leaving or a new connection: everything goes. With `notify` (inside the
    // heartbeat only) a running capture is stopped through the client.
    void reset(bool notify);
    // Back in the meeting after a lost link: the documents and media items
    // come again with the join burst (`media`, the join's media), so the ones
    // held give way to them, and the client is told of each held item that
    // the join does not list (all of them when the relay lost the meeting,
    // `placeKept` false); my files stay mine under the ids it lists, so that
    // a restated start plays my film on;
    // the records stay alive (the client may still point at them) until the
    // next reset. The devices stay as they are.
    void rejoined(const QJsonObject& media, bool placeKept);
    // After a rejoin into a meeting the relay started anew: my open camera
    // and microphone are reported to it as a fresh open would.
    void reportOpenDevices();
    // After a rejoin into a meeting the relay started anew, which announced
    // me as `previousId` of its run `previousRun`: the documents I opened in
    // the meeting before open again under new ids, and every annotation
    // they held goes as its author's (engine/protocol/Restatement.h), at
    // once for an author the relay announced back, else once it does.
    void restateDocuments(int64_t previousId, const QString& previousRun);
    // A participant was announced: the annotations of whom it was go now.
    void restateWaiting();
    // Disarms my camera's frame input, waiting for a push in flight; true when
    // a capture was running. Any thread the owner calls from; calls no sink.
    bool stopFrameInput();

    // Audio.
    bool openMic(bool open);
    bool openSpeaker(bool open);
    bool muteMic(bool mute);
    bool isMicMute() const { return m_micMute; }
    bool muteSpeaker(bool mute);
    bool isSpeakerMute() const { return m_speakerMute; }
    uint16_t micVolume() const { return m_micVolume; }
    bool setMicVolume(uint16_t volume);
    uint16_t speakerVolume() const { return m_speakerVolume; }
    bool setSpeakerVolume(uint16_t volume);
    bool streamPlay(const std::string& stream);
    bool streamStop();
    bool micAvailable() const { return m_audio.inputAvailable(); }
    bool speakerAvailable() const { return m_audio.outputAvailable(); }
    // clear_audio_playbuffer: every sender's buffered sound goes.
    void clearPlayBuffer() { m_audio.clearPlayBuffer(); }
    // Relayed audio bodies, from the relay link's I/O thread.
    void receiveAudio(const QByteArray& body) { m_audio.receive(body); }
    const audio::AudioEngine& audioEngine() const { return m_audio; }
    // Relayed camera and desktop-share packets, from the relay link's I/O
    // thread, to the decoding thread.
    void receiveVideo(uint16_t channel, const QByteArray& body) { m_videoReceiver.push(channel, body); }
    // A key frame next on my video `channel` (one of my streams lost
    // pictures); safe from any thread.
    void requestKey(uint16_t channel);
    // Whether anyone receives my stream on that channel (the relay's
    // "video.watched"): my camera, my share, my media item's pictures and sound.
    void setWatched(uint16_t channel, bool watched);
    // Each join and leave: every stream of mine watched, as a relay that never says otherwise has it.
    void watchAll();

    // Video.
    bool openCamera(bool open);
    bool displayVideo(int64_t userId, bool display);
    bool activeVideo(int64_t userId, bool active);
    bool syncDisplay(bool sync);
    uint64_t cameraFramesSent() const { return m_videoInput.framesSent(); }

    // Desktop sharing.
    bool asBegin();
    bool asEnd();
    bool sharing() const { return m_sharing; }

    // Documents.
    LqDocument* docOpen(const std::string& path, int32_t type);
    bool docGotoPage(uint32_t docId, uint32_t pageId, int32_t step, bool sync);
    bool docSave(uint32_t docId);
    bool docClose(uint32_t docId, bool deleteOnServer);
    bool annoAdd(uint32_t docId, uint32_t pageId, LqAnnoBase* anno);
    bool annoRemove(uint32_t docId, uint32_t pageId, LqAnnoBase* anno);
    bool annoClear(uint32_t docId, uint32_t pageId);
    LqDocument* currentDoc() const;

    // Live-on-demand media.
    bool lod(const char* op, QJsonObject fields);
    // Adds a media file of mine: the media thread opens it for its length,
    // then the relay is asked to add the item (tick()). The path stays here.
    bool lodAdd(const std::string& name, const std::string& path);
    void setLodPlayParam(int32_t width, int32_t height, int32_t fps) { m_player.setPlayParam(width, height, fps); }
    const media::MediaPlayer& mediaPlayer() const { return m_player; }

private:
    struct Playing {
        LiveodItem item;
        int64_t stream = 0;  // the pseudo-participant whose streams carry it
        bool running = false;
        QElapsedTimer clock;
        uint32_t base = 0;
        int32_t baseTimes = 1;  // the passes left at `base`, its own included
        qint64 lastReport = -1;
    };

    bool send(const char* op, QJsonObject fields = {});
    // The same in the meeting, with how my requests took it.
    OwnRequests::Taken take(const char* op, QJsonObject fields);
    bool inMeeting() const;
    int64_t me() const;
    void startCapture();
    void stopCapture();
    void pullDesktop();
    // Hands the decoded pictures to the client.
    void deliverPictures();
    void reportLevels();
    // The audio engine follows the microphone and speaker states.
    void updateAudio();
    void onDocOpen(const QJsonObject& m);
    void onAnnoAdd(const QJsonObject& m);
    void onAnnoRemove(const QJsonObject& m);
    void onAnnoClear(const QJsonObject& m);
    // Takes the annotations `drop` selects off a page, reports each removal,
    // and keeps them alive until their document closes.
    void removeAnnos(uint32_t docId, uint32_t pageId, const std::function<bool(const LqAnnoBase&)>& drop);
    void closeDocument(uint32_t docId);
    // True when `anno` is a later step (more, last) of a stroke of mine that
    // the page holds under the id it carries.
    bool extendsMyStroke(const LqPage& page, const LqAnnoBase& anno) const;
    // My add of `id` on that page that the relay has not yet passed back or refused.
    LqAnnoBase* takeAwaiting(uint32_t docId, uint32_t pageId, int64_t id);
    void onLod(const QString& op, const QJsonObject& m);
    LqPage* page(uint32_t docId, uint32_t pageId) const;
    // Forgets a record wherever the engine holds it, without deleting it.
    void unhold(LqAnnoBase* anno);
    // A running item's position and passes left, from where the relay said it started.
    void advance(Playing& p) const;
    // What the media thread reports: files probed or failed, items played to their end.
    void takePlayerEvents();
    // The pseudo-participant of a started item appears in the video family, and goes.
    void showMediaStream(const Playing& p);
    void endMediaStream(const std::string& id);

    const EventSinks& m_sinks;
    OwnRequests& m_requests;
    const RoomSession& m_room;
    Post m_post;
    VideoInput m_videoInput;
    audio::AudioEngine m_audio;
    video::ShareEncoder m_shareEncoder;
    video::VideoReceiver m_videoReceiver;

    bool m_micOpen = false;
    bool m_micMute = false;
    bool m_speakerOpen = false;
    bool m_speakerMute = false;
    uint16_t m_micVolume = 32768;
    uint16_t m_speakerVolume = 32768;
    bool m_cameraOpen = false;
    QElapsedTimer m_levelClock;

    bool m_sharing = false;
    bool m_shareWatched = true;  // anyone receives my share (the relay's "video.watched")
    std::atomic<bool> m_mediaVideoWatched{true};  // ... my media item's pictures (read on the media thread)
    std::atomic<bool> m_mediaAudioWatched{true};  // ... and its sound
    int32_t m_shareFps = 5;
    QElapsedTimer m_shareClock;

    std::map<uint32_t, std::unique_ptr<LqDocument>> m_docs;
    // Annotations taken off their page; the client may still point at them.
    std::map<uint32_t, std::vector<std::unique_ptr<LqAnnoBase>>> m_removedAnnos;
    // My adds in the order I sent them; the relay answers them in that order.
    struct Awaiting {
        uint32_t docId;
        uint32_t pageId;
        LqAnnoBase* anno;
    };
    std::deque<Awaiting> m_awaiting;
    uint32_t m_currentDoc = 0;
    // The page and step each document was last turned to for everyone: by
    // my synced turns and the relay's (those of a join's restatement too).
    struct Turn {
        uint32_t page = 0;
        int32_t step = 0;
    };
    std::map<uint32_t, Turn> m_turns;
    uint32_t m_nextDoc = 1;
    int64_t m_nextAnno = 1;

    std::map<std::string, Playing> m_items;
    // My media files: those being opened, under the add's token, and those
    // the relay took, under the item's id. Their paths are never sent or logged.
    struct PendingAdd {
        std::string name;
        std::string path;
        bool failed = false;
    };
    std::map<std::string, PendingAdd> m_pendingAdds;
    std::map<std::string, PendingAdd> m_files;
    uint64_t m_nextRef = 1;
    UserInfo m_mediaUser;          // the pseudo-participant shown, when m_mediaUserItem is set
    std::string m_mediaUserItem;
    std::vector<std::unique_ptr<LqDocument>> m_staleDocs;
    std::vector<std::unique_ptr<LqAnnoBase>> m_staleAnnos;
    // The annotations a page of the meeting before shows, each whole, as
    // JSON under new ids of mine (their "owner": the author's id then).
    QList<QJsonObject> restatedAnnotations(const LqPage& page);
    // The first of m_staleDocs that the last rejoin took out of the meeting,
    // and the one of them that was current.
    size_t m_staleAtRejoin = 0;
    uint32_t m_staleCurrentDoc = 0;
    std::map<uint32_t, Turn> m_staleTurns;
    // Restated annotations whose authors are not back yet, in order, and the
    // relay run whose ids their authors are.
    struct Restated {
        uint32_t docId;
        uint32_t pageId;
        QJsonObject anno;
        int64_t author;  // its id in the meeting before
    };
    std::vector<Restated> m_restating;
    QString m_restatingRun;
    QElapsedTimer m_restatingClock;
    // The pseudo-participant my player's streams are, for my own decoder and mix (the media thread reads it).
    std::atomic<int64_t> m_playingStream{0};
    // Declared last: its thread ends first, before what its calls reach.
    media::MediaPlayer m_player;
};

}  // namespace nk::engine
