/*
 * Carries what a caller knows about a meeting into VLInitHelper, whose factory copies the site,
 * service, credentials and custom id out of it. The webcast id and room number are not copied
 * there, because the fetch methods take them as arguments.
 */
#pragma once
// The request for a connection through the meeting site's parameters: the
// site's address and the participant's credentials. A plain value.

#include <QString>
#include <QtGlobal>
#include <limits>

class VLConnectInfo {
public:
    // No custom user id was chosen.
    static constexpr qint64 kNoCustomUserID = std::numeric_limits<qint64>::min();

    QString domain() const { return m_domain; }
    void setDomain(const QString& domain) { m_domain = domain; }
    QString webcastID() const { return m_webcastID; }
    void setWebcastID(const QString& webcastID) { m_webcastID = webcastID; }
    QString roomNumber() const { return m_roomNumber; }
    void setRoomNumber(const QString& roomNumber) { m_roomNumber = roomNumber; }
    qint64 serviceType() const { return m_serviceType; }
    void setServiceType(qint64 serviceType) { m_serviceType = serviceType; }
    QString nickName() const { return m_nickName; }
    void setNickName(const QString& nickName) { m_nickName = nickName; }
    QString watchPassword() const { return m_watchPassword; }
    void setWatchPassword(const QString& watchPassword) { m_watchPassword = watchPassword; }
    QString loginName() const { return m_loginName; }
    void setLoginName(const QString& loginName) { m_loginName = loginName; }
    QString loginPassword() const { return m_loginPassword; }
    void setLoginPassword(const QString& loginPassword) { m_loginPassword = loginPassword; }
    qint64 customUserID() const { return m_customUserID; }
    void setCustomUserID(qint64 customUserID) { m_customUserID = customUserID; }
    bool needsValidateCustomUserID() const { return m_needsValidateCustomUserID; }
    void setNeedsValidateCustomUserID(bool needs) { m_needsValidateCustomUserID = needs; }
    bool gliveFlag() const { return m_gliveFlag; }
    void setGliveFlag(bool gliveFlag) { m_gliveFlag = gliveFlag; }
    bool onlyAttendee() const { return m_onlyAttendee; }
    void setOnlyAttendee(bool onlyAttendee) { m_onlyAttendee = onlyAttendee; }

    // For the log: never carries either password.
    QString description() const;

private:
    QString m_domain;
    QString m_webcastID;
    QString m_roomNumber;
    // 0 selects the "webcast" service and 1 "training"; with another number the helper has no
    // service name and its fetches fail before a request is sent.
    qint64 m_serviceType = 0;
    QString m_nickName;
    // Sent as the "watchword" field of each role login, separately from the login password.
    QString m_watchPassword;
    QString m_loginName;
    QString m_loginPassword;
    // The sentinel is the lowest qint64, so 0 and other negative numbers still count as chosen
    // ids.
    qint64 m_customUserID = kNoCustomUserID;
    // While true, a chosen id replaces the site's user id only when it is above the helper's
    // customUserIDMinValue.
    bool m_needsValidateCustomUserID = true;
    // When true, a lookup by room number stops with a nickname error if no nickname was given.
    bool m_gliveFlag = false;
    bool m_onlyAttendee = false;
};
