// One QApplication for the whole test binary, created after gtest has read
// its flags (listing tests at build time needs no display).
#include "TestSupport.h"

#include "platform/CallSlot.h"
#include "platform/CredentialStore.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "platform/TestReset.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test suite starts from the program's first state, whatever suites ran
// before it in this process (also with --gtest_repeat): every singleton and
// every call slot is reset before the suite sets itself up.
class ResetBeforeEachSuite final : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite&) override { nk::resetAllForTests(); }
};

// A test that started the client (which routes Qt's messages into its log)
// leaves the next one watched all the same.
class WatchEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { nk::test::watchQtWarnings(); }
};

// A slot holds one implementation: a test that installs a second one over
// it fails where it did.
void failOnRefusedInstall(const std::string& name) {
    ADD_FAILURE() << "a second " << name << " was installed over the first; uninstall (nullptr) first";
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every test binary gets its own XDG folders.
    QTemporaryDir xdg;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(var, (xdg.path() + QLatin1Char('/') + QLatin1String(var)).toUtf8());

    // The engine's sound: a tone source and a silent sink, whatever sound
    // server the machine has; a test of the sound server names "qt" itself.
    if (qEnvironmentVariableIsEmpty("NETKORVEL_AUDIO_BACKEND")) qputenv("NETKORVEL_AUDIO_BACKEND", "synthetic");

    nk::test::watchQtWarnings();
    int result = 0;
    {
        QApplication app(argc, argv);
        nk::MainDispatcher::instance();
        // No test reaches the desktop's keyring: the store's first state for
        // tests keeps its secrets in memory.
        (void)nk::CredentialStore::standard();
        nk::resetAllForTests();
        ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachSuite);
        ::testing::UnitTest::GetInstance()->listeners().Append(new WatchEachTest);
        nk::callslot::setRefusalHandler(failOnRefusedInstall);
        result = RUN_ALL_TESTS();
        // What the tests left (an HTTP client's network manager, whose thread
        // closes its connections through the TLS backend) goes while the
        // application object is still there, as the client's own objects
        // go when it is about to quit.
        nk::resetAllForTests();
    }
    return nk::test::brokenOutsideTests().load() ? 1 : result;
}
