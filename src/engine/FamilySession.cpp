/*
 * Carries one participant's audio, camera, desktop share, documents, annotations and media items
 * between the client's sinks, the local devices and the relay. A request is sent as a control
 * message, and most state changes when the relay's message comes back through onMessage(); device
 * changes apply at once and report through m_post. tick() drives the periodic work: levels, media
 * positions, desktop capture and picture delivery. Over a reconnect, rejoined() sets the old
 * documents aside, onJoined() takes the meeting's present state, and restateDocuments() puts my
 * documents back under new ids; reset() drops everything held for the meeting.
 */
#include "FamilySession.h"

#include "AnnoCodec.h"
#include "EngineLog.h"
#include "RoomSession.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/MediaItem.h"
#include "engine/protocol/PageFormat.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/Restatement.h"
#include "engine/protocol/StreamWatch.h"
#include "engine/protocol/VideoPacket.h"
#include "engine/EngineSettingsKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QtEndian>
#include <algorithm>
#include <set>

namespace nk::engine {
namespace op = nk::proto::op;
using nk::proto::PageFormat;

namespace {

// A media item of another participant's file, played by that one's engine.
constexpr int32_t kPeerFile = 2;

// The meters move four times a second.
constexpr int kLevelPeriodMs = 250;
// Width of the time slots in which tick() reports a running media item's position, one report per
// slot.
constexpr int kPlayingPeriodMs = 500;
// generatedPages() chooses bars and colours by page number for exactly these three; a fourth page
// would repeat the bar of the third.
constexpr int kDocumentPages = 3;
constexpr QSize kGeneratedPageSize(800, 600);

// A field that is absent or no number reads as 0, so callers treat 0 as "none" for ids and
// senders.
int64_t integer(const QJsonObject& m, const char* field) { return m.value(QLatin1String(field)).toInteger(); }
std::string text(const QJsonObject& m, const char* field) {
    return m.value(QLatin1String(field)).toString().toStdString();
}

// Takes the length from the string, not from a terminator, since page data is binary and may hold
// zero bytes.
QByteArray bytesOf(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

// The id counts from 0 and the visible name from 1: id 0 becomes "page 1". The page comes back as
// a raw pointer that the caller must hand to a document's addPage().
LqPage* newPage(uint32_t id, int width, int height, const QByteArray& data, const QByteArray& config) {
    auto* page = new LqPage;
    page->id(id);
    page->name("page " + std::to_string(id + 1));
    page->width(int16_t(width));
    page->height(int16_t(height));
    page->data(data.toStdString());
    page->animationConfig(config.toStdString());
    return page;
}

// An image document: one page of the file's bytes, sized from its header.
bool addImagePage(LqDocument& doc, const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot be read: %1").arg(file.errorString());
        return false;
    }
    // Reading one byte past the limit is enough to tell a file that is too large from one exactly
    // at the limit, without loading the rest of it.
    const QByteArray bytes = file.read(PageFormat::kMaxImageFileBytes + 1);
    if (bytes.size() > PageFormat::kMaxImageFileBytes) {
        *error = QStringLiteral("exceeds %1 bytes").arg(PageFormat::kMaxImageFileBytes);
        return false;
    }
    // The size comes from the bytes themselves and is checked before the page is made, because
    // newPage() narrows both sides to 16 bits.
    const std::optional<QSize> size = PageFormat::imageSize(bytes, error);
    if (!size) return false;
    if (size->width() > PageFormat::kMaxImageSide || size->height() > PageFormat::kMaxImageSide) {
        *error = QStringLiteral("is %1x%2, over %3 on a side").arg(size->width()).arg(size->height()).arg(PageFormat::kMaxImageSide);
        return false;
    }
    doc.addPage(newPage(0, size->width(), size->height(), bytes, {}));
    return true;
}

// The pages of any other document, which the engine cannot render: three
// drawn pages, the second with three steps that uncover its three bars.
struct GeneratedPage {
    QByteArray data;
    QByteArray config;
};
// Drawn once, on the first call, and shared by every later document of such a type; newPage()
// copies the bytes into each document's own page.
const QList<GeneratedPage>& generatedPages() {
    static const QList<GeneratedPage> pages = [] {
        constexpr int w = kGeneratedPageSize.width(), h = kGeneratedPageSize.height();
        const QList<QRect> bars{QRect(80, 140, 640, 110), QRect(80, 290, 640, 110), QRect(80, 440, 640, 110)};
        const quint32 barColours[] = {0xd94f3d, 0x3d8bd9, 0x4fb35a};
        QList<GeneratedPage> out;
        for (int n = 1; n <= kDocumentPages; ++n) {
            // Three bytes a pixel, red first, rows top down: 800 x 600 x 3 = 1,440,000 bytes. The
            // buffer starts uninitialized, so the first fill has to cover the whole page.
            QByteArray rgb(qsizetype(w) * h * 3, Qt::Uninitialized);
            // Does no clipping: a rectangle must lie inside the page. The lowest bar ends at row
            // 549 and the bars at column 719, so a page smaller than that would have pixels
            // written into the wrong rows or past the buffer.
            auto fill = [&](const QRect& r, quint32 colour) {
                // QRect's bottom() and right() are the last row and column inside it, hence the
                // inclusive loops: the first bar, top 140 and height 110, fills rows 140 to 249.
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x) {
                        char* px = rgb.data() + (qsizetype(y) * w + x) * 3;
                        px[0] = char(colour >> 16);
                        px[1] = char(colour >> 8);
                        px[2] = char(colour);
                    }
            };
            fill(QRect(0, 0, w, h), 0xfafafa);
            fill(QRect(0, 0, w, 90), 0x2f3b52);  // title band, with one mark per page number
            for (int mark = 0; mark < n; ++mark) fill(QRect(40 + mark * 50, 30, 30, 30), 0xffffff);
            // Page 2 shows all three bars, page 1 just the first and page 3 just the last, each
            // bar keeping its own colour on whichever page it appears.
            const QList<QRect> shown = n == 2 ? bars : QList<QRect>{bars[n == 1 ? 0 : 2]};
            for (int i = 0; i < shown.size(); ++i) fill(shown[i], barColours[n == 2 ? i : (n == 1 ? 0 : 2)]);
            out.append({PageFormat::png(w, h, rgb), PageFormat::animationConfig(n == 2 ? bars : QList<QRect>{})});
        }
        return out;
    }();
    return pages;
}

// The form in which a document travels to the relay; documentOf() reads the same fields back.
// Annotations are not part of it: they travel as messages of their own.
QJsonObject documentObject(const LqDocument& doc) {
    QJsonArray pages;
    for (const LqPage* page : doc.pages())
        pages.append(QJsonObject{{QStringLiteral("id"), qint64(page->id())},
                                 {QStringLiteral("name"), QString::fromStdString(page->name())},
                                 {QStringLiteral("width"), page->width()},
                                 {QStringLiteral("height"), page->height()},
                                 {QStringLiteral("data"), PageFormat::encodeData(bytesOf(page->data()))},
                                 {QStringLiteral("aniCfg"), QString::fromUtf8(bytesOf(page->animationConfig()))}});
    return {{QStringLiteral("id"), qint64(doc.id())},
            {QStringLiteral("name"), QString::fromStdString(doc.name())},
            {QStringLiteral("type"), doc.type()},
            {QStringLiteral("owner"), qint64(doc.owner())},
            {QStringLiteral("pages"), pages}};
}

// Builds a new document from the relay's object, or from my own when restating. Missing fields
// become 0 or empty, and the current page is set to the first page's id.
std::unique_ptr<LqDocument> documentOf(const QJsonObject& o) {
    auto doc = std::make_unique<LqDocument>();
    doc->id(uint32_t(integer(o, "id")));
    doc->name(text(o, "name"));
    doc->type(int32_t(integer(o, "type")));
    doc->owner(integer(o, "owner"));
    for (const QJsonValue& v : o.value(QLatin1String("pages")).toArray()) {
        const QJsonObject p = v.toObject();
        auto* page = new LqPage;
        page->id(uint32_t(integer(p, "id")));
        page->name(text(p, "name"));
        page->width(int16_t(integer(p, "width")));
        page->height(int16_t(integer(p, "height")));
        QString error;
        if (const auto data = PageFormat::decodeData(p.value(QLatin1String("data")).toString(), &error))
            page->data(data->toStdString());
        else  // the page shows blank; the rest of the document stays
            EngineLog::write(EngineLog::Warning, QStringLiteral("document %1 page %2: %3")
                                                     .arg(doc->id())
                                                     .arg(page->id())
                                                     .arg(error));
        page->animationConfig(text(p, "aniCfg"));
        doc->addPage(page);
    }
    if (!doc->pages().empty()) doc->currentPageIndex(int32_t(doc->pages().front()->id()));
    return doc;
}

// A relayed media body of the playing item's pseudo-participant, as the relay
// would forward it: the stream's id in front of what the frame carries.
QByteArray relayedBody(int64_t stream, const char* body, qsizetype bytes) {
    // Eight bytes of big-endian id, then the body: stream 5 gives seven zero bytes, a 5, and the
    // payload. This lets my own item go through the same receivers as another participant's
    // stream.
    QByteArray out(8, Qt::Uninitialized);
    qToBigEndian<qint64>(stream, out.data());
    out.append(body, bytes);
    return out;
}

// Packed YUV 4:2:2 (BT.601, studio range) from the client's capture: 3 bytes
// per pixel, blue first, bottom row first. The width is even.

}  // namespace

// The callbacks built here keep references to the link and to this object and are called while
// streams run, so the link must outlive the session. The sinks are held by reference too, so a
// sink changed later is seen at the next event.
FamilySession::FamilySession(const EventSinks& sinks, RelayLink& link, OwnRequests& requests, const RoomSession& room, Post post)
    : m_sinks(sinks),
      m_requests(requests),
      m_room(room),
      m_post(std::move(post)),
      m_videoInput(link),
      m_audio(audio::AudioDeviceOptions::fromEnvironment(), [&link](const QByteArray& body) {
          link.send(nk::proto::FrameWriter::media(op::kChannelAudio, body));
      }),
      m_shareEncoder(op::kChannelDesktop, [&link](QByteArray frame) { link.send(frame); }, [&link] { return link.queuedBytes(); }),
      // A stream that lost pictures asks the relay for a key frame of its sender.
      m_videoReceiver([&link](int64_t sender, uint16_t channel) {
          link.send(nk::proto::FrameWriter::control({{QStringLiteral("op"), QLatin1String(op::kVideoKey)},
                                                     {QStringLiteral("id"), qint64(sender)},
                                                     {QStringLiteral("channel"), int(channel)}}));
      }),
      // My media item's streams go to the relay, and to my own decoder and
      // mix, so that I see and hear what everyone does.
      m_player(
          [this, &link](QByteArray frame) {
              // The frame is complete for the relay, with length and header in front; my own
              // receiver wants the body alone, so that part is cut off and the stream id put in
              // its place. A frame with nothing after the header is not decoded.
              const int64_t stream = m_playingStream.load();
              constexpr qsizetype header = nk::proto::kLengthBytes + nk::proto::kHeaderBytes;
              if (frame.size() > header)
                  m_videoReceiver.push(op::kChannelVideo, relayedBody(stream, frame.constData() + header, frame.size() - header));
              if (m_mediaVideoWatched.load()) link.send(frame);
          },
          [&link] { return link.queuedBytes(); },
          [this, &link](const QByteArray& body) {
              m_audio.receive(relayedBody(m_playingStream.load(), body.constData(), body.size()));
              if (m_mediaAudioWatched.load()) link.send(nk::proto::FrameWriter::media(op::kChannelLodAudio, body));
          }) {}

// The client was given the address of m_videoInput when capture started, so the input is disarmed
// before the members are destroyed.
FamilySession::~FamilySession() { m_videoInput.arm(false); }

// Turns the sending of one of my streams on or off as receivers come and go. Going from unwatched
// to watched asks for a key frame, since a new receiver cannot decode from the middle of a stream;
// a repeated "watched" for the share or the film asks for none.
void FamilySession::setWatched(uint16_t channel, bool watched) {
    if (channel == op::kChannelVideo) {
        m_videoInput.setWatched(watched);
    } else if (channel == op::kChannelDesktop) {
        if (watched && !m_shareWatched) m_shareEncoder.sender().requestKey();
        m_shareWatched = watched;
    } else if (channel == op::kChannelLodVideo) {
        // My media item plays on and I still see it; only the sending stops.
        if (watched && !m_mediaVideoWatched.exchange(true)) m_player.requestKey();
        // For "watched" the exchange above has already stored true; this store is what records
        // "unwatched", where the condition stops before the exchange.
        m_mediaVideoWatched.store(watched);
    } else if (channel == op::kChannelLodAudio) {
        m_mediaAudioWatched.store(watched);
    }
}

// The assumed state at each join and after a reset: sending to nobody wastes a little bandwidth,
// while a stream wrongly held back would not be seen at all.
void FamilySession::watchAll() {
    for (const uint16_t channel : {op::kChannelVideo, op::kChannelDesktop, op::kChannelLodVideo, op::kChannelLodAudio})
        setWatched(channel, true);
}

void FamilySession::requestKey(uint16_t channel) {
    if (channel == op::kChannelVideo) m_videoInput.requestKey();
    else if (channel == op::kChannelDesktop) m_shareEncoder.sender().requestKey();
    else if (channel == op::kChannelLodVideo) m_player.requestKey();
}

bool FamilySession::inMeeting() const { return m_room.inMeeting(); }
int64_t FamilySession::me() const { return m_room.myId(); }

// For callers that need just yes or no: true when in a meeting and the request was sent. Who must
// know that the bound on kept requests was reached calls take() instead, which does not check for
// the meeting.
bool FamilySession::send(const char* name, QJsonObject fields) {
    return inMeeting() && take(name, std::move(fields)) == OwnRequests::Taken::Sent;
}

OwnRequests::Taken FamilySession::take(const char* name, QJsonObject fields) {
    fields.insert(QStringLiteral("op"), QLatin1String(name));
    return m_requests.take(std::move(fields));
}

// Leaves m_cameraOpen as it is and returns it, so a later reset() with notify set can still tell
// the client that the camera closed.
bool FamilySession::stopFrameInput() {
    m_videoInput.arm(false);
    return m_cameraOpen;
}

// Brings the session back to its state outside a meeting. With `notify` the client is first told
// to stop an open camera. The id counters and the volumes are kept, so ids are not handed out
// twice over several meetings.
void FamilySession::reset(bool notify) {
    m_videoInput.showLocal(false);
    if (m_cameraOpen && notify && m_sinks.video) {
        // The sink may be removed from inside its own callback, so it is looked up again before
        // the next call. The same pattern recurs wherever two sink calls follow each other.
        m_sinks.video->OnVideoStopCaptureVideo();
        if (m_sinks.video) m_sinks.video->OnVideoCameraClosed();
    }
    m_videoInput.arm(false);
    m_micOpen = m_micMute = m_speakerOpen = m_speakerMute = false;
    // Must follow the clearing of the flags above, since it passes them on to the devices; the
    // stream and play buffer are emptied after that.
    updateAudio();
    m_audio.stopStream();
    m_audio.clearPlayBuffer();
    m_videoReceiver.reset();
    m_cameraOpen = false;
    m_sharing = false;
    watchAll();
    m_levelClock.invalidate();
    // Goes before the documents: its entries point at annotation records that the pages hold.
    m_awaiting.clear();
    m_docs.clear();
    m_removedAnnos.clear();
    // Here, at the end of the meeting, the documents and annotations put aside by earlier rejoins
    // are finally freed.
    m_staleDocs.clear();
    m_staleAnnos.clear();
    m_staleAtRejoin = 0;
    m_turns.clear();
    m_staleTurns.clear();
    m_staleCurrentDoc = 0;
    m_restating.clear();
    m_currentDoc = 0;
    m_items.clear();
    m_player.stop();
    m_pendingAdds.clear();
    m_files.clear();
    m_mediaUserItem.clear();
}

// Prepares for the state of a new join while the client may still hold pointers from the last one.
// Documents and removed annotations are moved to the stale lists, not freed. The microphone and
// camera flags stay as they are, so reportOpenDevices() can announce them again.
void FamilySession::rejoined(const QJsonObject& media, bool placeKept) {
    m_awaiting.clear();
    // The media items held that the new join does not list are gone, and so
    // is the film shown from one: its last picture would stay on screen. A
    // meeting the relay started anew holds none of them, whatever its ids.
    std::set<std::string> listed;
    // When the place was not kept, `listed` stays empty, so each held item counts as gone even if
    // the new meeting happens to use the same id.
    if (placeKept) {
        for (const QJsonValue& v : media.value(QLatin1String("items")).toArray())
            listed.insert(nk::proto::MediaItem::read(v.toObject()).item.strID);
        for (const QJsonValue& v : media.value(QLatin1String("itemIds")).toArray())
            if (v.isString()) listed.insert(v.toString().toStdString());
    }
    if (!m_mediaUserItem.empty()) endMediaStream(m_mediaUserItem);
    // The ids are collected first and the sink called afterwards, so nothing a callback does can
    // disturb the walk over m_items.
    std::vector<std::string> gone;
    for (const auto& [id, playing] : m_items)
        if (!listed.count(id)) gone.push_back(id);
    for (const std::string& id : gone) {
        m_files.erase(id);
        if (m_sinks.lod) m_sinks.lod->OnLodResourceRemove(id);
    }
    // Marks where this rejoin's documents begin in the stale list. With two left from an earlier
    // rejoin and three moved now it is 2, and restateDocuments() looks at entries 2 to 4.
    m_staleAtRejoin = m_staleDocs.size();
    for (auto& [id, doc] : m_docs) m_staleDocs.push_back(std::move(doc));
    for (auto& [id, annos] : m_removedAnnos)
        for (auto& anno : annos) m_staleAnnos.push_back(std::move(anno));
    m_docs.clear();
    m_removedAnnos.clear();
    // The current document and the turns are kept aside as well: restateDocuments() needs them to
    // put everyone back on the page they had.
    m_staleCurrentDoc = m_currentDoc;
    m_staleTurns = std::move(m_turns);
    m_turns.clear();
    m_currentDoc = 0;
    m_items.clear();
    // My files stay mine under their ids. What played stops here: the join's
    // restatement starts it again where the meeting's clock says it stands.
    m_player.stop();
    m_mediaUserItem.clear();
}

// Runs after rejoined(), on the documents it set aside. Each participant restates the documents
// that were its own under its previous id, so each is opened once. Annotations wait in m_restating
// until their authors are back, because they go out under the author's new id.
void FamilySession::restateDocuments(int64_t previousId, const QString& previousRun) {
    m_restating.clear();
    m_restatingRun = previousRun;
    m_restatingClock.start();
    // Each document's page as it was last turned to for everyone, the
    // current one's last, so that it is current again wherever the turns
    // arrive (the current one at its first page when nobody turned it).
    std::vector<std::pair<uint32_t, Turn>> turns;
    for (size_t i = m_staleAtRejoin; i < m_staleDocs.size(); ++i) {
        const LqDocument& before = *m_staleDocs[i];
        if (before.owner() != previousId) continue;
        QJsonObject object = documentObject(before);
        const uint32_t id = (uint32_t(me()) << 20) | (m_nextDoc++ & 0xFFFFF);
        object.insert(QStringLiteral("id"), qint64(id));
        object.insert(QStringLiteral("owner"), qint64(me()));
        if (!send(op::kDocOpen, {{QStringLiteral("doc"), object}})) return;
        // Held before the relay's copy returns, so onDocOpen() finds it and uses this object. It
        // starts without annotations; those come back one by one as adds.
        m_docs[id] = documentOf(object);
        for (const LqPage* page : before.pages())
            for (QJsonObject& anno : restatedAnnotations(*page)) {
                const int64_t author = anno.value(QLatin1String("owner")).toInteger();
                // The old owner is kept next to the record: it is the key by which
                // restateWaiting() finds the author in the new meeting. Records without an owner
                // are left out.
                if (author != 0) m_restating.push_back({id, page->id(), std::move(anno), author});
            }
        const auto turned = m_staleTurns.find(before.id());
        const bool current = before.id() == m_staleCurrentDoc;
        // A turn counts only if its page still exists in the document. Turns of other documents go
        // to the front and the current one's to the back: with A, B and C turned and B current,
        // the order sent is C, A, B.
        if (turned != m_staleTurns.end() && before.queryByPageIdx(turned->second.page)) {
            if (current) turns.emplace_back(id, turned->second);
            else turns.emplace(turns.begin(), id, turned->second);
        } else if (current && !before.pages().empty()) {
            turns.emplace_back(id, Turn{before.pages().front()->id(), 0});
        }
    }
    // The turns come back from the relay after the documents, to me too.
    for (const auto& [docId, turn] : turns)
        send(op::kDocPage, {{QStringLiteral("doc"), qint64(docId)}, {QStringLiteral("page"), qint64(turn.page)},
                            {QStringLiteral("step"), turn.step}, {QStringLiteral("restated"), true}});
    if (!m_restating.empty())
        EngineLog::write(EngineLog::Info, QStringLiteral("%1 annotations of the meeting before the restart restated").arg(m_restating.size()));
    restateWaiting();
}

QList<QJsonObject> FamilySession::restatedAnnotations(const LqPage& page) {
    // What the page shows, one record per annotation: a stroke's steps are
    // one whole stroke, a record under an id held replaces it.
    QList<QJsonObject> annos;
    // Maps an old id to its position in the list, not to a pointer, because the list may move its
    // elements as it grows.
    std::map<int64_t, qsizetype> at;
    for (const LqAnnoBase* a : *page.getAnnos()) {
        if (!a || a->id() == 0) continue;
        QJsonObject o = AnnoCodec::encode(*a);
        const auto held = at.find(a->id());
        // Later steps of a stroke are told by type and step together. Other annotations, and a
        // stroke's first or whole step, count as records in their own right.
        const auto* step = a->type() == LQ_ANNO_FREEPEN_EX ? dynamic_cast<const LqAnnoFreepenEx*>(a) : nullptr;
        const bool extends = step && (step->StepType() == LqAnnoFreepenEx::STEP_MORE || step->StepType() == LqAnnoFreepenEx::STEP_LAST);
        if (held != at.end() && extends && annos[held->second].value(QLatin1String("type")).toInt() == LQ_ANNO_FREEPEN_EX) {
            // A stroke sent as a first step of 2 points, one of 3 and a last one of 1 ends as a
            // single record of 6 points. A later step whose beginning is not on the page is
            // dropped, as it has nothing to join.
            QJsonArray points = annos[held->second].value(QLatin1String("points")).toArray();
            for (const QJsonValue& p : o.value(QLatin1String("points")).toArray()) points.append(p);
            annos[held->second].insert(QStringLiteral("points"), points);
        } else if (held != at.end()) {
            annos[held->second] = o;
        } else if (!extends) {
            at[a->id()] = annos.size();
            annos.append(o);
        }
    }
    // New ids of mine: the old ones may be anyone's in the new meeting. An
    // eraser names the new id of what it erases, or goes.
    std::map<int64_t, int64_t> renamed;
    for (QJsonObject& o : annos) {
        // Participant id in the upper 32 bits, my counter in the lower: for participant 5 and
        // counter 7 that is 5 x 4294967296 + 7 = 21474836487.
        const int64_t id = (int64_t(me()) << 32) | (m_nextAnno++ & 0xFFFFFFFF);
        renamed[o.value(QLatin1String("id")).toInteger()] = id;
        o.insert(QStringLiteral("id"), qint64(id));
        if (o.value(QLatin1String("type")).toInt() == LQ_ANNO_FREEPEN_EX) o.insert(QStringLiteral("step"), int(LqAnnoFreepenEx::STEP_WHOLE));
    }
    // A second pass, because an eraser can be resolved only when every record has its new id.
    QList<QJsonObject> out;
    for (QJsonObject& o : annos) {
        if (o.value(QLatin1String("type")).toInt() == LQ_ANNO_CLEANER) {
            const auto erased = renamed.find(o.value(QLatin1String("removedId")).toInteger());
            if (erased == renamed.end()) continue;
            o.insert(QStringLiteral("removedId"), qint64(erased->second));
        }
        out.append(o);
    }
    return out;
}

// Sends the waiting annotations whose authors have returned. Called at the restatement itself, and
// by tick() once the window is over, when whatever still waits is dropped.
void FamilySession::restateWaiting() {
    if (m_restating.empty() || !inMeeting()) return;
    if (m_restatingClock.elapsed() > nk::proto::kRestateWindowMs) {
        EngineLog::write(EngineLog::Info, QStringLiteral("%1 restated annotations dropped: their authors did not come back").arg(m_restating.size()));
        m_restating.clear();
        return;
    }
    for (auto it = m_restating.begin(); it != m_restating.end();) {
        // Looks up who in the present meeting held the old id in the previous run; 0 means that
        // nobody does yet. The run matters because the same number may now belong to someone else.
        const int64_t author = m_room.participants().holderOf(m_restatingRun, it->author);
        // An entry waits just while its document is open and its author absent. Otherwise it
        // leaves the list, sent first if the author is back, dropped if the document closed before
        // that.
        if (m_docs.count(it->docId) && author == 0) {
            ++it;
            continue;
        }
        if (author != 0) {
            // The record gets the author's new id as owner, while the message's "author" field
            // carries the old one.
            it->anno.insert(QStringLiteral("owner"), qint64(author));
            send(op::kAnnoAdd, {{QStringLiteral("doc"), qint64(it->docId)},
                                {QStringLiteral("page"), qint64(it->pageId)},
                                {QStringLiteral("anno"), it->anno},
                                {QStringLiteral("author"), qint64(it->author)}});
        }
        it = m_restating.erase(it);
    }
}

// Tells the relay about devices that stayed open over a rejoin. Closed ones are not mentioned.
void FamilySession::reportOpenDevices() {
    if (m_cameraOpen) send(op::kUserVideo, {{QStringLiteral("id"), qint64(me())}, {QStringLiteral("open"), true}});
    if (m_micOpen) send(op::kUserAudio, {{QStringLiteral("id"), qint64(me())}, {QStringLiteral("open"), true}});
}

// ---- Audio -----------------------------------------------------------------

void FamilySession::updateAudio() {
    // The one place where the four device flags reach the audio engine; each method that changes a
    // flag calls it afterwards. Outside a meeting both devices are off whatever the flags say,
    // which is why the meeting is asked for here and not by each caller.
    const bool meeting = inMeeting();
    m_audio.setMicrophone(meeting && m_micOpen, !m_micMute);
    m_audio.setSpeaker(meeting && m_speakerOpen);
    m_audio.setSpeakerMute(m_speakerMute);
}

// The flag is set before the relay is told. When the relay's status bit comes back,
// onStatusChange() sees that it agrees with m_micOpen and does not report the opening twice.
// Closing is possible without a device.
bool FamilySession::openMic(bool open) {
    if (!inMeeting()) return false;
    // Without an input device there is no microphone to open (the join said so).
    if (open && !m_audio.inputAvailable()) return false;
    m_micOpen = open;
    updateAudio();
    send(op::kUserAudio, {{QStringLiteral("id"), qint64(me())}, {QStringLiteral("open"), open}});
    // Posted, so the client gets the event after this call has returned. The sink is looked up
    // when the event runs, as it may have been removed by then.
    m_post([this, open] {
        if (!m_sinks.audio) return;
        if (open) m_sinks.audio->OnAudioMicOpened();
        else m_sinks.audio->OnAudioMicClosed();
    });
    return true;
}

bool FamilySession::openSpeaker(bool open) {
    if (!inMeeting()) return false;
    if (open && !m_audio.outputAvailable()) return false;
    m_speakerOpen = open;
    updateAudio();
    m_post([this, open] {
        if (!m_sinks.audio) return;
        if (open) m_sinks.audio->OnAudioSpeakerOpened();
        else m_sinks.audio->OnAudioSpeakerClosed();
    });
    return true;
}

// The mute takes effect locally first, so it holds even if the message is not sent; the result
// then tells about the message, not about the mute.
bool FamilySession::muteMic(bool mute) {
    if (!inMeeting()) return false;
    m_micMute = mute;
    updateAudio();
    return send(op::kAudioMute, {{QStringLiteral("mute"), mute}});
}

// Purely local, and without an event to the client.
bool FamilySession::muteSpeaker(bool mute) {
    if (!inMeeting()) return false;
    m_speakerMute = mute;
    updateAudio();
    return true;
}

// Needs no meeting: the value is kept and given to the audio engine at once, and it outlasts
// reset(). The event confirms the value asked for.
bool FamilySession::setMicVolume(uint16_t volume) {
    m_micVolume = volume;
    m_audio.setMicVolume(volume);
    m_post([this, volume] {
        if (m_sinks.audio) m_sinks.audio->OnAudioMicVolume(volume);
    });
    return true;
}

bool FamilySession::setSpeakerVolume(uint16_t volume) {
    m_speakerVolume = volume;
    m_audio.setSpeakerVolume(volume);
    m_post([this, volume] {
        if (m_sinks.audio) m_sinks.audio->OnAudioSpeakerVolume(volume);
    });
    return true;
}

// True means that playing was asked for, not that the file can be read. The outcome arrives
// through takeStreamStatuses(), which tick() empties into the audio sink.
bool FamilySession::streamPlay(const std::string& stream) {
    if (!inMeeting() || stream.empty()) return false;
    // The status follows from the audio thread: playing once sound is decoded, stopped at its end or when it cannot be read.
    m_audio.playStream(QString::fromStdString(stream));
    return true;
}

bool FamilySession::streamStop() {
    if (!inMeeting()) return false;
    m_audio.stopStream();
    return true;
}

// ---- Video -----------------------------------------------------------------

bool FamilySession::openCamera(bool open) {
    if (!inMeeting()) return false;
    // Whether the camera is open is tested when the posted work runs, not now: two opens in quick
    // succession start the capture once. The caller gets true before it is known whether a camera
    // exists.
    m_post([this, open] {
        if (open && !m_cameraOpen) startCapture();
        if (!open && m_cameraOpen) stopCapture();
    });
    return true;
}

// Asks the client for a device and a size, then has it deliver pictures into m_videoInput. Each
// way out before the end leaves m_cameraOpen false and tells the relay nothing, so others do not
// see a camera that did not start.
void FamilySession::startCapture() {
    if (!m_sinks.video) return;
    if (m_sinks.video->OnVideoNumberOfCaptureDevices() <= 0) {
        EngineLog::write(EngineLog::Warning, QStringLiteral("no camera to open"));
        return;
    }
    std::string shortName, uniqueName;
    if (!m_sinks.video || !m_sinks.video->OnVideoGetDevice(0, shortName, uniqueName)) return;
    // Defaults for a client that leaves a setting unanswered. If either side is not positive both
    // fall back, so 0 x 720 becomes 640 x 480 and not a mixture.
    int32_t width = 640, height = 480;
    if (m_sinks.room) {
        m_sinks.room->OnSettingQuery(nk::enginekeys::kSaveVideoWidth, width);
        m_sinks.room->OnSettingQuery(nk::enginekeys::kSaveVideoHeight, height);
    }
    if (width <= 0 || height <= 0) width = 640, height = 480;
    // No receiver takes a camera picture larger than the largest camera setting.
    width = std::min<int32_t>(width, int32_t(nk::proto::VideoPacket::kMaxCameraWidth));
    // The two sides are limited separately, so a size too large in one direction changes its
    // proportions.
    height = std::min<int32_t>(height, int32_t(nk::proto::VideoPacket::kMaxCameraHeight));
    // Armed before the client starts, as pictures may arrive while the start call is still
    // running; disarmed again if the client refuses.
    m_videoInput.arm(true);
    if (!m_sinks.video || !m_sinks.video->OnVideoStartCaptureVideo(&m_videoInput, uniqueName, width, height, 15)) {
        m_videoInput.arm(false);
        EngineLog::write(EngineLog::Warning, QStringLiteral("the client refused the capture start"));
        return;
    }
    // Set before the relay is told: its status update comes back to onStatusChange(), which would
    // otherwise start the capture a second time.
    m_cameraOpen = true;
    if (m_sinks.video) m_sinks.video->OnVideoCameraOpened();
    send(op::kUserVideo, {{QStringLiteral("id"), qint64(me())}, {QStringLiteral("open"), true}});
}

// The input is closed and the flag cleared before the client is called, so neither a late picture
// nor the relay's echoed status finds the camera open.
void FamilySession::stopCapture() {
    m_videoInput.arm(false);
    m_cameraOpen = false;
    if (m_sinks.video) m_sinks.video->OnVideoStopCaptureVideo();
    if (m_sinks.video) m_sinks.video->OnVideoCameraClosed();
    send(op::kUserVideo, {{QStringLiteral("id"), qint64(me())}, {QStringLiteral("open"), false}});
}

bool FamilySession::displayVideo(int64_t userId, bool display) {
    if (userId == me() && me() != 0) {
        // My own tile: my pictures come from my own capture, not the relay.
        if (!inMeeting()) return false;
        m_videoInput.showLocal(display);
        // The participant is looked up when the posted work runs, since the record may have gone
        // in the meantime; then nothing is displayed.
        m_post([this, userId, display] {
            if (!m_sinks.video) return;
            if (!display) m_sinks.video->OnVideoUndisplay(userId);
            else if (const UserInfo* user = m_room.participants().find(userId)) m_sinks.video->OnVideoDisplay(user);
        });
        return true;
    }
    // The media pseudo-participant is no participant of the relay's: its
    // pictures reach everyone while its item plays, unasked.
    const bool media = userId >= op::kLodUserId;
    if (media ? !inMeeting() : !send(op::kVideoDisplay, {{QStringLiteral("id"), qint64(userId)}, {QStringLiteral("on"), display}}))
        return false;
    // Runs just after a request that was accepted, so the client shows no tile for a video that
    // was not asked for.
    m_post([this, userId, display] {
        if (!m_sinks.video) return;
        if (!display) {
            m_sinks.video->OnVideoUndisplay(userId);
            return;
        }
        if (const UserInfo* user = m_room.participants().find(userId)) m_sinks.video->OnVideoDisplay(user);
    });
    return true;
}

bool FamilySession::activeVideo(int64_t userId, bool active) {
    // The relay decides (another's video needs the host) and tells everyone, me included.
    return send(op::kVideoActive, {{QStringLiteral("id"), qint64(userId)}, {QStringLiteral("active"), active}});
}

bool FamilySession::syncDisplay(bool sync) { return send(op::kVideoSync, {{QStringLiteral("sync"), sync}}); }

// Replays the meeting's present state through the same handlers that serve live messages, so a
// late joiner ends up with the same records. The order counts: a document has to be there before
// its annotations.
void FamilySession::onJoined(const QJsonObject& media) {
    // Each join begins with my streams watched, until the relay says otherwise.
    watchAll();
    if (m_sinks.video) {
        // The ids are copied first; each participant is then looked up right before its event,
        // because an earlier callback may have changed the list or removed the sink.
        std::vector<int64_t> cameras;
        for (const QJsonValue& v : media.value(QLatin1String("cameras")).toArray()) cameras.push_back(v.toInteger());
        for (int64_t id : cameras)
            if (const UserInfo* user = m_room.participants().find(id); user && m_sinks.video) m_sinks.video->OnVideoJoin(user);
    }
    for (const QJsonValue& v : media.value(QLatin1String("docs")).toArray()) {
        const QJsonObject entry = v.toObject();
        // Must come before the loop below: onAnnoAdd() ignores annotations whose document or page
        // is not held.
        onDocOpen(entry);
        const auto docId = uint32_t(entry.value(QLatin1String("doc")).toObject().value(QLatin1String("id")).toInteger());
        // These messages are put together without a "from" field, which reads as 0, so onAnnoAdd()
        // decodes the records and does not look for them among my own pending adds.
        for (const QJsonValue& a : entry.value(QLatin1String("annos")).toArray())
            onAnnoAdd(QJsonObject{{QStringLiteral("doc"), qint64(docId)},
                                  {QStringLiteral("page"), a.toObject().value(QLatin1String("page"))},
                                  {QStringLiteral("anno"), a.toObject().value(QLatin1String("anno"))}});
    }
    for (const QJsonValue& v : media.value(QLatin1String("items")).toArray())
        onLod(QLatin1String(op::kLodAdd), QJsonObject{{QStringLiteral("item"), v}});
    // A share of my own is left out: it begins with the relay's share message, which also sets
    // m_sharing and the capture rate.
    if (const int64_t sharer = media.value(QLatin1String("sharer")).toInteger(); sharer != 0 && sharer != me() && m_sinks.as)
        m_sinks.as->OnAsBegin(sharer);
}

// Compares the status bits before and after. For my own record the devices follow the relay; for
// any participant a change of the camera bit becomes a join or leave event.
void FamilySession::onStatusChange(const UserInfo& user, uint32_t before) {
    const bool mine = user.userID == me();
    // A host may open or close my devices: my engine follows the relay's bits.
    const bool micWas = before & LQ_STATUS_AUDIO_OPEN;
    const bool micIs = user.status & LQ_STATUS_AUDIO_OPEN;
    // The comparison with m_micOpen separates a host's order from the echo of my own openMic(),
    // which has already reported itself.
    if (mine && micWas != micIs && micIs != m_micOpen) {
        m_micOpen = micIs;
        updateAudio();
        if (m_sinks.audio) {
            if (micIs) m_sinks.audio->OnAudioMicOpened();
            else m_sinks.audio->OnAudioMicClosed();
        }
    }
    const bool was = before & LQ_STATUS_VIDEO_OPEN;
    const bool is = user.status & LQ_STATUS_VIDEO_OPEN;
    if (was == is) return;
    if (mine && is && !m_cameraOpen) startCapture();
    if (mine && !is && m_cameraOpen) stopCapture();
    if (!m_sinks.video) return;
    // Looked up anew, because starting or stopping the capture calls into the client, which may
    // have left the meeting or removed a sink.
    const UserInfo* now = m_room.participants().find(user.userID);
    if (!now) return;
    if (is) m_sinks.video->OnVideoJoin(now);
    else m_sinks.video->OnVideoLeave(now->userID);
}

void FamilySession::onMedia(const nk::proto::Frame& frame) {
    // Camera and desktop-share packets go straight to the decoding thread
    // (receiveVideo); no other media channel reaches the heartbeat.
    if (frame.channel == op::kChannelVideo || frame.channel == op::kChannelDesktop) receiveVideo(frame.channel, frame.media);
}

// Hands over the pictures gathered since the last tick, my own tile's first. This is where decoded
// pictures reach the sinks, so the client sees them on the heartbeat and not on a decoding thread.
void FamilySession::deliverPictures() {
    QByteArray mine;
    int width = 0, height = 0;
    if (m_videoInput.takeLocal(mine, width, height) && m_sinks.video)
        m_sinks.video->OnVideoData4Render(me(), width, height, LQ_VIDEO_FORMAT_YUYV422, 1.0f,
                                          reinterpret_cast<const uint8_t*>(mine.constData()), int32_t(mine.size()));
    for (const video::VideoReceiver::Picture& p : m_videoReceiver.take()) {
        if (!p.picture) continue;
        // Points into the shared picture, which the list being walked keeps alive for the length
        // of the call.
        const uint8_t* data = p.picture->bytes.data();
        const auto length = int32_t(p.bytes());
        if (p.channel == op::kChannelVideo && m_sinks.video) {
            // The shared picture is offered first; if the sink does not take it, the same bytes
            // are passed as plain data.
            if (!m_sinks.video->OnVideoPicture4Render(p.sender, p.picture))
                m_sinks.video->OnVideoData4Render(p.sender, p.width, p.height, LQ_VIDEO_FORMAT_YUYV422, 1.0f, data, length);
        } else if (p.channel == op::kChannelDesktop && m_sinks.as) {
            m_sinks.as->OnAsData(data, uint32_t(length), p.width, p.height);
        }
        // A sink may leave the meeting from inside its callback; the remaining pictures then no
        // longer concern anyone.
        if (!inMeeting()) return;
    }
}

// ---- Desktop sharing ---------------------------------------------------------

bool FamilySession::asBegin() { return send(op::kAsBegin); }
// Like asBegin(), this is just a request: m_sharing changes when the relay's message comes back,
// so a refused request starts or stops no capture here.
bool FamilySession::asEnd() { return send(op::kAsEnd); }

// Paces the capture from the ticks: at 5 pictures a second a new one is taken once 200 ms have
// passed. The clock is invalid after a share begins, so the first picture is taken at once.
void FamilySession::pullDesktop() {
    if (!m_sinks.as) return;
    if (m_shareClock.isValid() && m_shareClock.elapsed() < 1000 / std::max(1, m_shareFps)) return;
    // Started before the capture, so an attempt that yields no picture also waits a full period
    // before the next.
    m_shareClock.start();
    std::string bgr;
    int32_t width = 0, height = 0;
    if (!m_sinks.as->OnAsCaptureData(bgr, width, height)) return;
    if (!m_shareWatched) return;  // nobody else is there to see it
    // Coded on the share's own thread; a picture it cannot code is skipped.
    m_shareEncoder.offer(std::move(bgr), width, height, m_shareFps);
}

// ---- Documents ---------------------------------------------------------------

LqDocument* FamilySession::docOpen(const std::string& path, int32_t type) {
    // Builds the document locally and asks the relay to open it for everyone. Null means that it
    // was refused here and nothing is held. A refusal by the relay comes later and closes the
    // document through onRefused().
    if (!inMeeting()) return nullptr;
    auto doc = std::make_unique<LqDocument>();
    // Unique in the meeting: the relay's ids are small, the counter is mine.
    doc->id((uint32_t(me()) << 20) | (m_nextDoc++ & 0xFFFFF));
    const QFileInfo info(QString::fromStdString(path));
    // A path that ends in a slash has no file name; the whole path is then used as the document's
    // name.
    doc->name((info.fileName().isEmpty() ? QString::fromStdString(path) : info.fileName()).toStdString());
    doc->type(type);
    doc->owner(me());
    // Page ids are the pages' numbers counted from 0.
    if (type == LQ_DOC_WHITEBOARD) {
        // No data: the client shows its blank page.
        doc->addPage(newPage(0, kGeneratedPageSize.width(), kGeneratedPageSize.height(), {}, {}));
    } else if (type == LQ_DOC_IMAGE) {
        QString error;
        if (!addImagePage(*doc, QString::fromStdString(path), &error)) {
            EngineLog::write(EngineLog::Warning, QStringLiteral("DocOpen refused: %1 %2").arg(QString::fromStdString(path), error));
            return nullptr;
        }
    } else {
        for (int i = 0; i < generatedPages().size(); ++i)
            doc->addPage(newPage(uint32_t(i), kGeneratedPageSize.width(), kGeneratedPageSize.height(),
                                 generatedPages()[i].data, generatedPages()[i].config));
    }
    doc->currentPageIndex(0);
    // The pointer is taken while `doc` still owns the document, since it is needed after the move.
    // If the send fails, `doc` frees the document on return.
    LqDocument* raw = doc.get();
    if (!send(op::kDocOpen, {{QStringLiteral("doc"), documentObject(*doc)}})) return nullptr;
    // The session owns the document from here on and the caller gets a borrowed pointer, good
    // until the document closes or the session is reset. The relay's open message then finds this
    // same object.
    m_docs[raw->id()] = std::move(doc);
    m_currentDoc = raw->id();
    return raw;
}

// Serves both my own document coming back and one opened by another. For mine the object from
// docOpen() is reused, so the pointer the client already has stays the right one.
void FamilySession::onDocOpen(const QJsonObject& m) {
    const QJsonObject o = m.value(QLatin1String("doc")).toObject();
    const auto id = uint32_t(integer(o, "id"));
    auto it = m_docs.find(id);
    if (it == m_docs.end()) it = m_docs.emplace(id, documentOf(o)).first;  // not mine: the relay's copy
    LqDocument* doc = it->second.get();
    m_currentDoc = id;
    if (!m_sinks.doc) return;
    m_sinks.doc->OnDocOpened(doc);
    // The client hears of the opening first, then of the page to show, then of each page being
    // ready.
    if (!doc->pages().empty() && m_sinks.doc) m_sinks.doc->OnDocGotoPage(id, doc->pages().front()->id(), 0);
    for (LqPage* page : doc->pages())
        if (m_sinks.doc) m_sinks.doc->OnDocPageReady(id, page);
}

// Null for an unknown document as well as for an unknown page; the annotation methods rely on this
// as their check of both ids.
LqPage* FamilySession::page(uint32_t docId, uint32_t pageId) const {
    const auto it = m_docs.find(docId);
    return it == m_docs.end() ? nullptr : it->second->queryByPageIdx(pageId);
}

// m_currentDoc is 0 when nothing is current, and may name a document not held; both give null.
LqDocument* FamilySession::currentDoc() const {
    const auto it = m_docs.find(m_currentDoc);
    return it == m_docs.end() ? nullptr : it->second.get();
}

// Turns my own page at once and, with `sync`, everyone's. Without it the relay is not told and the
// turn is not kept for a restatement, as it was mine alone.
bool FamilySession::docGotoPage(uint32_t docId, uint32_t pageId, int32_t step, bool sync) {
    if (!inMeeting() || !page(docId, pageId)) return false;
    m_currentDoc = docId;
    m_docs[docId]->currentPageIndex(int32_t(pageId));
    m_post([this, docId, pageId, step] {
        if (m_sinks.doc) m_sinks.doc->OnDocGotoPage(docId, pageId, step);
    });
    if (sync) {
        // Remembers the page everyone was last sent to; after a restart of the meeting
        // restateDocuments() turns to it again.
        m_turns[docId] = {pageId, step};
        send(op::kDocPage, {{QStringLiteral("doc"), qint64(docId)}, {QStringLiteral("page"), qint64(pageId)},
                            {QStringLiteral("step"), step}});
    }
    return true;
}

bool FamilySession::docSave(uint32_t docId) {
    if (!m_docs.count(docId)) return false;
    return send(op::kDocSave, {{QStringLiteral("doc"), qint64(docId)}});
}

// A request: the document and its pages stay usable until the relay's close message reaches
// closeDocument().
bool FamilySession::docClose(uint32_t docId, bool deleteOnServer) {
    if (!m_docs.count(docId)) return false;
    return send(op::kDocClose, {{QStringLiteral("doc"), qint64(docId)}, {QStringLiteral("delete"), deleteOnServer}});
}

// Takes over the client's record when it returns true: the record then sits on the page and waits
// in m_awaiting for the relay's echo. On false it stays the caller's, whatever the reason.
bool FamilySession::annoAdd(uint32_t docId, uint32_t pageId, LqAnnoBase* anno) {
    LqPage* target = page(docId, pageId);
    if (!anno || !target || !inMeeting()) return false;
    // Every step of a stroke of mine shares the stroke's id, so that everyone
    // merges the steps into one annotation; anything else gets an id of its own.
    if (!extendsMyStroke(*target, *anno)) anno->id((int64_t(me()) << 32) | (m_nextAnno++ & 0xFFFFFFFF));
    anno->docId(docId);
    anno->pageId(pageId);
    anno->owner(me());
    // take() and not send(), because a full request list needs an answer of its own: the client
    // has already drawn the annotation and must be told to remove it.
    const OwnRequests::Taken taken = take(op::kAnnoAdd, {{QStringLiteral("doc"), qint64(docId)},
                                                          {QStringLiteral("page"), qint64(pageId)},
                                                          {QStringLiteral("anno"), AnnoCodec::encode(*anno)}});
    if (taken == OwnRequests::Taken::Full) {
        // Past the bound of what my engine keeps: the client drew it, so it
        // goes from the page as a refusal of the relay takes it away.
        const int64_t id = anno->id();
        // Carries the id and not the pointer, since the record remains the caller's and may be
        // gone when the posted work runs.
        m_post([this, docId, pageId, id] {
            if (m_sinks.doc) m_sinks.doc->OnDocRemoveAnno(docId, pageId, id);
        });
    }
    if (taken != OwnRequests::Taken::Sent) return false;
    // Accepted: the engine keeps the record until its document closes. A
    // record it already holds (sent again) is held once.
    unhold(anno);
    // unhold() has just taken the pointer out of every list here, so it stands on one page once,
    // even if the client sends the same record again.
    target->getAnnos()->push_back(anno);
    m_awaiting.push_back({docId, pageId, anno});
    return true;
}

// True for a middle or last step whose id is already on the page as a freehand stroke of mine. A
// first or whole step, or an id not found there, gets a new id in annoAdd().
bool FamilySession::extendsMyStroke(const LqPage& page, const LqAnnoBase& anno) const {
    const auto* step = anno.type() == LQ_ANNO_FREEPEN_EX ? dynamic_cast<const LqAnnoFreepenEx*>(&anno) : nullptr;
    if (!step || anno.id() == 0 || (step->StepType() != LqAnnoFreepenEx::STEP_MORE && step->StepType() != LqAnnoFreepenEx::STEP_LAST))
        return false;
    // The record itself is skipped: one that is already on the page and sent again would otherwise
    // count as its own beginning.
    for (const LqAnnoBase* a : *page.getAnnos())
        if (a && a != &anno && a->id() == anno.id() && a->type() == LQ_ANNO_FREEPEN_EX && a->owner() == me()) return true;
    return false;
}

// Returns the earliest matching entry and takes it off the list. Steps of a stroke share one id,
// so three steps sent under id 7 are matched in the order sent as their echoes arrive. The record
// still belongs to its page.
LqAnnoBase* FamilySession::takeAwaiting(uint32_t docId, uint32_t pageId, int64_t id) {
    for (auto it = m_awaiting.begin(); it != m_awaiting.end(); ++it) {
        if (it->docId != docId || it->pageId != pageId || it->anno->id() != id) continue;
        LqAnnoBase* anno = it->anno;
        m_awaiting.erase(it);
        return anno;
    }
    return nullptr;
}

// Lets go of a record everywhere without deleting it. From the removed ones it is released before
// its entry is erased; otherwise erasing the smart pointer would free the record that annoAdd() is
// about to keep.
void FamilySession::unhold(LqAnnoBase* anno) {
    for (auto& doc : m_docs)
        for (LqPage* p : doc.second->pages())
            if (p) p->getAnnos()->remove(anno);
    for (auto& removed : m_removedAnnos) {
        auto& list = removed.second;
        for (auto it = list.begin(); it != list.end();) {
            if (it->get() == anno) {
                (void)it->release();
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
}

bool FamilySession::annoRemove(uint32_t docId, uint32_t pageId, LqAnnoBase* anno) {
    // The record only names the annotation; it stays its owner's.
    if (!anno || !page(docId, pageId)) return false;
    return send(op::kAnnoRemove, {{QStringLiteral("doc"), qint64(docId)},
                                  {QStringLiteral("page"), qint64(pageId)},
                                  {QStringLiteral("id"), qint64(anno->id())}});
}

// The records stay on the page until the relay's message reaches onAnnoClear(), so a refused clear
// changes nothing here.
bool FamilySession::annoClear(uint32_t docId, uint32_t pageId) {
    if (!page(docId, pageId)) return false;
    return send(op::kAnnoClear, {{QStringLiteral("doc"), qint64(docId)}, {QStringLiteral("page"), qint64(pageId)}});
}

// Puts an annotation on its page. My own add is already there and is just reported with the record
// the client knows; anything else is decoded into a new record. Unknown pages and records that do
// not decode are ignored.
void FamilySession::onAnnoAdd(const QJsonObject& m) {
    const auto docId = uint32_t(integer(m, "doc"));
    const auto pageId = uint32_t(integer(m, "page"));
    LqPage* target = page(docId, pageId);
    if (!target) return;
    const QJsonObject o = m.value(QLatin1String("anno")).toObject();
    const int64_t id = integer(o, "id");
    // My own add, coming back: the record I sent, step by step.
    LqAnnoBase* anno = integer(m, "from") == me() ? takeAwaiting(docId, pageId, id) : nullptr;
    if (!anno) {
        std::unique_ptr<LqAnnoBase> decoded = AnnoCodec::decode(o);
        if (!decoded) return;
        decoded->docId(docId);
        decoded->pageId(pageId);
        // A later step of a stroke joins the stroke's records; anything else
        // under a known id replaces what the page held, kept alive for the client.
        const auto* step = dynamic_cast<const LqAnnoFreepenEx*>(decoded.get());
        const bool extends = step && (step->StepType() == LqAnnoFreepenEx::STEP_MORE || step->StepType() == LqAnnoFreepenEx::STEP_LAST);
        // A whole stroke under id 7 thus takes the place of all steps held under 7, while a middle
        // or last step is added beside them.
        if (!extends) {
            auto* annos = target->getAnnos();
            for (auto it = annos->begin(); it != annos->end();) {
                if (*it && (*it)->id() == id) {
                    // Ownership passes to the removed list before the raw pointer leaves the page,
                    // so a pointer the client still has stays good until the document closes.
                    m_removedAnnos[docId].emplace_back(*it);
                    it = annos->erase(it);
                } else {
                    ++it;
                }
            }
        }
        anno = decoded.release();
        target->getAnnos()->push_back(anno);
    }
    if (m_sinks.doc) m_sinks.doc->OnDocReceiveAnno(docId, pageId, anno);
}

// Takes the records that `drop` selects off a page and tells the client of each. They are kept in
// m_removedAnnos, not freed, because the client may still refer to them.
void FamilySession::removeAnnos(uint32_t docId, uint32_t pageId, const std::function<bool(const LqAnnoBase&)>& drop) {
    LqPage* target = page(docId, pageId);
    if (!target) return;
    auto* annos = target->getAnnos();
    std::vector<std::unique_ptr<LqAnnoBase>>& kept = m_removedAnnos[docId];
    for (auto it = annos->begin(); it != annos->end();) {
        if (*it && drop(**it)) {
            // An add that is still to come back no longer finds its record here; onAnnoAdd() then
            // decodes it anew and does not report a record that was removed.
            m_awaiting.erase(std::remove_if(m_awaiting.begin(), m_awaiting.end(), [&](const Awaiting& a) { return a.anno == *it; }),
                             m_awaiting.end());
            // Moved before the event, so the record is already owned by the removed list when the
            // client hears of it.
            kept.emplace_back(*it);
            it = annos->erase(it);
            if (m_sinks.doc) m_sinks.doc->OnDocRemoveAnno(docId, pageId, kept.back()->id());
        } else {
            ++it;
        }
    }
}

// Selects by id, so removing a stroke removes all its steps, which share that id.
void FamilySession::onAnnoRemove(const QJsonObject& m) {
    const int64_t id = integer(m, "id");
    removeAnnos(uint32_t(integer(m, "doc")), uint32_t(integer(m, "page")), [id](const LqAnnoBase& a) { return a.id() == id; });
}

void FamilySession::onAnnoClear(const QJsonObject& m) {
    removeAnnos(uint32_t(integer(m, "doc")), uint32_t(integer(m, "page")), [](const LqAnnoBase&) { return true; });
}

// The event comes first, while the document, its pages and its annotations still exist for the
// client to let go of.
void FamilySession::closeDocument(uint32_t docId) {
    if (m_sinks.doc) m_sinks.doc->OnDocClosed(docId);
    // Its pages and annotations, the removed ones too, go after the event.
    m_awaiting.erase(std::remove_if(m_awaiting.begin(), m_awaiting.end(), [docId](const Awaiting& a) { return a.docId == docId; }),
                     m_awaiting.end());
    // After the pending adds of this document, which point at records on its pages.
    m_docs.erase(docId);
    m_turns.erase(docId);
    m_removedAnnos.erase(docId);
    if (m_currentDoc == docId) m_currentDoc = 0;
}

// Undoes what was done here ahead of the relay's answer: a document opened or an annotation added.
// A refused media request changed nothing, so it is just reported with its reason.
void FamilySession::onRefused(const QJsonObject& m) {
    const QString request = m.value(QLatin1String("request")).toString();
    const auto docId = uint32_t(integer(m, "doc"));
    if (request == QLatin1String(op::kDocOpen)) {
        const auto it = m_docs.find(docId);
        // Only a document of mine that the relay never took; another's copy stays.
        if (it != m_docs.end() && it->second->owner() == me()) closeDocument(docId);
    } else if (request == QLatin1String(op::kAnnoAdd)) {
        // Only the add refused goes; earlier steps of its stroke stay.
        const auto pageId = uint32_t(integer(m, "page"));
        // The add is found among those waiting and then removed by address, not by id, because the
        // other steps of its stroke carry the same id.
        if (LqAnnoBase* refused = takeAwaiting(docId, pageId, integer(m, "id")))
            removeAnnos(docId, pageId, [refused](const LqAnnoBase& a) { return &a == refused; });
    } else if (request.startsWith(QLatin1String("lod.")) && m_sinks.lod) {
        m_sinks.lod->OnLodRefused(text(m, "id"), request.toStdString(), text(m, "reason"));
    }
}

// ---- Live-on-demand media ------------------------------------------------------

bool FamilySession::lod(const char* name, QJsonObject fields) { return send(name, std::move(fields)); }

// Works out where a running item stands. With a length of 10000 ms, a start at 4000 with 3 passes
// and 17000 ms elapsed, `at` is 21000: two passes are over, so the position is 1000 with 1 pass
// left. With 2 passes it would stand at 10000.
void FamilySession::advance(Playing& p) const {
    if (!p.running || !p.clock.isValid()) return;
    // The meeting's clock, as the relay keeps it: each pass that ends begins
    // the next from 0, and after the last the item stands at its end.
    const uint64_t at = uint64_t(p.base) + uint64_t(p.clock.elapsed());
    // A length of 0 means that it is not known; the position then simply runs on, limited to what
    // 32 bits hold.
    const uint64_t total = p.item.dwTotalTime;
    p.item.dwCurrentTime = uint32_t(std::min<uint64_t>(at, 0xFFFFFFFFULL));
    p.item.nPlayTimes = p.baseTimes;
    if (total == 0 || at < total) return;
    const uint64_t passes = at / total;
    if (passes < uint64_t(p.baseTimes)) {
        p.item.dwCurrentTime = uint32_t(at - passes * total);
        p.item.nPlayTimes = int32_t(uint64_t(p.baseTimes) - passes);
    } else {
        p.item.dwCurrentTime = uint32_t(total);
        p.item.nPlayTimes = 1;
    }
}

// Adding takes three steps: the player probes the file under a token, takePlayerEvents() announces
// the item with its length, and the relay's add brings the token back with the item's id. True
// means that the probe was begun, not that the file plays.
bool FamilySession::lodAdd(const std::string& name, const std::string& path) {
    if (!inMeeting() || path.empty()) return false;
    const std::string ref = std::to_string(m_nextRef++);
    m_pendingAdds[ref] = PendingAdd{name, path, false};
    m_player.probe(ref, path);
    return true;
}

// An event's key is a token from lodAdd() while the add is pending and an item's id afterwards.
// What the player reports is sent to the relay, and the local state changes when that message
// returns, the same for everyone.
void FamilySession::takePlayerEvents() {
    using Kind = media::MediaPlayer::Event::Kind;
    for (const media::MediaPlayer::Event& e : m_player.takeEvents()) {
        const auto pending = m_pendingAdds.find(e.key);
        if (pending != m_pendingAdds.end()) {
            // Opened or not, the item is added; one whose file cannot play fails once the relay gave it an id.
            if (e.kind == Kind::Failed) {
                pending->second.failed = true;
                EngineLog::write(EngineLog::Warning, QStringLiteral("media file \"%1\" cannot play: it %2")
                                                         .arg(QString::fromStdString(pending->second.name), e.error));
            }
            send(op::kLodAdd, {{QStringLiteral("name"), QString::fromStdString(pending->second.name)},
                               {QStringLiteral("total"), qint64(e.durationMs)},
                               {QStringLiteral("ref"), QString::fromStdString(e.key)}});
            continue;
        }
        // The item may have been removed while its event was waiting; nothing is then reported for
        // it.
        if (!m_files.count(e.key)) continue;
        if (e.kind == Kind::Failed) send(op::kLodFail, {{QStringLiteral("id"), QString::fromStdString(e.key)}});
        else if (e.kind == Kind::Ended) send(op::kLodStop, {{QStringLiteral("id"), QString::fromStdString(e.key)}});
        // The next pass: everyone's position starts again where it began, with one pass fewer to play.
        else if (e.kind == Kind::Looped)
            send(op::kLodSkip, {{QStringLiteral("id"), QString::fromStdString(e.key)},
                                {QStringLiteral("time"), qint64(e.atMs)},
                                {QStringLiteral("times"), e.timesLeft}});
    }
}

// A media item's film appears as a participant of its own, one at a time: starting another item
// ends the one shown. Starting the same item again on the same stream changes nothing.
void FamilySession::showMediaStream(const Playing& p) {
    if (m_mediaUserItem == p.item.strID && m_mediaUser.userID == p.stream) return;
    if (!m_mediaUserItem.empty()) endMediaStream(m_mediaUserItem);
    // Kept as a member, because the sink is given its address; filled from a fresh record so that
    // nothing of the previous film remains.
    m_mediaUser = UserInfo{};
    m_mediaUser.userID = p.stream;
    m_mediaUser.userName = p.item.strName;
    m_mediaUser.role = LQ_ROLE_LOD_USER;
    m_mediaUser.status = LQ_STATUS_HAS_VIDEO | LQ_STATUS_VIDEO_OPEN | LQ_STATUS_HAS_AUDIO | LQ_STATUS_AUDIO_OPEN;
    m_mediaUserItem = p.item.strID;
    if (m_sinks.video) m_sinks.video->OnVideoJoin(&m_mediaUser);
}

// Does nothing unless this item is the one shown, so callers need not check. The name is cleared
// before the event, so a call from inside it ends nothing twice.
void FamilySession::endMediaStream(const std::string& id) {
    if (m_mediaUserItem != id) return;
    m_mediaUserItem.clear();
    if (m_sinks.video) m_sinks.video->OnVideoLeave(m_mediaUser.userID);
}

// Removal and failure name just an id and are handled first; the other messages carry the whole
// item, which replaces the record held. A file of mine also drives the local player.
void FamilySession::onLod(const QString& name, const QJsonObject& m) {
    if (name == QLatin1String(op::kLodRemove)) {
        const std::string id = text(m, "id");
        m_items.erase(id);
        m_files.erase(id);
        endMediaStream(id);
        if (m_sinks.lod) m_sinks.lod->OnLodResourceRemove(id);
        return;
    }
    if (name == QLatin1String(op::kLodFail)) {
        const std::string id = text(m, "id");
        if (const auto it = m_items.find(id); it != m_items.end()) {
            it->second.running = false;
            it->second.item.dwCurrentTime = 0;
        }
        // Another of my files may be the one playing, and a failure of this one must not stop it.
        if (m_files.count(id) && m_player.current() == id) m_player.stop();
        endMediaStream(id);
        if (m_sinks.lod) m_sinks.lod->OnLodFailed(id);
        return;
    }
    const nk::proto::MediaItem record = nk::proto::MediaItem::read(m.value(QLatin1String("item")).toObject());
    const LiveodItem& item = record.item;
    Playing& p = m_items[item.strID];
    p.item = item;
    // Whose file it is decides who may control it, its owner or a host: a
    // local file is one of mine, any other kind another participant's.
    p.item.type = record.owner == me() ? LQ_LOD_TYPE_LOCAL_FILE : kPeerFile;
    p.stream = record.stream;
    const auto file = m_files.find(item.strID);
    const bool mine = file != m_files.end();
    if (name == QLatin1String(op::kLodAdd)) {
        // My add come back: the item is the file I opened under that token.
        const std::string ref = text(m, "ref");
        if (const auto pending = m_pendingAdds.find(ref); integer(m, "from") == me() && pending != m_pendingAdds.end()) {
            // From here the item's id leads to the file and the token is no longer needed. A file
            // that failed its probe is reported now, as the failure message needs the id.
            m_files[item.strID] = pending->second;
            if (pending->second.failed) send(op::kLodFail, {{QStringLiteral("id"), QString::fromStdString(item.strID)}});
            m_pendingAdds.erase(pending);
        }
        if (m_sinks.lod) m_sinks.lod->OnLodResourceAdd(&p.item);
    } else if (name == QLatin1String(op::kLodStart) || name == QLatin1String(op::kLodSkip)) {
        p.running = true;
        // The start point for advance(): position and passes as the relay gave them, with the
        // clock counting from this message.
        p.base = item.dwCurrentTime;
        p.baseTimes = item.nPlayTimes;
        p.clock.start();
        // My own item's next report waits for the decoder to have moved.
        p.lastReport = mine ? 0 : -1;
        // The next pass my own player began, as it told the relay: it plays there already.
        const bool myPass = integer(m, "from") == me() && m.value(QLatin1String("pass")).toBool();
        // A start plays the file from the relay's position; a skip moves the player, unless it is
        // the echo of a pass my player has begun itself, where skipping would make it jump back.
        if (mine && name == QLatin1String(op::kLodStart)) {
            if (file->second.failed) send(op::kLodFail, {{QStringLiteral("id"), QString::fromStdString(item.strID)}});
            else {
                // Set before play(), because the player's frame callbacks read it to label the
                // pictures and sound.
                m_playingStream = p.stream;
                m_player.play(item.strID, file->second.path, item.dwCurrentTime, item.nPlayTimes);
            }
        } else if (mine && !myPass) {
            m_player.skip(item.dwCurrentTime);
        }
        if (name == QLatin1String(op::kLodStart)) showMediaStream(p);
        if (!m_sinks.lod) return;
        if (name == QLatin1String(op::kLodStart)) m_sinks.lod->OnLodStart(&p.item);
        else m_sinks.lod->OnLodSkip(&p.item);
    } else if (name == QLatin1String(op::kLodPause)) {
        // The film's participant stays, so the last picture remains on screen; a stop, in
        // contrast, ends it.
        p.running = false;
        if (mine) m_player.pause();
        if (m_sinks.lod) m_sinks.lod->OnLodPause(&p.item);
    } else if (name == QLatin1String(op::kLodStop)) {
        p.running = false;
        p.item.dwCurrentTime = 0;
        // Stops the player only if it plays this item, since a newer start may have given it
        // another of my files.
        if (mine && m_player.current() == item.strID) m_player.stop();
        endMediaStream(item.strID);
        if (m_sinks.lod) m_sinks.lod->OnLodStop(&p.item);
    }
}

// ---- Dispatch and ticks ------------------------------------------------------------

bool FamilySession::onMessage(const QString& name, const QJsonObject& m) {
    // Each branch returns true for a message that belongs here, even if it had no effect; false
    // lets the caller offer it elsewhere.
    if (name == QLatin1String(op::kUserVideo)) {
        // The host asks me to open my camera; the relay marks it open when I report one opened.
        if (integer(m, "id") == me() && m.value(QLatin1String("open")).toBool()) openCamera(true);
        return true;
    }
    if (name == QLatin1String(op::kVideoActive)) {
        // The user.update before it has set the record's status bit.
        if (const UserInfo* user = m_room.participants().find(integer(m, "id")); user && m_sinks.video)
            m_sinks.video->OnVideoActived(user, m.value(QLatin1String("active")).toBool() ? 1 : 0);
        return true;
    }
    if (name == QLatin1String(op::kVideoSync)) {
        std::list<int64_t> ids;
        for (const QJsonValue& v : m.value(QLatin1String("ids")).toArray()) ids.push_back(v.toInteger());
        if (m_sinks.video) m_sinks.video->OnVideoSyncDisplay(m.value(QLatin1String("sync")).toBool() ? 1 : 0, ids);
        return true;
    }
    if (name == QLatin1String(op::kAsBegin)) {
        const int64_t sharer = integer(m, "id");
        if (sharer == me()) {
            // The relay's message is what starts my share. Encoder and clock start afresh, so
            // nothing of an earlier share delays the first picture, and a rate that is missing or
            // not positive becomes 5.
            m_sharing = true;
            m_shareEncoder.restart();
            m_shareClock.invalidate();
            m_shareFps = m_sinks.as ? m_sinks.as->OnAsQueryFps() : 5;
            if (m_shareFps <= 0) m_shareFps = 5;
        }
        if (m_sinks.as) m_sinks.as->OnAsBegin(sharer);
        return true;
    }
    if (name == QLatin1String(op::kAsEnd)) {
        if (integer(m, "id") == me()) m_sharing = false;
        if (m_sinks.as) m_sinks.as->OnAsEnd();
        return true;
    }
    if (name == QLatin1String(op::kVideoKey) || name == QLatin1String(op::kVideoCongestion)) {
        // The relay about one of my streams: a receiver needs a key frame, or falls behind.
        const bool key = name == QLatin1String(op::kVideoKey);
        // Kept at full width until it is compared, so a number beyond 16 bits cannot be cut down
        // to a valid channel.
        const int64_t channel = integer(m, "channel");
        if (key && (channel == op::kChannelVideo || channel == op::kChannelDesktop || channel == op::kChannelLodVideo))
            requestKey(uint16_t(channel));
        else if (channel == op::kChannelVideo) m_videoInput.congested();
        else if (channel == op::kChannelLodVideo) m_player.congested();
        else if (channel == op::kChannelDesktop) m_shareEncoder.sender().congested();
        return true;
    }
    if (name == QLatin1String(op::kVideoWatched)) {
        // Whether anyone receives one of my streams: nobody, and it is not sent.
        if (const auto watch = nk::proto::StreamWatch::read(m)) setWatched(watch->channel, watch->watched);
        return true;
    }
    if (name == QLatin1String(op::kDocOpen)) {
        onDocOpen(m);
        return true;
    }
    if (name == QLatin1String(op::kDocPage)) {
        const auto docId = uint32_t(integer(m, "doc"));
        const auto pageId = uint32_t(integer(m, "page"));
        const auto step = int32_t(integer(m, "step"));
        // The turn is remembered for documents held here; the client is told of it in either case.
        if (m_docs.count(docId)) {
            m_currentDoc = docId;
            m_turns[docId] = {pageId, step};
        }
        if (m_sinks.doc) m_sinks.doc->OnDocGotoPage(docId, pageId, step);
        return true;
    }
    if (name == QLatin1String(op::kDocSave)) {
        if (m_sinks.doc)
            m_sinks.doc->OnDocSavedOnServer(uint32_t(integer(m, "doc")), 1, integer(m, "from") == me() ? 1 : 0);
        return true;
    }
    if (name == QLatin1String(op::kDocClose)) {
        closeDocument(uint32_t(integer(m, "doc")));
        return true;
    }
    if (name == QLatin1String(op::kAnnoAdd)) {
        onAnnoAdd(m);
        return true;
    }
    if (name == QLatin1String(op::kAnnoRemove)) {
        onAnnoRemove(m);
        return true;
    }
    if (name == QLatin1String(op::kAnnoClear)) {
        onAnnoClear(m);
        return true;
    }
    // One prefix covers all media item messages; onLod() tells them apart.
    if (name.startsWith(QLatin1String("lod."))) {
        onLod(name, m);
        return true;
    }
    return false;
}

void FamilySession::reportLevels() {
    // Levels of what was captured and played since the last report; a muted
    // microphone or speaker reads 0, and so does a participant whose
    // microphone the relay reports muted.
    const audio::AudioEngine::Levels levels = m_audio.takeLevels();
    // The levels were taken once above, which empties them, so both reports describe the same
    // stretch of time.
    if (m_micOpen && m_sinks.audio) m_sinks.audio->OnAudioMicLevel(m_micMute ? 0 : levels.mic);
    if (m_speakerOpen && m_sinks.audio) m_sinks.audio->OnAudioSpeakerLevel(m_speakerMute ? 0 : levels.speaker);
    // Gathered first and reported after the walk, so a callback cannot change the list of
    // participants while it is being read. Participants with a closed microphone get no report.
    std::vector<std::pair<int64_t, uint16_t>> speakers;
    m_room.participants().forEach([&](const UserInfo& user) {
        if (user.userID == me() || !user.IsAudioOpen()) return;
        const auto voice = levels.voices.find(user.userID);
        const uint16_t level = voice == levels.voices.end() || user.IsAudioMute() ? 0 : voice->second;
        speakers.emplace_back(user.userID, level);
    });
    for (const auto& [id, level] : speakers)
        if (m_sinks.audio) m_sinks.audio->OnAudioSpeakerLevel(level, id);
}

// The heartbeat's share of work, done just within a meeting. Player events go before the
// positions, and pictures come last, since their sinks may leave the meeting.
void FamilySession::tick() {
    if (!inMeeting()) return;
    // Until the window is over nothing is done here about waiting annotations; this call exists to
    // drop those whose authors stayed away.
    if (!m_restating.empty() && m_restatingClock.elapsed() > nk::proto::kRestateWindowMs) restateWaiting();
    if (!m_levelClock.isValid() || m_levelClock.elapsed() >= kLevelPeriodMs) {
        m_levelClock.start();
        reportLevels();
    }
    for (int status : m_audio.takeStreamStatuses())
        if (m_sinks.audio) m_sinks.audio->OnAudioStreamPlayStatus(AudioStreamStatus(status));
    takePlayerEvents();
    const std::string playing = m_player.current();
    for (auto& [id, p] : m_items) {
        if (!p.running || !p.clock.isValid()) continue;
        // At 1200 ms the slot is 2, so an item is reported once per half second however often
        // ticks come. A last slot of -1 gives a report on the next tick; 0 delays the first until
        // 500 ms have passed.
        const qint64 slot = p.clock.elapsed() / kPlayingPeriodMs;
        if (slot == p.lastReport) continue;
        p.lastReport = slot;
        // My own item's position is the decoder's; another's runs on from where the relay said it started.
        advance(p);
        // Replaces just the position: the passes left still come from advance().
        if (id == playing) p.item.dwCurrentTime = m_player.position();
        if (m_sinks.lod) m_sinks.lod->OnLodPlaying(&p.item);
    }
    if (m_sharing) pullDesktop();
    deliverPictures();
}

}  // namespace nk::engine
