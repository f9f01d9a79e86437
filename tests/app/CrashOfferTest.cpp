// Start-up's offer of the package a crash of the last run left. It runs a
// whole start-up with a modal run inside, so it has its process to itself.

#include "ClientStartUp.h"
#include "TestSupport.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "diagnosis/DiagnosisDefaultsKeys.h"
#include "platform/CredentialStore.h"
#include "platform/HttpClient.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNMeetingAlertView.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void resetClientState() {
    nk::resetAllForTests();
}

}  // namespace

// A package the last run left after a crash is offered once the run's log is
// in place, in a modal run before the login window shows; "下次再说" drops it
// from the offer.
TEST(CrashOffer, StartUpOffersTheLastRunsCrashPackage) {
    resetClientState();
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("crash.zip"));
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04");
    file.close();
    const QString key = QString::fromLatin1(nk::diagkeys::kCrashFile);
    nk::UserDefaults::standard().setString(key, package);
    const QString offer = QStringLiteral("系统监测到应用程序上次异常退出，为了尽快解决问题，改进产品质量");
    {
        ClientStartUp client;
        bool offered = false;
        bool logInPlace = false;
        bool loginWindowShown = true;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!top->isVisible()) continue;
                for (QNMeetingAlertView* view : top->findChildren<QNMeetingAlertView*>()) {
                    if (!view->messageView() || view->messageView()->text() != offer) continue;
                    answer.stop();
                    offered = true;
                    logInPlace = client.log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("redirectNSlogToDocumentFolder"));
                    loginWindowShown = client.delegate.loginWindowController() &&
                                       client.delegate.loginWindowController()->window()->isVisible();
                    view->alternateButtonDidPressed(nullptr);
                    return;
                }
            }
        });
        answer.start(20);
        ASSERT_TRUE(client.start());
        EXPECT_TRUE(offered);
        EXPECT_TRUE(logInPlace);
        EXPECT_FALSE(loginWindowShown);
        EXPECT_FALSE(nk::UserDefaults::standard().contains(key));
    }
    resetClientState();
}

