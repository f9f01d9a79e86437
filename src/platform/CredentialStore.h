#pragma once
// Secrets (passwords, cached launch codes) in place of the keychain: the
// desktop's Secret Service when one already runs on the session bus with an
// unlocked default collection; otherwise each secret is kept for this run
// only. Never written to the settings file, never logged.
//
// Main thread: secret() reads this run's copy and never blocks. The backend
// (D-Bus, may block) runs on the store's own serial queue, in call order;
// loadSecret answers on the main thread.

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <QHash>

class QObject;

namespace nk {

class SerialQueue;

// Where secrets outlive the run. Called on the store's queue only.
class CredentialBackend {
public:
    virtual ~CredentialBackend() = default;
    // Null when none is stored or the backend does not answer.
    virtual std::optional<QString> lookup(const QString& key) = 0;
    virtual bool store(const QString& key, const QString& secret) = 0;
    virtual bool clear(const QString& key) = 0;
};

// The Secret Service through libsecret, used only when the name
// "org.freedesktop.secrets" already has an owner on an existing session bus
// and the default collection is unlocked (nothing is launched, nothing
// prompts); otherwise every call answers "none".
std::shared_ptr<CredentialBackend> makeSecretServiceBackend();
// Keeps secrets in memory: the tests' backend.
std::shared_ptr<CredentialBackend> makeMemoryCredentialBackend();

class CredentialStore {
public:
    static CredentialStore& standard();

    // This run's copy (set, or loaded by loadSecret); null when none.
    QString secret(const QString& key) const;
    // Keeps the secret for the run and stores it in the backend; an empty
    // secret removes it.
    void setSecret(const QString& key, const QString& secret);
    void removeSecret(const QString& key);
    // Reads the backend; `done` runs on the main thread with the secret
    // (null when none), unless `context` died. A found secret becomes this
    // run's copy unless one was set meanwhile.
    void loadSecret(const QString& key, QObject* context, std::function<void(const QString&)> done);

    // Tests: forget this run's copies and use `backend` from now on.
    void resetForTests(std::shared_ptr<CredentialBackend> backend);
    // Tests: returns once the backend work queued so far has run.
    void waitForBackendForTests();

private:
    CredentialStore();
    ~CredentialStore();
    std::shared_ptr<CredentialBackend> backend() const;

    mutable std::mutex m_mutex;
    QHash<QString, QString> m_secrets;
    std::shared_ptr<CredentialBackend> m_backend;
    std::unique_ptr<SerialQueue> m_queue;
};

}  // namespace nk
