#pragma once
// The emoticon picker's controller: its view is a flipped 185 × 190 content
// view that the panel fills with the grid of emoticon buttons (six columns
// of 24 × 24, 29 apart, rows 30 apart, 8 from the edges). Main thread.

#include "ui/QNCoreViewController.h"
#include "ui/QNView.h"

class EmojiContentView : public QNView {
    Q_OBJECT

public:
    static constexpr double kWidth = 185, kHeight = 190;
    explicit EmojiContentView(QWidget* parent = nullptr) : QNView(QRectF(0, 0, kWidth, kHeight), parent) {}
    bool isFlipped() const override { return true; }
};

class EmojiController : public QNCoreViewController {
    Q_OBJECT

public:
    EmojiController() : QNCoreViewController(new EmojiContentView()) {}
    // The frame of grid button `index`, in the content view's (flipped) terms.
    static QRectF buttonFrame(qint64 index) {
        return QRectF(8 + 29 * double(index % 6), 8 + 30 * double(index / 6), 24, 24);
    }
};
