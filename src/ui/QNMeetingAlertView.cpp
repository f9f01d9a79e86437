/*
 * Measures, lays out and answers an alert. The static functions let a caller work out a sufficient
 * size before the view exists; installAllSubviews then repeats the same text measurements to place
 * everything from the top edge down, so the constants in both places must change together. Button
 * presses and the Escape, Return and Enter keys meet in answer, which stores the code, closes the
 * window and tells the delegate.
 */
#include "QNMeetingAlertView.h"

#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNAlertTextHelper.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"

#include <QKeyEvent>
#include <QPalette>

#include <cmath>

namespace {

QFont boldSystem(double size) {
    QFont f = NSContorlUtility::systemFont(size);
    f.setBold(true);
    return f;
}

// The larger of the two; the minimum when the measurement is not a number.
double atLeast(double minimum, double value) { return std::isnan(value) || value < minimum ? minimum : value; }

}  // namespace

QFont QNMeetingAlertView::messageFont() { return boldSystem(16); }
QFont QNMeetingAlertView::informativeFont() { return NSContorlUtility::systemFont(14); }

double QNMeetingAlertView::buttonWidth(const QString& title) {
    // A title measured at 80 gives 122; one measured at 30 would give 72 and is raised to 100.
    return atLeast(100, 16 + QNAlertTextHelper::textSizeWithAttrFont(boldSystem(13), title).width() + 26);
}

double QNMeetingAlertView::alertWidthWith(const QRectF& frame, const QString& d, const QString& a, const QString& o) {
    // All three buttons count, even those with an empty title, which still take at least 100.
    // Three buttons of minimum width need 40 + 3 * 140 = 460.
    const double total = 40 + (buttonWidth(d) + 40) + (buttonWidth(a) + 40) + (buttonWidth(o) + 40);
    return atLeast(frame.width(), total);
}

double QNMeetingAlertView::alertHeightWith(const QRectF& frame, const QString& message, const QString& informative) {
    // The text column starts at x 152 and ends 40 before the right edge, hence 192.
    // installAllSubviews uses the same width, so lines wrap alike in both.
    const double T = frame.width() - 192;
    const double m = QNAlertTextHelper::textSizeWithBoundsWidth(T, message, messageFont()).height();
    const double i = QNAlertTextHelper::textSizeWithBoundsWidth(T, informative, informativeFont()).height();
    // The layout uses 24 + 8 + 10 + 4 + 24 + 26 = 96 besides the two text heights; the remaining
    // 24 is the margin under the buttons.
    return atLeast(frame.height(), m + i + 120);
}

QSizeF QNMeetingAlertView::alertSizeWithFrame(const QRectF& frame, const QString& message, const QString& informative,
                                              const QString& d, const QString& a, const QString& o) {
    // The width comes first because the text wraps to it: a frame widened for the buttons may need
    // fewer lines and so less height.
    const double W = alertWidthWith(frame, d, a, o);
    QRectF widened = frame;
    widened.setWidth(W);
    return QSizeF(W, alertHeightWith(widened, message, informative));
}

QNMeetingAlertView::QNMeetingAlertView(const QRectF& frame, const QString& message, const QString& informative,
                                       const QString& d, const QString& a, const QString& o, QWidget* parent)
    : QNView(frame, parent) {
    initVariable();
    // Qt fills a child widget with its palette's Window colour only when this is on.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(246, 246, 246));
    setPalette(palette);
    // Lets the view take focus by click or Tab, which it needs to receive the keys handled in
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    isActionKeyDownEvent = true;
    responesCode = 0;
    strOther = o;
    strAlternate = a;
    strMessage = message.isEmpty() ? QStringLiteral("Alert") : message;
    strInformative = informative.isNull() ? QLatin1String("") : informative;
    strDefault = d.isEmpty() ? QStringLiteral("OK") : d;
    // Comes last, as it reads the strings set above. Called from a constructor, it runs this
    // class's version even when a subclass overrides it.
    installAllSubviews();
}

void QNMeetingAlertView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    const double W = bounds().width(), H = bounds().height(), T = W - 192;
    const double m = QNAlertTextHelper::textSizeWithBoundsWidth(T, strMessage, messageFont()).height();
    const double i = QNAlertTextHelper::textSizeWithBoundsWidth(T, strInformative, informativeFont()).height();

    m_logo = new QNBaseView(QRectF(24, H - 120, 120, 120), this);
    m_logo->setIsImageScale(true);
    m_logo->setImageNormal(MyCommonView::imageWithName(QStringLiteral("LeftToolBar-icon-Logo@2x"), QStringLiteral("png")));

    // With y up, each block's origin is its lower edge, so heights are subtracted going down. For
    // H 157, m 20 and i 17, messageY is 105, informativeY 74 and buttonY 24.
    const double messageY = H - 24 - (m + 8);
    m_message = new QNBaseLabel(QRectF(152, messageY, T, m + 8), this);
    m_message->setNumberOfLines(0);
    m_message->setLineBreakMode(QNBaseLabel::WordWrap);
    m_message->setFont(messageFont());
    m_message->setText(strMessage);
    m_message->setTextColor(QColor(3, 100, 189));
    m_message->setTextAlignment(0);

    const double informativeY = messageY - 10 - (i + 4);
    m_informative = new QNBaseLabel(QRectF(152, informativeY, T, i + 4), this);
    m_informative->setNumberOfLines(0);
    m_informative->setLineBreakMode(QNBaseLabel::WordWrap);
    m_informative->setFont(informativeFont());
    // Shown as given: the text is never read as a format.
    m_informative->setText(strInformative);
    m_informative->setTextColor(QColor(102, 102, 102));
    m_informative->setTextAlignment(0);

    const double buttonY = informativeY - 24 - 26;
    const double bd = buttonWidth(strDefault), ba = buttonWidth(strAlternate), bo = buttonWidth(strOther);
    // Placed from the right edge leftwards: with W 460 and three widths of 100, the origins are
    // 320, 180 and 40.
    const double xd = W - 40 - bd, xa = xd - 40 - ba, xo = xa - 40 - bo;
    // The parent is set before the frame, whose y is measured inside that parent. Qt hides a
    // widget when its parent changes, hence the show.
    auto place = [this](MyStateButton* b, const QRectF& r) {
        b->setParent(this);
        b->setFrame(r);
        b->show();
        return b;
    };
    m_default = place(MyCommonView::defualtButtonWithRect(QRectF(xd, buttonY, bd, 26), strDefault),
                      QRectF(xd, buttonY, bd, 26));
    m_default->setTarget(this, [this](QNBaseButton* b) { defaultButtonDidPressed(b); });
    m_alternate = place(MyCommonView::normalButtonWithRect(QRectF(xa, buttonY, ba, 26), strAlternate.isNull() ? QLatin1String("") : strAlternate),
                        QRectF(xa, buttonY, ba, 26));
    m_alternate->setTarget(this, [this](QNBaseButton* b) { alternateButtonDidPressed(b); });
    // Must follow place, which shows the button. A hidden button still exists and keeps its room,
    // so the other button does not move up to the default one.
    m_alternate->setVisible(!strAlternate.isEmpty());
    m_other = place(MyCommonView::normalButtonWithRect(QRectF(xo, buttonY, bo, 26), strOther.isNull() ? QLatin1String("") : strOther),
                    QRectF(xo, buttonY, bo, 26));
    m_other->setTarget(this, [this](QNBaseButton* b) { otherButtonDidPressed(b); });
    m_other->setVisible(!strOther.isEmpty());
}

void QNMeetingAlertView::answer(qint64 code, bool cancel) {
    responesCode = code;
    // Closing can destroy this view, for instance when its window is deleted on close. The weak
    // pointer then reads null, and the delegate is not called with a dead view. The delegate
    // itself is a plain pointer, so it must outlive the view or be reset through setMyDelegate.
    QPointer<QNMeetingAlertView> self(this);
    if (window() && window() != this) window()->close();
    if (!self || !m_delegate) return;
    if (cancel) m_delegate->alertViewCancel(this);
    else m_delegate->alertViewSelect(this, code);
}

void QNMeetingAlertView::defaultButtonDidPressed(QObject*) { answer(-1000, false); }
void QNMeetingAlertView::alternateButtonDidPressed(QObject*) { answer(-1001, false); }
void QNMeetingAlertView::otherButtonDidPressed(QObject*) { answer(-1002, false); }
// The delegate hears of this through alertViewCancel, which carries no code; the 0 is found only
// in responesCode.
void QNMeetingAlertView::cancelButtonDidPressed(QObject*) { answer(0, true); }

void QNMeetingAlertView::keyPressEvent(QKeyEvent* event) {
    QNView::keyPressEvent(event);
    if (!isActionKeyDownEvent) return;
    // Nothing may touch the view after these calls, since the answer can destroy it.
    if (event->key() == Qt::Key_Escape) cancelButtonDidPressed(m_other);
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) defaultButtonDidPressed(m_default);
}
