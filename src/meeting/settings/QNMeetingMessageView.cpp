/*
 * Shows check boxes for the kinds of floating notice and keeps the choice in the user defaults.
 * The table in switches() drives everything: its index selects the label text, the defaults key
 * and the slots in m_checks and m_labels. The constructor builds the boxes, loads the stored
 * values and hides the last one; after that the boxes alone hold the choice until OK writes it
 * back.
 */
#include "meeting/settings/QNMeetingMessageView.h"

#include "center/QNMeetingCenter.h"
#include "meeting/settings/SettingsDefaultsKeys.h"
#include "platform/Log.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "util/NSContorlUtility.h"

#include <QAbstractButton>
#include <QFontMetricsF>

const std::array<QNMeetingMessageView::Switch, 4>& QNMeetingMessageView::switches() {
    // The constructor hides the system switch by its index 3, so that row has to stay last; moving
    // rows also changes the tags.
    static const std::array<Switch, 4> rows{{
        {"群聊", nk::settingskeys::kNotifChatPublic},
        {"私聊", nk::settingskeys::kNotifChatPrivate},
        {"举手", nk::settingskeys::kNotifUserHandup},
        {"系统消息", nk::settingskeys::kNotifUserSystem},
    }};
    return rows;
}

QNMeetingMessageView::QNMeetingMessageView(const QRectF& frame, QWidget* parent) : QNDialogBaseView(frame, parent) {
    initAllVariable();
    installAllSubviews();
    resetCurrentMessageButtonDefualtsState();
    // The system switch is kept and rewritten as read, but not offered.
    m_checks[3]->hide();
    m_labels[3]->hide();
}

void QNMeetingMessageView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    QNBaseView* content = containerView();
    const double W = content->frame().width(), H = content->frame().height();
    m_labelContainer = MyCommonView::stringLabelWithRect(QRectF(0, H - 24, W, 24),
                                                         QStringLiteral("在浮动提示框显示如下消息："));
    m_labelContainer->setParent(content);
    m_labelContainer->setFrame(QRectF(0, H - 24, W, 24));
    m_labelContainer->show();
    const QFontMetricsF metrics(NSContorlUtility::systemFont(13));
    double x = 0;
    for (size_t i = 0; i < switches().size(); ++i) {
        const QString text = QString::fromUtf8(switches()[i].text);
        const double w = metrics.horizontalAdvance(text);
        QAbstractButton* check = MyCommonView::checkButtonWithRect(QRectF(x, H - 73, 24, 25), qint64(i + 1));
        placeControl(check, content, QRectF(x, H - 73, 24, 25));
        connect(check, &QAbstractButton::clicked, this, [this, check] { checkMessageButtonClicked(check); });
        QNBaseLabel* label = MyCommonView::stringLabelWithRect(QRectF(x + 24, H - 72, w, 24), text);
        label->setParent(content);
        label->setFrame(QRectF(x + 24, H - 72, w, 24));
        label->show();
        m_checks[i] = check;
        m_labels[i] = label;
        // Each entry takes 24 for the box, the width of its text and a gap of 45. With a first
        // text 26 wide, the second box starts at 24 + 26 + 45 = 95.
        x += 24 + w + 45;
    }
    layoutAllSubviews();
}

void QNMeetingMessageView::resetCurrentMessageButtonDefualtsState() {
    for (size_t i = 0; i < switches().size(); ++i) {
        // A missing key or a text that is not a number opens unchecked.
        const QVariant stored = QNMeetingCenter::userDefaults(QString::fromLatin1(switches()[i].key));
        bool ok = false;
        const qint64 value = stored.toString().toLongLong(&ok);
        // The text is compared as a number: "1" and "01" check the box, while "0", "2" and "yes"
        // leave it clear.
        m_checks[i]->setChecked(ok && value == 1);
    }
}

void QNMeetingMessageView::checkMessageButtonClicked(QAbstractButton* sender) {
    // A click is only logged; nothing is stored before OK.
    if (!sender) return;
    LQSDK_LOG(QStringLiteral("checkTag: %1, state: %2")
                  .arg(sender->property("tag").toLongLong())
                  .arg(sender->isChecked() ? 1 : 0));
}

void QNMeetingMessageView::enterButtonDidPressed(QObject*) {
    // The hidden box is written as well, so a stored "2" that opened unchecked becomes "0" here.
    for (size_t i = 0; i < switches().size(); ++i)
        QNMeetingCenter::resetDefaults(QString::fromLatin1(switches()[i].key),
                                       m_checks[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    closeWindow();
}

void QNMeetingMessageView::cancelButtonDidPressed(QObject*) { closeWindow(); }
