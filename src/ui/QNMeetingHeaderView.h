#pragma once
// The title bar of our frameless dialog and chat windows: a bar with
// rounded top corners in the window's colour (or a picture hanging from its
// top edge), the window's title in the middle, a close button at the left
// end and room for a left and a right accessory view. Pressing the bar
// hands the window's move to the window manager. Unflipped. Main thread.

#include "ui/QNFrameWidget.h"
#include "ui/QNImageData.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>

class QNBaseButton;

class QNMeetingHeaderView : public QNFrameWidget {
    Q_OBJECT

public:
    explicit QNMeetingHeaderView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    bool drawTitle = true;
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& c) { m_backgroundColor = c; update(); }
    QWidget* leftView() const { return m_leftView.data(); }
    void setLeftView(QWidget* v) { m_leftView = v; }
    QWidget* rightView() const { return m_rightView.data(); }
    void setRightView(QWidget* v) { m_rightView = v; }
    QNImageDataPtr backgroundData;
    QNBaseButton* closeButton() const { return m_closeButton; }

    // Places the accessory views at the two ends, vertically centred.
    void layoutAllSubviews() override;
    // Where the picture is drawn: the bar's width, hanging from the top.
    QRectF backgroundImageRect() const;
    QPainterPath barPath() const;
    void drawRect(QPainter& painter, const QRectF& dirty) override;
    void drawShowTitleInRectangle(QPainter& painter, const QRectF& rect);

    void mouseDown(QMouseEvent* e) override;

private:
    QColor m_backgroundColor;
    QPointer<QWidget> m_leftView, m_rightView;
    QNBaseButton* m_closeButton = nullptr;
};
