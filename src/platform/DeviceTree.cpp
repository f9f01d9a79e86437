/*
 * Finds device folders in sysfs and answers questions about one entry by reading the disk afresh
 * each time; no contents are cached. Attribute and uevent contents come through readSmallFile,
 * which caps the size and refuses links. Handles are a separate table from numbers to path strings
 * and do not touch the disk. One mutex guards the root override and the handle table.
 */
#include "DeviceTree.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nk {

namespace {

constexpr qint64 kAttributeLimit = 4096;  // sysfs attributes are one page at most
constexpr int kDepthLimit = 64;

// Not recursive, so code that holds it must not call root().
QMutex g_mutex;
QString g_root;  // empty: "/sys"

// Keeps only the path, so the folder may vanish while a handle to it lives.
struct Handle {
    QString path;
    int references = 0;
};
QHash<quint32, Handle> g_handles;
quint32 g_nextHandle = 1;

// Reads at most one page of a regular file without following a final link.
std::optional<QByteArray> readSmallFile(const QString& file) {
    // O_NONBLOCK keeps the open from hanging on a pipe before the type check below can reject it.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Checks the opened descriptor rather than the path, so the file tested is the file read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray data(kAttributeLimit, Qt::Uninitialized);
    qint64 total = 0;
    // One read may return less than asked, so it repeats until the end or the limit; a longer file
    // is cut at 4096 bytes without an error.
    while (total < kAttributeLimit) {
        const ssize_t got = ::read(fd, data.data() + total, size_t(kAttributeLimit - total));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        total += got;
    }
    ::close(fd);
    data.truncate(qsizetype(total));
    return data;
}

QString attributeText(const QString& path, const char* name) {
    const auto data = readSmallFile(path + QLatin1Char('/') + QLatin1String(name));
    // A file that cannot be read and a blank one both give an empty string.
    return data ? QString::fromUtf8(data->trimmed()) : QString();
}

QVariantMap ueventKeys(const QString& path) {
    const auto data = readSmallFile(path + QStringLiteral("/uevent"));
    return data ? DeviceTree::parseUevent(*data) : QVariantMap();
}

void walk(const QString& folder, int depth, QStringList& out) {
    // Depth 0 lists the first level below the start folder, so depth 64 lists level 65 and deeper
    // folders are left out.
    if (depth > kDepthLimit) return;
    const QStringList names =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        // Lists a parent before its children, and the walk goes on below folders that are not
        // entries themselves.
        if (DeviceTree::isEntry(path)) out.append(path);
        walk(path, depth + 1, out);
    }
}

bool isInsideRoot(const QString& path) {
    const QString root = QFileInfo(DeviceTree::root()).canonicalFilePath();
    const QString real = QFileInfo(path).canonicalFilePath();
    // Both paths are resolved first, so links and ".." cannot disguise the place. The added slash
    // keeps "/sys2/x" from matching "/sys", and the root itself does not count as inside. A path
    // that does not exist resolves to nothing and fails.
    return !root.isEmpty() && !real.isEmpty() && real.startsWith(root + QLatin1Char('/'));
}

}  // namespace

QString DeviceTree::root() {
    QMutexLocker lock(&g_mutex);
    return g_root.isEmpty() ? QStringLiteral("/sys") : g_root;
}

void DeviceTree::setRootForTests(const QString& root) {
    QMutexLocker lock(&g_mutex);
    g_root = root;
}

std::optional<QStringList> DeviceTree::entries() {
    const QString devices = root() + QStringLiteral("/devices");
    if (!QFileInfo(devices).isDir() || !QFileInfo(devices).isReadable()) return std::nullopt;
    QStringList out;
    walk(devices, 0, out);
    return out;
}

QVariantMap DeviceTree::parseUevent(const QByteArray& data) {
    QVariantMap keys;
    for (const QByteArray& line : data.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // Splits at the first "=": "A=b=c" gives key "A" with value "b=c", while "=x" and the
        // empty piece after the last newline are skipped.
        if (equals <= 0) continue;
        keys.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return keys;
}

bool DeviceTree::isEntry(const QString& path) {
    const QFileInfo uevent(path + QStringLiteral("/uevent"));
    return uevent.isFile() && !uevent.isSymLink();
}

QString DeviceTree::subsystemOf(const QString& path) {
    const QFileInfo link(path + QStringLiteral("/subsystem"));
    if (!link.isSymLink()) return QString();
    // Only the last part of the link's target counts: a target ending in "bus/usb" gives "usb".
    return QFileInfo(link.symLinkTarget()).fileName();
}

QString DeviceTree::nameOf(const QString& path) {
    for (const char* attribute : {"product", "name"}) {
        const QString text = attributeText(path, attribute);
        if (!text.isEmpty()) return text;
    }
    return QFileInfo(path).fileName();
}

QString DeviceTree::deviceTypeOf(const QString& path) {
    return ueventKeys(path).value(QStringLiteral("DEVTYPE")).toString();
}

quint64 DeviceTree::entryIdOf(const QString& path) {
    struct stat info {};
    // lstat reads a link's own inode, not its target's.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
    return quint64(info.st_ino);
}

std::optional<QVariantMap> DeviceTree::propertiesOf(const QString& path) {
    const QDir folder(path);
    if (!folder.exists()) return std::nullopt;
    QVariantMap properties;
    for (const QString& name : folder.entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::Readable)) {
        if (name == QLatin1String("uevent")) continue;
        if (const auto data = readSmallFile(path + QLatin1Char('/') + name))
            properties.insert(name, QString::fromUtf8(data->trimmed()));
    }
    const QVariantMap keys = ueventKeys(path);
    // Inserted after the files, because insert replaces a value already there.
    for (auto it = keys.begin(); it != keys.end(); ++it) properties.insert(it.key(), it.value());
    return properties;
}

int DeviceTree::writeAttribute(const QString& path, const QString& key, const QByteArray& value) {
    // The key becomes part of a path, so a name that could lead out of the folder is refused
    // before the disk is touched.
    if (key.isEmpty() || key.contains(QLatin1Char('/')) || key == QLatin1String(".") || key == QLatin1String(".."))
        return EINVAL;
    if (!isInsideRoot(path)) return EACCES;
    const QString file = QFileInfo(path).canonicalFilePath() + QLatin1Char('/') + key;
    // Without O_CREAT a missing attribute gives an error instead of a new file.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return EINVAL;
    }
    // sysfs takes an attribute in one write.
    ssize_t written;
    do written = ::write(fd, value.constData(), size_t(value.size()));
    while (written < 0 && errno == EINTR);
    // Taken before close, which may change errno. A short write, say 3 of 5 bytes, gives EIO; the
    // rest is not sent, since a second write would count as a new value.
    const int code = written < 0 ? errno : (written == value.size() ? 0 : EIO);
    ::close(fd);
    return code;
}

std::optional<QStringList> DeviceTree::usbDeviceProducts() {
    const QDir devices(root() + QStringLiteral("/bus/usb/devices"));
    if (!devices.exists() || !devices.isReadable()) return std::nullopt;
    QStringList products;
    // Links are kept here, unlike in walk, because the folders under bus/usb/devices are links
    // into the device tree.
    for (const QString& name : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = devices.filePath(name);
        // The same folder also lists the interfaces of each device, which have another DEVTYPE.
        if (deviceTypeOf(path) != QLatin1String("usb_device")) continue;
        const QString product = attributeText(path, "product");
        if (!product.isEmpty()) products.append(product);
    }
    return products;
}

quint32 DeviceTree::open(const QString& path) {
    if (path.isEmpty()) return 0;
    QMutexLocker lock(&g_mutex);
    while (g_nextHandle == 0 || g_handles.contains(g_nextHandle)) ++g_nextHandle;
    // The loop above matters once the counter wraps past 4294967295: it steps over 0, which means
    // none, and over numbers still in use.
    const quint32 handle = g_nextHandle++;
    // Opening one path twice gives two handles, each with its own count.
    g_handles.insert(handle, Handle{path, 1});
    return handle;
}

void DeviceTree::retain(quint32 handle) {
    QMutexLocker lock(&g_mutex);
    const auto it = g_handles.find(handle);
    if (it != g_handles.end()) ++it->references;
}

void DeviceTree::release(quint32 handle) {
    QMutexLocker lock(&g_mutex);
    const auto it = g_handles.find(handle);
    // The last release forgets the handle; an unknown one is ignored.
    if (it != g_handles.end() && --it->references <= 0) g_handles.erase(it);
}

QString DeviceTree::pathOf(quint32 handle) {
    QMutexLocker lock(&g_mutex);
    return g_handles.value(handle).path;
}

}  // namespace nk
