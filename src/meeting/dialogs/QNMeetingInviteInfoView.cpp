/*
 * Lays out the meeting's name, password and join address as three label and field rows and copies
 * an invitation text on request. The constructor builds the widgets, then starts observing, then
 * may ask for the short address; this order matters because the observer writes straight into the
 * address field. This class itself writes only that field after construction, leaving the name and
 * password fields empty for its accessors' callers. The copy button does not read the rows: it
 * composes the text afresh from the state center's login answer at the moment of the press.
 */
#include "meeting/dialogs/QNMeetingInviteInfoView.h"

#include "center/QNCallNumberUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/shared/QNDialogBaseView.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "util/NSContorlUtility.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace {

// A missing key yields a null QString from the invalid QVariant; it is turned into an empty,
// non-null one so callers need no null case.
QString textOf(const QVariantMap& map, const char* key) {
    const QString value = map.value(QString::fromLatin1(key)).toString();
    return value.isNull() ? QString(QLatin1String("")) : value;
}

// The factory takes no parent, so the label is adopted here. Qt hides a widget when its parent
// changes, hence the show() afterwards; from then on the parent deletes it.
QNBaseLabel* rowLabel(QWidget* parent, const QString& title) {
    QNBaseLabel* label = MyCommonView::stringLabelWithRect(QRectF(), title);
    label->setTextColor(QColor(153, 153, 153));
    label->setParent(parent);
    label->show();
    return label;
}

QNBaseTextField* valueField(QWidget* parent) {
    QNBaseTextField* field = MyCommonView::selectLabelWithRect(QRectF(), QString());
    field->setTextColor(QColor(102, 102, 102));
    field->setText(QString());
    field->setParent(parent);
    field->show();
    return field;
}

}  // namespace

QNMeetingInviteInfoView::QNMeetingInviteInfoView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    QNDialogBaseView::fillPaneBackground(this);
    installAllSubviews();
    installNotification();
    // The short address is wanted from the first opening on.
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // Asked when either source lacks the address: a login answer without the key is enough, even
    // if the center already holds one. It comes after installNotification() so that an answer
    // posted at once still finds the observer.
    if (!center->loginInfoDictionary().contains(QStringLiteral("shortUrl")) || center->meetingShortUrl().isNull())
        QNMeetingDelegate::sharedInstance()->updateJoinWebUrlWithInfo(center->loginInfoDictionary());
}

// The observer's lambda captures this, so the registration must be gone before the fields it
// writes to are destroyed.
QNMeetingInviteInfoView::~QNMeetingInviteInfoView() { uninstallNotification(); }

void QNMeetingInviteInfoView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_labelInfoTitle = MyCommonView::subTitleLabelWithRect(QRectF(), viewTitleString());
    m_labelInfoTitle->setParent(this);
    m_labelInfoTitle->show();
    m_labelMeetingName = rowLabel(this, QStringLiteral("会议名称："));
    m_textMeetingName = valueField(this);
    m_labelMeetingPassword = rowLabel(this, QStringLiteral("会议密码："));
    m_textMeetingPassword = valueField(this);
    m_labelMeetingJoinUrl = rowLabel(this, QStringLiteral("会议地址："));
    m_textMeetingJoinUrl = valueField(this);
    m_buttonCopyString = MyCommonView::callPhoneButtonWithRect(QRectF(0, 0, 168, 26), QStringLiteral("复制会议地址"));
    m_buttonCopyString->setParent(this);
    m_buttonCopyString->setTarget(this, [this](QNBaseButton* b) { shareInfoButtonDidPressed(b); });
    m_buttonCopyString->show();
    layoutAllSubviews();
}

// One title is measured for all three rows, since each is five full-width characters long. The
// system font stands in while the label does not exist yet.
double QNMeetingInviteInfoView::labelColumnWidth() const {
    const QFont font = m_labelMeetingJoinUrl ? m_labelMeetingJoinUrl->font() : NSContorlUtility::systemFont(13);
    return QFontMetricsF(font).horizontalAdvance(QStringLiteral("会议地址：")) + 4;
}

void QNMeetingInviteInfoView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    // The copy button is the last widget created, so once it exists the labels and fields above it
    // exist too.
    if (!m_buttonCopyString) return;
    const double w = bounds().width(), h = bounds().height(), L = labelColumnWidth();
    // With y up, offsets from h count down from the top edge. Rows are 32 apart (84, 116, 148); a
    // label spans h - 84 to h - 60 and its field h - 86 to h - 60, so their top edges align
    // although the heights are 24 and 26.
    m_labelInfoTitle->setFrame(QRectF(30, h - 43, w - 60, 26));
    m_labelMeetingName->setFrame(QRectF(30, h - 84, L, 24));
    m_textMeetingName->setFrame(QRectF(30 + L, h - 86, w - 60 - L, 26));
    m_labelMeetingPassword->setFrame(QRectF(30, h - 116, L, 24));
    m_textMeetingPassword->setFrame(QRectF(30 + L, h - 118, w - 60 - L, 26));
    m_labelMeetingJoinUrl->setFrame(QRectF(30, h - 148, L, 24));
    m_textMeetingJoinUrl->setFrame(QRectF(30 + L, h - 150, w - 60 - L, 26));
    m_buttonCopyString->setFrame(QRectF((w - 168) / 2, 45, 168, 26));
}

void QNMeetingInviteInfoView::installNotification() {
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNNotificationName::upgradedMeetingShortUrl), this,
        [this](const nk::Notification& n) { upgradedMeetingShortUrl(n.object.value_or(QVariantMap())); });
}

void QNMeetingInviteInfoView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

QString QNMeetingInviteInfoView::invitationText(const QVariantMap& answer) {
    // The choice goes by the key's presence, not its value: an answer with an empty "gPcode" and
    // "pcode" 1234 gives an empty password. The address below is chosen by emptiness instead, so
    // an empty "shortUrl" does fall back.
    const QString password = answer.contains(QStringLiteral("gPcode")) ? textOf(answer, "gPcode") : textOf(answer, "pcode");
    const QString shortUrl = textOf(answer, "shortUrl");
    const QString address = shortUrl.isEmpty() ? textOf(answer, "joinWebUrl") : shortUrl;
    // The three-argument arg() substitutes in one pass, so a meeting name that contains "%2" is
    // kept literally and not replaced by the password.
    return QStringLiteral("会议名称:%1\n会议密码:%2\n会议地址:%3\n").arg(textOf(answer, "confName"), password, address);
}

// A payload without "shortUrl", or a notification without an object, blanks the row, because
// textOf() then returns an empty string.
void QNMeetingInviteInfoView::upgradedMeetingShortUrl(const QVariantMap& payload) {
    m_textMeetingJoinUrl->setText(textOf(payload, "shortUrl"));
    m_textMeetingJoinUrl->update();
}

void QNMeetingInviteInfoView::shareInfoButtonDidPressed(QObject*) {
    const QString invitation = invitationText(QNMeetingCenter::sharedInstance()->loginInfoDictionary());
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        showDismissWarningMessage(QStringLiteral("复制会议链接失败"));
        return;
    }
    // Cleared first so that the read-back below proves this copy: an identical invitation left
    // from an earlier press could otherwise pass for success when setText() had no effect.
    clipboard->clear();
    clipboard->setText(invitation);
    if (clipboard->text() == invitation)
        showDismissNormalMessage(QStringLiteral("复制会议链接成功"));
    else
        showDismissWarningMessage(QStringLiteral("复制会议链接失败"));
}

void QNMeetingInviteInfoView::showDismissNormalMessage(const QString& text) {
    QNCallNumberUtility::showDismissAlertView(text.isNull() ? QString(QLatin1String("")) : text, titleContainer());
}

void QNMeetingInviteInfoView::showDismissWarningMessage(const QString& text) {
    QNCallNumberUtility::showDismissWarningView(text.isNull() ? QString(QLatin1String("")) : text, titleContainer());
}
