#pragma once
// What a pane of the main meeting window may ask of the window that builds
// it, handed to the pane by that window (the toolbar, the multi-view area,
// the video region and the participants panel, each handing it on to its
// items, rows and tiles, and the rows of the window's chat notice): what the
// window shows and the requests the pane makes of the window's other panes.
// A pane built outside the window (the tabbed arrangement, a test) has the
// empty context, whose every answer is none and whose every request does
// nothing. Main thread.

#include "records/QNPendingRequest.h"

#include <QString>
#include <QtGlobal>

#include <memory>

// What the window shows.
struct QNPaneWindowState {
    bool canDisplayVideo = false;
    // View full screen: the window shows one region only, 1 the multi-view
    // area, 2 the video panel (fullScreenState keeps its value outside it).
    bool fullScreenViewMode = false;
    qint64 fullScreenState = 0;
    // The window itself is full screen.
    bool inFullScreenMode = false;

    // The region in view full screen, 0 for none.
    qint64 regionInViewFullScreen() const { return fullScreenViewMode ? fullScreenState : 0; }
};

// The window's side: it answers for its panes.
class QNPaneRequests {
public:
    virtual ~QNPaneRequests() = default;

    virtual QNPaneWindowState windowState() const = 0;
    // The video region's broadcast videos.
    virtual bool hasVideoItem(qint64 userID) const = 0;
    virtual int videoItemCount() const = 0;
    // The participants the panel's list holds, -1 without a panel.
    virtual qint64 listedParticipantCount() const = 0;
    // Whether the toolbar has its chat item.
    virtual bool hasToolbarChatItem() const = 0;
    // The text in the forcible colours at the toolbar's share item.
    virtual void showShareItemMessage(const QString& text) = 0;
    // My request started (or ended) elsewhere, told to the toolbar's item
    // of the same kind.
    virtual void repeatRequestOnToolbar(QNPendingRequest::Kind kind, bool start, bool wantOpen) = 0;
};

// A pane's handle on its window; copies share it. Once the window goes
// (windowGone), every copy answers as the empty context.
class QNPaneContext {
public:
    QNPaneContext() = default;
    explicit QNPaneContext(QNPaneRequests* window) : m_window(std::make_shared<QNPaneRequests*>(window)) {}

    // Null outside a window.
    QNPaneRequests* requests() const { return m_window ? *m_window : nullptr; }
    bool hasWindow() const { return requests() != nullptr; }
    void windowGone() {
        if (m_window) *m_window = nullptr;
    }

    QNPaneWindowState windowState() const { return hasWindow() ? requests()->windowState() : QNPaneWindowState{}; }
    bool hasVideoItem(qint64 userID) const { return hasWindow() && requests()->hasVideoItem(userID); }
    int videoItemCount() const { return hasWindow() ? requests()->videoItemCount() : 0; }
    qint64 listedParticipantCount() const { return hasWindow() ? requests()->listedParticipantCount() : -1; }
    bool hasToolbarChatItem() const { return hasWindow() && requests()->hasToolbarChatItem(); }
    void showShareItemMessage(const QString& text) const {
        if (hasWindow()) requests()->showShareItemMessage(text);
    }
    void repeatRequestOnToolbar(QNPendingRequest::Kind kind, bool start, bool wantOpen) const {
        if (hasWindow()) requests()->repeatRequestOnToolbar(kind, start, wantOpen);
    }

private:
    std::shared_ptr<QNPaneRequests*> m_window;
};
