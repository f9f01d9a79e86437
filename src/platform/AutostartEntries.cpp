#include "AutostartEntries.h"

#include "Log.h"
#include "XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace nk::autostart {

namespace {

// An entry file larger than this is not one of ours and is not read.
constexpr qint64 kEntryLimit = 64 * 1024;

QString unescapeString(const QByteArray& raw) {
    const QString value = QString::fromUtf8(raw);
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out.append(QLatin1Char(' ')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case '\\': out.append(QLatin1Char('\\')); break;
        default: out.append(c).append(next); break;  // unknown escapes stay as written
        }
    }
    return out;
}

QString escapeString(const QString& value) {
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out.append(QLatin1String("\\\\")); break;
        case '\n': out.append(QLatin1String("\\n")); break;
        case '\t': out.append(QLatin1String("\\t")); break;
        case '\r': out.append(QLatin1String("\\r")); break;
        default: out.append(c); break;
        }
    }
    return out;
}

std::optional<DesktopEntry> readEntryFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kEntryLimit || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseDesktopEntry(file.read(kEntryLimit));
}

bool runs(const QString& path, const QString& program, bool* hidden = nullptr) {
    const auto entry = readEntryFile(path);
    if (!entry || execProgram(entry->exec) != program) return false;
    if (hidden) *hidden = entry->hidden;
    return true;
}

QStringList entryFiles() {
    const QDir dir(folder());
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& data) {
    bool seenGroup = false;
    bool inGroup = false;
    bool seenExec = false;
    bool seenHidden = false;
    DesktopEntry entry;
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
        if (trimmed.startsWith('[')) {
            inGroup = trimmed == "[Desktop Entry]" && !seenGroup;
            seenGroup = seenGroup || inGroup;
            continue;
        }
        if (!inGroup) continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0) continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        // The first of repeated keys holds.
        if (key == "Exec" && !seenExec) {
            entry.exec = unescapeString(value);
            seenExec = true;
        } else if (key == "Hidden" && !seenHidden) {
            entry.hidden = value == "true";
            seenHidden = true;
        }
    }
    if (!seenGroup) return std::nullopt;
    return entry;
}

QString execProgram(const QString& exec) {
    qsizetype i = 0;
    while (i < exec.size() && (exec.at(i) == QLatin1Char(' ') || exec.at(i) == QLatin1Char('\t'))) ++i;
    QString program;
    if (i < exec.size() && exec.at(i) == QLatin1Char('"')) {
        for (++i;; ++i) {
            if (i >= exec.size()) return QString();  // no closing quote
            const QChar c = exec.at(i);
            if (c == QLatin1Char('"')) break;
            if (c == QLatin1Char('\\')) {
                if (i + 1 >= exec.size()) return QString();
                const QChar next = exec.at(++i);
                if (QStringLiteral("\"`$\\").contains(next)) {
                    program.append(next);
                    continue;
                }
                return QString();  // no other escape is defined inside quotes
            }
            program.append(c);
        }
        ++i;
        if (i < exec.size() && exec.at(i) != QLatin1Char(' ') && exec.at(i) != QLatin1Char('\t')) return QString();
    } else {
        while (i < exec.size() && exec.at(i) != QLatin1Char(' ') && exec.at(i) != QLatin1Char('\t'))
            program.append(exec.at(i++));
    }
    program.replace(QLatin1String("%%"), QLatin1String("%"));
    return program;
}

QString quotedExec(const QString& program) {
    QString out = QStringLiteral("\"");
    for (const QChar c : program) {
        if (QStringLiteral("\"`$\\").contains(c)) out.append(QLatin1Char('\\'));
        if (c == QLatin1Char('%')) out.append(QLatin1Char('%'));
        out.append(c);
    }
    out.append(QLatin1Char('"'));
    return out;
}

QByteArray entryText(const QString& program, const QString& name) {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
        .arg(escapeString(name), escapeString(quotedExec(program)))
        .toUtf8();
}

QString folder() { return nk::xdg::genericConfigHome() + QStringLiteral("/autostart"); }

QStringList entriesRunning(const QString& program) {
    QStringList found;
    if (program.isEmpty()) return found;
    for (const QString& path : entryFiles()) {
        bool hidden = false;
        if (runs(path, program, &hidden) && !hidden) found.append(path);
    }
    return found;
}

bool addEntry(const QString& program, const QString& name) {
    if (program.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/'))) return false;
    if (!nk::xdg::ensureFolder(folder())) {
        nk::log::write(QStringLiteral("[autostart] cannot create %1").arg(folder()));
        return false;
    }
    // A file of the name that is another program's entry is left alone.
    QString path = folder() + QLatin1Char('/') + name + QStringLiteral(".desktop");
    for (int n = 2; QFileInfo::exists(path) && !runs(path, program); ++n)
        path = folder() + QStringLiteral("/%1-%2.desktop").arg(name).arg(n);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        nk::log::write(QStringLiteral("[autostart] cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    file.write(entryText(program, name));
    if (!file.commit()) {
        nk::log::write(QStringLiteral("[autostart] cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool removeEntries(const QString& program) {
    bool removedAll = true;
    for (const QString& path : entriesRunning(program)) {
        if (!QFile::remove(path)) {
            nk::log::write(QStringLiteral("[autostart] cannot remove %1").arg(path));
            removedAll = false;
        }
    }
    return removedAll;
}

}  // namespace nk::autostart
