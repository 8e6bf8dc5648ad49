#include "ui/windows/social/entry_queue_mgr.h"

#include "foundation/singleton_instance.h"
#include "modes/game/game_mode_requests.h"

namespace {

constexpr std::uint16_t kStatusRequestPacket = 0x90A;

CEntryQueueMgr* g_instance = nullptr;

} // namespace

CEntryQueueMgr::CEntryQueueMgr() : m_ok(true) {}

CEntryQueueMgr::~CEntryQueueMgr() = default;

bool CEntryQueueMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CEntryQueueMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CEntryQueueMgr* CEntryQueueMgr::GetInstance() { return g_instance; }

const SEntryQueueRecord* CEntryQueueMgr::GetSelectedQueue() const {
    return m_selected >= 0 && m_selected < static_cast<int>(m_queues.size()) ? &m_queues[m_selected] : nullptr;
}

bool CEntryQueueMgr::SelectQueueById(std::int32_t id) {
    for (std::size_t i = 0; i < m_queues.size(); ++i) {
        if (m_queues[i].id == id) {
            m_selected = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

void CEntryQueueMgr::SetFirstName(const std::string& name) { m_firstName = name.substr(0, kNameSize - 1); }

void CEntryQueueMgr::SetSecondName(const std::string& name) { m_secondName = name.substr(0, kNameSize - 1); }

bool CEntryQueueMgr::SendStatusRequest() const {
    const SEntryQueueRecord* selected = GetSelectedQueue();
    if (selected == nullptr) {
        return false;
    }
    CByteWriter request = gamereq::Request(kStatusRequestPacket);
    gamereq::TextField(request, selected->name.c_str(), kNameSize);
    gamereq::SendFixed(request);
    return true;
}
