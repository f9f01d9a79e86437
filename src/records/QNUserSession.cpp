/*
 * Wraps one participant's record, answers sorting, searching and permission questions from it, and
 * keeps the pending requests of the list and the toolbar. A record arriving through
 * updateSessionUserInfo refreshes the spellings when its name differs: the per-character sort
 * lists at once, the search spellings at their first read. Permission questions turn the record
 * into the engine's UserInfo and use its client-kind tests. Requests sit in a table by asker and
 * kind, one to a slot, and clones share them.
 */
#include "QNUserSession.h"

#include "records/VLConverter.h"
#include "util/Pinyin.h"
#include "util/PinyinTransform.h"
#include "util/PinyinUnits.h"
#include "util/StringBridge.h"
#include "util/VersionPrivate.h"

#include <LqRoutine/UserInfo.h>


namespace {

constexpr qint64 kUserTypeTelephoneAlt = 237;
const QString kPinyinFull = QStringLiteral("PinyinFull");
const QString kPinyinFirst = QStringLiteral("PinyinFirst");

// A missing map entry is an invalid QVariant, so it fails this test and counts as no spellings.
bool isArray(const QVariant& value) {
    return value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList;
}

// The caller must pass the key already in lower case; just the spellings are lowered here.
bool anyContains(const QVariant& spellings, const QString& lowerKey) {
    if (!isArray(spellings)) return false;
    for (const QString& spelling : spellings.toStringList())
        if (spelling.toLower().contains(lowerKey)) return true;
    return false;
}

}  // namespace

QNUserSession::QNUserSession() = default;

// A request a clone still shares keeps waiting; its time-out looks the
// session up again by user id.
QNUserSession::~QNUserSession() = default;

std::shared_ptr<QNUserSession> QNUserSession::clone() const {
    auto copy = std::make_shared<QNUserSession>();
    copy->m_userID = m_userID;
    copy->m_userPhoneID = m_userPhoneID;
    copy->m_statusInfo = m_statusInfo;
    // This copies pointers, so cancelling a request through either session stops it for both.
    for (int origin = 0; origin < 2; ++origin)
        for (int kind = 0; kind < QNPendingRequest::kKindCount; ++kind)
            copy->m_requests[origin][kind] = m_requests[origin][kind];
    // An empty record goes in first so that updateSessionUserInfo copies the fields. With none
    // there it would adopt the pointer, and both sessions would share one record. The spellings
    // are made anew from the name, so a map given to setPinyinMap is not carried over.
    copy->m_userInfo = std::make_shared<VLUserInfo>();
    copy->updateSessionUserInfo(m_userInfo);
    return copy;
}

QString QNUserSession::userName() const { return m_userInfo ? m_userInfo->userName() : QStringLiteral(""); }

void QNUserSession::updateSessionUserInfo(const std::shared_ptr<VLUserInfo>& info) {
    if (!info) return;
    if (!m_userInfo) {
        m_userInfo = info;
        updateUserNamePinyinMap();
        return;
    }
    // Read before the setters below overwrite it, or the comparison would find no change.
    const QString oldName = m_userInfo->userName();
    const QString newName = info->userName();
    // A null name on either side counts as a change. The refresh itself ignores an empty new name.
    const bool namesDiffer = oldName.isNull() || newName.isNull() || oldName != newName;
    // The flags follow from the status bits, so copying the fields is enough.
    m_userInfo->setUserID(info->userID());
    m_userInfo->setUserName(newName);
    m_userInfo->setRole(info->role());
    m_userInfo->setStatus(info->status());
    m_userInfo->setUserType(info->userType());
    m_userInfo->setPrivilege(info->privilege());
    m_userInfo->setStrUserData(info->strUserData());
    m_userInfo->setOrder(info->order());
    if (namesDiffer) updateUserNamePinyinMap(newName);
}

void QNUserSession::updateUserNamePinyinMap() { updateUserNamePinyinMap(m_userInfo ? m_userInfo->userName() : QString()); }

void QNUserSession::updateUserNamePinyinMap(const QString& name) {
    // An empty name keeps the old spellings, so a participant renamed to ""
    // is still found by the old pinyin. The spellings are made when first
    // asked for (a search), not on every join and rename.
    if (!name.isEmpty()) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_spellingsName = name;
    }
    updateUserNamePinyinSort(name);
}

// Callers hold m_lock. A null m_spellingsName means nothing is pending; resetting it after the
// transform makes later reads reuse the map.
void QNUserSession::makePendingSpellings() const {
    if (m_spellingsName.isNull()) return;
    m_pinyinMap = pinyinTransform(stdString(m_spellingsName));
    m_spellingsName = QString();
}

// Fills two parallel lists with one entry per UTF-16 unit, so index i in both belongs to
// name.at(i). A three-unit name gives three entries in each. An empty name leaves the old lists
// standing.
void QNUserSession::updateUserNamePinyinSort(const QString& name) {
    if (name.isEmpty()) return;
    m_charNameList.clear();
    m_charPinyinList.clear();
    m_charNameList.reserve(name.size());
    m_charPinyinList.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t code = name.at(i).unicode();
        // Table characters and ASCII share texts made once; the first
        // character's surname order and every other unit are made here.
        if (pinyinUnitShared(code) && !(i == 0 && pinyinSurnameReading(code))) {
            m_charNameList.append(pinyinUnitCharacter(code));
            m_charPinyinList.append(pinyinUnitReading(code));
            continue;
        }
        const QString unit = name.mid(i, 1);
        m_charNameList.append(unit);
        // One UTF-16 unit is at most 3 UTF-8 bytes; its pinyin fits easily,
        // and the last byte stays 0 as the terminator.
        char buffer[512] = {};
        const std::string utf8 = stdString(unit);
        utf8_to_pinyin(utf8.c_str(), buffer);
        buffer[sizeof buffer - 1] = '\0';
        QString pinyin = QString::fromUtf8(buffer);
        // The first character sorts under its surname reading (单 as "shan").
        if (i == 0 && pinyinSurnameReading(unit.at(0).unicode())) {
            std::vector<std::string> readings;
            // Trimming first keeps the trailing space off the last reading; the join below puts
            // one back. If the buffer holds "dan|shan " for 单, the surname reading moves to the
            // front and the result is "shan|dan ".
            for (const QString& r : pinyin.trimmed().split(QLatin1Char('|'))) readings.push_back(stdString(r));
            QStringList ordered;
            for (const std::string& r : surnameReadingsFirst(unit.at(0).unicode(), std::move(readings)))
                ordered << platformString(r);
            pinyin = ordered.join(QLatin1Char('|')) + QLatin1Char(' ');
        }
        m_charPinyinList.append(pinyin);
    }
}

QStringList QNUserSession::pinyinList(const QString& key) const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    makePendingSpellings();
    const QVariant entry = m_pinyinMap.value(key);
    return isArray(entry) ? entry.toStringList() : QStringList();
}

QStringList QNUserSession::pinyinFullList() const { return pinyinList(kPinyinFull); }
QStringList QNUserSession::pinyinFirstList() const { return pinyinList(kPinyinFirst); }

// Answers a copy, so the caller can walk it after the lock is released.
QVariantMap QNUserSession::pinyinMap() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    makePendingSpellings();
    return m_pinyinMap;
}

void QNUserSession::setPinyinMap(const QVariantMap& value) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Drops a pending name; otherwise the next read would rebuild the map and overwrite the value
    // set here.
    m_spellingsName = QString();
    m_pinyinMap = value;
}

bool QNUserSession::isUserNameHitWithKey(const QString& key) const {
    // Every string contains the empty string, so without this test an empty key would hit every
    // participant.
    if (key.isEmpty()) return false;
    const QString lowerKey = key.toLower();
    // Fetching the map also makes pending spellings. Key "ZH" becomes "zh" and hits a full
    // spelling "zhang"; the name itself is tried last.
    const QVariantMap map = pinyinMap();
    if (anyContains(map.value(kPinyinFull), lowerKey)) return true;
    if (anyContains(map.value(kPinyinFirst), lowerKey)) return true;
    return m_userInfo && !m_userInfo->userName().isNull() && m_userInfo->userName().toLower().contains(lowerKey);
}

bool QNUserSession::isUserTypeTelephone() const {
    return m_userInfo &&
           (m_userInfo->userType() == VLUserInfo::kUserTypeTelephone || m_userInfo->userType() == kUserTypeTelephoneAlt);
}

bool QNUserSession::convertToUserInfo(UserInfo* engine, const VLUserInfo* info) {
    if (engine == nullptr || info == nullptr) return false;
    *engine = std::move(*VLConverter::convertFromVLUserInfo(info));
    return true;
}

qint32 QNUserSession::convertFromVLUserType(qint64 userType) { return VLConverter::convertFromVLUserType(userType); }

// The engine's client-kind tests decide, in this order: telephone, role
// already held, no record, desktop, mobile app, web, mobile web, unknown.
bool QNUserSession::isPermitted(Permission permission) const {
    if (isUserTypeTelephone()) return false;
    if (m_userInfo) {
        // A role already held answers true before the client kind is looked at, so a web client
        // that is lecturer still passes for Lecturer. PrivateChat has no such shortcut.
        if (permission == Permission::Lecturer && (m_userInfo->role() & VLUserInfo::kRoleLecturer) != 0) return true;
        if (permission == Permission::Organizer && (m_userInfo->role() & VLUserInfo::kRoleOrganizer) != 0) return true;
    }
    UserInfo user;
    // Fails when there is no record, which refuses the permission.
    if (!convertToUserInfo(&user, m_userInfo.get())) return false;
    if (user.IsPcClient() || user.IsMacClient()) return true;
    // Mobile apps can become organizer, but are refused the lecturer role and private chat.
    if (user.IsIPadClient() || user.IsIPhoneClient() || user.IsAndroidPadClient() || user.IsAndroidPhoneClient())
        return permission == Permission::Organizer;
    if (user.IsWebClient() || user.IsWebHttpClient()) return false;
    if (user.IsIPadWebClient() || user.IsIPhoneWebClient() || user.IsAndroidPadWebClient() ||
        user.IsAndroidPhoneWebClient())
        return false;
    // A client kind that none of the tests recognises is permitted.
    return true;
}

bool QNUserSession::isCanSetRoleLecturer() const { return isPermitted(Permission::Lecturer); }
bool QNUserSession::isCanSetRoleOrganizer() const { return isPermitted(Permission::Organizer); }
bool QNUserSession::isCanSetPrivateChatUser() const { return isPermitted(Permission::PrivateChat); }

void QNUserSession::setSpeakerWaveValue(qint64 value) {
    // Stored before the redraw so the row can read the new level. The row is asked even when the
    // value is unchanged.
    m_speakerWaveValue = value;
    if (m_userContactCell) m_userContactCell->reloadCellContentViewWaveState();
}

std::shared_ptr<QNPendingRequest> QNUserSession::pendingRequest(QNPendingRequest::Kind kind, bool toolBar) const {
    return m_requests[toolBar ? 1 : 0][int(kind)];
}

std::shared_ptr<QNPendingRequest> QNUserSession::addPendingRequest(bool toolBar, QNPendingRequest::Kind kind,
                                                                  bool wantOpen, QNPendingRequest::Fulfilled fulfilled,
                                                                  QNPendingRequest::TimedOut timedOut) {
    // A reference into the table, so starting a request fills the slot directly. The slot counts
    // as taken while it holds any request, even one whose time-out has run, and then the new
    // handlers are dropped unused.
    std::shared_ptr<QNPendingRequest>& slot = m_requests[toolBar ? 1 : 0][int(kind)];
    if (!slot) slot = QNPendingRequest::start(kind, wantOpen, std::move(fulfilled), std::move(timedOut));
    return slot;
}

void QNUserSession::setPendingRequest(bool toolBar, std::shared_ptr<QNPendingRequest> request) {
    if (!request) return;
    std::shared_ptr<QNPendingRequest>& slot = m_requests[toolBar ? 1 : 0][int(request->kind())];
    // Setting the request that is already held must not cancel it.
    if (slot && slot != request) slot->cancel();
    slot = std::move(request);
}

void QNUserSession::cleanStatusInfoRequest(QNPendingRequest::Kind kind, bool toolBar) {
    // Moving it out empties the slot before the cancel, and the local pointer keeps the request
    // alive until the call is done.
    std::shared_ptr<QNPendingRequest> request = std::move(m_requests[toolBar ? 1 : 0][int(kind)]);
    if (request) request->cancel();
}

void QNUserSession::cleanStatusInfo(bool toolBar) {
    // The cast relies on the Kind values running from 0 to kKindCount - 1.
    for (int kind = 0; kind < QNPendingRequest::kKindCount; ++kind)
        cleanStatusInfoRequest(QNPendingRequest::Kind(kind), toolBar);
}

void QNUserSession::cleanStatusInfoTestTimerOut() { cleanStatusInfo(false); }
void QNUserSession::cleanStatusInfoToolBarTestTimerOut() { cleanStatusInfo(true); }
