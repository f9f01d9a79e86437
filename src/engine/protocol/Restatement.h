#pragma once
// What an engine restates after a restart of the service, into a meeting the
// service knows nothing of: besides its own state (name, devices, mute,
// hand), the documents it opened, and on them every annotation it holds
// (its own and others'). Each document opens again under a new id of its
// owner's; each annotation is an "anno.add" under a new id that names its
// author as who it was in the meeting before ("author": the former id). The
// service takes it only from the document's opener, only for an author it
// announced back as that former place (ProtocolOps.h, the "user" object's
// "former"), and passes it on as the author's; an author not back yet waits
// in the restater's engine. Both stop kRestateWindowMs after the restater's
// rejoin (the service counts from its former place's first return in its
// run): past the engines' reconnect window nobody else comes back.

#include <QtGlobal>

namespace nk::proto {

inline constexpr qint64 kRestateWindowMs = 120000;

}  // namespace nk::proto
