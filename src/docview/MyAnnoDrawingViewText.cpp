// The text tool: a click opens a text box at the click, the user types into
// it, and the next click sends the text with its rectangle on the page (a
// click while the box is empty moves the box instead). A refused send keeps
// the box open with its text, so that nothing typed is lost.

#include "docview/DocViewDefaultsKeys.h"
#include "docview/MyAnnoDrawingView.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "records/MeetingCenterQueries.h"
#include "ui/MyTextView.h"
#include "util/NSContorlUtility.h"
#include "util/ValueConversions.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

constexpr double kBoxWidth = 120.0;
constexpr double kBoxHeight = 80.0;
constexpr double kBoxLeft = 4.0;  // left of the click; the text's inset too
constexpr double kBoxTop = 8.0;   // above the click
constexpr double kWidthMargin = 10.0;

VLColor toVLColor(const QColor& colour) { return VLColor{colour.redF(), colour.greenF(), colour.blueF(), 1.0}; }

// The colour over the box's whole text and for what is typed next.
void colourBox(MyTextView* box, const QColor& colour) {
    QTextCursor all(box->document());
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(colour);
    all.mergeCharFormat(format);
    box->setTextColor(colour);
}

}  // namespace

void MyAnnoDrawingView::annoTextOnMouseDown(QMouseEvent* event) {
    if (m_inputView && !m_inputView->toPlainText().isEmpty()) commitTextBox();
    else openTextBox(convertViewPoint(event));
}

void MyAnnoDrawingView::openTextBox(QPointF click) {
    m_annoText.reset();
    closeInputView();
    const QString sizeKey = QString::fromLatin1(nk::docview::kAnnoTextFontSize);
    const QColor colour = colorUserDefaults(QString::fromLatin1(nk::docview::kAnnoTextColor));
    const quint8 size = savedLineSize(sizeKey, m_fontSize);
    const QRectF frame(click.x() - kBoxLeft, click.y() - kBoxHeight + kBoxTop, kBoxWidth, kBoxHeight);
    auto* box = new MyTextView(toQt(frame), this);
    box->setFont(NSContorlUtility::systemFont(size + 1));
    colourBox(box, colour);
    box->show();
    box->raise();
    box->setFocus(Qt::MouseFocusReason);
    m_inputView = box;
    m_inputFrame = frame;
    m_inputPlacedSize = box->size();
    auto text = std::make_shared<VLAnnoText>();
    text->setAnnoID(0);
    text->setAddBySelf(true);
    text->setType(VLAnnoBase::kTypeText);
    if (m_editPage) {
        text->setDocID(m_editPage->docID());
        text->setPageID(m_editPage->pageID());
    }
    if (text->ownerID() == 0) text->setOwnerID(MeetingCenterQueries::current().myUserID());
    m_annoText = text;
    m_textPage = m_editPage;
}

void MyAnnoDrawingView::commitTextBox() {
    const std::shared_ptr<VLAnnoText> text = m_annoText;
    if (!m_editPage || !text) {
        closeInputView();
        m_initiativeTool.reset();
        m_annoText.reset();
        return;
    }
    text->setFontSize(savedLineSize(QString::fromLatin1(nk::docview::kAnnoTextFontSize), m_fontSize));
    text->setTextColor(toVLColor(colorUserDefaults(QString::fromLatin1(nk::docview::kAnnoTextColor))));
    // The box in the overlay's terms (y up) as placed, its top-left corner
    // kept; it may have grown to the right and downward while typing.
    const QSize grown = m_inputView->size() - m_inputPlacedSize;
    const double width = m_inputFrame.width() + std::max(0, grown.width());
    const double height = m_inputFrame.height() + std::max(0, grown.height());
    const QRectF f(m_inputFrame.x(), m_inputFrame.y() + m_inputFrame.height() - height, width, height);
    const QPointF origin(f.x() + kBoxLeft + 0.5, f.y() + f.height() + 0.5);
    const QString typed = m_inputView->toPlainText();
    text->setText(typed);
    const QPointF end(origin.x() + currentTextWidth(typed), f.y() + f.height() - currentTextHeight(typed));
    const QPointF start = pagePointOf(origin), stop = pagePointOf(end);
    text->setRect(QRectF(start.x(), start.y(), stop.x() - start.x(), stop.y() - start.y()));
    text->setAnnoID(0);
    text->setAddBySelf(true);
    m_initiativeTool.reset();
    const qint64 id = VLDocManager::shareDocumentManager()->addAnnotation(text, text->docID(), text->pageID());
    if (id == -1) return;  // the box stays with its text
    text->setAnnoID(id);
    text->setDeletePtr(false);
    // The page the box was opened on, which need not be the one shown now.
    const Page page = m_textPage ? m_textPage : m_editPage;
    insertMine(text, page);
    if (page == m_docPage) {
        drawWithAnno(text);
        updateDrawCacheImage();
    }
    update();
    closeInputView();
    m_annoText.reset();
}

void MyAnnoDrawingView::closeInputView() {
    if (m_inputView) {
        MyTextView* box = m_inputView;
        m_inputView = nullptr;
        box->hide();
        box->deleteLater();
    }
    m_textPage.reset();
}

double MyAnnoDrawingView::currentTextWidth(const QString& text) const {
    const QFontMetricsF metrics(NSContorlUtility::systemFont(m_fontSize));
    double widest = 0.0;
    for (const QString& line : text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest + kWidthMargin;
}

double MyAnnoDrawingView::currentTextHeight(const QString&) const {
    if (!m_inputView) return 0.0;
    const QTextDocument* document = m_inputView->document();
    return std::max(0.0, document->size().height() - 2 * document->documentMargin());
}

void MyAnnoDrawingView::selectTextColor() {
    if (!m_inputView) return;
    QTextCursor all(m_inputView->document());
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(NSContorlUtility::systemFont(m_fontSize));
    format.setForeground(m_fontColor);
    all.mergeCharFormat(format);
    m_inputView->setCurrentCharFormat(format);
}

void MyAnnoDrawingView::penSelectViewColorItemPressed(const QVariantMap& object) {
    if (longLongValue(object.value(QStringLiteral("selectForTag"))) != kToolText) return;
    const QColor colour = colorUserDefaults(QString::fromLatin1(nk::docview::kAnnoTextColor));
    if (m_annoText) m_annoText->setTextColor(toVLColor(colour));
    if (m_inputView) colourBox(m_inputView, colour);
}

void MyAnnoDrawingView::penSelectViewMenuItemSelector(const QVariantMap& object) {
    if (longLongValue(object.value(QStringLiteral("selectForTag"))) != kToolText) return;
    const QString sizeKey = QString::fromLatin1(nk::docview::kAnnoTextFontSize);
    qint64 size = longLongValue(object.value(QStringLiteral("selectTextFontSize")));
    if (size == 0) size = integerUserDefaults(sizeKey);
    if (size == 0) size = qint64(m_fontSize);
    if (m_annoText) m_annoText->setFontSize(savedLineSize(sizeKey, m_fontSize));
    if (m_inputView) m_inputView->setFont(NSContorlUtility::systemFont(double(std::clamp<qint64>(size, 1, kMaxLineSize) + 1)));
}
