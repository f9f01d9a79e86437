/*
 * Settles the counts that need no cut first, then checks the single boundary where a pair could
 * split.
 */
#include "util/TextCut.h"

namespace nk {

QString leftWholeCharacters(const QString& text, qsizetype count) {
    if (count <= 0) return QStringLiteral("");
    if (count >= text.size()) return text.isNull() ? QStringLiteral("") : text;
    // Here 0 < count < size, so both reads are in range.
    if (text.at(count - 1).isHighSurrogate() && text.at(count).isLowSurrogate()) --count;
    return text.left(count);
}

}  // namespace nk
