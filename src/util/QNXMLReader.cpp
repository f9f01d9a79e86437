/*
 * Builds a tree of shared Nodes from a pull parse, collapses its text-only elements in place, then
 * copies it into Qt containers. objectWithData runs these three passes in order; the static entry
 * points wrap it with a fresh reader per call. During the parse m_dictionaryStack holds a root
 * node and the chain of open elements, while m_textInProgress gathers characters until an end tag
 * takes them. The collapse has to wait for the whole parse, because a later sibling can still turn
 * an element into a list item.
 */
#include "QNXMLReader.h"

#include "util/Trim.h"

#include <QMap>
#include <QXmlStreamReader>

// A value in the tree being built: text (attributes and collapsed
// elements), an element, or the list of same-named elements.
struct QNXMLReader::Value {
    enum class Kind { Text, Element, List };
    Kind kind = Kind::Text;
    QString text;
    NodePtr element;
    // Copying a Value copies only its pointers, so an open element on the stack and its entry in
    // the parent stay the same Node.
    std::shared_ptr<std::vector<Value>> list;

    static Value ofText(const QString& t) {
        Value v;
        v.text = t;
        return v;
    }
    static Value ofElement(NodePtr node) {
        Value v;
        v.kind = Kind::Element;
        v.element = std::move(node);
        return v;
    }
    static Value ofList(std::vector<Value> items) {
        Value v;
        v.kind = Kind::List;
        v.list = std::make_shared<std::vector<Value>>(std::move(items));
        return v;
    }
};

struct QNXMLReader::Node {
    // Attributes, children and text share this one map, so an attribute "id" and a child "id" of
    // the same element end up together in one list.
    QMap<QString, Value> entries;
};

QNXMLReader::QNXMLReader(QString* error) : m_errorPointer(error) {}
QNXMLReader::~QNXMLReader() = default;

QNXMLReader QNXMLReader::initWithError(QString* error) { return QNXMLReader(error); }

std::optional<QVariantMap> QNXMLReader::dictionaryForXMLData(const QByteArray& data, QString* error) {
    return dictionaryForXMLData(data, 0, error);
}

std::optional<QVariantMap> QNXMLReader::dictionaryForXMLString(const QString& text, QString* error) {
    return dictionaryForXMLData(text.toUtf8(), 0, error);
}

std::optional<QVariantMap> QNXMLReader::dictionaryForXMLData(const QByteArray& data, quint64 options,
                                                             QString* error) {
    return initWithError(error).objectWithData(data, options);
}

std::optional<QVariantMap> QNXMLReader::dictionaryForXMLString(const QString& text, quint64 options,
                                                               QString* error) {
    return dictionaryForXMLData(text.toUtf8(), options, error);
}

std::optional<QVariantMap> QNXMLReader::objectWithData(const QByteArray& data, quint64 options) {
    const bool localNames = (options & ProcessNamespaces) != 0;
    // The bottom node stands for the document, not for an element. It holds the document element
    // under its name, so that one can collapse as well: <a>hi</a> gives {a: "hi"}.
    m_dictionaryStack = {std::make_shared<Node>()};
    m_textInProgress.clear();

    QXmlStreamReader parser(data);
    // Prefixed names are read as written unless local names are asked for;
    // with processing on, an undeclared prefix is an error.
    parser.setNamespaceProcessing(localNames);
    parser.setEntityExpansionLimit(int(kEntityExpansionLimit));
    // No entity resolver is set: external and undeclared entities stay
    // unresolved and nothing is fetched.
    while (!parser.atEnd()) {
        switch (parser.readNext()) {
        case QXmlStreamReader::StartElement: didStartElement(parser, localNames); break;
        case QXmlStreamReader::EndElement: didEndElement(); break;
        case QXmlStreamReader::Characters:
            if (!parser.isCDATA()) foundCharacters(parser.text().toString());
            break;
        default: break;
        }
    }
    // The depth error raised in didStartElement also ends the loop and arrives here. The tree
    // built so far is dropped, so a caller gets either a whole document or nothing.
    if (parser.hasError()) {
        parseErrorOccurred(parser);
        return std::nullopt;
    }
    Node& result = *m_dictionaryStack.front();
    updateDictionaryForParent(result);
    return toMap(result);
}

void QNXMLReader::didStartElement(QXmlStreamReader& parser, bool localNames) {
    // The document node counts in the size: with 255 open elements it is 256 and one more may
    // open, while the 257th level fails.
    if (int(m_dictionaryStack.size()) > kMaxElementDepth) {
        parser.raiseError(QStringLiteral("elements nested deeper than %1 levels").arg(kMaxElementDepth));
        return;
    }
    auto element = std::make_shared<Node>();
    // Attribute names keep their prefix even when element names are reduced to local ones.
    for (const QXmlStreamAttribute& attribute : parser.attributes())
        element->entries.insert(attribute.qualifiedName().toString(), Value::ofText(attribute.value().toString()));
    const QString name = (localNames ? parser.name() : parser.qualifiedName()).toString();

    Node& parent = *m_dictionaryStack.back();
    auto existing = parent.entries.find(name);
    // The first element of a name is stored directly, the second turns the entry into a list of
    // both, and later ones are appended. The node is linked in before its content is read; what
    // follows reaches it through the stack.
    if (existing == parent.entries.end())
        parent.entries.insert(name, Value::ofElement(element));
    else if (existing->kind == Value::Kind::List)
        existing->list->push_back(Value::ofElement(element));
    else
        *existing = Value::ofList({*existing, Value::ofElement(element)});
    m_dictionaryStack.push_back(std::move(element));
}

// Text goes to whichever element ends next: in <a>x<b>y</b>z</a>, b receives "xy" and a receives
// "z". Whitespace alone is not cleared here; it stays in front of the next text and is trimmed off
// there.
void QNXMLReader::didEndElement() {
    const QString text = Trim::trimWhitespaceAndNewline(m_textInProgress);
    if (!text.isEmpty()) {
        m_dictionaryStack.back()->entries.insert(QString::fromLatin1(kTextNodeKey), Value::ofText(text));
        m_textInProgress.clear();
    }
    // The document node is never popped, as objectWithData reads the result from the front of the
    // stack.
    if (m_dictionaryStack.size() > 1) m_dictionaryStack.pop_back();
}

void QNXMLReader::foundCharacters(const QString& text) { m_textInProgress += text; }

void QNXMLReader::parseErrorOccurred(const QXmlStreamReader& parser) {
    if (!m_errorPointer) return;
    *m_errorPointer = QStringLiteral("%1 (line %2, column %3)")
                          .arg(parser.errorString())
                          .arg(parser.lineNumber())
                          .arg(parser.columnNumber());
}

void QNXMLReader::updateDictionaryForParent(Node& dictionary) {
    // The walk uses a copy of the keys because updateDictionaryForChild writes to this same map.
    const QStringList keys = dictionary.entries.keys();
    for (const QString& key : keys) {
        Value& value = dictionary.entries[key];
        if (value.kind == Value::Kind::List)
            updateDictionaryForArray(*value.list);
        else if (value.kind == Value::Kind::Element)
            updateDictionaryForChild(dictionary, key, value);
    }
}

void QNXMLReader::updateDictionaryForArray(std::vector<Value>& array) {
    // Items are descended into but not collapsed themselves: <r><i>1</i><i>2</i></r> keeps two
    // maps, each with its text under kTextNodeKey.
    for (Value& item : array)
        if (item.kind == Value::Kind::Element) updateDictionaryForParent(*item.element);
}

void QNXMLReader::updateDictionaryForChild(Node& parent, const QString& elementName, Value& child) {
    if (elementName.isEmpty()) return;
    if (child.kind == Value::Kind::List) updateDictionaryForArray(*child.list);
    if (child.kind != Value::Kind::Element) return;
    Node& node = *child.element;
    const QString textKey = QString::fromLatin1(kTextNodeKey);
    // The test comes before the descent, so an element collapses only on its own text:
    // <a><b>t</b></a> gives a = {b: "t"}, not a = "t".
    if (node.entries.size() == 1 && node.entries.contains(textKey)) {
        // This overwrites the entry that `child` refers to and may free `node` with it, so neither
        // may be used afterwards.
        parent.entries[elementName] = Value::ofText(node.entries.value(textKey).text);
        return;
    }
    updateDictionaryForParent(node);
}

QVariant QNXMLReader::toVariant(const Value& value) {
    switch (value.kind) {
    case Value::Kind::Text: return value.text.isNull() ? QStringLiteral("") : value.text;
    case Value::Kind::Element: return toMap(*value.element);
    case Value::Kind::List: {
        QVariantList list;
        for (const Value& item : *value.list) list.append(toVariant(item));
        return list;
    }
    }
    return {};
}

// The result holds no pointer into the Node tree, which is released with the reader.
QVariantMap QNXMLReader::toMap(const Node& node) {
    QVariantMap map;
    for (auto it = node.entries.cbegin(); it != node.entries.cend(); ++it) map.insert(it.key(), toVariant(it.value()));
    return map;
}
