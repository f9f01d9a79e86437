#pragma once
// The content of one chat message in its two travelling forms. Built on one
// thread and then handed on unchanged, so the accessors take no lock.

#include <QString>

class VLChatMessage {
public:
    QString text() const { return m_text; }
    // Stores escapedString(text); null stores null.
    void setText(const QString& text);

    QString richText() const { return m_richText; }
    // Stores the SPAN run of the markup (from the first "<SPAN ...>" to the
    // last "</SPAN>"), or null when there is none.
    void setRichText(const QString& markup);

    // Decodes the escapes a plain text may carry; null for null.
    static QString escapedString(const QString& text);

private:
    QString m_text;
    QString m_richText;
};
