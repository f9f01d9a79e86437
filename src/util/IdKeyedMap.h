#pragma once
// A map from a signed 64-bit id to a value that walks its ids in the order
// they were first inserted (a later insert under the same id keeps its
// place). One id is watched (0 until watch() names another): its value is
// kept at hand, so the question "what is the value of that id" costs no
// lookup.
//
// Where ids are handed out as text, the text is the decimal form "%lld"
// writes (keys(), and the text overloads, which know only those forms: "07"
// or "+7" names no id). Not thread-safe; one owner.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace nk {

// The decimal text "%lld" writes (ValueConversions.cpp).
QString decimalText(qint64 value);

template <class Value>
class IdKeyedMap {
public:
    void insert(qint64 id, const Value& value) {
        auto it = m_values.find(id);
        if (it == m_values.end()) {
            m_ids.append(id);
            m_values.insert(id, value);
        } else {
            *it = value;
        }
        if (id == m_watchedID) m_watched = value;
    }
    bool remove(qint64 id) {
        if (!m_values.remove(id)) return false;
        m_ids.removeOne(id);
        if (id == m_watchedID) m_watched = Value();
        return true;
    }
    bool contains(qint64 id) const { return m_values.contains(id); }
    Value value(qint64 id, const Value& fallback = Value()) const { return m_values.value(id, fallback); }
    // The stored value, or null; valid until the next insert or remove.
    const Value* find(qint64 id) const {
        const auto it = m_values.constFind(id);
        return it == m_values.cend() ? nullptr : &*it;
    }

    // Keeps the value of `id` at hand from now on.
    void watch(qint64 id) {
        m_watchedID = id;
        m_watched = m_values.value(id);
    }
    // The watched id's value; the empty value when it has none.
    const Value& watched() const { return m_watched; }

    // The text forms.
    void insert(const QString& id, const Value& value) {
        qint64 number = 0;
        if (idOf(id, &number)) insert(number, value);
    }
    bool remove(const QString& id) {
        qint64 number = 0;
        return idOf(id, &number) && remove(number);
    }
    bool contains(const QString& id) const {
        qint64 number = 0;
        return idOf(id, &number) && contains(number);
    }
    Value value(const QString& id, const Value& fallback = Value()) const {
        qint64 number = 0;
        return idOf(id, &number) ? value(number, fallback) : fallback;
    }

    // In insertion order.
    const QList<qint64>& ids() const { return m_ids; }
    QStringList keys() const {
        QStringList texts;
        texts.reserve(m_ids.size());
        for (qint64 id : m_ids) texts.append(decimalText(id));
        return texts;
    }
    qsizetype size() const { return m_ids.size(); }
    bool isEmpty() const { return m_ids.isEmpty(); }
    void clear() {
        m_ids.clear();
        m_values.clear();
        m_watched = Value();
    }

    // The id a decimal text names: only the form "%lld" writes.
    static bool idOf(const QString& text, qint64* id) {
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        if (!ok || decimalText(number) != text) return false;
        *id = number;
        return true;
    }

private:
    QList<qint64> m_ids;
    QHash<qint64, Value> m_values;
    qint64 m_watchedID = 0;
    Value m_watched{};
};

}  // namespace nk
