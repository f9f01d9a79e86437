#pragma once
// One tile of the video region: the rectangle in which one participant's
// received video is drawn, with the name, role and audio level along its
// bottom edge and, while the pointer is over it, a close button ("关闭",
// tag 257, host only) and a full-screen button ("全屏", tag 258) in its
// top right corner.
//
// The tile asks the engine to display or stop displaying its participant's
// video only while it holds a participant, I am in the meeting and the
// server is reachable. Presses of the hover buttons and double clicks are
// posted ("videoItemView_closeVideoButtonDidPress:",
// "videoItemView_fullScreenButtonDidPress:") from a closure queued to the
// main loop, reading the tile's user when it runs. Coordinates are y up.
//
// The camera-off picture (`emptyView`) is a record the tile keeps, sizes
// and shows or hides with the picture state, but never puts on screen:
// while there is no video the grey panel with its label shows. Main thread.

#include "meeting/shared/QNPaneContext.h"
#include "ui/QNBaseView.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QSizeF>

class MyFlashLightView;
class QNBaseLabel;
class QNShowVideoView;
class QNStateButton;
class QNVideoWaveValueView;
class QNMeetingManager;
class QNDismissPopoverController;

// The camera-off picture's slot: never on screen.
struct QNVideoEmptyImage {
    QImage image;
    QRectF frame;
    bool hidden = false;
};

class QNVideoItemView : public QNBaseView {
    Q_OBJECT
public:
    static constexpr qint64 kCloseButtonTag = 257;
    static constexpr qint64 kFullScreenButtonTag = 258;

    explicit QNVideoItemView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNVideoItemView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void layoutLabelSubviews();
    void resetVideoLabelFrame(const QRectF& rect);
    void layoutHoverButtonSubviews();
    QNStateButton* hoverButtonWithTag(qint64 tag, const QString& title);
    void resetFrame(const QRectF& rect) { setFrame(rect); }

    // Engine requests, each only with a participant, me in the meeting and
    // the server reachable.
    static QNMeetingManager* broadcastManager();
    void displayVideo();
    void undisplayVideo();
    // A new participant: the old one's video stops, the picture, level and
    // labels are cleared; the same id does nothing.
    void resetUserID(qint64 userID);

    static QString userNameByUserID(qint64 userID);
    static QString roleNameByUserID(qint64 userID);
    void resetVideoLabel(const QString& unused = QString());
    void resetWaveValue(qint64 value);

    bool canShowCloseVideoButton() const;
    bool canShowFullScreenButton() const;
    void showCloseVideoButtonView();
    void showFullScreenButtonView();
    void hideCloseVideoButtonView();
    void hideFullScreenButtonView();
    bool hitMouseInView() const;
    void closePopoverIfNeeded();

    // The press of a hover button (also a double click, as tag 258).
    void videoItemViewHoverButtonDidPressed(QNStateButton* sender);

    // Hover handling in the design's terms (the events route here).
    void mouseEntered(QEvent* e) override;
    void mouseExited(QEvent* e) override;
    void mouseDown(QMouseEvent* e) override;
    void keyDown(QKeyEvent* e);

    void installNotificationCenter();
    void uninstallNotificationCenter();
    void meetingViewShowCursorControls();
    void meetingViewHideCursorControls();

    qint64 userID() const { return m_userID; }
    QSizeF videoSize() const { return m_videoSize; }
    // A different size lays the tile out again; the same size does nothing.
    void setVideoSize(const QSizeF& size);
    bool isFullScreen() const { return m_isFullScreen; }
    void setIsFullScreen(bool on) { m_isFullScreen = on; }
    bool memoryWarning() const { return m_memoryWarning; }
    void setMemoryWarning(bool on) { m_memoryWarning = on; }
    QColor backColor() const { return m_backColor; }

    QNBaseView* videoSuper() const { return m_videoSuper; }
    QNShowVideoView* videoView() const { return m_videoView; }
    QNVideoEmptyImage& emptyView() { return m_emptyView; }
    QNBaseView* backgroundView() const { return m_backgroundView; }
    QNBaseLabel* backgroundLabel() const { return m_backgroundLabel; }
    QNBaseView* labelSuper() const { return m_labelSuper; }
    QNBaseLabel* videoLabel() const { return m_videoLabel; }
    QNBaseLabel* videoRoleLabel() const { return m_videoRoleLabel; }
    QNBaseView* recordLabel() const { return m_recordLabel; }
    QNVideoWaveValueView* waveLabel() const { return m_waveLabel; }
    QNView* hoverSuper() const { return m_hoverSuper; }
    QNStateButton* closeVideoButton() const { return m_closeVideoButton; }
    QNStateButton* fullScreenButton() const { return m_fullScreenButton; }
    MyFlashLightView* flashlightView() const { return m_flashlightView; }
    // The tile the pointer entered last, shared by all tiles.
    static QNVideoItemView* mouserEnterCell();
    // Layout and hover re-tests ask this instead of the pointer (tests).
    static void setPointerTestForTests(std::function<bool(const QNVideoItemView*)> test);
    // The window the tile stands in (its region hands it on): Escape leaves
    // the window's view full screen of the multi-view area.
    void setPaneContext(const QNPaneContext& context) { m_paneContext = context; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void viewDidHide() override;
    void viewDidUnhide() override;
    void viewDidMoveToWindow() override;

private:
    void receiveChangeUserName(const QVariantMap& object);
    void roomDidChangeRole(const QVariantMap& object, const char* newKey, const char* oldKey);
    void handleMouseEntered();
    void handleMouseExited();
    void fadeButton(QNStateButton* button, bool in);
    static bool isButtonShowing(const QNStateButton* button);
    static QSizeF hoverButtonSize(const QString& title);

    qint64 m_userID = 0;
    QSizeF m_videoSize{0, 0};
    bool m_isFullScreen = false;
    bool m_memoryWarning = false;
    QColor m_backColor;
    QFont m_fontLabel;
    QColor m_fontColor;
    qint64 m_fontSize = 12;

    QNBaseView* m_videoSuper = nullptr;
    QNShowVideoView* m_videoView = nullptr;
    QNVideoEmptyImage m_emptyView;
    QNBaseView* m_backgroundView = nullptr;
    QNBaseLabel* m_backgroundLabel = nullptr;
    QNBaseView* m_labelSuper = nullptr;
    QNBaseLabel* m_videoLabel = nullptr;
    QNBaseLabel* m_videoRoleLabel = nullptr;
    QNBaseView* m_recordLabel = nullptr;
    QNVideoWaveValueView* m_waveLabel = nullptr;
    QNView* m_hoverSuper = nullptr;
    QNStateButton* m_closeVideoButton = nullptr;
    QNStateButton* m_fullScreenButton = nullptr;
    MyFlashLightView* m_flashlightView = nullptr;
    QPointer<QObject> m_popoverController;
    QNPaneContext m_paneContext;
};
