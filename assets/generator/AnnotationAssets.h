#pragma once
// The annotation images: the remote pointer "userCursor", the pen tips
// "anno_pen_solid" and "lightCurSor" (the tip at (4, 4) of 32 from the
// bottom left), the cursors "lineCursor" and "anno_eraser" (hot spot at
// the centre; the eraser's edge at (4, 4) from the bottom left too), and the engine SDK's pointer shapes "cross" and "arrow" in
// the resource bundle "LqSDK.bundle". 32 x 32 pixels each, transparent.

#include <QString>

class AnnotationAssets {
public:
    // Writes the images into the images folder `folder` (the SDK's into its
    // "LqSDK.bundle"); false, with the reason on stderr, when one could not
    // be written.
    static bool write(const QString& folder);
};
