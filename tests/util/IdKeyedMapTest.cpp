// The id-keyed map: insertion order, the watched id's value through every
// change, and the text forms, which know only the decimal texts "%lld"
// writes.

#include "util/IdKeyedMap.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

using Map = nk::IdKeyedMap<std::shared_ptr<int>>;

TEST(IdKeyedMap, KeepsInsertionOrderAndTheWatchedValueCurrent) {
    Map map;
    const auto a = std::make_shared<int>(1), b = std::make_shared<int>(2), c = std::make_shared<int>(3);
    // An id may be watched before it is in the map; its value reads as null until the insert of 20
    // further down.
    map.watch(20);
    EXPECT_EQ(map.watched(), nullptr);
    map.insert(10, a);
    map.insert(-5, b);
    map.insert(20, c);
    EXPECT_EQ(map.watched(), c);
    map.insert(10, c);  // keeps its place
    EXPECT_EQ(map.ids(), (QList<qint64>{10, -5, 20}));
    EXPECT_EQ(map.keys(), (QStringList{"10", "-5", "20"}));
    EXPECT_EQ(map.value(10), c);
    EXPECT_EQ(*map.find(-5), b);
    EXPECT_EQ(map.find(99), nullptr);

    // Overwriting the watched id must refresh watched() as well, or it would still hand out c.
    map.insert(20, a);
    EXPECT_EQ(map.watched(), a);
    EXPECT_TRUE(map.remove(20));
    EXPECT_FALSE(map.remove(20));
    EXPECT_EQ(map.watched(), nullptr);
    // Watching an id that is already present picks up its value at once, without another insert.
    map.watch(-5);
    EXPECT_EQ(map.watched(), b);
    map.clear();
    EXPECT_EQ(map.watched(), nullptr);
    EXPECT_TRUE(map.isEmpty());
    // clear() drops the entries but not the choice of watched id, so a new insert of -5 shows up
    // without a second watch().
    map.insert(-5, a);
    EXPECT_EQ(map.watched(), a);
}

TEST(IdKeyedMap, TextFormsNameOnlyTheDecimalTexts) {
    Map map;
    const auto a = std::make_shared<int>(1);
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    map.insert(QStringLiteral("7"), a);
    map.insert(QStringLiteral("-9223372036854775808"), a);
    EXPECT_TRUE(map.contains(qint64(7)));
    EXPECT_TRUE(map.contains(kMin));
    // The last text is 2^63, one more than the largest qint64. Inserting any of these must leave
    // the map as it was, hence the size of 2 afterwards.
    for (const char* text : {"07", "+7", " 7", "7 ", "", "x", "9223372036854775808"}) {
        EXPECT_FALSE(map.contains(QString::fromLatin1(text))) << text;
        map.insert(QString::fromLatin1(text), a);
    }
    EXPECT_EQ(map.size(), 2);
    EXPECT_TRUE(map.contains(QStringLiteral("7")));
    EXPECT_EQ(map.value(QStringLiteral("-9223372036854775808")), a);
    // The id 7 is present here, but "07" must not reach it through its numeric value.
    EXPECT_EQ(map.value(QStringLiteral("07")), nullptr);
    EXPECT_TRUE(map.remove(QStringLiteral("7")));
    EXPECT_EQ(map.keys(), QStringList{"-9223372036854775808"});
}
