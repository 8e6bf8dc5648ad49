/*
 * Looks up a key; on a miss the caller's value stays untouched.
 */
#include "actors/instant_var.h"

bool CInstantVar::Get(std::int32_t key, std::int64_t& value) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return false;
    }
    value = it->second;
    return true;
}
