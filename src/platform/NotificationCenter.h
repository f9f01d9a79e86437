#pragma once
// Notification-centre stand-in. Main thread only: observers run synchronously
// inside post(), over a snapshot of the observers taken when the post starts.
// Observers are tied to a context object and dropped when it is destroyed.
// A post from another thread is forwarded to the main thread (queued).

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nk {

struct Notification {
    QString name;
    std::optional<QVariantMap> object;
    std::optional<QVariantMap> userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using Token = quint64;

    static NotificationCenter& defaultCenter();

    // An empty name observes every notification. Answers 0 for a missing
    // context or handler.
    Token addObserver(const QString& name, QObject* context, Handler handler);
    void removeObserver(Token token);
    // Every observation of `context`, or only those of `name`.
    void removeObserver(QObject* context, const QString& name = QString());

    void post(const Notification& n);
    void post(const QString& name, std::optional<QVariantMap> object = std::nullopt,
              std::optional<QVariantMap> userInfo = std::nullopt);

    int observerCount() const;
    // Tests: forget every observer.
    void resetForTests();

private:
    struct Observer;
    using Observers = std::vector<std::shared_ptr<Observer>>;
    void forget(const std::shared_ptr<Observer>& observer);

    // Every observer in the order added; and the same, by the name observed
    // (the empty name in m_everything), so a post walks only its own.
    Observers m_observers;
    QHash<QString, Observers> m_byName;
    Observers m_everything;
    Token m_nextToken = 1;
};

// The QString of a name constant, made once: for the names posted on every
// event (`nk::notificationName<Names::kX>()`).
template <const char* Name>
const QString& notificationName() {
    static const QString name = QString::fromLatin1(Name);
    return name;
}

}  // namespace nk
