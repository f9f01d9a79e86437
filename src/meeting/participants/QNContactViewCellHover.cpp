// The hover action bar of a participant row: for the host, the row's status
// icons fade out and a camera button, an audio button and "更多" (the
// participant menu) fade in over the right end while the pointer is over
// the row. Showing takes 0.2 s, hiding 0.05 s; a new fade stops the one
// still running, so the bar ends in the state of the last fade started.

#include "meeting/participants/QNContactViewCell.h"

#include "center/QNMeetingCenter.h"
#include "meeting/toolbar/MyMenuHelper.h"
#include "platform/Clock.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNAlertTextHelper.h"
#include "ui/QNBaseView.h"
#include "ui/QNMenu.h"
#include "ui/QNPointerFollow.h"
#include "ui/QNProgressIndicator.h"
#include "ui/QNView.h"

#include <QCursor>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>

namespace {

// The row entered last, shared by all rows. A QPointer turns null when that row is destroyed, so
// mouserEnterCell() never returns a dangling row.
QPointer<QNContactViewCell> g_mouserEnterCell;
std::optional<QPoint> g_pointerForTests;

QFont barFont() {
    QFont font;
    font.setPointSizeF(12);
    return font;
}

const QColor kTitle(238, 238, 238);

// The tag is what hoverStateButtonTouchUpInside() switches on. Device buttons get down and check
// colours; the menu button gets hover colours instead.
MyStateButton* barButton(QWidget* parent, qint64 tag, const QString& off, const QString& on, bool device) {
    MyStateButton* button = MyCommonView::defualtButtonWithRect(QRectF(0, 0, 24, 24), off);
    button->setParent(parent);
    button->setTag(tag);
    button->setBaseTitle(off);
    button->setCheckTitle(on);
    button->setFont(barFont());
    button->setFontColor(kTitle);
    button->setXRadius(11);
    button->setYRadius(11);
    button->setIsDrawStepSpace(false);
    const QColor normal = device ? QColor(82, 149, 227) : QColor(33, 103, 168);
    button->setRectFill(normal);
    button->setRectStroke(normal);
    if (device) {
        button->setDownFill(QColor(3, 100, 189));
        button->setDownStroke(QColor(3, 100, 189));
        // The on look is the normal look.
        button->setCheckFill(normal);
        button->setCheckStroke(normal);
        button->setCheckColor(kTitle);
    } else {
        button->setOverColor(kTitle);
        button->setOverFill(QColor(55, 95, 151));
        button->setOverStroke(QColor(55, 95, 151));
    }
    button->show();
    return button;
}

// The backdrop that carries a spinner and takes the place of a device button while its request is
// pending.
QNBaseView* pill(QWidget* parent, const QRectF& frame) {
    auto* view = new QNBaseView(frame, parent);
    view->setXRadius(11);
    view->setYRadius(11);
    view->setRectFill(QColor(33, 103, 168));
    view->setRectStroke(QColor(33, 103, 168));
    view->setOverFill(QColor(55, 95, 151));
    view->setOverStroke(QColor(55, 95, 151));
    view->setIsDrawFill(true);
    view->setIsDrawStroke(true);
    return view;
}

// Measures the title currently in use, in the bar's own font, so the layout follows a change of
// text. The fallback, read as UTF-8, stands in when the title is empty.
double titleWidth(const MyStateButton* button, const char* fallback) {
    const QString title = button->title().isEmpty() ? QString::fromUtf8(fallback) : button->title();
    return QNAlertTextHelper::textSizeWithAttrFont(barFont(), title).width();
}

}  // namespace

QNContactViewCell* QNContactViewCell::mouserEnterCell() { return g_mouserEnterCell.data(); }

void QNContactViewCell::setPointerForTests(const QPoint* global) {
    g_pointerForTests = global ? std::optional<QPoint>(*global) : std::nullopt;
    // The rows' pointer follow reads the same place.
    if (global) {
        // Copied, because the lambda is called later, when the caller's point may be gone.
        const QPoint at = *global;
        QNPointerFollow::setPointerForTests([at] { return at; });
    } else {
        QNPointerFollow::setPointerForTests(nullptr);
    }
}

// Builds the bar once per call. The spinner backdrops are created before the buttons, so among
// these siblings the buttons are stacked above them.
void QNContactViewCell::installHoverActionSubviews() {
    const QRectF b = bounds();
    m_hoverMoreInfoPopup = new QWidget(this);
    m_hoverMoreInfoPopup->setGeometry(toQt(QRectF(b.width(), 0, 2, b.height())).toRect());
    // The popup widget only marks where the menu opens, so it must not take clicks meant for the
    // row.
    m_hoverMoreInfoPopup->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_hoverSupperView = new QNBaseView(b, this);
    m_hoverSupperView->setIsDrawFill(false);
    m_hoverSupperView->setIsDrawStroke(false);

    m_hoverCameraSuperProcess = pill(m_hoverSupperView, b);
    m_hoverCameraIndicator = indicatorView(QRectF(0, 0, 20, 20), m_hoverCameraSuperProcess);
    m_hoverMicphoneSuperProcess = pill(m_hoverSupperView, b);
    m_hoverMicphoneIndicator = indicatorView(QRectF(0, 0, 20, 20), m_hoverMicphoneSuperProcess);

    m_hoverMoreInfoButton = barButton(m_hoverSupperView, kTagMore, QStringLiteral("更多"), QStringLiteral("更多"), false);
    m_hoverCareamButton =
        barButton(m_hoverSupperView, kTagCamera, QStringLiteral("打开视频"), QStringLiteral("停止视频"), true);
    m_hoverMicphoneButton =
        barButton(m_hoverSupperView, kTagMicphone, QStringLiteral("取消静音"), QStringLiteral("停止音频"), true);
    m_hoverTelphoneButton =
        barButton(m_hoverSupperView, kTagTelphone, QStringLiteral("取消静音"), QStringLiteral("停止音频"), true);
    for (MyStateButton* button : {m_hoverMoreInfoButton, m_hoverCareamButton, m_hoverMicphoneButton, m_hoverTelphoneButton})
        button->setTarget(this, [this](QNBaseButton* sender) { hoverStateButtonTouchUpInside(sender); });

    m_hoverSupperView->setAlphaValue(0.01);
    m_hoverCameraIndicator->hide();
    m_hoverMicphoneIndicator->hide();
    m_hoverMicphoneButton->show();
    m_hoverTelphoneButton->hide();
    m_hoverSupperView->raise();
    // A row without a size yet is left for a later layout call, since no frame can be computed
    // from empty bounds.
    if (!b.isEmpty()) layoutHoverActionSubviews();
}

// Places the buttons from right to left: the menu button 20 from the edge, then audio and camera
// with gaps of 8. With a row of 300 by 49 and title widths of 24, 48 and 48, y0 is 12, the menu
// button starts at 232, audio at 152 and camera at 72.
void QNContactViewCell::layoutHoverActionSubviews() {
    const QRectF b = bounds();
    if (b.isEmpty() || !m_hoverSupperView) return;
    const double w = b.width(), y0 = (b.height() - 1 - 24) / 2;
    m_hoverSupperView->setFrame(b);
    const double wm = titleWidth(m_hoverMoreInfoButton, "更多") + 24;
    const double xm = w - 20 - wm;
    m_hoverMoreInfoButton->setFrame(QRectF(xm, y0, wm, 24));
    const double wa = titleWidth(m_hoverMicphoneButton, "解除静音") + 24;
    const double xa = xm - 8 - wa;
    // Microphone, telephone and the audio backdrop share one frame, so whichever is shown fills
    // the same place. Its width comes from the microphone title, also when the telephone button is
    // the one in view.
    const QRectF audio(xa, y0, wa, 24);
    m_hoverMicphoneButton->setFrame(audio);
    m_hoverTelphoneButton->setFrame(audio);
    m_hoverMicphoneSuperProcess->setFrame(audio);
    // Relative to the backdrop, not the row: with wa = 72 the spinner sits at x = 28, and 4 from
    // top and bottom centres its 16 in the height of 24.
    m_hoverMicphoneIndicator->setGeometry(m_hoverMicphoneSuperProcess->toQt(QRectF((wa - 16) / 2, 4, 16, 16)).toRect());
    const double wc = titleWidth(m_hoverCareamButton, "广播视频") + 24;
    const double xc = xa - 8 - wc;
    const QRectF camera(xc, y0, wc, 24);
    m_hoverCareamButton->setFrame(camera);
    m_hoverCameraSuperProcess->setFrame(camera);
    m_hoverCameraIndicator->setGeometry(m_hoverCameraSuperProcess->toQt(QRectF((wc - 16) / 2, 4, 16, 16)).toRect());
    m_hoverMoreInfoPopup->setGeometry(toQt(QRectF(w - 20, y0 - 16, 2, 2)).toRect());
}

bool QNContactViewCell::canShowHoverSuperView() const { return QNMeetingCenter::sharedInstance()->isMyUserRoleOrganizer(); }

// Ends whatever fade is under way, animated or clock driven, before starting the next. At most one
// completion is therefore pending, and an outdated one cannot hide or show the wrong views.
void QNContactViewCell::fadeHoverBar(bool show) {
    if (auto* running = qobject_cast<QParallelAnimationGroup*>(m_hoverAnimation.data())) {
        // An animation stopped before its end does not emit finished(), so the completion of the
        // interrupted fade is not run.
        running->stop();
        running->deleteLater();
        m_hoverAnimation = nullptr;
    }
    if (m_hoverFade != 0) {
        nk::Clock::current().cancel(m_hoverFade);
        m_hoverFade = 0;
    }
    auto* buttons = static_cast<QNView*>(m_buttonSupperView);
    const double bar = show ? 1.0 : 0.0;
    // The bar and the row's status icons move in opposite directions. On hiding, the background
    // fades to 0.01 and the completion then sets it to 0.
    const std::vector<std::pair<QNFrameWidget*, double>> targets{
        {m_hoverSupperView, bar},
        {m_hoverBackgroundView, show ? 1.0 : 0.01},
        {m_hoverMoreInfoButton, bar},
        {m_hoverCareamButton, bar},
        {m_hoverMicphoneButton, bar},
        {m_hoverTelphoneButton, bar},
        {m_hoverCameraSuperProcess, bar},
        {m_hoverMicphoneSuperProcess, bar},
        {buttons, show ? 0.0 : 1.0},
    };
    // The row can be destroyed before the fade ends, so the completion tests this pointer before
    // it touches anything.
    QPointer<QNContactViewCell> self(this);
    const auto completion = [self, show, buttons] {
        if (!self) return;
        self->m_hoverFade = 0;
        if (show) {
            self->m_hoverSupperView->show();
            self->m_hoverSupperView->setAlphaValue(1.0);
            self->m_hoverBackgroundView->setAlphaValue(1.0);
            buttons->hide();
        } else {
            self->m_hoverSupperView->setAlphaValue(0.0);
            self->m_hoverBackgroundView->setAlphaValue(0.0);
            buttons->show();
        }
        for (QWidget* view : std::initializer_list<QWidget*>{self->m_hoverMoreInfoButton, self->m_hoverCareamButton,
                                                             self->m_hoverMicphoneButton, self->m_hoverTelphoneButton})
            view->update();
        // Changes only when a fade completes, so during a first show it is still false.
        // mouseExited() has to allow for that.
        self->m_isHoverSupperRunning = show;
    };
    const int ms = show ? 200 : 50;
    // With a manual clock nothing is animated: the end values are set at once and only the
    // completion waits, 200 or 50 ms of that clock's time.
    if (nk::Clock::isManual()) {
        for (const auto& [view, alpha] : targets) view->setAlphaValue(alpha);
        m_hoverFade = nk::Clock::current().after(ms, this, completion);
        return;
    }
    auto* group = new QParallelAnimationGroup(this);
    for (const auto& [view, alpha] : targets) {
        auto* animation = new QPropertyAnimation(view, "alphaValue", group);
        animation->setDuration(ms);
        // No start value is set, so each animation begins at the view's current alpha. A hide
        // interrupted at 0.6 is followed by a show from 0.6 to 1, without a jump.
        animation->setEndValue(alpha);
        group->addAnimation(animation);
    }
    connect(group, &QAbstractAnimation::finished, this, [group, completion] {
        group->deleteLater();
        completion();
    });
    m_hoverAnimation = group;
    group->start();
}

void QNContactViewCell::showHoverActionView() { fadeHoverBar(true); }
void QNContactViewCell::hideHoverActionView() { fadeHoverBar(false); }

bool QNContactViewCell::hitMouseInView() const {
    if (isHidden() || !isVisible()) return false;
    const QPoint global = g_pointerForTests ? *g_pointerForTests : QNPointerFollow::instance().pointerPosition();
    // The visible region leaves out what a scrolled parent clips away, so a pointer over the
    // hidden part of a row does not count.
    return visibleRegion().contains(mapFromGlobal(global));
}

// Decides from the pointer's position rather than from enter and leave events, for cases where the
// row moves under a resting pointer.
void QNContactViewCell::reloadCellContentViewMouseHover() {
    const bool inside = window() && window()->isVisible() && hitMouseInView();
    QNPointerFollow::instance().noteInside(this, inside);
    if (inside && canShowHoverSuperView()) {
        showHoverActionView();
        return;
    }
    hideHoverActionView();
    if (g_mouserEnterCell == this) g_mouserEnterCell = nullptr;
}

void QNContactViewCell::mouseEntered(QEvent* event) {
    QNTableCellView::mouseEntered(event);
    if (canShowHoverSuperView()) showHoverActionView();
    QNContactViewCell* previous = g_mouserEnterCell.data();
    // Only one row counts as entered. Taking over resets the background of the row before;
    // entering the same row again changes nothing.
    if (previous != this) {
        if (previous) previous->setBackgroundColor(QColor());
        g_mouserEnterCell = this;
    }
}

// Accepts a null event, in which case the base class is skipped and the rest of the exit still
// runs.
void QNContactViewCell::mouseExited(QEvent* event) {
    if (event) QNTableCellView::mouseExited(event);
    // Cleared only if still this row's, since another row may have taken over before this exit
    // arrives.
    if (g_mouserEnterCell == this) g_mouserEnterCell = nullptr;
    // Either condition is needed: the flag covers a bar left showing after the host role was lost,
    // the role covers a show fade that has not completed yet.
    if (m_isHoverSupperRunning || canShowHoverSuperView()) hideHoverActionView();
}

void QNContactViewCell::scrollWheel(QWheelEvent* event) {
    QNTableCellView::scrollWheel(event);
    if (!QNMeetingCenter::sharedInstance()->isMyUserRoleOrganizer()) return;
    const qint64 listed = m_paneContext.listedParticipantCount();
    // Scrolling moves rows under a still pointer, hence the reload. It is limited to lists of 0 to
    // 64 participants; 65 or a negative count skips it.
    if (listed >= 0 && listed <= 64) reloadCellContentViewMouseHover();
}

void QNContactViewCell::hoverStateButtonTouchUpInside(QNBaseButton* sender) {
    if (!sender) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 role = center->getUserRoleByID(m_userID);
    const bool lecturer = center->isMyUserRoleLecturer();
    const bool host = center->isMyUserRoleOrganizer();
    const bool mine = m_userID == center->myUserID();
    const auto found = session();
    // A missing session or key gives an empty string, which the checks below treat like "NO".
    const auto flag = [&](const char* key) {
        return found ? found->statusInfo().value(QString::fromLatin1(key)).toString() : QString();
    };
    switch (sender->tag()) {
    case kTagCamera: {
        const QString allowed = flag("cameraButton");
        // Without the flag, the host may switch any camera and a lecturer only their own.
        if ((allowed.isEmpty() || allowed == QStringLiteral("NO")) && !(host || (lecturer && mine))) return;
        if (checkIsInternetConnectionReachability()) toggleCamera();
        return;
    }
    case kTagMicphone:
    case kTagTelphone: {
        const QString allowed = flag("micphoneButton");
        // Wider than the camera rule: a lecturer may act on any row, and each participant on their
        // own.
        if ((allowed.isEmpty() || allowed == QStringLiteral("NO")) && !(host || lecturer || mine)) return;
        if (!checkIsInternetConnectionReachability()) return;
        // A selected button means the line is open, so this click closes it; the mute-all state
        // matters only for opening. The spinner starts only if the center accepted the request.
        if (sender->selected()) {
            if (center->managerUserAudioTouchUpInside(false, m_userID)) startMicphoneAnimating(false);
            return;
        }
        const bool mayOpen =
            host || (lecturer && mine) || !center->isAllMuteState() || checkIsUIAppDelegateIsNotAllMuteState();
        if (mayOpen && center->managerUserAudioTouchUpInside(true, m_userID)) startMicphoneAnimating(true);
        return;
    }
    case kTagMore: {
        QNMenu* menu = MyMenuHelper::sharedInstance().menuMoresUserWithUserRole(role, m_userID);
        if (menu) {
            if (m_hoverMoreInfoMenu) m_hoverMoreInfoMenu->deleteLater();
            // The flags are passed along because setParent() with a parent alone would clear them
            // and turn the menu into an embedded child instead of a popup.
            menu->setParent(this, menu->windowFlags());
            m_hoverMoreInfoMenu = menu;
        }
        if (m_hoverMoreInfoMenu)
            m_hoverMoreInfoMenu->popup(m_hoverMoreInfoPopup->mapToGlobal(QPoint(0, m_hoverMoreInfoPopup->height())));
        return;
    }
    default: return;
    }
}
