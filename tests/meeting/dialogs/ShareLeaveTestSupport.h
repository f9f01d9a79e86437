#pragma once
// Shared pieces of the share, strip, leave and about dialog tests: a
// parent window for modal runs, a step run inside a modal loop, grabs of a
// dialog's window saved as PNGs, and pixel counts.

#include "DialogTest.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace sharetest {

// Runs `step` once the modal loop that starts next is running.
inline void inModalLoop(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

// The window as drawn now (widget->grab(): tests share one X screen).
inline QImage grabWindow(QWidget* window) {
    if (!window) return QImage();
    window->repaint();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline bool savePng(const QImage& image, const char* name) {
    return image.save(QDir::current().filePath(QString::fromLatin1(name)), "PNG");
}

// Pixels of `rect` (clipped) whose colour is within `tolerance` of `colour`.
inline int pixelsNear(const QImage& image, const QRect& rect, const QColor& colour, int tolerance = 24) {
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - colour.red()) <= tolerance && std::abs(qGreen(p) - colour.green()) <= tolerance &&
                std::abs(qBlue(p) - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// Dark pixels (glyphs) inside `rect`.
inline int darkPixels(const QImage& image, const QRect& rect, int below = 140) {
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < below) ++n;
    return n;
}

// The rectangle of `widget` in its top-level window's coordinates.
inline QRect inWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

}  // namespace sharetest

// A dialog test with a shown parent window to run dialogs modally over.
class ShareLeaveTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        parent = std::make_unique<QWidget>();
        parent->resize(300, 200);
        parent->show();
    }
    void TearDown() override {
        parent.reset();
        DialogTest::TearDown();
    }
    std::unique_ptr<QWidget> parent;
};
