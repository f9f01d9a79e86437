#pragma once
// The transient-message service's banner over a control
// (QNDismissAlertController::showDismissAlertMessage), which the UI
// registers at start-up. Main thread only; the stand-in shows nothing.

#include "platform/CallSlot.h"

#include <QString>
#include <QtGlobal>

class QObject;

class AnchoredBannerCalls : public nk::CallSlot<AnchoredBannerCalls> {
public:
    virtual ~AnchoredBannerCalls() = default;
    // `message` over `control` at `position` (0 to 1) of its free height, in
    // the 13-point system font, for 3 s; colours 0xAARRGGBB. Answers the
    // banner, or null.
    virtual QObject* showDismissAlertMessage(const QString& message, quint32 textColor, quint32 backgroundColor,
                                             QObject* control, float position) {
        Q_UNUSED(message);
        Q_UNUSED(textColor);
        Q_UNUSED(backgroundColor);
        Q_UNUSED(control);
        Q_UNUSED(position);
        return nullptr;
    }
};
