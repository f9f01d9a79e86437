/*
 * Styles a text field as a search box and gives it two 26-by-16 side views, each holding one image
 * button. The left button gets no action here. The right one clears the text, and textDidChange
 * shows or hides it according to whether the text is empty. The corner radius is derived from the
 * frame, so it is set again after each setFrame.
 */
#include "QNSearchField.h"

#include "platform/NotificationCenter.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseButton.h"
#include "util/NSContorlUtility.h"
#include "ui/UiNotificationNames.h"

#include <algorithm>

QNSearchField::QNSearchField(const QRectF& frame, QWidget* parent) : QNBaseTextField(frame, parent) {
    setCanSetFirstResponder(false);
    configSearchFieldStyle();
    roundCorners();
}

void QNSearchField::configSearchFieldStyle() {
    cell().bordered = false;
    setIsDrawFill(true);
    setDrawFocusRingMask(true);
    setCanSetFirstResponder(false);
    setRectStroke(QColor::fromRgbF(0.444f, 0.444f, 0.444f, 1.0f));
    setIsDrawStroke(true);
    setReadOnly(false);
    setTextColor(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.0f));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setText(QString());
    setFont(NSContorlUtility::systemFont(12));

    auto* left = new QWidget();
    left->resize(26, 16);
    auto* right = new QWidget();
    right->resize(26, 16);
    // Frames of the buttons in their 16-point-high views (y up, centred).
    m_searchButton = new QNBaseButton(QRectF(10, 2, 12, 12), left);
    m_searchButton->setInsetImageX(2);
    m_searchButton->setInsetImageY(2);
    m_searchButton->setIsImageScale(true);
    m_searchButton->setImageNormal(MyCommonView::imageWithName(QStringLiteral("Participants-icon-search-ex@2x"), QStringLiteral("png")));
    m_searchButton->setImagePosition(QNBaseButton::NSImageOnly);
    m_cancelButton = new QNBaseButton(QRectF(0, 1, 14, 14), right);
    m_cancelButton->setIsImageScale(true);
    setLeftView(left);
    setRightView(right);
    // Starts hidden because the text was just set to empty.
    m_cancelButton->hide();
    const auto normal = MyCommonView::imageWithName(QString::fromUtf8("Participants-icon-搜索框-叉子-正常@2x"), QStringLiteral("png"));
    m_cancelButton->setImageNormal(normal);
    // The disabled state reuses the normal picture, so the cross looks the same in both.
    m_cancelButton->setImageDisable(normal);
    m_cancelButton->setImageEnter(MyCommonView::imageWithName(QString::fromUtf8("Participants-icon-搜索框-叉子-滑动@2x"), QStringLiteral("png")));
    m_cancelButton->setImagePress(MyCommonView::imageWithName(QString::fromUtf8("Participants-icon-搜索框-叉子-点击@2x"), QStringLiteral("png")));
    m_cancelButton->setImagePosition(QNBaseButton::NSImageOnly);
    m_cancelButton->setTarget(this, [this](QNBaseButton*) { cancelButtonDidPress(); });
}

void QNSearchField::cancelButtonDidPress() { setText(QString()); }

void QNSearchField::textDidChange() {
    QNBaseTextField::textDidChange();
    // Guards against a change arriving before configSearchFieldStyle has created the button, since
    // its own setText call comes earlier.
    if (!m_cancelButton) return;
    if (text().isEmpty()) m_cancelButton->hide();
    else if (m_cancelButton->isHidden()) m_cancelButton->show();
}

// Half the smaller side turns the short ends into half circles: a 200 by 22 frame gives a radius
// of 11.
void QNSearchField::roundCorners() {
    const double radius = 0.5 * std::min(frame().width(), frame().height());
    setXRadius(radius);
    setYRadius(radius);
}

void QNSearchField::setFrame(const QRectF& frame) {
    // The base class must take the new frame first, because roundCorners reads frame().
    QNBaseTextField::setFrame(frame);
    roundCorners();
}

// The event's button is not examined, so a press of any mouse button that arrives here posts the
// notification.
void QNSearchField::mousePressEvent(QMouseEvent* event) {
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(UiNotificationName::searchFieldDidMouseDown));
    QNBaseTextField::mousePressEvent(event);
}
