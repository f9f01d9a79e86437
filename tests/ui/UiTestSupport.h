#pragma once
// Small helpers of the control tests: images of a known size and colour,
// and a shown, active top-level window to host controls.

#include "ui/QNImageData.h"

#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace nk::uitest {

inline QNImageDataPtr solidImage(int w, int h, const QColor& colour = Qt::red) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return QNImageData::imageDataWithImage(image);
}

// Top half `top`, bottom half `bottom`: shows whether an image is drawn upright.
inline QNImageDataPtr twoToneImage(int w, int h, const QColor& top, const QColor& bottom) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixelColor(x, y, y < h / 2 ? top : bottom);
    return QNImageData::imageDataWithImage(image);
}

// A plain window, shown and active, for controls that test the active window.
struct HostWindow {
    QWidget window;
    explicit HostWindow(int w = 200, int h = 120) {
        window.resize(w, h);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
    }
};

}  // namespace nk::uitest
