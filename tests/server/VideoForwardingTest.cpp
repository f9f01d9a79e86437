// The relay's coded-video forwarding on its own: a receiver that begins a
// stream, falls behind or lost pictures gets none of the stream until a key
// frame, and the sender is asked for one, again only after a while.

#include "VideoForwarding.h"

#include <gtest/gtest.h>

using nk::relay::VideoForwarding;

namespace {

constexpr qint64 kSender = 10001;
constexpr int kVideo = 1;
constexpr int kDesktop = 2;

TEST(VideoForwardingTest, AReceiverGetsAStreamFromItsFirstKeyFrameAndTheSenderIsAskedOnce) {
    VideoForwarding f;
    // Bob begins mid-stream: deltas are held from him and the sender is asked.
    auto r = f.route(kSender, kVideo, false, {10002}, 0);
    EXPECT_TRUE(r.forward.isEmpty());
    EXPECT_EQ(r.held, 1);
    EXPECT_TRUE(r.askKey);
    // Asked already: not again within the period, and again after it.
    EXPECT_FALSE(f.route(kSender, kVideo, false, {10002}, 500).askKey);
    EXPECT_TRUE(f.route(kSender, kVideo, false, {10002}, 500 + VideoForwarding::kAskAgainMs).askKey);
    r = f.route(kSender, kVideo, true, {10002}, 1600);
    EXPECT_EQ(r.forward, (QList<qint64>{10002}));
    EXPECT_FALSE(r.askKey);
    EXPECT_EQ(f.route(kSender, kVideo, false, {10002}, 1700).forward, (QList<qint64>{10002}));

    // Carol begins: Bob keeps the deltas, Carol waits; a key frame since the
    // last request means the sender is asked at once.
    r = f.route(kSender, kVideo, false, {10002, 10003}, 1800);
    EXPECT_EQ(r.forward, (QList<qint64>{10002}));
    EXPECT_EQ(r.held, 1);
    EXPECT_TRUE(r.askKey);
    EXPECT_EQ(f.route(kSender, kVideo, true, {10002, 10003}, 1900).forward, (QList<qint64>{10002, 10003}));

    // The desktop channel is a stream of its own.
    EXPECT_TRUE(f.route(kSender, kDesktop, false, {10002}, 2000).forward.isEmpty());

    // Bob stops displaying and starts again: he begins anew.
    f.route(kSender, kVideo, false, {10003}, 2100);
    EXPECT_FALSE(f.inSync(10002, kSender, kVideo));
    r = f.route(kSender, kVideo, false, {10002, 10003}, 2200);
    EXPECT_EQ(r.forward, (QList<qint64>{10003}));
}

TEST(VideoForwardingTest, AReceiverThatLostPicturesWaitsForTheNextKeyFrameAndAGoneSenderIsForgotten) {
    VideoForwarding f;
    f.route(kSender, kVideo, true, {10002, 10003}, 0);
    EXPECT_TRUE(f.resync(10002, kSender, kVideo, 100));
    EXPECT_FALSE(f.resync(10002, kSender, kVideo, 200));
    const auto r = f.route(kSender, kVideo, false, {10002, 10003}, 300);
    EXPECT_EQ(r.forward, (QList<qint64>{10003}));
    EXPECT_EQ(r.held, 1);
    EXPECT_EQ(f.route(kSender, kVideo, true, {10002, 10003}, 400).forward, (QList<qint64>{10002, 10003}));

    f.forget(10003);
    EXPECT_FALSE(f.inSync(10003, kSender, kVideo));
    EXPECT_TRUE(f.inSync(10002, kSender, kVideo));
    f.forget(kSender);
    EXPECT_FALSE(f.inSync(10002, kSender, kVideo));
}

}  // namespace
