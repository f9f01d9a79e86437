#pragma once
// The media and document families of one meeting on the relay: who displays
// whose video, who shares the desktop, the live-on-demand items, and the
// document and annotation requests it passes on. Main-thread object of the
// relay, owned by its Meeting; no locking.

#include "Outbox.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>

namespace nk::relay {

class MeetingMedia {
public:
    // True when `op` is one of the families' requests.
    static bool handles(const QString& op);
    // A request of participant `from`; `present` answers whether an id is in the meeting.
    Outbox handle(qint64 from, const QJsonObject& request);

    // The participants who receive `source`'s video frames.
    QList<qint64> videoViewers(qint64 source) const;
    // The participants whose video `viewer` displays, in id order.
    QList<qint64> videosDisplayedBy(qint64 viewer) const;
    // The participant whose desktop share is live, 0 for none.
    qint64 sharer() const { return m_sharer; }

    // What a newcomer is told of: the open documents with their annotations,
    // the media items and the live share.
    QJsonObject snapshot() const;

    // A participant left: its subscriptions and share end.
    Outbox forget(qint64 id);
    void reset();

private:
    struct Item {
        QString id;
        QString name;
        qint64 total = 0;
        qint64 current = 0;
    };
    static QJsonObject passOn(qint64 from, const QJsonObject& request);
    static QJsonObject itemObject(const Item& item);
    Outbox lod(qint64 from, const QJsonObject& request);

    QMap<qint64, QSet<qint64>> m_viewers;  // source -> viewers
    qint64 m_sharer = 0;
    QMap<QString, Item> m_items;
    struct Document {
        QJsonObject doc;
        QMap<qint64, QMap<qint64, QJsonObject>> annos;  // page -> annotation id -> annotation
    };
    void keepDocument(const QString& op, const QJsonObject& request);
    QMap<qint64, Document> m_documents;
    qint64 m_nextItem = 1;
};

}  // namespace nk::relay
