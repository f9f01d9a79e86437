/*
 * Draws a menu row as one line of text over a background that is highlighted while the mouse is on
 * it. The text, font, colour and alignment live in a hidden label, and drawRect paints from that
 * label instead of showing it. Mouse, visibility and window changes all end in light() or
 * putOut(). Those two share one process-wide pointer to the lit cell, which is how lighting one
 * cell puts out the one before.
 */
#include "QNDocSelectMenuCell.h"

#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "util/NSContorlUtility.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

namespace {

constexpr double kMargin = 10;

// A QPointer, so a destroyed cell reads as null instead of dangling.
QPointer<QNDocSelectMenuCell>& litCell() {
    static QPointer<QNDocSelectMenuCell> cell;
    return cell;
}

QColor grey02() { return QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f); }

}  // namespace

QNDocSelectMenuCell* QNDocSelectMenuCell::mouserEnterCell() { return litCell().data(); }

// Read from the palette at each call, so a changed palette shows the next time a cell lights.
QColor QNDocSelectMenuCell::selectedMenuItemColor() { return QApplication::palette().color(QPalette::Highlight); }

QNDocSelectMenuCell::QNDocSelectMenuCell(const QRectF& frame, QWidget* parent) : QNTableCellView(frame, parent) {
    setAttribute(Qt::WA_Hover);
    installSeparatorLine();
    installAllSubviews();
}

QNDocSelectMenuCell::~QNDocSelectMenuCell() {
    // The QPointer would empty itself only once the base destructors run; clearing it here keeps a
    // half-destroyed cell from being handed out.
    if (litCell() == this) litCell() = nullptr;
}

void QNDocSelectMenuCell::installSeparatorLine() {
    if (m_separatorLine) return;
    m_separatorLine = new QNBaseView(QRectF(0, 0, frame().width(), 1), this);
    m_separatorLine->setIsDrawFill(true);
    m_separatorLine->setRectFill(QColor(196, 194, 200));
    m_separatorLine->setXRadius(0);
    m_separatorLine->setYRadius(0);
    m_separatorLine->hide();
}

void QNDocSelectMenuCell::installAllSubviews() {
    if (isInit()) return;
    QNTableCellView::installAllSubviews();
    m_selectImage = new QNBaseView(QRectF(), this);
    m_selectImage->setIsImageScale(true);
    m_selectImage->setIsMouseEnabled(false);
    m_selectImage->hide();
    m_selectLabel = new QNBaseLabel(QRectF(), this);
    m_selectLabel->setFont(NSContorlUtility::systemFont(13));
    m_selectLabel->setTextColor(grey02());
    m_selectLabel->setNumberOfLines(1);
    m_selectLabel->setText(QLatin1String(""));
    // 2 is centred, as textRectWithFrame reads it.
    m_selectLabel->setTextAlignment(2);
    // Stays hidden: drawRect paints this text, and a visible label would paint it a second time.
    m_selectLabel->hide();
    layoutAllSubviews();
}

void QNDocSelectMenuCell::layoutAllSubviews() {
    QNTableCellView::layoutAllSubviews();
    // Layout can run before the subviews are made. The label is created after the image, so
    // testing it covers both.
    if (!m_selectLabel) return;
    const double W = frame().width(), H = frame().height();
    // Both are centred vertically: in a row 28 high the image sits at y = 6 and the label at y =
    // 4.
    m_selectImage->setFrame(QRectF(kMargin, (H - 16) / 2, 16, 16));
    m_selectLabel->setFrame(QRectF(kMargin, (H - 20) / 2, W - 2 * kMargin, 20));
}

void QNDocSelectMenuCell::setFrameSize(const QSizeF& size) {
    QNTableCellView::setFrameSize(size);
    layoutAllSubviews();
}

QString QNDocSelectMenuCell::selectLabelString() const { return m_selectLabel ? m_selectLabel->text() : QString(); }

void QNDocSelectMenuCell::setSelectLabelString(const QString& text) {
    if (!m_selectLabel) return;
    m_selectLabel->setText(text.isNull() ? QString(QLatin1String("")) : text);
    // The label is hidden, so the cell itself has to be repainted for the new text to appear.
    update();
}

void QNDocSelectMenuCell::light() {
    setBackgroundColor(selectedMenuItemColor());
    QNDocSelectMenuCell* before = litCell().data();
    // A cell that is already lit must not clear the colour it has just set.
    if (before && before != this) {
        before->setBackgroundColor(QColor());
        litCell() = nullptr;
    }
    litCell() = this;
}

void QNDocSelectMenuCell::putOut() {
    setBackgroundColor(QColor());
    // If another cell lit up before this one got its exit event, the shared pointer already names
    // that cell and must stay.
    if (litCell() == this) litCell() = nullptr;
}

void QNDocSelectMenuCell::mouseEntered(QEvent* e) {
    QNTableCellView::mouseEntered(e);
    light();
}

void QNDocSelectMenuCell::mouseExited(QEvent* e) {
    QNTableCellView::mouseExited(e);
    putOut();
}

// Takes the exit path, so a hidden cell does not come back still highlighted. The event is null
// here and is passed on to the base handler.
void QNDocSelectMenuCell::viewDidHide() { mouseExited(nullptr); }

void QNDocSelectMenuCell::viewDidUnhide() {
    if (hitMouseInView()) mouseEntered(nullptr);
}

void QNDocSelectMenuCell::viewDidMoveToWindow() {
    // The highlight is decided anew from where the mouse is now, whatever it was in the previous
    // window.
    if (window() && hitMouseInView()) mouseEntered(nullptr);
    else mouseExited(nullptr);
}

void QNDocSelectMenuCell::drawRect(QPainter& painter, const QRectF& dirty) {
    QNTableCellView::drawRect(painter, dirty);
    if (bounds().isEmpty()) return;
    drawTextWithFrame(painter, m_selectLabel ? m_selectLabel->frame() : QRectF(), m_selectLabel);
}

// Gives the rectangle for the text, or an empty one when there is nothing to draw, which
// drawTextWithFrame takes as a reason to stop.
QRectF QNDocSelectMenuCell::textRectWithFrame(const QRectF& f, const QNBaseLabel* label) const {
    if (!label || label->text().isEmpty()) return {};
    const QFont font = label->font();
    const QSizeF size = QFontMetricsF(font).size(Qt::TextSingleLine, label->text());
    const double w = size.width(), h = size.height();
    const double y = f.center().y() - h / 2;
    switch (m_selectLabel ? m_selectLabel->textAlignment() : 2) {
    // Centred text keeps its full width even beyond the frame. With a frame from x = 10, 180 wide,
    // and text 60 wide, x is 100 - 30 - 2 = 68.
    case 2: return QRectF(f.center().x() - w / 2 - 2, y, w, h);
    case 0: return QRectF(f.x(), y, std::min(f.width(), w), std::min(f.height(), h));
    case 1: return QRectF(f.width() - w, y, std::min(f.width(), w), std::min(f.height(), h));
    default: return {};
    }
}

void QNDocSelectMenuCell::drawTextWithFrame(QPainter& painter, const QRectF& f, const QNBaseLabel* label) const {
    const QRectF rect = textRectWithFrame(f, label);
    if (rect.isEmpty()) return;
    const QColor colour = label->textColor().isValid() ? label->textColor() : grey02();
    const bool centred = !m_selectLabel || m_selectLabel->textAlignment() == 2;
    // Only text that is not centred is elided, since its rectangle is limited to the frame: text
    // 260 wide in a frame of 180 is cut to 180.
    const QString text = centred ? label->text()
                                 : QFontMetricsF(label->font()).elidedText(label->text(), Qt::ElideRight, rect.width());
    drawTextUpright(painter, rect, text, label->font(), colour, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip));
}
