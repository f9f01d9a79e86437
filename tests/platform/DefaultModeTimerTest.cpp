#include "TestSupport.h"
#include "platform/DefaultModeTimer.h"
#include "platform/ModalDepth.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

// A "default mode only" timer waits while a modal loop holds the main thread
// and fires once the loop has ended; an ordinary timer fires inside it.
TEST(DefaultModeTimer, WaitsWhileTheModalDepthIsRaised) {
    QObject context;
    bool deferredFired = false, plainFiredInside = false;
    nk::DefaultModeTimer::singleShot(20, &context, [&] { deferredFired = true; });
    {
        nk::ModalDepth::Scope modal;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, [&] { plainFiredInside = true; });
        QTimer::singleShot(200, &loop, [&] { loop.exit(0); });
        loop.exec();
        EXPECT_TRUE(plainFiredInside);
        EXPECT_FALSE(deferredFired);
    }
    EXPECT_TRUE(nk::test::waitFor([&] { return deferredFired; }));
}

TEST(DefaultModeTimer, FiresWhenDueOutsideModalLoopsAndNotAfterItsContextDied) {
    bool fired = false, orphanFired = false;
    QObject context;
    nk::DefaultModeTimer::singleShot(10, &context, [&] { fired = true; });
    {
        QObject shortLived;
        nk::DefaultModeTimer::singleShot(10, &shortLived, [&] { orphanFired = true; });
    }
    EXPECT_TRUE(nk::test::waitFor([&] { return fired; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(orphanFired);
    EXPECT_EQ(nk::ModalDepth::instance()->depth(), 0);
}
