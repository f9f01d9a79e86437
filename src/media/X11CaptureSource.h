#pragma once
// Desktop capture on X11 through xcb over Qt's own connection
// (QNativeInterface::QX11Application): the root window's image for the
// screen and a region (through MIT-SHM where present), a window's image through Composite (so covered
// windows image too), and the cursor from XFixes. Outside an X11 session
// (Wayland) nothing is available. Main thread.

#include "media/DesktopCapture.h"

struct xcb_connection_t;

class X11CaptureSource final : public DesktopCaptureSource {
public:
    bool available() override;
    QRect primaryScreenRect() override;
    QImage captureScreen(const QRect& region) override;
    QRect screenRectWithWindowNumber(uint32_t window) override;
    bool isWindowViewable(uint32_t window) override;
    QImage captureWindow(uint32_t window) override { return captureWindow(window, false); }
    // With `keepAlpha` a window of depth 32 keeps its alpha channel.
    QImage captureWindow(uint32_t window, bool keepAlpha);
    QImage cursorImage(QPoint* topLeft) override;

private:
    xcb_connection_t* connection();
    uint32_t root();
    // A ZPixmap of depth 24 or 32 as an image, opaque unless `keepAlpha` and
    // depth 32; null otherwise.
    QImage imageOf(uint32_t drawable, const QRect& area, bool keepAlpha = false);
    // The same through a shared-memory segment (MIT-SHM); null without it.
    QImage shmImageOf(uint32_t drawable, const QRect& area);

    bool m_redirected = false;
};
