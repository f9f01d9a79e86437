/*
 * Checks the helpers that turn user ids into decimal text and back, and those that keep ids as
 * text in a QStringList. Reading is lenient and falls back to 0, and the list helpers treat 0 as
 * no id, so unreadable text cannot become a list entry by that route.
 */
#include "center/QNCoreUtility.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <limits>

TEST(QNCoreUtilityTest, IdTextsAreTheirDecimalForm) {
    EXPECT_EQ(QNCoreUtility::stringForLongLong(0), QStringLiteral("0"));
    EXPECT_EQ(QNCoreUtility::stringForLongLong(-5), QStringLiteral("-5"));
    EXPECT_EQ(QNCoreUtility::stringForLongLong(std::numeric_limits<qint64>::max()),
              QStringLiteral("9223372036854775807"));
}

TEST(QNCoreUtilityTest, ReadingAnyObjectGivesItsIntegerOrZero) {
    struct Case {
        QVariant in;
        qint64 out;
    };
    // Text is read as far as it forms an integer: " 42abc" gives 42 after the space is skipped,
    // and "1-23" stops at the dash and gives 1. A value below the range stops at the qint64
    // minimum instead of wrapping. Fractions are cut towards zero, so -7.9 gives -7.
    const Case cases[] = {
        {QVariant(QStringLiteral("abc")), 0},
        {QVariant(), 0},
        {QVariant(QString()), 0},
        {QVariant(QStringLiteral("")), 0},
        {QVariant(QStringLiteral(" 42abc")), 42},
        {QVariant(QStringLiteral("1-23")), 1},
        {QVariant(QStringLiteral("-99999999999999999999")), std::numeric_limits<qint64>::min()},
        {QVariant(7.9), 7},
        {QVariant(-7.9), -7},
        {QVariant(QVariantMap{{QStringLiteral("a"), 1}}), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QNCoreUtility::longlongForString(c.in), c.out) << c.in.toString().toStdString();
        EXPECT_EQ(QNCoreUtility::longlongForNumber(c.in), c.out) << c.in.toString().toStdString();
    }
    EXPECT_EQ(QNCoreUtility::longlongForNumber(QNCoreUtility::numberForLongLong(-12)), -12);
}

// The list really contains "0", so these results come from the id 0 being refused, not from a
// failed search. The last check shows that the refused calls changed nothing.
TEST(QNCoreUtilityTest, ListOperationsTreatZeroAndAMissingListAsNothing) {
    QStringList list{QStringLiteral("0"), QStringLiteral("5")};
    EXPECT_FALSE(QNCoreUtility::hasUserID(0, &list));
    EXPECT_EQ(QNCoreUtility::indexOfUserID(0, &list), -1);
    EXPECT_FALSE(QNCoreUtility::insertUserID(0, &list));
    EXPECT_FALSE(QNCoreUtility::removeUserID(0, &list));
    EXPECT_FALSE(QNCoreUtility::hasUserID(5, nullptr));
    EXPECT_EQ(QNCoreUtility::indexOfUserID(5, nullptr), -1);
    EXPECT_FALSE(QNCoreUtility::insertUserID(5, nullptr));
    EXPECT_FALSE(QNCoreUtility::removeUserID(5, nullptr));
    EXPECT_EQ(list, (QStringList{QStringLiteral("0"), QStringLiteral("5")}));
}

TEST(QNCoreUtilityTest, ListsHoldEachIdOnceAndKeepTheirOrder) {
    QStringList list{QStringLiteral("1")};
    EXPECT_TRUE(QNCoreUtility::insertUserID(7, &list));
    // Inserting an id already present still returns true, so the result means that the id is in
    // the list, not that it was added.
    EXPECT_TRUE(QNCoreUtility::insertUserID(7, &list));
    EXPECT_EQ(list, (QStringList{QStringLiteral("1"), QStringLiteral("7")}));
    EXPECT_EQ(QNCoreUtility::indexOfUserID(7, &list), 1);
    EXPECT_EQ(QNCoreUtility::indexOfUserID(8, &list), -1);
    EXPECT_TRUE(QNCoreUtility::hasUserID(1, &list));

    // Removal takes out every copy, not just the first, and keeps the order of the rest: 3, 2, 3,
    // 3, 4 becomes 2, 4. A second removal finds nothing and returns false.
    QStringList copies{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("3"),
                       QStringLiteral("4")};
    EXPECT_TRUE(QNCoreUtility::removeUserID(3, &copies));
    EXPECT_EQ(copies, (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_FALSE(QNCoreUtility::removeUserID(3, &copies));
}
