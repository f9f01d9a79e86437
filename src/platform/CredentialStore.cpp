/*
 * Keeps secrets in two places: a mutex-guarded map that answers at once, and a backend whose calls
 * all go through the serial queue. Setting or removing changes the map first and then queues the
 * same change, so readers see it before the slower backend does. Loading runs the other way: the
 * queue asks the backend, then a closure on the main thread merges the result into the map.
 */
#include "platform/CredentialStore.h"

#include "platform/MainDispatcher.h"
#include "platform/SerialQueue.h"
#include "platform/TestReset.h"

#include <QPointer>
#include <future>

namespace nk {

namespace {

class MemoryCredentialBackend final : public CredentialBackend {
public:
    std::optional<QString> lookup(const QString& key) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Tells a missing key from one stored with an empty secret.
        if (!m_secrets.contains(key)) return std::nullopt;
        return m_secrets.value(key);
    }
    bool store(const QString& key, const QString& secret) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_secrets.insert(key, secret);
        return true;
    }
    bool clear(const QString& key) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_secrets.remove(key) > 0;
    }

private:
    std::mutex m_mutex;
    QHash<QString, QString> m_secrets;
};

}  // namespace

std::shared_ptr<CredentialBackend> makeMemoryCredentialBackend() { return std::make_shared<MemoryCredentialBackend>(); }

CredentialStore& CredentialStore::standard() {
    // Never destroyed: its queue's thread cannot be joined once the
    // application object is gone at exit.
    static CredentialStore* store = new CredentialStore();
    // A reset store keeps its secrets in memory: no test reaches the
    // desktop's keyring.
    static const bool resettable =
        (addTestReset("CredentialStore", TestResetKind::Singleton, [] { store->resetForTests(nullptr); }), true);
    (void)resettable;
    return *store;
}

CredentialStore::CredentialStore()
    : m_backend(makeSecretServiceBackend()), m_queue(std::make_unique<SerialQueue>(QStringLiteral("credentials"))) {}

CredentialStore::~CredentialStore() = default;

std::shared_ptr<CredentialBackend> CredentialStore::backend() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_backend;
}

QString CredentialStore::secret(const QString& key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_secrets.value(key);
}

void CredentialStore::setSecret(const QString& key, const QString& secret) {
    if (key.isEmpty()) return;
    // Turned into a removal, so no empty secret enters the map.
    if (secret.isEmpty()) {
        removeSecret(key);
        return;
    }
    {
        // The block releases the mutex before backend() takes it again below; std::mutex is not
        // recursive, so holding on would deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_secrets.insert(key, secret);
    }
    m_queue->async([backend = backend(), key, secret] { backend->store(key, secret); });
}

void CredentialStore::removeSecret(const QString& key) {
    if (key.isEmpty()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_secrets.remove(key);
    }
    m_queue->async([backend = backend(), key] { backend->clear(key); });
}

void CredentialStore::loadSecret(const QString& key, QObject* context, std::function<void(const QString&)> done) {
    QPointer<QObject> guard(context);
    // A null guard alone cannot tell a context that died from one that was never given; without a
    // context the answer is still delivered.
    const bool hasContext = context != nullptr;
    m_queue->async([this, backend = backend(), key, guard, hasContext, done = std::move(done)] {
        const std::optional<QString> found = key.isEmpty() ? std::nullopt : backend->lookup(key);
        MainDispatcher::post([this, key, found, guard, hasContext, done] {
            if (hasContext && !guard) return;
            QString answer;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // The map wins over the backend: if "new" was set while the lookup found "old",
                // the key is present and the caller gets "new".
                if (found && !found->isEmpty() && !m_secrets.contains(key)) m_secrets.insert(key, *found);
                answer = m_secrets.value(key);
            }
            // Called after the lock is released, so the callback may use the store again.
            if (done) done(answer);
        });
    });
}

void CredentialStore::resetForTests(std::shared_ptr<CredentialBackend> backend) {
    // Work already queued finishes on the old backend before it is replaced.
    waitForBackendForTests();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_secrets.clear();
    m_backend = backend ? std::move(backend) : makeMemoryCredentialBackend();
}

void CredentialStore::waitForBackendForTests() {
    std::promise<void> drained;
    std::future<void> done = drained.get_future();
    // The queue runs in order, so this marker runs after everything queued before it. Never wait
    // from the queue itself: the marker could not start.
    m_queue->async([&drained] { drained.set_value(); });
    done.wait();
}

}  // namespace nk
