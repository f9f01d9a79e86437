#pragma once
// The left toolbar column of the main meeting window in its least form: a
// column of items (audio 1, or 3 while my telephone line is bound; video 4,
// share 5, chat 6, hand 7, more 8, network state 9), each a popover view
// with a main button. A press on an item's main button posts
// "leftToolBarItem_leftButtonDidPressed:" with the item's keys; the content
// view decides what it means and hands the audio, video and hand items back
// to leftItemButtonTouchUpInside, which toggles my microphone, camera or
// raised hand. Main thread.

#include "center/MeetingWindowViewCalls.h"
#include "ui/QNBasePopoverView.h"
#include "ui/QNView.h"

#include <QPointer>
#include <QVector>

class QNBaseButton;
class QNBaseLabel;

class QNLeftToolBarItemView : public QNBasePopoverView, public ToolbarItemCalls, public FlashLightCalls {
    Q_OBJECT
public:
    QNLeftToolBarItemView(const QRectF& frame, qint64 tag, const QString& title, QWidget* parent = nullptr);

    qint64 itemTag() const { return m_itemTag; }
    void setItemTag(qint64 tag);
    qint64 itemState() const { return m_itemState; }
    void setItemState(qint64 state) { m_itemState = state; }
    // Shows the images of the item's tag and state (its title, here).
    void updateToolBarItemResourceByTagOrStateChange();
    QNBaseButton* leftBaseButton() const { return m_leftBaseButton; }
    QString title() const { return m_title; }
    // The text of the popover message up beside the item; empty without one.
    QString popoverText() const;

    void layoutAllSubviews() override;

    // ToolbarItemCalls.
    void showDismissPopoverNormalMessage(const QString& text, int arrowDirection) override;
    void closePopoverIfNeeded() override { QNBasePopoverView::closePopoverIfNeeded(); }
    FlashLightCalls* flashlightView() override { return this; }
    PopoverCalls* popoverController() override { return m_popover; }
    void setPopoverController(PopoverCalls* popover) override { m_popover = popover; }
    PopoverCalls* showDismissPopoverMessageAtBaseButton(const QString& text, quint32 backgroundColor,
                                                        quint32 borderColor, int arrowDirection, bool anchored,
                                                        double duration) override;
    // FlashLightCalls.
    void setStrokeLight(quint32 color) override;
    void startAnimation() override;

private:
    void postPress();

    qint64 m_itemTag = 0;
    qint64 m_itemState = 0;
    QString m_title;
    QNBaseButton* m_leftBaseButton = nullptr;
    PopoverCalls* m_popover = nullptr;
};

class QNLeftToolBarView : public QNView, public LeftToolbarCalls {
    Q_OBJECT
public:
    explicit QNLeftToolBarView(const QRectF& frame, QWidget* parent = nullptr);

    void layoutAllSubviews() override;

    ToolbarItemCalls* toolAudio() override { return m_audio; }
    ToolbarItemCalls* toolVideo() override { return m_video; }
    ToolbarItemCalls* toolChatInfo() override { return m_chat; }
    ToolbarItemCalls* toolHandUp() override { return m_hand; }
    QNLeftToolBarItemView* audioItem() const { return m_audio; }
    QNLeftToolBarItemView* videoItem() const { return m_video; }
    QNLeftToolBarItemView* shareItem() const { return m_share; }
    QNLeftToolBarItemView* chatItem() const { return m_chat; }
    QNLeftToolBarItemView* handItem() const { return m_hand; }
    QNLeftToolBarItemView* moreItem() const { return m_more; }
    QNLeftToolBarItemView* netStateItem() const { return m_netState; }
    // The item with `tag` (1 and 3 both name the audio item), or null.
    QNLeftToolBarItemView* itemWithTag(qint64 tag) const;

    // The press action of the audio, video and hand items: toggles my
    // microphone (or leaves a bound telephone line to the telephone
    // dialog), my camera or my raised hand.
    virtual void leftItemButtonTouchUpInside(QNLeftToolBarItemView* item);

private:
    QVector<QNLeftToolBarItemView*> m_items;
    QNLeftToolBarItemView* m_audio = nullptr;
    QNLeftToolBarItemView* m_video = nullptr;
    QNLeftToolBarItemView* m_share = nullptr;
    QNLeftToolBarItemView* m_chat = nullptr;
    QNLeftToolBarItemView* m_hand = nullptr;
    QNLeftToolBarItemView* m_more = nullptr;
    QNLeftToolBarItemView* m_netState = nullptr;
};

// The toolbar's shared state: the network icon chosen for the level.
class QNLeftToolBarInfo {
public:
    static QNLeftToolBarInfo& sharedInstance();
    // 0 no signal .. 5 full signal, from the engine's quality level.
    void resetNetStateImageFileWithLevel(quint8 level);
    int netStateImageIndex() const { return m_netStateImageIndex; }
    void resetForTests() { m_netStateImageIndex = 0; }

private:
    int m_netStateImageIndex = 0;
};
