/*
 * Packs the relay's address, the meeting, a participant's name and a token into one string of hex
 * digits, and unpacks it again. The plain form is six lines of UTF-8, the first a fixed marker.
 * Both directions apply the same field checks, and none of these lets a line break through, so
 * splitting at line breaks gives back the fields that were joined.
 */
#include "engine/protocol/LaunchCode.h"

#include <QByteArray>
#include <QStringList>

namespace nk::proto {
namespace {

// Above anything encode() can produce: with 3 bytes for each unit of host and name, the six lines
// and their 5 breaks come to at most 1,156 bytes, or 2,312 digits.
constexpr int kMaxTextLength = 4096;
const QString kMagic = QStringLiteral("nk1");

// True for an empty text, so callers check the length themselves.
bool isHexText(const QString& text) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))) return false;
    }
    return true;
}

bool isValidHost(const QString& host) {
    if (host.isEmpty() || host.size() > 253) return false;
    for (const QChar c : host)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u':')) return false;
    return true;
}

// True when the bytes are UTF-8 but for an incomplete character at the end.
bool endsInsideACharacter(const QByteArray& utf8) {
    // A UTF-8 character has at most 4 bytes, so an incomplete one leaves at most 3 to cut off. A
    // text ending in C3, the first byte of "é", passes at cut 1 if the rest is valid.
    for (int cut = 1; cut <= 3 && cut < utf8.size(); ++cut) {
        const QByteArray head = utf8.chopped(cut);
        if (QString::fromUtf8(head).toUtf8() == head) return true;
    }
    return false;
}

bool isValidToken(const QString& token) { return token.size() >= 16 && token.size() <= 128 && isHexText(token); }

std::optional<LaunchCode> refuse(QString* error, const QString& reason) {
    if (error) *error = reason;
    return std::nullopt;
}

}  // namespace

// The limit to code units below 128 keeps out the letters and digits of other scripts, which
// isLetterOrNumber() alone would accept.
bool LaunchCode::isValidMeeting(const QString& meeting) {
    if (meeting.isEmpty() || meeting.size() > 64) return false;
    for (const QChar c : meeting)
        if (!((c.unicode() < 128 && c.isLetterOrNumber()) || c == u'_' || c == u'.')) return false;
    return true;
}

bool LaunchCode::isValidName(const QString& name) {
    // The size counts UTF-16 units, so a character outside the basic plane uses two of the 64.
    if (name.isEmpty() || name.size() > 64) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.category() == QChar::Other_Control || c == u'\n' || c == u'\r') return false;
        // UTF-8 cannot carry a lone surrogate: it would come back as another name.
        if (c.isLowSurrogate()) return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= name.size() || !name.at(i + 1).isLowSurrogate()) return false;
            // Steps over the low half of the pair, which the check above would otherwise refuse as
            // a lone one.
            ++i;
        }
    }
    return true;
}

QString LaunchCode::encode() const {
    // One invalid field makes the whole result empty, so a caller has to test for that.
    if (!isValidHost(host) || port == 0 || !isValidMeeting(meeting) || !isValidName(name) || !isValidToken(token)) return {};
    const QStringList lines{kMagic, host, QString::number(port), meeting, name, token};
    return QString::fromLatin1(lines.join(u'\n').toUtf8().toHex());
}

std::optional<LaunchCode> LaunchCode::decode(const QString& text, QString* error) {
    if (text.isEmpty()) return refuse(error, QStringLiteral("empty launch code"));
    if (text.size() > kMaxTextLength) return refuse(error, QStringLiteral("launch code too long"));
    // Has to come before fromHex(), which skips characters that are not hex digits instead of
    // reporting them.
    if (!isHexText(text)) return refuse(error, QStringLiteral("launch code holds a character that is not a hex digit"));
    if (text.size() % 2 != 0) return refuse(error, QStringLiteral("launch code has an odd length (a digit is missing)"));
    const QByteArray utf8 = QByteArray::fromHex(text.toLatin1());
    const QString plain = QString::fromUtf8(utf8);
    const QStringList lines = plain.split(u'\n');
    // split() returns at least one element, so lines[0] exists. The marker is tested before the
    // encoding, so that unrelated hex text is reported as no launch code at all.
    if (lines[0] != kMagic) return refuse(error, QStringLiteral("not a netkorvel engine launch code"));
    // fromUtf8() puts replacement characters where bytes are invalid, so a text that does not
    // encode back to the same bytes was not proper UTF-8.
    if (plain.toUtf8() != utf8)
        return refuse(error, endsInsideACharacter(utf8) ? QStringLiteral("launch code is cut short")
                                                        : QStringLiteral("launch code is not UTF-8"));
    // A code cut short of its last line lacks lines.
    if (lines.size() < 6) return refuse(error, QStringLiteral("launch code is cut short"));
    if (lines.size() > 6) return refuse(error, QStringLiteral("not a netkorvel engine launch code"));

    LaunchCode code;
    code.host = lines[1];
    bool portOk = false;
    const uint port = lines[2].toUInt(&portOk);
    code.meeting = lines[3];
    code.name = lines[4];
    code.token = lines[5];
    if (!isValidHost(code.host)) return refuse(error, QStringLiteral("bad relay host"));
    // Comparing with the number written out again refuses other spellings: "0443" parses as 443
    // but is not "443". The range test must precede the narrowing below, where 65,979 would turn
    // into 443.
    if (!portOk || port == 0 || port > 65535 || lines[2] != QString::number(port)) return refuse(error, QStringLiteral("bad relay port"));
    code.port = quint16(port);
    if (!isValidMeeting(code.meeting)) return refuse(error, QStringLiteral("bad meeting id"));
    if (!isValidName(code.name)) return refuse(error, QStringLiteral("bad participant name"));
    if (!isValidToken(code.token)) return refuse(error, QStringLiteral("bad token"));
    return code;
}

}  // namespace nk::proto
