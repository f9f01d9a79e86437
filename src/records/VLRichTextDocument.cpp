/*
 * Parses a chat message with libxml2 and finds the first span below the body, from which it hands
 * out the children as HTML or the style attribute. The constructor parses once and the destructor
 * frees the tree; the queries in between walk it without changing it. A document that was empty,
 * refused or not parsed has no tree, and the queries then give empty results.
 */
#include "VLRichTextDocument.h"

#include "platform/Log.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The static makes the parser's global set-up run once, even if several threads build their first
// document together.
void initLibxmlOnce() {
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialised;
}

bool isNamed(const xmlNode* node, const char* name) {
    return node->name != nullptr && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Depth-first, pre-order search below `root` (root itself excluded): each node
// before its children, children before the next sibling. Iterative, so a
// deeply nested document cannot exhaust the stack.
xmlNode* findBelow(xmlNode* root, const char* name) {
    if (root == nullptr) return nullptr;
    std::vector<xmlNode*> stack;
    for (xmlNode* child = root->children; child != nullptr; child = child->next) stack.push_back(child);
    // The stack is popped from its end, so children go on in reverse to make the first child come
    // off first. The reverse iterators below do the same for deeper levels.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        xmlNode* node = stack.back();
        stack.pop_back();
        if (isNamed(node, name)) return node;
        std::vector<xmlNode*> children;
        for (xmlNode* child = node->children; child != nullptr; child = child->next) children.push_back(child);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

// Dumps the node into a memory buffer that libxml2 owns. The text is copied into a QString before
// the buffer is closed, as closing frees its content.
QString serialise(xmlDoc* doc, xmlNode* node) {
    xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
    if (out == nullptr) return {};
    // Format 0: the node exactly, without the line breaks pretty-printing adds.
    htmlNodeDumpFormatOutput(out, doc, node, nullptr, 0);
    xmlOutputBufferFlush(out);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                                           static_cast<qsizetype>(xmlOutputBufferGetSize(out)));
    xmlOutputBufferClose(out);
    return text;
}

}  // namespace

VLRichTextDocument::VLRichTextDocument(const QString& richText, bool quiet) {
    if (richText.isEmpty()) return;
    const QByteArray utf8 = richText.toUtf8();
    // The check comes before parsing, and it also keeps the size well within the int that
    // htmlReadMemory takes.
    if (utf8.size() > kMaxBytes) {
        m_refused = true;
        if (!quiet) LQSDK_LOG(QStringLiteral("rich text of %1 bytes refused (limit %2)").arg(utf8.size()).arg(kMaxBytes));
        return;
    }
    initLibxmlOnce();
    m_doc = htmlReadMemory(utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                           HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
}

VLRichTextDocument::~VLRichTextDocument() {
    if (m_doc != nullptr) xmlFreeDoc(static_cast<xmlDoc*>(m_doc));
}

void* VLRichTextDocument::spanElement(const char* name) const {
    auto* doc = static_cast<xmlDoc*>(m_doc);
    if (doc == nullptr) return nullptr;
    // The cast works because xmlDoc starts with the same link fields as xmlNode, and the search
    // reads only the children of its root. Without a body, the second search gets null and returns
    // null.
    xmlNode* body = findBelow(reinterpret_cast<xmlNode*>(doc), "body");
    return findBelow(body, name);
}

QList<VLRichTextDocument::Child> VLRichTextDocument::spanChildren() const {
    QList<Child> children;
    // The parser lowers element names, so "SPAN" is looked for first only to
    // keep the rule that an upper-case name would win.
    auto* span = static_cast<xmlNode*>(spanElement("SPAN"));
    if (span == nullptr) span = static_cast<xmlNode*>(spanElement("span"));
    if (span == nullptr) return children;
    auto* doc = static_cast<xmlDoc*>(m_doc);
    for (xmlNode* child = span->children; child != nullptr; child = child->next) {
        Child::Kind kind = Child::Other;
        // libxml2 names text nodes "text" and the HTML parser lowers tag names, so exact
        // comparison is enough here.
        if (isNamed(child, "text")) kind = Child::Text;
        else if (isNamed(child, "img")) kind = Child::Image;
        children.append(Child{kind, serialise(doc, child)});
    }
    return children;
}

QString VLRichTextDocument::spanStyle() const {
    auto* span = static_cast<xmlNode*>(spanElement("span"));
    if (span == nullptr) return {};
    xmlChar* value = xmlGetProp(span, reinterpret_cast<const xmlChar*>("style"));
    if (value == nullptr) return {};
    const QString style = QString::fromUtf8(reinterpret_cast<const char*>(value));
    // xmlGetProp returns a fresh copy that the caller must free.
    xmlFree(value);
    return style;
}
