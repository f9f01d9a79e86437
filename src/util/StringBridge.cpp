/*
 * Converts text in both directions between QString and std::string, and formats printf-style
 * through nk::formatToString. Towards bytes the conversion is strict and gives "" for what it
 * cannot represent; towards QString it falls back to Latin-1 instead of failing. The list
 * functions apply these conversions element by element.
 */
#include "StringBridge.h"

#include "util/FormatBuffer.h"

#include <QByteArray>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace {

bool hasUnpairedSurrogate(const QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= n || !text[i + 1].isLowSurrogate()) return true;
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string stdString(const QString& text) {
    // toUtf8() would put a substitute in place of a lone surrogate, so such text is rejected
    // beforehand.
    if (text.isEmpty() || hasUnpairedSurrogate(text)) return {};
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

std::string stdString(const QVariant& object) {
    // The type is checked first because toString() would also turn a number such as 5 into "5".
    if (!object.isValid() || object.typeId() != QMetaType::QString) return {};
    return stdString(object.toString());
}

QString platformString(const std::string& bytes) {
    const std::size_t length = std::strlen(bytes.c_str());
    if (length == 0) return QStringLiteral("");
    const QByteArrayView view(bytes.data(), qsizetype(length));
    // ASCII reads the same in UTF-8 and Latin-1, which needs no decoder.
    if (std::all_of(view.begin(), view.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(view);
    // Stateless makes a sequence cut off at the end an error instead of input awaiting more bytes.
    // ConvertInitialBom keeps a leading byte order mark in the text.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(view);
    // The error state is valid only now, since decode() does its work when its result is turned
    // into a QString.
    if (!decoder.hasError()) return text;
    return QString::fromLatin1(view);
}

std::string stdFormatV(const char* format, va_list args) { return nk::formatToString(format, args); }

std::string stdFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = nk::formatToString(format, args);
    va_end(args);
    return result;
}

std::list<std::string> listFromArray(const QVariantList& array) {
    std::list<std::string> list;
    for (const QVariant& element : array) list.push_back(stdString(element));
    return list;
}

QVariantList arrayFromList(const std::list<std::string>& list) {
    QVariantList array;
    array.reserve(qsizetype(list.size()));
    for (const std::string& element : list) array.append(platformString(element));
    return array;
}
