#pragma once
// Turns an XML document into nested QVariantMap / QVariantList / QString so
// that values can be picked by element name. One reader per call, on the
// calling thread; calls on different threads do not interfere.
//
// An element is a map of its attributes, its children (by name; a name seen
// twice under one parent becomes a list in document order) and its trimmed
// text under "__node_value__". After the parse an element holding nothing but
// text collapses into that text, except inside lists. Character data is
// gathered across element boundaries and goes to the element that ends next.
// External entities are never resolved, entity expansion is limited, and
// CDATA sections, comments and processing instructions add nothing.

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

class QXmlStreamReader;

class QNXMLReader {
public:
    // Option bits: local element names (prefix dropped, undeclared prefixes
    // rejected) and namespace prefix reports (no effect on the result).
    enum Option : quint64 { ProcessNamespaces = 1, ReportNamespacePrefixes = 2 };

    static constexpr const char* kTextNodeKey = "__node_value__";
    static constexpr qint64 kEntityExpansionLimit = 4096;
    // Deeper documents fail: the collapse walks the tree recursively.
    static constexpr int kMaxElementDepth = 256;

    // Nothing when parsing fails; `error`, when given, then receives the
    // parser's message and is left alone on success.
    static std::optional<QVariantMap> dictionaryForXMLData(const QByteArray& data, QString* error = nullptr);
    static std::optional<QVariantMap> dictionaryForXMLString(const QString& text, QString* error = nullptr);
    static std::optional<QVariantMap> dictionaryForXMLData(const QByteArray& data, quint64 options, QString* error);
    static std::optional<QVariantMap> dictionaryForXMLString(const QString& text, quint64 options, QString* error);

    ~QNXMLReader();

private:
    struct Node;
    struct Value;
    using NodePtr = std::shared_ptr<Node>;

    explicit QNXMLReader(QString* error);
    static QNXMLReader initWithError(QString* error);
    std::optional<QVariantMap> objectWithData(const QByteArray& data, quint64 options);

    // Parser callbacks.
    void didStartElement(QXmlStreamReader& parser, bool localNames);
    void didEndElement();
    void foundCharacters(const QString& text);
    void parseErrorOccurred(const QXmlStreamReader& parser);

    // Collapse of text-only elements.
    static void updateDictionaryForParent(Node& dictionary);
    static void updateDictionaryForArray(std::vector<Value>& array);
    static void updateDictionaryForChild(Node& parent, const QString& elementName, Value& child);

    static QVariant toVariant(const Value& value);
    static QVariantMap toMap(const Node& node);

    std::vector<NodePtr> m_dictionaryStack;
    QString m_textInProgress;
    QString* m_errorPointer = nullptr;
};
