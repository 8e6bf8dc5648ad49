// Holds one open registry key and reads and writes its values.
#pragma once

#include "platform/win32/win_registry.h"

class CRegistryKey {
public:
    CRegistryKey() = default;
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Create or open the key (closing one held before).
    bool Create(HKEY root, const char* subKey);
    bool Open(HKEY root, const char* subKey);
    void Close();

    // True when the value exists, has the expected type and fits into `size` bytes.
    bool Query(const char* name, DWORD expectedType, void* buffer, DWORD size) const;
    bool QuerySize(const char* name, DWORD& size) const;
    bool Set(const char* name, DWORD type, const void* data, DWORD size);

    HKEY GetKey() const { return m_key; }

private:
    HKEY m_key = nullptr;
};
