/*
 * Pins down the edge cases of list and map helpers and of the operating system version functions.
 * The helpers treat an invalid QVariant, a null shared_ptr or a null QString as no object, and a
 * bad index or missing key changes nothing, apart from insertion, which appends. The version tests
 * use fixed values for comparing and parsing, then check that the running system's version agrees
 * with what the parser makes of QSysInfo's texts.
 */
#include "util/OperatingSystemVersion.h"
#include "util/VersionPrivate.h"

#include <QSysInfo>
#include <QVariantList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

namespace {
const QVariant a = QStringLiteral("a"), b = QStringLiteral("b"), x = QStringLiteral("x");
const QVariant null;
}  // namespace

TEST(VersionPrivate, ReadByIndex) {
    const QVariantList ab{a, b};
    EXPECT_EQ(add_objectAtIndex(ab, 1), b);
    EXPECT_FALSE(add_objectAtIndex(ab, 2).isValid());
    // The largest quint64, 18446744073709551615, turns into -1 when narrowed to a signed 64-bit
    // index, so it has to be rejected as past the end before any such conversion.
    EXPECT_FALSE(add_objectAtIndex(ab, ~quint64(0)).isValid());
    EXPECT_FALSE(add_objectAtIndex(QVariantList{}, 0).isValid());
    EXPECT_EQ(add_firstObject(ab), a);
    EXPECT_FALSE(add_firstObject(QVariantList{}).isValid());
    const QList<int*> pointers{nullptr};
    EXPECT_EQ(add_objectAtIndex(pointers, 3), nullptr);
    EXPECT_TRUE(add_objectAtIndex(QStringList{"s"}, 1).isNull());
}

TEST(VersionPrivate, InsertAppendsPastTheEnd) {
    const struct {
        QVariant object;
        quint64 index;
        QVariantList expected;
    } cases[] = {
        {x, 0, {x, a, b}}, {x, 1, {a, x, b}}, {x, 2, {a, b, x}}, {x, 7, {a, b, x}}, {null, 0, {a, b}},
    };
    // Each case starts from a fresh {a, b}. Index 2 equals the size and is an ordinary append,
    // index 7 ends up in the same place, and a null object is ignored even at a valid index.
    for (const auto& c : cases) {
        QVariantList list{a, b};
        add_insertObject(list, c.object, c.index);
        EXPECT_EQ(list, c.expected) << c.index;
    }
}

TEST(VersionPrivate, ArrayChangesIgnoreNullAndStaleIndexes) {
    QVariantList list{a, b};
    add_addObject(list, null);
    EXPECT_EQ(list, (QVariantList{a, b}));
    add_addObject(list, QVariant::fromValue(nullptr));  // the null object itself is a value
    EXPECT_EQ(list.size(), 3);
    list = {a, b};
    add_replaceObjectAtIndex(list, 1, null);
    add_replaceObjectAtIndex(list, 2, x);
    EXPECT_EQ(list, (QVariantList{a, b}));
    add_replaceObjectAtIndex(list, 1, x);
    EXPECT_EQ(list, (QVariantList{a, x}));
    add_removeObjectAtIndex(list, 2);
    EXPECT_EQ(list, (QVariantList{a, x}));
    add_removeObjectAtIndex(list, 0);
    EXPECT_EQ(list, (QVariantList{x}));

    QVariantList empty;
    add_removeLastObject(empty);
    add_removeFirstObject(empty);
    EXPECT_TRUE(empty.isEmpty());
    list = {a, b};
    add_removeLastObject(list);
    EXPECT_EQ(list, (QVariantList{a}));
    list = {a, b};
    add_removeFirstObject(list);
    EXPECT_EQ(list, (QVariantList{b}));

    // The null pointer is dropped, so the list is still empty when index 9 arrives, and the 4 is
    // appended as its only element.
    QList<std::shared_ptr<int>> shared;
    add_addObject(shared, std::shared_ptr<int>());
    add_insertObject(shared, std::make_shared<int>(4), 9);
    ASSERT_EQ(shared.size(), 1);
    EXPECT_EQ(*shared.front(), 4);
    QStringList strings;
    add_addObject(strings, QString());
    add_addObject(strings, QStringLiteral(""));
    EXPECT_EQ(strings, QStringList{""});
}

TEST(VersionPrivate, DictionaryStoresNeedObjectAndKey) {
    QVariantMap map{{"k", a}};
    add_setObject(map, null, QStringLiteral("k"));
    EXPECT_EQ(map.value("k"), a);  // a null object does not remove the entry
    add_setObject(map, b, QString());
    EXPECT_EQ(map.size(), 1);
    add_setObject(map, b, QStringLiteral("k"));
    add_setObject(map, x, QStringLiteral(""));  // the empty key is a key
    EXPECT_EQ(map, (QVariantMap{{"k", b}, {"", x}}));
    // A QMap treats QString() and "" as the same key, so an unguarded removal would take the ""
    // entry. The size staying at 2 shows that a null key is turned away first.
    add_removeObjectForKey(map, QString());
    EXPECT_EQ(map.size(), 2);
    add_removeObjectForKey(map, QStringLiteral("k"));
    add_removeObjectForKey(map, QStringLiteral("absent"));
    EXPECT_EQ(map, (QVariantMap{{"", x}}));
}

TEST(OperatingSystemVersion, AtLeastComparesMajorMinorPatch) {
    // The first part that differs decides: 10.8.99 is reached because minor 9 beats 8 before the
    // patch counts, and 10.10.0 is not, since 9 is less than 10 as a number.
    const OperatingSystemVersion running{10, 9, 5};
    const struct {
        OperatingSystemVersion wanted;
        bool expected;
    } cases[] = {
        {{10, 9, 5}, true}, {{10, 10, 0}, false}, {{10, 8, 99}, true}, {{9, 99, 0}, true}, {{11, 0, 0}, false},
        {{10, 9, 6}, false}, {{-1, 0, 0}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isOperatingSystemAtLeastVersion(running, c.wanted), c.expected)
            << c.wanted.majorVersion << "." << c.wanted.minorVersion << "." << c.wanted.patchVersion;
}

TEST(OperatingSystemVersion, ParsesReleaseTexts) {
    // Up to three numeric parts are taken, missing ones become 0, and reading ends at the first
    // part that is no number: 39.x gives 39.0.0. Without a leading number the parse fails, and an
    // oversized part is capped at 999999999.
    const struct {
        const char* text;
        bool ok;
        OperatingSystemVersion version;
    } cases[] = {
        {"12", true, {12, 0, 0}},
        {"22.04", true, {22, 4, 0}},
        {"6.1.0-13-amd64", true, {6, 1, 0}},
        {"6.18.44-fc-v4990", true, {6, 18, 44}},
        {"1.2.3.4", true, {1, 2, 3}},
        {"39.x", true, {39, 0, 0}},
        {"unknown", false, {}},
        {"", false, {}},
        {"rolling", false, {}},
        {"99999999999999999999", true, {999999999, 0, 0}},
    };
    for (const auto& c : cases) {
        // A failed parse must not write to its output. No case expects 7.7.7, so a stray write
        // would show.
        const OperatingSystemVersion untouched{7, 7, 7};
        OperatingSystemVersion version = untouched;
        EXPECT_EQ(parseOperatingSystemVersion(QString::fromLatin1(c.text), &version), c.ok) << c.text;
        EXPECT_EQ(version, c.ok ? c.version : untouched) << c.text;
    }
}

TEST(OperatingSystemVersion, RunningSystemIsKnownHere) {
    OperatingSystemVersion expected;
    // operatingSystemVersion() has to use the same order: the product version first, the kernel
    // version only if that text does not parse.
    if (!parseOperatingSystemVersion(QSysInfo::productVersion(), &expected))
        parseOperatingSystemVersion(QSysInfo::kernelVersion(), &expected);
    const OperatingSystemVersion running = operatingSystemVersion();
    EXPECT_EQ(running, expected);
    EXPECT_GT(running.majorVersion, 0);
    EXPECT_TRUE(isOperatingSystemAtLeastVersion(running));
    EXPECT_FALSE(isOperatingSystemAtLeastVersion({running.majorVersion + 1, 0, 0}));
}
