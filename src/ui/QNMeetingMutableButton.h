#pragma once
// A two-part button of the tabbed start page: a 180 x 180 upper part over
// a 180 x 33 lower part, centred in the view's bounds. Each part is a
// background button filled by a foreground button that hands its mouse
// events on to the background, so that both show one hover and pressed
// look. A press of either foreground button tells the delegate which one.
// Unflipped (y up). Main thread.

#include "ui/QNView.h"

#include <QPointer>

class QNBaseButton;
class QNMeetingMutableButton;

class QNMeetingMutableButtonDelegate {
public:
    virtual ~QNMeetingMutableButtonDelegate() = default;
    virtual void homeMutableButton(QNMeetingMutableButton* button, QNBaseButton* pressed) {
        Q_UNUSED(button);
        Q_UNUSED(pressed);
    }
};

class QNMeetingMutableButton : public QNView {
    Q_OBJECT

public:
    static QSizeF containerSize() { return QSizeF(180, 213); }

    explicit QNMeetingMutableButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void installAllSubviews() override;
    void layoutAllSubviews() override;

    qint64 tagValue() const { return m_tagValue; }
    void setTagValue(qint64 tag) { m_tagValue = tag; }
    // Held weakly (the delegate outlives the button or clears itself).
    QNMeetingMutableButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(QNMeetingMutableButtonDelegate* delegate) { m_delegate = delegate; }

    QNView* baseContainer() const { return m_baseContainer; }
    QNBaseButton* topButton() const { return m_topButton; }
    QNBaseButton* topBackground() const { return m_topBackground; }
    QNBaseButton* bottomButton() const { return m_bottomButton; }
    QNBaseButton* bottomBackground() const { return m_bottomBackground; }

    // Either foreground button enabled.
    bool isEnabled() const;
    // All four buttons.
    void setEnabled(bool on);

    void stateButtonDidPress(QNBaseButton* sender);

private:
    qint64 m_tagValue = 0;
    QNMeetingMutableButtonDelegate* m_delegate = nullptr;
    QNView* m_baseContainer = nullptr;
    QNBaseButton* m_topButton = nullptr;
    QNBaseButton* m_topBackground = nullptr;
    QNBaseButton* m_bottomButton = nullptr;
    QNBaseButton* m_bottomBackground = nullptr;
};
