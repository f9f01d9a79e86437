#pragma once
// The names of a participant session's pending requests (QNPendingRequest):
// the kind the participants list and the toolbar ask for.

#include <QString>

namespace nk::records::request {

inline const QString kMicphone = QStringLiteral("Micphone");
inline const QString kCamera = QStringLiteral("Camera");
inline const QString kHandUp = QStringLiteral("HandUp");

}  // namespace nk::records::request
