#pragma once
// A drawable view that can shade any of its four edges, with a gradient
// band (shadow colour on the inner side, the fill or white on the edge) or
// with an edge image tiled along it. The shading lies over the base's
// drawing. Unflipped (y up). Main thread.

#include "ui/QNBaseView.h"

#include <QList>

class MyBaseView : public QNBaseView {
    Q_OBJECT

public:
    enum Edge { Top = 0, Left = 1, Right = 2, Bottom = 3 };

    explicit MyBaseView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void initVariable() override;

    bool isShadow(Edge e) const { return m_shadow[e]; }
    void setIsShadow(Edge e, bool on) { m_shadow[e] = on; }
    bool isImageShadowMode() const { return m_imageMode; }
    void setIsImageShadowMode(bool on) { m_imageMode = on; }
    double shadowSize(Edge e) const { return m_size[e]; }
    void setShadowSize(Edge e, double s) { m_size[e] = s; }
    void setShadowColor(Edge e, const QColor& c) { m_colour[e] = c; }
    double shadowBlurRadius(Edge e) const { return m_radius[e]; }
    void setShadowBlurRadius(Edge e, double r) { m_radius[e] = r; }
    void setShadowImage(Edge e, QNImageDataPtr image) { m_image[e] = std::move(image); }
    QNImageDataPtr shadowImage(Edge e) const { return m_image[e]; }

    // The band of an edge and its outline (corners on the view's edge rounded).
    QRectF shadowBand(Edge e) const;
    QPainterPath shadowBandPath(Edge e) const;
    // The tile origins of an edge's image (loaded on first use); empty when
    // the edge draws nothing.
    QList<QPointF> tileOrigins(Edge e);

    void drawRect(QPainter& painter, const QRectF& dirty) override;
    void drawRectShadowLine(QPainter& painter);
    void drawRectShadowImage(QPainter& painter);

private:
    bool m_shadow[4] = {false, false, false, false};
    bool m_imageMode = false;
    double m_size[4] = {1, 1, 1, 1};
    QColor m_colour[4];
    double m_radius[4] = {1, 1, 1, 1};
    QNImageDataPtr m_image[4];
};
