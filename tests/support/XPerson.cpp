#include "XPerson.h"
#include "TestSupport.h"
#include "XScreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nk::test::person {

namespace {

using xscreen::root;

xcb_connection_t* x11() {
    return xscreen::connection();
}

// A person's step that cannot be done fails the test that asked for it: a
// lost press must never look like one the window ignored.
xcb_connection_t* x11OrFail(const char* step) {
    xcb_connection_t* c = x11();
    if (!c) ADD_FAILURE() << step << ": no connection to the X server";
    return c;
}

// Fakes one input event and waits until the X server has handled it (the
// checked request's round trip), so it has been delivered before the next step.
void fake(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0, bool settleAfter = true) {
    xcb_connection_t* c = x11OrFail("faked input");
    if (!c) return;
    const xcb_void_cookie_t cookie = xcb_test_fake_input_checked(
        c, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root() : XCB_NONE, x, y, 0);
    if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
        ADD_FAILURE() << "the X server refused faked input (type " << int(type) << ", detail " << int(detail)
                      << "): error " << int(error->error_code);
        std::free(error);
        return;
    }
    if (settleAfter) settle();
}

// The keyboard map: keysyms per key code, read once.
struct KeyMap {
    uint8_t min = 8;
    uint8_t max = 255;
    int perCode = 0;
    std::vector<xcb_keysym_t> syms;

    xcb_keysym_t at(uint8_t code, int level) const {
        const size_t i = size_t(code - min) * size_t(perCode) + size_t(level);
        return level < perCode && i < syms.size() ? syms[i] : 0;
    }
};

void readKeyMap(KeyMap& map) {
    xcb_connection_t* c = x11OrFail("reading the keyboard map");
    if (!c) return;
    const xcb_setup_t* setup = xcb_get_setup(c);
    map.min = setup->min_keycode;
    map.max = setup->max_keycode;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, map.min, uint8_t(map.max - map.min + 1)), nullptr);
    if (!reply) {
        ADD_FAILURE() << "the X server gave no keyboard map";
        return;
    }
    map.perCode = reply->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    map.syms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
    std::free(reply);
}

KeyMap& keyMap() {
    static KeyMap map;
    if (map.perCode == 0) readKeyMap(map);
    return map;
}

struct Key {
    uint8_t code = 0;
    bool shifted = false;
};

// The key code that gives `keysym` at level 0 or 1 (Shift), or 0.
Key find(xcb_keysym_t keysym) {
    const KeyMap& map = keyMap();
    for (int code = map.min; code <= map.max; ++code)
        for (int level = 0; level < 2; ++level)
            if (map.at(uint8_t(code), level) == keysym) return {uint8_t(code), level == 1};
    return {};
}

// A key code that carries no keysym, for characters the map lacks.
uint8_t spareCode() {
    const KeyMap& map = keyMap();
    for (int code = map.max; code >= map.min; --code) {
        bool empty = true;
        for (int level = 0; level < map.perCode && empty; ++level) empty = map.at(uint8_t(code), level) == 0;
        if (empty) return uint8_t(code);
    }
    return 0;
}

// Puts `keysym` on `code` at every level, so it types without a modifier.
bool mapCode(uint8_t code, xcb_keysym_t keysym) {
    KeyMap& map = keyMap();
    xcb_connection_t* c = x11OrFail("changing the keyboard map");
    if (!c || map.perCode == 0) return false;
    std::vector<xcb_keysym_t> row(size_t(map.perCode), keysym);
    const xcb_void_cookie_t cookie =
        xcb_change_keyboard_mapping_checked(c, 1, code, uint8_t(map.perCode), row.data());
    if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
        ADD_FAILURE() << "the X server refused to put keysym 0x" << std::hex << keysym << " on key code "
                      << std::dec << int(code) << ": error " << int(error->error_code);
        std::free(error);
        return false;
    }
    for (int level = 0; level < map.perCode; ++level)
        map.syms[size_t(code - map.min) * size_t(map.perCode) + size_t(level)] = keysym;
    // Qt rereads the map on the MappingNotify the change sends.
    settle(50);
    return true;
}

constexpr xcb_keysym_t kShift = 0xffe1;
constexpr xcb_keysym_t kControl = 0xffe3;
constexpr xcb_keysym_t kAlt = 0xffe9;
constexpr xcb_keysym_t kSuper = 0xffeb;

std::vector<xcb_keysym_t> modifierKeys(Qt::KeyboardModifiers modifiers) {
    std::vector<xcb_keysym_t> keys;
    if (modifiers & Qt::ShiftModifier) keys.push_back(kShift);
    if (modifiers & Qt::ControlModifier) keys.push_back(kControl);
    if (modifiers & Qt::AltModifier) keys.push_back(kAlt);
    if (modifiers & Qt::MetaModifier) keys.push_back(kSuper);
    return keys;
}

xcb_keysym_t keysymOf(char32_t cp) {
    if (cp == '\n' || cp == '\r') return 0xff0d;
    if (cp == '\t') return 0xff09;
    if (cp == '\b') return 0xff08;
    if ((cp >= 0x20 && cp <= 0x7e) || (cp >= 0xa0 && cp <= 0xff)) return xcb_keysym_t(cp);
    return xcb_keysym_t(0x01000000u | cp);
}

// Presses (down) or releases the key for `keysym`; Shift is held for a
// level-1 key. A keysym the map lacks is first put on a spare key code.
void key(xcb_keysym_t keysym, bool down) {
    Key k = find(keysym);
    if (k.code == 0) {
        const uint8_t spare = spareCode();
        if (spare == 0) {
            ADD_FAILURE() << "no key gives keysym 0x" << std::hex << keysym << " and no key code is spare";
            return;
        }
        if (!mapCode(spare, keysym)) return;
        k = {spare, false};
    }
    const Key shift = k.shifted ? find(kShift) : Key{};
    if (k.shifted && shift.code == 0) {
        ADD_FAILURE() << "keysym 0x" << std::hex << keysym << " needs Shift, which no key gives";
        return;
    }
    if (down) {
        if (shift.code) fake(XCB_KEY_PRESS, shift.code);
        fake(XCB_KEY_PRESS, k.code);
    } else {
        fake(XCB_KEY_RELEASE, k.code);
        if (shift.code) fake(XCB_KEY_RELEASE, shift.code);
    }
}

}  // namespace

bool available() {
    xcb_connection_t* c = x11();
    if (!c) return false;
    xcb_test_get_version_reply_t* reply = xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 2), nullptr);
    const bool ok = reply != nullptr;
    std::free(reply);
    return ok;
}

QPoint pointer() {
    xcb_connection_t* c = x11();
    if (!c) return {};
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, root()), nullptr);
    const QPoint at = reply ? QPoint(reply->root_x, reply->root_y) : QPoint();
    std::free(reply);
    return at;
}

void moveTo(const QPoint& global) {
    fake(XCB_MOTION_NOTIFY, 0, int16_t(global.x()), int16_t(global.y()));
    // The X server queues a faked motion and moves the pointer when it next
    // handles its input, which a busy server can leave until after the
    // round trip: the pointer is read until it stands there. The X server
    // keeps the pointer on its screens, so a place off them is a step no
    // person can do, and the pointer never gets there.
    QPoint at = pointer();
    QElapsedTimer clock;
    clock.start();
    while (at != global && clock.elapsed() < 2000) {
        settle(5);
        at = pointer();
    }
    if (at != global)
        ADD_FAILURE() << "the pointer went to (" << at.x() << ", " << at.y() << "), not (" << global.x() << ", "
                      << global.y() << ")";
}

void glideTo(const QPoint& global, int steps) {
    const QPoint from = pointer();
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) moveTo(from + (global - from) * i / steps);
}

void press(int button) {
    fake(XCB_BUTTON_PRESS, uint8_t(button));
}

void release(int button) {
    fake(XCB_BUTTON_RELEASE, uint8_t(button));
}

bool isHeld(int button) {
    xcb_connection_t* c = x11();
    if (!c || button < 1 || button > 5) return false;
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, xcb_query_pointer(c, root()), nullptr);
    const bool held = reply && (reply->mask & (XCB_BUTTON_MASK_1 << (button - 1)));
    std::free(reply);
    return held;
}

void click(const QPoint& global, int button) {
    moveTo(global);
    press(button);
    release(button);
}

void clickToEnd(const QPoint& global, int button) {
    moveTo(global);
    press(button);
    fake(XCB_BUTTON_RELEASE, uint8_t(button), 0, 0, false);
}

void doubleClick(const QPoint& global) {
    moveTo(global);
    press();
    release();
    press();
    release();
}

void drag(const QPoint& from, const QPoint& to, int steps, int button) {
    moveTo(from);
    press(button);
    glideTo(to, steps);
    release(button);
}

void wheel(const QPoint& global, int notches) {
    moveTo(global);
    const uint8_t button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        press(button);
        release(button);
    }
}

void keyDown(uint32_t keysym) {
    key(keysym, true);
}

void keyUp(uint32_t keysym) {
    key(keysym, false);
}

void tap(uint32_t keysym, Qt::KeyboardModifiers modifiers) {
    const std::vector<xcb_keysym_t> held = modifierKeys(modifiers);
    for (xcb_keysym_t m : held) keyDown(m);
    keyDown(keysym);
    keyUp(keysym);
    for (auto it = held.rbegin(); it != held.rend(); ++it) keyUp(*it);
}

void type(const QString& text) {
    for (char32_t cp : text.toUcs4()) tap(keysymOf(cp));
}

namespace {

// A look at a top-level window: Qt's geometry of it (its QWindow's, which
// the X server's configure events set, and the widget's own, which a
// resize asked for holds at once), the states Qt asked for, and what the X
// server holds.
struct WindowLook {
    QRect qtWindow;
    QRect qtWidget;
    bool fullScreen = false;
    bool maximized = false;
    xscreen::Placement x;
    bool operator==(const WindowLook& o) const {
        return qtWindow == o.qtWindow && qtWidget == o.qtWidget && fullScreen == o.fullScreen &&
               maximized == o.maximized && x == o.x;
    }
};

WindowLook look(const QWidget* top) {
    WindowLook l;
    l.qtWindow = top->windowHandle() ? top->windowHandle()->geometry() : QRect();
    l.qtWidget = top->geometry();
    l.fullScreen = top->windowState() & Qt::WindowFullScreen;
    l.maximized = top->windowState() & Qt::WindowMaximized;
    l.x = xscreen::placement(xscreen::Window(top->winId()));
    return l;
}

QString text(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Empty when Qt and the X server agree on the window, else what differs.
QString disagreement(const WindowLook& l) {
    if (!l.x.valid) return QStringLiteral("the X server has no such window");
    if (!l.x.viewable) return QStringLiteral("the X server does not show the window");
    if (l.qtWindow != l.x.inside || l.qtWidget != l.x.inside)
        return QStringLiteral("Qt holds the window at %1 (its widget at %2), the X server shows it at %3")
            .arg(text(l.qtWindow), text(l.qtWidget), text(l.x.inside));
    if (!l.x.managed) return {};
    if (l.x.frame != l.x.inside.marginsAdded(l.x.extents))
        return QStringLiteral("the window manager's frame at %1 is not round the window at %2")
            .arg(text(l.x.frame), text(l.x.inside));
    if (l.x.fullScreen != l.fullScreen || l.x.maximized != l.maximized)
        return QStringLiteral("Qt asked for%1%2, the window manager holds%3%4")
            .arg(l.fullScreen ? QStringLiteral(" full screen") : QString(),
                 l.maximized ? QStringLiteral(" maximized") : QStringLiteral(" a normal window"),
                 l.x.fullScreen ? QStringLiteral(" full screen") : QString(),
                 l.x.maximized ? QStringLiteral(" maximized") : QStringLiteral(" a normal window"));
    return {};
}

constexpr int kStillMs = 100;

// Per top-level X window, the last look that held still.
std::map<xscreen::Window, WindowLook>& stillWindows() {
    static std::map<xscreen::Window, WindowLook> seen;
    return seen;
}

QString& lastWhy() {
    static QString why;
    return why;
}

QRect asQtHolds(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// One try: true when `top` holds still where the X server shows it (it may
// take a tenth of a second to tell).
bool windowStillNow(const QWidget* top) {
    if (!top->isVisible() || !top->windowHandle()) return true;
    const xscreen::Window id = xscreen::Window(top->winId());
    const WindowLook first = look(top);
    lastWhy() = disagreement(first);
    const auto known = stillWindows().find(id);
    if (!lastWhy().isEmpty() || (known != stillWindows().end() && !(known->second == first))) stillWindows().erase(id);
    if (!lastWhy().isEmpty()) return false;
    if (stillWindows().count(id)) return true;
    QPointer<const QWidget> guard(top);
    settle(kStillMs);
    if (!guard) {
        lastWhy() = QStringLiteral("the window went");
        return false;
    }
    const WindowLook second = look(top);
    lastWhy() = disagreement(second);
    if (lastWhy().isEmpty() && !(second == first))
        lastWhy() = QStringLiteral("the window moves: from %1 to %2").arg(text(first.x.inside), text(second.x.inside));
    if (!lastWhy().isEmpty()) return false;
    stillWindows()[id] = second;
    return true;
}

// One try of heldStill.
bool stillNow(const QWidget* widget, Still still, bool mustShow) {
    QPointer<const QWidget> guard(widget);
    if (mustShow && !(widget->isVisible() && widget->window()->isVisible() && !widget->window()->isMinimized())) {
        lastWhy() = QStringLiteral("the %1 does not show").arg(QString::fromLatin1(widget->metaObject()->className()));
        return false;
    }
    if (!windowStillNow(widget->window())) return false;
    if (still == Still::WindowOnly || !guard) return guard;
    // Three looks a tenth of a second apart: a fade or a layout that starts
    // with the widget shown has begun by the second.
    const QRect before = asQtHolds(widget);
    settle(kStillMs);
    if (!guard || asQtHolds(widget) != before) {
        lastWhy() = QStringLiteral("the widget moves in its window or went");
        return false;
    }
    settle(kStillMs);
    if (!guard) return false;
    if (asQtHolds(widget) != before || !windowStillNow(widget->window())) {
        if (lastWhy().isEmpty())
            lastWhy() = QStringLiteral("the %1 moves in its window").arg(QString::fromLatin1(widget->metaObject()->className()));
        return false;
    }
    return true;
}

}  // namespace

bool heldStill(const QWidget* widget, int timeoutMs, Still still, bool mustShow) {
    QPointer<const QWidget> guard(widget);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (!guard) {
            lastWhy() = widget ? QStringLiteral("the widget went") : QStringLiteral("no widget");
            return false;
        }
        if (stillNow(widget, still, mustShow)) return true;
        if (clock.elapsed() > timeoutMs) return false;
        settle(10);
    }
}

QRect placeOf(const QWidget* widget, Still still) {
    if (!widget) {
        ADD_FAILURE() << "a place taken from no widget";
        return {};
    }
    QPointer<const QWidget> guard(widget);
    if (!heldStill(widget, 15000, still, false))
        ADD_FAILURE() << "the " << widget->metaObject()->className()
                      << " never held still where the X server shows it: " << lastWhy().toStdString();
    return guard ? asQtHolds(widget) : QRect();
}

QPoint pointOf(const QWidget* widget, const QPoint& local, Still still) { return placeOf(widget, still).topLeft() + local; }

QPoint middleOf(const QWidget* widget, Still still) {
    if (!widget) return {};
    const QRect place = placeOf(widget, still);
    return place.topLeft() + QRect(QPoint(0, 0), place.size()).center();
}

QRect frameOf(const QWidget* window) {
    if (!window) return {};
    placeOf(window);
    return xscreen::placement(xscreen::Window(window->window()->winId())).frame;
}

namespace {

QString classOf(const QObject* object) { return QString::fromLatin1(object->metaObject()->className()); }

// The first of this process's shown top-level widgets (other than
// `besides`) that the X server does not show yet at `global`: the window
// manager is still to map it there, above or below.
const QWidget* comingAt(const QPoint& global, const QWidget* besides) {
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == besides || !other->isVisible() || other->isMinimized() || !other->internalWinId()) continue;
        if (!other->frameGeometry().contains(global)) continue;
        if (!xscreen::placement(xscreen::Window(other->internalWinId())).viewable) return other;
    }
    return nullptr;
}

// What the X server shows above the top-level `mine` at the pointer, named
// after this process's widget when it is one; empty when the pointer is in
// `mine` or in one of its native children.
QString aboveAtPointer(xscreen::Window mine) {
    const std::vector<xscreen::Window> chain = xscreen::windowsUnderPointer();
    if (std::find(chain.begin(), chain.end(), mine) != chain.end()) return {};
    if (chain.empty()) return QStringLiteral("the X server shows no window at the pointer");
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->internalWinId() && std::find(chain.begin(), chain.end(), xscreen::Window(top->internalWinId())) != chain.end())
            return QStringLiteral("the X server shows a %1 of this process above it").arg(classOf(top));
    return QStringLiteral("the X server shows another window (0x%1) above it").arg(chain.back(), 0, 16);
}

// Empty when a press at `global`, where the pointer is, would go to
// `widget`; else what stands in the way.
QString inTheWay(const QWidget* widget, const QPoint& global) {
    const QWidget* top = widget->window();
    if (!asQtHolds(widget).contains(global)) return QStringLiteral("the %1 moved from under the pointer").arg(classOf(widget));
    // While a pop-up of this process (a menu) grabs the pointer, Qt gives
    // other windows no enter, and the press goes to the pop-up, which
    // closes: what a person's press outside an open menu does.
    const QWidget* popup = QApplication::activePopupWidget();
    const bool grabbed = popup && popup != top;
    if (!grabbed && !widget->underMouse())
        return QStringLiteral("Qt has not put the pointer over the %1 (an enter not read yet, or its window is blocked)")
            .arg(classOf(widget));
    const QWidget* hit = top->childAt(top->mapFromGlobal(global));
    if (!hit) hit = top;
    if (hit != widget && !widget->isAncestorOf(hit))
        return QStringLiteral("a %1 of its window takes the mouse above the %2").arg(classOf(hit), classOf(widget));
    QString above = aboveAtPointer(xscreen::Window(top->winId()));
    if (!above.isEmpty()) return above;
    if (const QWidget* coming = comingAt(global, top))
        return QStringLiteral("a %1 of this process is still to show there").arg(classOf(coming));
    return {};
}

// Points at `widget` as a person does, until a press there would land:
// once it holds still, the pointer at the point `at` gives of its place,
// and there until `inTheWayAt` finds nothing in the way. `what` names the
// target in the failure.
bool pointUntilClear(const QWidget* widget, const std::string& what, const std::function<QPoint(const QRect&)>& at,
                     const std::function<QString(const QPoint&)>& inTheWayAt, int timeoutMs) {
    if (!widget) {
        ADD_FAILURE() << "a press on no widget";
        return false;
    }
    QPointer<const QWidget> guard(widget);
    QElapsedTimer clock;
    clock.start();
    QString why;
    for (;;) {
        const int left = int(std::max<qint64>(0, timeoutMs - clock.elapsed()));
        if (!guard) {
            why = QStringLiteral("it went");
        } else if (!heldStill(widget, left)) {
            why = lastWhy();
        } else {
            const QPoint point = at(asQtHolds(widget));
            if (pointer() != point) moveTo(point);
            settle(kSettleMs);
            if (!guard) why = QStringLiteral("it went");
            else if ((why = inTheWayAt(point)).isEmpty()) return true;
        }
        if (!guard || clock.elapsed() > timeoutMs) break;
        settle(10);
    }
    ADD_FAILURE() << "a person waited " << timeoutMs << " ms to press " << what << " and could not: " << why.toStdString();
    return false;
}

// Points as pointOnto does, at the point `at` gives of the widget's place.
bool pointOntoPlace(const QWidget* widget, const std::function<QPoint(const QRect&)>& at, int timeoutMs) {
    const std::string what = widget ? std::string("the ") + widget->metaObject()->className() : std::string();
    return pointUntilClear(widget, what, at, [widget](const QPoint& point) { return inTheWay(widget, point); }, timeoutMs);
}

}  // namespace

bool pointOnto(const QWidget* widget, int timeoutMs) {
    return pointOntoPlace(widget, [](const QRect& place) { return place.topLeft() + QRect(QPoint(), place.size()).center(); },
                          timeoutMs);
}

bool pointOnto(const QWidget* widget, const QPoint& local, int timeoutMs) {
    return pointOntoPlace(widget, [local](const QRect& place) { return place.topLeft() + local; }, timeoutMs);
}

bool pressOn(const QWidget* widget, int timeoutMs) {
    if (!pointOnto(widget, timeoutMs)) return false;
    click(pointer());
    return true;
}

bool pressOnToEnd(const QWidget* widget, int timeoutMs) {
    if (!pointOnto(widget, timeoutMs)) return false;
    clickToEnd(pointer());
    return true;
}

bool pointOntoFrame(const QWidget* window, const QPoint& global, int timeoutMs) {
    const auto inTheWayAt = [window](const QPoint& point) {
        const QRect frame = xscreen::placement(xscreen::Window(window->winId())).frame;
        const std::vector<xscreen::Window> chain = xscreen::windowsUnderPointer();
        if (!frame.contains(point)) return QStringLiteral("the point is off the window's frame");
        if (chain.empty() || xscreen::rootRect(chain.front()) != frame)
            return QStringLiteral("the X server shows another window above the frame there");
        if (const QWidget* coming = comingAt(point, window))
            return QStringLiteral("a %1 of this process is still to show there").arg(classOf(coming));
        return QString();
    };
    return pointUntilClear(window, "the window manager's frame", [global](const QRect&) { return global; }, inTheWayAt,
                           timeoutMs);
}

void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
        if (clock.elapsed() < ms) QThread::msleep(1);
    } while (clock.elapsed() < ms);
}

void onceReady(std::function<bool()> ready, std::function<void()> step, int timeoutMs) {
    // The step belongs to the test that asked for it: one that never runs
    // fails that test, and one still waiting when its test has ended fails
    // the run (it cannot be pinned on the next test).
    const ::testing::TestInfo* owner = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string ownerName = owner ? std::string(owner->test_suite_name()) + "." + owner->name() : "no test";
    auto* timer = new QTimer(QCoreApplication::instance());
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, ready, step, timeoutMs, owner, ownerName] {
        const auto done = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        if (::testing::UnitTest::GetInstance()->current_test_info() != owner) {
            std::fprintf(stderr, "a person's step of %s was still waiting when that test ended\n", ownerName.c_str());
            nk::test::brokenOutsideTests().store(true);
            done();
        } else if (ready()) {
            done();
            step();
        } else if (clock->elapsed() > timeoutMs) {
            ADD_FAILURE() << "a person's step waited " << timeoutMs << " ms for what it needs and could not be done";
            done();
        }
    });
    timer->start();
}

}  // namespace nk::test::person
