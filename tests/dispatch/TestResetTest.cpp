#include "TestSupport.h"
#include "center/QNMeetingCenter.h"
#include "diagnosis/QNFeedbackManager.h"
#include "dispatch/QNMeetingDelegate.h"
#include "document/VLDocManager.h"
#include "platform/TestReset.h"

#include <gtest/gtest.h>

// The one test reset puts the state center, the event dispatch, the
// document manager and the feedback uploads back in their first state: no
// test resets them by hand to be independent of the suites before it.
TEST(TestReset, PutsTheCentralSingletonsBackInTheirFirstState) {
    QNMeetingCenter::sharedInstance()->setMyUserID(42);
    QNMeetingDelegate::sharedInstance()->launcherState = 3;
    QNMeetingDelegate::sharedInstance()->URLSchemesUserCode = QStringLiteral("code");
    VLDocManager::shareDocumentManager()->setCurrentDocID(7);
    ASSERT_TRUE(QNFeedbackManager::sharedInstance().uploadWithFileData("x", QStringLiteral("file-1"),
                                                                       QStringLiteral("127.0.0.1"), 9));
    ASSERT_FALSE(QNFeedbackManager::sharedInstance().uploadEntry(QStringLiteral("file-1")).isEmpty());

    nk::resetAllForTests();

    EXPECT_EQ(QNMeetingCenter::sharedInstance()->myUserID(), 0);
    EXPECT_EQ(QNMeetingDelegate::sharedInstance()->launcherState, 0);
    EXPECT_TRUE(QNMeetingDelegate::sharedInstance()->URLSchemesUserCode.isEmpty());
    EXPECT_EQ(VLDocManager::shareDocumentManager()->currentDocID(), 0u);
    EXPECT_TRUE(QNFeedbackManager::sharedInstance().uploadEntry(QStringLiteral("file-1")).isEmpty());
}
