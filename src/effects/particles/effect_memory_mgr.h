// The particle memory pools' manager: created right after the effect manager and
// released right before it. The pools themselves come with the particle effects.
#pragma once

class CEffectMemoryMgr {
public:
    CEffectMemoryMgr();
    virtual ~CEffectMemoryMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CEffectMemoryMgr* GetInstance();

    bool IsOk() const { return m_ready; }

private:
    bool m_ready = false;
};
