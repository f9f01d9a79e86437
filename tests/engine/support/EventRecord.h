#pragma once
// One event line as the bot prints it and EventLines records it: a name and
// its JSON arguments.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace nk::test {

struct EventRecord {
    QString event;
    QJsonObject args;

    static EventRecord parse(const QString& line);
    // Same event, and every field of `subset` equal.
    bool matches(const QString& name, const QJsonObject& subset = {}) const;

    static int indexOf(const QStringList& lines, const QString& name, const QJsonObject& subset = {}, int from = 0);
    static int count(const QStringList& lines, const QString& name, const QJsonObject& subset = {});
};

}  // namespace nk::test
