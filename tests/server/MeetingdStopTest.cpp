// A real netkorvel-meetingd stopped by each of its stop signals in the
// middle of a minute: what a participant's log bound still counts is
// written before the service ends.

#include "RawPeer.h"
#include "RelayProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>

using nk::test::RawPeer;
using nk::test::RelayProcess;

// Each signal gets a relay of its own, because the signal ends it. The peer runs past its log
// bound, and the count of left-out lines must appear only after the signal.
TEST(MeetingdStop, EachStopSignalWritesTheCountsOfMinutesStillRunning) {
    const struct {
        int signal;
        const char* name;
    } stops[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.name);
        RelayProcess relay;
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        RawPeer peer(relay.port(), relay.launchCode(QStringLiteral("mallory")));
        ASSERT_TRUE(peer.joined()) << relay.log().toStdString();
        for (int i = 0; i < 13; ++i) peer.send({{"op", "lock.set"}, {"locked", true}});
        // Adds up over the polls, as the 13 answers may come in several batches.
        int refused = 0;
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                for (const QJsonObject& m : peer.keepUp()) refused += m.value("op") == "refused";
                return refused == 13;
            },
            20000))
            << refused;
        // 13 refusals less the 3 left out leaves ten logged in full.
        const QString counted =
            QStringLiteral("3 more lines of participant \"mallory\" (user %1) in meeting demo left out").arg(peer.userId());
        // Without this check, a count already written before the signal would pass for one the
        // stop wrote.
        EXPECT_FALSE(relay.log().contains(counted)) << "its minute runs on";
        // A result of 0 says only that the signal was sent, so its effects are waited for below.
        ASSERT_EQ(::kill(pid_t(relay.processId()), stop.signal), 0);
        EXPECT_TRUE(nk::test::waitFor([&] { return relay.log().contains(counted); }, 20000)) << relay.log().toStdString();
        EXPECT_TRUE(peer.waitForClose()) << "the service ended";
    }
}
