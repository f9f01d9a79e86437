#include "NotificationCenter.h"

#include "Log.h"
#include "MainDispatcher.h"
#include "TestReset.h"

#include <QPointer>
#include <algorithm>

namespace nk {

struct NotificationCenter::Observer {
    Token token;
    QString name;
    QPointer<QObject> context;
    Handler handler;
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
    observer->destroyedConnection =
        QObject::connect(context, &QObject::destroyed, [this, token] { removeObserver(token); });
    m_observers.push_back(std::move(observer));
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    auto it = std::find_if(m_observers.begin(), m_observers.end(),
                           [token](const auto& o) { return o->token == token; });
    if (it == m_observers.end()) return;
    (*it)->removed = true;
    QObject::disconnect((*it)->destroyedConnection);
    m_observers.erase(it);
}

void NotificationCenter::removeObserver(QObject* context, const QString& name) {
    for (auto it = m_observers.begin(); it != m_observers.end();) {
        const auto& o = *it;
        const bool match = (o->context == context || o->context.isNull()) && (name.isEmpty() || o->name == name);
        if (match) {
            o->removed = true;
            QObject::disconnect(o->destroyedConnection);
            it = m_observers.erase(it);
        } else {
            ++it;
        }
    }
}

void NotificationCenter::post(const Notification& n) {
    if (n.name.isEmpty()) return;
    if (!MainDispatcher::isMainThread()) {
        nk::log::write(QStringLiteral("NotificationCenter: \"%1\" posted off the main thread, queued").arg(n.name));
        MainDispatcher::post([this, n] { post(n); });
        return;
    }
    const auto snapshot = m_observers;
    for (const auto& o : snapshot) {
        if (o->removed || o->context.isNull()) continue;
        if (!o->name.isEmpty() && o->name != n.name) continue;
        o->handler(n);
    }
}

void NotificationCenter::post(const QString& name, std::optional<QVariantMap> object,
                              std::optional<QVariantMap> userInfo) {
    post(Notification{name, std::move(object), std::move(userInfo)});
}

int NotificationCenter::observerCount() const { return static_cast<int>(m_observers.size()); }

void NotificationCenter::resetForTests() {
    for (auto& o : m_observers) {
        o->removed = true;
        QObject::disconnect(o->destroyedConnection);
    }
    m_observers.clear();
}

}  // namespace nk
