#pragma once
// A fixture for the state center on the bridge's recording engine: a fresh
// bridge, fresh defaults, a fresh center (installed as the center queries)
// and an in-memory credential store, as the program's first state has them.

#include "FakeEngineTest.h"
#include "center/QNMeetingCenter.h"
#include "platform/CredentialStore.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"

#include <LqRoutine/UserInfo.h>

class CenterTest : public FakeEngineTest {
protected:
    void SetUp() override {
        FakeEngineTest::SetUp();
        center = QNMeetingCenter::sharedInstance();
        MeetingCenterQueries::install(center);
    }

    // An engine object with its sinks, as after a connection.
    FakeRoutine* engine() {
        if (!FakeEngine::current()) manager->checkRoutineInstance();
        return FakeEngine::current();
    }
    // The engine slots called so far, as text, without the sink set-up.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (const EngineCall& call : FakeEngine::current()->calls)
            if (call.slot >= 0 && call.name.rfind("Set", 0) != 0) out.push_back(call.text());
        return out;
    }
    static std::shared_ptr<VLUserInfo> record(qint64 userID, qint64 role = 0, const QString& name = QString()) {
        auto info = std::make_shared<VLUserInfo>();
        info->setUserID(userID);
        info->setRole(role);
        info->setUserName(name.isNull() ? QStringLiteral("user %1").arg(userID) : name);
        return info;
    }
    // A participant who joined: a session and an entry on the presence list.
    std::shared_ptr<QNUserSession> join(qint64 userID, qint64 role = 0) {
        auto session = center->insertOrUpdateUserSessionByInfo(record(userID, role));
        const QString key = QString::number(userID);
        center->activeUserList().insert(key, key);
        return session;
    }

    QNMeetingCenter* center = nullptr;
};
