#pragma once
// What the X server shows and what a person does to it, for tests that look
// at windows from outside, as a person sees them: a client process's windows
// found by their _NET_WM_PID, their place on the root window, their pixels
// read from the X server's screen (not a widget grab, which paints off
// screen), a click or a key sent to them, and a text's glyphs found in a
// screen image by the shape of their ink. Needs the xcb platform. Main thread.

#include <QFont>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace nk::test::xscreen {

using Window = uint32_t;

// This process's own X connection and its screen's root window (none
// without the xcb platform).
xcb_connection_t* connection();
Window root();

bool available();
// Mapped client windows of process `pid`, bottom to top as the X server
// stacks them (their window manager frames in the root's order).
std::vector<Window> windowsOfProcess(qint64 pid);
// All mapped top-level client windows, bottom to top.
std::vector<Window> stackingOrder();
QString title(Window window);
// The window's inside on the root window.
QRect rootRect(Window window);
// What the X server holds of a client window's place: its inside on the
// root window, the outermost window round it (the window manager's frame,
// a child of the root; the window itself when nobody framed it), the frame
// extents the window manager gave it (_NET_FRAME_EXTENTS), whether a window
// manager runs and manages it (not override-redirect), and the full screen
// and maximized of its _NET_WM_STATE. `valid` is false when the window is
// gone.
struct Placement {
    bool valid = false;
    bool viewable = false;  // mapped, with every ancestor mapped
    QRect inside;
    QRect frame;
    QMargins extents;
    bool managed = false;
    bool fullScreen = false;
    bool maximized = false;
    bool operator==(const Placement& o) const {
        return valid == o.valid && viewable == o.viewable && inside == o.inside && frame == o.frame && extents == o.extents &&
               managed == o.managed && fullScreen == o.fullScreen && maximized == o.maximized;
    }
    bool operator!=(const Placement& o) const { return !(*this == o); }
};
Placement placement(Window window);
// True when a window manager runs on the X server (_NET_SUPPORTING_WM_CHECK).
bool windowManagerRuns();
// WM_TRANSIENT_FOR, or 0.
Window transientFor(Window window);
// The window that has the X server's input focus, where the keys a person
// types go (0 for none, or when the focus follows the pointer).
Window inputFocus();
// The windows inside `window`, at every depth, that the X server shows
// (mapped, with every ancestor mapped): a client's native child windows,
// such as an OpenGL view's.
std::vector<Window> viewableDescendants(Window window);

// The windows the pointer is in, from the root's child that holds it (a
// window manager's frame, an override-redirect window such as a menu) down
// to the deepest, where the X server sends a press made now when no grab
// holds the pointer.
std::vector<Window> windowsUnderPointer();

// The pixels of `rect` (root coordinates) as the X server holds them now.
QImage readScreen(const QRect& rect);
inline QImage readWindow(Window window) { return readScreen(rootRect(window)); }

// The window manager's close (WM_DELETE_WINDOW).
void closeAsWindowManager(Window window);
// A press and release of the first button at `local` (window coordinates).
void click(Window window, const QPoint& local);
// The same at `global` (root coordinates), sent to the deepest mapped window
// there, as the X server delivers a person's click: a native child window
// (an OpenGL view's) gets it, one that lets the pointer through does not.
void clickOnScreen(const QPoint& global);
// Moves the pointer to `global` (root coordinates): the X server sends the
// windows it leaves and enters their crossing events, as for a person's move.
void movePointer(const QPoint& global);
// A press and release of the key that gives `keysym` (e.g. 0xff0d, Return).
void key(Window window, uint32_t keysym);
// Waits until the X server has handled every request sent so far.
void sync();

// Where `text`, drawn alone in `font`, shows best in `image`: at each place
// where most of its outline has an outline of the image beside it, the
// normalised correlation of the brightness of the sample and of the image
// there, 0 (nothing alike; a single-colour image) to 1 (the same picture, in
// any two colours).
struct TextMatch {
    double score = 0;
    QRect where;  // in image coordinates
};
TextMatch findText(const QImage& image, const QString& text, const QFont& font);
// True when every pixel of `image` has the same colour.
bool singleColour(const QImage& image);
// The first of `windows` other than `besides` whose inside shows `text` in
// `font` with a score of `alike` at least, with where it stands in it;
// {0, {}} for none.
std::pair<Window, QRect> firstShowing(const std::vector<Window>& windows, const QString& text, const QFont& font,
                                      double alike, Window besides = 0);
// The largest of `windows` at least `minWidth` wide (a meeting window
// beside the narrower login window and dialogs); 0 for none.
Window largestOf(const std::vector<Window>& windows, int minWidth);

// Screen checks need a screen no other test draws on: the tests of this
// binary that match `filter` run again in a child process on an X server of
// their own (Xvfb, 1920x1080, no compositing manager), under openbox when
// `windowManager`. The child sees onOwnXServer() true.
struct OwnServerRun {
    bool passed = false;
    QString output;
};
OwnServerRun runOnOwnXServer(const QString& filter, bool windowManager);
bool onOwnXServer();

}  // namespace nk::test::xscreen
