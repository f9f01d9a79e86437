#pragma once
// The engine's own participant records, as the relay last reported them.
// Records keep their address while the participant is present, so the
// UserInfo* handed out by GetUserInfoByID and by events stays valid for the
// client; a record goes away only when its participant leaves.
//
// Heartbeat-thread object; no locking.

#include "LqRoutine/UserInfo.h"

#include <QJsonObject>
#include <QString>
#include <map>
#include <memory>

namespace nk::engine {

class ParticipantTable {
public:
    // Where a participant was in an earlier run of the relay, as the relay
    // vouches after a restart (the "user" object's "former"); id 0: nowhere.
    struct Former {
        QString run;
        int64_t id = 0;
    };
    // Creates or updates the record of the "user" object; null when it has no id.
    const UserInfo* apply(const QJsonObject& user);
    const UserInfo* find(int64_t id) const;
    void remove(int64_t id);
    void clear() {
        m_users.clear();
        m_formers.clear();
    }
    Former formerOf(int64_t id) const;
    // The participant that was `formerId` in run `run`; 0 for none.
    int64_t holderOf(const QString& run, int64_t formerId) const;
    size_t size() const { return m_users.size(); }
    // Every record, in id order.
    template <typename Visit>
    void forEach(Visit visit) const {
        for (const auto& entry : m_users) visit(*entry.second);
    }

private:
    std::map<int64_t, std::unique_ptr<UserInfo>> m_users;
    std::map<int64_t, Former> m_formers;
};

}  // namespace nk::engine
