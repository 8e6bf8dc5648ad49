/*
 * Sends name requests one at a time without repeating one still in flight. An id waits in
 * m_requestQueue, mirrored in m_queued to reject duplicates; SendNext sends the first usable one
 * and records it in m_pendingRequests. It blocks a repeat there until RemovePending or Clear drops
 * it, or kPendingLifetimeMs passes.
 */
#include "actors/name_request_queue.h"

#include <algorithm>

#include "net/tes_connection.h"
#include "platform/win32/win_time.h"

namespace {

constexpr int kRequestLength = 6;

// Both numbers go out low byte first, so id 0x01020304 is sent as 04 03 02 01.
void SendNameRequest(std::uint16_t packetId, std::uint32_t id) {
    std::uint8_t packet[kRequestLength] = {
        static_cast<std::uint8_t>(packetId & 0xFF),   static_cast<std::uint8_t>(packetId >> 8),
        static_cast<std::uint8_t>(id & 0xFF),         static_cast<std::uint8_t>((id >> 8) & 0xFF),
        static_cast<std::uint8_t>((id >> 16) & 0xFF), static_cast<std::uint8_t>(id >> 24),
    };
    GetConnection().Send(kRequestLength, packet);
}

} // namespace

void CNameRequestQueue::RequestName(std::uint32_t id) {
    if (m_queued.insert(id).second) {
        m_requestQueue.push_back(id);
    }
}

void CNameRequestQueue::ExpireRequests(DWORD now) {
    // Requests are appended in time order, so only the front needs looking at.
    while (!m_pendingRequests.empty() && now - m_pendingRequests.front().sentTime >= kPendingLifetimeMs) {
        m_pendingRequests.pop_front();
    }
}

std::uint32_t CNameRequestQueue::PickNextRequest(const std::function<bool(std::uint32_t)>& wanted) {
    while (!m_requestQueue.empty()) {
        const std::uint32_t id = m_requestQueue.front();
        m_requestQueue.pop_front();
        m_queued.erase(id);
        // Ids that fail the test are dropped, not put back; they need a new RequestName. Zero
        // means nothing was found, so id 0 is not sent.
        if (wanted(id) && !IsPending(id)) {
            return id;
        }
    }
    return 0;
}

void CNameRequestQueue::SendNext(std::uint16_t packetId, const std::function<bool(std::uint32_t)>& wanted) {
    ExpireRequests(timeGetTime());
    const std::uint32_t id = PickNextRequest(wanted);
    if (id == 0) {
        return;
    }
    SendNameRequest(packetId, id);
    // Appending at the back keeps the oldest request in front, which ExpireRequests relies on.
    m_pendingRequests.push_back({id, timeGetTime()});
}

bool CNameRequestQueue::IsPending(std::uint32_t id) const {
    return std::any_of(m_pendingRequests.begin(), m_pendingRequests.end(),
                       [id](const PendingNameRequest& request) { return request.id == id; });
}

void CNameRequestQueue::RemovePending(std::uint32_t id) {
    auto it = std::find_if(m_pendingRequests.begin(), m_pendingRequests.end(),
                           [id](const PendingNameRequest& request) { return request.id == id; });
    if (it != m_pendingRequests.end()) {
        m_pendingRequests.erase(it);
    }
}

void CNameRequestQueue::Clear() {
    m_requestQueue.clear();
    m_queued.clear();
    m_pendingRequests.clear();
}
