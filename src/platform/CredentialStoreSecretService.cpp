// CredentialBackend on the desktop's Secret Service (libsecret), guarded so
// that it never starts a bus or a keyring and never prompts. Blocks on
// D-Bus; runs on the credential store's queue only.

#include "platform/CredentialStore.h"
#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QUuid>
#include <QtGlobal>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace nk {

namespace {

// Bounds the owner question only: a silent bus costs half a second and then counts as no service.
// The libsecret calls below get neither a timeout nor a cancellable.
constexpr int kBusCheckTimeoutMs = 500;
// The schema name and the attribute name are part of what a search matches, so changing either
// leaves secrets stored earlier unfound.
constexpr char kSchemaName[] = "org.netkorvel.Credential";
constexpr char kKeyAttribute[] = "key";

// True when the Secret Service runs now; an activatable but idle service
// counts as absent, since activating it may start a keyring that prompts.
bool secretServiceHasOwner() {
    const QString address = existingSessionBusAddress();
    if (address.isEmpty()) return false;
    // Qt keeps connections by name; a fresh name gives a connection of its own, so closing it
    // disturbs no other user of the bus.
    const QString name = QStringLiteral("nk-credentials-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool owned = false;
    {
        // The inner block ends this object before disconnectFromBus, because the connection closes
        // only once no QDBusConnection refers to it.
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        if (bus.isConnected()) {
            QDBusMessage ask = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
            ask << QStringLiteral("org.freedesktop.secrets");
            const QDBusReply<bool> reply = bus.call(ask, QDBus::Block, kBusCheckTimeoutMs);
            // A timeout or an error gives an invalid reply, which counts as no owner.
            owned = reply.isValid() && reply.value();
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return owned;
}

// Built on the first call and kept for the whole run; the null ends the list of attribute names
// and types.
const SecretSchema* schema() {
    static const SecretSchema* made =
        secret_schema_new(kSchemaName, SECRET_SCHEMA_NONE, kKeyAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr);
    return made;
}

// Frees the error on every return path. The pointer must start null, as GLib requires of an error
// passed in, so each call gets a fresh holder.
class GErrorHolder {
public:
    ~GErrorHolder() {
        if (error) g_error_free(error);
    }
    GError* error = nullptr;
};

// Has no lock around m_service and relies on being called from one queue.
class SecretServiceBackend final : public CredentialBackend {
public:
    ~SecretServiceBackend() override {
        if (m_service) g_object_unref(m_service);
    }

    std::optional<QString> lookup(const QString& key) override {
        SecretService* service = unlockedService();
        if (!service) return std::nullopt;
        GHashTable* attributes = attributesFor(key);
        GErrorHolder failed;
        // Without SECRET_SEARCH_UNLOCK a locked item stays locked: no prompt.
        GList* items = secret_service_search_sync(
            service, schema(), attributes, static_cast<SecretSearchFlags>(SECRET_SEARCH_LOAD_SECRETS), nullptr,
            &failed.error);
        g_hash_table_unref(attributes);
        std::optional<QString> found;
        // Stops at the first item that yields text; an item without a loaded secret is passed
        // over.
        for (GList* at = items; at && !found; at = at->next) {
            SecretValue* value = secret_item_get_secret(SECRET_ITEM(at->data));
            if (!value) continue;
            // The text belongs to the value and is null when the content is not plain text, so it
            // is copied before the value is released.
            const gchar* text = secret_value_get_text(value);
            if (text) found = QString::fromUtf8(text);
            secret_value_unref(value);
        }
        // Releases each item as well as the list; an empty list is a null pointer and needs no
        // check.
        g_list_free_full(items, g_object_unref);
        return found;
    }

    bool store(const QString& key, const QString& secret) override {
        SecretService* service = unlockedService();
        if (!service) return false;
        GHashTable* attributes = attributesFor(key);
        const QByteArray text = secret.toUtf8();
        // The length is in UTF-8 bytes, not characters: "é" counts as 2.
        SecretValue* value = secret_value_new(text.constData(), text.size(), "text/plain");
        const QByteArray label = QStringLiteral("netkorvel: %1").arg(key).toUtf8();
        GErrorHolder failed;
        // An item with the same attributes is updated, so storing a key twice leaves one secret.
        const gboolean stored = secret_service_store_sync(service, schema(), attributes, SECRET_COLLECTION_DEFAULT,
                                                          label.constData(), value, nullptr, &failed.error);
        secret_value_unref(value);
        g_hash_table_unref(attributes);
        return stored;
    }

    bool clear(const QString& key) override {
        SecretService* service = unlockedService();
        if (!service) return false;
        GHashTable* attributes = attributesFor(key);
        GErrorHolder failed;
        // Also false when no item matched, not only on an error.
        const gboolean cleared = secret_service_clear_sync(service, schema(), attributes, nullptr, &failed.error);
        g_hash_table_unref(attributes);
        return cleared;
    }

private:
    // Returns a new table that the caller must unref.
    static GHashTable* attributesFor(const QString& key) {
        const QByteArray text = key.toUtf8();
        return secret_attributes_build(schema(), kKeyAttribute, text.constData(), nullptr);
    }

    // The service when it runs and its default collection is unlocked;
    // null otherwise (a locked collection counts as no service).
    SecretService* unlockedService() {
        // Asked on every call, even with m_service cached, since the keyring may have stopped
        // since the last one.
        if (!secretServiceHasOwner()) return nullptr;
        if (!m_service) {
            GErrorHolder failed;
            m_service = secret_service_get_sync(
                static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION | SECRET_SERVICE_LOAD_COLLECTIONS),
                nullptr, &failed.error);
            // A failure leaves m_service null, so the next call tries again.
            if (!m_service) return nullptr;
        }
        GErrorHolder failed;
        SecretCollection* collection = secret_collection_for_alias_sync(
            m_service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &failed.error);
        if (!collection) return nullptr;
        const bool locked = secret_collection_get_locked(collection);
        g_object_unref(collection);
        // The pointer is borrowed: m_service keeps the reference and callers must not unref it.
        return locked ? nullptr : m_service;
    }

    SecretService* m_service = nullptr;
};

}  // namespace

std::shared_ptr<CredentialBackend> makeSecretServiceBackend() { return std::make_shared<SecretServiceBackend>(); }

}  // namespace nk
