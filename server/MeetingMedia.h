#pragma once
// The media and document families of one meeting on the relay: who displays
// whose video, who shares the desktop, the live-on-demand items, and the
// document and annotation requests it passes on. Main-thread object of the
// relay, owned by its Meeting; no locking.

#include "BoardLedger.h"
#include "MeetingSettings.h"
#include "Outbox.h"
#include "Participant.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace nk::relay {

class MeetingMedia {
public:
    using Clock = std::function<qint64()>;  // monotonic milliseconds

    // The caps come from the meeting's settings, which outlive this object;
    // the clock times the playing media item.
    explicit MeetingMedia(const MeetingSettings& settings, Clock clock = {});

    // True when `op` is one of the families' requests.
    static bool handles(const QString& op);
    // A refusal of `request` that names its document, page and annotation,
    // so that the writer's engine can undo what it already did.
    static QJsonObject refusal(const QJsonObject& request, const QString& reason);
    // The families' request names, the boards' included.
    static QStringList operations();
    // A request of `writer`, whose MeetingRules row Meeting::handle has checked
    // except for the document rights, which need the documents' state.
    Outbox handle(const Participant& writer, const QJsonObject& request);
    // An "anno.add" restated after a restart (engine/protocol/Restatement.h)
    // on a document `writer` opened, as the annotation of `author`, whom
    // Meeting vouched for: kept and passed on as `author`'s.
    Outbox restate(const Participant& writer, qint64 author, const QJsonObject& request);
    // A restated "doc.page" on a document `writer` opened and nobody turned
    // in this run yet: kept as its turn and passed on to everyone, `writer`
    // too, whose own document turns there as it comes back.
    Outbox restatePage(const Participant& writer, const QJsonObject& request);

    // The participants who receive `source`'s video frames.
    QList<qint64> videoViewers(qint64 source) const;
    // The participants whose video `viewer` displays, in id order.
    QList<qint64> videosDisplayedBy(qint64 viewer) const;
    // The participant whose desktop share is live, 0 for none.
    qint64 sharer() const { return m_sharer; }
    // The owner of the media item that plays (not paused), 0 for none: its
    // engine sends the item's streams, which go out as those of mediaStream().
    qint64 mediaPlayer() const;
    // The media pseudo-participant's id for `owner`'s items: op::kLodUserId + owner.
    static qint64 mediaStream(qint64 owner);

    // What the "joined" message carries of the families: the live share.
    QJsonObject snapshot() const;
    // The rest of what newcomer `to` is told of, one message per open
    // document, annotation and media item, as they were first announced, so
    // that no frame limit can stop a join.
    Outbox snapshotMessages(qint64 to) const;

    // Empty when the state is sound; otherwise what is wrong, for tests.
    QString checkConsistency() const;
    int documentCount() const { return int(m_documents.size()); }
    // What the question board and the surveys hold, as every engine keeps it.
    const BoardLedger& board() const { return m_board; }
    qint64 snapshotBytes() const { return m_snapshotBytes; }

    // A participant left (or its place was given up): its subscriptions and
    // share end, and its media items leave the meeting.
    Outbox forget(qint64 id);
    // The film that plays on the meeting's clock past the end of its last
    // pass while its owner's place is held (`held`): its owner's engine,
    // which would end it, is away, so it ends for everyone here.
    Outbox endPlayedOut(const std::function<bool(qint64)>& held);
    void reset();

private:
    // A media item. Its file is in its owner's engine, which alone plays it,
    // so it lasts as long as its owner's place; the owner or a host controls
    // it. One item plays (or pauses) at a time. The meeting's clock says where
    // a playing item stands: its passes follow one another on it, whether or
    // not its owner's pictures come.
    struct Item {
        enum class State { Stopped, Playing, Paused };
        QString id;
        QString name;
        qint64 owner = 0;
        qint64 total = 0;
        qint64 current = 0;  // where it stood in its pass when it last started, moved or paused
        qint64 times = 1;    // the passes to play from `current` on, its own included
        State state = State::Stopped;
        qint64 sinceMs = 0;  // when it last started or moved, while it plays
        bool failed = false;     // its owner's engine could not play its file: it does not start again
    };
    static constexpr qint64 kMaxTimes = 0x7FFFFFFF;  // a play count, as an engine reads it
    static QJsonObject passOn(qint64 from, const QJsonObject& request);
    QJsonObject itemObject(const Item& item) const;
    // Where an item stands now: in which pass (the passes left, that one
    // included) and where in it. A playing item past the end of its last
    // pass stands at its end, `ended`.
    struct Place {
        qint64 at = 0;
        qint64 times = 1;
        bool ended = false;
    };
    Place place(const Item& item) const;
    // The item that plays or pauses stops: the message that tells everyone, none when no item does.
    Outbox stopActive(qint64 from);
    Outbox lod(const Participant& writer, const QJsonObject& request);
    // `author` (not 0) writes a restated annotation for `writer`.
    Outbox document(const Participant& writer, const QString& op, const QJsonObject& request, qint64 author = 0);

    const MeetingSettings& m_settings;
    Clock m_clock;

    QMap<qint64, QSet<qint64>> m_viewers;  // source -> viewers
    qint64 m_sharer = 0;
    QMap<QString, Item> m_items;
    struct Kept {
        QJsonObject json;
        qint64 bytes = 0;  // its encoded size, counted in m_snapshotBytes
        qint64 from = 0;   // who sent it
    };
    struct Document {
        Kept doc;
        QMap<qint64, QMap<qint64, Kept>> annos;  // page -> annotation id -> annotation
        // The last turn of its page as passed on (none: its first page), and
        // its place among the meeting's turns: a participant who comes finds
        // each document at its page, the one turned last current.
        QJsonObject page;
        quint64 turn = 0;
    };
    static Kept keep(const QJsonObject& json, qint64 from);
    // `message`, a page turn of `from`, as it is passed on, kept as the
    // document's latest turn.
    QJsonObject keepTurn(Document& document, qint64 from, const QJsonObject& message);
    // A freehand stroke sent in steps (type 16): steps 2 (more) and 3 (last)
    // extend the stroke that step 0 or 1 began under the same id.
    static constexpr int kStrokeType = 16;
    static constexpr int kStepWhole = 0;
    static constexpr int kStepMore = 2;
    static constexpr int kStepLast = 3;
    static bool isStrokeStep(const QJsonObject& anno);
    QMap<qint64, Document> m_documents;
    quint64 m_pageTurns = 0;  // the page turns taken so far, for their order
    qint64 m_snapshotBytes = 0;
    BoardLedger m_board;
    qint64 m_nextItem = 1;
};

}  // namespace nk::relay
