#pragma once
// Keys of a participant session's pending requests (`statusInfo`): a request
// name, an entry name and, for the toolbar's requests, "ToolBar":
// "MicphoneWantToOpen", "CameraDoTimeOutToolBar", ...
//
//   WantToOpen  "1" to open (raise), "0" to close (lower)
//   WorkDate    QDateTime the request was made
//   DoTimeOut   the one-shot QTimer that ends the wait (QNUserSession::timerEntry)
//   RunLoop     the QThread whose event loop runs that timer (as QObject*)

#include <QString>

namespace nk::records::request {

inline const QString kMicphone = QStringLiteral("Micphone");
inline const QString kCamera = QStringLiteral("Camera");
inline const QString kHandUp = QStringLiteral("HandUp");

inline const QString kWantToOpen = QStringLiteral("WantToOpen");
inline const QString kWorkDate = QStringLiteral("WorkDate");
inline const QString kDoTimeOut = QStringLiteral("DoTimeOut");
inline const QString kRunLoop = QStringLiteral("RunLoop");

inline const QString kToolBarSuffix = QStringLiteral("ToolBar");

inline QString key(const QString& request, const QString& entry, bool toolBar = false) {
    return request + entry + (toolBar ? kToolBarSuffix : QString());
}

}  // namespace nk::records::request
