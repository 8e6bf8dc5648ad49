/*
 * Turns a file name into a lower-cased text with its hash and compares such keys. Set and Clear
 * change text and hash together, which the comparisons rely on when they look at the hash first.
 */
#include "foundation/name_key.h"

#include <cstring>

#include "platform/win32/ascii_case.h"

bool CNameKey::Set(const char* name) {
    if (name == nullptr) {
        Clear();
        return false;
    }
    return Set(name, std::strlen(name));
}

bool CNameKey::Set(const char* name, std::size_t length) {
    // 251 characters and the terminating zero fill m_text exactly.
    if (name == nullptr || length > kMaxLength) {
        Clear();
        return false;
    }
    std::memcpy(m_text, name, length);
    m_text[length] = '\0';
    LowerCaseAscii(m_text);
    // Hashed after lower-casing, so "A.BMP" and "a.bmp" give equal keys.
    m_hash = Hash(m_text);
    return true;
}

void CNameKey::Clear() {
    m_text[0] = '\0';
    m_hash = Hash(m_text);
}

DWORD CNameKey::Hash(const char* text) {
    DWORD h = 5381;
    for (const char* p = text; *p != '\0'; ++p) {
        // "a" gives 5381 * 33 + 97 = 177670; a byte of 0xE4 adds -28, modulo 2^32.
        h = h * 33 + static_cast<DWORD>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
    }
    return h;
}

bool CNameKey::Less(const CNameKey& a, const CNameKey& b) {
    // Keys sort by hash, so a sorted list of them is not alphabetical.
    if (a.m_hash != b.m_hash) {
        return a.m_hash < b.m_hash;
    }
    return std::strcmp(a.m_text, b.m_text) < 0;
}

bool CNameKey::operator==(const CNameKey& other) const {
    return m_hash == other.m_hash && std::strcmp(m_text, other.m_text) == 0;
}

void LowerCaseAscii(char* text) {
    for (char* p = text; *p != '\0'; ++p) {
        *p = platform::AsciiLower(*p);
    }
}
