#pragma once
// Our own preview of an image file, in place of handing the file to another
// program (a pasted or received name would then be launched). Only a file
// the image reader recognises, within a size limit, is shown; anything else
// shows nothing. One window at a time. Main thread.

#include <QImage>
#include <QString>
#include <QWidget>

class QNImagePreviewWindow : public QWidget {
    Q_OBJECT

public:
    // Pixels a previewed image may have at most (a 64-megabyte bitmap).
    static constexpr qint64 kMaxPixels = 16 * 1024 * 1024;

    // The image of `path`, or null for a missing, unreadable or too large file.
    static QImage readImageFile(const QString& path);
    // Shows the image of `path` in the preview window; null when nothing can be shown.
    static QNImagePreviewWindow* showImageFile(const QString& path);
    static QNImagePreviewWindow* current();

    QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit QNImagePreviewWindow(const QImage& image);
    QImage m_image;
};
