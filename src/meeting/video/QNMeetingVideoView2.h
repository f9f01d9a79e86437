#pragma once
// The video panel of the main window's right pane: the title bar "视频"
// over the video tile region. In video full screen the title bar moves out
// of sight below the panel and the region fills the panel. The hide button
// exists but stays hidden. Main thread.

#include "ui/QNView.h"

#include <QString>

class MyStateButton;
class QNBaseLabel;
class QNBaseView;
class QNVideoRegionView;

class QNMeetingVideoView2 : public QNView {
    Q_OBJECT
public:
    explicit QNMeetingVideoView2(const QRectF& frame, QWidget* parent = nullptr);
    ~QNMeetingVideoView2() override;

    void installAllSubviews() override;
    void installWorkSubviews();
    void layoutAllSubviews() override;
    void layoutWorkSubviews();
    void installNotification() override;
    void uninstallNotification() override;
    static QString viewTitleString() { return QStringLiteral("视频"); }
    void hideVideoButtonDidPressed(QObject* sender);

    bool isVideoFullScreenMode() const { return m_isVideoFullScreenMode; }
    void setIsVideoFullScreenMode(bool on) { m_isVideoFullScreenMode = on; }
    double leftContainer() const { return m_leftContainer; }
    QNBaseView* titleContainer() const { return m_titleContainer; }
    QNBaseLabel* labelVideo() const { return m_labelVideo; }
    MyStateButton* buttonVideoHide() const { return m_buttonVideoHide; }
    QNVideoRegionView* videoView() const { return m_videoView; }
    QNBaseView* videoContainer() const { return m_videoContainer; }

private:
    bool m_isVideoFullScreenMode = false;
    double m_leftContainer = 0.0;
    QNBaseView* m_titleContainer = nullptr;
    QNBaseLabel* m_labelVideo = nullptr;
    MyStateButton* m_buttonVideoHide = nullptr;
    QNVideoRegionView* m_videoView = nullptr;
    QNBaseView* m_videoContainer = nullptr;
};
