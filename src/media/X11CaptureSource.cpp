/*
 * Reads pictures out of the X server with request-and-reply calls on the connection that Qt owns,
 * so a capture blocks until the server answers. Screen grabs try a shared-memory segment first and
 * fall back to a plain image reply; window grabs give the window's off-screen pixmap an id and
 * read that through the same plain path. Failure travels as a null image or an empty rectangle,
 * and captureScreen relies on this to choose its fallback. The one state this class adds is the
 * flag that redirection was requested, set during window capture.
 */
#include "X11CaptureSource.h"

#include <QGuiApplication>
#include <QScreen>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/composite.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>

namespace {

// A reply freed when it goes.
template <typename T>
struct Reply {
    // xcb hands out replies allocated with malloc, hence free rather than delete. Null stands for
    // a failed request and may be destroyed like the rest; copying is deleted because two owners
    // would free the same block.
    T* p = nullptr;
    explicit Reply(T* reply) : p(reply) {}
    ~Reply() { std::free(p); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

}  // namespace

xcb_connection_t* X11CaptureSource::connection() {
    // Null before the application object exists and when Qt runs on another platform plugin. The
    // connection stays Qt's, so nothing here may close it.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

uint32_t X11CaptureSource::root() {
    xcb_connection_t* c = connection();
    if (!c) return 0;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    // Takes the first screen of the setup data; 0 means that there is none.
    return it.rem ? it.data->root : 0;
}

bool X11CaptureSource::available() { return connection() != nullptr; }

QRect X11CaptureSource::primaryScreenRect() {
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) return {};
    // Qt reports logical sizes while X requests count device pixels: 1280x720 at ratio 1.5 becomes
    // 1920x1080. Fractions are cut off by the int casts.
    const qreal ratio = screen->devicePixelRatio();
    const QRect g = screen->geometry();
    return QRect(int(g.x() * ratio), int(g.y() * ratio), int(g.width() * ratio), int(g.height() * ratio));
}

QImage X11CaptureSource::imageOf(uint32_t drawable, const QRect& area, bool keepAlpha) {
    xcb_connection_t* c = connection();
    if (!c || area.isEmpty()) return {};
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, int16_t(area.x()), int16_t(area.y()),
                      uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr));
    // Both accepted depths are read below as four bytes per pixel; other depths give a null image.
    if (!image || (image->depth != 24 && image->depth != 32)) return {};
    const int length = xcb_get_image_data_length(image.p);
    const qsizetype rowBytes = qsizetype(area.width()) * 4;
    // Guards the row copies against a reply shorter than the area. A 1920x1080 area needs 7680
    // bytes a row, 8294400 in all.
    if (length < rowBytes * area.height()) return {};
    const bool alpha = keepAlpha && image->depth == 32;
    QImage out(area.width(), area.height(), alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const uint8_t* data = xcb_get_image_data(image.p);
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
        std::memcpy(line, data + rowBytes * y, size_t(rowBytes));
        // The top byte of a depth-24 pixel carries no defined value, while Format_RGB32 expects
        // 0xff there. A depth-32 drawable goes the same way unless its alpha was asked for.
        if (!alpha)
            for (int x = 0; x < area.width(); ++x) line[x] |= 0xff000000u;
    }
    return out;
}

QImage X11CaptureSource::shmImageOf(uint32_t drawable, const QRect& area) {
    xcb_connection_t* c = connection();
    if (!c || area.isEmpty()) return {};
    Reply<xcb_shm_query_version_reply_t> version(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
    if (!version) return {};
    // Computed in size_t so that the product is not formed in int.
    const size_t bytes = size_t(area.width()) * size_t(area.height()) * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return {};
    // Read-only on this side is enough, since the pixels are written through the server's own
    // attachment.
    void* memory = shmat(id, nullptr, SHM_RDONLY);
    QImage out;
    // shmat reports failure as -1, not as null. The segment exists by then, so this path still has
    // to reach the removal at the end.
    if (memory != reinterpret_cast<void*>(-1)) {
        const xcb_shm_seg_t segment = xcb_generate_id(c);
        xcb_shm_attach(c, segment, uint32_t(id), 0);  // the server writes the picture
        Reply<xcb_shm_get_image_reply_t> image(xcb_shm_get_image_reply(
            c,
            xcb_shm_get_image(c, drawable, int16_t(area.x()), int16_t(area.y()), uint16_t(area.width()),
                              uint16_t(area.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
            nullptr));
        // Waiting for the reply is what makes the memory readable: once it has arrived, the server
        // has finished writing. The pixels are then copied into an image with its own storage,
        // because the segment goes away below.
        if (image && (image->depth == 24 || image->depth == 32) && image->size >= bytes) {
            out = QImage(area.width(), area.height(), QImage::Format_RGB32);
            const auto* data = static_cast<const uint8_t*>(memory);
            const qsizetype rowBytes = qsizetype(area.width()) * 4;
            for (int y = 0; y < area.height(); ++y) {
                auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
                std::memcpy(line, data + rowBytes * y, size_t(rowBytes));
                for (int x = 0; x < area.width(); ++x) line[x] |= 0xff000000u;
            }
        }
        xcb_shm_detach(c, segment);
        shmdt(memory);
    }
    // Marks the segment for removal whether or not the capture worked; the kernel keeps it until
    // the last process detaches. Without this call it would outlive the program.
    shmctl(id, IPC_RMID, nullptr);
    return out;
}

QImage X11CaptureSource::captureScreen(const QRect& region) {
    // A null region means the whole primary screen. Others are clipped to coordinates that survive
    // the 16-bit casts of the request: (-10, 0) with size 100x50 becomes (0, 0) with size 90x50. A
    // region clipped to nothing yields a null image from both paths.
    const QRect area = region.isNull() ? primaryScreenRect() : region.intersected(QRect(QPoint(0, 0), QSize(32767, 32767)));
    // MIT-SHM where the server offers it; the plain get-image otherwise.
    QImage image = shmImageOf(root(), area);
    return image.isNull() ? imageOf(root(), area) : image;
}

QRect X11CaptureSource::screenRectWithWindowNumber(uint32_t window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return {};
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry) return {};
    // Geometry gives a position relative to the parent window, so the window's own origin (0, 0)
    // is translated to root coordinates instead. Width and height still come from the geometry.
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root(), 0, 0), nullptr));
    if (!at) return {};
    return QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
}

bool X11CaptureSource::isWindowViewable(uint32_t window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return false;
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped; a mapped window in an
    // unmapped parent does not count.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QImage X11CaptureSource::captureWindow(uint32_t window, bool keepAlpha) {
    xcb_connection_t* c = connection();
    if (!c || !window) return {};
    // Done once per object. The version exchange has to precede other Composite requests.
    if (!m_redirected) {
        // Automatic redirection keeps every top-level window's picture
        // off screen while the server still shows them as before.
        Reply<xcb_composite_query_version_reply_t> version(
            xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
        if (version) xcb_composite_redirect_subwindows(c, root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
        m_redirected = true;
    }
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry) return {};
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    // The checked form lets the next line wait for the outcome here. Naming fails for a window
    // that is not redirected or not viewable, for example.
    xcb_void_cookie_t named = xcb_composite_name_window_pixmap_checked(c, window, pixmap);
    if (xcb_generic_error_t* error = xcb_request_check(c, named)) {
        std::free(error);
        // Without Composite: what of the window shows on screen.
        const QRect rect = screenRectWithWindowNumber(window);
        return imageOf(root(), rect);
    }
    // The pixmap has its own origin, so the area starts at (0, 0) and not at the window's place on
    // screen. Its id must be released afterwards, even when the image came back null.
    QImage image = imageOf(pixmap, QRect(0, 0, geometry->width, geometry->height), keepAlpha);
    xcb_free_pixmap(c, pixmap);
    return image;
}

QImage X11CaptureSource::cursorImage(QPoint* topLeft) {
    xcb_connection_t* c = connection();
    if (!c) return {};
    // XFixes wants the client's version before its other requests, so this reply is fetched first.
    Reply<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
    if (!version) return {};
    Reply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(c, xcb_query_pointer(c, root()), nullptr));
    Reply<xcb_xfixes_get_cursor_image_reply_t> cursor(
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr));
    if (!pointer || !cursor || cursor->width == 0 || cursor->height == 0) return {};
    const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(cursor.p);
    // XFixes delivers premultiplied ARGB packed without row padding, which fits this format row by
    // row.
    QImage image(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < cursor->height; ++y)
        std::memcpy(image.scanLine(y), pixels + size_t(y) * cursor->width, size_t(cursor->width) * 4);
    // The pointer position marks the hotspot, not the picture's corner: a pointer at (500, 300)
    // with hotspot (4, 6) puts the corner at (496, 294). On failure `topLeft` is left untouched.
    if (topLeft) *topLeft = QPoint(pointer->root_x - cursor->xhot, pointer->root_y - cursor->yhot);
    return image;
}
