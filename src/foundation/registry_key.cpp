/*
 * Wraps one registry handle: Create or Open fills it, the value methods return false while there
 * is none, and Close or the destructor gives it back.
 */
#include "foundation/registry_key.h"

CRegistryKey::~CRegistryKey() { Close(); }

bool CRegistryKey::Create(HKEY root, const char* subKey) {
    // The call below overwrites m_key, so a handle still held would be lost.
    Close();
    DWORD disposition = 0;
    // Opens the key when it exists already; disposition would tell the two cases apart but is not
    // used.
    return RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_key,
                           &disposition) == ERROR_SUCCESS;
}

bool CRegistryKey::Open(HKEY root, const char* subKey) {
    Close();
    return RegOpenKeyExA(root, subKey, 0, KEY_ALL_ACCESS, &m_key) == ERROR_SUCCESS;
}

void CRegistryKey::Close() {
    if (m_key != nullptr) {
        RegCloseKey(m_key);
        m_key = nullptr;
    }
}

bool CRegistryKey::Query(const char* name, DWORD expectedType, void* buffer, DWORD size) const {
    if (m_key == nullptr) {
        return false;
    }
    DWORD type = 0;
    // The type is compared after the read, so a value of another type may already have filled the
    // buffer when this returns false.
    return RegQueryValueExA(m_key, name, nullptr, &type, static_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
           type == expectedType;
}

bool CRegistryKey::QuerySize(const char* name, DWORD& size) const {
    if (m_key == nullptr) {
        return false;
    }
    DWORD type = 0;
    size = 0;
    // With no buffer the call only reports the size of the data in bytes.
    return RegQueryValueExA(m_key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

bool CRegistryKey::Set(const char* name, DWORD type, const void* data, DWORD size) {
    if (m_key == nullptr) {
        return false;
    }
    return RegSetValueExA(m_key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}
