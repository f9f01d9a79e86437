#pragma once
// The chat window: one per process, made at start-up through the window
// registry under "MyChatWindowControllerKey" and kept to the end. Its
// content is the chat panel. The window is at least 560 × 640 points of
// content and at most its screen's available area; closing it only hides
// it, with the panel and its messages. Size, zoom, full-screen and screen
// changes are posted as "chatingWindow_" notifications once they happened
// (Qt tells of them after the fact). Main thread.

#include "ui/MyMeetingWindowController.h"
#include "ui/QNCoreViewController.h"

#include <QPointer>

class QNMeetingChatView;

class QNChatViewController : public QNCoreViewController {
    Q_OBJECT

public:
    QNMeetingChatView* chatView() const;
    void setChatView(QNMeetingChatView* view);

private:
    QPointer<QObject> m_chatView;
};

class QNChatWindowController : public MyMeetingWindowController {
    Q_OBJECT

public:
    static QRectF defualtRect() { return QRectF(0, 0, 560, 640); }
    // Made on the first call.
    static QNChatWindowController* shareChatWindowController();
    // Enters the shared controller in the window registry under
    // "MyChatWindowControllerKey"; start-up calls it before it asks for the
    // chat window.
    static void registerChatWindowController();

    QNMeetingChatView* chatView() const;
    // The posted "frameSize" text of a size, as the platform writes sizes.
    static QString sizeText(const QSize& size);
    static QString rectText(const QRect& rect);

    // Ends a modal run or sheet only: the window, its controller and the
    // panel stay for the next show.
    void windowWillClose() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit QNChatWindowController(const QRectF& contentRect);
    void applySizeLimits();
    void postWindowNotification(const char* name, const QVariantMap& extra, bool withView = true);

    QRect m_normalGeometry;
};
