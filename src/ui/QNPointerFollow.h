#pragma once
// Views whose hover follows the pointer itself rather than Qt's enter and
// leave events (a participant row's hover bar, a video tile's buttons).
//
// Qt makes a widget's enter and leave from the mouse events of the window
// it stands in, from the widget the last mouse event went to, to the one
// under the next, and from a widget shown or hidden under the pointer. So
// a widget hears nothing while another window takes the pointer (a pop-up
// menu, which grabs it, or a modal alert): when the pointer comes back the
// leave goes to the menu's or the alert's widgets, not to it. And nothing
// reaches a widget that moves away from under a resting pointer, nor the
// one that moves under it (a grid laid out anew, a list re-sorted, a pane
// taken into full screen and back). Each leaves a view hovered with the
// pointer elsewhere, or one under the pointer that never heard of it.
//
// A followed view gets its mouseEntered and mouseExited from here alone,
// each time the widget under the pointer changes whether it is the view or
// inside it: asked again once per pass of the event loop after any mouse
// event, crossing, wheel, window activation, and any widget's move,
// resize, show or hide. Qt's own enter and leave of a followed view, and
// those its children pass on to it, only ask again. The widget under the
// pointer is, as QApplication::widgetAt finds it, the deepest one there
// that takes the mouse in the window on top there. Where the pointer is and
// which window it is over come from the events the windows receive (the X
// server sends a window the pointer's events while the pointer is over it,
// when no grab holds them); the X server is asked, once, only where the
// events cannot tell: the window under a pointer whose events a grab holds
// (a button held, a pop-up menu's), or the pointer's place and window after
// it left a window or a window came, went or moved. Views are held weakly.
// Main thread.

#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QPointF>
#include <functional>
#include <vector>

class QWidget;
class QWindow;

class QNPointerFollow : public QObject {
    Q_OBJECT
public:
    static QNPointerFollow& instance();

    // `view` (a QNResponder) follows the pointer from now on, or no more.
    void follow(QWidget* view);
    void unfollow(QWidget* view);
    bool isFollowed(const QWidget* view) const;
    // The view took itself as entered (or left) by a path of its own (shown
    // again under the pointer, a re-test of its own): the next asking
    // starts from that, and mends it when the pointer is not there.
    void noteInside(const QWidget* view, bool inside);

    // Asks again on the next pass of the event loop.
    void recheckSoon();
    // Asks again now.
    void recheck();

    // Where the pointer is (root coordinates), as the events last said, or
    // asked of the X server once where they cannot tell (as for the widget
    // under it). What asks whether the pointer is over a view asks this,
    // not the X server: a question per view per move would be a round trip
    // each.
    QPoint pointerPosition();

    // Tests put the pointer where they want it (none: the real pointer).
    static void setPointerForTests(const std::function<QPoint()>& pointer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QNPointerFollow();
    struct Followed {
        QPointer<QWidget> view;
        bool inside = false;
    };
    // What the events told of the pointer: nothing (the X server is asked
    // where it is and what window is under it), its place (the window
    // under it is looked up), or its place and the window under it (none:
    // a window not of this application's, or the root).
    enum class Knowledge { None, Position, Window };
    struct Pointer {
        Knowledge place = Knowledge::None;
        QPoint global;
        QPointer<QWindow> window;
    };
    void notePointerAt(QWindow* window, const QPointF& global, bool buttonHeld);
    // The widget under the pointer and the pointer's place (root coordinates).
    QWidget* widgetUnderPointer(QPoint* global);

    std::vector<Followed> m_followed;
    Pointer m_pointer;
    bool m_queued = false;
    bool m_checking = false;
};
