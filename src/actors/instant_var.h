// Named scratch values of one object: an ordered map from a 32-bit key to an 8-byte value.
// Every render object embeds one, and so does the game state; the meaning of the keys
// belongs to their users.
#pragma once

#include <cstdint>
#include <map>

class CInstantVar {
public:
    CInstantVar() = default;
    virtual ~CInstantVar() = default;

    void Clear() { m_values.clear(); }

private:
    std::map<std::int32_t, std::int64_t> m_values;
};
