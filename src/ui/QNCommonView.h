#pragma once
// Factory of the sprite-picture buttons: each button takes its five state
// pictures from cells of a named sheet of the image data factory, and a
// plain push button. Every call builds new controls at (0, 0). Main thread.

#include "ui/QNImageSource.h"

#include <QString>

class QNBaseButton;
class QNMeetingMutableButton;
class QNStateButton;
class QPushButton;

class QNCommonView {
public:
    // The whole named image as cell 0, retina when the name holds "@2x".
    static QNImageSourcePtr sourceWithName(const QString& name);
    // A 32-point-high push button that never takes the keyboard focus.
    static QPushButton* systemButton(const QString& title, double width);
    // 76 x 60, picture above the label (cells 0 1 2 3, state on 2).
    static QNBaseButton* rightToolsButton(const QString& name, const QString& type);
    // The start page's two-part button: the upper button has `topTag`, a
    // 20-point title and the named sheet's cells (0 normal, 1 hover,
    // pressed and on, 2 disabled) above it; the lower one `bottomTag` and
    // the cells of "iconHomeBtnMore" (0 normal and disabled, 1 hover,
    // pressed and on), picture only; the backgrounds "btnHomeBg" and
    // "btnHomeMoreBg" (cells 0 1 2 3, state on 2). The caller sets the titles.
    static QNMeetingMutableButton* leftHomeMutable(const QString& name, const QString& type, qint64 topTag,
                                                   qint64 bottomTag);
    // 28 x 24, picture only (cells 0 1 2 3, state on 0).
    static QNStateButton* contactToolsCreate(qint64 tag, const QString& name, const QString& type);
    // Replaces the five pictures of `button` and redraws it.
    static QNBaseButton* contactToolsSelect(QNBaseButton* button, const QString& name, const QString& type);
};
