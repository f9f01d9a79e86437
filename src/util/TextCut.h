#pragma once
// Cutting a text to a length without splitting a character: a cut that
// would fall between the two halves of a surrogate pair keeps the pair out.
// Never answers a null string. Pure; safe on any thread.

#include <QString>

namespace nk {

// The first `count` UTF-16 code units of `text` (all of it when shorter),
// one fewer when the last would be the first half of a surrogate pair.
QString leftWholeCharacters(const QString& text, qsizetype count);

}  // namespace nk
