#pragma once
// One entry of the device tree (nk::DeviceTree, sysfs): its class (the
// subsystem), name, path and properties, a query for every entry of a class,
// and whether an attached USB device has the same name. The wrapper holds one
// reference on its handle from creation to destruction. The string
// properties may be read and set from any thread; the queries block on sysfs.

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class MyObjectService {
public:
    // Stores the handle and takes a reference on it.
    explicit MyObjectService(quint32 objectID);
    static std::unique_ptr<MyObjectService> initWithObejctServiceID(quint32 objectID);
    ~MyObjectService();
    MyObjectService(const MyObjectService&) = delete;
    MyObjectService& operator=(const MyObjectService&) = delete;

    quint32 objectID() const { return m_objectID; }

    // Read from the tree; null when the entry cannot be read. The name is cut
    // to 127 bytes of UTF-8 and the path to 511, on a character boundary.
    QString objectServiceClass() const;
    QString objectServiceName() const;
    QString objectServicePath() const;
    quint64 objectServiceRegistryEntryID() const;  // 0 when unreadable
    std::optional<QVariantMap> objectServiceGetCFProperties() const;
    // Logs "getProperty <handle>, <key>"; an invalid QVariant when absent.
    QVariant getProperty(const QString& key) const;
    // Logs the key and value, writes the attribute, logs the result code and
    // answers it: 0 on success, else an errno value.
    int setProperty(const QVariant& value, const QString& key);

    // Every entry whose class (subsystem) or device type equals the name;
    // every entry for an empty name; nothing when the tree cannot be read.
    static std::optional<std::vector<std::unique_ptr<MyObjectService>>> getServicesByOSMetaClass(
        const QString& className);
    // 1 when an attached USB device has this entry's name (mObjectName, else
    // the tree's name), 0 when none has, -1 when USB devices cannot be listed.
    int isServiceNameIsUSBDevice() const;

    QString mObjectClass() const;
    void setMObjectClass(const QString& value);
    QString mObjectName() const;
    void setMObjectName(const QString& value);
    QString mObjectPath() const;
    void setMObjectPath(const QString& value);

private:
    QString entryPath() const;
    // The string properties under the wrapper's lock.
    QString locked(const QString& field) const;
    void store(QString& field, const QString& value);

    const quint32 m_objectID;
    mutable std::mutex m_mutex;
    QString m_objectClass;
    QString m_objectName;
    QString m_objectPath;
};
