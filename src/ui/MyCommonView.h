#pragma once
// The dialog control factory: the styled labels, fields, buttons, pop-ups
// and lists every dialog shares, each call building one new control that the
// caller places and owns; and whole images of the program's image folder as
// one-cell sources, retina when the name holds "@2x" (no cache: each call
// reads the file). Main thread.

#include "ui/QNImageSource.h"

#include <QColor>
#include <QRectF>
#include <QString>

class MyStateButton;
class QAbstractButton;
class QNBaseLabel;
class QNBaseTextField;
class QNPopUpButton;
class QNStateButton;
class QNTableView;

class MyCommonView {
public:
    // Six hexadecimal digits (more are ignored); invalid for a shorter text
    // or a pair that is not hexadecimal.
    static QColor hexStringColor(const QString& text);
    static QAbstractButton* checkButtonWithRect(const QRectF& rect, qint64 tag);
    static QAbstractButton* radioButtonWithRect(const QRectF& rect, qint64 tag);
    static QNBaseLabel* titleLabelWithRect(const QRectF& rect, const QString& title);
    static QNBaseLabel* subTitleLabelWithRect(const QRectF& rect, const QString& title);
    static QNBaseLabel* stringLabelWithRect(const QRectF& rect, const QString& title);
    // Pill-shaped, never takes the focus by itself (a click still edits).
    static QNBaseTextField* textFieldWithRect(const QRectF& rect, const QString& placeholder);
    // Selectable, not editable, no fill or outline; starts empty.
    static QNBaseTextField* selectLabelWithRect(const QRectF& rect, const QString& title);
    static QNPopUpButton* popupButtonWithRect(const QRectF& rect);
    static QNStateButton* imageButtonWithRect(const QRectF& rect, const QString& title);
    static MyStateButton* hoverButtonWithRect(const QRectF& rect, const QString& title);
    static MyStateButton* normalButtonWithRect(const QRectF& rect, const QString& title);
    static MyStateButton* defualtButtonWithRect(const QRectF& rect, const QString& title);
    static MyStateButton* callPhoneButtonWithRect(const QRectF& rect, const QString& title);
    static MyStateButton* cancelPhoneButtonWithRect(const QRectF& rect, const QString& title);
    static void configCallPhoneButtonStyle(MyStateButton* button);
    static void configCancelPhoneButtonStyle(MyStateButton* button);
    // In Qt the table is its own scroll view: one column "MainCell" (its
    // header title the given one, the header hidden), no grid, scrolling
    // vertically only, scroll bars shown when needed.
    static QNTableView* scrollTableViewWithRect(const QRectF& rect, const QString& title);

    // Null without a name; an empty type is "png".
    static QNImageSourcePtr sourceWithName(const QString& name, const QString& fileType);
    static QNImageSourcePtr sourceWithName(const QString& name);
    // Cell 0 of that source: the whole image at its retina scale.
    static QNImageDataPtr imageWithName(const QString& name, const QString& fileType);
    static QNImageDataPtr imageWithName(const QString& name);
};
