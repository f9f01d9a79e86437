#include "UserDefaults.h"

#include "Log.h"
#include "TestReset.h"
#include "XdgFolders.h"

#include <QSettings>

namespace nk {

// Keys are stored as written; QSettings would read "/" as a group separator,
// which none of our keys use.
UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    static const bool resettable =
        (addTestReset("UserDefaults", TestResetKind::Singleton, [] { defaults.resetForTests(); }), true);
    (void)resettable;
    return defaults;
}

UserDefaults::UserDefaults() { open(); }
UserDefaults::~UserDefaults() = default;

void UserDefaults::open() {
    xdg::ensureFolder(xdg::configHome());
    m_settings = std::make_unique<QSettings>(xdg::configHome() + QStringLiteral("/netkorvel.conf"),
                                             QSettings::IniFormat);
}

bool UserDefaults::contains(const QString& key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !key.isEmpty() && m_settings->contains(key);
}

QString UserDefaults::stringForKey(const QString& key) const { return valueForKey(key).toString(); }

QVariant UserDefaults::valueForKey(const QString& key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (key.isEmpty()) return {};
    return m_settings->value(key);
}

void UserDefaults::setString(const QString& key, const QString& value) { setValue(key, value); }

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (key.isEmpty()) return;
    m_settings->setValue(key, value);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        nk::log::write(QStringLiteral("UserDefaults: could not write %1").arg(m_settings->fileName()));
}

void UserDefaults::remove(const QString& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (key.isEmpty()) return;
    m_settings->remove(key);
    m_settings->sync();
}

QStringList UserDefaults::allKeys() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings->allKeys();
}

QString UserDefaults::filePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings->fileName();
}

void UserDefaults::resetForTests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings->clear();
    m_settings->sync();
    open();
    m_settings->clear();
    m_settings->sync();
}

}  // namespace nk
