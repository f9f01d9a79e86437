/*
 * Decodes an image file and shows it in a single window that destroys itself on close. The file is
 * read before the earlier preview is touched, so a failed read leaves that preview on screen. The
 * picture is fitted anew at each paint, and the window size need not keep its proportions.
 */
#include "QNImagePreviewWindow.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

// A QPointer turns null by itself when the window is closed and deleted, so neither current() nor
// the delete in showImageFile can meet a dangling pointer.
QPointer<QNImagePreviewWindow>& shown() {
    static QPointer<QNImagePreviewWindow> window;
    return window;
}

}  // namespace

QImage QNImagePreviewWindow::readImageFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // A format that cannot tell its size before decoding gives an invalid one and is refused. 4096
    // × 4096 is exactly the limit and passes; qint64 keeps the product from overflowing.
    const QSize size = reader.size();
    // The declared size decides before any pixel is decoded.
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPixels) return {};
    return reader.read();
}

QNImagePreviewWindow* QNImagePreviewWindow::showImageFile(const QString& path) {
    const QImage image = readImageFile(path);
    if (image.isNull()) return nullptr;
    delete shown().data();
    auto* window = new QNImagePreviewWindow(image);
    shown() = window;
    window->show();
    window->raise();
    return window;
}

QNImagePreviewWindow* QNImagePreviewWindow::current() { return shown().data(); }

QNImagePreviewWindow::QNImagePreviewWindow(const QImage& image) : m_image(image) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("预览"));
    QSize size = image.size();
    // The bound works on each side alone: with 1920 × 1040 available, a 3000 × 500 image gets a
    // 1536 × 500 window.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.8);
    resize(size.expandedTo(QSize(120, 80)));
}

void QNImagePreviewWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(40, 40, 40));
    // Shrinks but never enlarges: a 100 × 50 image in a 400 × 400 window scales to 400 × 200, then
    // is bounded back to 100 × 50.
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio).boundedTo(m_image.size());
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_image);
}

void QNImagePreviewWindow::keyPressEvent(QKeyEvent* event) {
    // Every key is the preview's: Escape and Space close it, as a quick look does.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Space) close();
    event->accept();
}
