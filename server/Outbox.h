#pragma once
// What the meeting model answers to a request: messages and who gets each.
// "Everyone" means the participants present once the request is carried out.

#include <QJsonObject>
#include <QList>
#include <vector>

namespace nk::relay {

struct Audience {
    enum class Kind { Everyone, EveryoneBut, Only, Some };
    Kind kind = Kind::Everyone;
    qint64 id = 0;        // EveryoneBut, Only
    QList<qint64> ids;    // Some

    static Audience everyone() { return {}; }
    static Audience everyoneBut(qint64 id) { return {Kind::EveryoneBut, id, {}}; }
    static Audience only(qint64 id) { return {Kind::Only, id, {}}; }
    static Audience some(QList<qint64> ids) { return {Kind::Some, 0, std::move(ids)}; }
};

struct Outgoing {
    Audience to;
    QJsonObject message;
    // The recipients' connections close once the message is sent (an ejection).
    bool closeAfter = false;
};

using Outbox = std::vector<Outgoing>;

}  // namespace nk::relay
