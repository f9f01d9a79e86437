/*
 * Builds the one-line log text of a connection request, field by field. Each value is put into its
 * own literal, so a "%1" inside a name is not taken for a placeholder.
 */
#include "VLConnectInfo.h"

namespace {

// Keeps an unset text apart from an empty one, which prints as nothing.
QString orNull(const QString& text) { return text.isNull() ? QStringLiteral("(null)") : text; }

}  // namespace

QString VLConnectInfo::description() const {
    return QStringLiteral("<VLConnectInfo: 0x%1>").arg(quintptr(this), 0, 16) +
           QStringLiteral(" domain : %1,").arg(orNull(m_domain)) +
           QStringLiteral(" webcastID : %1,").arg(orNull(m_webcastID)) +
           QStringLiteral(" roomNumber : %1,").arg(orNull(m_roomNumber)) +
           QStringLiteral(" serviceType = %1,").arg(m_serviceType) +
           QStringLiteral(" nickName : %1,").arg(orNull(m_nickName)) +
           QStringLiteral(" loginName : %1,").arg(orNull(m_loginName)) +
           QStringLiteral(" customUserID : %1,").arg(m_customUserID) +
           QStringLiteral(" needsValidateCustomUserID : %1,").arg(int(m_needsValidateCustomUserID)) +
           QStringLiteral(" gliveFlag : %1,").arg(int(m_gliveFlag));
}
