/*
 * Writes the settings as one line of text, starting with the object's address so that two
 * instances can be told apart. Flags go through int and therefore print as 0 or 1.
 */
#include "VLExtraInitParam.h"

QString VLExtraInitParam::description() const {
    return QStringLiteral("<VLExtraInitParam: 0x%1>").arg(quintptr(this), 0, 16) +
           QStringLiteral(" enablePhoneSupport : %1,").arg(int(enablePhoneSupport)) +
           QStringLiteral(" autoRecordOnServer : %1,").arg(int(autoRecordOnServer)) +
           QStringLiteral(" videoMaxWidth : %1,").arg(videoMaxWidth) +
           QStringLiteral(" videoMaxHeight : %1,").arg(videoMaxHeight) +
           QStringLiteral(" videoMaxFps : %1,").arg(videoMaxFps) +
           QStringLiteral(" videoAutoFps : %1,").arg(int(videoAutoFps)) +
           QStringLiteral(" fileshareMaxFileQuantity : %1,").arg(fileshareMaxFileQuantity) +
           QStringLiteral(" fileshareMaxSizePerFile : %1,").arg(fileshareMaxSizePerFile);
}
