#pragma once
// The frameless window of every dialog and of the chat window, with our own
// title bar (QNMeetingHeaderView) across its top; the window manager moves
// it when the bar is dragged. The window and its bar share one background
// colour. Main thread.

#include "ui/QNEventWindow.h"

class QNMeetingHeaderView;

class QNMeetingWindow : public QNEventWindow {
    Q_OBJECT

public:
    // The height of the title bar, in points.
    static constexpr int kTitleBarHeight = 22;

    explicit QNMeetingWindow(QWidget* parent = nullptr);

    QNMeetingHeaderView* headerView() const { return m_headerView; }
    void installAllSubviews();
    // The bar across the current width (also before the window is shown).
    void layoutAllSubviews();
    void setTitle(const QString& title);
    void setBackgroundColor(const QColor& color);
    QPoint contentOrigin() const override { return QPoint(0, kTitleBarHeight); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QNMeetingHeaderView* m_headerView = nullptr;
    bool m_isInit = false;
};
