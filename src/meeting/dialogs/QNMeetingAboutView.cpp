#include "meeting/dialogs/QNMeetingAboutView.h"

#include "platform/ApplicationVersion.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNMeetingHeaderView.h"
#include "ui/QNMeetingWindow.h"
#include "util/NSContorlUtility.h"

#include <QPainter>

namespace {

QNBaseLabel* centredLabel(QWidget* parent, QNBaseLabel* label) {
    label->setParent(parent);
    label->setTextAlignment(2);
    label->show();
    return label;
}

}  // namespace

QNMeetingAboutView::QNMeetingAboutView(const QRectF& frame, QWidget* parent) : QNMeetingBaseView(frame, parent) {
    initAllVariable();
    installAllSubviews();
}

QString QNMeetingAboutView::versionString() { return nk::applicationVersion(); }

void QNMeetingAboutView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    installWorkSubviews();
}

void QNMeetingAboutView::installWorkSubviews() {
    if (enterButton()) enterButton()->hide();
    if (cancelButton()) cancelButton()->hide();
    isToolsAlginTop = false;
    if (QNBaseView* tools = toolsContainer()) {
        tools->setIsDrawFill(false);
        tools->setIsDrawLineTop(false);
    }
    if (QNBaseView* title = titleContainer()) {
        title->setIsDrawFill(false);
        title->setIsDrawLineBottom(false);
        title->hide();
    }
    const double W = bounds().width();
    m_aboutLogoView = new QNBaseView(QRectF(0, 0, 132, 36), this);
    m_aboutLogoView->setIsImageScale(true);
    m_aboutLogoView->setImageNormal(MyCommonView::imageWithName(QStringLiteral("Meeting-about_logo@2x"), QStringLiteral("png")));
    m_aboutLogoView->show();
    const QNImageDataPtr background =
        MyCommonView::imageWithName(QStringLiteral("Meeting-about_background"), QStringLiteral("tiff"));
    m_backgroundData = background && background->hasImage() ? background : nullptr;
    m_labelVersionView = centredLabel(
        this, MyCommonView::titleLabelWithRect(QRectF(0, 0, W, 32), QStringLiteral("for Linux %1").arg(versionString())));
    m_enterpriseLabel =
        centredLabel(this, MyCommonView::stringLabelWithRect(QRectF(0, 0, W, 32), QStringLiteral("网络会议客户端项目（保留所有权利）")));
    m_copyrightLabel = centredLabel(
        this, MyCommonView::stringLabelWithRect(
                  QRectF(0, 0, W, 32), QStringLiteral("Copyright © 2025-2026 The web conference client project. All rights reserved.")));
    layoutAllSubviews();
}

void QNMeetingAboutView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    layoutWorkSubviews();
}

void QNMeetingAboutView::layoutWorkSubviews() {
    if (!m_aboutLogoView) return;
    const double W = bounds().width(), H = bounds().height();
    m_aboutLogoView->setFrame(QRectF((W - 132) / 2, H - 96, 132, 36));
    m_labelVersionView->setFrame(QRectF(0, H - 138, W, 32));
    m_enterpriseLabel->setFrame(QRectF(0, H - 208, W, 20));
    m_copyrightLabel->setFrame(QRectF(0, H - 228, W, 20));
    QFont company = NSContorlUtility::systemFont(9.5);
    company.setBold(true);
    const QColor grey(102, 102, 102);
    m_enterpriseLabel->setFont(company);
    m_enterpriseLabel->setTextColor(grey);
    m_copyrightLabel->setFont(NSContorlUtility::systemFont(8));
    m_copyrightLabel->setTextColor(grey);
}

void QNMeetingAboutView::drawRect(QPainter& painter, const QRectF& dirty) {
    QNMeetingBaseView::drawRect(painter, dirty);
    if (bounds().isEmpty() || !m_backgroundData) return;
    drawImageUpright(painter, bounds(), m_backgroundData->imageData);
}

void QNMeetingAboutView::viewDidMoveToWindow() {
    QNMeetingBaseView::viewDidMoveToWindow();
    auto* w = qobject_cast<QNMeetingWindow*>(window());
    if (!w || !w->headerView()) return;
    w->headerView()->backgroundData = m_backgroundData;
    w->headerView()->update();
}
