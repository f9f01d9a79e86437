/*
 * Builds the left tool bar of the meeting window: seven items with state pictures, hover, a
 * spinner and messages, and one shared table of picture names with the pictures loaded for them.
 * Meeting notifications reach the bar, which reads the user's session and sets item states, tags
 * and enabled buttons from it. An item looks up its pictures in the table by its tag and state,
 * and reports presses and the network item's hover as notifications. The table renames the network
 * pictures by connection level and posts a notice on which that item reloads. All items share one
 * pointer to the last entered item, so entering one clears the hover of another.
 */
#include "meeting/toolbar/QNLeftToolBarView.h"

#include "bridge/QNMeetingManager.h"
#include "center/CenterNotificationNames.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "platform/Log.h"
#include "platform/TestReset.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNDismissPopoverController.h"
#include "util/QNDispatchThreadHelp.h"

#include "platform/NotificationCenter.h"
#include "util/QNNetworkReachability.h"

#include "ui/MyCommonView.h"
#include "ui/QNImageData.h"
#include "ui/QNProgressIndicator.h"
#include "util/ValueConversions.h"

#include <QColor>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <QVariantMap>

// Lets a loaded picture be stored as a QVariant in a table entry, next to the picture names;
// cachedWithName() reads it back through canConvert().
Q_DECLARE_METATYPE(QNImageDataPtr)

namespace {

// An item: an 84-point main button, a 28-point triangle, 2 points around.
constexpr double kItemWidth = 84 + 28 + 2 * 2;
// 88 points. Seven of these plus the 6 points under the bottom group make the 622 points a bar at
// full scale needs.
constexpr double kItemHeight = 84 + 2 * 2;

// The keys that the network item rewrites together. They hold no "Disable" key, so the entry of
// tag 9 never gets one and its button's disabled picture is left alone.
const char* const kImageKeys[] = {"imageCut",         "imageCheckCut",    "imageSmall",  "imageCheckSmall",
                                  "imageHover",       "imageCheckHover",  "imageSelect", "imageCheckSelect",
                                  "imageNormal",      "imageCheckNormal"};

QString netIconName(const char* level) {
    return QString::fromUtf8("LeftToolBar-icon-网络状态-") + QString::fromUtf8(level) + QStringLiteral("@2x");
}

}  // namespace

// One pointer for all items of the process. Being a QPointer, it turns null when the item is
// destroyed, so closeOldEnteredView() needs no notice from a dying item.
QPointer<QNLeftToolBarItemView>& lastEnteredItem() {
    static QPointer<QNLeftToolBarItemView> item;
    return item;
}

// The frames are computed first because both buttons are created with them. The tag is set last:
// it loads pictures into both buttons, and the reload checks only the left one for null, so both
// must exist by then.
QNLeftToolBarItemView::QNLeftToolBarItemView(const QRectF& frame, qint64 tag, const QString& title, QWidget* parent)
    : QNBasePopoverView(frame, parent), m_title(title) {
    updateTargetRectFrame();
    m_backgroundView = new QNBaseView(QRectF(QPointF(0, 0), frame.size()), this);
    m_backgroundView->setIsMouseEnabled(false);
    m_clipItemView = new QNBaseView(QRectF(0, 0, 112, 84), this);
    m_clipItemView->setIsMouseEnabled(false);
    m_leftBaseButton = baseButtonByViewRect(m_leftSmallFrame, m_clipItemView);
    m_leftBaseButton->setTarget(this, [this](QNBaseButton* b) {
        postItemNotification(MeetingNotificationName::toolBarLeftButtonDidPressed, b);
    });
    // The blinking frame sits inside the main button and hides with it.
    if (MyFlashLightView* light = QNBasePopoverView::flashlightView()) {
        light->setParent(m_leftBaseButton);
        light->setFrame(QRectF(QPointF(0, 0), m_leftSmallFrame.size()));
        light->hide();
    }
    m_rightBaseButton = baseButtonByViewRect(m_rightSmallFrame, m_clipItemView);
    m_rightBaseButton->setTarget(this, [this](QNBaseButton* b) {
        postItemNotification(MeetingNotificationName::toolBarRightButtonDidPressed, b);
    });
    m_progressIndicator2 = new QNProgressIndicator(m_backgroundView);
    m_progressIndicator2->setColor(QColor(121, 147, 231, 239));
    m_progressIndicator2->setDisplayedWhenStopped(false);
    m_progressIndicator2->hide();
    auto& center = nk::NotificationCenter::defaultCenter();
    // The notice carries the tag as a string, "9" for the network item. The other items hear it
    // too and ignore it, since their tag differs.
    center.addObserver(QString::fromLatin1(MeetingNotificationName::toolBarResetNetStateImage), &m_observer,
                       [this](const nk::Notification& n) {
                           const QVariant tag = n.object ? n.object->value(QStringLiteral("itemTag")) : QVariant();
                           if (longLongValue(tag) == m_itemTag) updateToolBarItemResourceByTagOrStateChange();
                       });
    // The main meeting window's notices that close the item's message when
    // they come from the item's own window.
    for (const char* name : {MeetingNotificationName::windowWillMove, MeetingNotificationName::windowWillResize,
                             MeetingNotificationName::windowWillUseStandardFrame, MeetingNotificationName::windowWillMiniaturize,
                             MeetingNotificationName::windowDidDeminiaturize, MeetingNotificationName::viewWillEnterFullScreen,
                             MeetingNotificationName::viewWillExitFullScreen, MeetingNotificationName::windowWillEnterFullScreen,
                             MeetingNotificationName::windowWillExitFullScreen})
        center.addObserver(QString::fromLatin1(name), &m_observer, [this](const nk::Notification& n) {
            // An item without a parent is its own window and has no meeting window to compare
            // with. The sender's window is compared because several windows may post the same
            // notice, and only a move or resize of the item's own one should close its message.
            QWidget* mine = window();
            if (!mine || mine == this || !n.object) return;
            auto* view = qobject_cast<QWidget*>(n.object->value(QStringLiteral("meetingView")).value<QObject*>());
            if (view && view->window() == mine) closePopoverIfNeeded();
        });
    setItemTag(tag);
    layoutAllSubviews();
}

// The handlers capture this, so they are removed before anything else. The message is closed while
// its anchor, the main button, still exists: child widgets are deleted later, in the base
// destructors.
QNLeftToolBarItemView::~QNLeftToolBarItemView() {
    nk::NotificationCenter::defaultCenter().removeObserver(&m_observer);
    m_messages.close();
}

// Common setup of the main button and the triangle. Each names the item as its next responder,
// which ties the buttons' mouse events to the item's own mouseEntered() and mouseExited().
QNBaseButton* QNLeftToolBarItemView::baseButtonByViewRect(const QRectF& frame, QWidget* parent) {
    auto* button = new QNBaseButton(frame, parent);
    button->setImagePosition(1);
    button->setIsImageScale(true);
    button->setIsFixImageScaleMax(true);
    button->setIsCallNextResponder(true);
    button->setCallNextResponder(this);
    button->setXRadius(4);
    button->setYRadius(4);
    return button;
}

QNLeftToolBarItemView* QNLeftToolBarItemView::oldMouseEnterView() { return lastEnteredItem().data(); }

QWidget* QNLeftToolBarItemView::progressIndicator() const { return m_progressIndicator2; }

// Works in the y-up coordinates of the clip view. The triangle starts where the main button ends:
// at scale 0.5 the main button is 42 x 42 at x 0 and the triangle 14 x 42 at x 42.
void QNLeftToolBarItemView::updateTargetRectFrame() {
    const double s = m_fixSizeScale;
    m_leftHoverFrame = QRectF(0, 0, 84 * s, 84 * s);
    m_rightHoverFrame = QRectF(m_leftHoverFrame.right(), 0, 28 * s, 84 * s);
    // The resting frames are the same sizes centred in the hover frames.
    QRectF left(0, 0, 84 * s, 84 * s), right(0, 0, 28 * s, 84 * s);
    left.moveCenter(m_leftHoverFrame.center());
    right.moveCenter(m_rightHoverFrame.center());
    m_leftSmallFrame = left;
    m_rightSmallFrame = right;
}

// A fixed 48 x 48 square around the centre of the main button, whatever the scale. At scale 1 the
// centre is (42, 42), so the square starts at (18, 18).
QRectF QNLeftToolBarItemView::spinnerFrame() const {
    return QRectF(m_leftSmallFrame.center().x() - 24, m_leftSmallFrame.center().y() - 24, 48, 48);
}

// Changing the tag changes the whole picture set, since the tag is the key into the table. The
// audio item uses this to switch between 1 (own microphone) and 3 (telephone).
void QNLeftToolBarItemView::setItemTag(qint64 tag) {
    m_itemTag = tag;
    if (m_leftBaseButton) m_leftBaseButton->setTag(tag);
    updateToolBarItemResourceByTagOrStateChange();
}

// States 0 and 1 choose between the plain and the "Check" pictures. Any other value is stored but
// leaves the main button's pictures as they were.
void QNLeftToolBarItemView::setItemState(qint64 state) {
    m_itemState = state;
    updateToolBarItemResourceByTagOrStateChange();
}

// The scale is stored before the layout, which derives the button frames from it. An unchanged
// scale returns early, so a repeated layout of the bar does not reload pictures.
void QNLeftToolBarItemView::setFixSizeScale(double scale) {
    const bool changed = !(scale == m_fixSizeScale);
    m_fixSizeScale = scale;
    if (!changed) return;
    layoutAllSubviews();
    updateToolBarItemResourceByTagOrStateChange();
}

void QNLeftToolBarItemView::layoutAllSubviews() {
    QNBasePopoverView::layoutAllSubviews();
    if (!m_leftBaseButton) return;
    updateTargetRectFrame();
    m_backgroundView->setFrame(QRectF(QPointF(0, 0), frame().size()));
    m_clipItemView->setFrame(QRectF(0, 0, 112, 84));
    // The background view is the item's size, so the spinner's y-up frame
    // turns into Qt's y-down geometry within it.
    const QRectF spin = spinnerFrame();
    // At scale 1 in an item 88 high the spinner spans 18 to 66 from the bottom, so its top in Qt's
    // coordinates is 88 - 66 = 22.
    m_progressIndicator2->setGeometry(QRectF(spin.x(), frame().height() - spin.bottom(), 48, 48).toRect());
    // The hover frame needs both the pointer on that button and m_isButtonScale, so the two
    // buttons switch separately.
    const bool scaleLeft = m_leftBaseButton->isMouseEnter() && m_isButtonScale;
    const bool scaleRight = m_rightBaseButton->isMouseEnter() && m_isButtonScale;
    m_leftBaseButton->setFrame(scaleLeft ? m_leftHoverFrame : m_leftSmallFrame);
    m_rightBaseButton->setFrame(scaleRight ? m_rightHoverFrame : m_rightSmallFrame);
    if (MyFlashLightView* light = QNBasePopoverView::flashlightView())
        light->setFrame(QRectF(QPointF(0, 0), m_leftBaseButton->frame().size()));
}

namespace {

// The picture named under `key` in `entry`, from the entry's cache or loaded
// and cached in the table entry of `tag`; null without a name.
QNImageDataPtr cachedWithName(const QVariantMap& entry, const QString& key, qint64 tag) {
    // The cache key is built from the picture's name, not from `key`, so keys that share a name
    // share one loaded picture.
    const QString name = entry.value(key).toString();
    if (name.isEmpty()) return nullptr;
    const QString cacheKey = QNLeftToolBarInfo::imageNameSourceKey(name);
    // The live entry: an earlier key of this reload may have cached the name.
    QNLeftToolBarInfo& info = QNLeftToolBarInfo::sharedInstance();
    // `entry` is a copy taken before the reload and does not see pictures stored since. The
    // network item shows why this matters: all its keys hold one name, so the first key loads the
    // picture and the next ones find it here.
    const QVariant cached = info.hasItemInfo(tag) ? info.itemInfoByTag(tag).value(cacheKey) : entry.value(cacheKey);
    if (cached.canConvert<QNImageDataPtr>()) return cached.value<QNImageDataPtr>();
    QNImageDataPtr image = MyCommonView::imageWithName(name, QStringLiteral("png"));
    // A failed load stores nothing, so the next reload tries the file again.
    if (image) info.setItemInfoValue(tag, cacheKey, QVariant::fromValue(image));
    return image;
}

// The flag is the string "0" or "1". Tag 16, the triangle's own picture set, has no such key and
// counts as having none.
bool entryHasTriangle(const QVariantMap& entry) {
    return entry.contains(QStringLiteral("hasTriangle")) && longLongValue(entry.value(QStringLiteral("hasTriangle"))) != 0;
}

}  // namespace

// Fills the slots that depend on hover: the "normal" slot holds the "Small" picture while the
// pointer is on the button and the "Normal" one otherwise. It must therefore run again whenever a
// button's hover flag changes.
void QNLeftToolBarItemView::resetRestingPictures(const QVariantMap& entry, bool hasTriangle) {
    const bool hovered = m_leftBaseButton->isMouseEnter();
    if (m_itemState == 0 || m_itemState == 1) {
        const QString key = m_itemState == 0 ? (hovered ? QStringLiteral("imageSmall") : QStringLiteral("imageNormal"))
                                             : (hovered ? QStringLiteral("imageCheckSmall")
                                                        : QStringLiteral("imageCheckNormal"));
        m_leftBaseButton->setImageNormal(cachedWithName(entry, key, m_itemTag));
    }
    if (hasTriangle) {
        // Tag 16 holds the pictures of the triangle for all items, so they are loaded once and
        // cached there, not in the item's own entry.
        const QVariantMap t = QNLeftToolBarInfo::sharedInstance().itemInfoByTag(16);
        m_rightBaseButton->show();
        m_rightBaseButton->setImageNormal(cachedWithName(
            t, m_rightBaseButton->isMouseEnter() ? QStringLiteral("imageSmall") : QStringLiteral("imageNormal"), 16));
    }
}

// The full reload, for a new tag, state, scale or network level. A tag missing from the table
// leaves both buttons untouched.
void QNLeftToolBarItemView::updateToolBarItemResourceByTagOrStateChange() {
    if (!m_leftBaseButton) return;
    QNLeftToolBarInfo& info = QNLeftToolBarInfo::sharedInstance();
    if (!info.hasItemInfo(m_itemTag)) return;
    const QVariantMap entry = info.itemInfoByTag(m_itemTag);
    const bool hasTriangle = entryHasTriangle(entry);
    resetRestingPictures(entry, hasTriangle);
    if (m_itemState == 0 || m_itemState == 1) {
        const QString c = m_itemState == 0 ? QString() : QStringLiteral("Check");
        m_leftBaseButton->setImageEnter(cachedWithName(entry, QStringLiteral("image") + c + QStringLiteral("Hover"), m_itemTag));
        const QNImageDataPtr select =
            cachedWithName(entry, QStringLiteral("image") + c + QStringLiteral("Select"), m_itemTag);
        // Pressed and switched-on look the same, so one picture serves both slots.
        m_leftBaseButton->setImagePress(select);
        m_leftBaseButton->setImageStateOn(select);
        const QString disable = QStringLiteral("image") + c + QStringLiteral("Disable");
        // Of the table's rows only tags 4 and 5 have "Disable" pictures. Without the test the
        // other items would have their disabled picture set to null.
        if (entry.contains(disable)) m_leftBaseButton->setImageDisable(cachedWithName(entry, disable, m_itemTag));
    }
    if (hasTriangle) {
        const QVariantMap t = info.itemInfoByTag(16);
        m_rightBaseButton->setImageEnter(cachedWithName(t, QStringLiteral("imageHover"), 16));
        const QNImageDataPtr select = cachedWithName(t, QStringLiteral("imageSelect"), 16);
        m_rightBaseButton->setImagePress(select);
        m_rightBaseButton->setImageStateOn(select);
    } else {
        // An audio or video item keeps its triangle; items whose flag is "0" lose it here. Hover
        // updates do not come this way, so they never hide one.
        m_rightBaseButton->hide();
    }
}

// The light reload for hover changes. The hover, pressed and disabled pictures do not depend on
// where the pointer is, so only the resting ones are set again.
void QNLeftToolBarItemView::updateToolBarItemResourceByMouseState() {
    if (!m_leftBaseButton) return;
    QNLeftToolBarInfo& info = QNLeftToolBarInfo::sharedInstance();
    if (!info.hasItemInfo(m_itemTag)) return;
    const QVariantMap entry = info.itemInfoByTag(m_itemTag);
    resetRestingPictures(entry, entryHasTriangle(entry));
}

// The flag keeps a second call from restarting a running spinner. The main button is hidden on
// every call, and the blinking frame inside it goes with it.
void QNLeftToolBarItemView::startAnimation() {
    if (!m_isProgressAnimation) {
        m_isProgressAnimation = true;
        m_progressIndicator2->show();
        m_progressIndicator2->startAnimation();
    }
    m_leftBaseButton->hide();
}

// Can be called with no spinner running: the button is shown in any case, so the item never stays
// blank. The indicator is asked as well as the flag, so a spinner that runs without the flag also
// stops.
void QNLeftToolBarItemView::stopAnimation() {
    if (m_isProgressAnimation || m_progressIndicator2->isAnimating()) {
        m_isProgressAnimation = false;
        m_progressIndicator2->stopAnimation();
        m_progressIndicator2->hide();
    }
    m_leftBaseButton->show();
}

// Clears the hover of the item the pointer came from, for the case that its own exit event is late
// or does not come. Re-entering the same item changes nothing.
void QNLeftToolBarItemView::closeOldEnteredView() {
    QNLeftToolBarItemView* old = lastEnteredItem().data();
    if (!old || old == this) return;
    // Must come before the flags are cleared, because it reads isMouseEnter(). It posts the exit
    // notice for the network item, which listeners would otherwise miss.
    if (old->m_leftBaseButton->isMouseEnter() && old->m_itemTag == 9) old->leftBaseButtonForNetStateIsMouseExited();
    old->m_isMouseEnter = false;
    old->m_leftBaseButton->setIsMouseEnter(false);
    old->m_rightBaseButton->setIsMouseEnter(false);
    old->m_leftBaseButton->update();
    old->m_rightBaseButton->update();
    old->updateToolBarItemResourceByMouseState();
}

// Relies on the buttons' own hover flags, not on the event, to tell whether the pointer is on the
// main button, the triangle or neither. Those flags must be up to date when this runs.
void QNLeftToolBarItemView::mouseEntered(QEvent*) {
    m_isMouseEnter = true;
    closeOldEnteredView();
    if (m_leftBaseButton->isMouseEnter()) {
        m_mouseEnterView = m_leftBaseButton;
        layoutAllSubviews();
        if (m_itemTag == 9) leftBaseButtonForNetStateIsMouseEntered();
    }
    if (m_rightBaseButton->isMouseEnter()) {
        m_mouseEnterView = m_rightBaseButton;
        layoutAllSubviews();
    }
    // Set only after closeOldEnteredView(), which has to see the previous item here; set earlier,
    // it would find this item and clear nothing.
    lastEnteredItem() = this;
    updateToolBarItemResourceByMouseState();
    layoutAllSubviews();
}

// Moving from the main button to the triangle leaves the main button but not the item, so
// m_isMouseEnter stays true as long as either button is under the pointer.
void QNLeftToolBarItemView::mouseExited(QEvent*) {
    m_isMouseEnter = m_leftBaseButton->isMouseEnter() || m_rightBaseButton->isMouseEnter();
    // m_mouseEnterView remembers which button was entered. Leaving the triangle therefore does not
    // post the network item's exit notice; only leaving the main button does.
    if (!m_leftBaseButton->isMouseEnter() && m_mouseEnterView == m_leftBaseButton) {
        m_mouseEnterView = nullptr;
        layoutAllSubviews();
        if (m_itemTag == 9) leftBaseButtonForNetStateIsMouseExited();
    }
    if (!m_rightBaseButton->isMouseEnter() && m_mouseEnterView == m_rightBaseButton) {
        m_mouseEnterView = nullptr;
        layoutAllSubviews();
    }
    updateToolBarItemResourceByMouseState();
    layoutAllSubviews();
}

void QNLeftToolBarItemView::leftBaseButtonForNetStateIsMouseEntered() {
    postItemNotification(MeetingNotificationName::toolBarNetStateIsMouseEntered, m_leftBaseButton);
}

void QNLeftToolBarItemView::leftBaseButtonForNetStateIsMouseExited() {
    postItemNotification(MeetingNotificationName::toolBarNetStateIsMouseExited, m_leftBaseButton);
}

// Common path of the error, forcible and normal messages. Nothing is shown for an empty text, a
// hidden item, or an item that is not inside a visible window.
void QNLeftToolBarItemView::showMessage(const QString& text, const QColor& colour, int arrowDirection) {
    if (text.isEmpty()) return;
    QWidget* top = window();
    if (!top || top == this || !top->isVisible()) return;
    QWidget* anchor = m_leftBaseButton;
    // The main view's view full screen: none while the video pane fills the
    // screen, the whole item while the document area does.
    const qint64 fullRegion = m_paneContext.windowState().regionInViewFullScreen();
    if (fullRegion == 2) return;
    if (fullRegion == 1) anchor = this;
    if (!anchor || isHidden()) return;
    m_messages.show(anchor, QNBasePopoverView::flashlightView(), text, colour, quint32(arrowDirection),
                    [this] { m_messages.close(); });
}

// Skips all checks of showMessage(): neither an empty text, a hidden item nor a full-screen region
// stops it, and the anchor is the main button in every case.
void QNLeftToolBarItemView::showDismissPopoverMessageAlways(const QString& text, const QColor& colour,
                                                            int arrowDirection) {
    m_messages.show(m_leftBaseButton, QNBasePopoverView::flashlightView(), text, colour, quint32(arrowDirection),
                    [this] { m_messages.close(); });
}

void QNLeftToolBarItemView::showDismissPopoverErrorsMessage(const QString& text, int arrowDirection) {
    showMessage(text, QNPopoverMessageHost::errorsColor(), arrowDirection);
}

void QNLeftToolBarItemView::showDismissPopoverForciblyMessage(const QString& text, int arrowDirection) {
    showMessage(text, QNPopoverMessageHost::forciblyColor(), arrowDirection);
}

// A message that has begun to close no longer counts, so the text is empty from that moment even
// if the controller still exists.
QString QNLeftToolBarItemView::popoverText() const {
    QNDismissPopoverController* popover = m_messages.controller();
    QNDismissPopoverView* view = popover && !popover->isCallClosed ? popover->dismissView() : nullptr;
    return view ? view->text() : QString();
}

void QNLeftToolBarItemView::showDismissPopoverNormalMessage(const QString& text, int arrowDirection) {
    showMessage(text, QNPopoverMessageHost::normalColor(), arrowDirection);
}

void QNLeftToolBarItemView::showDismissPopoverMessageAtBaseButton(const QString& text, int arrowDirection) {
    // Without the visibility rules of the item's other messages; it stays
    // up while the application is inactive.
    m_messages.show(m_leftBaseButton, flashlightView(), text, QNPopoverMessageHost::normalColor(),
                    quint32(arrowDirection), [this] { m_messages.close(); }, false);
}

// Detaches the blinking frame from the open message before closing it, so the closing message no
// longer has it to act on. A frame belonging to something else stays attached.
void QNLeftToolBarItemView::closePopoverLeavingFlashlight() {
    QNDismissPopoverController* open = m_messages.controller();
    if (!open) return;
    if (open->flashlightView == flashlightView()) open->flashlightView = nullptr;
    m_messages.close();
}

// The block may run after the item or the button is gone, hence the weak pointers. Without the
// item nothing is posted; without the button "itemSender" is null.
void QNLeftToolBarItemView::postItemNotification(const char* name, QNBaseButton* sender) {
    QPointer<QNLeftToolBarItemView> self(this);
    QPointer<QNBaseButton> button(sender);
    const QString notice = QString::fromLatin1(name);
    QNDispatchThreadHelp::callInMainThread([self, button, notice] {
        if (!self) return;
        // Tag and state go out as strings and are read when the block runs, so a change between
        // the press and the post is included. A press on the video item while it is off carries
        // "4" and "0".
        QVariantMap payload{{QStringLiteral("itemView"), QVariant::fromValue<QObject*>(self.data())},
                            {QStringLiteral("itemSender"), QVariant::fromValue<QObject*>(button.data())},
                            {QStringLiteral("itemTag"), QString::number(self->m_itemTag)},
                            {QStringLiteral("itemState"), QString::number(self->m_itemState)}};
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(notice, payload, std::nullopt, false);
    });
}

// Creates the items from one table that gives the tag, the first state, the title, the member to
// fill and the group. The order of the rows is the order on screen within each group.
QNLeftToolBarView::QNLeftToolBarView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
    const struct {
        qint64 tag;
        qint64 state;
        const char* title;
        QNLeftToolBarItemView** slot;
        bool top;
    } rows[] = {{1, 0, "音频", &m_audio, true},  {4, 0, "视频", &m_video, true}, {5, 0, "共享", &m_share, true},
                {6, 0, "聊天", &m_chat, true},   {7, 1, "举手", &m_hand, false}, {8, 0, "更多", &m_more, false},
                {9, 0, "网络", &m_netState, false}};
    for (const auto& row : rows) {
        // Only a starting frame, the same for all seven; the layout at the end of the constructor
        // puts them in their places.
        auto* item = new QNLeftToolBarItemView(QRectF(6, frame.height() - kItemHeight, kItemWidth, kItemHeight),
                                               row.tag, QString::fromUtf8(row.title), this);
        item->setItemState(row.state);
        *row.slot = item;
        m_items.push_back(item);
        (row.top ? m_topItems : m_bottomItems).push_back(item);
    }
    // The network item alone gets hover scaling. Its triangle is disabled as well as hidden, as
    // its entry says "hasTriangle" 0.
    m_netState->setIsButtonScale(true);
    m_netState->leftBaseButton()->setIsImageScale(true);
    m_netState->leftBaseButton()->setEnabled(true);
    m_netState->rightBaseButton()->setEnabled(false);
    installNotification();
    layoutAllSubviews();
}

// The items read the full-screen region from this context before they show a message, so it should
// be set before messages are wanted.
void QNLeftToolBarView::setPaneContext(const QNPaneContext& context) {
    for (QNLeftToolBarItemView* item : m_items) item->setPaneContext(context);
}

// Screens of 756 points or more keep full size, and so does a NaN height, which fails the
// comparison. Below that, 22 points and one item height are set aside and the rest is divided by
// 622: a height of 700 gives 590 / 622, about 0.95, while 740 gives 630 / 622 and is capped at 1.
double QNLeftToolBarView::fixSizeScaleForVisibleHeight(double height) {
    if (!(height < 756)) return 1.0;
    const double needed = kItemHeight * 7 + 6;
    const double s = (height - 22 - kItemHeight) / needed;
    if (std::isnan(s)) return 1.0;
    return std::min(1.0, s);
}

void QNLeftToolBarView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    double s = 1.0;
    // A negative test height means none is set. Otherwise the screen's available height counts,
    // not the bar's; until the window has a native handle the scale stays 1.
    if (m_visibleHeightForTests >= 0) {
        s = fixSizeScaleForVisibleHeight(m_visibleHeightForTests);
    } else if (QWidget* top = window(); top && top->windowHandle() && top->windowHandle()->screen()) {
        s = fixSizeScaleForVisibleHeight(top->windowHandle()->screen()->availableGeometry().height());
    }
    m_scale = s;
    const double width = kItemWidth * s, height = kItemHeight * s;
    // Frames are y up: the top group from the top edge down, the bottom
    // group from 6 above the bottom edge up, the last entry lowest.
    double y = frame().height();
    for (QNLeftToolBarItemView* item : m_topItems) {
        if (!item) continue;
        y -= height;
        // The frame goes before the scale, because a changed scale lays the item out at once and
        // reads its frame for the background and the spinner.
        item->setFrame(QRectF(6, y, width, height));
        item->setFixSizeScale(s);
    }
    // At scale 1 the network item sits at 6, the more item at 94 and the hand item at 182. Hidden
    // items are not skipped, so the hand item keeps its slot while it is hidden and the others do
    // not move.
    y = 6;
    for (auto it = m_bottomItems.crbegin(); it != m_bottomItems.crend(); ++it) {
        if (!*it) continue;
        (*it)->setFrame(QRectF(6, y, width, height));
        (*it)->setFixSizeScale(s);
        y += height;
    }
}

void QNLeftToolBarView::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    // Wraps each handler so that a notice without a payload arrives as an empty map. All handlers
    // are registered under m_observer, which lets the destructor remove them in one call.
    const auto on = [this, &center](const char* name, std::function<void(const QVariantMap&)> handler) {
        center.addObserver(QString::fromUtf8(name), &m_observer, [handler](const nk::Notification& n) {
            handler(n.object.value_or(QVariantMap()));
        });
    };
    on(CenterNotificationName::clearMyselfBroadcastLeave, [this](const QVariantMap&) { onlyStopAllUIAnimation(); });
    // Tag 3 swaps the microphone pictures for the telephone ones, but only once the phone is
    // active. Losing the phone goes back to tag 1 without a condition.
    on(CenterNotificationName::didReceiveMyTelphoneNumberUser, [this](const QVariantMap&) {
        if (QNMeetingCenter::sharedInstance()->myTelphoneIsActivate() && m_audio) m_audio->setItemTag(3);
    });
    on(CenterNotificationName::didLoseMyTelphoneNumberUser, [this](const QVariantMap&) {
        if (m_audio) m_audio->setItemTag(1);
    });
    // Builds a handler that reloads when the change concerns this user, the user's phone, or the
    // holder before or after the change. The key names are kept as bare pointers, so pass string
    // literals, which outlive the handler.
    const auto roleRule = [this](const char* oldKey, const char* newKey) {
        return [this, oldKey, newKey](const QVariantMap& o) {
            const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
            if (isMineOrMyPhone(longLongValue(o.value(QStringLiteral("userID"))))) reloadToolBarContentViewUIState();
            // The test for zero keeps an id that is not set yet from matching a zero in the
            // payload.
            if (me != 0 && longLongValue(o.value(QString::fromLatin1(newKey))) == me) reloadToolBarContentViewUIState();
            if (me != 0 && longLongValue(o.value(QString::fromLatin1(oldKey))) == me) reloadToolBarContentViewUIState();
        };
    };
    on(CenterNotificationName::setRoleLecturer, roleRule("oldRoleLecturer", "newRoleLecturer"));
    on(CenterNotificationName::cancelRoleLecturer, roleRule("oldRoleLecturer", "newRoleLecturer"));
    on(CenterNotificationName::setRoleOrganizer, roleRule("oldRoleOrganizer", "newRoleOrganizer"));
    on(CenterNotificationName::cancelRoleOrganizer, roleRule("oldRoleOrganizer", "newRoleOrganizer"));
    on(QNNotificationName::didReceiveOtherUser, [this](const QVariantMap& o) {
        if (isMineOrMyPhone(longLongValue(o.value(QStringLiteral("newUserID"))))) reloadToolBarContentViewUIState();
    });
    on(QNNotificationName::didLoseOtherUser, [this](const QVariantMap& o) {
        const qint64 id = longLongValue(o.value(QStringLiteral("loseUserID")));
        if (!isMineOrMyPhone(id)) return;
        // The lost user's session is cleaned before the reload, so the reload starts from the
        // cleaned session.
        if (auto session = QNMeetingCenter::sharedInstance()->getUserSessionByID(id))
            session->cleanStatusInfoToolBarTestTimerOut();
        reloadToolBarContentViewUIState();
    });
    on(QNNotificationName::didUpdateUserInfoUpdateFlag, [this](const QVariantMap&) { reloadToolBarContentViewUIState(); });
    // Leaving the broadcast with the hand still up lowers it through the manager. With the hand
    // down, or without a session or user info, nothing is sent.
    on(QNNotificationName::didSelfLeaveBroadcastFor, [](const QVariantMap&) {
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        const auto me = center->getUserSessionByID(center->myUserID());
        if (!me || !me->userInfo() || !me->userInfo()->isHandup()) return;
        if (QNMeetingManager* manager = center->broadcastManager()) manager->handDown();
    });
}

QNLeftToolBarView::~QNLeftToolBarView() { nk::NotificationCenter::defaultCenter().removeObserver(&m_observer); }

// Zero is refused first because a phone id of 0 means that no phone is bound; otherwise id 0 would
// match every user without a phone.
bool QNLeftToolBarView::isMineOrMyPhone(qint64 userID) const {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (userID == 0) return false;
    if (userID == center->myUserID()) return true;
    const auto me = center->getUserSessionByID(center->myUserID());
    return me && me->userPhoneID() == userID;
}

// Audio, video and hand are the items whose pending requests settlePending() handles. States and
// pictures stay as they are.
void QNLeftToolBarView::onlyStopAllUIAnimation() {
    for (QNLeftToolBarItemView* item : {m_audio, m_video, m_hand})
        if (item) item->stopAnimation();
}

// The handlers come here to bring the items in line with the session. Without a user id only the
// spinners stop; with an id but no session or user info yet, the bar is left as it is.
void QNLeftToolBarView::reloadToolBarContentViewUIState() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (center->myUserID() == 0) {
        onlyStopAllUIAnimation();
        return;
    }
    const auto me = center->getUserSessionByID(center->myUserID());
    if (!me || !me->userInfo()) return;
    updateContentViewForUserWork(*me->userInfo());
}

void QNLeftToolBarView::settlePending(QNLeftToolBarItemView* item, QNPendingRequest::Kind kind, bool now,
                                      bool stopWhenAbsent) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto me = center->getUserSessionByID(center->myUserID());
    // Without a request a leftover spinner is stopped. stopWhenAbsent calls stopAnimation() even
    // when the item's flag says that no spinner runs.
    const std::shared_ptr<QNPendingRequest> request = me ? me->pendingRequest(kind, true) : nullptr;
    if (!request) {
        if (stopWhenAbsent || item->isProgressAnimation()) item->stopAnimation();
        return;
    }
    // The spinner runs until the reported state is the one asked for. Asked to open the camera,
    // wantOpen() is true: a report of "closed" returns here, and the first report of "open" ends
    // the wait.
    if (request->wantOpen() != now) return;
    // The request is fulfilled.
    if (item == m_hand) stopHandUpAnimating(now);
    else if (item == m_video) stopCameraAnimating(now);
    else stopMicphoneAnimating(now);
}

// Spinners are settled before states are set, item by item. The audio item has three cases, tested
// in order: the user is a telephone, the user has a phone bound, or the own microphone is used.
void QNLeftToolBarView::updateContentViewForUserWork(const VLUserInfo& u) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const bool staff = center->isMyUserRoleOrganizer() || center->isMyUserRoleLecturer();
    settlePending(m_hand, QNPendingRequest::Kind::HandUp, u.isHandup(), false);
    m_share->show();
    m_share->leftBaseButton()->setEnabled(staff);
    m_share->rightBaseButton()->setEnabled(staff);
    // An organizer or lecturer does not raise a hand, so the item is hidden and disabled for them;
    // the share item works the other way round and is enabled only for them.
    m_hand->setHidden(staff);
    m_hand->leftBaseButton()->setEnabled(!staff);
    m_hand->rightBaseButton()->setEnabled(!staff);
    m_hand->setItemState(u.isHandup() ? 1 : 0);

    settlePending(m_video, QNPendingRequest::Kind::Camera, u.isCameraOpen(), false);
    // Switching the camera needs both a camera and the role, while the triangle needs only the
    // camera.
    m_video->leftBaseButton()->setEnabled(u.hasCamera() && staff);
    m_video->rightBaseButton()->setEnabled(u.hasCamera());
    m_video->setItemState(u.isCameraOpen() || u.isVideoActivated() ? 1 : 0);

    settlePending(m_audio, QNPendingRequest::Kind::Micphone, u.isMicrophoneOpen(), false);
    const auto me = center->getUserSessionByID(center->myUserID());
    if (me && me->isUserTypeTelephone()) {
        updateContentViewForTelWork();
        return;
    }
    if (me && me->userPhoneID() != 0) {
        const auto phone = center->getUserSessionByID(me->userPhoneID());
        // With a phone bound but its session not there yet, the audio item keeps its last look
        // until a later reload.
        if (!phone) return;
        const bool open = phone->userInfo() && phone->userInfo()->isMicrophoneOpen();
        m_audio->leftBaseButton()->setEnabled(true);
        m_audio->rightBaseButton()->setEnabled(true);
        // From here on the phone's microphone decides, not the computer's, so the request is
        // settled against the phone's state.
        settlePending(m_audio, QNPendingRequest::Kind::Micphone, open, true);
        m_audio->setItemState(open ? 1 : 0);
        // Setting a tag reloads all pictures, so it is done only when the tag really changes.
        if (m_audio->itemTag() != 3) {
            m_audio->setItemTag(3);
            m_audio->update();
        }
        return;
    }
    m_audio->leftBaseButton()->setEnabled(u.hasMicrophone());
    m_audio->rightBaseButton()->setEnabled(true);
    // Shown as on only when sound can go out: open but muted gives state 0. The telephone cases
    // look at open alone.
    m_audio->setItemState(u.isMicrophoneOpen() && !u.isMicrophoneMute() ? 1 : 0);
    if (m_audio->itemTag() != 1) {
        m_audio->setItemTag(1);
        m_audio->update();
    }
}

// For a user who takes part by telephone only. It sets state and tag but leaves the buttons'
// enabled flags as they were.
void QNLeftToolBarView::updateContentViewForTelWork() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto me = center->getUserSessionByID(center->myUserID());
    if (!me || !me->isUserTypeTelephone()) return;
    const bool open = me->userInfo() && me->userInfo()->isMicrophoneOpen();
    settlePending(m_audio, QNPendingRequest::Kind::Micphone, open, false);
    m_audio->setItemState(open ? 1 : 0);
    if (m_audio->itemTag() != 3) {
        m_audio->setItemTag(3);
        m_audio->update();
    }
}

// Tags 1 and 3 both lead to the audio item, whichever it carries now, so callers need not know
// whether a phone is in use. A tag that no item has gives null.
QNLeftToolBarItemView* QNLeftToolBarView::itemWithTag(qint64 tag) const {
    if (tag == 3) tag = 1;
    for (QNLeftToolBarItemView* item : m_items)
        if (item->itemTag() == tag || (tag == 1 && item == m_audio)) return item;
    return nullptr;
}

// The second static registers the test reset once, on the first call. Its lambda reaches `info`
// without a capture because `info` is static too.
QNLeftToolBarInfo& QNLeftToolBarInfo::sharedInstance() {
    static QNLeftToolBarInfo info;
    static const bool registered =
        (nk::addTestReset("QNLeftToolBarInfo", nk::TestResetKind::Singleton, [] { info.resetForTests(); }), true);
    (void)registered;
    return info;
}

QNLeftToolBarInfo::QNLeftToolBarInfo() {
    initVariable();
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(MeetingNotificationName::applicationReachabilityDidChanged), &m_observer,
        [this](const nk::Notification&) { reachabilityChanged(); });
}

// Clearing the map also drops the loaded pictures, since they are stored inside the entries.
void QNLeftToolBarInfo::initVariable() {
    m_itemInfosMap.clear();
    const struct {
        qint64 tag;
        const char* hasTriangle;  // null: no key
        const char* off;
        const char* on;
        bool disable;
    } rows[] = {{1, "1", "取消静音", "静音", false},        {3, "1", "电话取消静音", "电话静音", false},
                {4, "1", "打开视频", "停止视频", true},     {5, "0", "数据", "数据", true},
                {6, "0", "聊天", "有新消息", false},        {7, "0", "举手", "取消举手", false},
                {8, "0", "更多", "更多", false},            {16, nullptr, "三角更多", "三角更多", false}};
    const struct {
        const char* key;
        const char* variant;
    } variants[] = {{"Cut", "浮动小"}, {"Small", "浮动小"}, {"Hover", "浮动大"},
                    {"Select", "选中"}, {"Normal", "正常"},  {"Disable", "停用"}};
    for (const auto& row : rows) {
        QVariantMap entry{{QStringLiteral("itemTag"), QString::number(row.tag)}};
        if (row.hasTriangle) entry.insert(QStringLiteral("hasTriangle"), QString::fromLatin1(row.hasTriangle));
        // Tag 4 with "Hover" gives "imageHover" as "LeftToolBar-btn-浮动大-打开视频@2x" and
        // "imageCheckHover" with 停止视频 in its place. "Cut" and "Small" use the same variant, so
        // they name the same picture.
        for (const auto& v : variants) {
            if (QLatin1String(v.key) == QLatin1String("Disable") && !row.disable) continue;
            const QString stem = QStringLiteral("LeftToolBar-btn-") + QString::fromUtf8(v.variant) + '-';
            entry.insert(QStringLiteral("image") + QLatin1String(v.key),
                         stem + QString::fromUtf8(row.off) + QStringLiteral("@2x"));
            entry.insert(QStringLiteral("imageCheck") + QLatin1String(v.key),
                         stem + QString::fromUtf8(row.on) + QStringLiteral("@2x"));
        }
        m_itemInfosMap.insert(QString::number(row.tag), entry);
    }
    QVariantMap net{{QStringLiteral("itemTag"), QStringLiteral("9")}, {QStringLiteral("hasTriangle"), QStringLiteral("0")}};
    // An empty name stands for the full-signal picture, so the network item shows a full signal
    // until the first change of level or reachability.
    resetNetStateImageWithItemInfo(net, QString());
    m_itemInfosMap.insert(QStringLiteral("9"), net);
}

// Returns a copy, and an empty map for an unknown tag. Writing to the copy does not change the
// table; use setItemInfoValue() for that.
QVariantMap QNLeftToolBarInfo::itemInfoByTag(qint64 tag) const { return m_itemInfosMap.value(QString::number(tag)); }

bool QNLeftToolBarInfo::hasItemInfo(qint64 tag) const { return m_itemInfosMap.contains(QString::number(tag)); }

// An unknown tag is ignored and gets no new entry, so caching a picture can never make
// hasItemInfo() true.
void QNLeftToolBarInfo::setItemInfoValue(qint64 tag, const QString& key, const QVariant& value) {
    auto it = m_itemInfosMap.find(QString::number(tag));
    if (it != m_itemInfosMap.end()) it->insert(key, value);
}

QString QNLeftToolBarInfo::imageNameSourceKey(const QString& imageName) {
    return imageName + QStringLiteral("SourceData");
}

// Finds the cached pictures through the names now in the entry, so it has to run before the names
// are replaced; afterwards the old pictures could no longer be found and would stay in the map.
void QNLeftToolBarInfo::cleanCachedImageDataWithItemInfo(QVariantMap& info) {
    for (const char* key : kImageKeys) info.remove(imageNameSourceKey(info.value(QString::fromLatin1(key)).toString()));
}

void QNLeftToolBarInfo::resetNetStateImageWithItemInfo(QVariantMap& info, const QString& imageName) {
    const QString name = imageName.isEmpty() ? netIconName("full") : imageName;
    for (const char* key : kImageKeys) info.insert(QString::fromLatin1(key), name);
}

// Maps a level to one of six pictures: 85 gives 缺1, 65 gives 缺3, 9 gives 无. An unreachable meeting
// gives 无 whatever the level.
void QNLeftToolBarInfo::resetNetStateImageFileWithLevel(quint8 level) {
    const char* icon = level >= 90 ? "full" : level >= 80 ? "缺1" : level >= 70 ? "缺2" : level >= 50 ? "缺3"
                                           : level >= 10 ? "缺4" : "无";
    if (!QNMeetingCenter::sharedInstance()->isMeetingReach()) icon = "无";
    const QString name = netIconName(icon);
    QVariantMap& entry = m_itemInfosMap[QStringLiteral("9")];
    // Levels within one step name the same picture, so going from 95 to 91 posts nothing and no
    // item reloads.
    if (entry.value(QStringLiteral("imageNormal")).toString() == name) return;
    cleanCachedImageDataWithItemInfo(entry);
    resetNetStateImageWithItemInfo(entry, name);
    // Taken after the rename, so the payload holds the new names. The block owns its copy and does
    // not depend on the table when it runs.
    const QVariantMap payload{{QStringLiteral("itemInfo"), entry}, {QStringLiteral("itemTag"), QStringLiteral("9")}};
    QNDispatchThreadHelp::callInMainThread([payload] {
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(MeetingNotificationName::toolBarResetNetStateImage), payload, std::nullopt, false);
    });
}

// Knows only two cases: 90 is the lowest level for the full picture, 0 the empty one. The
// meeting's own reachability can still turn the 90 into 无.
void QNLeftToolBarInfo::reachabilityChanged() {
    resetNetStateImageFileWithLevel(QNNetworkReachability::sharedInstance()->isServerReach() ? 90 : 0);
}

// Turns the current picture back into a step from 0 (无) to 5 (full); 缺2 gives 3. A name outside
// the list also gives 5.
int QNLeftToolBarInfo::netStateImageIndex() const {
    const QString normal = m_itemInfosMap.value(QStringLiteral("9")).value(QStringLiteral("imageNormal")).toString();
    const char* levels[] = {"无", "缺4", "缺3", "缺2", "缺1", "full"};
    for (int i = 0; i < 6; ++i)
        if (normal == netIconName(levels[i])) return i;
    return 5;
}

// Restores names and drops cached pictures but posts no notice, so items already on screen keep
// their pictures until their next reload. The reachability observer stays registered.
void QNLeftToolBarInfo::resetForTests() { initVariable(); }
