#pragma once
// "video.watched" {channel, watched}: the relay tells a sender whether anyone
// receives one of its streams now (its camera on the video channel: a
// participant displays it; its desktop share: another participant is there
// to see it). The relay says it at the sender's join, where the answer is
// "nobody", and whenever it changes. While a channel is unwatched the sender
// codes and sends nothing on it (its capture goes on); a channel it was never
// told of, as with a relay that does not speak the message, it sends as
// always. Each join starts anew with every channel watched.

#include <QJsonObject>
#include <cstdint>
#include <optional>

namespace nk::proto {

struct StreamWatch {
    std::uint16_t channel = 0;
    bool watched = true;

    QJsonObject message() const;
    // The message's fields, or nothing when the channel is not a media
    // channel number (1..65535) or "watched" is not a boolean.
    static std::optional<StreamWatch> read(const QJsonObject& message);
};

}  // namespace nk::proto
