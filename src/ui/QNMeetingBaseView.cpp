/*
 * Lays out a dialog in three stacked bands and turns its buttons and closing keys into a return
 * code and a closed window. The constructor sets colour, focus and defaults but builds no
 * subviews, so installAllSubviews() has to run afterwards. Buttons and keys both go through the
 * virtual press handlers, so a subclass that overrides one catches both ways in.
 */
#include "QNMeetingBaseView.h"

#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"

#include <QKeyEvent>
#include <QPalette>

namespace {

QColor deviceGrey(int v) { return QColor(v, v, v); }

// Makes a flat light grey strip with one darker edge. The title bar asks for the lower edge and
// the tools row for the upper, so both lines face the content.
QNBaseView* bar(QWidget* parent, bool lineTop) {
    auto* v = new QNBaseView(QRectF(), parent);
    v->setXRadius(0);
    v->setYRadius(0);
    v->setRectFill(deviceGrey(246));
    v->setIsDrawFill(true);
    v->setLineStroke(deviceGrey(208));
    if (lineTop) v->setIsDrawLineTop(true);
    else v->setIsDrawLineBottom(true);
    return v;
}

}  // namespace

QNMeetingBaseView::QNMeetingBaseView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    leftContainer = 30.0;
    isActionKeyDownEvent = true;
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(254, 254, 254));
    setPalette(palette);
}

void QNMeetingBaseView::initAllVariable() {
    QNView::initVariable();
    isActionKeyDownEvent = true;
}

void QNMeetingBaseView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_titleContainer = bar(this, false);
    m_toolsContainer = bar(this, true);
    m_containerView = new QNBaseView(QRectF(), this);
    // viewTitleString() is read here and not in the constructor, where a virtual call would miss a
    // subclass's title.
    m_labelTitle = MyCommonView::titleLabelWithRect(QRectF(30, 15, bounds().width() - 60, 26), viewTitleString());
    m_labelTitle->setParent(m_titleContainer);
    m_labelTitle->setFrame(QRectF(30, 15, bounds().width() - 60, 26));
    m_enterButton = MyCommonView::defualtButtonWithRect(QRectF(0, 0, 100, 26), QStringLiteral("确定"));
    m_enterButton->setParent(m_toolsContainer);
    m_enterButton->setTarget(this, [this](QNBaseButton* b) { enterButtonDidPressed(b); });
    m_cancelButton = MyCommonView::normalButtonWithRect(QRectF(0, 0, 100, 26), QStringLiteral("取消"));
    m_cancelButton->setParent(m_toolsContainer);
    m_cancelButton->setTarget(this, [this](QNBaseButton* b) { cancelButtonDidPressed(b); });
    layoutAllSubviews();
}

void QNMeetingBaseView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    if (!m_titleContainer) return;
    const QRectF b = bounds();
    const double W = b.width(), H = b.height(), M = leftContainer;
    m_titleContainer->setFrame(QRectF(0, b.y() + H - 56, W, 56));
    m_toolsContainer->setFrame(QRectF(0, b.y(), W, 72));
    // 128 is 56 + 72, the two bars. At 600 x 400 with M = 30 the content is (30, 102, 540, 212)
    // and ends at 314, 30 below the title bar.
    m_containerView->setFrame(QRectF(M, b.y() + 72 + M, W - 2 * M, H - 128 - 2 * M));
    // 23 centres a 26 high button in the 72 high row; 46 puts it flush with the row's top edge.
    const double y = isToolsAlginTop ? 46 : 23;
    m_enterButton->setFrame(QRectF(W - 130, y, 100, 26));
    m_cancelButton->setFrame(QRectF(W - 260, y, 100, 26));
    // The children place from their parents' heights, set just above.
    m_enterButton->reapplyFrame();
    m_cancelButton->reapplyFrame();
    m_labelTitle->reapplyFrame();
}

void QNMeetingBaseView::enterButtonDidPressed(QObject*) {
    // The code is set before close(), because handlers run by the close may read it. A view that
    // is its own window stays open.
    returnCode = -1000;
    if (window() && window() != this) window()->close();
}

void QNMeetingBaseView::cancelButtonDidPressed(QObject*) {
    returnCode = 0;
    if (window() && window() != this) window()->close();
}

void QNMeetingBaseView::keyPressEvent(QKeyEvent* event) {
    QNView::keyPressEvent(event);
    if (!isActionKeyDownEvent) return;
    if (event->key() == Qt::Key_Escape) cancelButtonDidPressed(m_cancelButton);
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) enterButtonDidPressed(m_enterButton);
}
