#pragma once
// The images folder: every control image the panes name, drawn as flat
// shapes with a glyph of our own. A sheet holds its state cells side by
// side (normal, hover, pressed, disabled); the sheets of the image-name
// table get the table's cell size, the whole-picture images their own size
// in points, drawn at twice that for the "@2x" names (and for the login
// settings icon, which is read as a double-resolution image).

#include <QImage>
#include <QList>
#include <QString>

struct ControlImageSpec {
    QString name;
    int cellWidth;   // pixels
    int cellHeight;  // pixels
    int cells;
    double scale;    // 2 for double-resolution images
};

class ControlAssets {
public:
    static QList<ControlImageSpec> specs();
    // Writes every image into `folder` (created when missing); false, with
    // the reason on stderr, when a file could not be written.
    static bool write(const QString& folder);
    // Writes `image` as a PNG at `path` in one piece; false, with the reason
    // on stderr, when it could not.
    static bool savePng(const QImage& image, const QString& path);
};
