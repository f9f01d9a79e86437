#pragma once
// A picture button with a white label on it: 178 x 40, or 36 x 40 without
// the label in mini state, centred in the view's bounds. Its pictures are
// the cells of the named sheet (the mini sheet in mini state): 0 normal,
// 1 hover, 2 pressed, 3 disabled, 2 on; an empty name shows none. A press
// tells the delegate. Unflipped (y up). Main thread.

#include "ui/QNView.h"

class QNBaseButton;
class QNBaseLabel;
class QNMeetingImageButton;

class QNMeetingImageButtonDelegate {
public:
    virtual ~QNMeetingImageButtonDelegate() = default;
    virtual void imageButton(QNMeetingImageButton* button, QNBaseButton* pressed) {
        Q_UNUSED(button);
        Q_UNUSED(pressed);
    }
};

class QNMeetingImageButton : public QNView {
    Q_OBJECT

public:
    explicit QNMeetingImageButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void installAllSubviews() override;
    void layoutAllSubviews() override;

    bool isMiniState() const { return m_isMiniState; }
    void setIsMiniState(bool on);
    qint64 tagValue() const { return m_tagValue; }
    void setTagValue(qint64 tag) { m_tagValue = tag; }
    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name);
    QString imageMiniName() const { return m_imageMiniName; }
    void setImageMiniName(const QString& name);
    // Held weakly.
    void setDelegate(QNMeetingImageButtonDelegate* delegate) { m_delegate = delegate; }

    QNView* baseContainer() const { return m_baseContainer; }
    QNBaseLabel* textButton() const { return m_textButton; }
    QNBaseButton* textBackground() const { return m_textBackground; }
    // 178 x 40, or 36 x 40 in mini state.
    QSizeF containerSize() const;

    bool isEnabled() const;
    void setEnabled(bool on);

private:
    void reloadImages();

    bool m_isMiniState = false;
    qint64 m_tagValue = 0;
    QString m_imageName;
    QString m_imageMiniName;
    QNMeetingImageButtonDelegate* m_delegate = nullptr;
    QNView* m_baseContainer = nullptr;
    QNBaseLabel* m_textButton = nullptr;
    QNBaseButton* m_textBackground = nullptr;
};
