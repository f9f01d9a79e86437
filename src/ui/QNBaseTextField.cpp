/*
 * Keeps a QLineEdit and the cell that paints around it in step. Geometry goes from m_frame to
 * widget pixels, then to text margins and end views. Typed and set text both end in textDidChange,
 * and focus events lead to textDidBeginEditing and textDidEndEditing; each of these tells the
 * delegate first and posts the notice after. When the delegate refuses to end editing,
 * m_refocusing links the loss of focus to its return.
 */
#include "QNBaseTextField.h"

#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/QNCheckFloat.h"
#include "ui/QNShapePath.h"
#include "ui/QNTextFieldDelegate.h"
#include "ui/QNViewGeometry.h"
#include "util/NSContorlUtility.h"
#include "util/QNWindowAdditions.h"
#include "ui/UiNotificationNames.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace {

// Only the name is passed, so the notice itself does not say which field it came from.
void post(const char* name) { nk::NotificationCenter::defaultCenter().post(QLatin1String(name)); }

}  // namespace

QNBaseTextField::QNBaseTextField(const QRectF& frame, QWidget* parent) : QLineEdit(parent) {
    // Qualified because this class's own setFrame hides QLineEdit's, which switches the native
    // border.
    QLineEdit::setFrame(false);
    m_frame = QNCheckFloat::errorRect(frame) ? QRectF() : frame;
    m_cell.xRadius = m_cell.yRadius = 4.0;
    m_cell.rectFill = m_cell.backgroundColor = Qt::white;
    m_cell.rectStroke = QColor::fromRgbF(0.666f, 0.666f, 0.666f, 1.0f);
    setFont(NSContorlUtility::systemFont(12));
    setTextColor(Qt::black);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The cell paints the background; the line edit draws only the text.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    setAttribute(Qt::WA_Hover, false);
    setCursor(Qt::IBeamCursor);
    // textEdited is emitted for the user's edits and not for setText, which calls textDidChange
    // itself, so one change gives one report.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_cell.text = text;
        textDidChange();
    });
    connect(this, &QLineEdit::returnPressed, this, [this]() {
        if (m_delegate) m_delegate->textFieldShouldReturn(this);
    });
    applyGeometry();
}

void QNBaseTextField::setFrame(const QRectF& frame) {
    if (!nk::geometry::acceptFrame(frame)) return;
    m_frame = frame;
    applyGeometry();
}

void QNBaseTextField::applyGeometry() {
    setGeometry(nk::ui::toPixelRect(nk::ui::qtRectForFrame(parentWidget(), m_frame)));
    applyMargins();
}

QRect QNBaseTextField::textRectInWidget() const {
    const QRectF r = m_cell.titleRectForBounds(bounds());
    return nk::ui::toPixelRect(nk::geometry::flipRect(r, bounds().height()));
}

void QNBaseTextField::applyMargins() {
    // QRect::right() is the last column inside the rectangle, hence the extra 1 below: with width
    // 200 and right() 195, columns 196 to 199 remain and the margin is 4.
    const QRect r = textRectInWidget();
    // QLineEdit centres its one line itself; the side margins keep it clear of the end views.
    setTextMargins(r.left(), 0, std::max(0, width() - r.right() - 1), 0);
    m_cell.updateSubviewsWithFrame(bounds(), this);
}

void QNBaseTextField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // m_frame may hold fractions that whole widget pixels lose. A frame 100.4 wide on a widget of
    // 100 differs by 0.4 and is kept; a layout that makes the widget 150 wide differs by 49.6 and
    // replaces the size, leaving the origin alone.
    if (std::abs(width() - m_frame.width()) >= 1.0 || std::abs(height() - m_frame.height()) >= 1.0)
        m_frame.setSize(QSizeF(width(), height()));
    applyMargins();
}

void QNBaseTextField::setText(const QString& text) {
    const QString value = text.isNull() ? QLatin1String("") : text;
    m_cell.text = value;
    QLineEdit::setText(value);
    // A field that is not being edited shows the start of its text.
    if (!hasFocus()) setCursorPosition(0);
    // Runs even when the text is unchanged, so a delegate that calls setText from
    // textFieldDidChange comes straight back here.
    textDidChange();
}

void QNBaseTextField::setPlaceholder(const QString& placeholder) {
    m_cell.placeholder = placeholder.isNull() ? QLatin1String("") : placeholder;
    setPlaceholderText(m_cell.placeholder);
    applyMargins();
}

void QNBaseTextField::setFont(const QFont& font) {
    // The cell measures with this font and the line edit draws with it, so both must get the same
    // one.
    m_cell.font = font;
    QLineEdit::setFont(font);
    applyMargins();
}

void QNBaseTextField::setTextColor(const QColor& color) {
    m_cell.textColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}

void QNBaseTextField::setEnabled(bool on) {
    QLineEdit::setEnabled(on);
    m_cell.parentEnabled = on;
    update();
}

void QNBaseTextField::setXRadius(double r) { m_cell.xRadius = r; update(); }
void QNBaseTextField::setYRadius(double r) { m_cell.yRadius = r; update(); }

void QNBaseTextField::setIsDrawFill(bool on) {
    // drawWithFrame fills when either flag is set, so both must go off together to stop the fill.
    m_cell.isDrawFill = on;
    m_cell.drawsBackground = on;
    update();
}

void QNBaseTextField::setIsDrawStroke(bool on) {
    m_cell.isDrawStroke = on;
    update();
}

void QNBaseTextField::setRectFill(const QColor& c) {
    m_cell.rectFill = c;
    m_cell.backgroundColor = c;
    update();
}

void QNBaseTextField::setRectStroke(const QColor& c) {
    m_cell.rectStroke = c;
    update();
}

void QNBaseTextField::setRectStrokeWidth(double w) {
    m_rectStrokeWidth = w;
    if (isDrawStroke()) update();
}

void QNBaseTextField::setFocusRingColor(const QColor& c) {
    m_cell.focusRingColor = c;
    update();
}

void QNBaseTextField::setDrawFocusRingMask(bool on) {
    m_cell.drawFocusRingMask = on;
    update();
}

void QNBaseTextField::setBorderStyle(qint64 style) {
    if (style == m_borderStyle) return;
    m_borderStyle = style;
    update();
}

void QNBaseTextField::setLeftView(QWidget* view) {
    m_cell.setLeftView(view);
    applyMargins();
}

void QNBaseTextField::setRightView(QWidget* view) {
    m_cell.setRightView(view);
    applyMargins();
}

void QNBaseTextField::setCanSetFirstResponder(bool on) {
    m_canSetFirstResponder = on;
    // Refused as first responder: no tab focus, but a click still edits.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void QNBaseTextField::setIsSecure(bool on) { setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); }

bool QNBaseTextField::canBecomeFirstResponder() const {
    if (isHidden() || !isEnabled()) return false;
    return m_canSetFirstResponder;
}

bool QNBaseTextField::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    setFocus(Qt::OtherFocusReason);
    // In a window that is not active, setFocus only takes effect later, so this can return false
    // and the focus still arrive.
    return hasFocus();
}

bool QNBaseTextField::endTextEditing(bool force) {
    if (!hasFocus()) return false;
    (void)force;  // the field always agrees to resign
    // focusOutEvent runs inside this call. If the delegate refuses there, the focus returns
    // through a posted call, after this method has returned.
    clearFocus();
    return !hasFocus();
}

bool QNBaseTextField::hitMouseInView() const {
    if (!window() || !isVisible()) return false;
    return visibleRegion().contains(mapFromGlobal(QCursor::pos()));
}

bool QNBaseTextField::windowActive() const {
    return window() && QNWindowAdditions::isWindowActive(window()->windowHandle());
}

QPainterPath QNBaseTextField::drawRectInRect() const {
    const QRectF b = bounds();
    // Small bounds, or two radii under 2, give a plain rounded rectangle with no inset. Otherwise
    // a 200 x 24 field is inset by 0.5 to 199 x 23 at stroke width 1, and by 3 to 194 x 18 at
    // width 3.
    if (b.width() < 2 || b.height() < 2 || (m_cell.xRadius < 2 && m_cell.yRadius < 2))
        return QNShapePath::roundedRectPath(b, m_cell.xRadius, m_cell.yRadius);
    const double inset = m_rectStrokeWidth <= 1.0 ? 0.5 : m_rectStrokeWidth;
    return QNShapePath::arcPath(QNShapePath::arcShape(b.adjusted(inset, inset, -inset, -inset), m_cell.xRadius, m_cell.yRadius));
}

void QNBaseTextField::paintEvent(QPaintEvent* event) {
    {
        // Qt allows one active painter on a widget, so this one must end with the block before
        // QLineEdit::paintEvent opens its own. The cell is painted first so that the text lies on
        // top.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool retina = devicePixelRatioF() > 1.0 || !window() || !window()->windowHandle();
        // The border path is symmetric: y-up and Qt terms give the same shape.
        m_cell.drawWithFrame(painter, bounds(), retina, windowActive());
    }
    QLineEdit::paintEvent(event);
}

void QNBaseTextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The focus came back after a refused end: editing went on throughout, so there is no second
    // begin notice and no clearing.
    if (m_refocusing) {
        m_refocusing = false;
        return;
    }
    textDidBeginEditing();
}

void QNBaseTextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (m_delegate && !m_delegate->textFieldShouldEndEditing(this)) {
        // Editing goes on: the field takes the focus back at once.
        m_refocusing = true;
        QPointer<QNBaseTextField> self(this);
        // Posted because the focus change is still under way here; the editing flags stay set
        // meanwhile.
        nk::MainDispatcher::post(this, [self]() { if (self) self->setFocus(Qt::OtherFocusReason); });
        return;
    }
    textDidEndEditing();
}

void QNBaseTextField::textDidBeginEditing() {
    bool clear = m_clearsOnBeginEditing;
    if (clear && m_delegate) clear = m_delegate->textFieldShouldClear(this);
    if (clear) {
        QPointer<QNBaseTextField> self(this);
        // Posted, so the clearing and its change report come after the begin calls below.
        nk::MainDispatcher::post(this, [self]() { if (self) self->setText(QString()); });
    }
    // Set before the delegate is told, so isEditing() is already true in its callback;
    // textDidEndEditing likewise clears it first.
    m_cell.editing = true;
    m_cell.isCellFocus = true;
    update();
    if (m_delegate) m_delegate->textFieldDidBeginEditing(this);
    post(UiNotificationName::textFieldDidBeginEditing);
}

void QNBaseTextField::textDidChange() {
    if (m_delegate) m_delegate->textFieldDidChange(this);
    post(UiNotificationName::textFieldDidChange);
}

void QNBaseTextField::textDidEndEditing() {
    m_cell.isCellFocus = false;
    m_cell.editing = false;
    update();
    if (m_delegate) m_delegate->textFieldDidEndEditing(this);
    post(UiNotificationName::textFieldDidEndEditing);
}

void QNBaseTextField::keyPressEvent(QKeyEvent* event) {
    // The event only: what is typed (a password, a meeting code) stays out of the log.
    LQSDK_LOG(QStringLiteral("TextField keyDown"));
    // A false from the event delegate swallows the key. The mouse handlers below run QLineEdit
    // first instead, so there the delegate cannot hold a click back.
    if (m_eventDelegate && !m_eventDelegate->keyDown(this, event)) return;
    QLineEdit::keyPressEvent(event);
}

void QNBaseTextField::keyReleaseEvent(QKeyEvent* event) {
    if (m_eventDelegate && !m_eventDelegate->keyUp(this, event)) return;
    QLineEdit::keyReleaseEvent(event);
}

void QNBaseTextField::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (m_eventDelegate) m_eventDelegate->mouseDown(this, event);
}

void QNBaseTextField::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (m_eventDelegate) m_eventDelegate->mouseUp(this, event);
}
