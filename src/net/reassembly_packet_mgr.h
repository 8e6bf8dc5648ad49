// The singleton that owns the packet-id key; created at start-up among the other managers.
#pragma once

class CReassemblyPacketMgr {
public:
    // Creates the manager and its key; false when it exists already or either cannot be made.
    static bool CreateInstance();
    // Destroys the key and the manager; nothing when there is no manager.
    static void DestroyInstance();

    ~CReassemblyPacketMgr();

    // True when the key was created with the manager.
    bool m_ok = false;
};
