#pragma once
// The chat's text-style picker: the pen options pop-over in its text mode
// (show state 2) with a bold toggle (tag 17, "bold_normal") and a word-type
// toggle (tag 18, "wordType_normal") before its font-size drop-down. A
// press flips that toggle only. The picker reports nothing: what is sent
// keeps the panel's own style, and none of its entries reaches the
// annotation tools or their saved settings. Not flipped. Main thread.

#include "meeting/documents/QNPenSelectView.h"
#include "ui/QNImageSource.h"

class QNChatPenSelectView : public QNPenSelectView {
    Q_OBJECT

public:
    explicit QNChatPenSelectView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    // A 20 × 24 image toggle for tag 17 or 18 (no image for another tag).
    QNBaseButton* textItemButton(qint64 tag);
    // The image source of a button picture of the application's own (one cell).
    static QNImageSourcePtr sourceWithName(const QString& name);
    // On becomes off; anything else becomes on.
    void textItemButtonPressed(QNBaseButton* button);

    // The width and colour entries mark their choice and nothing more.
    void lineItemButtonPressed(QNBaseButton* button) override;
    void colorItemButtonPressed(QNBaseButton* button) override;
    // The chosen size shows on the drop-down's face only.
    void menuItemCommonSelector(QNMenuItem* item) override;
};
