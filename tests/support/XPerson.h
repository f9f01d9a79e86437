#pragma once
// What a person does with a mouse and a keyboard, through the X server's test
// extension (XTEST): the server moves its own pointer and presses its own
// buttons and keys, so each event goes where the X server sends a real one:
// to the deepest window under the pointer that takes it (a native child
// window above a widget included), to a grab's owner, or for keys to the
// window holding the input focus. The pointer is the whole server's, so these
// run only on an X server of the test's own (xscreen::runOnOwnXServer).
//
// Each call flushes, waits until the X server has handled it, then lets this
// process's event loop run for `kSettleMs`, so a window of this process has
// read the events before the next step (a window of another process reads
// them in its own time). A step the X server cannot do (no connection, faked
// input refused, a key it cannot give) fails the running test. Main thread;
// needs the xcb platform.

#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>

class QWidget;

namespace nk::test::person {

constexpr int kSettleMs = 15;

// True when the X server has the test extension.
bool available();

// The pointer's place on the root window.
QPoint pointer();
// Moves the pointer to `global` (root coordinates) in one step.
void moveTo(const QPoint& global);
// Moves the pointer from where it is to `global` in `steps` even steps.
void glideTo(const QPoint& global, int steps);
// Button 1 is the left, 2 the middle, 3 the right.
void press(int button = 1);
void release(int button = 1);
// True while the X server holds `button` (1 to 3) down.
bool isHeld(int button = 1);
// Moves to `global`, then a press and a release there.
void click(const QPoint& global, int button = 1);
// The same for the last press of a step inside a modal run (onceReady) that
// ends the run: the release is not followed by this process's event loop, so
// the run reads it and ends before anything else of this process runs, as
// for a person's press.
void clickToEnd(const QPoint& global, int button = 1);
void doubleClick(const QPoint& global);
// A press at `from`, `steps` moves to `to`, a release there.
void drag(const QPoint& from, const QPoint& to, int steps = 20, int button = 1);
// Wheel notches at `global`: positive turns away from the person (up),
// negative toward (down).
void wheel(const QPoint& global, int notches);

// A press and release of the key that gives `keysym` (0xff0d Return, 0xff8d
// keypad Enter, 0xff1b Escape, ...), with `modifiers` held around it.
void tap(uint32_t keysym, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void keyDown(uint32_t keysym);
void keyUp(uint32_t keysym);
// Types `text` a key a character; a character the keyboard map lacks is put
// on a spare key code for its press (so any Unicode text types).
void type(const QString& text);

// Where a person finds a widget: a window of this process takes its place
// in steps that the X server shows one by one, and Qt hears of each a while
// later (leaving full screen, openbox first puts the frame back round the
// full-screen-sized window, then shrinks the window), so a point taken from
// a widget is taken once its window holds still where the X server shows
// it: Qt's geometry of the window is the X server's, the window manager's
// frame fits round it and its full screen and maximized are those Qt asked
// for, the same in two looks a tenth of a second apart (a window seen so
// since it last changed counts at once). For a step (a move, a press, a
// read made once) the widget's own place in its window is the same in three
// looks as far apart too (a layout animating or about to run); a reading
// that a wait repeats until it holds needs its window alone to hold still.
enum class Still { WidgetToo, WindowOnly };
// True once that holds for `widget` within `timeoutMs`; with `mustShow`
// (for a press) the widget shows too.
bool heldStill(const QWidget* widget, int timeoutMs = 15000, Still still = Still::WidgetToo, bool mustShow = true);
// The widget's rectangle, and a point of it (its own coordinates), on the
// root window once it held still; when it never does, the running test
// fails saying why, and the place as Qt holds it comes back.
QRect placeOf(const QWidget* widget, Still still = Still::WidgetToo);
QPoint pointOf(const QWidget* widget, const QPoint& local, Still still = Still::WidgetToo);
// Its middle (rect().center()), so placed.
QPoint middleOf(const QWidget* widget, Still still = Still::WidgetToo);
// The top-level `window` with the window manager's frame round it (its
// title bar, its borders), so placed.
QRect frameOf(const QWidget* window);

// Where a person presses a widget: once it holds still (heldStill), the
// pointer at its middle (or at `local`, in its own coordinates), and there
// until a press would be the widget's: Qt has put the pointer over it (the
// enter read, and a hover that grows or moves it laid out), no other widget
// of its window takes the mouse there, and the X server shows no other
// window above it there (a message bubble, a menu, another window, or one
// of this process's that the window manager is still to show). A person
// waits for that before pressing; the press itself is the caller's. True
// once so within `timeoutMs`; else the running test fails saying what stood
// in the way.
bool pointOnto(const QWidget* widget, int timeoutMs = 15000);
bool pointOnto(const QWidget* widget, const QPoint& local, int timeoutMs = 15000);
// A press and release on `widget` once pointOnto has the pointer there
// (false, the test failed, when it had not), and the same for the last
// press of a modal run's step (as clickToEnd).
bool pressOn(const QWidget* widget, int timeoutMs = 15000);
bool pressOnToEnd(const QWidget* widget, int timeoutMs = 15000);
// The same for the close button the window manager draws at `global` on
// the frame of the top-level `window`: the pointer there once the X server
// shows that frame, and no other window, at the pointer.
bool pointOntoFrame(const QWidget* window, const QPoint& global, int timeoutMs = 15000);

// Lets this process's event loop run for `ms` milliseconds.
void settle(int ms = kSettleMs);

// For a press that opens a modal loop of this process (a menu's exec, a
// modal dialog): the press returns only once that loop has ended, so what
// the person does inside it is set up before. `step` runs once, from the
// event loop, as soon as `ready` holds (asked every 20 ms, for at most
// `timeoutMs`; after that the test fails, and a step still waiting when its
// test ended fails the run).
void onceReady(std::function<bool()> ready, std::function<void()> step, int timeoutMs = 15000);

}  // namespace nk::test::person
