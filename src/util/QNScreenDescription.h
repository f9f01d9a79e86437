#pragma once
// One screen as the screen queries see it, in the global y-up space: origin
// at the lower-left corner of the first (primary) screen, y growing upward,
// in device-independent pixels (points).

#include <QRectF>
#include <QSizeF>

class QScreen;

struct QNScreenDescription {
    QScreen* screen = nullptr;   // nullptr for a description made by hand (tests)
    quint32 displayID = 0;       // 1-based place in the screen list; 0 unknown
    QRectF frame;                // the whole screen
    QRectF visibleFrame;         // without panels and docks
    QSizeF deviceResolution;     // dots per inch: 72 x the device pixel ratio
    QSizeF deviceSize;           // the frame's size
};
