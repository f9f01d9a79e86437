/*
 * Keeps one meeting's shared media state on the relay and turns each request into the messages to
 * send out, or into a refusal that goes back to its writer. A request enters at handle(), which
 * settles video display and desktop sharing itself and hands media items, documents and board
 * operations to their own paths. Documents and annotations are stored with their encoded sizes,
 * and a running byte total is held under the meeting's cap. A playing item's position is worked
 * out from the clock when needed, not ticked forward. A newcomer is brought up to date by
 * replaying the kept state as ordinary messages, so whatever is stored must make sense without the
 * messages before it.
 */
#include "MeetingMedia.h"

#include "engine/protocol/FamilyOps.h"
#include "engine/protocol/ProtocolOps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <vector>

namespace nk::relay {
namespace op = nk::proto::op;

namespace {

QString opOf(const QJsonObject& request) { return request.value(QLatin1String("op")).toString(); }

Outbox refuse(qint64 to, const QJsonObject& request, const QString& reason) {
    return {{Audience::only(to), MeetingMedia::refusal(request, reason)}};
}

// The size is that of the compact JSON text. Kept stores the result, so what is later taken off
// the byte total is the same number that was added, whatever has been merged since.
qint64 encodedSize(const QJsonObject& json) { return QJsonDocument(json).toJson(QJsonDocument::Compact).size(); }

// The question board, surveys and answer cards: passed on as they come, counted by the ledger.
const QStringList& boardOps() {
    static const QStringList ops{
        QStringLiteral("qa.add"),        QStringLiteral("qa.answer"),     QStringLiteral("qa.state"),
        QStringLiteral("qa.board"),      QStringLiteral("vote.add"),      QStringLiteral("vote.del"),
        QStringLiteral("vote.publish"),  QStringLiteral("vote.result"),   QStringLiteral("vote.submit"),
        QStringLiteral("vote.deadline"), QStringLiteral("vote.url"),      QStringLiteral("card.publish"),
        QStringLiteral("card.result"),   QStringLiteral("card.submit"),   QStringLiteral("card.end"),
    };
    return ops;
}

}  // namespace

// The default clock is the steady one, so a change of the system's date or time cannot move a
// playing item. A caller may pass its own clock to control the time. The settings are held by
// reference, so they must outlive this object.
MeetingMedia::MeetingMedia(const MeetingSettings& settings, Clock clock)
    : m_settings(settings), m_clock(clock ? std::move(clock) : Clock([] {
          return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
      })) {}

// Builds the refusal from whatever the request happens to carry: fields it lacks are left out, so
// one function serves each family.
QJsonObject MeetingMedia::refusal(const QJsonObject& request, const QString& reason) {
    QJsonObject message{{QStringLiteral("op"), QLatin1String(op::kRefused)},
                        {QStringLiteral("request"), opOf(request)},
                        {QStringLiteral("reason"), reason}};
    // "doc" has two shapes: an opening request carries the whole document as an object, while
    // later requests carry just its id. Both come out as the bare id, so the writer's engine reads
    // one form.
    const QJsonValue doc = request.value(QLatin1String("doc"));
    if (doc.isObject()) message.insert(QStringLiteral("doc"), doc.toObject().value(QLatin1String("id")));
    else if (!doc.isUndefined()) message.insert(QStringLiteral("doc"), doc);
    if (request.contains(QLatin1String("page"))) message.insert(QStringLiteral("page"), request.value(QLatin1String("page")));
    // An added annotation has its id inside "anno"; a removal or a media item request has it at
    // the top level. Either way it is returned as "id".
    if (request.value(QLatin1String("anno")).isObject())
        message.insert(QStringLiteral("id"), request.value(QLatin1String("anno")).toObject().value(QLatin1String("id")));
    else if (request.contains(QLatin1String("id")))
        message.insert(QStringLiteral("id"), request.value(QLatin1String("id")));
    return message;
}

bool MeetingMedia::handles(const QString& name) {
    // Built once, on the first call, so that later lookups are hash lookups and do not walk the
    // two lists that operations() joins.
    static const QSet<QString> ops = [] {
        QSet<QString> names(nk::proto::familyOps().cbegin(), nk::proto::familyOps().cend());
        for (const QString& board : boardOps()) names.insert(board);
        return names;
    }();
    return ops.contains(name);
}

QStringList MeetingMedia::operations() { return nk::proto::familyOps() + boardOps(); }

MeetingMedia::Kept MeetingMedia::keep(const QJsonObject& json, qint64 from) { return {json, encodedSize(json), from}; }

// Tells the steps that extend a stroke from those that begin one. Type 16 with step 2 or 3 gives
// true; type 16 with step 0, or with no step, which reads as 0, gives false and is stored like any
// other annotation.
bool MeetingMedia::isStrokeStep(const QJsonObject& anno) {
    const int step = anno.value(QLatin1String("step")).toInt();
    return anno.value(QLatin1String("type")).toInt() == kStrokeType && (step == kStepMore || step == kStepLast);
}

QJsonObject MeetingMedia::passOn(qint64 from, const QJsonObject& request) {
    // The copy leaves the caller's request as it was. Inserting "from" overwrites any value the
    // writer put there, so a participant cannot speak in another's name.
    QJsonObject message = request;
    message.insert(QStringLiteral("from"), from);
    // A message's number is the relay's alone (engine/protocol/MessageNumbers.h).
    message.remove(QStringLiteral("n"));
    return message;
}

qint64 MeetingMedia::mediaStream(qint64 owner) { return qint64(op::kLodUserId) + owner; }

// A linear search is enough: one item at most is active, and a paused one does not count because
// its owner sends no streams then.
qint64 MeetingMedia::mediaPlayer() const {
    for (const Item& item : m_items)
        if (item.state == Item::State::Playing) return item.owner;
    return 0;
}

// Computes the position without changing the item. For a stopped or paused item the stored fields
// are the answer; for a playing one the time since sinceMs is added to where it stood then.
MeetingMedia::Place MeetingMedia::place(const Item& item) const {
    if (item.state != Item::State::Playing) return {item.current, item.times, false};
    // The elapsed time is held at 0 or more, so a clock that reads earlier than sinceMs cannot
    // move the item backwards. An item without a known length (total 0) just runs on and does not
    // end by the clock.
    const qint64 at = item.current + std::max<qint64>(0, m_clock() - item.sinceMs);
    if (item.total <= 0 || at < item.total) return {at, item.times, false};
    // Each pass that ended on the clock starts the next from 0; after the last the item stands at its end.
    const qint64 passes = at / item.total;
    // With total 1000, times 3, current 200 and 2300 ms elapsed, `at` is 2500 and 2 passes are
    // over: the item stands at 500 with 1 pass left. At 2800 ms elapsed `at` is 3000, 3 passes are
    // over, and it has ended.
    if (passes < item.times) return {at - passes * item.total, item.times - passes, false};
    return {item.total, 1, true};
}

QJsonObject MeetingMedia::itemObject(const Item& item) const {
    const Place now = place(item);
    return {{QStringLiteral("id"), item.id},
            {QStringLiteral("name"), item.name},
            {QStringLiteral("type"), 1},
            {QStringLiteral("total"), item.total},
            {QStringLiteral("current"), now.at},
            {QStringLiteral("owner"), item.owner},
            {QStringLiteral("times"), now.times},
            {QStringLiteral("stream"), mediaStream(item.owner)}};
}

// Dispatches by the operation's name. The exact names are tested first, then the prefixes; what
// remains goes to the board ledger, so a new operation outside these prefixes would end up there
// too.
Outbox MeetingMedia::handle(const Participant& writer, const QJsonObject& request) {
    const qint64 from = writer.id;
    const QString name = opOf(request);
    if (name == QLatin1String(op::kVideoDisplay)) {
        const qint64 source = request.value(QLatin1String("id")).toInteger();
        // A subscription changes who receives frames but is announced to nobody, hence the empty
        // outbox.
        if (request.value(QLatin1String("on")).toBool()) m_viewers[source].insert(from);
        else m_viewers[source].remove(from);
        return {};
    }
    if (name == QLatin1String(op::kAsBegin)) {
        // The current sharer may begin again: the share stays its own and is announced once more.
        // Only a different participant is refused.
        if (m_sharer != 0 && m_sharer != from)
            return refuse(from, request, QStringLiteral("participant %1 is sharing").arg(m_sharer));
        m_sharer = from;
        return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), name}, {QStringLiteral("id"), from}}}};
    }
    if (name == QLatin1String(op::kAsEnd)) {
        if (m_sharer != from) return refuse(from, request, QStringLiteral("not sharing"));
        m_sharer = 0;
        return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), name}, {QStringLiteral("id"), from}}}};
    }
    if (name.startsWith(QLatin1String("lod."))) return lod(writer, request);
    if (name.startsWith(QLatin1String("doc.")) || name.startsWith(QLatin1String("anno.")))
        return document(writer, name, request);
    QJsonObject message = passOn(from, request);
    // The ledger gets a pointer to the outgoing copy, not to the request, and answers with a
    // reason when it refuses. An empty reason means admitted, and the message then goes to
    // everyone, its writer included.
    if (const QString reason = m_board.admit(writer, &message); !reason.isEmpty()) return refuse(from, request, reason);
    return {{Audience::everyone(), message}};
}

// Returning after the first hit relies on the rule that at most one item is playing or paused. The
// state is changed in place and nothing is inserted or erased, so callers may hold iterators into
// m_items across this call.
Outbox MeetingMedia::stopActive(qint64 from) {
    for (Item& item : m_items) {
        if (item.state == Item::State::Stopped) continue;
        item.state = Item::State::Stopped;
        item.current = 0;
        return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kLodStop)},
                                                   {QStringLiteral("from"), from},
                                                   {QStringLiteral("item"), itemObject(item)}}}};
    }
    return {};
}

Outbox MeetingMedia::lod(const Participant& writer, const QJsonObject& request) {
    const qint64 from = writer.id;
    const QString name = opOf(request);
    if (name == QLatin1String(op::kLodAdd)) {
        if (m_items.size() >= m_settings.maxMediaItems)
            return refuse(from, request, QStringLiteral("the meeting holds at most %1 media items").arg(m_settings.maxMediaItems));
        Item item;
        // The number goes up with each item and is not given back on removal, so a late request
        // for a removed item cannot hit a newer one.
        item.id = QStringLiteral("lod-%1").arg(m_nextItem++);
        item.name = request.value(QLatin1String("name")).toString();
        item.owner = from;
        // The owner's engine read the length from the file, which stays there.
        item.total = std::clamp<qint64>(request.value(QLatin1String("total")).toInteger(), 0, 0xFFFFFFFFLL);
        m_items.insert(item.id, item);
        QJsonObject message{{QStringLiteral("op"), name}, {QStringLiteral("from"), from}, {QStringLiteral("item"), itemObject(item)}};
        // The adder's token, so that its engine knows which of its files the item is.
        if (const QString ref = request.value(QLatin1String("ref")).toString(); !ref.isEmpty() && ref.size() <= 64)
            message.insert(QStringLiteral("ref"), ref);
        return {{Audience::everyone(), message}};
    }
    const QString id = request.value(QLatin1String("id")).toString();
    const auto it = m_items.find(id);
    if (it == m_items.end()) return refuse(from, request, QStringLiteral("no item %1").arg(id));
    // This check covers all the operations below it. Adding an item is dealt with above, since a
    // new item has no owner yet.
    if (it->owner != from && !writer.isHost())
        return refuse(from, request, QStringLiteral("media item %1 is controlled by its owner or the host").arg(id));
    if (name == QLatin1String(op::kLodRemove)) {
        // If this item is active it is the one stopActive() finds, so everyone hears the stop
        // before the removal. The stop message describes the item and therefore has to be built
        // before the erase.
        Outbox out = it->state != Item::State::Stopped ? stopActive(from) : Outbox{};
        m_items.erase(it);
        out.push_back({Audience::everyone(), QJsonObject{{QStringLiteral("op"), name}, {QStringLiteral("id"), id}}});
        return out;
    }
    if (name == QLatin1String(op::kLodFail)) {
        // The failure message itself tells everyone that the item no longer runs, so no separate
        // stop is sent. The mark is not cleared by later requests: to try again, the file has to
        // be added as a new item.
        it->failed = true;
        it->state = Item::State::Stopped;
        it->current = 0;
        return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), name}, {QStringLiteral("from"), from}, {QStringLiteral("id"), id}}}};
    }
    // The position is held within the item when its length is known: with total 5000, a time of
    // 9000 becomes 5000. With total 0 the length is unknown, and just the 32-bit upper limit
    // applies.
    const qint64 time = std::clamp<qint64>(request.value(QLatin1String("time")).toInteger(), 0, it->total > 0 ? it->total : 0xFFFFFFFFLL);
    Outbox out;
    bool pass = false;
    if (name == QLatin1String(op::kLodStart)) {
        if (it->failed) return refuse(from, request, QStringLiteral("media item %1 failed to play").arg(id));
        // Another item that plays stops first: one item's streams at a time.
        for (const Item& other : m_items)
            if (other.id != id && other.state != Item::State::Stopped) out = stopActive(from);
        it->state = Item::State::Playing;
        it->current = time;
        it->sinceMs = m_clock();
        // A missing count means one pass. Starting is also how a paused item resumes, so the
        // request has to name the time and the passes again; the stored ones are overwritten.
        it->times = std::clamp<qint64>(request.value(QLatin1String("times")).toInteger(1), 1, kMaxTimes);
    } else if (it->state == Item::State::Stopped) {
        return refuse(from, request, QStringLiteral("media item %1 is not playing").arg(id));
    } else if (name == QLatin1String(op::kLodSkip)) {
        // A move stays in the pass the clock has reached; one that names the
        // passes left is the owner's player beginning its next pass, which
        // never adds passes.
        const Place now = place(*it);
        const QJsonValue passes = request.value(QLatin1String("times"));
        // The upper bound is the count stored at the last start or move, not the clock's. If 3 is
        // stored, a player that names 2 is believed even when the clock is slightly ahead or
        // behind, and one that names 5 gets 3.
        it->times = passes.isDouble() ? std::clamp<qint64>(passes.toInteger(1), 1, it->times) : now.times;
        it->current = time;
        it->sinceMs = m_clock();
        if (passes.isDouble()) pass = true;
    } else if (name == QLatin1String(op::kLodPause)) {
        if (it->state == Item::State::Paused) return refuse(from, request, QStringLiteral("media item %1 is paused").arg(id));
        // Freezes the clock's answer into the item: once it is Paused, place() returns the stored
        // fields, so both position and passes must be written before the state changes.
        const Place now = place(*it);
        it->current = now.at;
        it->times = now.times;
        it->state = Item::State::Paused;
    } else if (name == QLatin1String(op::kLodStop)) {
        it->state = Item::State::Stopped;
        it->current = 0;
    }
    QJsonObject message{{QStringLiteral("op"), name}, {QStringLiteral("from"), from}, {QStringLiteral("item"), itemObject(*it)}};
    if (pass) message.insert(QStringLiteral("pass"), true);
    out.push_back({Audience::everyone(), message});
    return out;
}

// The operation is fixed to an annotation's adding, whatever the request says. A nonzero author is
// what turns on the stricter checks in document(); with 0 it would be treated as an ordinary
// annotation of the writer.
Outbox MeetingMedia::restate(const Participant& writer, qint64 author, const QJsonObject& request) {
    return document(writer, QLatin1String(op::kAnnoAdd), request, author);
}

Outbox MeetingMedia::restatePage(const Participant& writer, const QJsonObject& request) {
    const qint64 docId = request.value(QLatin1String("doc")).toInteger();
    const auto it = m_documents.find(docId);
    if (it == m_documents.end()) return refuse(writer.id, request, QStringLiteral("no document %1").arg(docId));
    if (it->doc.from != writer.id)
        return refuse(writer.id, request, QStringLiteral("only the opener of document %1 restates its page").arg(docId));
    // A turn taken live in this meeting is newer than a restated one, so the restated one must not
    // override it.
    if (it->turn != 0)
        return refuse(writer.id, request, QStringLiteral("document %1 was turned in this meeting already").arg(docId));
    // The mark is taken off before the message is kept, so that newcomers who get it later see an
    // ordinary page turn.
    QJsonObject message = request;
    message.remove(QStringLiteral("restated"));
    return {{Audience::everyone(), keepTurn(*it, writer.id, message)}};
}

QJsonObject MeetingMedia::keepTurn(Document& document, qint64 from, const QJsonObject& message) {
    document.page = passOn(from, message);
    // The counter is raised before use, so the first turn is 1 and 0 stays free to mean that the
    // document was not turned.
    document.turn = ++m_pageTurns;
    return document.page;
}

Outbox MeetingMedia::document(const Participant& writer, const QString& name, const QJsonObject& request, qint64 author) {
    const qint64 from = writer.id;
    // Whose the annotation is: its writer's, or the author it restates.
    const qint64 by = author != 0 ? author : from;
    // Document rights depend on who opened it, which is known only here. The opener, a host or a
    // presenter qualifies, and one of these is enough.
    auto mayChange = [&](const Document& d) { return d.doc.from == from || writer.isHost() || (writer.role & kRolePresenter); };
    // The owner a document or annotation names is the service's to say.
    QJsonObject message = request;
    message.remove(QStringLiteral("author"));
    if (name == QLatin1String(op::kDocOpen)) {
        QJsonObject doc = request.value(QLatin1String("doc")).toObject();
        // The owner is written into both the stored document and the outgoing message, so a
        // newcomer and those already present are told the same one.
        doc.insert(QStringLiteral("owner"), from);
        message.insert(QStringLiteral("doc"), doc);
        const QJsonValue idValue = doc.value(QLatin1String("id"));
        // Without this check an id that is not a number would read as 0 and the document would
        // land under key 0, perhaps replacing one there.
        if (!idValue.isDouble()) return refuse(from, request, QStringLiteral("bad document"));
        const qint64 id = idValue.toInteger();
        const auto it = m_documents.find(id);
        // Stays 0 for a new document. For a replacement it becomes the size of the old document
        // and all its annotations, since these go with it.
        qint64 freed = 0;
        if (it != m_documents.end()) {
            // Opening under an id already open replaces that document.
            if (!mayChange(*it))
                return refuse(from, request, QStringLiteral("replacing document %1 needs its opener, the presenter or the host").arg(id));
            freed = it->doc.bytes;
            for (const auto& page : it->annos)
                for (const Kept& anno : page) freed += anno.bytes;
        } else if (m_documents.size() >= m_settings.maxDocuments) {
            return refuse(from, request, QStringLiteral("the meeting holds at most %1 documents").arg(m_settings.maxDocuments));
        }
        Kept kept = keep(doc, from);
        // With a cap of 1000 and 900 counted, replacing a document that accounts for 300 by one of
        // 350 gives 950 and is admitted. The test comes before any change, so a refused
        // replacement leaves the old document intact.
        if (m_snapshotBytes - freed + kept.bytes > m_settings.maxSnapshotBytes)
            return refuse(from, request, QStringLiteral("the meeting's documents would exceed %1 bytes").arg(m_settings.maxSnapshotBytes));
        m_snapshotBytes += kept.bytes - freed;
        // The fresh Document has no annotations and turn 0: a replaced document starts again at
        // its first page, and its opener may restate a page for it once more.
        m_documents[id] = Document{std::move(kept), {}};
        return {{Audience::everyone(), passOn(from, message)}};
    }
    const qint64 docId = request.value(QLatin1String("doc")).toInteger();
    const auto it = m_documents.find(docId);
    if (it == m_documents.end()) return refuse(from, request, QStringLiteral("no document %1").arg(docId));
    // Only a restatement carries an author. The opener vouches for what others drew on its
    // document, so nobody else may write in their names.
    if (author != 0 && it->doc.from != from)
        return refuse(from, request, QStringLiteral("only the opener of document %1 restates what was drawn on it").arg(docId));
    const qint64 page = request.value(QLatin1String("page")).toInteger();
    if (name == QLatin1String(op::kDocSave) && !mayChange(*it))
        return refuse(from, request, QStringLiteral("saving document %1 needs its opener, the presenter or the host").arg(docId));
    if (name == QLatin1String(op::kDocClose)) {
        if (!mayChange(*it))
            return refuse(from, request, QStringLiteral("closing document %1 needs its opener, the presenter or the host").arg(docId));
        // The sizes must come off the total while the document still exists; after the erase they
        // could no longer be found, and the total would stay too high.
        m_snapshotBytes -= it->doc.bytes;
        for (const auto& annos : it->annos)
            for (const Kept& anno : annos) m_snapshotBytes -= anno.bytes;
        m_documents.erase(it);
    } else if (name == QLatin1String(op::kAnnoAdd)) {
        QJsonObject anno = request.value(QLatin1String("anno")).toObject();
        anno.insert(QStringLiteral("owner"), by);
        message.insert(QStringLiteral("anno"), anno);
        const QJsonValue idValue = anno.value(QLatin1String("id"));
        if (!idValue.isDouble()) return refuse(from, request, QStringLiteral("bad annotation"));
        // The subscript creates the page when it is missing. A refusal from here on must therefore
        // remove a page left empty, or checkConsistency() would report it.
        auto& annos = it->annos[page];
        const auto old = annos.find(idValue.toInteger());
        // Removing the page ends the life of `annos`, so the caller must return at once with the
        // result and not touch that reference again.
        auto refuseAdd = [&](const QString& reason) {
            if (annos.isEmpty()) it->annos.remove(page);
            return refuse(from, request, reason);
        };
        // Ownership is compared with the annotation's author, not with the sender, so a restated
        // annotation still belongs to the one who drew it. The same participant may reuse an id,
        // which replaces the earlier annotation.
        if (old != annos.end() && old->from != by)
            return refuseAdd(QStringLiteral("annotation %1 is another participant's").arg(idValue.toInteger()));
        // A restated annotation is whole: it extends nothing.
        if (author != 0 && (old != annos.end() || isStrokeStep(anno)))
            return refuseAdd(QStringLiteral("a restated annotation %1 is new and whole").arg(idValue.toInteger()));
        // The limit is for new ids only: on a full page an existing annotation can still be
        // replaced and a stroke still extended.
        if (old == annos.end() && annos.size() >= m_settings.maxAnnotationsPerPage)
            return refuseAdd(QStringLiteral("a page holds at most %1 annotations").arg(m_settings.maxAnnotationsPerPage));
        QJsonObject stored = anno;
        if (isStrokeStep(anno)) {
            // A later step of a stroke extends it: a newcomer gets the whole
            // stroke as one annotation, a whole stroke's step (0), which its
            // page keeps and any later step extends; a later step's type
            // alone would name a stroke the newcomer never had.
            if (old == annos.end() || old->json.value(QLatin1String("type")).toInt() != kStrokeType)
                return refuseAdd(QStringLiteral("annotation %1 has no stroke to extend").arg(idValue.toInteger()));
            // The merge starts from the stored stroke, so its other fields stay as the first step
            // gave them and only points are taken from the new step. Points 1 to 10 followed by a
            // step with 11 to 15 are kept as 15 points.
            stored = old->json;
            QJsonArray points = stored.value(QLatin1String("points")).toArray();
            for (const QJsonValue& p : anno.value(QLatin1String("points")).toArray()) points.append(p);
            stored.insert(QStringLiteral("points"), points);
            stored.insert(QStringLiteral("step"), kStepWhole);
        }
        // The size is taken from the merged stroke, not from the step that came in. `message`
        // still holds just that step, which is what participants who already have the stroke need.
        Kept kept = keep(stored, by);
        const qint64 freed = old == annos.end() ? 0 : old->bytes;
        if (m_snapshotBytes - freed + kept.bytes > m_settings.maxSnapshotBytes) {
            if (annos.isEmpty()) it->annos.remove(page);
            return refuse(from, request, QStringLiteral("the meeting's documents would exceed %1 bytes").arg(m_settings.maxSnapshotBytes));
        }
        // Only the difference is added: a stroke that grows from 120 to 180 bytes adds 60.
        m_snapshotBytes += kept.bytes - freed;
        annos.insert(idValue.toInteger(), std::move(kept));
    } else if (name == QLatin1String(op::kAnnoRemove)) {
        const auto page_ = it->annos.find(page);
        // A page or annotation that is not there is no error: nothing changes here, and the
        // removal is still passed on to everyone.
        if (page_ != it->annos.end()) {
            const auto anno = page_->find(request.value(QLatin1String("id")).toInteger());
            if (anno != page_->end() && anno->from != from && !writer.isHost())
                return refuse(from, request, QStringLiteral("removing another participant's annotation needs the host role"));
            if (anno != page_->end()) {
                m_snapshotBytes -= anno->bytes;
                page_->erase(anno);
            }
            // Drops the page with its last annotation, to keep the rule that no stored page is
            // empty.
            if (page_->isEmpty()) it->annos.erase(page_);
        }
    } else if (name == QLatin1String(op::kAnnoClear)) {
        // value() gives an empty map for a page without annotations and, unlike the subscript,
        // creates none.
        for (const Kept& anno : it->annos.value(page)) m_snapshotBytes -= anno.bytes;
        it->annos.remove(page);
    }
    // Page turns go to the others: the requester turns its own page at once.
    if (name == QLatin1String(op::kDocPage)) return {{Audience::everyoneBut(from), keepTurn(*it, from, message)}};
    // Reached by all but the opening and the page turns, once their checks and changes are done. A
    // restated annotation goes out under its author's id, so receivers cannot mistake the writer
    // for its owner.
    return {{Audience::everyone(), passOn(by, message)}};
}

QJsonObject MeetingMedia::snapshot() const {
    // The items themselves follow in messages of their own; their ids here
    // tell an engine back in its place which of those it held are gone.
    QJsonArray itemIds;
    for (const Item& item : m_items) itemIds.append(item.id);
    // The two lists are empty because snapshotMessages() sends their contents one by one.
    return {{QStringLiteral("docs"), QJsonArray()},
            {QStringLiteral("items"), QJsonArray()},
            {QStringLiteral("itemIds"), itemIds},
            {QStringLiteral("sharer"), m_sharer}};
}

Outbox MeetingMedia::snapshotMessages(qint64 to) const {
    Outbox out;
    std::vector<const Document*> turned;
    // A document goes out before its annotations, since they refer to it by id, and all the page
    // turns wait until every document has been opened. The pointers in `turned` stay valid because
    // nothing here changes the map.
    for (auto d = m_documents.cbegin(); d != m_documents.cend(); ++d) {
        if (d->turn != 0) turned.push_back(&d.value());
        out.push_back({Audience::only(to), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kDocOpen)},
                                                       {QStringLiteral("doc"), d->doc.json},
                                                       {QStringLiteral("from"), d->doc.from}}});
        for (auto page = d->annos.cbegin(); page != d->annos.cend(); ++page)
            for (const Kept& anno : page.value())
                out.push_back({Audience::only(to), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kAnnoAdd)},
                                                               {QStringLiteral("doc"), d.key()},
                                                               {QStringLiteral("page"), page.key()},
                                                               {QStringLiteral("anno"), anno.json},
                                                               {QStringLiteral("from"), anno.from}}});
    }
    // Each document at the page it was last turned to, in the order of the
    // turns: the document turned last is the current one.
    std::sort(turned.begin(), turned.end(), [](const Document* a, const Document* b) { return a->turn < b->turn; });
    // The kept message is already in the form that was passed on, with its sender set, so it goes
    // out unchanged.
    for (const Document* d : turned) out.push_back({Audience::only(to), d->page});
    for (const Item& item : m_items) {
        // Taken once, so the messages about this item give the same position even if the clock
        // moves on between them.
        const QJsonObject object = itemObject(item);
        auto told = [&](const char* name) {
            out.push_back({Audience::only(to), QJsonObject{{QStringLiteral("op"), QLatin1String(name)},
                                                           {QStringLiteral("from"), 0},
                                                           {QStringLiteral("item"), object}}});
        };
        told(op::kLodAdd);
        // The item that plays starts for the newcomer where it stands now.
        if (item.state != Item::State::Stopped) told(op::kLodStart);
        // A paused item is told as added, started and then paused, so that the newcomer's engine
        // goes through the same steps as the others did.
        if (item.state == Item::State::Paused) told(op::kLodPause);
    }
    return out;
}

QString MeetingMedia::checkConsistency() const {
    QStringList problems;
    // The sizes are added up again from the documents and annotations and compared with the
    // running total. A path that adds or frees without adjusting m_snapshotBytes shows up here as
    // a difference.
    qint64 bytes = 0;
    if (m_documents.size() > m_settings.maxDocuments) problems << QStringLiteral("%1 documents").arg(m_documents.size());
    for (auto d = m_documents.cbegin(); d != m_documents.cend(); ++d) {
        if (d->doc.json.value(QLatin1String("id")).toInteger() != d.key())
            problems << QStringLiteral("document stored under %1 has another id").arg(d.key());
        bytes += d->doc.bytes;
        for (auto page = d->annos.cbegin(); page != d->annos.cend(); ++page) {
            if (page->isEmpty()) problems << QStringLiteral("document %1 keeps an empty page %2").arg(d.key()).arg(page.key());
            if (page->size() > m_settings.maxAnnotationsPerPage)
                problems << QStringLiteral("page %1 of document %2 holds %3 annotations").arg(page.key()).arg(d.key()).arg(page->size());
            for (const Kept& anno : page.value()) bytes += anno.bytes;
        }
    }
    if (bytes != m_snapshotBytes) problems << QStringLiteral("snapshot bytes %1 counted as %2").arg(bytes).arg(m_snapshotBytes);
    if (m_snapshotBytes > m_settings.maxSnapshotBytes) problems << QStringLiteral("snapshot of %1 bytes").arg(m_snapshotBytes);
    if (m_items.size() > m_settings.maxMediaItems) problems << QStringLiteral("%1 media items").arg(m_items.size());
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it->id != it.key()) problems << QStringLiteral("media item stored under %1 has another id").arg(it.key());
    return problems.join(QStringLiteral("; "));
}

QList<qint64> MeetingMedia::videoViewers(qint64 source) const { return m_viewers.value(source).values(); }

// The map leads from source to viewers, so this direction has to look through every source.
QList<qint64> MeetingMedia::videosDisplayedBy(qint64 viewer) const {
    QList<qint64> sources;
    for (auto it = m_viewers.cbegin(); it != m_viewers.cend(); ++it)
        if (it.value().contains(viewer)) sources.append(it.key());
    return sources;  // QMap keys come sorted
}

Outbox MeetingMedia::forget(qint64 id) {
    // The participant is removed both as a source and as a viewer of others; dropping just its own
    // entry would leave its id among the receivers of their frames.
    m_viewers.remove(id);
    for (auto& viewers : m_viewers) viewers.remove(id);
    // A media item's file is in its owner's engine and goes with it: the
    // owner's items leave the meeting, one that plays stopping first.
    Outbox out;
    // Erasing inside the loop needs the iterator that erase() returns, so the step forward is made
    // by hand in the branch that keeps the item.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (it->owner != id) {
            ++it;
            continue;
        }
        // The stop has to be queued before the removal, because it describes an item the receivers
        // must still know.
        if (it->state != Item::State::Stopped)
            for (Outgoing& o : stopActive(id)) out.push_back(std::move(o));
        out.push_back({Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kLodRemove)},
                                                         {QStringLiteral("id"), it->id}}});
        it = m_items.erase(it);
    }
    // The end of a share is announced only if this participant was the sharer; another's share
    // goes on untouched.
    if (m_sharer != id) return out;
    m_sharer = 0;
    out.push_back({Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kAsEnd)},
                                                     {QStringLiteral("id"), id}}});
    return out;
}

Outbox MeetingMedia::endPlayedOut(const std::function<bool(qint64)>& held) {
    // `held` is asked only about an item that has run out, and a paused item cannot run out. The
    // stop goes out with sender 0, as no participant asked for it. While the owner's place is not
    // held, nothing is ended here.
    for (const Item& item : m_items)
        if (item.state == Item::State::Playing && place(item).ended && held(item.owner)) return stopActive(0);
    return {};
}

// Empties the meeting without telling anyone, as no outbox is returned. The byte total must be
// cleared together with the documents it counts, and item ids begin again at lod-1.
void MeetingMedia::reset() {
    m_viewers.clear();
    m_sharer = 0;
    m_items.clear();
    m_nextItem = 1;
    m_documents.clear();
    m_snapshotBytes = 0;
    m_board.clear();
}

}  // namespace nk::relay
