// The multi-view container, its panes and its title bar on fakes: the show
// modes and their switching by meeting events, the fits of the stream
// panes, the arrow keys, the title bar's layout and time text, and the pen
// options' place under the toolbar.

#include "MultiViewTest.h"
#include "dispatch/QNNotificationNames.h"
#include "media/VLVideoFrame.h"
#include "meeting/video/MyLodSliderView.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNPenSelectView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNPopUpButton.h"

namespace {

using MultiViewAreaTest = MultiViewTest;

// Carries a width and a height and no picture data, which is enough for checks that read sizes and
// fitted rectangles.
std::shared_ptr<VLVideoFrame> frameOf(float width, float height) {
    auto frame = std::make_shared<VLVideoFrame>();
    frame->setWidth(width);
    frame->setHeight(height);
    return frame;
}

}  // namespace

// The rows run on one view without a reset between them, so what a mode leaves alone carries over.
// The share rows expect enabled controls because the first row left them so; 0x10 | 0x20 then
// disables them, which also shows that 0x10 outweighs 0x20, and 0x20 alone enables them again.
TEST_F(MultiViewAreaTest, EachShowModeShowsOnePaneAndItsTools) {
    joinAs(7, 2);
    const struct {
        qint64 mode;
        const char* pane;  // "document", "share" or "media"
        bool docTools, mediaTools, controlsEnabled;
    } rows[] = {
        {0x0, "document", true, false, true},
        {0x1 | 0x4, "share", false, false, true},  // the controls keep their enabling
        {0x8, "share", true, false, true},
        {0x4 | 0x20, "share", false, false, true},
        {0x10 | 0x20, "media", false, true, false},
        {0x20, "media", false, true, true},
        {0x2, "document", true, false, true},
    };
    for (const auto& row : rows) {
        // The panes and the title bar are given the mode by separate calls, so both must get the
        // same value before the checks below compare them.
        multi()->resetMultiMediaShowMode(row.mode);
        multi()->resetMultiMediaTitleBarShowMode(row.mode);
        const QString pane = QString::fromLatin1(row.pane);
        // isHidden reads the widget's own flag. isVisible would also depend on whether the parents
        // are on screen, which is not what a mode decides.
        EXPECT_EQ(!multi()->documentMedia()->isHidden(), pane == "document") << row.mode;
        EXPECT_EQ(!multi()->asstreamMedia()->isHidden(), pane == "share") << row.mode;
        EXPECT_EQ(!multi()->lodshareMedia()->isHidden(), pane == "media") << row.mode;
        EXPECT_EQ(!bar()->docToolSuper()->isHidden(), row.docTools) << row.mode;
        EXPECT_EQ(!bar()->lodToolSuper()->isHidden(), row.mediaTools) << row.mode;
        EXPECT_EQ(bar()->playPauseButton()->isEnabled(), row.controlsEnabled) << row.mode;
        EXPECT_EQ(bar()->playStopButton()->isEnabled(), row.controlsEnabled) << row.mode;
        EXPECT_EQ(bar()->sliderMouseEnabled(), row.controlsEnabled) << row.mode;
        EXPECT_EQ(multi()->viewShowMode(), row.mode);
    }

    // Bit 0x2 alone is document mode: the arrows turn pages.
    connectEngine();
    // Page 1 is current and stays so: the right arrow asks for page 2 and the left one for page 0,
    // not 1, because a recorded request does not itself move the current page.
    openDocument(5, QStringLiteral("报告.pdf"), 7, 3, 1);
    // With -1 as the answer for the next animation step, the right arrow goes straight to a page
    // request instead of stepping within the page.
    titles()->setNextAnimation([] { return -1; });
    multi()->resetMultiMediaShowMode(0x2);
    multi()->keyDownWithKey(Qt::Key_Right);
    multi()->keyDownWithKey(Qt::Key_Left);
    EXPECT_EQ(engineTexts("DocGoto"), QStringList({"DocGotoPage(5, 2, true)", "DocGotoPage(5, 0, true)"}));
    // A share or media takes the arrows away.
    for (const qint64 mode : {0x1 | 0x8, 0x1 | 0x10}) {
        multi()->resetMultiMediaShowMode(mode);
        multi()->keyDownWithKey(Qt::Key_Right);
    }
    // The recorded texts add up over the test, so the total must still be the two from document
    // mode. Mode 0x8 is the telling case: it shows the document tools in the table above, yet the
    // arrows do nothing.
    EXPECT_EQ(engineTexts("DocGoto").size(), 2);
}

TEST_F(MultiViewAreaTest, MeetingEventsSwitchTheModeByPriority) {
    joinAs(7, 2);
    const auto item = listMedia(QStringLiteral("lod1"), QStringLiteral("片子"), LQ_LOD_TYPE_LOCAL_FILE);
    const QVariantMap listed{{"strID", "lod1"}, {"liveodItem", QVariant::fromValue(item)}};
    // Built directly and not through listMedia. That is the difference that later gives this item
    // 0x10, view-only, where the listed one gets 0x20.
    auto loose = std::make_shared<VLLiveodItem>();
    loose->setStrID(QStringLiteral("lod9"));
    const QVariantMap unlisted{{"strID", "lod9"}, {"liveodItem", QVariant::fromValue(loose)}};
    // Names the pane on show by elimination: share first, then media, and document when neither of
    // those two is showing.
    const auto panes = [this] {
        if (!multi()->asstreamMedia()->isHidden()) return QStringLiteral("share");
        if (!multi()->lodshareMedia()->isHidden()) return QStringLiteral("media");
        return QStringLiteral("document");
    };

    // A listed item starts under a shared desktop: the share stays, no tools;
    // the share's end brings the media pane with its controls enabled.
    post(QNNotificationName::didActivateDesktopShare, {{"userID", "11"}});
    post(QNNotificationName::didLodStart, listed);
    EXPECT_EQ(panes(), "share");
    EXPECT_TRUE(bar()->docToolSuper()->isHidden() && bar()->lodToolSuper()->isHidden());
    EXPECT_EQ(bar()->docSelector()->faceTitle(), QStringLiteral("桌面共享"));
    // No second start is posted for the film. The start that arrived under the share must have
    // been remembered for the media pane to come up here.
    post(QNNotificationName::didInactivateDesktopShare, {{"oldUserID", "11"}});
    EXPECT_EQ(panes(), "media");
    EXPECT_EQ(bar()->docSelector()->faceTitle(), QStringLiteral("片子")) << "the selector names what the pane shows";
    EXPECT_TRUE(bar()->playPauseButton()->isEnabled());
    EXPECT_EQ(multi()->viewShowMode(), 0x1 | 0x20);

    // A listed item stops: its controls and pane give way to the document.
    post(QNNotificationName::didLodStop, listed);
    EXPECT_EQ(panes(), "document");
    EXPECT_TRUE(bar()->lodToolSuper()->isHidden());
    EXPECT_FALSE(bar()->docToolSuper()->isHidden());
    EXPECT_EQ(multi()->viewShowMode(), 0x1);
    EXPECT_EQ(bar()->playStopButton()->tag(), 22);
    // An unlisted one plays view-only: media with disabled controls; the
    // listed one's failure leaves it so.
    post(QNNotificationName::didLodPlaying, unlisted);
    EXPECT_FALSE(bar()->playPauseButton()->isEnabled());
    // The failure names lod1 while lod9 is playing. The handler has to compare ids, or a failure
    // elsewhere would close the running film.
    post(QNNotificationName::didLodFailed, {{"strID", "lod1"}});
    EXPECT_EQ(panes(), "media");
    EXPECT_EQ(multi()->viewShowMode(), 0x1 | 0x10);
    // A document picked keeps view-only media.
    post(MeetingNotificationName::docSelectorCellDidSlideToPage, {{"docID", "5"}, {"pageID", "0"}});
    // View-only media leaves with its own stop, posted next; picking a document does not push it
    // aside.
    EXPECT_EQ(panes(), "media");
    post(QNNotificationName::didLodStop, unlisted);
    EXPECT_EQ(panes(), "document");

    // A film picked and then deleted gives way to the document; another's deletion does not.
    post(MeetingNotificationName::lodSelectorCellDidClickLod, {{"lodID", "lod1"}, {"liveodItem", QVariant::fromValue(item)}});
    // The pick alone brings up the pane and its tools; no start event has been posted for this
    // second showing.
    EXPECT_EQ(panes(), "media");
    EXPECT_FALSE(bar()->lodToolSuper()->isHidden());
    post(QNNotificationName::didLodResourceRemove, {{"strID", "lod9"}});
    EXPECT_EQ(panes(), "media");
    post(QNNotificationName::didLodResourceRemove, {{"strID", "lod1"}});
    EXPECT_EQ(panes(), "document");
    EXPECT_TRUE(bar()->lodToolSuper()->isHidden());

    // Controllable media goes when another participant takes my presenter role.
    post(MeetingNotificationName::lodSelectorCellDidClickLod, {{"lodID", "lod1"}, {"liveodItem", QVariant::fromValue(item)}});
    EXPECT_EQ(panes(), "media");
    post(CenterNotificationName::setRoleLecturer, {{"userID", "12"}, {"oldRoleLecturer", "12"}, {"newRoleLecturer", "12"}});
    EXPECT_EQ(panes(), "media") << "someone else's change";
    // The two posts differ in oldRoleLecturer alone. With 12 there nothing was taken from me; with
    // 7, my own id, the role was mine, so the 0x20 bit goes and 0x1 remains.
    post(CenterNotificationName::setRoleLecturer, {{"userID", "12"}, {"oldRoleLecturer", "7"}, {"newRoleLecturer", "12"}});
    EXPECT_EQ(panes(), "document");
    EXPECT_EQ(multi()->viewShowMode(), 0x1);
}

// Another participant's film is its owner's and a host's to control: a
// presenter sees its controls greyed, a host has them, and the buttons act
// on the film the bar shows (no row of the documents list was clicked).
TEST_F(MultiViewAreaTest, AnotherParticipantsFilmIsControlledByAHostAloneOfTheOthers) {
    struct Case {
        qint64 role;
        bool controls;
    };
    for (const Case c : {Case{VLUserInfo::kRoleLecturer, false}, Case{VLUserInfo::kRoleOrganizer, true},
                         Case{VLUserInfo::kRoleAttendee, false}}) {
        SCOPED_TRACE(c.role);
        // Clears the bits of the case before, so that the mode checked below comes from this
        // role's start event and not from a leftover.
        multi()->resetMultiMediaShowMode(0x1);
        joinAs(7, c.role);
        const QString id = QStringLiteral("peer%1").arg(c.role);
        const auto film = listMedia(id, QStringLiteral("影片"), 2);
        film->setLodState(VLLiveodItem::kStarted);
        post(QNNotificationName::didLodStart, {{"strID", id}, {"liveodItem", QVariant::fromValue(film)}});
        // The film is listed in all three cases, so being listed does not by itself give control.
        // The organizer ends at 0x21, the other two roles at 0x11.
        EXPECT_EQ(multi()->viewShowMode(), 0x1 | (c.controls ? 0x20 : 0x10));
        EXPECT_EQ(bar()->playPauseButton()->isEnabled(), c.controls);
        EXPECT_EQ(bar()->playStopButton()->isEnabled(), c.controls);
        EXPECT_EQ(bar()->sliderMouseEnabled(), c.controls);
        EXPECT_EQ(QNMultiTitleViewManage::sharedInstance()->currentSelectLiveodItemID(), id) << "the buttons act on the shown film";
        // Ends this film before the next role joins, so that the following case starts with
        // nothing playing.
        post(QNNotificationName::didLodStop, {{"strID", id}, {"liveodItem", QVariant::fromValue(film)}});
    }
}

// The fit takes the smaller of the two scales and centres the rest, enlarging small videos too.
// For 640x480 in 800x450 the scales are 1.25 and 0.9375; the second gives 600x450, and (800 - 600)
// / 2 puts it at x = 100.
TEST_F(MultiViewAreaTest, StreamPanesFitTheirVideoAndKeepOnePathAtATime) {
    const struct {
        QSizeF pane, video;
        QRectF fitted;
    } fits[] = {
        {{800, 450}, {640, 480}, {100, 0, 600, 450}},
        {{1280, 720}, {320, 240}, {160, 0, 960, 720}},
        {{800, 600}, {1280, 720}, {0, 75, 800, 450}},
        {{800, 600}, {640, 480}, {0, 0, 800, 600}},
    };
    // Declared before the panes so that it is destroyed after them. A parent widget deletes the
    // children it still has, which must not happen to panes living on the stack.
    QWidget host;
    QNMultimediaLodShare lod(QRectF(0, 0, 100, 100), &host);
    QNMultiMediaASStream share(QRectF(0, 0, 100, 100), &host);
    for (const auto& fit : fits) {
        EXPECT_TRUE(sameRect(QNMultiMediaFitRect(fit.pane, fit.video), fit.fitted));
        for (QNMultiMediaStreamPane* pane : {static_cast<QNMultiMediaStreamPane*>(&lod), static_cast<QNMultiMediaStreamPane*>(&share)}) {
            pane->setFrame(QRectF(QPointF(0, 0), fit.pane));
            // Going through 0, the unbound id, makes binding to 3 a real change in every round.
            // The pane must be bound before the frame comes, since an unbound one draws nothing.
            pane->resetUserID(0);
            pane->resetUserID(3);
            pane->renderVideoFrame(frameOf(float(fit.video.width()), float(fit.video.height())));
            ASSERT_NE(pane->videoView(), nullptr);
            EXPECT_TRUE(sameRect(pane->videoViewFrame(), fit.fitted));
        }
    }
    // Resizing the pane fits the video again.
    lod.setFrame(QRectF(0, 0, 1600, 1200));
    // No new frame is sent, so the fit must use the remembered video size. The last video was
    // 640x480, 4:3 like the new pane, and so fills it at a scale of 2.5.
    EXPECT_TRUE(sameRect(lod.videoViewFrame(), QRectF(0, 0, 1600, 1200)));

    // An image while the video view is up removes it; a packed frame the reverse.
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::red);
    share.renderAsVideoByImage(image);
    drainEvents();
    EXPECT_EQ(share.videoView(), nullptr);
    ASSERT_NE(share.movieASImageView(), nullptr);
    EXPECT_EQ(share.movieASImageView()->image().size(), QSize(320, 240));
    share.renderAsVideoByImage(QImage());
    EXPECT_FALSE(share.movieASImageView()->image().isNull()) << "no image leaves the last one on screen";
    // The last image given and the image on screen are separate: a null image replaces the first
    // and leaves the second.
    EXPECT_TRUE(share.lastImage().isNull());
    share.renderVideoFrame(frameOf(640, 480));
    EXPECT_EQ(share.movieASImageView(), nullptr);
    EXPECT_NE(share.asOpenGLView(), nullptr) << "the desktop's frames go to its OpenGL view";
    EXPECT_NE(lod.lodOpenGLView(), nullptr);

    // Hidden or unbound: the data is kept, nothing is drawn.
    share.cleanRenderFrame();
    share.setHidden(true);
    share.renderVideoFrame(frameOf(1280, 720));
    EXPECT_EQ(share.videoView(), nullptr);
    // The size comes from the frame sent while hidden, not from the 640x480 one drawn before it.
    EXPECT_EQ(share.videoSize(), QSizeF(1280, 720));
    share.setHidden(false);
    // Shown again first, so that being unbound is the one thing left to keep the image from being
    // drawn.
    share.resetUserID(0);
    share.renderAsVideoByImage(image);
    EXPECT_EQ(share.movieASImageView(), nullptr);
    EXPECT_EQ(share.lastImage().size(), image.size());
}

TEST_F(MultiViewAreaTest, TheTitleBarPlacesItsAreasByWidthAndWritesTheTimes) {
    // A fixed text size keeps the expected widths independent of the installed fonts. The setting
    // is static and would outlast this title bar, hence the reset to nullptr at the end.
    QNDocumentTitleView::setTextMeasure([](const QFont&, const QString&) { return QSizeF(120, 18); });
    joinAs(7, 2);
    openDocument(5, QStringLiteral("报告.pdf"));
    QNDocumentTitleView title(QRectF(0, 0, 1000, 36));
    ASSERT_EQ(title.middocList().first(), title.annoToolbar()) << "a presenter with a document annotates";
    EXPECT_FALSE(title.middocList().contains(title.imageSeparView()));
    EXPECT_DOUBLE_EQ(title.getMidDocItemsWidthWithLineSpace(), 535);
    // The numbers follow from the 535 of the document tools. The drop-down gets the width less
    // 584, held between 180 and 300: 800 gives 216, 1000 gives 300. Down to 764 the right area
    // starts 38 before the bar's end; below that it stands at 10 + 180 + 4 + 535 + 4 = 733,
    // however narrow the bar.
    const struct {
        double width, dropDown, rightX;
    } rows[] = {{1000, 300, 962}, {800, 216, 762}, {764, 180, 726}, {763, 180, 733}, {700, 180, 733}};
    for (const auto& row : rows) {
        title.setFrameSize(QSizeF(row.width, 36));
        EXPECT_DOUBLE_EQ(title.leftSuper()->frame().width(), row.dropDown) << row.width;
        EXPECT_DOUBLE_EQ(title.rightSuper()->frame().x(), row.rightX) << row.width;
        EXPECT_DOUBLE_EQ(title.docToolSuper()->frame().x(), 10 + row.dropDown + 4) << row.width;
    }
    // The media row at a 1000-wide bar: separator, buttons, the slider held at 260.
    title.setFrameSize(QSizeF(1000, 36));
    EXPECT_DOUBLE_EQ(QNDocumentTitleView::itemFrame(title.playPauseButton()).x(), 13);
    EXPECT_DOUBLE_EQ(QNDocumentTitleView::itemFrame(title.playSliderView()).x(), 77);
    EXPECT_DOUBLE_EQ(QNDocumentTitleView::itemFrame(title.playSliderView()).width(), 260);
    // QWidget geometry holds whole numbers, so a half-pixel position such as this has to be read
    // through itemFrame.
    EXPECT_DOUBLE_EQ(QNDocumentTitleView::itemFrame(title.playSliderView()).y(), -0.5);
    EXPECT_DOUBLE_EQ(QNDocumentTitleView::itemFrame(title.playTimerLabel()).width(), 142) << "never under 142";

    // Without the presenter role the separator heads the row.
    center->setMyUserID(8);
    // Changing my id posts no event here, so the bar is told to look at the role again.
    title.updateCurrentDocToolBarShowState();
    EXPECT_EQ(title.middocList().first(), title.imageSeparView());
    EXPECT_TRUE(title.annoToolbar()->isHidden());
    title.setFrameSize(QSizeF(800, 36));
    // The same 800 gave 216 with the annotation tools in the row; without them there is room for
    // the full 300.
    EXPECT_DOUBLE_EQ(title.leftSuper()->frame().width(), 300);

    // Times are in milliseconds and cut down to whole seconds: 61999 gives 61 s, 00:01:01. The
    // total comes first as an argument but last in the text, and hours may pass two digits, as
    // 360000000 ms shows with 100.
    const struct {
        quint64 total, current;
        const char* text;
    } times[] = {{3725000, 61999, "00:01:01/01:02:05"}, {360000000, 999, "00:00:00/100:00:00"}, {0, 0, "00:00:00/00:00:00"}};
    for (const auto& t : times)
        EXPECT_EQ(QNDocumentTitleView::timeTextLiveodItemTotalTime(t.total, t.current), QString::fromLatin1(t.text));

    // Playing shows pause and leaves the time; paused shows play and sets it.
    auto item = std::make_shared<VLLiveodItem>();
    item->setLodState(0x2 | 0x4);
    item->setDwTotalTime(3725000);
    item->setDwCurrentTime(61999);
    title.updateLodToolBarWithLiveodItem(item);
    EXPECT_EQ(title.playPauseButton()->tag(), 21);
    EXPECT_EQ(title.playTimerLabel()->text(), QStringLiteral("00:00:00/00:00:00"));
    item->setLodState(0x8);
    title.updateLodToolBarWithLiveodItem(item);
    EXPECT_EQ(title.playPauseButton()->tag(), 20);
    EXPECT_EQ(title.playTimerLabel()->text(), QStringLiteral("00:01:01/01:02:05"));
    EXPECT_EQ(title.playStopButton()->state(), 1);
    // The position is the ratio of the milliseconds, not of the seconds shown: 61 / 3725 would
    // miss by far more than the tolerance.
    EXPECT_NEAR(title.sliderValue(), 61999.0 / 3725000.0, 1e-9);
    QNDocumentTitleView::setTextMeasure(nullptr);
}

TEST_F(MultiViewAreaTest, ThePenOptionsFollowTheChosenToolAndHideForThePointer) {
    joinAs(7, 2);
    openDocument(5, QStringLiteral("报告.pdf"));
    bar()->updateCurrentDocToolBarShowState();
    multi()->layoutAllSubviews();
    QNPenSelectView* pen = multi()->penSelectView();
    EXPECT_TRUE(pen->isHidden());
    const auto press = [this](QNBaseButton* tool) {
        tool->callInvokeAction(nullptr);
        drainEvents();
    };
    // Adds up the offsets from the widget through its parents to multi(), because the tools lie
    // several levels deep while the pop-over's frame is compared across the whole area.
    const auto xIn = [this](QWidget* w) {
        double x = 0;
        for (; w && w != multi(); w = w->parentWidget()) x += QNDocumentTitleView::itemFrame(w).x();
        return x;
    };
    press(toolbar()->toolItemLine());
    EXPECT_FALSE(pen->isHidden());
    EXPECT_EQ(pen->selectForTag(), 4);
    EXPECT_EQ(pen->showState(), 0);
    EXPECT_DOUBLE_EQ(pen->frame().x(), xIn(toolbar()->toolItemLine()));
    EXPECT_DOUBLE_EQ(pen->frame().y() + pen->frame().height(), multi()->multiContainer()->frame().height());
    press(toolbar()->toolItemUndo());
    EXPECT_FALSE(pen->isHidden()) << "undo leaves the options open";
    press(toolbar()->toolItemWord());
    EXPECT_EQ(pen->showState(), 1);
    press(toolbar()->toolItemWord());
    EXPECT_TRUE(pen->isHidden()) << "deselecting the text tool hides the options";
    press(toolbar()->toolItemPoint());
    EXPECT_TRUE(pen->isHidden());
    EXPECT_EQ(pen->selectForTag(), -1);
    // With no tool of pen options the pop-over stands centred under the toolbar.
    multi()->layoutAllSubviews();
    // The toolbar is 303 wide and 125.5 is half the pop-over's width, so its left edge lies 151.5
    // - 125.5 = 26 to the right of the toolbar's.
    EXPECT_DOUBLE_EQ(pen->frame().x(), xIn(toolbar()) + 303 / 2.0 - 125.5);
}
