#pragma once
// The participants list's row model and the key that places it in the
// list's order: me, the host and the presenters first (host, presenters,
// then me without a role), then the pinned participants, then everybody
// else; those two groups in the initial-letter buckets "A" to "Z" and "#",
// each bucket by the name comparison below, ties by the full name and then
// the user id.
//
// A key is computed once from the participant's session when the name, the
// roles or the pin order change (the character names and pinyin the session
// prepared are copied in and case-folded then), so a comparison reads two
// keys and nothing else: no session lookup, no transliteration, no copy.
//
// Name comparison, position by position: equal units go on; two units
// below 128 compare by code (digits, then 'A'..'Z', then 'a'..'z'); a unit
// below 128 comes before any other; two other units compare by the
// case-folded pinyin of their characters, then by the case-folded
// characters, and go on when both are equal; a name that is a leading part
// of the other comes first; an empty name comes after every other. This is
// a strict weak order (std::sort and binary search may rely on it): units
// that differ only in the case of a letter above 127 are equal at their
// position and the later positions decide.
//
// Pure data; any thread.

#include <QString>
#include <QtGlobal>
#include <vector>

class QNUserSession;

struct QNContactSortKey {
    enum Group { Leading = 0, Topmost = 1, Ordinary = 2 };
    // Rank inside the leading group.
    enum Rank { Host = 0, Presenter = 1, MeWithoutRole = 2 };
    // Bucket of '#': after 'A' (0) to 'Z' (25).
    static constexpr int kOtherBucket = 26;

    struct Unit {
        char16_t code = 0;
        // Units from 128 up: the case-folded pinyin of the character (the
        // character itself when it has none) and the case-folded character.
        QString foldedPinyin;
        QString foldedName;
    };

    // False: the participant gets no row (no record; or pinned or ordinary
    // without a name).
    bool listed = false;
    int group = Ordinary;
    int rank = MeWithoutRole;
    int bucket = kOtherBucket;
    std::vector<Unit> units;
    QString name;
    qint64 userID = 0;

    // The key of `session` (null: not listed) for a list whose own
    // participant is `myUserID`.
    static QNContactSortKey make(const QNUserSession* session, qint64 userID, qint64 myUserID);
    // The name comparison: negative, 0 or positive.
    static int compareNames(const QNContactSortKey& a, const QNContactSortKey& b);
    // The list's order.
    static bool less(const QNContactSortKey& a, const QNContactSortKey& b);
    // The bucket of a name's first unit: its pinyin initial (or its low
    // byte) when that is a Latin letter, else kOtherBucket.
    static int bucketOfFirstUnit(char16_t unit);
};

// One row of the list (type 16 for a participant row).
class QNContactViewItem {
public:
    static constexpr qint64 kParticipantRow = 16;

    qint64 itemType = 0;
    qint64 itemUserID = 0;
    qint64 itemState = 0;
    QNContactSortKey sortKey;
    // What the key was computed from; the key is computed again only when
    // one of these changed.
    QString keyName;
    qint64 keyRole = 0;
    qint64 keyOrder = 0;
    qint64 keyMyUserID = 0;
    bool keyHasRecord = false;
};
