#pragma once
// The title row at the top of our menus: a grey 13-point caption kept
// `leftContainer` points from each side, vertically centred. Mouse events
// pass through it. Main thread.

#include "ui/QNView.h"

class QNBaseLabel;

class MyMenuTitleView : public QNView {
    Q_OBJECT

public:
    explicit MyMenuTitleView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void initVariable() override;
    void installAllSubviews() override;
    void layoutAllSubviews() override;

    double leftContainer() const { return m_leftContainer; }
    void setLeftContainer(double margin) { m_leftContainer = margin; }
    QNBaseLabel* labelTitle() const { return m_labelTitle; }
    QRectF captionFrame() const;

private:
    double m_leftContainer = 10;
    QNBaseLabel* m_labelTitle = nullptr;
};
