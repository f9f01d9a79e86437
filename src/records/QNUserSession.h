#pragma once
// The client's per-participant state around the participant record: the
// paired telephone participant, the pinyin of the name for sorting and
// searching, the pending microphone, camera and hand-up requests of the
// participants list and the toolbar, the latest audio level and the list row.
//
// Main thread only (the state center, the event dispatch and the views that
// read sessions all run there; the request timers fire there too). The
// recursive lock only serialises the replacement of the pinyin map (made
// from the name at its first read).

#include "records/HighlightFrame.h"
#include "records/ParticipantRowCell.h"
#include "records/QNPendingRequest.h"
#include "records/VLUserInfo.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <mutex>
#include <utility>

struct UserInfo;

class QNUserSession {
public:
    QNUserSession();
    ~QNUserSession();
    QNUserSession(const QNUserSession&) = delete;
    QNUserSession& operator=(const QNUserSession&) = delete;

    // Same ids, the same pending requests (shared), a copy of the permission
    // flags and a copy of the record; no audio level, row or highlight frame.
    std::shared_ptr<QNUserSession> clone() const;

    // The record's name (null when it has none); "" without a record.
    QString userName() const;
    // Adopts the first record itself; later ones are copied into it, so
    // holders of the record see the new values. Null changes nothing.
    void updateSessionUserInfo(const std::shared_ptr<VLUserInfo>& info);
    void updateUserNamePinyinMap();
    void updateUserNamePinyinMap(const QString& name);
    void updateUserNamePinyinSort(const QString& name);
    QStringList pinyinFullList() const;
    QStringList pinyinFirstList() const;
    QStringList charNameList() const { return m_charNameList; }
    QStringList charPinyinList() const { return m_charPinyinList; }
    // Case-insensitive substring of any full or initial spelling, or of the name.
    bool isUserNameHitWithKey(const QString& key) const;

    // Client kind 12 or 237; false without a record.
    bool isUserTypeTelephone() const;
    bool isCanSetRoleLecturer() const;
    bool isCanSetRoleOrganizer() const;
    bool isCanSetPrivateChatUser() const;
    // Fills `engine` from `info`; false, `engine` untouched, when either is null.
    static bool convertToUserInfo(UserInfo* engine, const VLUserInfo* info);
    static qint32 convertFromVLUserType(qint64 userType);

    qint64 speakerWaveValue() const { return m_speakerWaveValue; }
    // Stores the level and asks the row, when there is one, to redraw it.
    void setSpeakerWaveValue(qint64 value);

    qint64 userID() const { return m_userID; }
    void setUserID(qint64 value) { m_userID = value; }
    qint64 userPhoneID() const { return m_userPhoneID; }
    void setUserPhoneID(qint64 value) { m_userPhoneID = value; }
    std::shared_ptr<VLUserInfo> userInfo() const { return m_userInfo; }
    // The record itself, without sharing it (null when none); for questions
    // asked on every event.
    const VLUserInfo* userInfoRecord() const { return m_userInfo.get(); }
    void setUserInfo(std::shared_ptr<VLUserInfo> value) { m_userInfo = std::move(value); }
    // The permission flags ("cameraButton", "micphoneButton",
    // "telphoneButton": "YES" or "NO").
    QVariantMap& statusInfo() { return m_statusInfo; }
    const QVariantMap& statusInfo() const { return m_statusInfo; }
    void setStatusInfo(const QVariantMap& value) { m_statusInfo = value; }
    std::shared_ptr<ParticipantRowCell> userContactCell() const { return m_userContactCell; }
    void setUserContactCell(std::shared_ptr<ParticipantRowCell> value) { m_userContactCell = std::move(value); }
    std::shared_ptr<HighlightFrame> flashlightView() const { return m_flashlightView; }
    void setFlashlightView(std::shared_ptr<HighlightFrame> value) { m_flashlightView = std::move(value); }
    QVariantMap pinyinMap() const;
    void setPinyinMap(const QVariantMap& value);

    // The participants list's (`toolBar` false) or the toolbar's pending
    // request of `kind`, or null. One of each at a time: a writer adds its
    // own only while there is none.
    std::shared_ptr<QNPendingRequest> pendingRequest(QNPendingRequest::Kind kind, bool toolBar) const;
    // Starts and keeps a request of `kind` unless one is pending (the first
    // one stands); answers the one pending.
    std::shared_ptr<QNPendingRequest> addPendingRequest(bool toolBar, QNPendingRequest::Kind kind, bool wantOpen,
                                                        QNPendingRequest::Fulfilled fulfilled,
                                                        QNPendingRequest::TimedOut timedOut);
    // Keeps `request` in place of (and cancelling) the one of its kind.
    void setPendingRequest(bool toolBar, std::shared_ptr<QNPendingRequest> request);

    // Clear the participants list's (respectively the toolbar's) pending
    // requests: each is cancelled and dropped.
    void cleanStatusInfoTestTimerOut();
    void cleanStatusInfoToolBarTestTimerOut();
    // The same for one kind.
    void cleanStatusInfoRequest(QNPendingRequest::Kind kind, bool toolBar);

private:
    enum class Permission { Lecturer, Organizer, PrivateChat };
    bool isPermitted(Permission permission) const;
    void cleanStatusInfo(bool toolBar);
    QStringList pinyinList(const QString& key) const;

    qint64 m_userID = 0;
    qint64 m_userPhoneID = 0;
    std::shared_ptr<VLUserInfo> m_userInfo;
    QVariantMap m_statusInfo;
    // [0] the participants list's, [1] the toolbar's, by kind.
    std::shared_ptr<QNPendingRequest> m_requests[2][QNPendingRequest::kKindCount];
    qint64 m_speakerWaveValue = 0;
    std::shared_ptr<ParticipantRowCell> m_userContactCell;
    std::shared_ptr<HighlightFrame> m_flashlightView;
    // The search spellings, made from m_spellingsName (when not null) at
    // the first read after a name change.
    void makePendingSpellings() const;
    mutable QVariantMap m_pinyinMap;
    mutable QString m_spellingsName;
    QStringList m_charNameList;
    QStringList m_charPinyinList;
    mutable std::recursive_mutex m_lock;
};
