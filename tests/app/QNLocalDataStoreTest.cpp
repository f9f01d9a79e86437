/*
 * Takes the local data store through creating its folder, refusing a file found in its place and
 * deciding whether the client may quit, then checks the screen saver helper on its own. The folder
 * appears when the context is first requested, so quitting before that leaves the disk untouched.
 * Callbacks stand in for the dialogs: they record what was shown or asked and give back a fixed or
 * scripted answer.
 */
#include "app/QNLocalDataStore.h"
#include "app/QNScreenSaverHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class LocalDataStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(store.applicationDocumentsDirectory()).removeRecursively();
        // The path can hold a folder or a plain file, depending on where an earlier test stopped.
        // The recursive removal above handles only a folder and this call only a file, so both are
        // needed.
        QFile::remove(store.applicationDocumentsDirectory());
        store.setErrorPresenter([this](const QString& description, const QString& reason) {
            presented << description + QLatin1Char('|') + reason;
            return false;
        });
        store.setQuitAnywayQuestion([this] {
            ++questions;
            // The flag is read when the question is asked, so a test can change the answer between
            // two quit attempts.
            return quitAnyway;
        });
    }
    QNLocalDataStore store;
    QStringList presented;
    int questions = 0;
    bool quitAnyway = false;
};

}  // namespace

TEST_F(LocalDataStoreTest, QuittingWithoutUseCreatesNothing) {
    EXPECT_EQ(store.managedApplicationShouldTerminate(), QNLocalDataStore::TerminateReply::Now);
    EXPECT_FALSE(QFileInfo::exists(store.applicationDocumentsDirectory()));
    EXPECT_TRUE(store.applicationDocumentsDirectory().endsWith(QStringLiteral("/com.moravend.parlonosx")));
}

TEST_F(LocalDataStoreTest, CreatesAMissingFolderAndRefusesAFileInItsPlace) {
    ASSERT_TRUE(store.managedObjectContext());
    EXPECT_TRUE(QFileInfo(store.applicationDocumentsDirectory()).isDir());
    EXPECT_TRUE(presented.isEmpty());

    // The first store already has its context, so a store that has not yet looked at the folder is
    // needed to meet the file.
    QNLocalDataStore second;
    second.setErrorPresenter([this](const QString& d, const QString& r) {
        presented << d + QLatin1Char('|') + r;
        return false;
    });
    QDir(store.applicationDocumentsDirectory()).removeRecursively();
    QFile file(store.applicationDocumentsDirectory());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stays empty; that it exists at the folder's path is enough for the refusal.
    file.close();
    EXPECT_FALSE(second.managedObjectContext());
    ASSERT_EQ(presented.size(), 1);
    EXPECT_EQ(presented.first(), QStringLiteral("Failed to initialize the application's saved data|Expected a folder "
                                                 "to store application data, found a file (%1).")
                                     .arg(store.applicationDocumentsDirectory()));
    // The client runs on without a store; the next request tries again.
    EXPECT_EQ(second.managedApplicationShouldTerminate(), QNLocalDataStore::TerminateReply::Now);
    EXPECT_FALSE(second.managedObjectContext());
    // The second request presents the error again, so a failure is not remembered as a final
    // answer.
    EXPECT_EQ(presented.size(), 2);
    QFile::remove(store.applicationDocumentsDirectory());
}

TEST_F(LocalDataStoreTest, AFailedSaveAtQuitAsksWhetherToQuitAnyway) {
    ASSERT_TRUE(store.managedObjectContext());
    // A pending change gives the quit something to save, and the forced failure makes that save go
    // wrong. Answering no yields Cancel and answering yes yields Now, with one question for each
    // attempt.
    store.setHasChangesForTests(true);
    store.setSaveFailureForTests(QStringLiteral("disk full"));
    EXPECT_EQ(store.managedApplicationShouldTerminate(), QNLocalDataStore::TerminateReply::Cancel);
    quitAnyway = true;
    EXPECT_EQ(store.managedApplicationShouldTerminate(), QNLocalDataStore::TerminateReply::Now);
    EXPECT_EQ(questions, 2);
    // Once saving no longer fails, the quit goes ahead without asking, so the count stays at 2.
    store.setSaveFailureForTests(QString());
    EXPECT_EQ(store.managedApplicationShouldTerminate(), QNLocalDataStore::TerminateReply::Now);
    EXPECT_EQ(questions, 2);
}

// Without a session bus the helper still records the switch and holds nothing.
TEST(ScreenSaverHelper, RecordsTheSwitchWithoutAnInhibitService) {
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Set before the helper is fetched, so that a session bus connection opened from here on finds
    // no socket.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    QNScreenSaverHelper* helper = QNScreenSaverHelper::sharedInstance();
    helper->setIdleTimerDisabled(true);
    EXPECT_TRUE(helper->isIdleTimerDisabled());
    // The requested switch and the inhibition really held are separate states: the first is true
    // here while the second stays false.
    EXPECT_FALSE(helper->isInhibited());
    helper->setIdleTimerDisabled(false);
    EXPECT_FALSE(helper->isIdleTimerDisabled());
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}
