#pragma once
// A property list of string values in the XML property-list format
// (<plist><dict><key/><string/>...</dict></plist>), as the updater reads it.
// Reading keeps every key whose value is a <string>; anything else in the
// dictionary is skipped. Pure; safe on any thread.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

namespace nk::plist {

using StringDictionary = QMap<QString, QString>;

// Nothing when the bytes are not a property list with a dictionary at its top.
std::optional<StringDictionary> readStrings(const QByteArray& bytes);
QByteArray writeStrings(const StringDictionary& dictionary);

}  // namespace nk::plist
