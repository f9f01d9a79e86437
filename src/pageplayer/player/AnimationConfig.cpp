/*
 * Turns configuration bytes into a list of step rectangles in one pass over the XML, keeping track
 * of the nesting depth. Size and encoding are checked before the XML reader sees the text, and
 * each rectangle is checked against the page as it is read. The first violation ends the parse
 * through fail and drops the steps gathered so far, so the caller gets the whole list or none of
 * it.
 */
#include "AnimationConfig.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace nk::swfview {

namespace {

// Answers nullopt so that parse can report and leave in one statement. With a null error pointer
// the reason is dropped.
std::nullopt_t fail(QString* error, const QString& reason) {
    if (error) *error = QStringLiteral("animation configuration: ") + reason;
    return std::nullopt;
}

// A missing attribute reads as an empty string, which toLongLong rejects just as it does "1.5", so
// absent and malformed values end alike. *out is written only on success.
bool whole(const QXmlStreamAttributes& attributes, const char* name, qint64* out) {
    bool ok = false;
    const qint64 value = attributes.value(QLatin1String(name)).toLongLong(&ok);
    if (!ok) return false;
    *out = value;
    return true;
}

}  // namespace

std::optional<QList<QRect>> AnimationConfig::parse(const QByteArray& bytes, QSize page, QString* error) {
    QList<QRect> steps;
    if (bytes.isEmpty()) return steps;
    if (bytes.size() > kMaxConfigBytes)
        return fail(error, QStringLiteral("%1 bytes exceed %2").arg(bytes.size()).arg(kMaxConfigBytes));
    // Stateless makes a character cut off at the end of the bytes count as an error, instead of
    // being held back for a next block.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) return fail(error, QStringLiteral("not UTF-8"));

    QXmlStreamReader xml(text);
    int depth = 0;
    bool root = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument: {
            const QString encoding = xml.documentEncoding().toString();
            // The reader gets text that is already decoded, so a declared encoding cannot steer
            // the decoding; one other than UTF-8 contradicts the bytes and is refused. Leaving the
            // declaration out is accepted.
            if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                return fail(error, QStringLiteral("declares encoding %1").arg(encoding));
            break;
        }
        case QXmlStreamReader::DTD:
            return fail(error, QStringLiteral("a DTD is not allowed"));
        case QXmlStreamReader::EntityReference:
            return fail(error, QStringLiteral("entity references are not allowed"));
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QXmlStreamAttributes a = xml.attributes();
            if (depth == 1) {
                if (xml.name() != QLatin1String("animation"))
                    return fail(error, QStringLiteral("root element is <%1>").arg(xml.name()));
                if (a.value(QLatin1String("version")) != QLatin1String("1"))
                    return fail(error, QStringLiteral("version is not 1"));
                root = true;
            } else if (depth == 2 && xml.name() == QLatin1String("step")) {
                if (steps.size() >= kMaxSteps) return fail(error, QStringLiteral("more than %1 steps").arg(kMaxSteps));
                qint64 x, y, w, h;
                if (!whole(a, "x", &x) || !whole(a, "y", &y) || !whole(a, "w", &w) || !whole(a, "h", &h))
                    return fail(error, QStringLiteral("step %1 lacks a whole x, y, w or h").arg(steps.size() + 1));
                if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > page.width() || y + h > page.height())
                    return fail(error, QStringLiteral("step %1 lies outside the %2x%3 page")
                                           .arg(steps.size() + 1)
                                           .arg(page.width())
                                           .arg(page.height()));
                steps.append(QRect(int(x), int(y), int(w), int(h)));
            } else {
                // Reached by a second-level element other than step, and by an element inside a
                // step, where depth is 3.
                return fail(error, QStringLiteral("unexpected element <%1>").arg(xml.name()));
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // Indentation and line breaks between elements arrive as Characters too, so only other
            // text is refused.
            if (!xml.isWhitespace()) return fail(error, QStringLiteral("text outside the elements"));
            break;
        default:
            break;  // comments and processing instructions carry nothing
        }
    }
    // atEnd also turns true on a syntax error or a document that stops early, so leaving the loop
    // does not yet mean that the XML was complete.
    if (xml.hasError()) return fail(error, xml.errorString());
    if (!root) return fail(error, QStringLiteral("no <animation> element"));
    return steps;
}

}  // namespace nk::swfview
