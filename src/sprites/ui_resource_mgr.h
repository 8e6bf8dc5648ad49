// The sprite-path builder singleton. The builders read nothing of their own object; they
// come with the game state's name tables.
#pragma once

class CUIResourceMgr {
public:
    CUIResourceMgr();
    virtual ~CUIResourceMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CUIResourceMgr* GetInstance();

    bool IsOk() const { return m_ok; }

private:
    bool m_ok = false;
};
