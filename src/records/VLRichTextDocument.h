#pragma once
// Received chat rich text parsed with libxml2's HTML parser, network access
// off and the parser's own error output silenced. Only the first SPAN element
// below the body counts; its direct children are handed out serialised as
// HTML, as the reader's rules expect. Pure; any thread.

#include <QList>
#include <QString>

class VLRichTextDocument {
public:
    // Rich text larger than this (as UTF-8) is refused unparsed: a chat
    // message is at most a few kilobytes, and a peer must not make every
    // client parse megabytes.
    static constexpr qsizetype kMaxBytes = 256 * 1024;

    struct Child {
        enum Kind { Text, Image, Other };
        Kind kind;
        QString markup;  // the node's HTML serialisation
    };

    // A refusal is logged unless `quiet` (a second reading of the same text).
    explicit VLRichTextDocument(const QString& richText, bool quiet = false);
    ~VLRichTextDocument();
    VLRichTextDocument(const VLRichTextDocument&) = delete;
    VLRichTextDocument& operator=(const VLRichTextDocument&) = delete;

    // False for null, empty or refused text and when the parser gave nothing.
    bool isParsed() const { return m_doc != nullptr; }
    bool wasRefused() const { return m_refused; }

    // The direct children of the first element named "SPAN" (or, when there is
    // none, "span") below the body, in document order.
    QList<Child> spanChildren() const;
    // The "style" attribute of the first "span" below the body; null when
    // there is no such element or attribute.
    QString spanStyle() const;

private:
    void* spanElement(const char* name) const;

    void* m_doc = nullptr;  // htmlDocPtr; libxml2 stays out of this header
    bool m_refused = false;
};
