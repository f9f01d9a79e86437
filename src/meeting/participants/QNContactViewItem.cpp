/*
 * Builds the keys that order the participant list and compares them. make() reads a session once
 * and stores group, rank, letter bucket and case-folded name units, so that less() needs no
 * session. less() then decides by the first difference: listed, group, rank or bucket, name and
 * finally user ID. A change of name or role takes effect only through a newly made key.
 */
#include "meeting/participants/QNContactViewItem.h"

#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "util/Pinyin.h"

#include <algorithm>

namespace {

int sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

}  // namespace

// Both letter cases share a bucket: a header letter of 'c' or 'C' gives 2. Anything outside the
// alphabet goes to kOtherBucket.
int QNContactSortKey::bucketOfFirstUnit(char16_t unit) {
    const char letter = char(pinyinHeaderLetter(unit));
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    return kOtherBucket;
}

QNContactSortKey QNContactSortKey::make(const QNUserSession* session, qint64 userID, qint64 myUserID) {
    QNContactSortKey key;
    key.userID = userID;
    if (!session || !session->userInfo()) return key;
    const VLUserInfo& info = *session->userInfo();
    key.name = info.userName();
    const qint64 role = info.role();
    // My own row leads even without a role. Roles are bits, and the organizer bit wins when both
    // are set.
    if (userID == myUserID || (role & (VLUserInfo::kRoleOrganizer | VLUserInfo::kRoleLecturer)) != 0) {
        key.group = Leading;
        key.rank = (role & VLUserInfo::kRoleOrganizer) != 0 ? Host
                   : (role & VLUserInfo::kRoleLecturer) != 0 ? Presenter
                                                             : MeWithoutRole;
    } else {
        key.group = info.order() != 0 ? Topmost : Ordinary;
        // A nameless participant returns before being marked as listed, while a leading row stays
        // listed even without a name.
        if (key.name.isEmpty()) return key;
    }
    key.listed = true;
    if (!key.name.isEmpty()) key.bucket = bucketOfFirstUnit(key.name.at(0).unicode());
    // The session's lists hold one entry per UTF-16 unit of the current
    // name; a name they do not match (set without them) falls back to the
    // units themselves.
    const QStringList names = session->charNameList();
    const QStringList pinyin = session->charPinyinList();
    const bool prepared = names.size() == key.name.size() && pinyin.size() == key.name.size();
    key.units.reserve(size_t(key.name.size()));
    for (qsizetype i = 0; i < key.name.size(); ++i) {
        Unit unit;
        unit.code = key.name.at(i).unicode();
        // ASCII units are compared by code alone, so their folded strings stay empty.
        if (unit.code >= 128) {
            const QString character = prepared ? names.at(i) : key.name.mid(i, 1);
            unit.foldedName = character.toCaseFolded();
            unit.foldedPinyin = (prepared ? pinyin.at(i) : character).toCaseFolded();
        }
        key.units.push_back(std::move(unit));
    }
    return key;
}

int QNContactSortKey::compareNames(const QNContactSortKey& a, const QNContactSortKey& b) {
    const bool aEmpty = a.units.empty(), bEmpty = b.units.empty();
    // Empty names sort after all others and tie with each other.
    if (aEmpty || bEmpty) return aEmpty == bEmpty ? 0 : aEmpty ? 1 : -1;
    const size_t nA = a.units.size(), nB = b.units.size();
    for (size_t i = 0;; ++i) {
        if (i >= nA && i >= nB) return 0;
        // A name that is a prefix of the other comes first: "An" before "Ann".
        if (i >= nA) return -1;
        if (i >= nB) return 1;
        const Unit& ua = a.units[i];
        const Unit& ub = b.units[i];
        if (ua.code == ub.code) continue;
        const bool asciiA = ua.code < 128, asciiB = ub.code < 128;
        // Case counts here: "Ann" precedes "adam", as 65 is less than 97.
        if (asciiA && asciiB) return ua.code < ub.code ? -1 : 1;
        if (asciiA) return -1;
        if (asciiB) return 1;
        // Pinyin decides before the character itself. Units equal in both, such as ones differing
        // only in case, let the walk go on.
        if (const int c = ua.foldedPinyin.compare(ub.foldedPinyin)) return sign(c);
        if (const int c = ua.foldedName.compare(ub.foldedName)) return sign(c);
    }
}

bool QNContactSortKey::less(const QNContactSortKey& a, const QNContactSortKey& b) {
    if (a.listed != b.listed) return a.listed;
    if (a.group != b.group) return a.group < b.group;
    if (a.group == Leading) {
        if (a.rank != b.rank) return a.rank < b.rank;
    } else if (a.bucket != b.bucket) {
        return a.bucket < b.bucket;
    }
    if (const int c = compareNames(a, b)) return c < 0;
    // Names can tie above and still differ. The raw name and then the ID settle it, so keys with
    // different IDs never compare as equal.
    if (const int c = a.name.compare(b.name)) return c < 0;
    return a.userID < b.userID;
}
