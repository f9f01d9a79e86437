#pragma once
// The kernel's device tree in sysfs stands in for a device registry: an entry
// is a folder under <root>/devices that holds a "uevent" file; its class is
// the name its "subsystem" link points at, its properties are its readable
// attribute files and uevent keys. Entries are reached by handle, with a
// reference count, as registry objects are. Any thread; blocks on sysfs reads
// (small files, at most one page each); no lock is held while reading.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace nk {

class DeviceTree {
public:
    // The sysfs root, "/sys" unless tests set another folder.
    static QString root();
    static void setRootForTests(const QString& root);  // empty restores "/sys"

    // Every entry below <root>/devices, depth first in name order; nothing
    // when that folder cannot be read. Links are not followed, so each entry
    // is visited once.
    static std::optional<QStringList> entries();
    static bool isEntry(const QString& path);

    // The subsystem's name, empty when the entry has none.
    static QString subsystemOf(const QString& path);
    // The "product" attribute, else the "name" attribute, else the folder name.
    static QString nameOf(const QString& path);
    // The KEY=value lines of a uevent file's text (some values, such as a
    // device's name, come from the device); lines without a key are skipped.
    static QVariantMap parseUevent(const QByteArray& data);
    // The DEVTYPE key of the uevent file, empty when absent.
    static QString deviceTypeOf(const QString& path);
    // The folder's inode number, 0 when it cannot be read.
    static quint64 entryIdOf(const QString& path);
    // Readable attribute files (trimmed text) and the uevent keys, which win
    // over a file of the same name; nothing when the entry cannot be listed.
    static std::optional<QVariantMap> propertiesOf(const QString& path);
    // Writes one attribute file of the entry: 0 on success, else an errno
    // value. The key must name a regular file directly in the entry (no
    // separators, no links); an entry outside the root gives EACCES.
    static int writeAttribute(const QString& path, const QString& key, const QByteArray& value);
    // The "product" attributes of <root>/bus/usb/devices/* whose DEVTYPE is
    // "usb_device"; nothing when that folder cannot be read.
    static std::optional<QStringList> usbDeviceProducts();

    // Handles: 0 is none. open gives a handle with one reference on the entry.
    static quint32 open(const QString& path);
    static void retain(quint32 handle);
    static void release(quint32 handle);
    static QString pathOf(quint32 handle);  // empty for an unknown handle
};

}  // namespace nk
