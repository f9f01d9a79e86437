// The chat rich-text reader on arbitrary text, as another participant's
// message reaches it.

#include "records/VLRichParserEvent.h"
#include "records/VLRichTextDocument.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const VLRichTextDocument document(text);
    for (const VLRichTextDocument::Child& child : document.spanChildren()) (void)child.markup.size();
    (void)document.spanStyle();
    (void)VLRichParserEvent::getChatContentStyle(text);
    return 0;
}
