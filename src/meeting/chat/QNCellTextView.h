#pragma once
// The body of a chat row and of the chat preview: a read-only text view over
// a message's body document, selectable and copyable, on a clear background,
// without frame, margin or scrollers, so that the body wraps exactly as it
// was measured. Main thread.

#include <QTextEdit>
#include <memory>

class QTextDocument;

class QNCellTextView : public QTextEdit {
    Q_OBJECT

public:
    explicit QNCellTextView(const QRect& frame = QRect(), QWidget* parent = nullptr);

    // Shows `document` (owned from now on; null shows nothing).
    void setBodyDocument(std::unique_ptr<QTextDocument> document);
    QTextDocument* bodyDocument() const { return m_document.get(); }

private:
    std::unique_ptr<QTextDocument> m_document;
};
