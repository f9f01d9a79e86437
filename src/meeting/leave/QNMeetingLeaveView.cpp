/*
 * Builds the contents of the two leave panes inside the container that the base pane provides.
 * Each constructor runs the build itself, the build ends with a layout pass, and later passes
 * follow the container's size. The base's build has to run first, because the container and the
 * tools row are taken from it.
 */
#include "meeting/leave/QNMeetingLeaveView.h"

#include "center/QNMeetingCenter.h"
#include "meeting/shared/QNDialogBaseView.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

// OK and Cancel sit right under the content, on the pane's own background.
void plainToolsRow(QNMeetingBaseView* pane) {
    pane->isToolsAlginTop = true;
    if (QNBaseView* tools = pane->toolsContainer()) {
        tools->setIsDrawFill(false);
        tools->setIsDrawLineTop(false);
    }
}

QSizeF containerSize(const QNMeetingBaseView* pane) {
    // A pane without a container yields an invalid size, not a crash; its width and height are
    // then -1.
    const QNBaseView* c = pane->containerView();
    return c ? c->frame().size() : QSizeF();
}

}  // namespace

// ---- leave ----

QNMeetingLeaveView::QNMeetingLeaveView(const QRectF& frame, QWidget* parent) : QNMeetingBaseView(frame, parent) {
    // Called here and not in the base constructor, where virtual calls would not yet reach this
    // class's overrides.
    initAllVariable();
    installAllSubviews();
}

QString QNMeetingLeaveView::getMeetingLabelTitle() {
    const QVariantMap& info = QNMeetingCenter::sharedInstance()->loginInfoDictionary();
    const QVariant name = info.value(QStringLiteral("confName"));
    if (!name.isValid() || name.isNull()) return QString();
    // A present but empty name is "", not null: the spaced form shows it.
    const QString text = name.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

QString QNMeetingLeaveView::questionForMeetingName(const QString& name) {
    // Null and empty differ here: a null name gives "您确定要离开本次会议吗？" without spaces, while "" keeps
    // the spaced form with nothing between the two spaces.
    if (name.isNull()) return QStringLiteral("您确定要离开%1吗？").arg(QStringLiteral("本次会议"));
    return QStringLiteral("您确定要离开 %1 吗？").arg(name);
}

void QNMeetingLeaveView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    plainToolsRow(this);
    m_labelLeave = MyCommonView::subTitleLabelWithRect(QRectF(), questionForMeetingName(getMeetingLabelTitle()));
    m_labelLeave->setNumberOfLines(0);
    m_labelLeave->setLineBreakMode(QNBaseLabel::WordWrap);
    m_labelLeave->setParent(containerView());
    m_labelLeave->show();
    layoutAllSubviews();
}

void QNMeetingLeaveView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    // A layout pass can come before the label exists; there is nothing to place then.
    if (!m_labelLeave) return;
    const QSizeF size = containerSize(this);
    m_labelLeave->setFrame(QRectF(0, 0, size.width(), size.height()));
}

// ---- end meeting ----

QNMeetingTerminateView::QNMeetingTerminateView(const QRectF& frame, QWidget* parent)
    : QNMeetingBaseView(frame, parent) {
    initAllVariable();
    installAllSubviews();
}

void QNMeetingTerminateView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    plainToolsRow(this);
    QNBaseView* content = containerView();
    const QSizeF size = containerSize(this);
    // The rows hang from the top edge, with y up. For a container 200 high the warning covers 174
    // to 200, the first radio row starts at 132 and the second at 96, each 24 high.
    const double W = size.width(), H = size.height();
    m_labelTerminate = MyCommonView::subTitleLabelWithRect(QRectF(), QStringLiteral("注意，结束会议会导致所有参会者强制离开"));
    m_labelTerminate->setParent(content);
    m_labelTerminate->setFrame(QRectF(0, H - 26, W, 26));
    m_labelTerminate->show();

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // Builds one radio with its text beside it and stores both through the member addresses. The
    // tag doubles as the button's id in the group: 1 ends the meeting, 0 only leaves.
    const auto row = [&](double y, qint64 tag, const QString& text, QAbstractButton** radio, QNBaseLabel** label) {
        *radio = MyCommonView::radioButtonWithRect(QRectF(), tag);
        QNDialogBaseView::placeControl(*radio, content, QRectF(30, y, 24, 24));
        m_group->addButton(*radio, int(tag));
        // The pointer is copied into the lambda, because the row's parameters are gone by the time
        // a click arrives.
        QObject::connect(*radio, &QAbstractButton::clicked, this, [this, r = *radio] { radioTerminateButtonClicked(r); });
        *label = MyCommonView::stringLabelWithRect(QRectF(), text);
        (*label)->setParent(content);
        (*label)->setFrame(QRectF(54, y, W - 54, 24));
        (*label)->show();
    };
    row(H - 68, 1, QStringLiteral("确认结束会议（会影响其他参会者）"), &m_radioTerminateAll, &m_labelTerminateAll);
    row(H - 104, 0, QStringLiteral("仅离开，但不结束会议 "), &m_radioLeaveOnly, &m_labelLeaveOnly);
    // Checked after both radios have joined the group, so the exclusive rule covers the pair from
    // the start. It emits no clicked signal.
    m_radioLeaveOnly->setChecked(true);
    layoutAllSubviews();
}

void QNMeetingTerminateView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    // Only the warning follows a new size; the rows keep their first places.
    if (!m_labelTerminate) return;
    const QSizeF size = containerSize(this);
    m_labelTerminate->setFrame(QRectF(0, size.height() - 26, size.width(), 26));
}
