/*
 * Turns a socket line into a message and back; parse() holds the rules, and encode() runs its own
 * output through them, so neither direction accepts what the other refuses.
 */
#include "LocalLinkMessage.h"


namespace nk {
namespace {

bool hasControl(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

}  // namespace

std::optional<LocalLinkMessage> LocalLinkMessage::parse(const QByteArray& line) {
    if (line.isEmpty() || line.size() > kMaxLine) return std::nullopt;
    if (line == "ping") return LocalLinkMessage{Kind::Ping, {}};
    if (line == "raise") return LocalLinkMessage{Kind::Raise, {}};
    if (!line.startsWith("link ")) return std::nullopt;
    const QByteArray raw = line.mid(5);
    const QString link = QString::fromUtf8(raw);
    // Invalid or cut-off UTF-8 does not survive the round trip.
    if (link.isEmpty() || link.toUtf8() != raw || hasControl(link)) return std::nullopt;
    return LocalLinkMessage{Kind::Link, link};
}

QByteArray LocalLinkMessage::encode() const {
    QByteArray line;
    switch (kind) {
    case Kind::Ping: line = "ping"; break;
    case Kind::Raise: line = "raise"; break;
    case Kind::Link: line = "link " + link.toUtf8(); break;
    }
    // The line is tested before its line feed is added, so the limit leaves a link 16384 - 5 =
    // 16379 bytes of UTF-8 after "link ".
    if (!parse(line)) return {};
    return line + '\n';
}

}  // namespace nk
