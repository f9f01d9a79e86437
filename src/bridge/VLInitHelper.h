#pragma once
// The second way into a meeting: asks the meeting site (over https) for the
// connecting parameters of a participant, tries three participant roles at
// once, and turns the first accepted answer into the engine's key=value
// launch text. One helper serves one connection attempt; its requests keep
// it alive until it has reported. Main thread; nothing blocks.

#include "bridge/VLInitHelperDelegate.h"
#include "bridge/VLWeakTarget.h"

#include <QJsonObject>
#include <QString>
#include <limits>
#include <memory>

class VLConnectInfo;

class VLInitHelper : public std::enable_shared_from_this<VLInitHelper> {
public:
    // A custom user id must be larger than this to be used when it is to be
    // validated.
    static constexpr qint64 customUserIDMinValue = 1000000000;
    // Every site request gives up after this long.
    static constexpr int kSiteRequestTimeoutMs = 10000;

    // Failure codes reported to didFailwithError.
    enum Failure : quint64 {
        kTransportFailed = 1,
        kRoomNumberRefused = 2,
        kLoginAnswered3 = 3,
        kLoginAnswered5 = 4,
        kAllLoginsAnswered4 = 5,
        kLoginAnswered2 = 6,
        kLoginRefused = 8,
        kNickNameNeededWithWatchWord = 9,
        kNickNameNeeded = 10,
    };

    static std::shared_ptr<VLInitHelper> initWithBroadcastConnectingInfo(const VLConnectInfo& info);

    // Both return at once; the outcome reaches the delegate later.
    void fetchBroadcastInitParamWithRoomNumber(const QString& roomNumber);
    void fetchBroadcastInitParamWithWebcastID(const QString& webcastID);

    // Writes the identity defaults, then answers the launch text.
    QString generateParamsStringFromDictionary(const QJsonObject& answer);

    // Reopens standard output and error on dated files in the diagnosis
    // folder; false when there is no such folder or a file cannot be opened.
    static bool redirectNSlogToDocumentFolder();

    // A host name, an IPv4 address or a bracketed IPv6 address, each with an
    // optional ":port".
    static bool isValidDomain(const QString& domain);
    // "webcast" for 0, "training" for 1, a null string for anything else.
    static QString serviceForType(qint64 serviceType);

    QString domain() const { return m_domain; }
    void setDomain(const QString& domain) { m_domain = domain; }
    qint64 serviceType() const { return m_serviceType; }
    void setServiceType(qint64 serviceType);
    QString service() const { return m_service; }
    QString loginName() const { return m_loginName; }
    void setLoginName(const QString& loginName) { m_loginName = loginName; }
    QString loginPWD() const { return m_loginPWD; }
    void setLoginPWD(const QString& loginPWD) { m_loginPWD = loginPWD; }
    QString nickName() const { return m_nickName; }
    void setNickName(const QString& nickName) { m_nickName = nickName; }
    QString watchPWD() const { return m_watchPWD; }
    void setWatchPWD(const QString& watchPWD) { m_watchPWD = watchPWD; }
    qint64 customUserID() const { return m_customUserID; }
    void setCustomUserID(qint64 customUserID) { m_customUserID = customUserID; }
    bool needsValidateCustomUserID() const { return m_needsValidateCustomUserID; }
    void setNeedsValidateCustomUserID(bool needs) { m_needsValidateCustomUserID = needs; }
    bool gliveFlag() const { return m_gliveFlag; }
    void setGliveFlag(bool gliveFlag) { m_gliveFlag = gliveFlag; }
    qint64 mFetchSuccessRole() const { return m_fetchSuccessRole; }
    VLInitHelperDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VLInitHelperDelegate* delegate) { m_delegate = delegate; }

private:
    struct RoleLogins;

    VLInitHelper() = default;
    QString siteAddress(const char* request) const;
    void sendRoleLogin(const std::shared_ptr<RoleLogins>& logins, int index, qint64 roleCode);
    void evaluateRoleLogins(const RoleLogins& logins);
    void fail(quint64 code);
    void failLater(quint64 code);

    QString m_domain;
    qint64 m_serviceType = 0;
    QString m_service;
    QString m_loginName;
    QString m_loginPWD;
    QString m_nickName;
    QString m_watchPWD;
    qint64 m_customUserID = std::numeric_limits<qint64>::min();
    bool m_needsValidateCustomUserID = true;
    bool m_gliveFlag = false;
    qint64 m_fetchSuccessRole = 0;
    VLWeak<VLInitHelperDelegate> m_delegate;
};
