/*
 * Builds the login window's content and places it by a scale taken from the width. The constructor
 * creates all children through installAllSubviews, which ends in a layout; each later layout
 * computes the scale again and hands it to the login form. Creation order is also stacking order,
 * so the background comes first and the joining view last.
 */
#include "QNMeetingLoginBaseView.h"

#include "app/QNMeetingJoiningView.h"
#include "app/QNMeetingLoginView.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNImageData.h"
#include "ui/QNImageSource.h"
#include "ui/QNImageView.h"
#include "ui/QNStateButton.h"
#include "util/MyImageColorTransform.h"

#include <QDate>

namespace {

// Gives a null image when the picture is not found, so callers need no check of their own.
QImage pictureNamed(const QString& name) {
    const QNImageDataPtr data = MyCommonView::imageWithName(name);
    return data ? data->imageData : QImage();
}

const QString kSettingIcon = QStringLiteral("login-icon-信息-大图");

QFont systemFont(double points) {
    QFont font;
    font.setPointSizeF(points);
    return font;
}

}  // namespace

QNMeetingLoginBaseView::QNMeetingLoginBaseView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    // Set before the children are built, because loginFrame reads it while the form is created. A
    // width of 1008 gives 0.7.
    m_sizeScale = bounds().width() / 1440;
    setWantsLayer(true);
    installAllSubviews();
    m_joiningView->hide();
}

// The year is read at the time of the call; the label gets it once, when it is built.
QString QNMeetingLoginBaseView::copyrightText() {
    return QStringLiteral("Copyright © 2016-%1 netkorvel. All rights reserved.").arg(QDate::currentDate().year());
}

QImage QNMeetingLoginBaseView::backgroundViewImage() { return pictureNamed(QStringLiteral("Meeting-login-background@2x")); }
QImage QNMeetingLoginBaseView::logoViewImage() { return pictureNamed(QStringLiteral("Meeting-login-logo@2x")); }
QImage QNMeetingLoginBaseView::groupViewImage() { return pictureNamed(QStringLiteral("Meeting-login-Group@2x")); }

// Measures in a practically unlimited box so that the text does not wrap. The 13 points must match
// the font of m_groupLabel; the extra 16 equals the width of the picture laid over the label's
// left end.
double QNMeetingLoginBaseView::groupLabelWidth() const {
    return QNBaseLabel::measure(groupText(), systemFont(13), QSizeF(1e6, 1e6), 0).width() + 16;
}

QRectF QNMeetingLoginBaseView::loginFrame() const {
    const double W = bounds().width(), H = bounds().height(), s = m_sizeScale;
    // Only the width and the logo part scale; the 240 and the height of 200 are fixed, which
    // leaves 40 below the logo at any scale. At 1008 x 715.4 the form is 358.4 wide at x 324.8 and
    // reaches from y 181.4 to 381.4, with the logo starting at 421.4.
    return QRectF((W - 512 * s) / 2, H - 420 * s - 240, 512 * s, 200);
}

void QNMeetingLoginBaseView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_backgroundView = new QNImageView(this);
    m_backgroundView->setImage(backgroundViewImage());
    m_logoView = new QNImageView(this);
    m_logoView->setImage(logoViewImage());

    m_copyrightLabel = new QNBaseLabel(QRectF(), this);
    m_copyrightLabel->setFont(systemFont(13));
    m_copyrightLabel->setNumberOfLines(1);
    m_copyrightLabel->setTextAlignment(2);
    m_copyrightLabel->setTextColor(QColor(238, 238, 238));
    m_copyrightLabel->setText(copyrightText());

    m_groupLabel = new QNBaseLabel(QRectF(), this);
    m_groupLabel->setFont(systemFont(13));
    m_groupLabel->setNumberOfLines(1);
    m_groupLabel->setTextAlignment(1);
    m_groupLabel->setTextColor(QColor(254, 254, 254));
    m_groupLabel->setText(groupText());

    m_groupView = new QNImageView(this);
    m_groupView->setImage(groupViewImage());

    m_settingButton = new QNStateButton(QRectF(), this);
    m_settingButton->setIsImageScale(true);
    m_settingButton->setToolTip(QStringLiteral("选项"));
    m_settingButton->setImageNormal(MyCommonView::imageWithName(kSettingIcon));
    // Has to follow the creation of m_settingButton, which it uses without a check.
    testImageTransformColor();
    m_settingButton->setTarget(this, [this](QNBaseButton*) {
        // Tested at press time, so the view controller can set the function after the view is
        // built.
        if (settingButtonDidPressed) settingButtonDidPressed();
    });

    installLoginSubviews();
    // Created last: it lies above its siblings, and layoutAllSubviews takes it as the sign that
    // all children exist.
    m_joiningView = new QNMeetingJoiningView(bounds(), this);
    layoutAllSubviews();
}

// Derives the hover and pressed images from the normal icon by recolouring it; without the icon
// both are left unset.
void QNMeetingLoginBaseView::testImageTransformColor() {
    const QNImageDataPtr icon = MyCommonView::imageWithName(kSettingIcon);
    if (!icon || icon->imageData.isNull()) return;
    m_settingButton->setImageEnter(QNImageData::imageDataWithImage(
        MyImageColorTransform::transformBitsWithImage(icon->imageData, 0xFFEFEFEF), true));
    m_settingButton->setImagePress(QNImageData::imageDataWithImage(
        MyImageColorTransform::transformBitsWithImage(icon->imageData, 0xFFD8D8D8), true));
}

void QNMeetingLoginBaseView::installLoginSubviews() {
    m_loginView = new QNMeetingLoginView(loginFrame(), this);
    m_loginView->setSizeScale(m_sizeScale);
}

void QNMeetingLoginBaseView::layoutLoginSubviews() {
    if (!m_loginView) return;
    m_loginView->setSizeScale(m_sizeScale);
    m_loginView->setFrame(loginFrame());
}

void QNMeetingLoginBaseView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    // A layout that arrives while the children are still being built stops here.
    if (!m_joiningView) return;
    const double W = bounds().width(), H = bounds().height();
    m_sizeScale = W / 1440;
    const double s = m_sizeScale;
    m_backgroundView->setGeometry(0, 0, qRound(W), qRound(H));
    const QRectF logo((W - 512 * s) / 2, H - 420 * s, 512 * s, 140 * s);
    // Image views are plain widgets: their frames are converted to y down here.
    const auto place = [H](QWidget* view, const QRectF& frame) {
        // The logo's y of 421.4 with height 98 in a view 715.4 high becomes 196 from the top.
        view->setGeometry(QRectF(frame.x(), H - frame.y() - frame.height(), frame.width(), frame.height()).toRect());
    };
    place(m_logoView, logo);
    m_copyrightLabel->setFrame(QRectF(0, 50 * s, W, 32));
    const double w = groupLabelWidth();
    const QRectF group((W - w) / 2, 50 * s + 32, w, 32);
    m_groupLabel->setFrame(group);
    place(m_groupView, QRectF(group.x(), group.y(), 16, 32));
    // The button keeps its 24 x 24 size; only its distance of 80 * s from the top and right edges
    // scales, 56 at scale 0.7.
    m_settingButton->setFrame(QRectF(W - 24 - 80 * s, H - 24 - 80 * s, 24, 24));
    layoutLoginSubviews();
    m_joiningView->setFrame(bounds());
}
