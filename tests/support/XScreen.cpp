/*
 * Asks the X server what its screen shows, sends clicks, keys and close requests to windows, looks
 * for text in pictures, and runs chosen tests of this program on an X server started for them.
 * Queries go over Qt's own xcb connection and wait for the reply, so an answer is the server's
 * state at that moment and covers windows of other processes too. Window lists come from
 * stackingOrder, narrowed by windowsOfProcess, and can go on to firstShowing or largestOf. The
 * sending functions end with sync(), so the server has handled the request on return, though the
 * receiving client may not have read it yet.
 */
#include "XScreen.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QThread>
#include <QCoreApplication>
#include <QScreen>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace nk::test::xscreen {

// Null without a QGuiApplication or on a platform other than xcb. The connection belongs to Qt, so
// callers must not close it.
xcb_connection_t* connection() {
    auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

// The root window of the connection's first screen, or 0 without a connection.
Window root() {
    xcb_connection_t* c = connection();
    return c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data->root : 0;
}

namespace {

xcb_connection_t* x11() {
    return connection();
}

// The 0 for only_if_exists makes the server create a name it does not know yet, so XCB_ATOM_NONE
// comes back only when the request itself fails.
xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x11(), xcb_intern_atom(x11(), 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// Gives the raw bytes of a property, empty when it is unset, has another type or the window is
// gone. `length` counts 32-bit units, not bytes: the default 1024 reads at most 4096 bytes, and 1
// reads one window id, atom or number.
QByteArray property(Window window, xcb_atom_t name, xcb_atom_t type, uint32_t length = 1024) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(x11(), xcb_get_property(x11(), 0, window, name, type, 0, length), nullptr);
    QByteArray value;
    if (reply && reply->type != xcb_atom_t(XCB_ATOM_NONE))
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    // xcb replies are malloc'd and owned by the caller; free takes the null of a failed request as
    // well.
    std::free(reply);
    return value;
}

// The server lists children from the bottom of the stack to the top, and stackingOrder relies on
// that order. A window destroyed in the meantime gives an empty list.
std::vector<Window> children(Window parent) {
    std::vector<Window> out;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x11(), xcb_query_tree(x11(), parent), nullptr);
    if (!tree) return out;
    const xcb_window_t* list = xcb_query_tree_children(tree);
    out.assign(list, list + xcb_query_tree_children_length(tree));
    std::free(tree);
    return out;
}

// Viewable means that the window and its ancestors are mapped. It may still be wholly covered by
// other windows.
bool viewable(Window window) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(x11(), xcb_get_window_attributes(x11(), window), nullptr);
    const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return shown;
}

// The client window at or under `window` (a window manager's frame holds it
// a level or two down), or 0.
Window clientOf(Window window, int depth = 0) {
    // Atoms keep their value for the life of the server, so one round trip for each name is
    // enough.
    static const xcb_atom_t wmState = atom("WM_STATE");
    static const xcb_atom_t wmName = atom("_NET_WM_PID");
    // WM_STATE is put on a client by the window manager, and _NET_WM_PID by the client itself.
    // Taking either one finds windows that no manager has taken on, such as menus, when they carry
    // a process id.
    if (!property(window, wmState, XCB_ATOM_ANY, 1).isEmpty() || !property(window, wmName, XCB_ATOM_CARDINAL, 1).isEmpty())
        return window;
    // `window` has depth 0, so the search looks at most three levels below it before giving up on
    // that branch.
    if (depth >= 3) return 0;
    for (Window child : children(window))
        if (Window found = clientOf(child, depth + 1)) return found;
    return 0;
}

// The eight neighbours and the pixel itself: an outline one pixel off still counts.
std::vector<uint8_t> dilate(const std::vector<uint8_t>& mask, int w, int h) {
    // Writes go to a separate mask: marking pixels in `mask` itself would make later steps of the
    // scan spread the new marks again.
    std::vector<uint8_t> out(mask.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!mask[size_t(y) * w + x]) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h) out[size_t(ny) * w + nx] = 1;
                }
        }
    return out;
}

// Marks a pixel whose brightness differs by at least kStep from its right or lower neighbour: 200
// beside 140 is marked, 200 beside 141 is not. The last row and column have no such neighbour and
// stay 0.
std::vector<uint8_t> outline(const QImage& source) {
    // The rows are read as QRgb below, which needs a 32-bit format whatever the source has.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::vector<int> lum(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) lum[size_t(y) * w + x] = qGray(line[x]);
    }
    std::vector<uint8_t> mask(size_t(w) * h, 0);
    constexpr int kStep = 60;
    for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x + 1 < w; ++x) {
            const int here = lum[size_t(y) * w + x];
            // The absolute difference marks light on dark as well as dark on light.
            if (std::abs(lum[size_t(y) * w + x + 1] - here) >= kStep || std::abs(lum[size_t(y + 1) * w + x] - here) >= kStep)
                mask[size_t(y) * w + x] = 1;
        }
    return mask;
}

}  // namespace

bool available() { return x11() != nullptr; }

// Client windows from the lowest to the topmost, one for each viewable child of the root. A child
// in which clientOf finds no client is left out.
std::vector<Window> stackingOrder() {
    std::vector<Window> out;
    if (!x11()) return out;
    for (Window top : children(root())) {
        if (!viewable(top)) continue;
        if (Window client = clientOf(top)) out.push_back(client);
    }
    return out;
}

// Keeps the order of stackingOrder, lowest first. The match is on the process id the window itself
// states, so a window without _NET_WM_PID is not found.
std::vector<Window> windowsOfProcess(qint64 pid) {
    std::vector<Window> out;
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    for (Window w : stackingOrder()) {
        const QByteArray value = property(w, pidAtom, XCB_ATOM_CARDINAL, 1);
        // stackingOrder checked the child of the root, which may be a frame; the client inside it
        // can still be unmapped, so it is asked about again.
        if (value.size() == 4 && qint64(*reinterpret_cast<const uint32_t*>(value.constData())) == pid && viewable(w))
            out.push_back(w);
    }
    return out;
}

// Prefers the UTF-8 name and falls back to the older WM_NAME, whose STRING type is Latin-1.
QString title(Window window) {
    const QByteArray name = property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
    return name.isEmpty() ? QString::fromLatin1(property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING)) : QString::fromUtf8(name);
}

// The window's inside on the root window, without its border, or a null rectangle when the window
// is gone.
QRect rootRect(Window window) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x11(), xcb_get_geometry(x11(), window), nullptr);
    if (!g) return {};
    const QSize size(g->width, g->height);
    std::free(g);
    // The geometry reply gives a position relative to the parent, which for a framed client is the
    // frame. Translating the window's own (0, 0) to the root gives its place on the screen at any
    // depth.
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(x11(), xcb_translate_coordinates(x11(), window, root(), 0, 0), nullptr);
    if (!t) return {};
    const QPoint origin(t->dst_x, t->dst_y);
    std::free(t);
    return QRect(origin, size);
}

// Collects the state with several requests in turn, so a window that is just changing can give
// parts from different moments. `valid` stays false for window 0, without a connection, or when
// the geometry cannot be read.
Placement placement(Window window) {
    Placement p;
    xcb_connection_t* c = x11();
    if (!c || !window) return p;
    p.inside = rootRect(window);
    if (p.inside.isNull()) return p;
    p.valid = true;
    p.viewable = viewable(window);
    // The ancestor that is a child of the root.
    Window top = window;
    // Climbs until the parent is the root; `top` is then the frame, or the window itself when no
    // manager has put it in one. The root has no parent, which ends the climb too, and eight
    // levels bound it.
    for (int depth = 0; depth < 8; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
        if (!tree) break;
        const Window parent = tree->parent;
        const Window rootWindow = tree->root;
        std::free(tree);
        if (parent == rootWindow || parent == XCB_NONE) break;
        top = parent;
    }
    p.frame = top == window ? p.inside : rootRect(top);
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool overrideRedirect = a && a->override_redirect;
    std::free(a);
    // An override-redirect window asks the window manager to leave it alone, so it never counts as
    // managed. For others this says that a manager runs, not that it has already framed the
    // window.
    p.managed = !overrideRedirect && windowManagerRuns();
    static const xcb_atom_t extentsAtom = atom("_NET_FRAME_EXTENTS");
    const QByteArray extents = property(window, extentsAtom, XCB_ATOM_CARDINAL, 4);
    // Four 32-bit numbers make 16 bytes; anything else leaves the extents at their default.
    if (extents.size() == 16) {
        const uint32_t* e = reinterpret_cast<const uint32_t*>(extents.constData());
        // The property's order is left, right, top, bottom, while QMargins takes left, top, right,
        // bottom. So {1, 2, 20, 5} becomes QMargins(1, 20, 2, 5).
        p.extents = QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
    }
    static const xcb_atom_t stateAtom = atom("_NET_WM_STATE");
    static const xcb_atom_t fullAtom = atom("_NET_WM_STATE_FULLSCREEN");
    static const xcb_atom_t vertAtom = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    static const xcb_atom_t horzAtom = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    const QByteArray states = property(window, stateAtom, XCB_ATOM_ATOM, 64);
    bool vert = false, horz = false;
    // The property is a list of 4-byte atoms in no set order, so each one is compared with the
    // three of interest.
    for (int i = 0; i + 4 <= states.size(); i += 4) {
        const xcb_atom_t s = *reinterpret_cast<const uint32_t*>(states.constData() + i);
        if (s == fullAtom) p.fullScreen = true;
        if (s == vertAtom) vert = true;
        if (s == horzAtom) horz = true;
    }
    // A window stretched in one direction only has just one of the two atoms and does not count as
    // maximized.
    p.maximized = vert && horz;
    return p;
}

// A manager following the EWMH standard puts this property on the root window to name its check
// window. Its presence is what is tested; the window it names is not looked at.
bool windowManagerRuns() {
    if (!x11()) return false;
    static const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    return property(root(), check, XCB_ATOM_WINDOW, 1).size() == 4;
}

// The window that `window` says it belongs to, as a dialog does with its parent, or 0 when it
// names none.
Window transientFor(Window window) {
    const QByteArray value = property(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
    return value.size() == 4 ? *reinterpret_cast<const xcb_window_t*>(value.constData()) : 0;
}

Window inputFocus() {
    if (!x11()) return 0;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(x11(), xcb_get_input_focus(x11()), nullptr);
    // The values 0 (none) and 1 (pointer root) are modes rather than window ids, so both come back
    // as 0.
    const Window focus = reply && reply->focus > XCB_INPUT_FOCUS_POINTER_ROOT ? reply->focus : 0;
    std::free(reply);
    return focus;
}

// Lists each child right before its own descendants, and siblings from the lowest up.
std::vector<Window> viewableDescendants(Window window) {
    std::vector<Window> out;
    if (!x11()) return out;
    for (Window child : children(window)) {
        // Nothing below an unmapped window can be viewable, so its whole branch is skipped.
        if (!viewable(child)) continue;
        out.push_back(child);
        const std::vector<Window> inner = viewableDescendants(child);
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

QImage readScreen(const QRect& rect) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || rect.isEmpty()) return {};
    // The root window's pixels: the X server's own picture of the screen.
    return screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
}

// The chain from the child of the root down to the deepest window at the pointer, outermost first.
// It is empty when the pointer is over the bare root.
std::vector<Window> windowsUnderPointer() {
    std::vector<Window> chain;
    if (!x11()) return chain;
    Window at = root();
    // A window manager nests frames a few levels deep; a client's native
    // child windows add a few more.
    for (int depth = 0; depth < 32; ++depth) {
        xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(x11(), xcb_query_pointer(x11(), at), nullptr);
        // The server names just the direct child that holds the pointer, so each level takes
        // another request, asked of the child found before.
        const Window child = reply && reply->same_screen ? reply->child : 0;
        std::free(reply);
        if (child == 0) break;
        chain.push_back(child);
        at = child;
    }
    return chain;
}

// The server handles a connection's requests in order, so the reply to this cheap one shows that
// those sent before it are done. It does not run Qt's event loop.
void sync() {
    if (x11()) std::free(xcb_get_input_focus_reply(x11(), xcb_get_input_focus(x11()), nullptr));
}

// Sends the message a window manager sends for its close button. It is a request: the client
// decides whether the window closes, and may ask its user first.
void closeAsWindowManager(Window window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client has selected.
    xcb_send_event(x11(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    sync();
}

namespace {

// A press and release of the first button, sent to `window` at `local`
// (`global` on the root window).
void sendClick(Window window, const QPoint& local, const QPoint& global) {
    for (const bool press : {true, false}) {
        xcb_button_press_event_t event{};
        event.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
        event.detail = 1;
        event.time = XCB_CURRENT_TIME;
        event.root = root();
        event.event = window;
        event.child = XCB_NONE;
        event.root_x = int16_t(global.x());
        event.root_y = int16_t(global.y());
        event.event_x = int16_t(local.x());
        event.event_y = int16_t(local.y());
        // The state tells which buttons were down just before the event: none for the press,
        // button 1 for the release.
        event.state = press ? 0 : XCB_BUTTON_MASK_1;
        event.same_screen = 1;
        xcb_send_event(x11(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    sync();
}

}  // namespace

// `local` is in the window's own coordinates; adding the window's place gives the matching root
// position the event must carry as well.
void click(Window window, const QPoint& local) { sendClick(window, local, rootRect(window).topLeft() + local); }

// Sends the click to the deepest mapped window at `global`, found by descending from the root, so
// a covering window gets it as it would a real click.
void clickOnScreen(const QPoint& global) {
    xcb_connection_t* c = x11();
    if (!c) return;
    Window target = root();
    QPoint local = global;
    for (Window child = target; child != XCB_NONE;) {
        // One request gives both the point in `child`'s coordinates and the next mapped child
        // holding it. For a window at (400, 200), the point (500, 300) becomes (100, 100). If a
        // window vanishes on the way, the last one reached takes the click.
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, root(), child, int16_t(global.x()), int16_t(global.y())), nullptr);
        if (!reply) break;
        target = child;
        local = QPoint(reply->dst_x, reply->dst_y);
        child = reply->child;
        std::free(reply);
    }
    sendClick(target, local, global);
}

void movePointer(const QPoint& global) {
    xcb_connection_t* c = x11();
    if (!c) return;
    // With no source window the move is unconditional, and with the root as destination the
    // coordinates are absolute.
    xcb_warp_pointer(c, XCB_NONE, root(), 0, 0, 0, 0, int16_t(global.x()), int16_t(global.y()));
    sync();
}

// Sends a press and a release straight to `window`, whatever holds the input focus. The event
// carries a key code, so the keysym is first looked up in the server's keyboard map; one that the
// map lacks sends nothing.
void key(Window window, uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(x11());
    const uint8_t first = setup->min_keycode;
    // Key codes run from at least 8 to at most 255, so the count is at most 248 and fits a byte.
    const uint8_t count = uint8_t(setup->max_keycode - first + 1);
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(x11(), xcb_get_keyboard_mapping(x11(), first, count), nullptr);
    if (!map) return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t code = 0;
    for (int i = 0; i < count * map->keysyms_per_keycode && !code; ++i)
        if (syms[i] == keysym) code = xcb_keycode_t(first + i / map->keysyms_per_keycode);
    std::free(map);
    if (!code) return;
    for (const bool press : {true, false}) {
        xcb_key_press_event_t event{};
        event.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        event.detail = code;
        event.time = XCB_CURRENT_TIME;
        event.root = root();
        event.event = window;
        event.child = XCB_NONE;
        event.same_screen = 1;
        xcb_send_event(x11(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
    sync();
}

// Brightness from 0 to 255, row by row, so pixel (x, y) is at y * width + x.
std::vector<int> grey(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    std::vector<int> out(size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) out[size_t(y) * image.width() + x] = qGray(line[x]);
    }
    return out;
}

// Takes the first window in the list's order whose best match reaches `alike`, not the best of
// them all; later windows are not read. The rectangle is in the coordinates of that window's
// picture. Without a match it gives window 0 and a null rectangle.
std::pair<Window, QRect> firstShowing(const std::vector<Window>& windows, const QString& text, const QFont& font,
                                      double alike, Window besides) {
    for (Window w : windows) {
        if (w == besides) continue;
        const TextMatch match = findText(readWindow(w), text, font);
        if (match.score >= alike) return {w, match.where};
    }
    return {0, {}};
}

Window largestOf(const std::vector<Window>& windows, int minWidth) {
    Window found = 0;
    int area = 0;
    for (Window w : windows) {
        const QRect r = rootRect(w);
        // A window that is gone has an empty rectangle and so never beats the starting area of 0.
        // On equal areas the earlier window stays.
        if (r.width() * r.height() > area && r.width() >= minWidth) found = w, area = r.width() * r.height();
    }
    return found;
}

// Draws `text` in black on white and slides that sample over the picture one pixel at a time. A
// cheap test on outlines drops most places before the costly brightness comparison. The score runs
// from 0 to 1, and stays at its default when no place passes or the sample is larger than the
// picture.
TextMatch findText(const QImage& image, const QString& text, const QFont& font) {
    TextMatch best;
    if (image.isNull() || text.isEmpty()) return best;
    const QFontMetrics metrics(font);
    // Two spare pixels on each side leave a plain background round the letters, so their outer
    // edges are part of the outline.
    const QRect bounds = metrics.boundingRect(text).adjusted(-2, -2, 2, 2);
    QImage sample(bounds.size(), QImage::Format_RGB32);
    // Point sizes as the screen's windows draw them.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Converts dots per inch to dots per metre: 96 / 0.0254 rounds to 3780.
        sample.setDotsPerMeterX(qRound(screen->logicalDotsPerInchX() / 0.0254));
        sample.setDotsPerMeterY(qRound(screen->logicalDotsPerInchY() / 0.0254));
    }
    sample.fill(Qt::white);
    {
        QPainter p(&sample);
        p.setFont(font);
        p.setPen(Qt::black);
        // The bounds are relative to the start of the baseline, so their top is negative. With a
        // top left of (-2, -14) the text starts at (2, 14), which brings the bounds to the
        // sample's corner.
        p.drawText(-bounds.topLeft(), text);
    }
    const int tw = sample.width(), th = sample.height();
    const int iw = image.width(), ih = image.height();
    if (tw > iw || th > ih) return best;
    // Only the picture's outline is widened, which lets letters drawn a pixel off still meet the
    // sample's thin outline.
    const std::vector<uint8_t> ink = outline(sample);
    const std::vector<uint8_t> seenNear = dilate(outline(image), iw, ih);
    std::vector<QPoint> coarse;
    for (int y = 0, n = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            if (ink[size_t(y) * tw + x] && n++ % 5 == 0) coarse.push_back(QPoint(x, y));
    if (coarse.empty()) return best;
    // The sample's brightness about its mean, for the correlation.
    const std::vector<int> sampleGrey = grey(sample);
    double sampleMean = 0;
    for (int v : sampleGrey) sampleMean += v;
    sampleMean /= double(sampleGrey.size());
    std::vector<double> t(sampleGrey.size());
    double tt = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        t[i] = sampleGrey[i] - sampleMean;
        tt += t[i] * t[i];
    }
    const std::vector<int> g = grey(image);
    for (int oy = 0; oy + th <= ih; ++oy)
        for (int ox = 0; ox + tw <= iw; ++ox) {
            // Only where most of the sample's outline has an outline nearby.
            int hits = 0;
            for (const QPoint& p : coarse) hits += seenNear[size_t(oy + p.y()) * iw + ox + p.x()];
            // At least half the points must hit: of 41 points, 20 hits are dropped and 21 go on.
            if (hits * 2 < int(coarse.size())) continue;
            // The normalised correlation of the brightness: 1 for the same
            // picture, whatever its colours; light text on a dark fill
            // correlates negatively, and counts the same.
            double sum = 0, sumSq = 0, cross = 0;
            for (int y = 0; y < th; ++y) {
                const int* row = &g[size_t(oy + y) * iw + ox];
                const double* trow = &t[size_t(y) * tw];
                for (int x = 0; x < tw; ++x) {
                    sum += row[x];
                    sumSq += double(row[x]) * row[x];
                    // The values of `t` sum to 0, so the picture's mean falls out of this product
                    // and need not be subtracted.
                    cross += trow[x] * row[x];
                }
            }
            const double n = double(tw) * th;
            // The sum of squared distances from the mean, without a second pass: brightnesses 100
            // and 200 give 50000 - 300 * 300 / 2 = 5000.
            const double pp = sumSq - sum * sum / n;
            // A plain area or a plain sample has no variation, and the division below would be by
            // zero.
            if (pp <= 0 || tt <= 0) continue;
            // Take a two-pixel sample of 0 and 255, so t is -127.5 and 127.5 and tt is 32512.5.
            // Against 100 and 200, cross is 12750 and the root of 5000 * 32512.5 is 12750 too:
            // score 1. Against 200 and 100, cross is -12750 and the score is again 1.
            const double score = std::abs(cross) / std::sqrt(pp * tt);
            // Strictly greater, so of equal matches the topmost one stays, and in a row the
            // leftmost.
            if (score > best.score) best = {score, QRect(ox, oy, tw, th)};
        }
    return best;
}

// A null picture counts as one colour, so a failed grab reads as blank. Transparency is ignored,
// as the comparison is made in RGB32.
bool singleColour(const QImage& source) {
    if (source.isNull()) return true;
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != first) return false;
    }
    return true;
}

// True in the process that runOnOwnXServer starts, which is how a test tells the inner run from
// the outer one.
bool onOwnXServer() { return qEnvironmentVariable("NK_OWN_X_SERVER") == QLatin1String("1"); }

// Starts Xvfb, a window manager if asked, and then this same program again with `filter`, and
// waits for them in turn. It blocks the calling thread without running its event loop.
OwnServerRun runOnOwnXServer(const QString& filter, bool windowManager) {
    OwnServerRun run;
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    // With -displayfd, Xvfb picks a free display itself and writes its number to descriptor 1, its
    // standard output. Separate channels keep its error messages out of that number.
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    if (!xvfb.waitForStarted(5000)) {
        run.output = QStringLiteral("Xvfb did not start");
        return run;
    }
    // The display's number comes on the descriptor once the server listens.
    QByteArray number;
    while (!number.contains('\n') && xvfb.waitForReadyRead(10000)) number += xvfb.readAllStandardOutput();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The output "99" with its newline becomes ":99". The environment is a copy, so this process
    // stays on its own display.
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
    QProcess manager;
    if (windowManager) {
        manager.setProcessEnvironment(env);
        manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        manager.waitForStarted(5000);
        // The window manager is up once it names itself on the root window.
        for (int i = 0; i < 100; ++i) {
            QProcess probe;
            probe.setProcessEnvironment(env);
            probe.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            probe.waitForFinished(5000);
            // Asks up to 100 times with a pause of 100 ms, so about ten seconds at the least, and
            // then goes on whether or not the manager has shown up.
            if (probe.readAllStandardOutput().contains("window id")) break;
            QThread::msleep(100);
        }
    }
    // Set before the inner program starts, as onOwnXServer reads it there; without it the inner
    // test could not tell that the server is its own.
    env.insert(QStringLiteral("NK_OWN_X_SERVER"), QStringLiteral("1"));
    QProcess inner;
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    // At most 280 seconds. After that the output so far is read and judged.
    inner.waitForFinished(280000);
    run.output = QString::fromUtf8(inner.readAll());
    // gtest exits with 0 when tests are skipped, so the output is searched as well. The PASSED
    // line belongs to its closing summary, so a run cut off by the time limit does not count as
    // passed.
    run.passed = inner.exitStatus() == QProcess::NormalExit && inner.exitCode() == 0 &&
                 !run.output.contains(QLatin1String("[  FAILED  ]")) && !run.output.contains(QLatin1String("[  SKIPPED ]")) &&
                 run.output.contains(QLatin1String("[  PASSED  ]"));
    // The manager is ended before the server, so it can leave while its display still exists.
    if (windowManager) {
        manager.terminate();
        manager.waitForFinished(5000);
    }
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return run;
}

}  // namespace nk::test::xscreen
