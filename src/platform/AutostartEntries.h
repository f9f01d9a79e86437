#pragma once
// Login items: the XDG autostart entries of the user
// ($XDG_CONFIG_HOME/autostart/*.desktop). An entry runs a program when the
// first argument of its Exec line is that program's path; an entry with
// "Hidden=true" counts as absent, as the desktop treats it. Any thread;
// blocks on small file reads and writes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace nk::autostart {

// What the reader takes from the [Desktop Entry] group of an entry file.
struct DesktopEntry {
    QString exec;  // the Exec value with the string escapes resolved
    bool hidden = false;
};

// Reads an entry file's bytes; nothing when there is no [Desktop Entry]
// group. Unknown keys, other groups, localised keys and comments are skipped.
std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& data);
// The first argument of an Exec value, with its quoting undone; empty when
// the value is empty or its quoting is broken.
QString execProgram(const QString& exec);
// An Exec line's value (before the string escapes) that runs `program`
// with no arguments: quoted, with '"', '`', '$' and '\' escaped and '%'
// doubled; the string escapes are applied by the writer.
QString quotedExec(const QString& program);

// The text of an entry named `name` that runs `program`.
QByteArray entryText(const QString& program, const QString& name);

QString folder();  // $XDG_CONFIG_HOME/autostart

// The files of the folder whose visible entries run `program`, in name order.
QStringList entriesRunning(const QString& program);
// Writes one entry that runs `program`, named after it (`<name>.desktop`,
// or `<name>-<n>.desktop` when that name is another program's entry).
bool addEntry(const QString& program, const QString& name);
// Removes every visible entry that runs `program`; false when one stays.
bool removeEntries(const QString& program);

}  // namespace nk::autostart
