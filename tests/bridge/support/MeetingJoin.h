#pragma once
// Connects the bridge with a launch code and joins, waiting for each answer
// in the broadcast delegate's journal. Answers my user id, or 0 when the
// connection or the join did not succeed in time.

#include "Journal.h"
#include "TestSupport.h"
#include "bridge/QNMeetingManager.h"

inline qint64 joinMeetingWithLaunchCode(QNMeetingManager* manager, Journal* journal, const QString& launchCode) {
    manager->connectBroadcastWithLaunchCode(launchCode);
    if (!nk::test::waitFor([journal] { return !journal->matching("connectResult(0)").isEmpty(); }, 15000)) return 0;
    manager->join();
    nk::test::waitFor([journal] { return !journal->matching("joinResult(0, ").isEmpty(); }, 15000);
    const QStringList joined = journal->matching("joinResult(0, ");
    return joined.isEmpty() ? 0 : joined.first().section(", ", 1, 1).toLongLong();
}
