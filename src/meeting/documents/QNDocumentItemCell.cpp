/*
 * Draws one row of the documents pane: a type icon, a name line, an owner line and a delete button
 * that fades in under the pointer. resetDocumentByDocID fills the row from the document manager
 * and remembers the id that the button's permission check and its notification use. The labels
 * stay hidden and serve as holders of text, font, colour and frame, which drawRect paints from.
 * Enter and leave, including those made up when the row is hidden, shown or moved to a window,
 * drive the highlight and the fades. One process-wide pointer remembers the last row entered so
 * that the next one can put it out.
 */
#include "meeting/documents/QNDocumentItemCell.h"

#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "meeting/MeetingNotificationNames.h"
#include "ui/QNAlertTextHelper.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNCoreAnimation.h"
#include "ui/QNPointerFollow.h"
#include "ui/QNStateButton.h"
#include "util/NSContorlUtility.h"
#include "util/QNColorConfig.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/QNScreenAdditions.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace {

constexpr double kIcon = 30;
constexpr double kMargin = 10;

// A QPointer, so it turns null by itself when the row is destroyed.
QPointer<QNDocumentItemCell>& litCell() {
    static QPointer<QNDocumentItemCell> cell;
    return cell;
}

QNDocumentItemCell::TextMeasure& measurer() {
    static QNDocumentItemCell::TextMeasure measure;
    return measure;
}

QColor scaled(const QColor& colour, float factor) {
    return QNColorConfig::colorToNSColor(QNColorConfig::getScaleColor(QNColorConfig::colorFromNSColor(colour), factor));
}

}  // namespace

QNDocumentItemCell* QNDocumentItemCell::mouserEnterCell() { return litCell().data(); }

void QNDocumentItemCell::setTextMeasure(TextMeasure measure) { measurer() = std::move(measure); }

// Layout and drawing both measure through here, so a function given to setTextMeasure changes
// frame heights and text rectangles together; without one the helper measures.
QSizeF QNDocumentItemCell::measureText(const QFont& font, const QString& text) {
    if (measurer()) return measurer()(font, text);
    return QNAlertTextHelper::textSizeWithAttrFont(font, text);
}

QNDocumentItemCell::QNDocumentItemCell(const QRectF& frame, QWidget* parent) : QNTableCellView(frame, parent) {
    setAttribute(Qt::WA_Hover);
    // The fonts must exist before the subviews: installAllSubviews copies them into the labels,
    // and its layout measures text with them.
    initAllVariable();
    installAllSubviews();
    // The row's highlight and 删除 follow the pointer itself: its icon and
    // labels pass their own enter and leave on to it, which would take the
    // pointer gliding over them as leaving the row.
    QNPointerFollow::instance().follow(this);
}

QNDocumentItemCell::~QNDocumentItemCell() {
    // Cleared by hand so that no one gets a half-destroyed row from mouserEnterCell while the base
    // destructors run.
    if (litCell() == this) litCell() = nullptr;
    if (m_deleteButton) m_deleteButton->stopAnimation();
}

void QNDocumentItemCell::initAllVariable() {
    m_docNameFont = NSContorlUtility::systemFont(12);
    m_docNameFont.setBold(true);
    m_ownerNameFont = NSContorlUtility::systemFont(11);
}

void QNDocumentItemCell::installAllSubviews() {
    if (isInit()) return;
    QNTableCellView::installAllSubviews();
    m_typeImage = new QNBaseView(QRectF(0, 0, kIcon, kIcon), this);
    m_typeImage->setIsImageScale(true);
    m_typeImage->setIsMouseEnabled(false);
    m_docNameLabel = new QNBaseLabel(QRectF(), this);
    m_docNameLabel->setFont(m_docNameFont);
    m_docNameLabel->setTextColor(QColor(51, 51, 51));
    m_docNameLabel->setNumberOfLines(1);
    m_docNameLabel->setTextAlignment(0);
    m_docNameLabel->setText(QLatin1String(""));
    // Hidden for good: the text is painted by drawRect, and a visible label would paint it a
    // second time.
    m_docNameLabel->hide();
    m_ownerNameLabel = new QNBaseLabel(QRectF(), this);
    m_ownerNameLabel->setFont(m_ownerNameFont);
    m_ownerNameLabel->setTextColor(QColor(102, 102, 102));
    m_ownerNameLabel->setNumberOfLines(1);
    m_ownerNameLabel->setTextAlignment(0);
    m_ownerNameLabel->setText(QLatin1String(""));
    m_ownerNameLabel->hide();
    installDeleteButton();
    // Laid out only now, because layoutAllSubviews checks the icon alone and then uses both labels
    // and the button.
    layoutAllSubviews();
}

void QNDocumentItemCell::installDeleteButton() {
    if (m_deleteButton) return;
    m_deleteButton = new QNStateButton(QRectF(0, 0, 40, 30), this);
    m_deleteButton->setTag(0);
    m_deleteButton->setXRadius(2);
    m_deleteButton->setYRadius(2);
    m_deleteButton->setIsDrawFill(true);
    m_deleteButton->setIsDrawStroke(true);
    m_deleteButton->setTitle(QString());
    m_deleteButton->setBaseTitle(QStringLiteral("删除"));
    m_deleteButton->setFontColor(QColor(238, 238, 238));
    m_deleteButton->setImagePosition(QNBaseButton::NSNoImage);
    const QColor base = deleteButtonColor();
    // The fill goes from the base colour scaled by 0.9 at rest, through the base colour under the
    // pointer, to 1.1 while pressed.
    m_deleteButton->setRectFill(scaled(base, 0.9f));
    m_deleteButton->setOverFill(base);
    m_deleteButton->setDownFill(scaled(base, 1.1f));
    m_deleteButton->setRectStroke(scaled(base, 0.9f));
    // The button is a child of this row and goes with it, so the captured pointer does not outlive
    // the row through the button.
    m_deleteButton->setTarget(this, [this](QNBaseButton* sender) { deleteDocumentItemPressed(sender); });
    m_deleteButton->hide();
}

void QNDocumentItemCell::layoutAllSubviews() {
    QNTableCellView::layoutAllSubviews();
    if (!m_typeImage) return;
    double w = bounds().width();
    const double h = bounds().height();
    if (std::isnan(w)) w = 10;
    const double iconY = ((h - 1) - kIcon) / 2 + 1;
    m_typeImage->setFrame(QRectF(kMargin, iconY, kIcon, kIcon));
    const double x = kMargin + kIcon + kMargin;
    // A row 300 wide leaves 300 - 50 - 20 = 230 for the text. A very narrow row would give a
    // negative width, so 10 is the least.
    const double lineW = std::max(10.0, w - x - kMargin - kMargin);
    // The height comes from a fixed sample mixing Chinese and Latin characters, so the lines keep
    // their place whatever the name is, even when it is empty.
    const double nameH = measureText(m_docNameFont, QStringLiteral("新建白板abc.123")).height();
    const double nameY = iconY + kIcon - nameH;
    m_docNameLabel->setFrame(QRectF(x, nameY, lineW, nameH));
    const double ownerH = measureText(m_ownerNameFont, QStringLiteral("主持人abc.123")).height();
    m_ownerNameLabel->setFrame(QRectF(x, nameY - ownerH - 2, lineW, ownerH));
    m_deleteButton->setFrame(QRectF(w - 40 - 20, ((h - 1) - 30) / 2, 40, 30));
}

void QNDocumentItemCell::setFrameSize(const QSizeF& size) {
    QNTableCellView::setFrameSize(size);
    layoutAllSubviews();
}

QString QNDocumentItemCell::resetDocumentByDocID(quint64 docID) {
    // Done first because the row may have shown another document before; whether the button is
    // visible is left to the enter and leave handlers.
    resetDeleteButtonState();
    const std::shared_ptr<VLDocDocument> document = VLDocManager::shareDocumentManager()->getDocument(docID);
    if (document) {
        m_docID = qint64(docID);
        setDocNameString(document->docName());
        setOwnerNameString(QString());
        setTypeImageSource(sourceWithType(document->docType()));
        return docNameString();
    }
    // With id 0 the row no longer refers to the document it showed before, so neither the
    // permission check nor a delete notification can name that one.
    m_docID = 0;
    setDocNameString(QStringLiteral("文档不存在"));
    setOwnerNameString(QString());
    setTypeImageSource(sourceWithType(0));
    return docNameString();
}

void QNDocumentItemCell::setDocNameString(const QString& text) {
    if (!m_docNameLabel) return;
    // A null text is stored as an empty one, so docNameString never hands back a null string once
    // the label exists.
    m_docNameLabel->setText(text.isNull() ? QString(QLatin1String("")) : text);
    update();
}

QString QNDocumentItemCell::docNameString() const { return m_docNameLabel ? m_docNameLabel->text() : QString(); }

void QNDocumentItemCell::setOwnerNameString(const QString&) {
    if (!m_ownerNameLabel) return;
    m_ownerNameLabel->setText(QLatin1String(""));
    update();
}

QString QNDocumentItemCell::ownerNameString() const { return m_ownerNameLabel ? m_ownerNameLabel->text() : QString(); }

bool QNDocumentItemCell::canShowDeleteDocumentButton() const {
    // Asked anew each time, so a right gained or lost while the row is on show counts at the next
    // enter or leave.
    return VLDocManager::shareDocumentManager()->canDeleteDocumentByDocID(quint64(m_docID));
}

void QNDocumentItemCell::fadeDeleteButton(double seconds, double alpha, bool shown) {
    if (!m_deleteButton) return;
    // Pointer in, out and in again gives fades 1, 2 and 3; when the first two finish they find
    // m_fade at 3 and leave the button alone.
    const quint64 fade = ++m_fade;
    m_fading = true;
    // The callbacks can run after the row or its button has been deleted, so they hold guarded
    // pointers instead of this.
    QPointer<QNDocumentItemCell> self(this);
    QPointer<QNStateButton> button(m_deleteButton);
    QNCoreAnimation::animateWithDuration(
        seconds, [button, alpha] { if (button) QNCoreAnimation::animateAlpha(button, alpha); },
        [self, button, fade, shown](bool) {
            // A fade begun after this one decides: pointer in, out and in
            // again within 0.3 s leaves the button shown.
            if (!self || self->m_fade != fade) return;
            self->m_fading = false;
            if (!button) return;
            // Hidden state changes only when the fade has ended: a fade out stays visible until
            // its alpha is down, and the button counts as hidden until a fade in is over.
            button->setHidden(!shown);
        });
}

void QNDocumentItemCell::showDeleteButtonView(QObject*) { fadeDeleteButton(0.1, 1.0, true); }

void QNDocumentItemCell::hideDeleteButtonView(QObject*) { fadeDeleteButton(0.3, 0.0, false); }

void QNDocumentItemCell::resetDeleteButtonState() {
    if (!m_deleteButton) return;
    m_deleteButton->setEnabled(true);
    m_deleteButton->stopAnimation();
}

void QNDocumentItemCell::deleteDocumentItemPressed(QNBaseButton*) {
    // Deletes nothing itself. The receiver gets the row as a plain QObject pointer, which does not
    // keep it alive, along with the id and row number as decimal strings.
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
        QString::fromLatin1(MeetingNotificationName::documentItemCellDeletePressed),
        QVariantMap{{QStringLiteral("docCell"), QVariant::fromValue(static_cast<QObject*>(this))},
                    {QStringLiteral("docID"), QString::number(m_docID)},
                    {QStringLiteral("docRow"), QString::number(m_rowIndex)}},
        std::nullopt, false);
}

QString QNDocumentItemCell::baseImageNameWithDocumentType(qint64 type) {
    switch (type) {
    case 1:
    case 10: return QStringLiteral("Document-type-ppt");
    case 2: return QStringLiteral("Document-type-word");
    case 3: return QStringLiteral("Document-type-txt");
    case 4: return QStringLiteral("Document-type-excel");
    case 5:
    case 6:
    case 8: return QStringLiteral("Document-type-jpg");
    case 7: return QStringLiteral("Document-type-pdf");
    case 9:
    case 16: return QStringLiteral("Document-type-flash");
    case 32: return QStringLiteral("Document-type-白板");
    // Also the icon of a missing document, for which resetDocumentByDocID passes type 0.
    default: return QStringLiteral("Document-type-未知");
    }
}

QString QNDocumentItemCell::imageNameWithType(qint64 type) const {
    QString name = baseImageNameWithDocumentType(type);
    QScreen* screen = nullptr;
    // A top-level widget has no window handle until its native window is created; the primary
    // screen decides for a row not yet on show.
    if (QWidget* top = window(); top && top->windowHandle()) screen = top->windowHandle()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen && QNScreenAdditions::isRetinaDisplayOfScreen(screen) == 1) name += QStringLiteral("@2x");
    return name;
}

QNImageSourcePtr QNDocumentItemCell::sourceWithType(qint64 type) const {
    const QString name = imageNameWithType(type);
    // The last argument follows from the name, so the two cannot disagree: type 7 on a Retina
    // screen loads "Document-type-pdf@2x" with true.
    return QNImageSource::sourceWithPath(QString(), name, QStringLiteral("png"), 0, name.contains(QLatin1String("@2x")));
}

void QNDocumentItemCell::setTypeImageSource(const QNImageSourcePtr& source) {
    // A null source clears the icon, so a reused row does not keep the picture of its former
    // document.
    if (m_typeImage) m_typeImage->setImageNormal(source ? source->imageDataWithIndex(0) : nullptr);
}

void QNDocumentItemCell::mouseEntered(QEvent* e) {
    // The event may be null, since viewDidUnhide and viewDidMoveToWindow call this without one.
    QNPointerFollow::instance().noteInside(this, true);
    QNTableCellView::mouseEntered(e);
    if (canShowDeleteDocumentButton()) showDeleteButtonView();
    setBackgroundColor(QApplication::palette().color(QPalette::Highlight));
    QNDocumentItemCell* before = litCell().data();
    // The earlier row may never have been told that the pointer left. The test against this keeps
    // a row entered twice from putting itself out.
    if (before && before != this) {
        before->hideDeleteButtonView();
        before->setBackgroundColor(QColor());
    }
    litCell() = this;
}

void QNDocumentItemCell::mouseExited(QEvent* e) {
    QNPointerFollow::instance().noteInside(this, false);
    QNTableCellView::mouseExited(e);
    // Either condition is enough. A visible button must go even if the right to delete was lost
    // meanwhile, and one still fading in counts as hidden, so the right to delete is what starts
    // the fade that overrides it.
    if ((m_deleteButton && !m_deleteButton->isHidden()) || canShowDeleteDocumentButton()) hideDeleteButtonView();
    // An invalid colour stands for no highlight. litCell() is left alone, so it still names this
    // row until another is entered.
    setBackgroundColor(QColor());
}

// A hidden row counts as left, so it does not come back highlighted unless viewDidUnhide finds the
// pointer over it.
void QNDocumentItemCell::viewDidHide() { mouseExited(nullptr); }

void QNDocumentItemCell::viewDidUnhide() {
    if (hitMouseInView()) mouseEntered(nullptr);
}

void QNDocumentItemCell::viewDidMoveToWindow() {
    // A row placed under a resting pointer lights up without waiting for a movement; elsewhere it
    // starts unlit.
    if (window() && hitMouseInView()) mouseEntered(nullptr);
    else mouseExited(nullptr);
}

void QNDocumentItemCell::drawRect(QPainter& painter, const QRectF& dirty) {
    QNTableCellView::drawRect(painter, dirty);
    if (bounds().isEmpty()) return;
    if (m_docNameLabel) drawTextWithFrame(painter, m_docNameLabel->frame(), m_docNameLabel);
    if (m_ownerNameLabel) drawTextWithFrame(painter, m_ownerNameLabel->frame(), m_ownerNameLabel);
}

// The text starts at the frame's left edge and is centred in height, never larger than the frame.
// In a frame at y 26, 230 wide and 15 high, a text of 300 by 14 gets width 230 and y = 26 + 7.5 -
// 7 = 26.5. A missing label or empty text gives an empty rectangle, which drawTextWithFrame takes
// as nothing to draw.
QRectF QNDocumentItemCell::textRectWithFrame(const QRectF& f, const QNBaseLabel* label) const {
    if (!label || label->text().isEmpty()) return {};
    const QSizeF size = measureText(label->font(), label->text());
    const double w = std::min(f.width(), size.width());
    const double h = std::min(f.height(), size.height());
    return QRectF(f.x(), f.y() + f.height() / 2 - h / 2, w, h);
}

void QNDocumentItemCell::drawTextWithFrame(QPainter& painter, const QRectF& f, const QNBaseLabel* label) const {
    const QRectF rect = textRectWithFrame(f, label);
    if (rect.isEmpty()) return;
    const QColor colour = label->textColor().isValid() ? label->textColor() : QColor(51, 51, 51);
    // Plain text on one line: whatever another participant named the file.
    const QString text = QFontMetricsF(label->font()).elidedText(label->text(), Qt::ElideRight, rect.width());
    // The text was cut to the rectangle's width beforehand, so a name too long for the line ends
    // in an ellipsis instead of running past it.
    drawTextUpright(painter, rect, text, label->font(), colour, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine));
}
