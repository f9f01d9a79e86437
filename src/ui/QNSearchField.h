#pragma once
// The pill-shaped search box of the participants pane: a text field with a
// magnifier at its left end and a cancel button at its right end that
// empties it, shown only while the field holds text. Its corners stay fully
// rounded at every size; a press in it posts "QNSearchFieldDidMouseDown:"
// before the press is handled. It does no searching itself: every change
// reaches the editing delegate. Main thread.

#include "ui/QNBaseTextField.h"

class QNBaseButton;

class QNSearchField : public QNBaseTextField {
    Q_OBJECT

public:
    explicit QNSearchField(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void configSearchFieldStyle();
    void cancelButtonDidPress();
    QNBaseButton* searchButtonCell() const { return m_searchButton; }
    QNBaseButton* cancelButtonCell() const { return m_cancelButton; }
    bool showsCancelButton() const { return m_showsCancelButton; }
    void setShowsCancelButton(bool on) { m_showsCancelButton = on; }
    static bool acceptsFirstMouse() { return false; }

    void setFrame(const QRectF& frame) override;

protected:
    void textDidChange() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void roundCorners();

    QNBaseButton* m_searchButton = nullptr;
    QNBaseButton* m_cancelButton = nullptr;
    bool m_showsCancelButton = false;
};
