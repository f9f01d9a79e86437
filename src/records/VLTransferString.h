#pragma once
// Text conversions of the chat rich-text format: the writer's escaping of a
// typed text and the reader's decoding of a received text run.

#include <QString>

class VLTransferString {
public:
    // Decodes a text run of received rich text. "&amp;" is decoded last, so a
    // typed "&quot;" (sent as "&amp;quot;") reads back as typed. Null for null.
    static QString getOriginaString(const QString& text);
    // Escapes a typed text for the body of the markup: "&" first, so the
    // escapes written after it are not escaped again; every line break (CR LF,
    // LF or CR) becomes one "<BR>". Null for null.
    static QString getEscapeString(const QString& text);
};
