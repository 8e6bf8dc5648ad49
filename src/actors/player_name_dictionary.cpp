/*
 * Answers name lookups at once from a map and fills its gaps in the background. A lookup that
 * finds no name, or a stale one, queues the id; Update passes the queue on, and Insert stores the
 * name and takes the id off the pending list. CreateInstance must run before GetPlayerName can
 * give anything but an empty string.
 */
#include "actors/player_name_dictionary.h"

#include "foundation/singleton_instance.h"
#include "locale/msg_str.h"
#include "platform/win32/win_time.h"

namespace {

CPlayerNameDictionary* g_instance = nullptr;

constexpr int kMsgNameNotKnown = 581;

} // namespace

CPlayerNameDictionary::CPlayerNameDictionary() : isValid(true) {}

CPlayerNameDictionary::~CPlayerNameDictionary() = default;

bool CPlayerNameDictionary::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CPlayerNameDictionary::DestroyInstance() { DestroySingletonInstance(g_instance); }

CPlayerNameDictionary* CPlayerNameDictionary::GetInstance() { return g_instance; }

void CPlayerNameDictionary::Insert(std::uint32_t id, const std::string& name) {
    // Renewing a name already held needs no room, so a full map drops an entry only for a new id.
    if (entries.size() >= kMaxEntries && entries.count(id) == 0) {
        DropOldestEntry();
    }
    PlayerNameEntry& entry = entries[id];
    entry.name = name;
    entry.stamp = timeGetTime();
    m_requests.RemovePending(id);
}

std::string CPlayerNameDictionary::GetName(std::uint32_t id) {
    auto it = entries.find(id);
    if (it == entries.end()) {
        RequestName(id);
        return MsgStr(kMsgNameNotKnown);
    }
    if (it->second.IsStale(timeGetTime())) {
        RequestName(id);
    }
    // A stale name is still returned while its renewal is queued.
    return it->second.name;
}

void CPlayerNameDictionary::Clear() {
    entries.clear();
    m_requests.Clear();
}

void CPlayerNameDictionary::Update() {
    const DWORD now = timeGetTime();
    m_requests.SendNext(kPlayerNameRequestPacket, [this, now](std::uint32_t id) {
        auto it = entries.find(id);
        return it == entries.end() || it->second.IsStale(now);
    });
}

void CPlayerNameDictionary::DropOldestEntry() {
    const DWORD now = timeGetTime();
    auto oldest = entries.end();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Compares ages rather than stamps, so the order survives the timer's wrap: at time 100, a
        // stamp of 4294967196 has age 200 and is older than a stamp of 50.
        if (oldest == entries.end() || now - it->second.stamp > now - oldest->second.stamp) {
            oldest = it;
        }
    }
    if (oldest != entries.end()) {
        entries.erase(oldest);
    }
}

std::string GetPlayerName(std::uint32_t id) { return g_instance != nullptr ? g_instance->GetName(id) : std::string(); }
