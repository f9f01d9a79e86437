/*
 * Tests a typed number against a chain of ICU patterns, turns it into the digits to dial and
 * passes dialog banners on to AnchoredBannerCalls. Validation answers yes or no and leaves the
 * text as it was, so hyphens and digits of other scripts are still in it until dialableNumber has
 * run. Each pattern is compiled on the first call of its function and then kept.
 */
#include "center/QNCallNumberUtility.h"

#include "center/AnchoredBannerCalls.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <QList>

#include <memory>

namespace {

// Dialog banners, 0xAARRGGBB.
constexpr quint32 kBannerTextColor = 0xBFEDEDED;
// The leading 0xBF is the alpha: 191 of 255, about 75 % opaque.
constexpr quint32 kBannerNormalBackground = 0xBF5C8BED;
constexpr quint32 kBannerWarningBackground = 0xBFEC2B3D;
constexpr float kBannerPosition = 0.5f;

// Copies the UTF-16 units, so the result does not depend on the QString's lifetime.
icu::UnicodeString unicode(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// One compiled pattern; ICU's "\d" is any decimal digit, "[0-9]" ASCII only.
class Pattern {
public:
    explicit Pattern(const char16_t* source) {
        UErrorCode status = U_ZERO_ERROR;
        m_pattern.reset(icu::RegexPattern::compile(icu::UnicodeString(source), 0, status));
        // A pattern that failed to compile stays null, and isFoundIn then answers false for every
        // text.
        if (U_FAILURE(status)) m_pattern.reset();
    }
    bool isFoundIn(const QString& text) const {
        if (!m_pattern || text.isEmpty()) return false;
        UErrorCode status = U_ZERO_ERROR;
        // Must be a named local: the matcher refers to this string and does not copy it.
        const icu::UnicodeString subject = unicode(text);
        std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(subject, status));
        if (U_FAILURE(status) || !matcher) return false;
        // The search accepts a match anywhere in the text, so each pattern brings its own ^ and $.
        const bool found = matcher->find(0, status);
        return U_SUCCESS(status) && found;
    }

private:
    std::unique_ptr<icu::RegexPattern> m_pattern;
};

}  // namespace

QString QNCallNumberUtility::serviceNumberPrefix() { return QStringLiteral(NK_SERVICE_NUMBER_PREFIX); }

bool QNCallNumberUtility::validateCallNumber(const QString& number) {
    if (number.isEmpty()) return false;
    // Stops at the first match; the order affects only the cost, as the caller gets no hint which
    // pattern matched.
    return numberIsKorvel(number) || numberIsMobile(number) || numberIsTelphone(number) ||
           numberIsTelphone2(number) || numberIsInterPhone(number);
}

bool QNCallNumberUtility::numberIsKorvel(const QString& number) {
    static const Pattern pattern(u"^" NK_SERVICE_NUMBER_PREFIX_U u"\\d{6}$");
    return pattern.isFoundIn(number);
}

bool QNCallNumberUtility::numberIsMobile(const QString& number) {
    // 13812345678 splits into 1, 38 and eight digits. The two digits after the 1 must be ASCII,
    // the last eight may be of any script.
    static const Pattern pattern(u"^0?1(3[0-9]|4[0-9]|5[0-9]|6[0-9]|7[0-9]|8[0-9]|9[0-9])\\d{8}$");
    return pattern.isFoundIn(number);
}

bool QNCallNumberUtility::numberIsTelphone(const QString& number) {
    // 010-12345678 matches with the area code 10. 026-12345678 does not: 26 is not listed and the
    // hyphen stops the three-digit branch; numberIsTelphone2 accepts it.
    static const Pattern pattern(u"^0(10|2[0-5789]|\\d{3})[-]?\\d{7,8}$");
    return pattern.isFoundIn(number);
}

bool QNCallNumberUtility::numberIsTelphone2(const QString& number) {
    static const Pattern plain(
        u"^0\\d\\d\\d?\\d?[-]?\\d\\d\\d\\d\\d\\d\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?$");
    // The first hyphen is optional, the second is not: 010-12345678-123 matches, and so does
    // 0101-23.
    static const Pattern extension(u"^0\\d\\d\\d?\\d?[-]?\\d+[-]\\d+$");
    return plain.isFoundIn(number) || extension.isFoundIn(number);
}

bool QNCallNumberUtility::numberIsInterPhone(const QString& number) {
    // 00 and at least seven more digits, without hyphens.
    static const Pattern pattern(
        u"^00\\d\\d?\\d?\\d?\\d\\d\\d\\d\\d\\d\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?\\d?$");
    return pattern.isFoundIn(number);
}

QString QNCallNumberUtility::dialableNumber(const QString& number) {
    QString out;
    // Goes by code points, so a digit stored as a surrogate pair is looked at whole.
    for (const uint unit : number.toUcs4()) {
        const char32_t codePoint = unit;
        if (codePoint == U'-') continue;
        // The same class of digits as "\d" in the patterns. The test also keeps out the -1 that
        // u_charDigitValue gives for other characters; U+0663 has the value 3 and becomes "3".
        if (u_charType(UChar32(codePoint)) == U_DECIMAL_DIGIT_NUMBER) {
            out.append(QChar(u'0' + u_charDigitValue(UChar32(codePoint))));
            continue;
        }
        out.append(QString::fromUcs4(&codePoint, 1));
    }
    return out;
}

void QNCallNumberUtility::showDismissAlertView(const QString& message, QObject* control) {
    showDismissAlertView(message, kBannerTextColor, kBannerNormalBackground, control);
}

void QNCallNumberUtility::showDismissWarningView(const QString& message, QObject* control) {
    showDismissAlertView(message, kBannerTextColor, kBannerWarningBackground, control);
}

void QNCallNumberUtility::showDismissAlertView(const QString& message, quint32 textColor, quint32 backgroundColor,
                                               QObject* control) {
    AnchoredBannerCalls::current().showDismissAlertMessage(message, textColor, backgroundColor, control,
                                                           kBannerPosition);
}
