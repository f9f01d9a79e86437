#pragma once
// Factory of the sprite-picture buttons: each button takes its five state
// pictures from cells of a named sheet of the image data factory, and a
// plain push button. Every call builds new controls at (0, 0). Main thread.

#include "ui/QNImageSource.h"

#include <QString>

class QNBaseButton;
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
    // 28 x 24, picture only (cells 0 1 2 3, state on 0).
    static QNStateButton* contactToolsCreate(qint64 tag, const QString& name, const QString& type);
    // Replaces the five pictures of `button` and redraws it.
    static QNBaseButton* contactToolsSelect(QNBaseButton* button, const QString& name, const QString& type);
};
