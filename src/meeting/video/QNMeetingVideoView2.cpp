/*
 * Builds a title bar over a video area and lays both out from the panel's frame, the full-screen
 * flag and an inset. The constructor creates the containers, then their contents, runs the first
 * layout and subscribes to the two exit-full-screen notifications. Those handlers and the flag's
 * setter change only the flag, so the frames follow at the next layoutAllSubviews. A click on the
 * hide button goes through the delegate queue and ends as a notification posted on the main
 * thread.
 */
#include "meeting/video/QNMeetingVideoView2.h"

#include "dispatch/QNMeetingDelegate.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/video/QNVideoRegionView.h"
#include "platform/NotificationCenter.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "util/QNDispatchQueue.h"
#include "util/QNDispatchThreadHelp.h"

#include <QFont>

namespace {

const QColor kPanelFill(246, 246, 246);

QNBaseView* plainArea(const QRectF& frame, QWidget* parent) {
    auto* view = new QNBaseView(frame, parent);
    view->setXRadius(0);
    view->setYRadius(0);
    view->setRectFill(kPanelFill);
    view->setIsDrawFill(true);
    view->setIsDrawStroke(false);
    return view;
}

}  // namespace

QNMeetingVideoView2::QNMeetingVideoView2(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    setWantsLayer(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(254, 254, 254));
    setPalette(palette);
    m_leftContainer = 0.0;
    // In a constructor this virtual call runs this class's version, even if a subclass overrides
    // it.
    installAllSubviews();
    installNotification();
    if (m_buttonVideoHide) m_buttonVideoHide->setHidden(true);
}

// The observers capture this, so they have to be gone before the panel is.
QNMeetingVideoView2::~QNMeetingVideoView2() { uninstallNotification(); }

void QNMeetingVideoView2::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    const double w = frame().width();
    const double h = frame().height();
    m_titleContainer = plainArea(QRectF(0, h - 42, w, 42), this);
    // With h = 400 the title bar takes y 358 to 400 and the video area 0 to 358. In a panel lower
    // than 42 the maximum keeps this height at 0.
    m_videoContainer = plainArea(QRectF(0, 0, w, std::max(0.0, h - 42)), this);
    installWorkSubviews();
    layoutAllSubviews();
}

void QNMeetingVideoView2::installWorkSubviews() {
    const QSizeF title = m_titleContainer->frame().size();
    // In the bar of height 42, y is (42 - 26) / 2 - 4 = 4, where centring would give 8.
    m_labelVideo = MyCommonView::titleLabelWithRect(QRectF(20, (title.height() - 26) / 2 - 4, title.width() - 40, 26),
                                                    viewTitleString());
    m_labelVideo->setParent(m_titleContainer);
    QFont bold = m_labelVideo->font();
    bold.setBold(true);
    bold.setPointSizeF(14);
    m_labelVideo->setFont(bold);
    m_labelVideo->setTextColor(QColor(51, 51, 51));
    m_labelVideo->setTextAlignment(0);  // left
    // QWidget::setParent hides the widget it moves, so the label has to be shown again.
    m_labelVideo->show();
    m_buttonVideoHide = MyCommonView::hoverButtonWithRect(
        QRectF(title.width() - 84, (title.height() - 26) / 2 - 4, 64, 26), QStringLiteral("隐藏"));
    m_buttonVideoHide->setParent(m_titleContainer);
    m_buttonVideoHide->setAction([this](QNBaseButton* sender) { hideVideoButtonDidPressed(sender); });
    const QSizeF area = m_videoContainer->frame().size();
    // A provisional frame: installAllSubviews ends with a layout that replaces it.
    m_videoView = new QNVideoRegionView(QRectF(1, 1, area.width() - 2, area.height() - 2), m_videoContainer);
    m_videoView->setLeftSpace(4.0);
    m_videoView->setLineSpace(4.0);
}

void QNMeetingVideoView2::layoutAllSubviews() {
    if (!m_titleContainer || !m_videoContainer) return;
    const double w = frame().width();
    const double h = frame().height();
    const double l = m_leftContainer;
    if (m_isVideoFullScreenMode) {
        m_titleContainer->setFrame(QRectF(0, -42, w, 42));
        m_videoContainer->setFrame(QRectF(0, 0, w, h));
    } else {
        m_titleContainer->setFrame(QRectF(0, h - 42, w, 42));
        // The inset applies on all four sides: with l = 10 in a 300 x 400 panel the area is (10,
        // 10, 280, 338).
        m_videoContainer->setFrame(QRectF(l, l, w - 2 * l, h - 42 - 2 * l));
    }
    // Runs last because the contents are sized from the container frames just set.
    layoutWorkSubviews();
}

void QNMeetingVideoView2::layoutWorkSubviews() {
    if (!m_titleContainer || !m_videoContainer) return;
    const QSizeF t = m_titleContainer->frame().size();
    const QSizeF v = m_videoContainer->frame().size();
    if (m_labelVideo) m_labelVideo->setFrame(QRectF(20, (t.height() - 26) / 2 - 4, t.width() - 40, 26));
    if (m_buttonVideoHide) m_buttonVideoHide->setFrame(QRectF(t.width() - 84, (t.height() - 26) / 2 - 4, 64, 26));
    // Outside full screen the region is inset by 4 at the left, right and bottom but reaches the
    // top: an area of 300 x 358 gives (4, 4, 292, 354), and 4 + 354 = 358.
    if (m_videoView)
        m_videoView->setFrame(m_isVideoFullScreenMode ? QRectF(0, 0, v.width(), v.height())
                                                      : QRectF(4, 4, v.width() - 8, v.height() - 4));
}

void QNMeetingVideoView2::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    const auto clear = [this](const nk::Notification&) { m_isVideoFullScreenMode = false; };
    center.addObserver(QString::fromLatin1(MeetingNotificationName::viewWillExitFullScreen), this, clear);
    center.addObserver(QString::fromLatin1(MeetingNotificationName::windowWillExitFullScreen), this, clear);
}

void QNMeetingVideoView2::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

void QNMeetingVideoView2::hideVideoButtonDidPressed(QObject* sender) {
    Q_UNUSED(sender);
    // The queued lambda captures nothing from the panel, so it can still run after the panel is
    // destroyed.
    QNMeetingDelegate::sharedInstance()->delegateQueue()->callInDispatchQueue([] {
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(MeetingNotificationName::videoViewHidden),
            QVariantMap{{QStringLiteral("showState"), QStringLiteral("0")}});
    });
}
