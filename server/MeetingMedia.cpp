#include "MeetingMedia.h"

#include "engine/protocol/ProtocolOps.h"

#include <QJsonArray>

namespace nk::relay {
namespace op = nk::proto::op;

namespace {

QString opOf(const QJsonObject& request) { return request.value(QLatin1String("op")).toString(); }

Outbox refuse(qint64 to, const QJsonObject& request, const QString& reason) {
    return {{Audience::only(to), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kRefused)},
                                             {QStringLiteral("request"), opOf(request)},
                                             {QStringLiteral("reason"), reason}}}};
}

}  // namespace

bool MeetingMedia::handles(const QString& name) {
    static const QSet<QString> ops{
        QLatin1String(op::kAudioMute), QLatin1String(op::kVideoDisplay), QLatin1String(op::kAsBegin),
        QLatin1String(op::kAsEnd),     QLatin1String(op::kDocOpen),      QLatin1String(op::kDocPage),
        QLatin1String(op::kDocSave),   QLatin1String(op::kDocClose),     QLatin1String(op::kAnnoAdd),
        QLatin1String(op::kAnnoRemove), QLatin1String(op::kAnnoClear),   QLatin1String(op::kLodAdd),
        QLatin1String(op::kLodRemove), QLatin1String(op::kLodStart),     QLatin1String(op::kLodSkip),
        QLatin1String(op::kLodPause),  QLatin1String(op::kLodStop),
    };
    // The question board, surveys and answer cards are passed on as they come.
    return ops.contains(name) || name.startsWith(QLatin1String("qa.")) || name.startsWith(QLatin1String("vote.")) ||
           name.startsWith(QLatin1String("card."));
}

QJsonObject MeetingMedia::passOn(qint64 from, const QJsonObject& request) {
    QJsonObject message = request;
    message.insert(QStringLiteral("from"), from);
    return message;
}

QJsonObject MeetingMedia::itemObject(const Item& item) {
    return {{QStringLiteral("id"), item.id},
            {QStringLiteral("name"), item.name},
            {QStringLiteral("type"), 1},
            {QStringLiteral("total"), item.total},
            {QStringLiteral("current"), item.current}};
}

Outbox MeetingMedia::handle(qint64 from, const QJsonObject& request) {
    const QString name = opOf(request);
    if (name == QLatin1String(op::kVideoDisplay)) {
        const qint64 source = request.value(QLatin1String("id")).toInteger();
        if (request.value(QLatin1String("on")).toBool()) m_viewers[source].insert(from);
        else m_viewers[source].remove(from);
        return {};
    }
    if (name == QLatin1String(op::kAsBegin)) {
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
    if (name.startsWith(QLatin1String("lod."))) return lod(from, request);
    keepDocument(name, request);
    // Page turns go to the others: the requester turns its own page at once.
    if (name == QLatin1String(op::kDocPage)) return {{Audience::everyoneBut(from), passOn(from, request)}};
    return {{Audience::everyone(), passOn(from, request)}};
}

Outbox MeetingMedia::lod(qint64 from, const QJsonObject& request) {
    const QString name = opOf(request);
    if (name == QLatin1String(op::kLodAdd)) {
        Item item;
        item.id = QStringLiteral("lod-%1").arg(m_nextItem++);
        item.name = request.value(QLatin1String("name")).toString();
        item.total = 60000;  // the local service cannot read the media file; one minute stands in
        m_items.insert(item.id, item);
        return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), name},
                                                   {QStringLiteral("from"), from},
                                                   {QStringLiteral("item"), itemObject(item)}}}};
    }
    const QString id = request.value(QLatin1String("id")).toString();
    const auto it = m_items.find(id);
    if (it == m_items.end()) return refuse(from, request, QStringLiteral("no item %1").arg(id));
    if (name == QLatin1String(op::kLodRemove)) {
        m_items.erase(it);
        return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), name}, {QStringLiteral("id"), id}}}};
    }
    if (request.contains(QLatin1String("time"))) it->current = request.value(QLatin1String("time")).toInteger();
    return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), name},
                                               {QStringLiteral("from"), from},
                                               {QStringLiteral("item"), itemObject(*it)}}}};
}

void MeetingMedia::keepDocument(const QString& name, const QJsonObject& request) {
    if (name == QLatin1String(op::kDocOpen)) {
        const QJsonObject doc = request.value(QLatin1String("doc")).toObject();
        m_documents[doc.value(QLatin1String("id")).toInteger()].doc = doc;
        return;
    }
    const auto it = m_documents.find(request.value(QLatin1String("doc")).toInteger());
    if (it == m_documents.end()) return;
    const qint64 page = request.value(QLatin1String("page")).toInteger();
    if (name == QLatin1String(op::kDocClose)) {
        m_documents.erase(it);
    } else if (name == QLatin1String(op::kAnnoAdd)) {
        const QJsonObject anno = request.value(QLatin1String("anno")).toObject();
        it->annos[page].insert(anno.value(QLatin1String("id")).toInteger(), anno);
    } else if (name == QLatin1String(op::kAnnoRemove)) {
        it->annos[page].remove(request.value(QLatin1String("id")).toInteger());
    } else if (name == QLatin1String(op::kAnnoClear)) {
        it->annos.remove(page);
    }
}

QJsonObject MeetingMedia::snapshot() const {
    QJsonArray docs;
    for (const Document& d : m_documents) {
        QJsonArray annos;
        for (auto page = d.annos.cbegin(); page != d.annos.cend(); ++page)
            for (const QJsonObject& anno : page.value())
                annos.append(QJsonObject{{QStringLiteral("page"), page.key()}, {QStringLiteral("anno"), anno}});
        docs.append(QJsonObject{{QStringLiteral("doc"), d.doc}, {QStringLiteral("annos"), annos}});
    }
    QJsonArray items;
    for (const Item& item : m_items) items.append(itemObject(item));
    return {{QStringLiteral("docs"), docs}, {QStringLiteral("items"), items}, {QStringLiteral("sharer"), m_sharer}};
}

QList<qint64> MeetingMedia::videoViewers(qint64 source) const { return m_viewers.value(source).values(); }

QList<qint64> MeetingMedia::videosDisplayedBy(qint64 viewer) const {
    QList<qint64> sources;
    for (auto it = m_viewers.cbegin(); it != m_viewers.cend(); ++it)
        if (it.value().contains(viewer)) sources.append(it.key());
    return sources;  // QMap keys come sorted
}

Outbox MeetingMedia::forget(qint64 id) {
    m_viewers.remove(id);
    for (auto& viewers : m_viewers) viewers.remove(id);
    if (m_sharer != id) return {};
    m_sharer = 0;
    return {{Audience::everyone(), QJsonObject{{QStringLiteral("op"), QLatin1String(op::kAsEnd)},
                                               {QStringLiteral("id"), id}}}};
}

void MeetingMedia::reset() {
    m_viewers.clear();
    m_sharer = 0;
    m_items.clear();
    m_nextItem = 1;
    m_documents.clear();
}

}  // namespace nk::relay
