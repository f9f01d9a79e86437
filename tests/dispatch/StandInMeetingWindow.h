#pragma once
// A main meeting window of the event dispatch's own for its tests and
// tools: the meeting layer's window is above the dispatch, so these put a
// plain window in its registry row. Its content view hosts the banners in
// its middle pane and hands out a toolbar a test sets; its view controller
// can be replaced by one that records what it is handed.

#include "dispatch/MeetingWindowCalls.h"
#include "dispatch/QNMeetingDelegate.h"
#include "ui/QNEventWindow.h"
#include "ui/QNView.h"

#include <QObject>
#include <QPointer>
#include <QResizeEvent>
#include <memory>

class StandInMeetingView : public QNView, public MeetingContentViewCalls {
public:
    explicit StandInMeetingView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
        installAllSubviews();
        m_multi = new QNView(QRectF(QPointF(0, 0), frame.size()), this);
    }
    RecorderViewCalls* recorderView() override { return nullptr; }
    LeftToolbarCalls* leftToolbar() override { return m_toolbar; }
    QWidget* multiContainer() override { return m_multi; }
    void setLeftToolbar(LeftToolbarCalls* toolbar) { m_toolbar = toolbar; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QNView::resizeEvent(event);
        if (m_multi) m_multi->setGeometry(QRect(QPoint(0, 0), event->size()));
    }

private:
    QNView* m_multi = nullptr;
    LeftToolbarCalls* m_toolbar = nullptr;
};

class StandInMeetingWindow : public QObject, public MeetingWindowControllerCalls {
public:
    static StandInMeetingWindow* shared() {
        static StandInMeetingWindow* window = new StandInMeetingWindow();  // lives for the process
        return window;
    }
    // The registry row; again after every registry reset.
    static void registerWindow() {
        QNMeetingDelegate::registerWindowController<StandInMeetingWindow>(
            QStringLiteral("MyMeetingWindowControllerKey"), [] { return shared(); }, false);
    }

    QWidget* window() const override { return m_window.data(); }
    MeetingContentViewCalls* meetingContentView() override { return m_view.data(); }
    MeetingViewControllerCalls* meetingViewController() override { return m_viewController.get(); }
    MeetingViewControllerCalls* sinks() { return m_viewController.get(); }
    // The registry's view-controller column: the sinks are no QObject.
    QObject* viewController() { return nullptr; }
    StandInMeetingView* contentView() const { return m_view.data(); }
    void windowCloseButtonDidPress() override {
        if (m_window) m_window->close();
    }
    // Null puts back one that takes everything and does nothing.
    void setViewController(std::unique_ptr<MeetingViewControllerCalls> controller) {
        m_viewController = controller ? std::move(controller) : std::make_unique<MeetingViewControllerCalls>();
    }

private:
    StandInMeetingWindow() {
        m_window = new QNEventWindow();
        m_window->resize(1280, 800);
        m_view = new StandInMeetingView(QRectF(0, 0, 1280, 800), m_window);
        m_view->setGeometry(0, 0, 1280, 800);
        m_viewController = std::make_unique<MeetingViewControllerCalls>();
    }

    QPointer<QNEventWindow> m_window;
    QPointer<StandInMeetingView> m_view;
    std::unique_ptr<MeetingViewControllerCalls> m_viewController;
};
