/*
 * Checks that posting on the shared notification center runs the matching callbacks before post
 * returns, and which observers are reached as they come and go. An observer is a name, a context
 * object and a callback; it goes away by token, by context, by context and name, or with its
 * context. The tests use one default center and compare exact observer counts, so contexts are
 * local to each test and take their observers with them.
 */
#include "TestSupport.h"
#include "FirstState.h"
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

using nk::Notification;
using nk::NotificationCenter;

class NotificationCenterTest : public nk::test::FirstStateTest {
protected:
    static NotificationCenter& center() { return NotificationCenter::defaultCenter(); }
};

TEST_F(NotificationCenterTest, DeliversSynchronouslyByNameWithPayload) {
    QObject context;
    QStringList got;
    center().addObserver("a", &context, [&](const Notification& n) {
        // value_or turns a missing payload into an empty map, so a post without one would show up
        // as "a:" instead of reading an empty optional.
        got << n.name + ":" + n.object.value_or(QVariantMap()).value("k").toString();
        EXPECT_FALSE(n.userInfo.has_value());
    });
    // A null name subscribes to every post, which is why "b" reaches this observer alone.
    center().addObserver(QString(), &context, [&](const Notification& n) { got << "any:" + n.name; });
    center().post("a", QVariantMap{{"k", "1"}});
    center().post("b");
    EXPECT_EQ(got, (QStringList{"a:1", "any:a", "any:b"}));
}

TEST_F(NotificationCenterTest, ObserverOfADeadContextIsNeverCalled) {
    int calls = 0;
    {
        QObject context;
        center().addObserver("x", &context, [&](const Notification&) { ++calls; });
        EXPECT_EQ(center().observerCount(), 1);
    }
    center().post("x");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(center().observerCount(), 0);
}

// Observers added or removed during a post follow the snapshot rule: the
// added one waits for the next post, a removed one is not called.
TEST_F(NotificationCenterTest, PostRunsOverASnapshot) {
    QObject context;
    QStringList got;
    NotificationCenter::Token second = 0;
    center().addObserver("x", &context, [&](const Notification&) {
        got << "first";
        center().removeObserver(second);
        center().addObserver("x", &context, [&](const Notification&) { got << "late"; });
    });
    // The first callback holds this token by reference, so it must be assigned before the post; a
    // token still at 0 would not name this observer.
    second = center().addObserver("x", &context, [&](const Notification&) { got << "second"; });
    center().post("x");
    EXPECT_EQ(got, QStringList{"first"});
}

TEST_F(NotificationCenterTest, RemoveByContextAndName) {
    QObject a, b;
    int calls = 0;
    center().addObserver("x", &a, [&](const Notification&) { ++calls; });
    center().addObserver("y", &a, [&](const Notification&) { ++calls; });
    // Adding 10 tells the contexts apart: b's "x" gives 10 and a's remaining "y" gives 1, so 11;
    // had a's "x" survived, the sum would be 12.
    center().addObserver("x", &b, [&](const Notification&) { calls += 10; });
    center().removeObserver(&a, "x");
    center().post("x");
    center().post("y");
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(center().addObserver("x", nullptr, [](const Notification&) {}), 0u);
}

// Observers of one name and of every name run in the order they were added,
// however they interleave; removing one leaves the others' order.
TEST_F(NotificationCenterTest, NamedAndEveryNameObserversRunInTheOrderAdded) {
    QObject context, other;
    QStringList got;
    center().addObserver(QString(), &context, [&](const Notification& n) { got << "any1:" + n.name; });
    center().addObserver("a", &context, [&](const Notification&) { got << "a1"; });
    center().addObserver("b", &context, [&](const Notification&) { got << "b1"; });
    center().addObserver(QString(), &other, [&](const Notification& n) { got << "any2:" + n.name; });
    const auto a2 = center().addObserver("a", &context, [&](const Notification&) { got << "a2"; });
    center().addObserver("a", &other, [&](const Notification&) { got << "a3"; });
    center().post("a");
    EXPECT_EQ(got, (QStringList{"any1:a", "a1", "any2:a", "a2", "a3"}));
    got.clear();
    center().removeObserver(a2);
    // Without a name, everything of this context goes, both any2 and a3, leaving any1, a1 and b1.
    center().removeObserver(&other);
    center().post("a");
    center().post("b");
    EXPECT_EQ(got, (QStringList{"any1:a", "a1", "any1:b", "b1"}));
    EXPECT_EQ(center().observerCount(), 3);
}

// An observer that removes itself, or whose context goes, while it runs
// finishes its call on its own captures; the post goes on to the next.
TEST_F(NotificationCenterTest, AnObserverRemovedWhileItRunsFinishesItsCall) {
    auto context = std::make_unique<QObject>();
    QObject stays;
    QStringList got;
    NotificationCenter::Token self = 0;
    const QString tag = QStringLiteral("captured");
    // The tag is copied into the closure, so reading it after the removal needs the closure still
    // alive; self is taken by reference because its token is only known once addObserver returns.
    self = center().addObserver("x", &stays, [&, tag](const Notification&) {
        center().removeObserver(self);
        got << tag;
    });
    center().addObserver("x", context.get(), [&, tag](const Notification&) {
        context.reset();
        got << tag + "2";
    });
    center().addObserver("x", &stays, [&](const Notification&) { got << "last"; });
    center().post("x");
    center().post("x");
    EXPECT_EQ(got, (QStringList{"captured", "captured2", "last", "last"}));
    EXPECT_EQ(center().observerCount(), 1);
}
