/*
 * Paints single controls into transparent images and reads pixels back, so that a control's look
 * is checked without a window on screen. Every test goes through render(), which gives straight
 * ARGB, and then compares pixels either through near(), which allows for small rounding
 * differences, or by alpha alone where nothing may be drawn. Each control is a child of a host
 * widget that is never shown.
 */
#include "UiTestSupport.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// The control alone on a transparent image (no window background).
QImage render(QWidget& widget) {
    // A new QImage holds undefined memory, so it must be filled before painting; otherwise the
    // alpha checks on untouched pixels would read garbage.
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Alpha counts like the colours: a clear pixel (0, 0, 0, 0) is not near opaque black, whose alpha
// is 255.
bool near(const QColor& a, const QColor& b, int tolerance = 8) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

}  // namespace

TEST(Render, ButtonStatesFillWithTheirLook) {
    QWidget host;
    host.resize(100, 50);
    auto* button = new QNBaseButton(QRectF(0, 0, 80, 30), &host);
    button->setIsDrawFill(true);
    button->setRectFill(QColor(200, 0, 0));
    button->setOverFill(QColor(0, 200, 0));
    button->setDownFill(QColor(0, 0, 200));
    button->setCheckFill(QColor(200, 200, 0));
    button->setDisableFill(QColor(90, 90, 90));
    const struct {
        const char* look;
        bool enabled;
        qint64 state;
        bool down, enter;
        QColor centre;
    } cases[] = {
        {"normal", true, 0, false, false, QColor(200, 0, 0)}, {"hover", true, 0, false, true, QColor(0, 200, 0)},
        {"pressed", true, 0, true, true, QColor(0, 0, 200)},  {"state on", true, 1, true, true, QColor(200, 200, 0)},
        {"disabled", false, 0, false, false, QColor(90, 90, 90)},
    };
    // Each row sets all four inputs, so nothing carries over from the row before. The rows also
    // fix the precedence: "pressed" has the pointer inside too and still takes the down colour,
    // and "state on" is pressed and hovered yet takes the check colour.
    for (const auto& c : cases) {
        button->setEnabled(c.enabled);
        button->setState(c.state);
        button->setIsMouseDown(c.down);
        button->setIsMouseEnter(c.enter);
        const QImage image = render(*button);
        EXPECT_TRUE(near(image.pixelColor(40, 15), c.centre)) << c.look;
        // The 4-point corners stay clear of the fill.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << c.look;
    }
}

TEST(Render, ImagesAreUprightAndShapesKeepTheirInsets) {
    QWidget host;
    auto* view = new QNBaseView(QRectF(0, 0, 40, 40), &host);
    view->setImageNormal(nk::uitest::twoToneImage(20, 20, Qt::red, Qt::blue));
    QImage image = render(*view);
    EXPECT_TRUE(near(image.pixelColor(20, 13), Qt::red)) << "the image's top row is drawn at the top";
    EXPECT_TRUE(near(image.pixelColor(20, 27), Qt::blue));

    // A wide outline insets the shape by its width; the edge stays clear.
    view->setImageNormal(nullptr);
    view->setIsDrawFill(true);
    view->setIsDrawStroke(true);
    view->setRectFill(Qt::green);
    view->setRectStroke(Qt::black);
    view->setRectStrokeWidth(3);
    view->setXRadius(5);
    view->setYRadius(5);
    image = render(*view);
    // With the shape inset by 3 and a 3-wide pen centred on its edge, the ink runs from 1.5 to
    // 4.5: row 0 is clear and row 3 is wholly black.
    EXPECT_EQ(image.pixelColor(20, 0).alpha(), 0);
    EXPECT_TRUE(near(image.pixelColor(20, 3), Qt::black));
    EXPECT_TRUE(near(image.pixelColor(20, 20), Qt::green));

    // Edge lines: the top line lies along the top of an unflipped view.
    auto* lined = new QNBaseView(QRectF(0, 0, 30, 20), &host);
    lined->setIsDrawLineTop(true);
    lined->setLineStroke(Qt::red);
    image = render(*lined);
    EXPECT_TRUE(near(image.pixelColor(15, 0), Qt::red));
    // The bottom row is checked as well, since a line drawn with y the wrong way up would land
    // there.
    EXPECT_EQ(image.pixelColor(15, 19).alpha(), 0);
}

TEST(Render, SteppedDialogButtonAndLabel) {
    QWidget host;
    auto* stepped = new MyStateButton(QRectF(0, 0, 80, 30), &host);
    QImage image = render(*stepped);
    EXPECT_TRUE(near(image.pixelColor(40, 15), QColor(254, 254, 254))) << "the near-white face";
    stepped->setIsDrawStepSpace(false);
    image = render(*stepped);
    EXPECT_EQ(image.pixelColor(40, 15).alpha(), 0) << "the base look draws nothing by default";

    auto* label = new QNBaseLabel(QRectF(0, 0, 120, 30), &host);
    label->setText("WWWWWW");
    label->setTextColor(Qt::blue);
    label->setTextAlignment(2);
    image = render(*label);
    // The bounds start inverted so that the first inked pixel replaces both.
    int inked = 0, left = 120, right = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (image.pixelColor(x, y).alpha() > 128) {
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Without ink the bounds would stay 120 and 0, whose middle is 60 and would pass the centring
    // check below; this count rules that out.
    EXPECT_GT(inked, 20);
    EXPECT_NEAR((left + right) / 2.0, 60, 4) << "centred text";
    label->setText(QString());
    image = render(*label);
    EXPECT_EQ(image.pixelColor(60, 15).alpha(), 0) << "an empty label is transparent";
}
