#pragma once
// A map from text to a value that walks its keys in the order they were
// first inserted (a later insert under the same key keeps its place), so
// "the first of several" is stable. Not thread-safe; one owner.

#include <QHash>
#include <QString>
#include <QStringList>

namespace nk {

template <class Value>
class InsertionOrderedMap {
public:
    void insert(const QString& key, const Value& value) {
        if (!m_values.contains(key)) m_keys.append(key);
        m_values.insert(key, value);
    }
    bool remove(const QString& key) {
        if (!m_values.remove(key)) return false;
        m_keys.removeOne(key);
        return true;
    }
    bool contains(const QString& key) const { return m_values.contains(key); }
    Value value(const QString& key, const Value& fallback = Value()) const { return m_values.value(key, fallback); }
    // In insertion order.
    QStringList keys() const { return m_keys; }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    void clear() {
        m_keys.clear();
        m_values.clear();
    }

private:
    QStringList m_keys;
    QHash<QString, Value> m_values;
};

}  // namespace nk
