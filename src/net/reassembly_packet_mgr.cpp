/*
 * Holds the single manager behind a file-local pointer and ties the packet-id key's lifetime to it
 * through m_ok.
 */
#include "net/reassembly_packet_mgr.h"

#include <new>

#include "net/packet_id_key.h"

namespace {
CReassemblyPacketMgr* g_reassemblyPacketMgr = nullptr;
}

bool CReassemblyPacketMgr::CreateInstance() {
    if (g_reassemblyPacketMgr != nullptr) {
        return false;
    }
    CReassemblyPacketMgr* mgr = new (std::nothrow) CReassemblyPacketMgr;
    if (mgr == nullptr) {
        return false;
    }
    mgr->m_ok = CPacketIdKey::Create();
    // Set before the result is checked because DestroyInstance deletes through this pointer; with
    // m_ok false the destructor leaves the key alone.
    g_reassemblyPacketMgr = mgr;
    if (mgr->m_ok) {
        return true;
    }
    DestroyInstance();
    return false;
}

void CReassemblyPacketMgr::DestroyInstance() {
    delete g_reassemblyPacketMgr;
    g_reassemblyPacketMgr = nullptr;
}

// A key that existed before the manager is not the manager's to destroy.
CReassemblyPacketMgr::~CReassemblyPacketMgr() {
    if (m_ok) {
        CPacketIdKey::Destroy();
    }
}
