#include "MyObjectService.h"

#include "platform/DeviceTree.h"
#include "platform/Log.h"

#include <QFileInfo>

#include <cerrno>

namespace {

constexpr qsizetype kNameLimit = 127;
constexpr qsizetype kPathLimit = 511;

// The longest prefix of the text whose UTF-8 form fits in `limit` bytes.
QString cutToUtf8(const QString& text, qsizetype limit) {
    if (text.isNull()) return text;
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= limit) return text;
    qsizetype end = limit;
    while (end > 0 && (uchar(utf8.at(end)) & 0xC0) == 0x80) --end;  // a continuation byte starts no character
    return QString::fromUtf8(utf8.left(end));
}

}  // namespace

MyObjectService::MyObjectService(quint32 objectID) : m_objectID(objectID) { nk::DeviceTree::retain(objectID); }

std::unique_ptr<MyObjectService> MyObjectService::initWithObejctServiceID(quint32 objectID) {
    return std::make_unique<MyObjectService>(objectID);
}

MyObjectService::~MyObjectService() { nk::DeviceTree::release(m_objectID); }

QString MyObjectService::entryPath() const {
    const QString path = nk::DeviceTree::pathOf(m_objectID);
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

QString MyObjectService::objectServiceClass() const {
    const QString path = entryPath();
    return path.isEmpty() ? QString() : nk::DeviceTree::subsystemOf(path);
}

QString MyObjectService::objectServiceName() const {
    const QString path = entryPath();
    return path.isEmpty() ? QString() : cutToUtf8(nk::DeviceTree::nameOf(path), kNameLimit);
}

QString MyObjectService::objectServicePath() const { return cutToUtf8(entryPath(), kPathLimit); }

quint64 MyObjectService::objectServiceRegistryEntryID() const {
    const QString path = entryPath();
    return path.isEmpty() ? 0 : nk::DeviceTree::entryIdOf(path);
}

std::optional<QVariantMap> MyObjectService::objectServiceGetCFProperties() const {
    const QString path = entryPath();
    if (path.isEmpty()) return std::nullopt;
    return nk::DeviceTree::propertiesOf(path);
}

QVariant MyObjectService::getProperty(const QString& key) const {
    nk::log::write(QStringLiteral("getProperty %1, %2").arg(m_objectID).arg(key));
    const auto properties = objectServiceGetCFProperties();
    return properties ? properties->value(key) : QVariant();
}

int MyObjectService::setProperty(const QVariant& value, const QString& key) {
    nk::log::write(QStringLiteral("setProperty %1 %2").arg(key, value.toString()));
    const QString path = entryPath();
    const int code = path.isEmpty() ? ENOENT : nk::DeviceTree::writeAttribute(path, key, value.toString().toUtf8());
    nk::log::write(QStringLiteral("setProperty kern_return_t %1").arg(code));
    return code;
}

std::optional<std::vector<std::unique_ptr<MyObjectService>>> MyObjectService::getServicesByOSMetaClass(
    const QString& className) {
    const auto entries = nk::DeviceTree::entries();
    if (!entries) return std::nullopt;
    std::vector<std::unique_ptr<MyObjectService>> services;
    for (const QString& path : *entries) {
        const QString subsystem = nk::DeviceTree::subsystemOf(path);
        // A device type is a kind within its subsystem ("usb_device" within
        // "usb"), so asking for the subsystem takes its every type.
        if (!className.isEmpty() && subsystem != className && nk::DeviceTree::deviceTypeOf(path) != className)
            continue;
        const quint32 handle = nk::DeviceTree::open(path);
        auto service = std::make_unique<MyObjectService>(handle);
        nk::DeviceTree::release(handle);  // the wrapper holds its own reference
        service->setMObjectClass(subsystem);
        service->setMObjectName(service->objectServiceName());
        service->setMObjectPath(service->objectServicePath());
        services.push_back(std::move(service));
    }
    return services;
}

int MyObjectService::isServiceNameIsUSBDevice() const {
    QString name = mObjectName();
    if (name.isEmpty()) name = objectServiceName();
    const auto products = nk::DeviceTree::usbDeviceProducts();
    if (!products) return -1;
    return !name.isEmpty() && products->contains(name) ? 1 : 0;
}

QString MyObjectService::locked(const QString& field) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return field;
}

void MyObjectService::store(QString& field, const QString& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    field = value;
}

QString MyObjectService::mObjectClass() const { return locked(m_objectClass); }
void MyObjectService::setMObjectClass(const QString& value) { store(m_objectClass, value); }
QString MyObjectService::mObjectName() const { return locked(m_objectName); }
void MyObjectService::setMObjectName(const QString& value) { store(m_objectName, value); }
QString MyObjectService::mObjectPath() const { return locked(m_objectPath); }
void MyObjectService::setMObjectPath(const QString& value) { store(m_objectPath, value); }
