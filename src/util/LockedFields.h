#pragma once
// Fields read and written whole under one mutex, so that a getter never sees
// a value half written by another thread. A record keeps one LockedFields
// member and writes each accessor as one line:
//
//     QString name() const { return m_fields.get(m_name); }
//     void setName(const QString& value) { m_fields.set(m_name, value); }
//
// Each call is indivisible on its own; a reader of two fields may see them
// from two different writes.

#include <mutex>
#include <utility>

namespace nk {

class LockedFields {
public:
    template <class T>
    T get(const T& field) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return field;
    }
    template <class T, class V>
    void set(T& field, V&& value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        field = std::forward<V>(value);
    }
    // Runs `change` under the mutex: an update that reads and writes.
    template <class F>
    void change(F&& change) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::forward<F>(change)();
    }

private:
    mutable std::mutex m_mutex;
};

}  // namespace nk
