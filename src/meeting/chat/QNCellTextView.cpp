/*
 * Strips the text editor down to bare selectable text, and swaps message documents in while
 * holding ownership of the one on show.
 */
#include "QNCellTextView.h"

#include <QTextDocument>

QNCellTextView::QNCellTextView(const QRect& frame, QWidget* parent) : QTextEdit(parent) {
    setGeometry(frame);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    document()->setDocumentMargin(0);
}

void QNCellTextView::setBodyDocument(std::unique_ptr<QTextDocument> document) {
    if (!document) document = std::make_unique<QTextDocument>();
    // QTextDocument starts with a margin of its own, so each new document must be zeroed again.
    document->setDocumentMargin(0);
    setDocument(document.get());
    // This move frees the previous document, so the editor must already have been switched to the
    // new one.
    m_document = std::move(document);
}
