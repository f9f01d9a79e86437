#pragma once
// A fixture for the meeting's dialogs on the bridge's recording engine: a
// fresh bridge, defaults, center and registry with the dialogs registered,
// the meeting server reachable, an engine object, and the warnings the
// dialogs show recorded instead of drawn.

#include "CenterTest.h"
#include "RecordingBanners.h"
#include "TestSupport.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/dialogs/QNMeetingDialogs.h"
#include "platform/MainDispatcher.h"
#include "util/QNNetworkReachability.h"

#include <QWidget>

class DialogTest : public CenterTest {
protected:
    void SetUp() override {
        CenterTest::SetUp();
        nk::meeting::registerMeetingDialogs();
        AnchoredBannerCalls::install(&banners);
        QNNetworkReachability::sharedInstance()->setIsServerReach(true);
        engine();
    }
    void TearDown() override {
        // The dialogs go, and what their going queued runs, before the
        // engine does.
        nk::resetAllForTests();
        nk::MainDispatcher::drain();
        CenterTest::TearDown();
    }

    QNMeetingDelegate* registry() { return QNMeetingDelegate::sharedInstance(); }
    // The dialog of `Controller`, built by the registry and shown.
    template <class Controller>
    Controller* open() {
        const QString key = QString::fromLatin1(Controller::kRegistryKey);
        registry()->showWindowForKey(key);
        return dynamic_cast<Controller*>(registry()->getWindowControllerWithKey(key));
    }
    template <class Controller>
    typename std::remove_pointer<decltype(std::declval<Controller>().contentPane())>::type* openPane() {
        Controller* c = open<Controller>();
        return c ? c->contentPane() : nullptr;
    }
    // I joined as `userID` under `name`.
    std::shared_ptr<QNUserSession> meJoined(qint64 userID = 7, const QString& name = QStringLiteral("林一")) {
        center->setMyUserID(userID);
        auto session = center->insertOrUpdateUserSessionByInfo(record(userID, 0, name));
        center->activeUserList().insert(QString::number(userID), QString::number(userID));
        return session;
    }
    // The engine requests named `name`, as text.
    std::vector<std::string> calls(const std::string& name) { return engine()->texts(name); }
    // Spins until the registry let go of `key`.
    bool released(const char* key) {
        return nk::test::waitFor([&] { return !registry()->hasWindowController(QString::fromLatin1(key)); });
    }

    RecordingBanners banners;
};
