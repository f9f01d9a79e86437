/*
 * Builds and lays out a prompt panel and turns its button clicks into delegate calls. The
 * constructor stores default texts and fonts, creates the controls from them and then places them.
 * Each text or font setter stores its value and runs layoutAllSubviews again, which copies the
 * stored values into the controls as well as moving them, so a value set directly on a control
 * lasts only until the next layout.
 */
#include "QNCoreInputView.h"

#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNCommonView.h"
#include "ui/QNViewGeometry.h"
#include "util/NSContorlUtility.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

namespace {

QFont bold13() {
    QFont f = NSContorlUtility::systemFont(13);
    f.setBold(true);
    return f;
}

double textWidth(const QString& t, const QFont& f) { return NSContorlUtility::sizeForText(t, f).width(); }
double textHeight(const QString& t, const QFont& f) { return NSContorlUtility::sizeForText(t, f).height(); }

}  // namespace

QNCoreInputView::QNCoreInputView(const QRectF& frame, QWidget* parent) : QNFrameWidget(frame, parent) {
    // The order matters: installing reads the texts and fonts set first, and the layout needs the
    // buttons that installing creates.
    initAllVariable();
    installAllSubviews();
    layoutAllSubviews();
}

void QNCoreInputView::initAllVariable() {
    m_title = QStringLiteral("请输入：");
    m_titleFont = bold13();
    m_defualText = QStringLiteral("白板");
    m_inputFont = NSContorlUtility::systemFont(13);
    m_enterTitle = QStringLiteral("确认");
    m_cancelTitle = QStringLiteral("取消");
}

void QNCoreInputView::installAllSubviews() {
    // A second call would put another set of controls on top of the first and lose the pointers to
    // it.
    if (m_isInit) return;
    m_isInit = true;
    const double W = bounds().width();
    m_titleLabel = new QNBaseLabel(QRectF(20, 20, W - 40, 32), this);
    m_titleLabel->setFont(m_titleFont);
    m_titleLabel->setTextColor(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f));
    m_titleLabel->setNumberOfLines(1);
    m_titleLabel->setTextAlignment(0);
    m_titleLabel->setText(m_title);

    // This height stands only while the view has no parent; with one, layoutAllSubviews makes the
    // field 32 high.
    m_textInput = new QNBaseTextField(QRectF(20, 62, W - 40, textHeight(QStringLiteral("新建白板"), m_inputFont) + 8), this);
    m_textInput->setIsDrawFill(true);
    m_textInput->setIsDrawStroke(true);
    m_textInput->setDrawFocusRingMask(true);
    m_textInput->setTextColor(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f));
    m_textInput->setText(QString());
    m_textInput->setPlaceholder(m_defualText);
    m_textInput->setFont(m_inputFont);

    const QFont buttonFont = NSContorlUtility::systemFont(13);
    // The 8 is room around the text, and 100 is the least width: a title 60 wide gives 100, one
    // 120 wide gives 128.
    const double enterWidth = std::max(100.0, textWidth(m_enterTitle, buttonFont) + 8);
    m_enterButton = QNCommonView::systemButton(m_enterTitle, enterWidth);
    m_enterButton->setParent(this);
    m_enterButton->setCheckable(false);
    m_enterButton->setShortcut(QKeySequence(Qt::Key_Return));
    connect(m_enterButton, &QPushButton::clicked, this, [this]() { enterButtonDidPress(); });
    const double cancelWidth = std::max(enterWidth, textWidth(m_cancelTitle, buttonFont) + 8);
    m_cancelButton = QNCommonView::systemButton(m_cancelTitle, cancelWidth);
    m_cancelButton->setParent(this);
    m_cancelButton->setCheckable(false);
    connect(m_cancelButton, &QPushButton::clicked, this, [this]() { cancelButtonDidPress(); });
    layoutAllSubviews();
}

void QNCoreInputView::layoutAllSubviews() {
    if (!parentWidget() || !m_enterButton || !m_cancelButton) return;
    const double W = bounds().width();
    // The height comes from a fixed sample string, so an empty or long title does not shift the
    // rows below. With a view 320 wide and sample text 16 high, the title spans y 20 to 44, the
    // field 44 to 76 and the buttons 88 to 120.
    const QRectF title(20, 20, W - 40, textHeight(QStringLiteral("请输入："), m_titleFont) + 8);
    m_titleLabel->setFrame(title);
    m_titleLabel->setFont(m_titleFont);
    m_titleLabel->setText(m_title);
    const QRectF field(20, title.bottom(), W - 40, 32);
    m_textInput->setFrame(field);
    m_textInput->setFont(m_inputFont);
    m_textInput->setPlaceholder(m_defualText);
    const QFont buttonFont = NSContorlUtility::systemFont(12);
    const double E = std::max(100.0, textWidth(m_enterTitle, buttonFont) + 8);
    // Placed from the right edge: in a view 320 wide the field ends at 300, so a button 100 wide
    // starts at 202. A cancel button of the same width then starts at 92, leaving a gap of 10.
    const QRectF enter(field.right() - E + 2, field.bottom() + 12, E, 32);
    m_enterButton->setGeometry(nk::ui::toPixelRect(enter));
    m_enterButton->setText(m_enterTitle);
    const double F = std::max(100.0, textWidth(m_cancelTitle, buttonFont) + 8);
    m_cancelButton->setGeometry(nk::ui::toPixelRect(QRectF(enter.x() - F - 10, field.bottom() + 12, F, 32)));
    m_cancelButton->setText(m_cancelTitle);
}

void QNCoreInputView::enterButtonDidPress() {
    // The button is touched after the delegate returns true, so the view must still exist then.
    // Nothing here enables the button again; the owner does that through enterButton(). The
    // delegate is a plain pointer and must outlive the view or be cleared first.
    if (m_eventDelegate && m_eventDelegate->didEnterButtonPress(this, m_enterButton)) m_enterButton->setEnabled(false);
}

void QNCoreInputView::cancelButtonDidPress() {
    if (m_eventDelegate && m_eventDelegate->didCancelButtonPress(this, m_cancelButton)) m_cancelButton->setEnabled(false);
}

void QNCoreInputView::drawRect(QPainter& painter, const QRectF&) {
    if (bounds().isEmpty()) return;
    QPainterPath path;
    // The pen is 2 wide and centred on the path, so the inset of 1 keeps the whole border within
    // the bounds; without it the outer half would be clipped.
    path.addRoundedRect(bounds().adjusted(1, 1, -1, -1), 1.0, 1.0);
    const QPalette palette = QGuiApplication::palette();
    painter.fillPath(path, palette.color(QPalette::Button));
    painter.strokePath(path, QPen(palette.color(QPalette::Highlight), 2.0));
}
