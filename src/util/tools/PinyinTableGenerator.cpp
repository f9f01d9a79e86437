// Build-time generator of the pinyin tables (pinyin_table and the first-letter
// text) from the Unihan readings that Debian's unicode-data ships.
//
//   nk_pinyin_tablegen <bzip2> <Unihan_Readings.txt[.bz2]> <overrides.txt> <surnames.txt> <out.cpp>
//
// Readings of a character: its kMandarin values first (the customary reading),
// then the readings of the two modern dictionaries (kXHC1983, kTGHZ2013), so
// that surnames such as 单 or 曾 keep all their current readings. The
// readings of kHanyuPinyin are used only for a character that has none of
// these: that historical dictionary also lists classical readings (王 "yu",
// 吴 "tun") that would make names match searches they should not and
// multiply their spellings. Tones are stripped, each reading kept once. "ü" is
// written "v", as pinyin input methods spell it, so every entry is ASCII. An
// entry keeps at most four readings and at most 17 bytes, which bounds what
// utf8_to_pinyin writes per character. The first letter of a character is
// that of its first reading, or of its surname reading where the surname
// file gives one (that file also becomes the surname table, sorted by code
// point). The override file then replaces single entries and letters; the
// build fails when any entry or letter is left empty.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kFirst = 0x4E00;
constexpr int kLast = 0x9FA5;
constexpr int kCount = kLast - kFirst + 1;
constexpr int kMaxReadings = 4;
constexpr int kMaxEntryBytes = 17;

int fail(const QString& why) {
    std::fprintf(stderr, "nk_pinyin_tablegen: %s\n", qPrintable(why));
    return 1;
}

bool readInput(const QString& bzip2, const QString& path, QByteArray* out) {
    if (!path.endsWith(QLatin1String(".bz2"))) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return false;
        *out = f.readAll();
        return true;
    }
    QProcess p;
    p.start(bzip2, {QStringLiteral("-dc"), path});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
    *out = p.readAllStandardOutput();
    return true;
}

// Index into the table, or -1 for "U+XXXX" outside the range.
int indexOf(const QString& codePoint) {
    if (!codePoint.startsWith(QLatin1String("U+"))) return -1;
    bool ok = false;
    const int cp = codePoint.mid(2).toInt(&ok, 16);
    return ok && cp >= kFirst && cp <= kLast ? cp - kFirst : -1;
}

QByteArray stripTones(const QString& reading) {
    QByteArray out;
    for (QChar ch : reading.normalized(QString::NormalizationForm_D)) {
        const char16_t u = ch.unicode();
        if (u == 0x0308) {  // diaeresis: ü
            if (out.endsWith('u')) out.chop(1);
            out.append('v');
        } else if (u >= 0x0300 && u <= 0x036F) {
            continue;  // tone marks and the circumflex of ê
        } else if (u < 0x80) {
            out.append(char(QChar(u).toLower().unicode()));
        } else {
            out.append(QString(ch).toUtf8());
        }
    }
    return out;
}

void addReading(std::vector<QByteArray>* readings, const QString& raw) {
    const QByteArray r = stripTones(raw.trimmed());
    if (r.isEmpty()) return;
    for (const QByteArray& have : *readings)
        if (have == r) return;
    readings->push_back(r);
}

QByteArray joinCapped(const std::vector<QByteArray>& readings) {
    QByteArray entry;
    int kept = 0;
    for (const QByteArray& r : readings) {
        if (kept == kMaxReadings) break;
        const int size = entry.size() + (kept ? 1 : 0) + r.size();
        if (size > kMaxEntryBytes) break;
        if (kept) entry.append('|');
        entry.append(r);
        ++kept;
    }
    return entry;
}

struct FieldLine {
    int number;
    QList<QByteArray> fields;
};

// The non-empty lines of a data file, split at blanks; "#" starts a comment.
bool readFieldLines(const char* path, std::vector<FieldLine>* out) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    int number = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++number;
        const qsizetype comment = raw.indexOf('#');
        const QByteArray line = (comment < 0 ? raw : raw.left(comment)).simplified();
        if (!line.isEmpty()) out->push_back({number, line.split(' ')});
    }
    return true;
}

QByteArray cLiteral(const QByteArray& bytes) {
    QByteArray out("\"");
    for (char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\' && c != '?') out.append(c);
        else out.append(QByteArray("\\") + QByteArray::number(u, 8).rightJustified(3, '0'));
    }
    return out + '"';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6)
        return fail(QStringLiteral("usage: <bzip2> <Unihan_Readings> <overrides> <surnames> <out.cpp>"));
    QByteArray unihan;
    if (!readInput(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &unihan))
        return fail(QStringLiteral("cannot read %1").arg(QString::fromLocal8Bit(argv[2])));

    std::vector<QStringList> mandarin(kCount), modern(kCount), hanyu(kCount);
    for (const QByteArray& rawLine : unihan.split('\n')) {
        const QList<QByteArray> fields = rawLine.split('\t');
        if (fields.size() != 3) continue;
        const int index = indexOf(QString::fromLatin1(fields[0]));
        if (index < 0) continue;
        const QString value = QString::fromUtf8(fields[2]);
        if (fields[1] == "kMandarin") {
            mandarin[index] += value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else if (fields[1] == "kXHC1983" || fields[1] == "kTGHZ2013" || fields[1] == "kHanyuPinyin") {
            // "10002.050:dīng,zhēng 10003.020:..." : readings follow each colon.
            QStringList& into = fields[1] == "kHanyuPinyin" ? hanyu[index] : modern[index];
            for (const QString& item : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                into += item.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
    }

    std::vector<QByteArray> entries(kCount);
    QByteArray letters(kCount, '\0');
    for (int i = 0; i < kCount; ++i) {
        std::vector<QByteArray> readings;
        for (const QString& r : mandarin[i]) addReading(&readings, r);
        for (const QString& r : modern[i]) addReading(&readings, r);
        if (readings.empty())
            for (const QString& r : hanyu[i]) addReading(&readings, r);
        entries[i] = joinCapped(readings);
        if (!entries[i].isEmpty()) letters[i] = entries[i].at(0);
    }

    // Surname readings: "U+XXXX reading", an optional comment after "#".
    std::map<int, QByteArray> surnames;
    std::vector<FieldLine> surnameLines;
    if (!readFieldLines(argv[4], &surnameLines)) return fail(QStringLiteral("cannot read %1").arg(argv[4]));
    for (const auto& [surnameLine, f] : surnameLines) {
        const int index = f.size() == 2 ? indexOf(QString::fromLatin1(f[0])) : -1;
        bool lowerAscii = index >= 0 && f[1].size() <= kMaxEntryBytes;
        for (char c : index >= 0 ? f[1] : QByteArray()) lowerAscii = lowerAscii && c >= 'a' && c <= 'z';
        if (!lowerAscii || surnames.count(index)) return fail(QStringLiteral("bad surname line %1").arg(surnameLine));
        surnames[index] = f[1];
        letters[index] = f[1].at(0);
    }

    std::vector<FieldLine> overrideLines;
    if (!readFieldLines(argv[3], &overrideLines)) return fail(QStringLiteral("cannot read %1").arg(argv[3]));
    for (const auto& [lineNo, f] : overrideLines) {
        const int index = f.size() == 3 ? indexOf(QString::fromLatin1(f[0])) : -1;
        if (index < 0 || f[2].isEmpty()) return fail(QStringLiteral("bad override line %1").arg(lineNo));
        if (f[1] == "pinyin") {
            entries[index] = f[2];
            if (letters[index] == '\0') letters[index] = f[2].at(0);
        } else if (f[1] == "first" && f[2].size() == 1) {
            letters[index] = f[2].at(0);
        } else {
            return fail(QStringLiteral("bad override line %1").arg(lineNo));
        }
    }

    for (int i = 0; i < kCount; ++i) {
        if (entries[i].isEmpty()) return fail(QStringLiteral("no reading for U+%1").arg(i + kFirst, 4, 16));
        if (letters[i] < 'a' || letters[i] > 'z')
            return fail(QStringLiteral("no first letter for U+%1").arg(i + kFirst, 4, 16));
    }

    QFile out(QString::fromLocal8Bit(argv[5]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return fail(QStringLiteral("cannot write %1").arg(out.fileName()));
    QTextStream s(&out);
    s << "// Generated by nk_pinyin_tablegen from Unihan_Readings.txt; do not edit.\n"
         "#include \"util/Pinyin.h\"\n\n"
         "extern const char* const pinyin_table[kPinyinTableSize] = {\n";
    for (int i = 0; i < kCount; ++i) s << "    " << cLiteral(entries[i]) << ",\n";
    s << "};\n\nextern const char pinyinFirstLetterText[kPinyinTableSize + 1] =\n";
    for (int i = 0; i < kCount; i += 64) s << "    " << cLiteral(letters.mid(i, 64)) << "\n";
    s << "    ;\n\nextern const PinyinSurname pinyinSurnameTable[] = {\n";
    for (const auto& [index, reading] : surnames)
        s << "    {0x" << QString::number(index + kFirst, 16).toUpper() << ", " << cLiteral(reading) << "},\n";
    s << "};\n\nextern const int kPinyinSurnameCount = " << int(surnames.size()) << ";\n";
    s.flush();
    return out.error() == QFile::NoError ? 0 : fail(QStringLiteral("write failed"));
}
