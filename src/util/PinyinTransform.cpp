#include "PinyinTransform.h"

#include "Pinyin.h"
#include "PinInfo.h"
#include "StringBridge.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace {

// The initial of one reading, taken by code point: a table reading's first
// letter; a Latin letter with accents folds to its base letter (É gives E);
// a letter of another script stays itself, in lower case (И gives и).
std::string initialOf(const std::string& reading) {
    if (reading.empty()) return std::string();
    if (static_cast<unsigned char>(reading[0]) < 0x80) return reading.substr(0, 1);
    const QList<uint> codePoints = QString::fromUtf8(reading).toUcs4();
    if (codePoints.isEmpty()) return std::string();
    const char32_t first = codePoints.first();
    const QString letter = QString::fromUcs4(&first, 1);
    if (QChar::script(first) == QChar::Script_Latin) {
        for (QChar unit : letter.normalized(QString::NormalizationForm_D))
            if (unit.category() != QChar::Mark_NonSpacing) return QString(unit).toStdString();
    }
    return letter.toLower().toStdString();
}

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
                info.firstList.push_back(initialOf(alt));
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

namespace {

// A name's first character is read as a surname first: where it has a
// surname reading, that reading leads its group (added when the table lacks
// it), and the other readings follow in table order.
void surnameFirst(PinInfo& group, const std::string& name) {
    const QString text = platformString(name);
    if (text.isEmpty()) return;
    const char16_t first = text.at(0).unicode();
    if (!pinyinSurnameReading(first)) return;
    group.fullList = surnameReadingsFirst(first, std::move(group.fullList));
    group.firstList.clear();
    for (const std::string& r : group.fullList) group.firstList.push_back(initialOf(r));
}

// Every spelling of the groups in combination order (the first group's
// choice varies slowest), at most kMaxPinyinSpellings of them. When the cap
// bites, each reading of the first group keeps its first spelling before the
// rest are filled in order, so a name is found under every reading of its
// first character.
std::vector<std::string> spellingsOf(std::vector<std::vector<std::string>> groups) {
    if (groups.empty()) return {};
    std::vector<std::string> rest;
    for (std::size_t g = 1; g < groups.size(); ++g) listtest(rest, std::move(groups[g]));
    const std::vector<std::string>& heads = groups.front();
    if (rest.empty()) rest.emplace_back();
    const std::size_t total = heads.size() * rest.size();
    const std::size_t keep = std::min(total, kMaxPinyinSpellings);
    // kept[h] = how many of head h's spellings stay: one each first, then in order.
    std::vector<std::size_t> kept(heads.size(), 0);
    std::size_t left = keep;
    for (std::size_t h = 0; h < heads.size() && left > 0; ++h, --left) kept[h] = 1;
    for (std::size_t h = 0; h < heads.size() && left > 0; ++h) {
        const std::size_t more = std::min(rest.size() - kept[h], left);
        kept[h] += more;
        left -= more;
    }
    std::vector<std::string> out;
    out.reserve(keep);
    for (std::size_t h = 0; h < heads.size(); ++h)
        for (std::size_t r = 0; r < kept[h]; ++r) out.push_back(heads[h] + rest[r]);
    return out;
}

}  // namespace

QVariantMap pinyinTransform(std::string name) {
    std::vector<PinInfo> groups = groupsOf(fullPinyinFix(name));
    if (!groups.empty()) surnameFirst(groups.front(), name);
    std::vector<std::vector<std::string>> full, first;
    for (PinInfo& group : groups) {
        full.push_back(std::move(group.fullList));
        first.push_back(std::move(group.firstList));
    }
    return {{QStringLiteral("PinyinFull"), nonEmptyTexts(spellingsOf(std::move(full)))},
            {QStringLiteral("PinyinFirst"), nonEmptyTexts(spellingsOf(std::move(first)))}};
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
