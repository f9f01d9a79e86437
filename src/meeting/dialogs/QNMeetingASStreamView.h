#pragma once
// The floating strip shown while I share my desktop or a window (211 x 176,
// "MyASStreamWindowControllerKey"): a thumbnail of what the capture engine
// takes and a "停止共享" button under it, on a translucent black back that
// darkens while the mouse is over the strip.
//
// The strip's view becomes the desktop engine's preview receiver whenever
// it moves into a window; the engine holds the receiver weakly and calls it
// on its own thread, and the receiver hands each picture to the main thread.
//
// Stop (the button, or the state center's leave through ASStreamViewCalls):
// nothing while the engine reports no live share; otherwise the engine is
// asked to end the share and stops feeding the thumbnail; accepted, the
// strip closes and the main meeting window comes back to the front;
// refused, the main window shows "共享关闭失败，请稍后重试" and the strip
// stays (its thumbnail frozen) for another try.
//
// The view controller presses stop when I am cleared from the meeting
// (then closes the strip whatever the press did), when a presenter change
// names me as the presenter before it, and when the shared window closed.
// Unflipped (y up). Main thread.

#include "center/ASStreamViewCalls.h"
#include "meeting/shared/QNDialogWindowController.h"
#include "ui/QNBaseButton.h"
#include "ui/QNView.h"
#include "dispatch/WindowRegistryKeys.h"

#include <memory>

class QNBaseView;
class QNDesktopEngine;
class QNDesktopPreviewDelegate;
class QScreen;

// The strip's stop button: a light title; on a Retina screen a blue
// outline and fill under the mouse and while pressed, elsewhere a plain
// black translucent rectangle.
class QNHoverStopButton : public QNBaseButton {
    Q_OBJECT
public:
    explicit QNHoverStopButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    // The look for `screen` (null: the primary screen).
    void resetStopButtonState(QScreen* screen);
    void drawRect(QPainter& painter, const QRectF& dirty) override;
    void setFrame(const QRectF& frame) override;

protected:
    void viewDidMoveToWindow() override;

private:
    QScreen* windowScreen() const;
};

class QNMeetingASStreamView : public QNView, public ASStreamViewCalls {
    Q_OBJECT
public:
    explicit QNMeetingASStreamView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNMeetingASStreamView() override;

    // The engine the strip stops and watches: QNDesktopEngine::sharedInstance()
    // unless a test set one (null puts the shared one back).
    static QNDesktopEngine* desktopEngine();
    static void setDesktopEngineForTests(QNDesktopEngine* engine);

    void installAllSubviews() override;
    void layoutAllSubviews() override;

    // ASStreamViewCalls
    QObject* stopButton() override { return m_stopButton; }
    void sharedStopButtonDidPressed(QObject* sender) override;

    QNHoverStopButton* hoverStopButton() const { return m_stopButton; }
    QNBaseView* backContainer() const { return m_backContainer; }
    QNBaseView* imageView() const { return m_imageView; }
    // The receiver the engine holds weakly while the strip shows.
    std::shared_ptr<QNDesktopPreviewDelegate> previewDelegate() const { return m_preview; }
    // Sets a preview picture as the thumbnail (main thread).
    void showPreviewImage(const QImage& image);

    static QColor normalBackColor() { return QColor(0, 0, 0, 150); }
    static QColor hoverBackColor() { return QColor(0, 0, 0, 230); }

protected:
    void viewDidMoveToWindow() override;
    void handleMouse(MouseOp op, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void setWindowBackground(const QColor& color);

    QNBaseView* m_backContainer = nullptr;
    QNBaseView* m_imageView = nullptr;
    QNHoverStopButton* m_stopButton = nullptr;
    std::shared_ptr<QNDesktopPreviewDelegate> m_preview;
};

// Presses the strip's stop on the meeting's events (see above).
class QNASStreamViewController final : public QNDialogViewController {
    Q_OBJECT
public:
    QNASStreamViewController();
    ~QNASStreamViewController() override;
    void viewDidLoad() override;

    void leaveBroadcastClearMySelf();
    void roomDidSetRoleLecturer(const QVariantMap& info);
    void roomDidCancelRoleLecturer(const QVariantMap& info);
    void cacheWindowFaileByWindowClosed();

private:
    void installNotification();
    void uninstallNotification();
    void pressStop();
    void stopWhenIWasPresenter(const QVariantMap& info);
};

class QNASStreamWindowController final
    : public QNDialogWindowController<QNASStreamWindowController, QNMeetingASStreamView, QNASStreamViewController> {
public:
    static constexpr const char* kClassName = "QNASStreamWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kASStream;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 211, 176); }
    static QNASStreamWindowController* createASStreamWindowController() { return create(); }

    explicit QNASStreamWindowController(const QRectF& frame);

protected:
    QColor windowBackgroundColor(QNView* pane) const override;
    // Floating above normal windows; its close cannot be pressed.
    void memberDidLoad() override;
};
