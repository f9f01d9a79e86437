#pragma once
// The title bar across the top of the multi-view area, 36 points high: the
// document drop-down on the left; in the middle either the document
// controls (the annotation toolbar, or a separator in its place while I do
// not present a current document; previous page, page drop-down, next
// page, zoom drop-down) or the shared-media controls (separator, play or
// pause, stop, progress slider, time text), stacked on one frame; the
// full-screen button on the right. The drop-downs' menus are the title
// manager's, built at the moment one opens; their faces are set apart from
// the menus. Not flipped. Main thread.

#include "meeting/multiview/QNMultiViewRole.h"
#include "ui/QNPopoverMessageHost.h"
#include "ui/QNView.h"

#include <QFont>
#include <QList>
#include <functional>
#include <memory>

class MyLodSliderView;
class QNBaseButton;
class QNBaseLabel;
class QNBaseView;
class QNDocumentToolbar;
class QNPopUpButton;
class VLLiveodItem;
namespace nk {
struct Notification;
}

class QNDocumentTitleView : public QNView {
    Q_OBJECT

public:
    // Measures one line of text in a font (tests put fixed measures in).
    using TextMeasure = std::function<QSizeF(const QFont& font, const QString& text)>;
    static void setTextMeasure(TextMeasure measure);

    // The window's bar writes its controls into the title manager; a spare
    // one keeps them to itself.
    explicit QNDocumentTitleView(const QRectF& frame = QRectF(), QWidget* parent = nullptr,
                                 QNMultiViewRole role = QNMultiViewRole::Window);
    ~QNDocumentTitleView() override;

    bool isFlipped() const override { return false; }

    // ---- making and layout ----
    void initAllVariable();
    void installAllSubviews() override;
    void installDocItemsSubviews();
    void installLodItemsSubviews();
    void layoutAllSubviews() override;
    void layoutDocItemsSubviews();
    void layoutLodItemsSubviews();
    void setFrameSize(const QSizeF& size) override;
    void resetTitleManageVariable();
    static QNPopUpButton* popupButtonWithRect(const QRectF& frame);
    QNBaseView* toolItemSeparator();

    static double getToolBarLeftSpace() { return 10.0; }
    static double getToolBarLineSpace() { return 4.0; }
    static double getItemsWidthWithLineSpace(const QList<QWidget*>& list);
    double getMidDocItemsWidthWithLineSpace() const { return getItemsWidthWithLineSpace(m_middocList); }
    double getMidLodItemsWidthWithLineSpace() const { return getItemsWidthWithLineSpace(m_midlodList); }
    double getRightItemsWidthWithLineSpace() const;

    // ---- state and actions ----
    void prevPageButtonDidPressed(QNBaseButton* button);
    void nextPageButtonDidPressed(QNBaseButton* button);
    void updateCurrentDocPageButtonState();
    void updateCurrentDocToolBarShowState();
    void updateDocToolBarWithUseRole(qint64 role);
    void playPauseButtonDidPressed(QNBaseButton* button);
    void playStopButtonDidPressed(QNBaseButton* button);
    void invokePlayPauseButtonDidPressed(QNBaseButton* button);
    void invokePlayStopButtonDidPressed(QNBaseButton* button);
    void updateLodToolBarPlayPauseUIState(qint64 state);
    void updateLodToolBarPlayStopUIState(qint64 state);
    void updateLodToolBarWithLiveodItem(const std::shared_ptr<VLLiveodItem>& item);
    // A media control that did not go through (refused here or by the
    // meeting service) says so under the controls, or under the selector
    // once they have left; `popoverController` is the message up.
    void showLodControlRefused(const QString& text);
    QNDismissPopoverController* popoverController() const { return m_lodMessages.controller(); }
    // "%02ld:%02ld:%02ld/%02ld:%02ld:%02ld": the position, then the length.
    static QString timeTextLiveodItemTotalTime(quint64 totalMs, quint64 currentMs);
    void installNotification() override;
    void uninstallNotification() override;
    void installNotificationExtens();
    void uninstallNotificationExtens();
    void popUpButtonWillPopUp(const nk::Notification& notification);
    void documentFullScreenDidPress(QNBaseButton* button);
    // `rejoin`: the join's "rebooted" (a rejoin of either kind).
    void receiveBroadcastJoinSuccess(bool rejoin = false);
    void leaveBroadcastClearMySelf();
    void roomDidChangeRoleLecturer(const nk::Notification& notification);

    // ---- fields ----
    qint64 showState() const { return m_showState; }
    void setShowState(qint64 state) { m_showState = state; }
    QNBaseView* leftSuper() const { return m_leftSuper; }
    QNBaseView* rightSuper() const { return m_rightSuper; }
    QNBaseView* lodToolSuper() const { return m_lodToolSuper; }
    QNBaseView* docToolSuper() const { return m_docToolSuper; }
    const QList<QWidget*>& leftList() const { return m_leftList; }
    const QList<QWidget*>& rightList() const { return m_rightList; }
    const QList<QWidget*>& midlodList() const { return m_midlodList; }
    const QList<QWidget*>& middocList() const { return m_middocList; }
    QNPopUpButton* docSelector() const { return m_docSelector; }
    QNBaseView* imageSeparView() const { return m_imageSeparView; }
    QNDocumentToolbar* annoToolbar() const { return m_annoToolbar; }
    QNBaseButton* prevPageButton() const { return m_prevPageButton; }
    QNBaseButton* nextPageButton() const { return m_nextPageButton; }
    QNPopUpButton* docPageSelector() const { return m_docPageSelector; }
    QNPopUpButton* docScaleSelector() const { return m_docScaleSelector; }
    QNBaseView* playSeparView() const { return m_playSeparView; }
    QNBaseButton* playPauseButton() const { return m_playPauseButton; }
    QNBaseButton* playStopButton() const { return m_playStopButton; }
    MyLodSliderView* playSliderView() const { return m_playSliderView; }
    QNBaseLabel* playTimerLabel() const { return m_playTimerLabel; }
    QNBaseButton* fullScreenButton() const { return m_fullScreenButton; }
    // The slider's value (0 to 1) and whether it takes the mouse.
    double sliderValue() const;
    bool sliderMouseEnabled() const;
    void setSliderMouseEnabled(bool on);

    // A child item's frame in its area, whatever its kind.
    static QRectF itemFrame(const QWidget* item);
    static void setItemFrame(QWidget* item, const QRectF& frame);

private:
    QNBaseButton* imageButton(const QRectF& frame, QWidget* parent, const QString& normal, const QString& others,
                              bool scaled);
    void setButtonImages(QNBaseButton* button, const QString& normal, const QString& others);
    // The strip's chosen tool is the one tool of the meeting: the drawing
    // view and the pen options follow each press it announces, and let
    // theirs go at a join and a leave. A rejoin holds the drawing tool chosen
    // at it, to be chosen again as soon as the strip can: where my place was
    // kept, while the strip stays (the documents the join let go may still
    // be coming back); in a new meeting, also while the strip is away, until
    // my role is back. The hold ends as the tool is chosen again, at a
    // leave, and kRestateWindowMs after the rejoin (no restatement comes
    // later); a tool put down otherwise is gone.
    struct HeldTool {
        qint64 tag = 0;  // 0: none held
        qint64 sinceMs = 0;  // the rejoin's time on nk::Clock
        bool untilMyRole = false;  // a new meeting's
    };
    // Holds the chosen drawing tool, or the one still held, through the
    // center's last rejoin, once for each rejoin; `atTheJoin`: at its
    // join's notice, which puts down what is chosen, again.
    void holdThroughRejoin(bool atTheJoin);
    // Whether a tool is held within kRestateWindowMs of its rejoin.
    bool isHoldLive() const;
    // Puts the chosen tool down through its press (the strip leaves): a hold
    // of a new meeting stays, any other goes with the tool.
    void putDownChosenTool();
    // Chooses the held tool again once the strip can.
    void takeUpHeldTool();

    qint64 m_showState = 0;
    HeldTool m_held;
    quint64 m_rejoinHeld = 0;  // the center's last rejoin the hold followed
    QNBaseView* m_leftSuper = nullptr;
    QList<QWidget*> m_leftList;
    QNBaseView* m_rightSuper = nullptr;
    QList<QWidget*> m_rightList;
    QNBaseView* m_lodToolSuper = nullptr;
    QNBaseView* m_docToolSuper = nullptr;
    QList<QWidget*> m_midlodList;
    QList<QWidget*> m_middocList;
    QNPopUpButton* m_docSelector = nullptr;
    QNBaseView* m_imageSeparView = nullptr;
    QNDocumentToolbar* m_annoToolbar = nullptr;
    QNBaseButton* m_prevPageButton = nullptr;
    QNBaseButton* m_nextPageButton = nullptr;
    QNPopUpButton* m_docPageSelector = nullptr;
    QNPopUpButton* m_docScaleSelector = nullptr;
    QNBaseView* m_playSeparView = nullptr;
    QNBaseButton* m_playPauseButton = nullptr;
    QNBaseButton* m_playStopButton = nullptr;
    MyLodSliderView* m_playSliderView = nullptr;
    QNBaseLabel* m_playTimerLabel = nullptr;
    QNBaseButton* m_fullScreenButton = nullptr;
    QNPopoverMessageHost m_lodMessages;
};
