#pragma once
// An editable rich-text view with inline images: a clicked image is framed
// in black, a double-clicked one opens in our own preview window (never in
// another program), links found by an optional detector are marked after
// each edit, and the selection can be written as plain text with our own
// element list ("QNAttributeStringType"). Main thread.

#include <QRectF>
#include <QRegularExpression>
#include <QTextEdit>
#include <optional>

class QMimeData;

class QNRichTextView : public QTextEdit {
    Q_OBJECT

public:
    static constexpr const char* kElementListType = "QNAttributeStringType";
    // Element kinds of the list.
    enum : int { kElementImageName = 1, kElementImageIcon = 5, kElementText = 11 };
    static constexpr int kMaxImageSide = 512;

    explicit QNRichTextView(const QRect& frame = QRect(), QWidget* parent = nullptr);

    QRectF imageRect() const { return m_imageRect; }
    QString getSelectedImagePath() const { return m_selectedImagePath; }
    // Links are what the pattern matches; none: no link marking.
    void setDataDetector(const std::optional<QRegularExpression>& detector) { m_dataDetector = detector; }

    // Each side capped at 512 on its own; the same image when within.
    static QImage scaleImage(const QImage& image);
    // Frames the image at `position` (a character index); false when none is there.
    bool clickedOnImageAt(int position);
    // Clears the frame and previews the image at `position`.
    void doubleClickedOnImageAt(int position);
    // The selection as text and element list.
    void writeToPasteboard(QMimeData* pasteboard) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int imagePositionAt(const QPoint& viewportPoint) const;
    QRectF imageRectAt(int position) const;
    void markLinks();

    QRectF m_imageRect;
    QString m_selectedImagePath;
    std::optional<QRegularExpression> m_dataDetector;
    bool m_marking = false;
};
