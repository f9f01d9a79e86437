/*
 * Fills both fields in one pass, leaving "%2" inside idcID untouched.
 */
#include "VLIDCInfo.h"

QString VLIDCInfo::description() const {
    return QStringLiteral("<VLIDCInfo: idcID : %1, idcName : %2>").arg(idcID, idcName);
}
