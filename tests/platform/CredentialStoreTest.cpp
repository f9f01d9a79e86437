/*
 * Exercises the process-wide credential store on an in-memory backend that the tests can also read
 * and fill directly. A write shows at once in the store's own copy but reaches the backend later,
 * so the tests call waitForBackendForTests() before they look there. Loads answer through the main
 * thread's event loop, which the tests have to turn themselves. The last test leaves the store out
 * and asks the Secret Service backend directly, with the session bus out of reach.
 */
#include "platform/CredentialStore.h"
#include "FirstState.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

using nk::CredentialStore;

// The store on a backend the test reads.
class CredentialStoreTest : public nk::test::FirstStateTest {
protected:
    // The store outlives each test, so every test hands it a new backend. Keeping the pointer lets
    // a test seed or inspect the backend without going through the store.
    void SetUp() override {
        backend = nk::makeMemoryCredentialBackend();
        CredentialStore::standard().resetForTests(backend);
    }

    // Runs posted work until `done` or a generous bound.
    static void runUntil(const bool& done) {
        // After ten seconds the loop gives up, so an answer that never comes fails the
        // expectations that follow instead of hanging the run.
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::shared_ptr<nk::CredentialBackend> backend;
};

}  // namespace

TEST_F(CredentialStoreTest, SecretsReachTheBackendInCallOrderAndThisRunsCopy) {
    CredentialStore& store = CredentialStore::standard();
    store.setSecret(QStringLiteral("testLoginPassword"), QStringLiteral("s3cret"));
    EXPECT_EQ(store.secret(QStringLiteral("testLoginPassword")), QStringLiteral("s3cret"));
    store.setSecret(QStringLiteral("testLoginPassword"), QStringLiteral("next"));
    // Without the wait, the lookup could run before the writes arrived. Finding "next" also shows
    // that the two writes were not swapped.
    store.waitForBackendForTests();
    EXPECT_EQ(backend->lookup(QStringLiteral("testLoginPassword")), QStringLiteral("next"));

    store.setSecret(QStringLiteral("testLoginPassword"), QString());  // empty removes
    store.waitForBackendForTests();
    // A removed secret reads as a null string, which Qt keeps distinct from an empty one.
    EXPECT_TRUE(store.secret(QStringLiteral("testLoginPassword")).isNull());
    EXPECT_FALSE(backend->lookup(QStringLiteral("testLoginPassword")).has_value());

    store.setSecret(QString(), QStringLiteral("x"));  // no key: nothing
    EXPECT_TRUE(store.secret(QString()).isNull());
}

TEST_F(CredentialStoreTest, LoadingAnswersOnTheMainThreadAndJoinsThisRunsCopy) {
    backend->store(QStringLiteral("launch.code"), QStringLiteral("c0de"));
    CredentialStore& store = CredentialStore::standard();
    // The value was put into the backend behind the store's back. secret() answers from this run's
    // copy and does not fetch, so it is null until loadSecret() has answered.
    EXPECT_TRUE(store.secret(QStringLiteral("launch.code")).isNull());

    bool done = false;
    QString answer;
    QObject context;
    store.loadSecret(QStringLiteral("launch.code"), &context, [&](const QString& secret) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        answer = secret;
        done = true;
    });
    runUntil(done);
    EXPECT_EQ(answer, QStringLiteral("c0de"));
    EXPECT_EQ(store.secret(QStringLiteral("launch.code")), QStringLiteral("c0de"));

    // Lowered again, or runUntil() would return before the second load had answered. `answer`
    // still holds "c0de", so a null afterwards must have come from the callback.
    done = false;
    store.loadSecret(QStringLiteral("missing"), &context, [&](const QString& secret) {
        answer = secret;
        done = true;
    });
    runUntil(done);
    EXPECT_TRUE(answer.isNull());
}

TEST_F(CredentialStoreTest, AnswersForADeadContextAreDropped) {
    bool called = false;
    auto context = std::make_unique<QObject>();
    CredentialStore::standard().loadSecret(QStringLiteral("k"), context.get(), [&](const QString&) { called = true; });
    context.reset();
    // Lets the backend finish first; the event rounds after it give a queued answer its chance to
    // run. `called` staying false then means dropped, not merely late.
    CredentialStore::standard().waitForBackendForTests();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST_F(CredentialStoreTest, ASecretNeverReachesAFileInTheConfigFolder) {
    // This ordinary setting gives the scan something to find in the config folder; the check on
    // `seen` keeps the test from passing without having read a file.
    nk::UserDefaults::standard().setString(QStringLiteral("testLoginUserName"), QStringLiteral("王五"));
    CredentialStore::standard().setSecret(QStringLiteral("testLoginPassword"), QStringLiteral("pl41n-n0t"));
    CredentialStore::standard().waitForBackendForTests();
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.isEmpty());
    QDirIterator files(config, QDir::Files, QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("pl41n-n0t")) << file.fileName().toStdString();
        ++seen;
    }
    EXPECT_GT(seen, 0);
}

// Under the test runner no Secret Service owns the name on a bus of ours;
// the real backend then answers "none" without launching anything.
TEST_F(CredentialStoreTest, TheSecretServiceBackendAnswersNoneWithoutABus) {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // Both variables change before the backend is made, so it meets the unreachable values whether
    // it reads them on creation or on first use.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "");
    qputenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir");
    auto secretService = nk::makeSecretServiceBackend();
    EXPECT_FALSE(secretService->lookup(QStringLiteral("k")).has_value());
    EXPECT_FALSE(secretService->store(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(secretService->clear(QStringLiteral("k")));
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_RUNTIME_DIR", runtime);
}
