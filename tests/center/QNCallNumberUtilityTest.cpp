/*
 * Checks how call numbers are classified, validated and turned into the text that is dialled, then
 * how the short banners next to a control are coloured. The first test runs one table through five
 * pattern tests and compares validateCallNumber with their union. Numbers that pass go on to
 * dialableNumber, whose result must also fit the relay's own pattern. The banner test swaps in a
 * recorder for the installed banner calls, so no window is needed.
 */
#include "center/AnchoredBannerCalls.h"
#include "center/QNCallNumberUtility.h"

#include <QObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using U = QNCallNumberUtility;

// Which of the five tests a number passes: service, mobile, fixed, loose
// fixed (or extension), international.
struct Case {
    // The flags are not exclusive: 013912345678 passes as mobile, fixed and loose at once. A
    // number with no flag set must be refused by validateCallNumber.
    QString number;
    bool service, mobile, fixed, loose, international;
    // Left null in rows that no pattern accepts, since the loop skips the dialling check for them.
    QString dialled;  // what is dialled for a valid number
};

// Moves each digit to the full-width block by its value, so '3' becomes U+FF13, and leaves other
// characters such as a dash as they are.
QString fullWidth(const QString& ascii) {
    QString out;
    for (QChar c : ascii) out += c.isDigit() ? QChar(0xFF10 + c.digitValue()) : c;
    return out;
}

}  // namespace

// A failed row does not stop the others, because the loop uses EXPECT and names the number in each
// message.
TEST(QNCallNumberUtilityTest, TheFivePatterns) {
    const QString prefix = U::serviceNumberPrefix();
    // The service rows are built from this prefix, so the test stops here if its length is off.
    // Five characters plus "123456" pass as a service number; the same prefix plus "12345" passes
    // nothing.
    ASSERT_EQ(prefix.size(), 5);
    // The dash rows show what the patterns separate: 0755-12345678 is both fixed and loose, while
    // 0755-1234567-123 has an extension and is loose alone. It is dialled as 07551234567123, with
    // both dashes gone. A space, a bracket or a leading +86 makes a number invalid.
    const Case cases[] = {
        {prefix + QStringLiteral("123456"), true, false, false, false, false, prefix + QStringLiteral("123456")},
        {prefix + QStringLiteral("12345"), false, false, false, false, false, QString()},
        {QStringLiteral("13912345678"), false, true, false, false, false, QStringLiteral("13912345678")},
        {QStringLiteral("013912345678"), false, true, true, true, false, QStringLiteral("013912345678")},
        {QStringLiteral("12912345678"), false, false, false, false, false, QString()},
        {QStringLiteral("1391234567"), false, false, false, false, false, QString()},
        {QStringLiteral("01012345678"), false, false, true, true, false, QStringLiteral("01012345678")},
        {QStringLiteral("010-12345678"), false, false, true, true, false, QStringLiteral("01012345678")},
        {QStringLiteral("021-1234567"), false, false, true, true, false, QStringLiteral("0211234567")},
        {QStringLiteral("0755-12345678"), false, false, true, true, false, QStringLiteral("075512345678")},
        {QStringLiteral("0755-1234567-123"), false, false, false, true, false, QStringLiteral("07551234567123")},
        {QStringLiteral("0012345678901"), false, false, false, true, true, QStringLiteral("0012345678901")},
        {QStringLiteral("001234"), false, false, false, false, false, QString()},
        {QStringLiteral("+86 13912345678"), false, false, false, false, false, QString()},
        {QStringLiteral("(010)12345678"), false, false, false, false, false, QString()},
        {QStringLiteral("139 1234 5678"), false, false, false, false, false, QString()},
        {QString(), false, false, false, false, false, QString()},
        {QStringLiteral(""), false, false, false, false, false, QString()},
        // Full-width digits pass only where a pattern says \d.
        {fullWidth(QStringLiteral("13912345678")), false, false, false, false, false, QString()},
        {QStringLiteral("1") + fullWidth(QStringLiteral("3")) + QStringLiteral("912345678"), false, false, false, false,
         false, QString()},
        {QStringLiteral("13") + fullWidth(QStringLiteral("912345678")), false, false, false, false, false, QString()},
        {QStringLiteral("139") + fullWidth(QStringLiteral("12345678")), false, true, false, false, false,
         QStringLiteral("13912345678")},
        {QStringLiteral("0") + fullWidth(QStringLiteral("10")) + QStringLiteral("-12345678"), false, false, false, true,
         false, QStringLiteral("01012345678")},
        {QStringLiteral("0") + QString::fromUtf8("\xD9\xA1\xD9\xA0") + QStringLiteral("12345678"), false, false, true,
         true, false, QStringLiteral("01012345678")},  // Arabic-Indic digits
    };
    for (const Case& c : cases) {
        const std::string label = c.number.toStdString();
        EXPECT_EQ(U::numberIsKorvel(c.number), c.service) << label;
        EXPECT_EQ(U::numberIsMobile(c.number), c.mobile) << label;
        EXPECT_EQ(U::numberIsTelphone(c.number), c.fixed) << label;
        EXPECT_EQ(U::numberIsTelphone2(c.number), c.loose) << label;
        EXPECT_EQ(U::numberIsInterPhone(c.number), c.international) << label;
        // Derived from the row rather than stored in it, so a new row cannot contradict itself
        // about being valid.
        const bool valid = c.service || c.mobile || c.fixed || c.loose || c.international;
        EXPECT_EQ(U::validateCallNumber(c.number), valid) << label;
        if (!valid) continue;
        // Digits of other scripts must come out as ASCII here: the relay pattern below uses [0-9],
        // which matches no full-width digit. It also needs at least three characters.
        const QString dialled = U::dialableNumber(c.number);
        EXPECT_EQ(dialled, c.dialled) << label;
        // What the relay places a call-out for.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\+?[0-9][0-9-]{2,30}$")).match(dialled).hasMatch()) << label;
    }
}

// The number is not validated first, so these inputs show the conversion by itself. In "+86 1-2"
// the plus and the space stay and the dash goes.
TEST(QNCallNumberUtilityTest, DialableNumbersKeepWhatIsNotADigitOrADash) {
    EXPECT_EQ(U::dialableNumber(QStringLiteral("+86 1-2")), QStringLiteral("+86 12"));
    // The four UTF-8 bytes form one digit outside the basic plane, which QString stores as two
    // QChars. Getting "01" needs a conversion that reads whole code points, not single QChars.
    EXPECT_EQ(U::dialableNumber(QString::fromUtf8("\xF0\x9D\x9F\x8E") + QStringLiteral("1")), QStringLiteral("01"));
    EXPECT_EQ(U::dialableNumber(QString()), QString());
}

namespace {

// Installs itself for its own lifetime. The destructor installs null rather than the previous
// receiver, so two of these must not overlap in one test.
class RecordingBanners final : public AnchoredBannerCalls {
public:
    QStringList shown;
    RecordingBanners() { AnchoredBannerCalls::install(this); }
    ~RecordingBanners() override { AnchoredBannerCalls::install(nullptr); }
    QObject* showDismissAlertMessage(const QString& message, quint32 text, quint32 background, QObject* control,
                                     float position) override {
        // The control is stored by its object name, not by pointer, so the entry stays valid after
        // the control is gone. Colours are padded to eight hex digits. Chained arg calls also
        // replace markers inside text already inserted, so a test message must not contain %1 or
        // the like.
        shown << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(message)
                     .arg(text, 8, 16, QLatin1Char('0'))
                     .arg(background, 8, 16, QLatin1Char('0'))
                     .arg(control ? control->objectName() : QStringLiteral("none"))
                     .arg(position);
        return nullptr;
    }
};

}  // namespace

// The first two calls give no colours and so show the defaults: both use text bfededed, and only
// the background differs, bf5c8bed for normal and bfec2b3d for a warning. The third passes its own
// colours and no control, recorded as "none".
TEST(QNCallNumberUtilityTest, AnchoredBannersInNormalAndWarningColours) {
    RecordingBanners banners;
    QObject field;
    field.setObjectName(QStringLiteral("field"));
    U::showDismissAlertView(QStringLiteral("已复制"), &field);
    U::showDismissWarningView(QStringLiteral("号码有误"), &field);
    U::showDismissAlertView(QStringLiteral("自定"), 0xFF000000, 0xFFFFFFFF, nullptr);
    EXPECT_EQ(banners.shown, (QStringList{"已复制 bfededed bf5c8bed field 0.5", "号码有误 bfededed bfec2b3d field 0.5",
                                          "自定 ff000000 ffffffff none 0.5"}));
}
