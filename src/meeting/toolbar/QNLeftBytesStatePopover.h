#pragma once
// The meeting connection's send and receive rates beside the network-state
// item of the toolbar, while the pointer rests on it.
//
// QNLeftBytesStateView: an icon and a rate label ("%.2fKbps" of the rate /
// 1024) for each direction, two rows (send above receive) or one row;
// every bandwidth report ("broadcastManager:bytesSend:bytesRecv:", the low
// 32 bits of "bpsSend" and "bpsRecv") rewrites both labels, a reachability
// change or an unreachable server writes zero. With canHideLabelState it
// fades in and out with the hover of item 9. Takes no mouse. Not flipped.
//
// QNLeftBytesStatePopover: owns one such view (240 x 38, one row, always
// shown) and presents it in an arrowed bubble right of the anchor (the
// network-state item's main button), opened by the hover of item 9 and
// closed when the pointer leaves, when the anchor changes, and by the
// main window's move, resize, zoom and full-screen notices of the anchor's
// own window. The bubble takes neither the focus nor the mouse, so the
// item under the pointer keeps its hover. Main thread.

#include "ui/QNView.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QNBaseButton;
class QNBaseLabel;
class QNCoreViewController;
class QNPopoverWindow;

class QNLeftBytesStateView : public QNView {
    Q_OBJECT
public:
    explicit QNLeftBytesStateView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNLeftBytesStateView() override;

    void initVariable() override;
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;

    // Writes both rate texts.
    void bytesSend(quint32 send, quint32 receive);
    static QString rateText(quint32 bytesPerSecond);
    // With canHideLabelState: fade in over 0.4 s (unhidden when it ends) or
    // out over 0.6 s (hidden when it ends); without it: shown at once.
    void showBytesStateView();
    void hideBytesStateView();

    bool canHideLabelState() const { return m_canHideLabelState; }
    void setCanHideLabelState(bool on) { m_canHideLabelState = on; }
    bool isShowLineBytesMode() const { return m_isShowLineBytesMode; }
    void setIsShowLineBytesMode(bool on);
    double leftSpaceX() const { return m_leftSpaceX; }
    void setLeftSpaceX(double x);
    QNBaseButton* bytesSendState() const { return m_bytesSendState; }
    QNBaseLabel* bytesSendLabel() const { return m_bytesSendLabel; }
    QNBaseButton* bytesRecvState() const { return m_bytesRecvState; }
    QNBaseLabel* bytesRecvLabel() const { return m_bytesRecvLabel; }

private:
    QNBaseButton* iconWithTitle(const QString& title, int cell);
    QNBaseLabel* rateLabel();
    void fade(bool in);

    bool m_canHideLabelState = true;
    bool m_isShowLineBytesMode = false;
    double m_leftSpaceX = 8;
    QNBaseButton* m_bytesSendState = nullptr;
    QNBaseLabel* m_bytesSendLabel = nullptr;
    QNBaseButton* m_bytesRecvState = nullptr;
    QNBaseLabel* m_bytesRecvLabel = nullptr;
    QObject m_observer;
};

class QNLeftBytesStatePopover : public QObject {
    Q_OBJECT
public:
    QNLeftBytesStatePopover();
    ~QNLeftBytesStatePopover() override;

    // The anchor; a bubble still up closes.
    void resetPositionView(QWidget* view);
    QWidget* positionView() const { return m_positionView.data(); }
    QNLeftBytesStateView* leftBytesState() const { return m_leftBytesState.data(); }
    QNCoreViewController* viewController() const { return m_viewController.get(); }
    // The bubble of the current opening (from the first ask until it closed).
    QNPopoverWindow* popoverController() const { return m_popoverController.data(); }

    // Opens unless a bubble is up.
    void normalPopover();
    // Presents the bubble when an anchor is set and none is up.
    void showPopover();
    // Closes a visible bubble and drops it.
    void closePopover();
    void closePopoverIfNeeded() { closePopover(); }
    void togglePopover();
    bool isPopoverVisible() const;

private:
    void installBytesStatePopover();
    void installNotification();
    void uninstallNotification();
    QNPopoverWindow* getPopoverController();
    void dropPopoverController();

    QPointer<QWidget> m_positionView;
    QPointer<QNLeftBytesStateView> m_leftBytesState;
    std::unique_ptr<QNCoreViewController> m_viewController;
    QPointer<QNPopoverWindow> m_popoverController;
    QObject m_observer;
};
