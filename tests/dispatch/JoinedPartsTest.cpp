// The URL-scheme handler and the feedback flow served by the dispatch
// itself: a link refused during a meeting becomes the dispatch's warning
// banner over the central pane, and the launch-flow state is the dispatch's.

#include "DispatchTest.h"
#include "ui/QNDismissAlertView.h"

#include <gtest/gtest.h>

class JoinedPartsTest : public DispatchTest {};

TEST_F(JoinedPartsTest, ALinkRefusedInAMeetingIsTheDispatchsWarningBanner) {
    ASSERT_NE(dispatch->mainMeetingWindowController(), nullptr);
    dispatch->meetingWindowController = StandInMeetingWindow::shared();
    dispatch->launcherState = 4;
    dispatch->URLSchemesUserCode = QStringLiteral("4444");
    center->setMyUserID(9);
    const QString code = QString::fromLatin1(QByteArray("evtID=1\n").toHex()) + "-" +
                         QString::fromLatin1(QByteArray("4444").toHex());
    dispatch->urlSchemes().handleURLEvent("netkorvel://" + code);
    drain();
    ASSERT_NE(dispatch->warningAlert(), nullptr);
    EXPECT_EQ(dispatch->warningAlert()->text(), QStringLiteral("接收到网页启动信息，是否为当前会议信息"));
    EXPECT_EQ(dispatch->launcherState, 4 | 1);
    delete dispatch->warningAlert();
    center->setMyUserID(0);
}
