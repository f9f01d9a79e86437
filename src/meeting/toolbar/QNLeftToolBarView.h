#pragma once
// The left toolbar column of the main meeting window: the audio (1, or 3
// while my telephone line is bound), video 4, share 5 and chat 6 items stacked
// from the top edge, the hand 7, more 8 and network state 9 items stacked
// from the bottom edge 6 points up, each item 116 x 88 scaled down on screens
// whose visible height is under 756 (fixSizeScaleForVisibleHeight); each a
// popover view with a main button. A press on an item's main button posts
// "leftToolBarItem_leftButtonDidPressed:" with the item's keys; the content
// view decides what it means and hands the audio, video and hand items back
// to leftItemButtonTouchUpInside, which toggles my microphone, camera or
// raised hand. Main thread.

#include "center/MeetingWindowViewCalls.h"
#include "ui/QNBasePopoverView.h"
#include "ui/QNView.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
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

    // The items' scale for a screen whose visible frame is `height` high:
    // 1.0 from 756 up; below, min(1, (height - 110) / 622); a result that is
    // not a number counts as 1.0.
    static double fixSizeScaleForVisibleHeight(double height);
    // The scale of the last layout.
    double fixSizeScale() const { return m_scale; }
    // The visible height the layout reads instead of the window's screen
    // (a negative value: the screen again).
    void setVisibleHeightForTests(double height) { m_visibleHeightForTests = height; }
    const QVector<QNLeftToolBarItemView*>& topItems() const { return m_topItems; }
    const QVector<QNLeftToolBarItemView*>& bottomItems() const { return m_bottomItems; }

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
    QVector<QNLeftToolBarItemView*> m_topItems;
    QVector<QNLeftToolBarItemView*> m_bottomItems;
    double m_scale = 1.0;
    double m_visibleHeightForTests = -1;
    QNLeftToolBarItemView* m_audio = nullptr;
    QNLeftToolBarItemView* m_video = nullptr;
    QNLeftToolBarItemView* m_share = nullptr;
    QNLeftToolBarItemView* m_chat = nullptr;
    QNLeftToolBarItemView* m_hand = nullptr;
    QNLeftToolBarItemView* m_more = nullptr;
    QNLeftToolBarItemView* m_netState = nullptr;
};

// The process-wide table of the toolbar items: for each tag ("1", "3" ..
// "9", and "16" for the triangle buttons) whether the item has a triangle
// and the names of its pictures in state 0 ("imageNormal" ..) and state 1
// ("imageCheckNormal" ..); the item views cache their pictures in the
// entries under the image name + "SourceData". It also chooses the network
// item's icon from the engine's quality level. Main thread.
class QNLeftToolBarInfo {
public:
    static QNLeftToolBarInfo& sharedInstance();

    // The entry of `tag`, or an empty map for a tag not in the table.
    QVariantMap itemInfoByTag(qint64 tag) const;
    bool hasItemInfo(qint64 tag) const;
    // Writes a cached picture into the entry of `tag` (no entry: nothing).
    void setItemInfoValue(qint64 tag, const QString& key, const QVariant& value);
    static QString imageNameSourceKey(const QString& imageName);

    // Installs the network icon of `level` (>= 90 full, >= 80 "缺1", >= 70
    // "缺2", >= 50 "缺3", >= 10 "缺4", else "无"; "无" while the meeting
    // server is unreachable); when it changes, drops the old icon's caches
    // and posts "leftToolBarItem_resetNetStateImage:" with {"itemInfo",
    // "itemTag": "9"} on a later turn of the main loop.
    void resetNetStateImageFileWithLevel(quint8 level);
    // Removes the caches of the entry's ten current image names.
    static void cleanCachedImageDataWithItemInfo(QVariantMap& info);
    // Sets the ten image keys of `info` to `imageName` (empty: the full icon).
    static void resetNetStateImageWithItemInfo(QVariantMap& info, const QString& imageName);
    // Reachable: level 90; unreachable: level 0.
    void reachabilityChanged();

    // 0 no signal .. 5 full signal: the icon now installed.
    int netStateImageIndex() const;
    void resetForTests();

private:
    QNLeftToolBarInfo();
    void initVariable();
    QMap<QString, QVariantMap> m_itemInfosMap;
    QObject m_observer;
};
