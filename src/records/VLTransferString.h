#pragma once
// Text conversions of the chat rich-text format. Only the reader's side lives
// here for now; the chat panel adds the writer's escaping.

#include <QString>

class VLTransferString {
public:
    // Decodes a text run of received rich text. "&amp;" is decoded last, so a
    // typed "&quot;" (sent as "&amp;quot;") reads back as typed. Null for null.
    static QString getOriginaString(const QString& text);
};
