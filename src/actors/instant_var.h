// Named scratch values of one object: an ordered map from a 32-bit key to an 8-byte value.
// Every render object embeds one, and so does the game state; the meaning of the keys
// belongs to their users.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

class CInstantVar {
public:
    CInstantVar() = default;
    virtual ~CInstantVar() = default;

    void Clear() { m_values.clear(); }

    void Set(std::int32_t key, std::int64_t value) { m_values[key] = value; }
    // False, leaving `value` alone, when the key holds nothing.
    bool Get(std::int32_t key, std::int64_t& value) const;
    void Erase(std::int32_t key) { m_values.erase(key); }
    std::size_t GetCount() const { return m_values.size(); }

private:
    std::map<std::int32_t, std::int64_t> m_values;
};
