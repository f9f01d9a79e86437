#pragma once
// What the meeting-model tests share: building a request and reading an
// outbox as "op>audience" lines.

#include "Meeting.h"
#include "Outbox.h"

#include <QJsonObject>
#include <QStringList>

namespace nk::relay::test {

inline QJsonObject req(const char* op, QJsonObject fields = {}) {
    fields.insert("op", op);
    return fields;
}

inline QString audience(const Audience& a) {
    switch (a.kind) {
    case Audience::Kind::Everyone: return "all";
    case Audience::Kind::EveryoneBut: return QString("all-but-%1").arg(a.id);
    case Audience::Kind::Only: return QString("only-%1").arg(a.id);
    case Audience::Kind::Some: {
        QStringList ids;
        for (qint64 id : a.ids) ids << QString::number(id);
        return "some-" + ids.join(',');
    }
    }
    return {};
}

// "op>audience" per message, in order.
inline QStringList summary(const Outbox& out) {
    QStringList lines;
    for (const Outgoing& o : out) lines << o.message.value("op").toString() + ">" + audience(o.to);
    return lines;
}

// One refusal, with a reason, to `id` alone.
inline bool refusedOnlyTo(const Outbox& out, qint64 id) {
    return out.size() == 1 && out[0].message.value("op").toString() == "refused" && out[0].to.kind == Audience::Kind::Only &&
           out[0].to.id == id && !out[0].message.value("reason").toString().isEmpty();
}

// Takes the host role as a host login lets one: a claim for oneself within
// the minute after the login (the client checked the host password).
inline Outbox claimHost(Meeting& meeting, qint64 id) {
    meeting.setHostLoginCheck([](const QString&, const QString&) { return true; });
    Outbox out = meeting.handle(id, req("host.grant", {{"id", id}}));
    meeting.setHostLoginCheck({});
    return out;
}

}  // namespace nk::relay::test
