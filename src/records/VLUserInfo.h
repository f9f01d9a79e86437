#pragma once
// The client's participant record (reference-counted through
// std::shared_ptr). Its device, hand, chat and media-user flags are read from
// the status and role bits every time; they have no storage of their own.

#include <QString>

class VLUserInfo {
public:
    // Role bits (`role`); other bits pass through unchanged.
    enum : qint64 {
        kRoleOrganizer = 0x1,
        kRoleLecturer = 0x2,
        kRolePanelist = 0x4,
        kRoleAttendee = 0x8,
        kRoleLodUser = 0x20,
    };
    // Status bits (`status`); other bits pass through unchanged.
    enum : quint32 {
        kStatusHasMicrophone = 0x1,
        kStatusHasCamera = 0x2,
        kStatusMicrophoneOpen = 0x4,
        kStatusCameraOpen = 0x8,
        kStatusMicrophoneMute = 0x10,
        kStatusChatForbidden = 0x80,
        kStatusVideoActivated = 0x2000,
        kStatusHandup = 0x8000,
    };
    // Client kind of a telephone participant (`userType`).
    static constexpr qint64 kUserTypeTelephone = 12;

    qint64 userID() const { return m_userID; }
    void setUserID(qint64 value) { m_userID = value; }
    QString userName() const { return m_userName; }
    void setUserName(const QString& value) { m_userName = value; }
    qint64 role() const { return m_role; }
    void setRole(qint64 value) { m_role = value; }
    quint32 status() const { return m_status; }
    void setStatus(quint32 value) { m_status = value; }
    qint64 userType() const { return m_userType; }
    void setUserType(qint64 value) { m_userType = value; }
    QString strUserData() const { return m_strUserData; }
    void setStrUserData(const QString& value) { m_strUserData = value; }
    qint64 order() const { return m_order; }
    void setOrder(qint64 value) { m_order = value; }
    qint64 privilege() const { return m_privilege; }
    void setPrivilege(qint64 value) { m_privilege = value; }

    bool hasMicrophone() const { return (m_status & kStatusHasMicrophone) != 0; }
    bool hasCamera() const { return (m_status & kStatusHasCamera) != 0; }
    bool isMicrophoneOpen() const { return (m_status & kStatusMicrophoneOpen) != 0; }
    bool isCameraOpen() const { return (m_status & kStatusCameraOpen) != 0; }
    bool isMicrophoneMute() const { return (m_status & kStatusMicrophoneMute) != 0; }
    bool isChatForbidden() const { return (m_status & kStatusChatForbidden) != 0; }
    bool isVideoActivated() const { return (m_status & kStatusVideoActivated) != 0; }
    bool isHandup() const { return (m_status & kStatusHandup) != 0; }
    bool isLodUser() const { return (m_role & kRoleLodUser) != 0; }

private:
    qint64 m_userID = 0;
    QString m_userName;
    qint64 m_role = 0;
    quint32 m_status = 0;
    qint64 m_userType = 0;
    QString m_strUserData;
    qint64 m_order = 0;
    qint64 m_privilege = 0;
};
