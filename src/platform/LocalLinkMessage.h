#pragma once
// The messages of the per-user local socket between copies of the client:
// one line each way, "link <launch link>", "ping" or "raise" from the new
// copy, "ok" or "error <reason>" from the running one, which answers a ping
// with "ok no-window" while it shows no window. A line is at most
// kMaxLine bytes and UTF-8; anything else is refused. Pure functions, no
// threads.

#include <QByteArray>
#include <QString>
#include <optional>

namespace nk {

struct LocalLinkMessage {
    enum class Kind { Link, Ping, Raise };
    Kind kind = Kind::Ping;
    QString link;  // Link only: the launch link, never empty

    static constexpr qsizetype kMaxLine = 16 * 1024;

    // One line without its line feed; nothing for an unknown, empty or
    // oversized line or one that is not valid UTF-8 or holds a control
    // character.
    static std::optional<LocalLinkMessage> parse(const QByteArray& line);
    // The line with its line feed; empty for a link that parse would refuse.
    QByteArray encode() const;
};

}  // namespace nk
