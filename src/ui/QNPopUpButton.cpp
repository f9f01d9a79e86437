/*
 * A combo box that leaves its drawing to m_cell and keeps a fractional frame beside the widget's
 * whole-pixel geometry. Frame changes and resizes both end by laying out the cell's interior
 * again. Painting and opening each have two paths: a set face replaces the current item's title
 * and icon, and a pull-down menu replaces the list.
 */
#include "QNPopUpButton.h"

#include "platform/Geometry.h"
#include "platform/NotificationCenter.h"
#include "platform/QNCheckFloat.h"
#include "ui/QNViewGeometry.h"

#include <QMenu>
#include <QPainter>
#include <QPointer>

QNPopUpButton::QNPopUpButton(const QRectF& frame, QWidget* parent) : QComboBox(parent) {
    m_frame = QNCheckFloat::errorRect(frame) ? QRectF() : frame;
    setGeometry(nk::ui::toPixelRect(nk::ui::qtRectForFrame(parentWidget(), m_frame)));
    setFrame(m_frame);
}

void QNPopUpButton::setFrame(const QRectF& frame) {
    if (!nk::geometry::acceptFrame(frame)) return;
    // Stored before setGeometry, since the resize event compares the widget's size with m_frame.
    m_frame = frame;
    setGeometry(nk::ui::toPixelRect(nk::ui::qtRectForFrame(parentWidget(), m_frame)));
    m_cell.updateSubviewsWithFrame(QNPopUpButtonCell::interiorFrame(bounds()), this);
}

void QNPopUpButton::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    // Smaller differences count as pixel rounding: a frame 100.4 wide on a 100 pixel widget stays
    // 100.4, while a widget 102 wide replaces the size.
    if (std::abs(width() - m_frame.width()) >= 1.0 || std::abs(height() - m_frame.height()) >= 1.0)
        m_frame.setSize(QSizeF(width(), height()));
    m_cell.updateSubviewsWithFrame(QNPopUpButtonCell::interiorFrame(bounds()), this);
}

void QNPopUpButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Turns the y axis upward for the cell: in a button 20 high, y 0 lands on the bottom edge and
    // y 20 on the top.
    painter.translate(0, height());
    painter.scale(1, -1);
    m_cell.parentEnabled = isEnabled();
    if (m_hasFace) {
        m_cell.image = m_faceImage;
        m_cell.drawWithFrame(painter, this, bounds(), m_faceTitle, false);
        return;
    }
    const QVariant icon = currentData(Qt::DecorationRole);
    m_cell.image = icon.canConvert<QImage>() ? icon.value<QImage>() : QImage();
    m_cell.drawWithFrame(painter, this, bounds(), currentText(), false);
}

void QNPopUpButton::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    m_cell.isCellFocus = true;
}

void QNPopUpButton::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    m_cell.isCellFocus = false;
}

void QNPopUpButton::showPopup() {
    // An observer may also delete the button, so this is tested before any member is read.
    QPointer<QNPopUpButton> self(this);
    nk::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(kWillPopUpNotification),
        QVariantMap{{QStringLiteral("sender"), QVariant::fromValue(static_cast<QObject*>(this))}});
    // An observer may rebuild the items; the list opens over what is there then.
    if (!self) return;
    if (QMenu* menu = m_pullDownMenu.data()) {
        // The menu opens under the button (above it for another edge) and
        // runs on its own; the button shows its face meanwhile.
        const QPoint at = m_preferredEdge == 1 ? mapToGlobal(QPoint(0, height())) : mapToGlobal(QPoint(0, 0));
        menu->popup(at);
        return;
    }
    QComboBox::showPopup();
}

void QNPopUpButton::setFace(const QString& title, const QImage& image) {
    // A flag of its own lets an empty title with a null image still count as a face.
    m_hasFace = true;
    m_faceTitle = title;
    m_faceImage = image;
    update();
}

void QNPopUpButton::clearFace() {
    m_hasFace = false;
    m_faceTitle.clear();
    m_faceImage = QImage();
    update();
}
