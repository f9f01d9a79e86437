#include "PinyinTransform.h"

#include "Pinyin.h"
#include "PinInfo.h"
#include "StringBridge.h"

#include <QString>
#include <QStringList>
#include <cstring>

namespace {

std::vector<PinInfo> groupsOf(const std::string& spelled) {
    std::vector<PinInfo> groups;
    std::string current;
    std::vector<std::string> alternatives;
    const std::size_t n = spelled.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = spelled[i];
        const bool last = i + 1 == n;
        if (c != '|' && c != ' ') current.push_back(c);
        if (c == '|' || c == ' ' || last) {
            alternatives.push_back(current);
            current.clear();
        }
        if (c == ' ' || last) {
            PinInfo info;
            for (const std::string& alt : alternatives) {
                info.firstList.push_back(alt.empty() ? std::string() : alt.substr(0, 1));
                info.fullList.push_back(alt);
            }
            groups.push_back(std::move(info));
            alternatives.clear();
        }
    }
    return groups;
}

QStringList nonEmptyTexts(const std::vector<std::string>& spellings) {
    QStringList out;
    for (const std::string& s : spellings)
        if (!s.empty()) out.append(platformString(s));
    return out;
}

}  // namespace

void listtest(std::vector<std::string>& acc, std::vector<std::string> alts) {
    if (acc.empty()) {
        if (alts.size() > kMaxPinyinSpellings) alts.resize(kMaxPinyinSpellings);
        acc = std::move(alts);
        return;
    }
    std::vector<std::string> old;
    old.swap(acc);
    for (const std::string& spelling : old) {
        for (const std::string& alt : alts) {
            if (acc.size() == kMaxPinyinSpellings) return;
            acc.push_back(spelling + alt);
        }
    }
}

std::string fullPinyinFix(const std::string& name) {
    if (name.empty()) return std::string();
    const QString text = platformString(name);
    QString spelled;
    char buffer[512];
    for (QChar unit : text) {
        if (!unit.isSurrogate()) {
            const QByteArray utf8 = QString(unit).toUtf8();
            std::memset(buffer, 0, sizeof buffer);
            utf8_to_pinyin(utf8.constData(), buffer);
            spelled += QString::fromUtf8(buffer);
        }
        spelled += QLatin1Char(' ');
    }
    return stdString(spelled);
}

QVariantMap pinyinTransform(std::string name) {
    std::vector<std::string> full;
    std::vector<std::string> first;
    for (PinInfo& group : groupsOf(fullPinyinFix(name))) {
        listtest(full, std::move(group.fullList));
        listtest(first, std::move(group.firstList));
    }
    return {{QStringLiteral("PinyinFull"), nonEmptyTexts(full)},
            {QStringLiteral("PinyinFirst"), nonEmptyTexts(first)}};
}

std::string fullPinyin(const std::string& text) {
    constexpr std::size_t kPiece = 32;
    std::string out;
    char input[kPiece + 1];
    char buffer[1024];
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = std::min(pos + kPiece, text.size());
        // Back off to the start of a character so that no piece splits one.
        while (end < text.size() && end > pos && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        if (end == pos) end = std::min(pos + kPiece, text.size());
        std::memcpy(input, text.data() + pos, end - pos);
        input[end - pos] = '\0';
        std::memset(buffer, 0, sizeof buffer);
        utf8_to_pinyin(input, buffer);
        out += buffer;
        pos = end;
    }
    return out;
}
