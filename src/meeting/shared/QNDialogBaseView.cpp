/*
 * Gives dialog panes their warnings, pre-action checks, text field limits and common layout. A
 * failed check shows its own warning through showDismissWarningMessage and returns false, so the
 * caller just stops. Warnings hang on one strip that is created on first use and placed anew each
 * time. The field filters rewrite the text in place and keep the caret where the user was typing.
 */
#include "meeting/shared/QNDialogBaseView.h"

#include "center/QNCallNumberUtility.h"
#include "center/QNMeetingCenter.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNBaseView.h"
#include "ui/QNViewGeometry.h"
#include "util/TextCut.h"

#include <QFontMetrics>
#include <QPalette>

void QNDialogBaseView::showDismissWarningMessage(const QString& text) {
    QNCallNumberUtility::showDismissWarningView(text.isNull() ? QString(QLatin1String("")) : text,
                                                bannerAnchor());
}

QWidget* QNDialogBaseView::bannerAnchor() {
    if (!m_bannerAnchor) {
        m_bannerAnchor = new QWidget(this);
        m_bannerAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_bannerAnchor->setAttribute(Qt::WA_NoSystemBackground);
    }
    // A banner is two text lines high (13 points): the band holds it whole,
    // centred on the title band's lower edge less what it may cover of it.
    const QRect title = titleContainer() ? titleContainer()->geometry() : QRect();
    QFont bannerFont;
    bannerFont.setPointSizeF(13);
    const int height = 2 * QFontMetrics(bannerFont).height() + 4;
    // QRect::bottom() is y + height - 1, hence the + 1: a title band 40 high at y 0 puts the
    // strip's top at 26.
    m_bannerAnchor->setGeometry(0, title.bottom() + 1 - kBannerRiseIntoTitle, width(), height);
    m_bannerAnchor->show();
    m_bannerAnchor->raise();
    return m_bannerAnchor;
}

bool QNDialogBaseView::checkNetworkReachable() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (center->checkIsInternetConnectionReachabilityQuietly()) return true;
    showDismissWarningMessage(center->reachabilityStringInfo());
    return false;
}

bool QNDialogBaseView::checkInMeeting() {
    // A user ID of 0 counts as not being in a meeting.
    if (QNMeetingCenter::sharedInstance()->myUserID() != 0) return true;
    showDismissWarningMessage(QString::fromUtf8(kNotInMeetingMessage));
    return false;
}

void QNDialogBaseView::closeWindow() {
    QWidget* w = window();
    // window() returns the pane itself when it has no parent window; then nothing is closed.
    if (w && w != this) w->close();
}

QString QNDialogBaseView::getStringIsNumber(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
    return digits;
}

void QNDialogBaseView::filterDigits(QNBaseTextField* field, int maxLength) {
    if (!field) return;
    const QString text = field->text();
    const QString digits = getStringIsNumber(text);
    // Text that already fits is not set again, so filtering a second time changes nothing.
    if (digits.size() <= maxLength && digits.size() == text.size()) return;
    // The caret stays after the digits that were before it.
    const qsizetype caret = getStringIsNumber(text.left(field->cursorPosition())).size();
    // With "12-34", a limit of 3 and the caret after the dash, two digits precede the caret: the
    // field becomes "123" with the caret at 2.
    const QString kept = digits.left(maxLength);
    field->setText(kept);
    field->setCursorPosition(int(std::min(caret, kept.size())));
}

void QNDialogBaseView::limitLength(QNBaseTextField* field, int maxLength) {
    if (!field) return;
    const QString text = field->text();
    // Whole characters only: the name goes to the engine as UTF-8.
    if (text.size() <= maxLength) return;
    const int caret = field->cursorPosition();
    const QString kept = nk::leftWholeCharacters(text, maxLength);
    field->setText(kept);
    // The bound is the kept length, not maxLength: the cut can end one unit earlier to avoid
    // splitting a surrogate pair.
    field->setCursorPosition(int(std::min<qsizetype>(caret, kept.size())));
}

QNBaseTextField* QNDialogBaseView::installSingleField(const QString& placeholder) {
    isToolsAlginTop = true;
    toolsContainer()->setIsDrawFill(false);
    toolsContainer()->setIsDrawLineTop(false);
    QNBaseTextField* field =
        MyCommonView::textFieldWithRect(QRectF(0, 0, containerView()->frame().width(), 26), placeholder);
    field->setParent(containerView());
    field->setText(QString());
    field->show();
    return field;
}

void QNDialogBaseView::layoutSingleField(QNBaseTextField* field) {
    // Must match the rectangle in installSingleField; the width is read again so that the field
    // follows the container.
    if (field) field->setFrame(QRectF(0, 0, containerView()->frame().width(), 26));
}

void QNDialogBaseView::fillPaneBackground(QWidget* view) {
    if (!view) return;
    // Without this flag Qt does not paint a child widget's own Window colour.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(254, 254, 254));
    view->setPalette(palette);
}

void QNDialogBaseView::placeControl(QWidget* control, QWidget* parent, const QRectF& frame) {
    if (!control) return;
    control->setParent(parent);
    control->setGeometry(nk::ui::toPixelRect(nk::ui::qtRectForFrame(parent, frame)));
    // Qt hides a widget when it gets a new parent, so show() has to come after setParent.
    control->show();
}
