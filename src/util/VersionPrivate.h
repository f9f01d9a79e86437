#pragma once
// Collection access that never fails: reading outside a list answers the
// null element, and adding, inserting or replacing a null object, or storing
// under a null key, does nothing. The containers' own accessors keep their
// usual behaviour; call these where a missing value or a stale index can
// occur. Exactly as thread-safe as the one container call each makes.
//
// The null object: an invalid QVariant, a null QString, a null pointer, an
// empty smart pointer or an empty optional. Other element types have none.

#include <QList>
#include <QMap>
#include <QHash>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <type_traits>

namespace nk::detail {

template <typename T>
bool isNullObject(const T& value) {
    if constexpr (std::is_pointer_v<T>) return value == nullptr;
    else return false;
}
inline bool isNullObject(const QVariant& value) { return !value.isValid(); }
inline bool isNullObject(const QString& value) { return value.isNull(); }
template <typename T>
bool isNullObject(const std::shared_ptr<T>& value) { return !value; }
template <typename T>
bool isNullObject(const QSharedPointer<T>& value) { return value.isNull(); }
template <typename T>
bool isNullObject(const std::optional<T>& value) { return !value.has_value(); }

template <typename List>
bool inRange(const List& list, quint64 index) { return index < quint64(list.size()); }

}  // namespace nk::detail

// The element at `index`, or the null (default) element when out of range.
template <typename T>
T add_objectAtIndex(const QList<T>& list, quint64 index) {
    return nk::detail::inRange(list, index) ? list.at(qsizetype(index)) : T();
}

// Element 0, or the null element for an empty list.
template <typename T>
T add_firstObject(const QList<T>& list) { return add_objectAtIndex(list, 0); }

template <typename T, typename U>
void add_addObject(QList<T>& list, const U& object) {
    if (!nk::detail::isNullObject(object)) list.append(object);
}

// Inside the list the object goes before `index`; at or past the end it is
// appended.
template <typename T, typename U>
void add_insertObject(QList<T>& list, const U& object, quint64 index) {
    if (nk::detail::isNullObject(object)) return;
    if (nk::detail::inRange(list, index)) list.insert(qsizetype(index), object);
    else add_addObject(list, object);
}

template <typename T, typename U>
void add_replaceObjectAtIndex(QList<T>& list, quint64 index, const U& object) {
    if (nk::detail::inRange(list, index) && !nk::detail::isNullObject(object)) list[qsizetype(index)] = object;
}

template <typename T>
void add_removeObjectAtIndex(QList<T>& list, quint64 index) {
    if (nk::detail::inRange(list, index)) list.removeAt(qsizetype(index));
}

template <typename T>
void add_removeFirstObject(QList<T>& list) {
    if (!list.isEmpty()) list.removeFirst();
}

template <typename T>
void add_removeLastObject(QList<T>& list) {
    if (!list.isEmpty()) list.removeLast();
}

// Stores only when both the object and the key are not null, so a null
// object never removes an existing entry.
template <typename Map, typename U, typename K>
void add_setObject(Map& map, const U& object, const K& key) {
    if (nk::detail::isNullObject(object) || nk::detail::isNullObject(key)) return;
    map.insert(key, object);
}

template <typename Map, typename K>
void add_removeObjectForKey(Map& map, const K& key) {
    if (!nk::detail::isNullObject(key)) map.remove(key);
}
