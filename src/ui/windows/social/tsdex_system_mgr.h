// The mail system singleton. Its mail lists come with the mail windows and packets.
#pragma once

#include <cstdint>

class CTsdexSystemMgr {
public:
    CTsdexSystemMgr();
    virtual ~CTsdexSystemMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CTsdexSystemMgr* GetInstance();

    bool IsOk() const { return m_valid; }

    // Value 2 of the last start of status 824.
    std::uint32_t m_status824Value = 0;

private:
    bool m_valid = false;
};
