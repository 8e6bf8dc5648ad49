// The mail system singleton. Its mail lists come with the mail windows and packets.
#pragma once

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

private:
    bool m_valid = false;
};
