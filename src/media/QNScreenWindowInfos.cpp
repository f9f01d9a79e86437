/*
 * Asks the X server for the windows on show and describes them in dictionaries with kCGWindow
 * keys, from which the records are built. windowList() does the asking, front window first;
 * arrayWindowInfosWithFlags() filters its entries and hands the rest to
 * windowInfosWithDictionary(). A record is a snapshot, except that its picture is captured on
 * first need and then kept. The X queries wait for their replies, so a listing costs several round
 * trips per window. Missing facts stay empty optionals, and a list that could not be had differs
 * from an empty one.
 */
#include "QNScreenWindowInfos.h"

#include "media/DesktopCapture.h"
#include "media/X11CaptureSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The connection belongs to Qt and must not be closed here. It is null without a QGuiApplication
// or when Qt runs on a platform other than X11, and windowList() then answers none.
xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The root of the first screen only, or 0 when the server reports no screen.
xcb_window_t rootOf(xcb_connection_t* c) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : 0;
}

// Creates the atom if the server does not know it yet. A failed request gives XCB_ATOM_NONE, which
// property() treats as an absent property. Nothing is cached, so each call is a round trip.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// A property's bytes, or none.
std::optional<QByteArray> property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
    if (name == XCB_ATOM_NONE) return std::nullopt;
    // The length limit counts 4-byte units, so up to 262144 bytes are read and a longer value is
    // cut there.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 1 << 16), nullptr);
    if (!reply) return std::nullopt;
    std::optional<QByteArray> bytes;
    // Type NONE means that the window lacks the property. If it exists with another type than the
    // one asked for, the server sends no data, so the result is present but empty; callers
    // therefore check the size as well.
    if (reply->type != XCB_ATOM_NONE)
        bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

std::optional<uint32_t> cardinal(xcb_connection_t* c, xcb_window_t w, const char* name) {
    const auto bytes = property(c, w, atom(c, name), XCB_ATOM_CARDINAL);
    if (!bytes || bytes->size() < 4) return std::nullopt;
    // Copied out rather than read through a cast pointer, since the byte array promises no
    // alignment for a 32-bit value.
    uint32_t v;
    std::memcpy(&v, bytes->constData(), 4);
    return v;
}

std::vector<uint32_t> words(const std::optional<QByteArray>& bytes) {
    std::vector<uint32_t> out;
    if (!bytes) return out;
    // Whole words only: 10 bytes give 2 words and the last 2 bytes are dropped. No bytes give an
    // empty list, so callers need not tell a missing property from an empty one.
    out.resize(size_t(bytes->size()) / 4);
    std::memcpy(out.data(), bytes->constData(), out.size() * 4);
    return out;
}

// The process id as the X server knows it, through the X-Resource extension. It does not depend on
// what the window says of itself, and the window's id is enough to name its client.
std::optional<int32_t> pidByResource(xcb_connection_t* c, xcb_window_t w) {
    xcb_res_client_id_spec_t spec{w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    xcb_res_query_client_ids_reply_t* reply =
        xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr);
    if (!reply) return std::nullopt;
    std::optional<int32_t> pid;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply); it.rem; xcb_res_client_id_value_next(&it))
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && xcb_res_client_id_value_value_length(it.data) >= 1)
            pid = int32_t(*xcb_res_client_id_value_value(it.data));
    std::free(reply);
    return pid;
}

qint64 levelOf(xcb_connection_t* c, xcb_window_t w, bool overrideRedirect) {
    // Decided before the type, because such windows bypass the window manager; whatever type they
    // state is not looked at.
    if (overrideRedirect) return QNScreenWindowInfos::kOverrideRedirectLevel;
    const std::vector<uint32_t> types = words(property(c, w, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM));
    // A window may state several types in order of preference, so the first one known here
    // decides. An unknown type followed by DOCK gives kDockLevel; with no known type the level is
    // 0.
    for (uint32_t t : types) {
        if (t == atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP")) return QNScreenWindowInfos::kDesktopLevel;
        if (t == atom(c, "_NET_WM_WINDOW_TYPE_DOCK")) return QNScreenWindowInfos::kDockLevel;
        if (t == atom(c, "_NET_WM_WINDOW_TYPE_MENU") || t == atom(c, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"))
            return QNScreenWindowInfos::kMainMenuLevel;
        if (t == atom(c, "_NET_WM_WINDOW_TYPE_POPUP_MENU")) return QNScreenWindowInfos::kPopUpMenuLevel;
        if (t == atom(c, "_NET_WM_WINDOW_TYPE_TOOLTIP") || t == atom(c, "_NET_WM_WINDOW_TYPE_NOTIFICATION"))
            return QNScreenWindowInfos::kStatusLevel;
    }
    return 0;
}

// The window list as the window server's dictionaries, front first.
std::optional<std::vector<QVariantMap>> windowList() {
    xcb_connection_t* c = connection();
    // None means that the server could not be asked; an empty list means that it was asked and no
    // window was on show.
    if (!c) return std::nullopt;
    const xcb_window_t root = rootOf(c);
    std::vector<uint32_t> stacking = words(property(c, root, atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW));
    if (stacking.empty()) {
        // Bare X servers have no window manager: the root's children, bottom first.
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        if (!tree) return std::nullopt;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        stacking.assign(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
    }
    std::vector<QVariantMap> list;
    // Both sources list the bottom window first, so walking backwards puts the front window first.
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        const xcb_window_t w = *it;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        // A window can close between the listing and this query; it then has no attributes and is
        // left out.
        if (!attributes) continue;
        const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        const bool overrideRedirect = attributes->override_redirect;
        std::free(attributes);
        // Viewable means that the window and all its ancestors are mapped, so windows unmapped
        // when minimized drop out. This is also why kCGWindowIsOnscreen can be a constant below.
        if (!viewable) continue;
        QVariantMap entry;
        entry.insert(QStringLiteral("kCGWindowNumber"), qint64(w));
        entry.insert(QStringLiteral("kCGWindowLayer"), levelOf(c, w, overrideRedirect));
        entry.insert(QStringLiteral("kCGWindowStoreType"), 0);
        entry.insert(QStringLiteral("kCGWindowSharingState"), 0);
        entry.insert(QStringLiteral("kCGWindowMemoryUsage"), 0);
        entry.insert(QStringLiteral("kCGWindowIsOnscreen"), true);
        std::optional<QByteArray> name = property(c, w, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"));
        // The older WM_NAME is the fallback for a missing or empty _NET_WM_NAME. If that is empty
        // too, the key is left out and the record has no name.
        if (!name || name->isEmpty()) name = property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY);
        if (name && !name->isEmpty()) entry.insert(QStringLiteral("kCGWindowName"), QString::fromUtf8(*name));
        std::optional<int32_t> pid;
        // The window's own statement comes first and the server's knowledge second. With neither,
        // the key is left out, which the filter for my own windows relies on.
        if (const auto p = cardinal(c, w, "_NET_WM_PID")) pid = int32_t(*p);
        if (!pid) pid = pidByResource(c, w);
        if (pid) entry.insert(QStringLiteral("kCGWindowOwnerPID"), *pid);
        const std::optional<QByteArray> wmClass = property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
        QString owner;
        if (wmClass) {
            // WM_CLASS holds two strings, each ended by a zero byte: "xterm\0XTerm\0" splits into
            // "xterm", "XTerm" and an empty part. The second, the class, is preferred; the first,
            // the instance, stands in when the class is empty.
            const QList<QByteArray> parts = wmClass->split('\0');
            owner = QString::fromUtf8(parts.size() > 1 && !parts[1].isEmpty() ? parts[1] : parts.value(0));
        }
        // Last resort for the owner: the kernel's short name of the process. It ends in a line
        // break, hence the trim, and the file is gone once the process has ended.
        if (owner.isEmpty() && pid) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(*pid));
            if (comm.open(QIODevice::ReadOnly)) owner = QString::fromUtf8(comm.readAll().trimmed());
        }
        if (!owner.isEmpty()) entry.insert(QStringLiteral("kCGWindowOwnerName"), owner);
        // The full 32-bit range maps to 0 to 1, so 0x7fffffff gives about 0.5. A window without
        // the property is opaque.
        if (const auto opacity = cardinal(c, w, "_NET_WM_WINDOW_OPACITY"))
            entry.insert(QStringLiteral("kCGWindowAlpha"), double(*opacity) / double(0xffffffffu));
        else
            entry.insert(QStringLiteral("kCGWindowAlpha"), 1.0);
        // The value 0xffffffff stands for all desktops; the 64-bit type keeps it as 4294967295
        // instead of turning it into -1.
        if (const auto desktop = cardinal(c, w, "_NET_WM_DESKTOP")) entry.insert(QStringLiteral("kCGWindowWorkspace"), qint64(*desktop));
        X11CaptureSource source;
        entry.insert(QStringLiteral("kCGWindowBounds"), QNScreenWindowInfos::windowBoundsForBounds(source.screenRectWithWindowNumber(w)));
        list.push_back(entry);
    }
    return list;
}

// None for a missing key. A value that is present but cannot be converted gives the default of T,
// such as 0 or an empty string.
template <typename T>
std::optional<T> valueOf(const QVariantMap& d, const char* key) {
    const QVariant v = d.value(QLatin1String(key));
    if (!v.isValid()) return std::nullopt;
    return v.value<T>();
}

}  // namespace

// Filters the raw entries before building records, keeping the front-first order. The two flags
// are separate bits and may be combined. None from windowList() is passed on as none.
std::optional<std::vector<std::shared_ptr<QNScreenWindowInfos>>> QNScreenWindowInfos::arrayWindowInfosWithFlags(int flags) {
    const auto list = windowList();
    if (!list) return std::nullopt;
    std::vector<std::shared_ptr<QNScreenWindowInfos>> records;
    const qint64 me = QCoreApplication::applicationPid();
    for (const QVariantMap& entry : *list) {
        if ((flags & kSkipSystemLevels) && isSystemLevel(entry.value(QStringLiteral("kCGWindowLayer")).toLongLong())) continue;
        // A window whose process id is unknown cannot be shown to be mine, so it stays in the
        // list.
        if ((flags & kSkipMyWindows) && entry.contains(QStringLiteral("kCGWindowOwnerPID")) &&
            entry.value(QStringLiteral("kCGWindowOwnerPID")).toLongLong() == me)
            continue;
        if (auto record = windowInfosWithDictionary(entry)) records.push_back(record);
    }
    return records;
}

// Builds a record from the dictionary alone, without asking the X server. Absent keys leave their
// fields empty, and an empty dictionary gives a null pointer, which the caller above skips.
std::shared_ptr<QNScreenWindowInfos> QNScreenWindowInfos::windowInfosWithDictionary(const QVariantMap& d) {
    if (d.isEmpty()) return nullptr;
    auto r = std::make_shared<QNScreenWindowInfos>();
    r->windowLayer = valueOf<qint64>(d, "kCGWindowLayer");
    r->windowNumber = valueOf<qint64>(d, "kCGWindowNumber");
    r->windowStoreType = valueOf<qint64>(d, "kCGWindowStoreType");
    r->windowSharingState = valueOf<qint64>(d, "kCGWindowSharingState");
    r->windowOwnerPID = valueOf<qint64>(d, "kCGWindowOwnerPID");
    r->windowMemoryUsage = valueOf<qint64>(d, "kCGWindowMemoryUsage");
    r->windowWorkspace = valueOf<qint64>(d, "kCGWindowWorkspace");
    r->windowName = valueOf<QString>(d, "kCGWindowName");
    r->windowOwnerName = valueOf<QString>(d, "kCGWindowOwnerName");
    r->windowWindowAlpha = valueOf<double>(d, "kCGWindowAlpha");
    r->windowIsOnscreen = valueOf<bool>(d, "kCGWindowIsOnscreen");
    r->windowBounds = d.value(QStringLiteral("kCGWindowBounds")).toMap();
    return r;
}

// Any negative level counts, whatever its value, and so do the three named ones. kPopUpMenuLevel
// and kOverrideRedirectLevel are not named here.
bool QNScreenWindowInfos::isSystemLevel(qint64 level) {
    return level < 0 || level == kDockLevel || level == kMainMenuLevel || level == kStatusLevel;
}

QImage QNScreenWindowInfos::getImageForWindowInfos(bool refresh) {
    if (!windowImage.isNull() && !refresh) return windowImage;
    // Cleared before the capture, so that a refresh which fails leaves no outdated picture behind.
    // A null picture does not count as cached, and the next call tries again.
    windowImage = QImage();
    if (!windowNumber) return {};
    X11CaptureSource source;
    // Taken with its alpha, so that a transparent window can show as such.
    windowImage = source.captureWindow(uint32_t(*windowNumber), true);
    return windowImage;
}

void QNScreenWindowInfos::fillInImageForWindowInfos() {
    if (windowImage.isNull()) getImageForWindowInfos(false);
}

// The verdict is reached once and kept: a later refresh of windowImage does not change it. The
// first call may capture the window, which makes it far dearer than the following ones.
bool QNScreenWindowInfos::isFullyTransparent() {
    if (hasBeenCheckForFullyTransparent) return isFullyTransparentResult;
    hasBeenCheckForFullyTransparent = true;
    if (windowImage.isNull()) fillInImageForWindowInfos();
    isFullyTransparentResult = isImageAllTransparent(windowImage);
    return isFullyTransparentResult;
}

bool QNScreenWindowInfos::isImageAllTransparent(const QImage& image) {
    // A picture that could not be had says nothing about transparency, so the window is not
    // reported as transparent.
    if (image.isNull()) return false;
    QImage small(8, 8, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds undefined bytes and the painter blends over them, so without this fill
    // leftover alpha could show through transparent parts.
    small.fill(Qt::transparent);
    {
        QPainter painter(&small);
        // Without smoothing, each of the 64 pixels takes its value from the source unblended. The
        // answer thus rests on 64 samples spread over the picture and not on all of its pixels.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(0, 0, 8, 8), image);
    }
    // The painter has gone out of scope by now, so the drawing is finished before the pixels are
    // read. Byte 3 of an RGBA pixel is its alpha.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (small.constScanLine(y)[x * 4 + 3] != 0) return false;
    return true;
}

QRectF QNScreenWindowInfos::boundsFromWindowBounds() const {
    if (windowBounds.isEmpty()) return {};
    bool ok[4] = {};
    const double x = windowBounds.value(QStringLiteral("X")).toDouble(&ok[0]);
    const double y = windowBounds.value(QStringLiteral("Y")).toDouble(&ok[1]);
    const double w = windowBounds.value(QStringLiteral("Width")).toDouble(&ok[2]);
    const double h = windowBounds.value(QStringLiteral("Height")).toDouble(&ok[3]);
    // All four numbers are needed: one missing or unreadable key gives an empty rectangle rather
    // than one with a side silently at 0.
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3]) return {};
    return QRectF(x, y, w, h);
}

QRectF QNScreenWindowInfos::boundsFromWindowBoundsNSRect() const { return flippedScreenBoundsToBounds(boundsFromWindowBounds()); }

// The counterpart of boundsFromWindowBounds(): the four key names must stay the same in both.
QVariantMap QNScreenWindowInfos::windowBoundsForBounds(const QRectF& rect) {
    return {{QStringLiteral("X"), rect.x()}, {QStringLiteral("Y"), rect.y()},
            {QStringLiteral("Width"), rect.width()}, {QStringLiteral("Height"), rect.height()}};
}

QString QNScreenWindowInfos::description() const {
    auto text = [](const auto& v) {
        // Chosen at compile time, because QString::number has no form for a QString and a plain if
        // would not compile.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::optional<QString>>)
            return v.value_or(QStringLiteral("(null)"));
        else
            return v ? QString::number(*v) : QStringLiteral("(null)");
    };
    // The texts go into a single arg() call, which replaces the markers in one pass. With chained
    // calls, a window title containing "%4" would itself be filled in.
    return QStringLiteral("\nWindow ID    :%1\nWindow Level :%2\nWindow Title :%3\nWindow Name  :%4\nWindow Pid   :%5")
        .arg(text(windowNumber), text(windowLayer), text(windowName), text(windowOwnerName), text(windowOwnerPID));
}

// Answers -1 when the list cannot be had, when the window is not on show, or when its process is
// unknown. It builds the whole window list for one answer, so it is costly to call in a loop.
int32_t QNScreenWindowInfos::windowPidWithWindowNumber(qint64 windowNumber) {
    int32_t pid = -1;
    if (const auto list = windowList())
        for (const QVariantMap& entry : *list)
            if (entry.value(QStringLiteral("kCGWindowNumber")).toLongLong() == windowNumber &&
                entry.contains(QStringLiteral("kCGWindowOwnerPID")))
                pid = entry.value(QStringLiteral("kCGWindowOwnerPID")).toInt();
    return pid;
}

QRectF QNScreenWindowInfos::screenRectWithWindowNumber(qint64 windowNumber) {
    // X window ids have 32 bits. Without the upper limit the cast would drop the high bits, and
    // 0x100000001 would ask about window 1.
    if (windowNumber <= 0 || windowNumber > 0xffffffffLL) return {};
    X11CaptureSource source;
    return source.screenRectWithWindowNumber(uint32_t(windowNumber));
}

QRectF QNScreenWindowInfos::screenNSRectWithWindowNumber(qint64 windowNumber) {
    return flippedScreenBoundsToBounds(screenRectWithWindowNumber(windowNumber));
}

// Turns a rectangle between top-left and bottom-left coordinates, measured against the primary
// screen whichever screen the rectangle is on. That screen's rectangle is asked for with each call
// and not kept here.
QRectF QNScreenWindowInfos::flippedScreenBoundsToBounds(const QRectF& rect) {
    X11CaptureSource source;
    return nk::media::flippedScreenBoundsToBounds(rect, source.primaryScreenRect());
}
