/*
 * Builds ready-styled buttons and fills their picture slots from image sheets. Each builder picks
 * a sheet and a list of five cell indexes, and setPictures deals those cells out to the button's
 * states; states that share an index share a picture. The buttons are made without a parent, so
 * the caller has to place them in a widget or delete them.
 */
#include "QNCommonView.h"

#include "ui/QNBaseButton.h"
#include "ui/QNImageDataFactory.h"
#include "ui/QNMeetingMutableButton.h"
#include "ui/QNStateButton.h"

#include <QPushButton>

namespace {

QNImageDataPtr cell(const QNImageSourcePtr& source, int index) {
    // A missing sheet gives null pictures instead of a null dereference.
    return source ? source->imageDataWithIndex(index) : nullptr;
}

// Pictures from cells: normal, hover, pressed, disabled, state on.
void setPictures(QNBaseButton* button, const QNImageSourcePtr& sheet, const int (&cells)[5]) {
    button->setImageNormal(cell(sheet, cells[0]));
    button->setImageEnter(cell(sheet, cells[1]));
    button->setImagePress(cell(sheet, cells[2]));
    button->setImageDisable(cell(sheet, cells[3]));
    button->setImageStateOn(cell(sheet, cells[4]));
}

}  // namespace

QNImageSourcePtr QNCommonView::sourceWithName(const QString& name) {
    return QNImageSource::sourceWithPath(QString(), name, QStringLiteral("png"), 0,
                                         name.contains(QLatin1String("@2x")));
}

QPushButton* QNCommonView::systemButton(const QString& title, double width) {
    auto* button = new QPushButton(title);
    // The width is cut to whole pixels: 80.9 becomes 80.
    button->setGeometry(0, 0, int(width), 32);
    // Neither a click nor the Tab key moves keyboard focus to the button.
    button->setFocusPolicy(Qt::NoFocus);
    // Being checkable, the button stays down after a click until it is toggled again.
    button->setCheckable(true);
    button->setFlat(false);
    return button;
}

QNBaseButton* QNCommonView::rightToolsButton(const QString& name, const QString& type) {
    auto* button = new QNBaseButton(QRectF(0, 0, 76, 60));
    button->setTitle(QStringLiteral("toolsItem"));
    button->setFontColor(Qt::black);
    button->setOverColor(QColor(78, 166, 248));
    button->setDownColor(QColor(34, 144, 255));
    button->setCheckColor(QColor(34, 144, 255));
    button->setDisableColor(QNBaseButton::disabledControlTextColor());
    // State on reuses cell 2, the pressed picture, so a sheet needs only cells 0 to 3.
    setPictures(button, QNImageDataFactory::sharedInstance()->imageSourceWithName(name, type), {0, 1, 2, 3, 2});
    button->setImagePosition(QNBaseButton::NSImageAbove);
    return button;
}

QNStateButton* QNCommonView::contactToolsCreate(qint64 tag, const QString& name, const QString& type) {
    auto* button = new QNStateButton(QRectF(0, 0, 28, 24));
    button->setTag(tag);
    button->setImagePosition(QNBaseButton::NSImageOnly);
    // The first pictures go through the same function that swaps them later, so both follow one
    // cell order.
    contactToolsSelect(button, name, type);
    return button;
}

QNBaseButton* QNCommonView::contactToolsSelect(QNBaseButton* button, const QString& name, const QString& type) {
    if (!button) return nullptr;
    // State on takes cell 0 here, so switching a button on leaves its normal picture, unlike in
    // rightToolsButton.
    setPictures(button, QNImageDataFactory::sharedInstance()->imageSourceWithName(name, type), {0, 1, 2, 3, 0});
    button->update();
    return button;
}

QNMeetingMutableButton* QNCommonView::leftHomeMutable(const QString& name, const QString& type, qint64 topTag,
                                                      qint64 bottomTag) {
    auto* mutableButton = new QNMeetingMutableButton(QRectF(QPointF(0, 0), QNMeetingMutableButton::containerSize()));
    QNImageDataFactory* factory = QNImageDataFactory::sharedInstance();
    const QString png = QStringLiteral("png");
    QNBaseButton* top = mutableButton->topButton();
    top->setTag(topTag);
    top->setFontSize(20);
    top->setImagePosition(QNBaseButton::NSImageAbove);
    // Hover, pressed and state on share cell 1 and disabled takes cell 2, so this sheet is read as
    // three cells.
    setPictures(top, factory->imageSourceWithName(name, type), {0, 1, 1, 2, 1});
    QNBaseButton* bottom = mutableButton->bottomButton();
    bottom->setTag(bottomTag);
    bottom->setImagePosition(QNBaseButton::NSImageOnly);
    // The lower icon is fixed whatever name is passed. Disabled falls back to cell 0, so two cells
    // are enough.
    setPictures(bottom, factory->imageSourceWithName(QStringLiteral("iconHomeBtnMore"), png), {0, 1, 1, 0, 1});
    // The backgrounds are separate buttons with four-cell sheets of their own, in which state on
    // shares the pressed cell.
    setPictures(mutableButton->topBackground(), factory->imageSourceWithName(QStringLiteral("btnHomeBg"), png),
                {0, 1, 2, 3, 2});
    setPictures(mutableButton->bottomBackground(), factory->imageSourceWithName(QStringLiteral("btnHomeMoreBg"), png),
                {0, 1, 2, 3, 2});
    return mutableButton;
}
