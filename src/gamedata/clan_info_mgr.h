// The clan store: the one clan the player belongs to, filled by the clan packets.
#pragma once

class CClanInfoMgr {
public:
    CClanInfoMgr();
    virtual ~CClanInfoMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CClanInfoMgr* GetInstance();

    bool IsOk() const { return m_valid; }

private:
    bool m_valid = false;
};
