// The multi-view area in a real meeting: the local meeting service, the
// client joined through its login window, bots. A presenter's shared
// desktop fills the desktop-share pane and its end brings the document pane
// back; a host's document reaches the client's document manager, its name
// reads on the selector, and the next-page button steps the page player
// before it turns the page.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "center/QNMeetingCenter.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/documents/QNDocSelectScaleView.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNMenu.h"
#include "ui/QNBaseButton.h"
#include "ui/QNPopUpButton.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString pngPath(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)); }

std::shared_ptr<VLDocDocument> documentNamed(const QString& name) {
    for (const auto& document : VLDocManager::shareDocumentManager()->documents())
        if (document->docName() == name) return document;
    return nullptr;
}

// Distinct colours along the middle row of `image`.
int coloursAcross(const QImage& image) {
    QSet<QRgb> colours;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

}  // namespace

TEST(MultiViewEndToEnd, APresentersDesktopFillsTheShareAreaAndItsLeaveBringsTheDocumentPaneBack) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    ASSERT_NE(multi, nullptr);
    EXPECT_FALSE(multi->documentMedia()->isHidden());

    nk::test::BotProcess& sharer = meeting.addBot(QStringLiteral("演示者"),
                                                  {QStringLiteral("--share-desktop"), QStringLiteral("--leave-after"), QStringLiteral("60")},
                                                  nk::test::MeetingFixture::Standing::Presenter);
    const qint64 sharerId = sharer.joinedUserId();
    ASSERT_NE(sharerId, 0);
    QNMultiMediaASStream* pane = multi->asstreamMedia();
    ASSERT_TRUE(nk::test::waitFor([&] { return pane->movieASImageView() && !pane->movieASImageView()->image().isNull(); }, 15000))
        << "no desktop frame arrived";
    EXPECT_FALSE(pane->isHidden());
    EXPECT_TRUE(multi->documentMedia()->isHidden());
    EXPECT_TRUE(multi->doctitleView()->docToolSuper()->isHidden()) << "no tools over a shared desktop";
    EXPECT_EQ(pane->movieASImageView()->image().size(), QSize(320, 240));
    // The frames fill the pane across its narrower side, centred, their
    // gradient on screen.
    const QRectF fitted = pane->movieASImageView()->imageRect();
    const QSizeF area = pane->frame().size();
    EXPECT_NEAR(std::min(area.width() - fitted.width(), area.height() - fitted.height()), 0.0, 0.5) << fitted.width();
    EXPECT_NEAR(fitted.center().x(), area.width() / 2, 0.5);
    EXPECT_NEAR(fitted.center().y(), area.height() / 2, 0.5);
    const QImage shown = pane->grab().toImage();
    EXPECT_GT(coloursAcross(shown), 20) << "the pane shows no gradient";
    EXPECT_EQ(multi->doctitleView()->docSelector()->faceTitle(), QStringLiteral("演示者"));
    EXPECT_TRUE(meeting.saveGrab(pngPath("multiview_shared_desktop.png")));

    sharer.terminate();
    ASSERT_TRUE(nk::test::waitFor([&] { return !multi->documentMedia()->isHidden(); }, 15000))
        << "show mode " << multi->viewShowMode();
    EXPECT_TRUE(pane->isHidden());
    EXPECT_EQ(multi->viewShowMode() & 0xC, 0);
    EXPECT_FALSE(multi->doctitleView()->docToolSuper()->isHidden());
}

TEST(MultiViewEndToEnd, AHostsDocumentReadsOnTheSelectorAndNextStepsTheSecondPageBeforeTurning) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    nk::test::BotProcess& host = meeting.addBot(
        QStringLiteral("主讲"),
        {QStringLiteral("--open-document"), QStringLiteral("报告.pdf"), QStringLiteral("--annotate"), QStringLiteral("line"),
         QStringLiteral("--claim-host"), QStringLiteral("--leave-after"), QStringLiteral("60")},
        nk::test::MeetingFixture::Standing::Host);
    ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
    std::shared_ptr<VLDocDocument> report;
    ASSERT_TRUE(nk::test::waitFor([&] { return (report = documentNamed(QStringLiteral("报告.pdf"))) != nullptr; }, 15000))
        << "the host's document never reached the document manager";
    EXPECT_EQ(report->pages().size(), 3);
    QNPopUpButton* selector = multi->doctitleView()->docSelector();
    EXPECT_TRUE(nk::test::waitFor([&] { return selector->faceTitle() == QStringLiteral("报告.pdf"); }, 15000))
        << selector->faceTitle().toStdString();
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    EXPECT_EQ(docs->currentDocID(), quint64(report->docID()));
    EXPECT_EQ(multi->doctitleView()->docPageSelector()->faceTitle(), QStringLiteral("1/3"));
    EXPECT_TRUE(meeting.saveGrab(pngPath("multiview_document.png")));

    // The document drop-down lists it; the zoom drop-down's 50% row zooms.
    QNMultiTitleViewManage* titles = QNMultiTitleViewManage::sharedInstance();
    selector->showPopup();
    ASSERT_TRUE(nk::test::waitFor([&] { return titles->doclistMenu() && titles->doclistMenu()->isVisible(); }, 5000));
    ASSERT_GE(titles->doclistView()->itemList().size(), 1);
    EXPECT_EQ(titles->doclistView()->itemList().first()->itemNameString(), QStringLiteral("报告.pdf"));
    titles->doclistMenu()->grab().save(pngPath("multiview_document_menu.png"));
    titles->doclistView()->didSelectRow(0);
    EXPECT_TRUE(nk::test::waitFor([&] { return !titles->doclistMenu()->isVisible(); }, 5000)) << "the pick closes the menu";
    QNPopUpButton* zoom = multi->doctitleView()->docScaleSelector();
    zoom->showPopup();
    ASSERT_TRUE(nk::test::waitFor([&] { return titles->docscaleMenu() && titles->docscaleMenu()->isVisible(); }, 5000));
    titles->docscaleView()->didSelectRow(1);
    EXPECT_TRUE(nk::test::waitFor([&] { return zoom->faceTitle() == QStringLiteral("50%"); }, 5000));
    EXPECT_TRUE(nk::test::waitFor([&] { return !titles->docscaleMenu()->isVisible(); }, 5000));
    EXPECT_EQ(QNMeetingCenter::userDefaults(QStringLiteral("save.doc.pageScale.value")).toString(), QStringLiteral("2"));
    drainEvents();
    EXPECT_TRUE(meeting.saveGrab(pngPath("multiview_document_zoomed.png")));

    // The second page has three steps: next shows them before it turns.
    ASSERT_TRUE(docs->DocGotoPage(quint64(report->docID()), 1, false));
    ASSERT_TRUE(nk::test::waitFor([&] { return docs->currentPageID() == 1; }, 15000));
    QNBaseButton* next = multi->doctitleView()->nextPageButton();
    ASSERT_TRUE(nk::test::waitFor([&] { return next->isEnabled(); }, 15000));
    next->callInvokeAction(nullptr);
    drainEvents();
    EXPECT_EQ(docs->currentPageID(), 1u) << "the first press shows a step";
    for (int press = 0; press < 4 && docs->currentPageID() == 1; ++press) {
        next->callInvokeAction(nullptr);
        nk::test::waitFor([&] { return docs->currentPageID() == 2; }, 2000);
    }
    EXPECT_EQ(docs->currentPageID(), 2u) << "the steps ran out and the page turned";
    QNPopUpButton* pages = multi->doctitleView()->docPageSelector();
    EXPECT_TRUE(nk::test::waitFor([&] { return pages->faceTitle() == QStringLiteral("3/3"); }, 5000))
        << pages->faceTitle().toStdString();
}
