#pragma once
// User-defaults stand-in: string keys, string values, written through at once
// to an INI file in the XDG config folder. One instance; main thread in
// practice, but every call is guarded, so any thread may read or write.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <mutex>

class QSettings;

namespace nk {

class UserDefaults {
public:
    static UserDefaults& standard();

    bool contains(const QString& key) const;
    // The empty string when absent.
    QString stringForKey(const QString& key) const;
    QVariant valueForKey(const QString& key) const;
    void setString(const QString& key, const QString& value);
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    QStringList allKeys() const;

    QString filePath() const;

    // Tests: reopen the file under the current XDG_CONFIG_HOME, emptied.
    void resetForTests();

private:
    UserDefaults();
    ~UserDefaults();
    void open();

    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace nk
