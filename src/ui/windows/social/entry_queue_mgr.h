// The battleground entry-queue manager singleton. Its list is filled by the entry-queue
// script in the main Lua state, which comes with the game state's Lua host.
#pragma once

class CEntryQueueMgr {
public:
    CEntryQueueMgr();
    virtual ~CEntryQueueMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CEntryQueueMgr* GetInstance();

    bool IsOk() const { return m_ok; }

private:
    bool m_ok = false;
};
