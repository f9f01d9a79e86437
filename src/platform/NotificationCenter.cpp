/*
 * Delivers notifications to observers by name. Each observer is one shared record held in two
 * lists, m_observers and either its name's bucket or m_everything, and adding or removing must
 * keep both in step. post() copies the matching records before it calls a handler, so handlers may
 * add or remove observers meanwhile; the removed flag carries a removal into a post already under
 * way.
 */
#include "NotificationCenter.h"

#include "Log.h"
#include "MainDispatcher.h"
#include "TestReset.h"

#include <QPointer>
#include <QVarLengthArray>
#include <algorithm>

namespace nk {

struct NotificationCenter::Observer {
    Token token;
    QString name;
    QPointer<QObject> context;
    Handler handler;
    // Set once the observer leaves the lists, since a post's snapshot may still own the record.
    bool removed = false;
    QMetaObject::Connection destroyedConnection;
};

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    static const bool resettable =
        (addTestReset("NotificationCenter", TestResetKind::Service, [] { center.resetForTests(); }), true);
    (void)resettable;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, QObject* context, Handler handler) {
    if (!context || !handler) return 0;
    auto observer = std::make_shared<Observer>();
    observer->token = m_nextToken++;
    observer->name = name;
    observer->context = context;
    observer->handler = std::move(handler);
    const Token token = observer->token;
    // Holds the token, not the record, so the connection does not keep the observer alive; a token
    // already removed finds nothing.
    observer->destroyedConnection =
        QObject::connect(context, &QObject::destroyed, [this, token] { removeObserver(token); });
    (name.isEmpty() ? m_everything : m_byName[name]).push_back(observer);
    m_observers.push_back(std::move(observer));
    return token;
}

void NotificationCenter::forget(const std::shared_ptr<Observer>& observer) {
    observer->removed = true;
    QObject::disconnect(observer->destroyedConnection);
    if (observer->name.isEmpty()) {
        // The record must still be in this list, as erasing end() is undefined.
        m_everything.erase(std::find(m_everything.begin(), m_everything.end(), observer));
        return;
    }
    const auto bucket = m_byName.find(observer->name);
    if (bucket == m_byName.end()) return;
    bucket->erase(std::find(bucket->begin(), bucket->end(), observer));
    if (bucket->empty()) m_byName.erase(bucket);
}

void NotificationCenter::removeObserver(Token token) {
    auto it = std::find_if(m_observers.begin(), m_observers.end(),
                           [token](const auto& o) { return o->token == token; });
    if (it == m_observers.end()) return;
    // Copied before the erase, which ends the list's own reference.
    const std::shared_ptr<Observer> observer = *it;
    m_observers.erase(it);
    forget(observer);
}

void NotificationCenter::removeObserver(QObject* context, const QString& name) {
    for (auto it = m_observers.begin(); it != m_observers.end();) {
        const auto o = *it;
        // Records whose context is already gone match any context asked for, subject to the same
        // name test.
        const bool match = (o->context == context || o->context.isNull()) && (name.isEmpty() || o->name == name);
        if (match) {
            it = m_observers.erase(it);
            forget(o);
        } else {
            ++it;
        }
    }
}

void NotificationCenter::post(const Notification& n) {
    if (n.name.isEmpty()) return;
    if (!MainDispatcher::isMainThread()) {
        nk::log::write(QStringLiteral("NotificationCenter: \"%1\" posted off the main thread, queued").arg(n.name));
        // Captures a copy, as the caller's notification may be gone when the closure runs.
        MainDispatcher::post([this, n] { post(n); });
        return;
    }
    // The observers of this name and of every name, merged in the order
    // they were added (tokens grow).
    QVarLengthArray<std::shared_ptr<Observer>, 16> snapshot;
    const auto named = m_byName.constFind(n.name);
    const Observers empty;
    const Observers& mine = named == m_byName.cend() ? empty : *named;
    auto a = mine.begin();
    auto b = m_everything.begin();
    while (a != mine.end() || b != m_everything.end()) {
        // Named tokens 1 and 4 with catch-all tokens 2 and 3 are called in the order 1, 2, 3, 4.
        if (b == m_everything.end() || (a != mine.end() && (*a)->token < (*b)->token)) snapshot.append(*a++);
        else snapshot.append(*b++);
    }
    for (const auto& o : snapshot) {
        // Tested right before each call, because an earlier handler may have removed this observer
        // or destroyed its context.
        if (o->removed || o->context.isNull()) continue;
        o->handler(n);
    }
}

void NotificationCenter::post(const QString& name, std::optional<QVariantMap> object,
                              std::optional<QVariantMap> userInfo) {
    post(Notification{name, std::move(object), std::move(userInfo)});
}

int NotificationCenter::observerCount() const { return static_cast<int>(m_observers.size()); }

void NotificationCenter::resetForTests() {
    // The flags stop a post still walking its snapshot. m_nextToken is not reset, so a token from
    // before cannot remove an observer added later.
    for (auto& o : m_observers) {
        o->removed = true;
        QObject::disconnect(o->destroyedConnection);
    }
    m_observers.clear();
    m_byName.clear();
    m_everything.clear();
}

}  // namespace nk
