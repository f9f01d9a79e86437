#pragma once
// Draws one emoticon (by its index in the picker order) into a square image.
// All shapes are drawn here with flat fills and strokes in a 100 x 100 space
// that is scaled to the requested size; no glyphs, so no font is needed.

#include <QImage>

class QPainter;

class EmotionPainter {
public:
    static QImage draw(int index, int size);

private:
    static void paint(QPainter& p, int index);
};
