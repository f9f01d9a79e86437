/*
 * Checks how XML becomes nested QVariantMaps and which input is refused. An element turns into a
 * map under its name, with attributes and children side by side and trimmed text under a special
 * key; an element that has nothing but text collapses to a plain string unless it is repeated.
 * Further tests cover the namespace options, malformed input, external entities, and the limits on
 * entity expansion and nesting. A failure is an empty optional together with an error text, for
 * callers that pass a place for one.
 */
#include "util/QNXMLReader.h"

#include <QTemporaryDir>
#include <QFile>
#include <QVariantList>
#include <gtest/gtest.h>

namespace {

// Has to match the key under which the reader stores text in a map that does not collapse.
const QString kText = QStringLiteral("__node_value__");

// The form that a text element keeps inside a list: a repeated <b>1</b> is a map with this one key
// and not the string "1".
QVariantMap textNode(const QString& text) { return {{kText, text}}; }

std::optional<QVariantMap> read(const QString& xml, quint64 options = 0, QString* error = nullptr) {
    return QNXMLReader::dictionaryForXMLString(xml, options, error);
}

struct XmlCase {
    const char* label;
    QString xml;
    QVariantMap expected;
};

}  // namespace

// Text stays pending until an element closes: in <a>x<b>y</b></a> the x is still waiting when b
// ends, so b becomes "xy" and a gets no text of its own.
TEST(QNXMLReader, DocumentsToDictionaries) {
    // A second value under the same name turns the entry into a list in document order. Attributes
    // come with the start tag and so stand first: b='1' followed by <b>2</b> gives "1" and then
    // the map for 2. List members do not collapse themselves, but their children do, as the nested
    // list case shows.
    const XmlCase cases[] = {
        {"text element", "<a>text</a>", {{"a", "text"}}},
        {"trimmed text", "<a>  \n text \n </a>", {{"a", "text"}}},
        {"attribute keeps the dictionary", "<a b='1'>t</a>", {{"a", QVariantMap{{"b", "1"}, {kText, "t"}}}}},
        {"empty element", "<a/>", {{"a", QVariantMap{}}}},
        {"blank element", "<a>   </a>", {{"a", QVariantMap{}}}},
        {"repeated elements stay dictionaries",
         "<r><b>1</b><b>2</b></r>",
         {{"r", QVariantMap{{"b", QVariantList{textNode("1"), textNode("2")}}}}}},
        {"three repeats",
         "<r><b>1</b><b>2</b><b>3</b></r>",
         {{"r", QVariantMap{{"b", QVariantList{textNode("1"), textNode("2"), textNode("3")}}}}}},
        {"attribute and child collide",
         "<r b='1'><b>2</b></r>",
         {{"r", QVariantMap{{"b", QVariantList{"1", textNode("2")}}}}}},
        {"text before a child goes to the child", "<a>x<b>y</b></a>", {{"a", QVariantMap{{"b", "xy"}}}}},
        {"CDATA adds nothing", "<a><![CDATA[hidden]]>shown</a>", {{"a", "shown"}}},
        {"comments and instructions add nothing", "<?xml version='1.0'?><a><!-- c -->v<?pi x?></a>", {{"a", "v"}}},
        {"mixed content",
         "<r a='1'><x>7</x><y>1</y><y>2</y><z/></r>",
         {{"r", QVariantMap{{"a", "1"},
                            {"x", "7"},
                            {"y", QVariantList{textNode("1"), textNode("2")}},
                            {"z", QVariantMap{}}}}}},
        {"nested collapse",
         "<a><b><c>deep</c></b><d e='f'/></a>",
         {{"a", QVariantMap{{"b", QVariantMap{{"c", "deep"}}}, {"d", QVariantMap{{"e", "f"}}}}}}},
        {"lists inside lists are walked",
         "<a><b><c>1</c></b><b><c>2</c><c>3</c></b></a>",
         {{"a", QVariantMap{{"b", QVariantList{QVariantMap{{"c", "1"}},
                                               QVariantMap{{"c", QVariantList{textNode("2"), textNode("3")}}}}}}}}},
        {"entities", "<a>&lt;&amp;&#x6e29;</a>", {{"a", "<&温"}}},
        {"internal entity", "<!DOCTYPE a [<!ENTITY e 'ok'>]><a>&e;</a>", {{"a", "ok"}}},
        {"prefixes as written", "<p:a xmlns:p='urn:x'><p:b>1</p:b></p:a>",
         {{"p:a", QVariantMap{{"xmlns:p", "urn:x"}, {"p:b", "1"}}}}},
        {"undeclared prefix as written", "<p:a>1</p:a>", {{"p:a", "1"}}},
    };
    for (const XmlCase& c : cases) {
        // The placeholder shows that a successful read leaves the caller's error text alone and
        // does not even clear it.
        QString error = "untouched";
        const auto result = read(c.xml, 0, &error);
        ASSERT_TRUE(result.has_value()) << c.label << ": " << error.toStdString();
        EXPECT_EQ(*result, c.expected) << c.label;
        EXPECT_EQ(error, "untouched") << c.label;
    }
}

TEST(QNXMLReader, TheLaunchParameterAnswer) {
    const QString answer = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
        "  <soap:Body>\n"
        "    <getEventParamResponse>\n"
        "      <result>0</result>\n"
        "      <reason>成功</reason>\n"
        "      <param>aGVsbG8=</param>\n"
        "    </getEventParamResponse>\n"
        "  </soap:Body>\n"
        "</soap:Envelope>\n");
    const auto result = QNXMLReader::dictionaryForXMLString(answer);
    ASSERT_TRUE(result.has_value());
    // With the default options the keys carry their prefixes. toMap() on a missing or different
    // value gives an empty map, so a wrong level shows up below as a mismatch and not as a crash.
    // The line breaks between the elements are trimmed away and add no text entry.
    const QVariantMap response = result->value("soap:Envelope")
                                     .toMap()
                                     .value("soap:Body")
                                     .toMap()
                                     .value("getEventParamResponse")
                                     .toMap();
    EXPECT_EQ(response.value("result"), "0");
    EXPECT_EQ(response.value("reason"), "成功");
    EXPECT_EQ(response.value("param"), "aGVsbG8=");
}

TEST(QNXMLReader, NamespaceOption) {
    const QString xml = QStringLiteral("<p:a xmlns:p='urn:x' q='1'><p:b>1</p:b></p:a>");
    // Processing namespaces drops the prefix from the names and leaves out the xmlns declaration,
    // while the ordinary attribute q stays.
    const auto local = read(xml, QNXMLReader::ProcessNamespaces);
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(*local, (QVariantMap{{"a", QVariantMap{{"q", "1"}, {"b", "1"}}}}));
    // Asking for prefixes as well makes no difference to the result.
    const auto both = read(xml, QNXMLReader::ProcessNamespaces | QNXMLReader::ReportNamespacePrefixes);
    EXPECT_EQ(both, local);
    // Without ProcessNamespaces the prefix flag and the extra bit 64 have no effect, so the result
    // equals that of options 0.
    const auto prefixesOnly = read(xml, QNXMLReader::ReportNamespacePrefixes | 64);
    EXPECT_EQ(prefixesOnly, read(xml));
    // With namespaces processed an undeclared prefix is an error.
    QString error;
    EXPECT_FALSE(read("<p:a>1</p:a>", QNXMLReader::ProcessNamespaces, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

TEST(QNXMLReader, MalformedGivesNothing) {
    const char* bad[] = {
        "", "   ", "text only", "<a>", "<a></b>", "<a><b></a></b>", "<a/><b/>", "<a>x</a>junk", "<a b='1' b='2'/>",
        "<a>&undeclared;</a>", "<a>\x01</a>",
    };
    // These go through the byte variant, and each must give an error text as well as no result,
    // even the empty input.
    for (const char* xml : bad) {
        QString error;
        EXPECT_FALSE(QNXMLReader::dictionaryForXMLData(QByteArray(xml), &error).has_value()) << xml;
        EXPECT_FALSE(error.isEmpty()) << xml;
    }
    // The b element is complete when the input breaks off, yet no partial dictionary is handed
    // out. The error pointer may be left out.
    EXPECT_FALSE(QNXMLReader::dictionaryForXMLData(QByteArray("<a><b>1</b><c>")).has_value());
}

TEST(QNXMLReader, ExternalEntitiesAreNeverRead) {
    QTemporaryDir dir;
    const QString secret = dir.filePath("secret.txt");
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file exists and holds a recognisable text, so a reader that followed the entity
        // would show it in the result.
        file.write("TOP-SECRET");
    }
    const QString xml = QStringLiteral("<!DOCTYPE a [<!ENTITY x SYSTEM 'file://%1'>]><a>before&x;after</a>").arg(secret);
    const auto result = read(xml);
    ASSERT_TRUE(result.has_value());
    // The reference is dropped without an error, and the text on both sides of it joins up.
    EXPECT_EQ(result->value("a"), "beforeafter");
    // The same file now stands in as an external DTD. It holds no DTD markup, yet the document
    // must read normally.
    const QString dtd = QStringLiteral("<!DOCTYPE a SYSTEM 'file://%1'><a>v</a>").arg(secret);
    const auto withDtd = read(dtd);
    ASSERT_TRUE(withDtd.has_value());
    EXPECT_EQ(withDtd->value("a"), "v");
}

TEST(QNXMLReader, EntityExpansionIsLimited) {
    QString laughs = QStringLiteral("<!DOCTYPE a [<!ENTITY l0 'lol'>");
    // Each entity repeats the one before it ten times, so l1 is 30 characters long and l9 would be
    // 3 * 10^9, from a very short document.
    for (int i = 1; i <= 9; ++i)
        laughs += QStringLiteral("<!ENTITY l%1 '%2'>").arg(i).arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10));
    laughs += QStringLiteral("]><a>&l9;</a>");
    QString error;
    EXPECT_FALSE(read(laughs, 0, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

TEST(QNXMLReader, NestingIsLimited) {
    const int limit = QNXMLReader::kMaxElementDepth;
    const auto nested = [](int depth) {
        return QStringLiteral("<e>").repeated(depth) + QStringLiteral("x") + QStringLiteral("</e>").repeated(depth);
    };
    const auto deepest = read(nested(limit));
    ASSERT_TRUE(deepest.has_value());
    QVariant at = deepest->value("e");
    // value("e") above has already taken the first step, so limit - 1 more lead to the innermost
    // element, which has collapsed to its text.
    for (int i = 1; i < limit; ++i) at = at.toMap().value("e");
    EXPECT_EQ(at, "x");
    QString error;
    // The limit is inclusive: kMaxElementDepth levels are read and one more is refused with an
    // error.
    EXPECT_FALSE(read(nested(limit + 1), 0, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    // A depth far beyond the limit must also end in a plain failure and not exhaust the stack.
    EXPECT_FALSE(read(nested(100000)).has_value());
}
