// A growing array of plain records whose appended room is left as it is: the caller writes
// every record it takes. clear() keeps the storage for the next batch.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace platform::d3d {

template <class T> class AppendBuffer {
    static_assert(std::is_trivially_copyable_v<T>, "records are moved with memcpy");

public:
    // Room for `count` more records at the end; valid until the next Append.
    T* Append(std::size_t count) {
        if (m_size + count > m_capacity) {
            Grow(m_size + count);
        }
        T* at = m_data.get() + m_size;
        m_size += count;
        return at;
    }
    void clear() { m_size = 0; }
    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    const T* data() const { return m_data.get(); }

private:
    void Grow(std::size_t needed) {
        const std::size_t capacity = std::max(needed, m_capacity * 2);
        std::unique_ptr<T[]> data(new T[capacity]);
        if (m_size > 0) {
            std::memcpy(data.get(), m_data.get(), m_size * sizeof(T));
        }
        m_data = std::move(data);
        m_capacity = capacity;
    }

    std::unique_ptr<T[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace platform::d3d
