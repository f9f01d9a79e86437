/*
 * Builds an overlay from two stacked translucent fills, with a spinner, a label and a button on
 * the inner one. The constructor creates the subviews and installAllSubviews() ends by laying them
 * out, so a new overlay is complete but not yet spinning. layoutAllSubviews() derives the places
 * of label and button from the spinner's frame, so moving the spinner moves all three.
 */
#include "QNMeetingBaseLoading.h"

#include "platform/Geometry.h"
#include "platform/Log.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNProgressIndicator.h"
#include "ui/QNViewGeometry.h"
#include "util/NSContorlUtility.h"

QNMeetingBaseLoading::QNMeetingBaseLoading(const QRectF& frame, QWidget* parent) : QNBaseView(frame, parent) {
    setIsMouseEnabled(true);
    setWantsLayer(true);
    installAllSubviews();
}

QNMeetingBaseLoading::~QNMeetingBaseLoading() {
    LQSDK_LOG(QStringLiteral("%1 is dealloc").arg(QLatin1String(metaObject()->className())));
}

void QNMeetingBaseLoading::installAllSubviews() {
    if (isInit()) return;
    QNBaseView::installAllSubviews();
    setXRadius(0);
    setYRadius(0);
    setIsDrawFill(true);
    setRectFill(QColor(153, 153, 153, 127));
    m_backgroundView = new QNBaseView(QRectF(QPointF(0, 0), bounds().size()), this);
    m_backgroundView->setXRadius(0);
    m_backgroundView->setYRadius(0);
    m_backgroundView->setIsDrawFill(true);
    // This layer covers the grey one with the same alpha of 127, so about (128/255)² = 0.25 of
    // what lies beneath still shows.
    m_backgroundView->setRectFill(QColor(0, 0, 0, 127));
    m_progress = new QNProgressIndicator(m_backgroundView);
    m_progress->setColor(QColor(237, 237, 237));
    m_progress->setDisplayedWhenStopped(true);
    m_progress->show();
    m_labelState = new QNBaseLabel(QRectF(), m_backgroundView);
    m_labelState->setFont(NSContorlUtility::systemFont(20));
    m_labelState->setTextColor(QColor(254, 254, 254));
    m_labelState->setTextAlignment(2);
    m_labelState->setText(QStringLiteral("正在连接网络会议..."));
    m_stopLoadingButton = MyCommonView::cancelPhoneButtonWithRect(QRectF(0, 0, 252, 28), QStringLiteral("断开连接"));
    m_stopLoadingButton->setParent(m_backgroundView);
    m_stopLoadingButton->setIsDrawStepSpace(false);
    m_stopLoadingButton->setFontColor(QColor(238, 238, 238));
    m_stopLoadingButton->setRectFill(QColor(195, 42, 50));
    m_stopLoadingButton->setRectStroke(QColor(195, 42, 50));
    m_stopLoadingButton->setFont(NSContorlUtility::systemFont(14));
    m_stopLoadingButton->setTarget(this, [this](QNBaseButton* b) { stopLoadingButtonDidPress(b); });
    // Qt hides a widget when setParent() moves it, so it needs show() to appear in an overlay that
    // is already visible.
    m_stopLoadingButton->show();
    layoutAllSubviews();
}

void QNMeetingBaseLoading::layoutAllSubviews() {
    QNBaseView::layoutAllSubviews();
    if (!m_backgroundView) return;
    const double W = bounds().width(), H = bounds().height();
    m_backgroundView->setFrame(QRectF(0, 0, W, H));
    // In 400 x 300 the spinner sits at (176, 126), the label at y = 126 - 64 = 62 and the button
    // at y = 62 - 28 - 5 = 29. The button's y equals H / 2 - 121, so it stays inside from a height
    // of 242 up.
    m_progressFrame = QRectF((W - 48) / 2, (H - 48) / 2, 48, 48);
    m_progress->setGeometry(nk::ui::toPixelRect(nk::geometry::flipRect(m_progressFrame, H)));
    const QRectF label(10, m_progressFrame.y() - 64, W - 20, 64);
    m_labelState->setFrame(label);
    m_stopLoadingButton->setFrame(QRectF((W - 252) / 2, label.y() - 28 - 5, 252, 28));
    m_labelState->reapplyFrame();
    m_stopLoadingButton->reapplyFrame();
}

void QNMeetingBaseLoading::startAnimation() {
    if (m_isProgressAnimation) return;
    m_isProgressAnimation = true;
    m_progress->startAnimation();
}

void QNMeetingBaseLoading::stopAnimation() {
    // Asks the indicator as well as the flag, so a spinner started directly through
    // progressIndicator2() is stopped too.
    if (!m_isProgressAnimation && !m_progress->isAnimating()) return;
    m_isProgressAnimation = false;
    m_progress->stopAnimation();
}
