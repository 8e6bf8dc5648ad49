// A file name lower-cased over A-Z with its 32-bit hash: the key of archive
// entries and of cached resources.
#pragma once

#include <cstddef>

#include "platform/win32/win_types.h"

class CNameKey {
public:
    // Longest name a key holds, without its terminating zero.
    static constexpr std::size_t kMaxLength = 251;

    CNameKey() { Clear(); }
    explicit CNameKey(const char* name) { Set(name); }

    // Copies and lower-cases the name and computes its hash. A null name or one
    // longer than kMaxLength leaves the key empty and returns false.
    bool Set(const char* name);
    bool Set(const char* name, std::size_t length);
    void Clear();

    DWORD GetHash() const { return m_hash; }
    const char* GetText() const { return m_text; }

    // DJB hash (h * 33 + byte) over the bytes taken as signed 8-bit values.
    static DWORD Hash(const char* text);

    // Hash first (unsigned), then the texts as unsigned bytes.
    static bool Less(const CNameKey& a, const CNameKey& b);

    bool operator==(const CNameKey& other) const;
    bool operator<(const CNameKey& other) const { return Less(*this, other); }

private:
    DWORD m_hash;
    char m_text[kMaxLength + 1];
};

// Lower-cases A-Z in place (bytes 0x80 and above are left alone).
void LowerCaseAscii(char* text);
