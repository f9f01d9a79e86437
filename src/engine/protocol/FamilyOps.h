#pragma once
// The operations of the media and document families (ProtocolOps.h): the
// microphone's mute, the videos a participant displays, the desktop share,
// documents, their annotations and media items. The service's media part
// carries them out and keeps what they leave, a returning join restates it,
// and so the relay numbers none of their messages (MessageNumbers.h). The
// one list the service and the engines both go by.
//
// Pure functions; any thread.

#include <QString>
#include <QStringList>

namespace nk::proto {

const QStringList& familyOps();
bool isFamilyOp(const QString& op);

}  // namespace nk::proto
