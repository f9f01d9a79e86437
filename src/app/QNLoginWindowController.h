#pragma once
// The login window: a plain titled window, not resizable, of the default
// content size 1007.9999999999999 x 715.4 (the scale 0.7 of the content),
// holding the QNMeetingLoginBaseView and its QNLoginViewController. Closing
// it does not end the client by itself: the application decides on the last
// window closed. Main thread.

#include "ui/QNView.h"  // MyMeetingWindowController.h needs it complete
#include "ui/MyMeetingWindowController.h"

#include <QSizeF>
#include <functional>

class QNLoginViewController;
class QNMeetingLoginBaseView;

class QNLoginWindowController : public MyMeetingWindowController {
    Q_OBJECT

public:
    static QRectF defualtRect() { return QRectF(0, 0, 1007.9999999999999, 715.4); }
    // A new controller whose window is centred on its screen.
    static QNLoginWindowController* createLoginWindowController();

    explicit QNLoginWindowController(const QRectF& frame = QRectF());
    ~QNLoginWindowController() override;

    QNMeetingLoginBaseView* loginBaseView() const;
    QNLoginViewController* loginViewController() const;

    // The title-bar buttons the view controller disables while a join runs:
    // the window's own close button stands for all four.
    void setTitleButtonsEnabled(bool enabled);
    bool titleButtonsEnabled() const { return m_titleButtonsEnabled; }

    // Each dimension at least the default content size (NaN gives the
    // minimum), at most the screen's visible area when that is not empty.
    static QSizeF windowWillResize(const QSizeF& proposed, const QSizeF& visibleArea);

    void windowWillClose() override;
    // Told after the close has been handled: the registry drops the entry.
    std::function<void()> windowDidCloseHandler;

private:
    bool m_titleButtonsEnabled = true;
};
