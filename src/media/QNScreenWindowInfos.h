#pragma once
// One record of the window list (the X server's top-level windows) for the
// share picker, and queries by window number. Number = XID; name
// _NET_WM_NAME, else WM_NAME; owner WM_CLASS, else /proc/<pid>/comm; PID
// _NET_WM_PID, else X-Resource; bounds in root coordinates; on screen =
// viewable; alpha _NET_WM_WINDOW_OPACITY; workspace _NET_WM_DESKTOP. The
// layer is 0 for ordinary windows and one of the system levels below for
// override-redirect, desktop, dock, menu, tooltip and notification windows.
// Main thread; X11 only (elsewhere the list is empty).

#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

class QNScreenWindowInfos {
public:
    // System levels.
    static constexpr qint64 kDesktopLevel = -1;
    static constexpr qint64 kOverrideRedirectLevel = -2;
    static constexpr qint64 kDockLevel = 20;
    static constexpr qint64 kMainMenuLevel = 24;
    static constexpr qint64 kStatusLevel = 25;
    static constexpr qint64 kPopUpMenuLevel = 101;
    // Flags of arrayWindowInfosWithFlags.
    static constexpr int kSkipSystemLevels = 1;
    static constexpr int kSkipMyWindows = 2;

    std::optional<qint64> windowLayer, windowNumber, windowStoreType, windowSharingState, windowOwnerPID,
        windowMemoryUsage, windowWorkspace;
    std::optional<QString> windowName, windowOwnerName;
    std::optional<double> windowWindowAlpha;
    std::optional<bool> windowIsOnscreen;
    QVariantMap windowBounds;  // "X", "Y", "Width", "Height"
    int32_t connectionID = 0;
    QImage windowImage;
    bool isFullyTransparentResult = false;
    bool hasBeenCheckForFullyTransparent = false;

    // The viewable windows, front first; none without an X server.
    static std::optional<std::vector<std::shared_ptr<QNScreenWindowInfos>>> arrayWindowInfosWithFlags(int flags);
    static std::shared_ptr<QNScreenWindowInfos> windowInfosWithDictionary(const QVariantMap& dictionary);
    static bool isSystemLevel(qint64 level);

    QImage getImageForWindowInfos(bool refresh);
    void fillInImageForWindowInfos();
    void cleanInImageForWindowInfos() { windowImage = QImage(); }
    bool isFullyTransparent();
    // The 8 x 8 reduction of the image has alpha 0 everywhere.
    static bool isImageAllTransparent(const QImage& image);

    bool isWindowServerLevel() const { return connectionID == 0; }
    bool isPopMenuWindowLevel() const { return windowLayer == kPopUpMenuLevel || windowLayer == kMainMenuLevel; }
    bool isDesktopWindowLevel() const { return windowLayer == kDesktopLevel; }
    bool isDockWindowLevel() const {
        return windowLayer && (*windowLayer == kDockLevel || *windowLayer == kDockLevel - 1 || *windowLayer == kDockLevel + 1);
    }
    static int32_t getSmacitConnectionID() { return -1; }
    bool isSmacitOwnedLevel() const { return connectionID == getSmacitConnectionID(); }

    QRectF boundsFromWindowBounds() const;
    QRectF boundsFromWindowBoundsNSRect() const;
    static QVariantMap windowBoundsForBounds(const QRectF& rect);
    QString description() const;

    static int32_t windowPidWithWindowNumber(qint64 windowNumber);
    static QRectF screenRectWithWindowNumber(qint64 windowNumber);
    static QRectF screenNSRectWithWindowNumber(qint64 windowNumber);
    static QRectF flippedScreenBoundsToBounds(const QRectF& rect);
};
