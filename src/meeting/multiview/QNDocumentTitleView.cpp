/*
 * Lays out and runs a document title bar: a document selector at the left, a full-screen button at
 * the right and, between them, a document strip and a media strip that share one rectangle. The
 * item lists give the order within a strip; the annotation toolbar and its separator trade places
 * by changing the list and laying out again. Notifications refresh the page buttons, the toolbar
 * and the menus, while page and media presses go out through shared managers. A chosen annotation
 * tool is held across a rejoin and chosen again once role and documents allow it.
 */
#include "meeting/multiview/QNDocumentTitleView.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "document/DocumentDefaultsKeys.h"
#include "document/VLDocManager.h"
#include "engine/protocol/Restatement.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocSelectPageView.h"
#include "meeting/documents/QNDocSelectScaleView.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "meeting/multiview/QNDocumentToolbar.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/video/MyLodSliderView.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"
#include "ui/MyCommonView.h"
#include "ui/QNAlertTextHelper.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNMenu.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNPopoverWindow.h"
#include "ui/QNViewGeometry.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

#include <QPointer>
#include <cmath>
#include <utility>

namespace {

constexpr double kAreaHeight = 30.0;

// Returned by reference so that setTextMeasure can write to it. The one static is shared by all
// bars.
QNDocumentTitleView::TextMeasure& textMeasure() {
    static QNDocumentTitleView::TextMeasure measure;
    return measure;
}

QSizeF measureText(const QFont& font, const QString& text) {
    // An empty function tests false, so setting an empty measure brings the default text measuring
    // back.
    if (const auto& measure = textMeasure()) return measure(font, text);
    return QNAlertTextHelper::textSizeWithAttrFont(font, text);
}

QNBaseView* plainArea(QWidget* parent) {
    auto* area = new QNBaseView(QRectF(0, 0, 0, kAreaHeight), parent);
    area->setIsDrawFill(false);
    return area;
}

}  // namespace

// Acts on bars built afterwards: the time label's width is measured once, while the media strip is
// built.
void QNDocumentTitleView::setTextMeasure(TextMeasure measure) { textMeasure() = std::move(measure); }

QNDocumentTitleView::QNDocumentTitleView(const QRectF& frame, QWidget* parent, QNMultiViewRole role)
    : QNView(frame, parent) {
    // The order matters: the subscriptions and the lines after them use controls that
    // installAllSubviews creates.
    initAllVariable();
    installAllSubviews();
    installNotification();
    m_prevPageButton->setToolTip(QStringLiteral("上一页"));
    m_nextPageButton->setToolTip(QStringLiteral("下一页"));
    // The shared manager keeps a single set of controls. A bar with another role must not
    // register, or it would replace those of the window's bar.
    if (role == QNMultiViewRole::Window) resetTitleManageVariable();
    // Both strips get the same rectangle in the layout, so the media strip starts hidden to keep
    // them from lying on top of each other.
    m_lodToolSuper->setHidden(true);
    updateCurrentDocPageButtonState();
    updateDocToolBarWithUseRole(QNMeetingCenter::sharedInstance()->getUserRoleByMySelf());
    // Comes after the registration above, since the manager resets the selectors it has been
    // given.
    if (role == QNMultiViewRole::Window) QNMultiTitleViewManage::sharedInstance()->resetPopupButtonSelectorWithDocumentID(0);
}

QNDocumentTitleView::~QNDocumentTitleView() {
    uninstallNotification();
    // The lists borrow their widgets; clearing them deletes nothing, as the widgets belong to
    // their parent areas.
    m_leftList.clear();
    m_rightList.clear();
    m_middocList.clear();
    m_midlodList.clear();
}

// ---- items ----

QRectF QNDocumentTitleView::itemFrame(const QWidget* item) {
    // Answers a frame in the project's own coordinates whatever the widget's kind. The first two
    // kinds keep such a frame themselves; any other widget has its Qt geometry converted relative
    // to its parent.
    if (!item) return QRectF();
    if (auto* view = qobject_cast<const QNFrameWidget*>(item)) return view->frame();
    if (auto* popup = qobject_cast<const QNPopUpButton*>(item)) return popup->frame();
    return nk::ui::frameForQtRect(item->parentWidget(), QRectF(item->geometry()));
}

// Mirror of itemFrame. The two have to tell the same kinds apart, because the layout reads a
// frame, changes its origin and writes it back.
void QNDocumentTitleView::setItemFrame(QWidget* item, const QRectF& frame) {
    if (!item) return;
    if (auto* view = qobject_cast<QNFrameWidget*>(item)) return view->setFrame(frame);
    if (auto* popup = qobject_cast<QNPopUpButton*>(item)) return popup->setFrame(frame);
    item->setGeometry(nk::ui::toPixelRect(nk::ui::qtRectForFrame(item->parentWidget(), frame)));
}

double QNDocumentTitleView::getItemsWidthWithLineSpace(const QList<QWidget*>& list) {
    double width = 0;
    // A gap is counted after each item, the last one included: widths 10, 20 and 30 with a gap of
    // 5 give 75, and an empty list gives 0.
    for (const QWidget* item : list) width += itemFrame(item).width() + getToolBarLineSpace();
    return width;
}

double QNDocumentTitleView::getRightItemsWidthWithLineSpace() const {
    // Counts the button's own width, 25, and not the 28 of the area that holds it.
    return itemFrame(m_fullScreenButton).width() + getToolBarLineSpace();
}

QNPopUpButton* QNDocumentTitleView::popupButtonWithRect(const QRectF& frame) {
    QNPopUpButton* button = MyCommonView::popupButtonWithRect(frame);
    button->cell().bordered = false;
    button->setPreferredEdge(1);
    button->cell().textAlignment = 0;
    button->setFace(QString());
    return button;
}

QNBaseView* QNDocumentTitleView::toolItemSeparator() {
    // Made without a parent, so the caller has to give it one; that also settles who deletes it.
    auto* view = new QNBaseView(QRectF(0, 0, 9, 28));
    view->setIsMouseEnabled(false);
    view->setIsImageScale(true);
    view->setIsFixImageScaleMax(true);
    view->setImageNormal(MyCommonView::imageWithName(QStringLiteral("i.doc.toolbar.sep"), QStringLiteral("png")));
    return view;
}

void QNDocumentTitleView::setButtonImages(QNBaseButton* button, const QString& normal, const QString& others) {
    const QString png = QStringLiteral("png");
    button->setImageNormal(MyCommonView::imageWithName(normal, png));
    const QNImageDataPtr other = MyCommonView::imageWithName(others, png);
    // One picture serves pressed, on and disabled alike. A caller that wants another picture for
    // the on state has to set it after this call, or it is overwritten.
    button->setImagePress(other);
    button->setImageStateOn(other);
    button->setImageDisable(other);
    button->update();
}

QNBaseButton* QNDocumentTitleView::imageButton(const QRectF& frame, QWidget* parent, const QString& normal,
                                               const QString& others, bool scaled) {
    auto* button = new QNBaseButton(frame, parent);
    button->setIsImageScale(scaled);
    button->setImagePosition(QNBaseButton::NSImageOnly);
    // With no second name the other states get no picture here; the full-screen button then sets
    // its own for the on state.
    if (others.isEmpty()) button->setImageNormal(MyCommonView::imageWithName(normal, QStringLiteral("png")));
    else setButtonImages(button, normal, others);
    return button;
}

void QNDocumentTitleView::initAllVariable() {
    m_leftList.clear();
    m_rightList.clear();
    m_middocList.clear();
    m_midlodList.clear();
}

void QNDocumentTitleView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    // The areas come first, because the items built below take them as parents, and the layout at
    // the end needs both.
    m_leftSuper = plainArea(this);
    m_rightSuper = plainArea(this);
    m_docToolSuper = plainArea(this);
    m_lodToolSuper = plainArea(this);
    installDocItemsSubviews();
    installLodItemsSubviews();
    layoutAllSubviews();
}

void QNDocumentTitleView::installDocItemsSubviews() {
    m_docSelector = popupButtonWithRect(QRectF(0, 0, 188, 26));
    // The width of 188 is provisional: the layout stretches the selector over the left area. The
    // height of 26 is kept.
    m_leftList << m_docSelector;
    m_docSelector->setParent(m_leftSuper);
    m_docSelector->show();

    m_fullScreenButton = imageButton(QRectF(0, 0, 25, 25), m_rightSuper, QStringLiteral("Document-page-最大化@2x"), QString(), true);
    m_fullScreenButton->setImageStateOn(MyCommonView::imageWithName(QStringLiteral("Document-page-最小化@2x"), QStringLiteral("png")));
    m_rightList << m_fullScreenButton;
    m_fullScreenButton->setTarget(this, [this](QNBaseButton* b) { documentFullScreenDidPress(b); });

    m_annoToolbar = new QNDocumentToolbar(QRectF(0, 0, 303, 36), m_docToolSuper);
    m_annoToolbar->setWantsLayer(true);
    // Items are appended from left to right, and layoutDocItemsSubviews places them in that order.
    m_middocList << m_annoToolbar;

    // Built hidden and left out of the list: it takes the toolbar's place at the front when
    // annotating is not possible.
    m_imageSeparView = toolItemSeparator();
    m_imageSeparView->setParent(m_docToolSuper);
    m_imageSeparView->setHidden(true);

    m_prevPageButton = imageButton(QRectF(0, 0, 16, 24), m_docToolSuper, QStringLiteral("Document-page-prev@2x"),
                                   QStringLiteral("Document-page-prevUp@2x"), false);
    m_middocList << m_prevPageButton;
    m_docPageSelector = popupButtonWithRect(QRectF(0, 0, 80, 26));
    m_docPageSelector->setParent(m_docToolSuper);
    m_docPageSelector->show();
    m_middocList << m_docPageSelector;
    m_nextPageButton = imageButton(QRectF(0, 0, 16, 24), m_docToolSuper, QStringLiteral("Document-page-next@2x"),
                                   QStringLiteral("Document-page-nextUp@2x"), false);
    m_middocList << m_nextPageButton;
    m_docScaleSelector = popupButtonWithRect(QRectF(0, 0, 100, 26));
    m_docScaleSelector->setParent(m_docToolSuper);
    m_docScaleSelector->show();
    m_middocList << m_docScaleSelector;

    m_prevPageButton->setTarget(this, [this](QNBaseButton* b) { prevPageButtonDidPressed(b); });
    m_nextPageButton->setTarget(this, [this](QNBaseButton* b) { nextPageButtonDidPressed(b); });
}

void QNDocumentTitleView::installLodItemsSubviews() {
    m_playSeparView = toolItemSeparator();
    m_playSeparView->setParent(m_lodToolSuper);
    m_midlodList << m_playSeparView;
    m_playPauseButton = imageButton(QRectF(0, 0, 28, 28), m_lodToolSuper, QStringLiteral("Document-lod-播放@2x"),
                                    QStringLiteral("Document-lod-播放-禁用@2x"), true);
    m_midlodList << m_playPauseButton;
    m_playStopButton = imageButton(QRectF(0, 0, 28, 28), m_lodToolSuper, QStringLiteral("Document-lod-停止@2x"),
                                   QStringLiteral("Document-lod-停止-禁用@2x"), true);
    m_midlodList << m_playStopButton;
    m_playSliderView = new MyLodSliderView(QRectF(0, 0, 260, 28), m_lodToolSuper);
    m_playSliderView->setDoubleValue(0);
    m_midlodList << m_playSliderView;

    QFont font;
    font.setPointSizeF(15);
    // Measures a text as long as any below 100 hours, so the label keeps its width while the time
    // runs and the slider beside it does not shift.
    const QString sample = QStringLiteral("88:88:88/88:88:88");
    const double measured = measureText(font, sample).width();
    // 142 is the lower bound: a measured 150 is used as it is, while 120 or NaN gives 142.
    const double width = std::isnan(measured) ? 142.0 : std::max(142.0, measured);
    m_playTimerLabel = new QNBaseLabel(QRectF(0, 0, width, 24), m_lodToolSuper);
    m_playTimerLabel->setNumberOfLines(1);
    m_playTimerLabel->setFont(font);
    m_playTimerLabel->setText(QStringLiteral("00:00:00/00:00:00"));
    m_playTimerLabel->setTextColor(QColor::fromRgbF(0.2, 0.2, 0.2, 1.0));
    m_playTimerLabel->setTextAlignment(0);
    m_midlodList << m_playTimerLabel;

    // The tag tells the press handlers what to do: 20 starts, 21 pauses and 22 stops.
    // updateLodToolBarPlayPauseUIState later switches this button between 20 and 21.
    m_playPauseButton->setTag(20);
    m_playStopButton->setTag(22);
    m_playPauseButton->setTarget(this, [this](QNBaseButton* b) { playPauseButtonDidPressed(b); });
    m_playStopButton->setTarget(this, [this](QNBaseButton* b) { playStopButtonDidPressed(b); });
}

void QNDocumentTitleView::setFrameSize(const QSizeF& size) {
    QNView::setFrameSize(size);
    layoutAllSubviews();
}

void QNDocumentTitleView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    // A size change can arrive before the areas are built; there is nothing to place until then.
    if (!m_leftSuper) return;
    const double W = frame().width();
    const double H = frame().height();
    const double LS = getToolBarLeftSpace();
    const double GAP = getToolBarLineSpace();
    const double RW = getRightItemsWidthWithLineSpace();
    const double MD = getMidDocItemsWidthWithLineSpace();
    // The left area takes what the middle and right items leave over, within 180 to 300. Say the
    // side space is 10, the gap 5 and the middle 600, so RW is 30: a width of 1000 gives A = 350
    // and LW = 300, while 820 gives A = 170 and LW = 180. NaN counts as too narrow.
    const double A = W - MD - RW - 2 * LS;
    const double LW = std::isnan(A) || A < 180 ? 180 : std::min(A, 300.0);
    const double y = (H - kAreaHeight) / 2;
    m_leftSuper->setFrame(QRectF(LS, y, LW, kAreaHeight));
    // Truncated toward zero: a shortfall under one point keeps the button at the right edge.
    const double D = std::isnan(A) ? -1 : double(qint32(A - LW));
    // With room to spare the button stands at the right edge, otherwise right behind the middle
    // items. In the example above, width 1000 gives D = 50 and x = 1000 - 28 - 10 = 962; width 820
    // gives D = -10 and x = 10 + 180 + 5 + 600 + 5 = 800.
    const double rightX = D >= 0 ? W - 28 - LS : LS + LW + GAP + MD + GAP;
    m_rightSuper->setFrame(QRectF(rightX, y, 28, kAreaHeight));
    const double midX = LS + LW + GAP;
    // The middle runs from the left area's gap to the button's area, 315 to 962 in the wide
    // example. Both strips get it, so switching between them needs no new layout.
    const QRectF middle(midX, y, rightX - midX, kAreaHeight);
    m_docToolSuper->setFrame(middle);
    m_lodToolSuper->setFrame(middle);
    layoutDocItemsSubviews();
    layoutLodItemsSubviews();
}

void QNDocumentTitleView::layoutDocItemsSubviews() {
    const double leftWidth = m_leftSuper->frame().width();
    setItemFrame(m_docSelector, QRectF(0, (kAreaHeight - 26) / 2, leftWidth, 26));
    const double rightWidth = m_rightSuper->frame().width();
    setItemFrame(m_fullScreenButton, QRectF(rightWidth - 25, (kAreaHeight - 25) / 2, 25, 25));
    // Walks the list and keeps each item's own size, centring it vertically. The toolbar is 36
    // high in an area of 30, so its y is -3 and it reaches 3 points past both edges; a page button
    // of 24 gets y = 3.
    double x = 0;
    for (QWidget* item : m_middocList) {
        const QRectF f = itemFrame(item);
        setItemFrame(item, QRectF(x, (kAreaHeight - f.height()) / 2, f.width(), f.height()));
        x += f.width() + getToolBarLineSpace();
    }
}

void QNDocumentTitleView::layoutLodItemsSubviews() {
    const double GAP = getToolBarLineSpace();
    // The slider gets the width left by the other items and by one gap per item, its own included.
    // With fixed items of 9 + 28 + 28 + 142 = 207 and five gaps of 5, a strip of 400 leaves 168; a
    // strip of 647 leaves 415, which is cut to 260.
    double rest = m_lodToolSuper->frame().width();
    for (QWidget* item : m_midlodList) {
        if (item != m_playSliderView) rest -= itemFrame(item).width();
        rest -= GAP;
    }
    QRectF slider = itemFrame(m_playSliderView);
    slider.setWidth(std::isnan(rest) ? 260.0 : std::min(260.0, rest));
    // The new width is written before the second loop, which reads it back to place the label
    // behind the slider.
    setItemFrame(m_playSliderView, slider);
    double x = 0;
    for (QWidget* item : m_midlodList) {
        const QRectF f = itemFrame(item);
        double y = (kAreaHeight - f.height()) / 2;
        // Shifts the slider by half of the space it keeps under its knob. With a space of 4 its y
        // goes from (30 - 28) / 2 = 1 to 1 - 2 + 0.5 = -0.5.
        if (item == m_playSliderView) y = y - m_playSliderView->knobBottomFixSpace() / 2 + 0.5;
        setItemFrame(item, QRectF(x, y, f.width(), f.height()));
        x += f.width() + GAP;
    }
}

void QNDocumentTitleView::resetTitleManageVariable() {
    // Hands the manager plain pointers to this bar's controls, so a later call from another bar
    // takes their place.
    QNMultiTitleViewManage* manage = QNMultiTitleViewManage::sharedInstance();
    manage->setDocSelector(m_docSelector);
    manage->setDocPageSelector(m_docPageSelector);
    manage->setDocScaleSelector(m_docScaleSelector);
    manage->setAnnoToolbar(m_annoToolbar);
    manage->setPrevPageButton(m_prevPageButton);
    manage->setNextPageButton(m_nextPageButton);
}

// ---- page buttons and the toolbar ----

void QNDocumentTitleView::prevPageButtonDidPressed(QNBaseButton* button) {
    // Without a connection the press ends here. Otherwise the manager turns the page, and the page
    // buttons are refreshed from the document notifications, not from this handler.
    if (!QNMeetingCenter::sharedInstance()->checkIsInternetConnectionReachability()) return;
    QNMultiTitleViewManage::sharedInstance()->titleBarGotoPrevPage(button);
}

void QNDocumentTitleView::nextPageButtonDidPressed(QNBaseButton* button) {
    if (!QNMeetingCenter::sharedInstance()->checkIsInternetConnectionReachability()) return;
    QNMultiTitleViewManage::sharedInstance()->titleBarGotoNextPage(button);
}

void QNDocumentTitleView::updateCurrentDocPageButtonState() {
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    // Without a current document both buttons are off, and the document manager is not asked about
    // its pages.
    const bool current = docs->currentDocID() != 0;
    m_prevPageButton->setEnabled(current && docs->hasPrevPage());
    m_nextPageButton->setEnabled(current && docs->hasNextPage());
}

void QNDocumentTitleView::updateCurrentDocToolBarShowState() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // Drawing needs both my lecturer role and a current document. Afterwards exactly one of the
    // toolbar and the separator is in the list, at the front, so the call can be repeated without
    // adding either twice.
    const bool annotate = center->isMyUserRoleLecturer() && VLDocManager::shareDocumentManager()->currentDocID() != 0;
    if (annotate) {
        if (!m_middocList.contains(m_annoToolbar)) m_middocList.insert(0, m_annoToolbar);
        m_annoToolbar->setHidden(false);
        if (m_middocList.removeAll(m_imageSeparView) > 0) m_imageSeparView->setHidden(true);
        layoutAllSubviews();
        // Runs once the toolbar is back in the list and shown, so a held tool is not chosen on a
        // hidden strip.
        takeUpHeldTool();
        return;
    }
    if (m_middocList.removeAll(m_annoToolbar) > 0) m_annoToolbar->setHidden(true);
    if (!m_middocList.contains(m_imageSeparView)) {
        m_middocList.insert(0, m_imageSeparView);
        m_imageSeparView->setHidden(false);
    }
    // Done even when the toolbar was hidden already, so a hold that has run out is dropped here
    // too.
    putDownChosenTool();
    layoutAllSubviews();
}

void QNDocumentTitleView::holdThroughRejoin(bool atTheJoin) {
    const QNMeetingCenter::Rejoin& rejoin = QNMeetingCenter::sharedInstance()->lastRejoin();
    // Each rejoin once, whichever notice of it the strip hears first; its
    // join again, which puts down whatever is chosen by then.
    if (rejoin.number == 0 || (!atTheJoin && rejoin.number == m_rejoinHeld)) return;
    // Remembered so that the next notice of the same rejoin does not renew the hold.
    m_rejoinHeld = rejoin.number;
    const QNBaseButton* chosen = m_annoToolbar->chosenTool();
    // A tool chosen now wins; otherwise one held from an earlier rejoin is carried on with the new
    // time. With tag 3 chosen the hold is 3, with nothing chosen and 3 held it stays 3, and with
    // neither it is emptied.
    const qint64 tag = chosen ? chosen->tag() : m_held.tag;
    m_held = tag != 0 ? HeldTool{tag, rejoin.atMs, rejoin.newMeeting} : HeldTool{};
}

bool QNDocumentTitleView::isHoldLive() const {
    // The time counts from the rejoin itself, not from the moment the tool was held. The end is
    // exclusive: a hold exactly as old as the window is over.
    return m_held.tag != 0 && nk::Clock::current().nowMs() - m_held.sinceMs < nk::proto::kRestateWindowMs;
}

void QNDocumentTitleView::putDownChosenTool() {
    // Has to come before the selection is cleared below, because it reads the chosen tool.
    holdThroughRejoin(false);
    // A new meeting restates my role when it does (its host back, or a code
    // holder's turn first): the tool waits for it. A hand-over, a closed
    // document or a page without one put the tool down for good.
    if (!(m_held.untilMyRole && isHoldLive())) m_held = {};
    m_annoToolbar->cleanToolBarSelectItemSelectState();
}

void QNDocumentTitleView::takeUpHeldTool() {
    holdThroughRejoin(false);
    if (m_held.tag == 0) return;
    // A tool picked by hand in the meantime takes precedence, and the held one is forgotten, as is
    // one whose time has run out.
    if (m_annoToolbar->chosenTool() || !isHoldLive()) {
        m_held = {};
        return;
    }
    // The join's confirmation let the documents go and the engine reports
    // them again: the tool is chosen once one is back.
    if (VLDocManager::shareDocumentManager()->documents().isEmpty()) return;
    // The hold is emptied before the tool is chosen, so a call that comes back here from
    // chooseTool finds nothing left to take up.
    m_annoToolbar->chooseTool(std::exchange(m_held, {}).tag);
}

// The role passed in is not used: the strip asks the center for the current one, so an outdated
// argument cannot mislead it.
void QNDocumentTitleView::updateDocToolBarWithUseRole(qint64) { updateCurrentDocToolBarShowState(); }

// ---- media controls ----

void QNDocumentTitleView::playPauseButtonDidPressed(QNBaseButton* button) { invokePlayPauseButtonDidPressed(button); }
void QNDocumentTitleView::playStopButtonDidPressed(QNBaseButton* button) { invokePlayStopButtonDidPressed(button); }

void QNDocumentTitleView::invokePlayPauseButtonDidPressed(QNBaseButton* button) {
    if (!button) return;
    const QString id = QNMultiTitleViewManage::sharedInstance()->currentSelectLiveodItemID();
    const auto item = id.isEmpty() ? nullptr : VLLodManager::sharedInstance()->getLiveodItem(id);
    // The item is looked up at each press, so an empty selection or an id the manager does not
    // know leaves the press without effect.
    if (!item) return;
    // Stays true for a tag other than 20 and 21, so such a press sends nothing and shows no
    // message.
    bool sent = true;
    if (button->tag() == 20) sent = VLLodManager::sharedInstance()->callLodStart(*item);
    else if (button->tag() == 21) sent = VLLodManager::sharedInstance()->callLodPause(*item);
    if (!sent) showLodControlRefused(QStringLiteral("共享媒体操作失败，请检查并稍后重试"));
}

void QNDocumentTitleView::invokePlayStopButtonDidPressed(QNBaseButton* button) {
    if (!button) return;
    const QString id = QNMultiTitleViewManage::sharedInstance()->currentSelectLiveodItemID();
    const auto item = id.isEmpty() ? nullptr : VLLodManager::sharedInstance()->getLiveodItem(id);
    // The operands are in order: the stop is sent only for a known item and tag 22, and the
    // message appears only when that call answers false.
    if (item && button->tag() == 22 && !VLLodManager::sharedInstance()->callLodStop(*item))
        showLodControlRefused(QStringLiteral("共享媒体操作失败，请检查并稍后重试"));
}

void QNDocumentTitleView::showLodControlRefused(const QString& text) {
    // A bar out of sight (a spare area's) tells nobody.
    if (!isVisible()) return;
    // The message needs an anchor that can be seen: the play button while the media strip shows,
    // otherwise the document selector.
    QWidget* anchor = m_lodToolSuper->isVisible() ? static_cast<QWidget*>(m_playPauseButton) : m_docSelector;
    m_lodMessages.show(anchor, nullptr, text, QNPopoverMessageHost::errorsColor(), QNPopoverWindow::Below,
                       [this] { m_lodMessages.close(); });
}

namespace {

// On (pause offered while the film plays; stop while a film is shown), an
// enabled media button still shows its own picture: grey is for disabled
// and pressed alone, so that whoever may control the film sees it can.
void showNormalWhenOn(QNBaseButton* button, const QString& normal) {
    button->setImageStateOn(MyCommonView::imageWithName(normal, QStringLiteral("png")));
}

}  // namespace

void QNDocumentTitleView::updateLodToolBarPlayPauseUIState(qint64 state) {
    m_playPauseButton->setState(state);
    // Goes by the state the button has taken, not by the argument, so picture, tag and state
    // agree. State 1 offers pause with tag 21, anything else start with tag 20.
    if (m_playPauseButton->state() == 1) {
        m_playPauseButton->setTag(21);
        setButtonImages(m_playPauseButton, QStringLiteral("Document-lod-暂停@2x"), QStringLiteral("Document-lod-暂停-禁用@2x"));
        // Has to follow setButtonImages, which has just given the on state the disabled picture.
        showNormalWhenOn(m_playPauseButton, QStringLiteral("Document-lod-暂停@2x"));
    } else {
        m_playPauseButton->setTag(20);
        setButtonImages(m_playPauseButton, QStringLiteral("Document-lod-播放@2x"), QStringLiteral("Document-lod-播放-禁用@2x"));
        showNormalWhenOn(m_playPauseButton, QStringLiteral("Document-lod-播放@2x"));
    }
}

void QNDocumentTitleView::updateLodToolBarPlayStopUIState(qint64 state) {
    m_playStopButton->setState(state);
    m_playStopButton->setTag(22);
    setButtonImages(m_playStopButton, QStringLiteral("Document-lod-停止@2x"), QStringLiteral("Document-lod-停止-禁用@2x"));
    showNormalWhenOn(m_playStopButton, QStringLiteral("Document-lod-停止@2x"));
}

void QNDocumentTitleView::updateLodToolBarWithLiveodItem(const std::shared_ptr<VLLiveodItem>& item) {
    // No item counts as state 0: start is offered, and the slider and the time keep what they
    // showed.
    const qint64 s = item ? item->lodState() : 0;
    // Either bit is enough: states 2 and 4 offer pause, state 1 offers start.
    if (s & 0x6) updateLodToolBarPlayPauseUIState(1);
    else updateLodToolBarPlayPauseUIState(0);
    updateLodToolBarPlayStopUIState(1);
    // Slider and time follow the item only while bit 0x2 is clear. State 4 thus offers pause and
    // updates the time, whereas state 2 offers pause and leaves the time alone.
    if (!(s & 0x2) && item) {
        const quint64 total = item->dwTotalTime();
        const quint64 current = item->dwCurrentTime();
        m_playSliderView->setLiveodItemTotalTime(total, current);
        m_playTimerLabel->setText(timeTextLiveodItemTotalTime(total, current));
    }
}

QString QNDocumentTitleView::timeTextLiveodItemTotalTime(quint64 totalMs, quint64 currentMs) {
    // Milliseconds are cut to whole seconds, not rounded. A total of 3725000 and a current 65999
    // give "00:01:05/01:02:05". Hours do not wrap, so 100 hours take three digits.
    const quint64 t = totalMs / 1000;
    const quint64 c = currentMs / 1000;
    return QString::asprintf("%02llu:%02llu:%02llu/%02llu:%02llu:%02llu", c / 3600, (c / 60) % 60, c % 60, t / 3600,
                             (t / 60) % 60, t % 60);
}

double QNDocumentTitleView::sliderValue() const { return m_playSliderView->doubleValue(); }
bool QNDocumentTitleView::sliderMouseEnabled() const { return m_playSliderView->isMouseEnabled(); }
void QNDocumentTitleView::setSliderMouseEnabled(bool on) { m_playSliderView->setMouseEnabled(on); }

// ---- subscriptions ----

void QNDocumentTitleView::installNotification() {
    // The notice comes from any pop-up button, so the handler compares the sender with this bar's
    // selectors.
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNPopUpButton::kWillPopUpNotification), this,
        [this](const nk::Notification& n) { popUpButtonWillPopUp(n); });
    installNotificationExtens();
}

void QNDocumentTitleView::uninstallNotification() {
    nk::NotificationCenter::defaultCenter().removeObserver(this, QString::fromLatin1(QNPopUpButton::kWillPopUpNotification));
    uninstallNotificationExtens();
}

void QNDocumentTitleView::installNotificationExtens() {
    nk::NotificationCenter& center = nk::NotificationCenter::defaultCenter();
    // The handlers below hold a bare this. That works because the destructor removes the observer
    // before the controls go.
    const auto observe = [this, &center](const char* name, std::function<void(const nk::Notification&)> handler) {
        center.addObserver(QString::fromLatin1(name), this, std::move(handler));
    };
    observe(MeetingNotificationName::clearMySelfBroadcastLeave, [this](const nk::Notification&) { leaveBroadcastClearMySelf(); });
    observe(MeetingNotificationName::joinSuccessBroadcastReceive, [this](const nk::Notification& n) {
        // Only the text "1" marks a rejoin; a missing payload or key reads as an empty text and
        // counts as a first join.
        receiveBroadcastJoinSuccess(n.object.value_or(QVariantMap()).value(QStringLiteral("rebooted")).toString() ==
                                    QLatin1String("1"));
    });
    observe(CenterNotificationName::setRoleLecturer, [this](const nk::Notification& n) { roomDidChangeRoleLecturer(n); });
    observe(CenterNotificationName::cancelRoleLecturer, [this](const nk::Notification& n) { roomDidChangeRoleLecturer(n); });
    // My own record, at each join and at each change of my roles.
    observe(CenterNotificationName::ownerRoleChanged, [this](const nk::Notification& n) { roomDidChangeRoleLecturer(n); });
    observe(QNNotificationName::didOpenDocument, [this](const nk::Notification&) {
        updateCurrentDocPageButtonState();
        // Opening a document does not switch the strip. It only gives a held tool its chance, and
        // only while the toolbar is in the list.
        if (m_middocList.contains(m_annoToolbar)) takeUpHeldTool();
    });
    observe(QNNotificationName::didCloseDocument, [this](const nk::Notification&) {
        updateCurrentDocPageButtonState();
        // A close or a page change can alter which document is current, so the strip is decided
        // anew and not just the page buttons.
        updateCurrentDocToolBarShowState();
    });
    observe(QNNotificationName::didSlideToPageOfDocStep, [this](const nk::Notification&) {
        updateCurrentDocPageButtonState();
        updateCurrentDocToolBarShowState();
    });
    observe(QNNotificationName::didGotoAnimationOfDocStep, [this](const nk::Notification&) { updateCurrentDocPageButtonState(); });
    // The service's reason is for the log; the person is told it did not go through.
    observe(QNNotificationName::didLodRefused, [this](const nk::Notification&) {
        showLodControlRefused(QStringLiteral("共享媒体操作被拒绝，请检查后重试"));
    });
}

void QNDocumentTitleView::uninstallNotificationExtens() {
    // The bar's other observations are exactly the meeting events above.
    nk::NotificationCenter::defaultCenter().removeObserver(this);
}

void QNDocumentTitleView::roomDidChangeRoleLecturer(const nk::Notification&) {
    // The strip follows my role whatever moved it, not only a change that
    // names me: a meeting the service lost gives me a new id, under which my
    // roles come with my own record and a presenter code's holder's role with
    // theirs, and no change names me as the previous presenter. Showing it
    // again keeps the chosen tool; hiding it again has none to put down.
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    updateDocToolBarWithUseRole(center->getUserRoleByMySelf());
}

void QNDocumentTitleView::leaveBroadcastClearMySelf() {
    // The leave returns the drawing view and the pen options to no tool:
    // the strip's goes down with them, for good, and so does a held one.
    m_held = {};
    // Marks the latest rejoin as dealt with; otherwise the next update of the strip would treat it
    // as new and hold a tool for it again.
    m_rejoinHeld = QNMeetingCenter::sharedInstance()->lastRejoin().number;
    m_annoToolbar->cleanToolBarSelectItemSelectState();
    // Drops the menus built during the meeting. popUpButtonWillPopUp builds a new one at the next
    // opening.
    for (QNPopUpButton* selector : {m_docSelector, m_docPageSelector, m_docScaleSelector}) selector->setPullDownMenu(nullptr);
}

void QNDocumentTitleView::receiveBroadcastJoinSuccess(bool rejoin) {
    const QString key = QString::fromLatin1(nk::document::kPageScaleKey);
    qint64 mode = longLongValue(QNMeetingCenter::userDefaults(key));
    // Modes run from 1 to 12. Anything else, such as 0 or 13, becomes 10 and is written back, so
    // later readers of the key get a valid mode as well.
    if (mode < 1 || mode > 12) {
        mode = 10;
        QNMeetingCenter::resetDefaults(key, QStringLiteral("10"));
    }
    // The table is keyed by the mode's decimal text, "10" for mode 10. A key without an entry
    // leaves the selector's face empty.
    const QVariantMap entry = QNMultiTitleViewManage::scaleInfos().value(QString::number(mode)).toMap();
    m_docScaleSelector->setFace(entry.value(QStringLiteral("itemTitle")).toString());
    // A join returns the drawing view and the pen options to no tool, and
    // the strip's chosen tool goes down with them. A rejoin holds it and
    // the strip chooses it again as soon as it can: at once where my place
    // was kept (a stall, a lost link), once my role is back in a new meeting
    // (a restart). The strip then never shows a tool that draws nothing.
    if (rejoin) holdThroughRejoin(true);
    // Follows the hold above, which reads the chosen tool, and precedes the strip's update below,
    // which may choose that tool again.
    m_annoToolbar->cleanToolBarSelectItemSelectState();
    updateCurrentDocToolBarShowState();
}

void QNDocumentTitleView::popUpButtonWillPopUp(const nk::Notification& notification) {
    QObject* sender = notification.object.value_or(QVariantMap()).value(QStringLiteral("sender")).value<QObject*>();
    // Without a payload or a sender there is no button to compare, so the notice is ignored.
    if (!sender) return;
    QNMultiTitleViewManage* manage = QNMultiTitleViewManage::sharedInstance();
    if (sender == m_docSelector) {
        QNMenu* menu = manage->menuDocSelectorWithUserRole(0, m_docSelector);
        // The list view is asked for after the menu call and may be absent. It is reloaded before
        // the menu is attached, so the selector opens on current rows. The other two selectors
        // work the same way.
        if (manage->doclistView()) manage->doclistView()->reloadData();
        m_docSelector->setPullDownMenu(menu);
    } else if (sender == m_docPageSelector) {
        QNMenu* menu = manage->menuDocPageSelectWithUserRole(0, m_docPageSelector);
        if (manage->docpageView()) manage->docpageView()->reloadData();
        m_docPageSelector->setPullDownMenu(menu);
    } else if (sender == m_docScaleSelector) {
        QNMenu* menu = manage->menuDocPageScaleWithUserRole(0, m_docScaleSelector);
        if (manage->docscaleView()) manage->docscaleView()->reloadData();
        m_docScaleSelector->setPullDownMenu(menu);
    }
}

void QNDocumentTitleView::documentFullScreenDidPress(QNBaseButton* button) {
    if (!m_fullScreenButton) return;
    // Both pointers are guarded, as the bar or the button may be gone when the call runs on the
    // main thread.
    QPointer<QNBaseButton> pressed(button);
    QPointer<QNDocumentTitleView> self(this);
    QNDispatchThreadHelp::callInMainThread([pressed, self] {
        // Built inside the call, so it reflects what still exists by then: a button that has gone
        // gives itemID "0" and a null itemView, and the notice is posted all the same.
        const QVariantMap info{{QStringLiteral("itemID"), QString::number(pressed ? pressed->tag() : 0)},
                               {QStringLiteral("itemView"), QVariant::fromValue(static_cast<QObject*>(pressed.data()))},
                               {QStringLiteral("toolbarView"), QVariant::fromValue(static_cast<QObject*>(self.data()))}};
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(MeetingNotificationName::documentTitleFullScreenButtonDidPress), info, std::nullopt, false);
    });
}
