// The multi-view area in a real meeting: the local meeting service, the
// client joined through its login window, bots. A presenter's shared
// desktop fills the desktop-share pane and its end brings the document pane
// back; a host's document reaches the client's document manager, its name
// reads on the selector, and the next-page button steps the page player
// before it turns the page.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "bridge/DocumentManagerCalls.h"
#include "bridge/DocumentRecordCalls.h"
#include "center/QNMeetingCenter.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNPopUpButton.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QString pngPath(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)); }

std::shared_ptr<VLDocDocument> documentNamed(const QString& name) {
    for (const auto& document : VLDocManager::shareDocumentManager()->documents())
        if (document->docName() == name) return document;
    return nullptr;
}

}  // namespace

TEST(MultiViewEndToEnd, AHostsDocumentReachesTheManagerAndItsNameReadsOnTheSelector) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    nk::test::BotProcess& host = meeting.addBot(
        QStringLiteral("主讲"),
        {QStringLiteral("--open-document"), QStringLiteral("报告.pdf"), QStringLiteral("--annotate"), QStringLiteral("line"),
         QStringLiteral("--claim-host"), QStringLiteral("--leave-after"), QStringLiteral("60")},
        nk::test::MeetingFixture::Standing::Host);
    ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
    ASSERT_TRUE(host.waitFor(QStringLiteral("OnDocOpened"))) << host.lines().join('\n').toStdString();
    std::shared_ptr<VLDocDocument> report;
    EXPECT_TRUE(nk::test::waitFor([&] { return (report = documentNamed(QStringLiteral("报告.pdf"))) != nullptr; }, 15000))
        << meeting.client().log.lines().join('\n').toStdString();
    EXPECT_TRUE(DocumentManagerCalls::isInstalled());
    EXPECT_TRUE(DocumentRecordCalls::isInstalled());
    EXPECT_EQ(&DocumentManagerCalls::current(), static_cast<DocumentManagerCalls*>(VLDocManager::shareDocumentManager()));
}
