// A real netkorvel-meetingd whose joined peers each leave a large frame
// unfinished: together they hold no more than the service's cap on
// unfinished input (lowered here to 32 MiB), the partial frames begun last
// are dropped with their connections, and the service stays small.

#include "RawPeer.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "engine/protocol/FrameWriter.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using nk::test::RawPeer;
using nk::test::RelayProcess;

TEST(MeetingdPartialFrames, TwentyPeersWithPartialFramesStayUnderTheCap) {
    constexpr qint64 kCap = 32LL * 1024 * 1024;
    constexpr qint64 kPartial = 8LL * 1024 * 1024;
    RelayProcess relay({}, -1, {QStringLiteral("--max-unfinished-input-bytes"), QString::number(kCap)});
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < 20; ++i) {
        peers.push_back(std::make_unique<RawPeer>(relay.port(), relay.launchCode(QStringLiteral("p%1").arg(i))));
        ASSERT_TRUE(peers.back()->joined()) << i;
    }
    const qint64 before = relay.statusKiB("VmRSS:");
    ASSERT_GT(before, 0);
    // A chat message of 12 MiB, of which each peer sends 8 MiB, one after another.
    const QByteArray frame = nk::proto::FrameWriter::control({{"op", "chat.public"}, {"text", QString(12 * 1024 * 1024, u'x')}, {"rich", ""}});
    ASSERT_GT(frame.size(), kPartial);
    const QByteArray partial = frame.left(kPartial);
    const QString dropped = QStringLiteral("passed its cap of %1 bytes").arg(kCap);
    for (auto& p : peers) p->sendRaw(partial);
    // At most four partial frames fit the cap (fewer where their buffers
    // hold more than their bytes); those begun later, as the relay read
    // them (in whatever order it took the sockets), are dropped.
    int open = 20;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            open = 0;
            for (auto& p : peers) open += p->connected() ? 1 : 0;
            return open <= 4 && relay.log().count(dropped) == 20 - open;
        },
        30000))
        << open << " open\n" << relay.log().toStdString();
    EXPECT_GE(open, 1);
    const qint64 peak = relay.statusKiB("VmHWM:");
    EXPECT_LT(peak - before, (kCap + 24 * 1024 * 1024) / 1024) << "grew from " << before << " KiB to " << peak << " KiB";
    RecordProperty("growthKiB", int(peak - before));
}
