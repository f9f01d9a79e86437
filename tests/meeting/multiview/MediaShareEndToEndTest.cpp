// A shared media file in a real meeting: a bot plays the project's test
// media; the client, joined through its login window, shows the media
// pseudo-participant's pictures in the media pane through the video frame
// events it already handles.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "TestMediaFile.h"
#include "engine/protocol/ProtocolOps.h"
#include "media/VLVideoFrame.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/window/QNMeetingWindowView2.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MediaShareEndToEnd, ABotsMediaFileReachesTheMediaPaneAtThePlaySize) {
    QTemporaryDir dir;
    ASSERT_TRUE(nk::test::writeTestMedia(dir.filePath("影片.mkv"), 20));

    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    ASSERT_NE(multi, nullptr);
    nk::test::BotProcess& presenter = meeting.addBot(QStringLiteral("放映者"),
                                                     {QStringLiteral("--share-media"), dir.filePath("影片.mkv"),
                                                      QStringLiteral("--leave-after"), QStringLiteral("60")},
                                                     nk::test::MeetingFixture::Standing::Presenter);
    const qint64 owner = presenter.joinedUserId();
    ASSERT_NE(owner, 0);
    QNMultimediaLodShare* pane = multi->lodshareMedia();
    ASSERT_NE(pane, nullptr);
    const qint64 stream = nk::proto::op::kLodUserId + owner;
    ASSERT_TRUE(nk::test::waitFor([&] { return pane->userID() == stream && pane->lastFrame(); }, 20000))
        << "the media pane got no picture; pane bound to " << pane->userID();
    EXPECT_EQ(pane->lastFrame()->width(), 640);
    EXPECT_EQ(pane->lastFrame()->height(), 360);
    EXPECT_FALSE(pane->isHidden());
    EXPECT_TRUE(meeting.saveGrab(QDir::current().filePath(QStringLiteral("multiview_shared_media.png"))));
}
