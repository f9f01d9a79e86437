#pragma once
// The translucent overlay that covers a window while the client connects to
// or leaves a meeting: a spinner in the middle, a state text under it and a
// red "断开连接" button under the text, which does nothing until its owner
// retargets it. Unflipped (y up). Main thread.

#include "ui/QNBaseView.h"

class MyStateButton;
class QNBaseLabel;
class QNProgressIndicator;

class QNMeetingBaseLoading : public QNBaseView {
    Q_OBJECT

public:
    explicit QNMeetingBaseLoading(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNMeetingBaseLoading() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void startAnimation();
    void stopAnimation();
    void stopLoadingButtonDidPress(QObject*) {}

    QNBaseView* backgroundView() const { return m_backgroundView; }
    QNProgressIndicator* progressIndicator2() const { return m_progress; }
    QRectF progressFrame() const { return m_progressFrame; }
    QNBaseLabel* labelState() const { return m_labelState; }
    MyStateButton* stopLoadingButton() const { return m_stopLoadingButton; }
    bool isProgressAnimation() const { return m_isProgressAnimation; }

private:
    QNBaseView* m_backgroundView = nullptr;
    QNProgressIndicator* m_progress = nullptr;
    QRectF m_progressFrame;
    QNBaseLabel* m_labelState = nullptr;
    MyStateButton* m_stopLoadingButton = nullptr;
    bool m_isProgressAnimation = false;
};
