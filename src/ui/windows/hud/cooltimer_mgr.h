// The cool-time gauge manager singleton. Its gauges and primitive lists come with the
// renderer's primitives and the gauge windows.
#pragma once

class CCooltimerMgr {
public:
    CCooltimerMgr();
    virtual ~CCooltimerMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CCooltimerMgr* GetInstance();

    bool IsOk() const { return m_ready; }

private:
    bool m_ready = false;
};
