#include "MyMenuTitleView.h"

#include "ui/QNBaseLabel.h"
#include "util/NSContorlUtility.h"

MyMenuTitleView::MyMenuTitleView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    MyMenuTitleView::initVariable();
    setIsMouseEnabled(false);
    setWantsLayer(true);
    MyMenuTitleView::installAllSubviews();
}

void MyMenuTitleView::initVariable() {
    QNView::initVariable();
    m_leftContainer = 10;
}

QRectF MyMenuTitleView::captionFrame() const {
    const QRectF b = bounds();
    return QRectF(m_leftContainer, (b.height() - 20) * 0.5, b.width() - 2 * m_leftContainer, 20);
}

void MyMenuTitleView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_labelTitle = new QNBaseLabel(captionFrame(), this);
    m_labelTitle->setFont(NSContorlUtility::systemFont(13));
    m_labelTitle->setTextColor(QColor::fromRgbF(0.4f, 0.4f, 0.4f, 1.0f));
    m_labelTitle->setTextAlignment(0);
}

void MyMenuTitleView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    if (m_labelTitle) m_labelTitle->setFrame(captionFrame());
}
