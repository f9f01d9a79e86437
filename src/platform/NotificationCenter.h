#pragma once
// Notification-centre stand-in. Main thread only: observers run synchronously
// inside post(), over a snapshot of the observers taken when the post starts.
// Observers are tied to a context object and dropped when it is destroyed.
// A post from another thread is forwarded to the main thread (queued).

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
    std::vector<std::shared_ptr<Observer>> m_observers;
    Token m_nextToken = 1;
};

}  // namespace nk
