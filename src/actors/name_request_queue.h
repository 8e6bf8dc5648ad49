// The request side shared by the actor name cards and the player-name dictionary: ids
// waiting to be asked for, and the requests sent in the last 10,000 ms. At most one
// request leaves per call of SendNext.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_set>

#include "platform/win32/win_types.h"

// A name request that went to the server, and when.
struct PendingNameRequest {
    std::uint32_t id = 0;
    std::uint32_t sentTime = 0;
};

class CNameRequestQueue {
public:
    static constexpr DWORD kPendingLifetimeMs = 10000;

    // Queues the id unless it waits already.
    void RequestName(std::uint32_t id);
    // Drops the oldest sent requests while they are 10,000 ms old or older.
    void ExpireRequests(DWORD now);
    // Takes ids off the queue until one is wanted (`wanted` says yes) and not pending;
    // 0 when the queue runs empty.
    std::uint32_t PickNextRequest(const std::function<bool(std::uint32_t)>& wanted);
    // One update: expire, pick, and send the picked id as a 6-byte request with this
    // packet id through the connection, remembering it as pending.
    void SendNext(std::uint16_t packetId, const std::function<bool(std::uint32_t)>& wanted);

    bool IsPending(std::uint32_t id) const;
    // Forgets the pending request of the id, if there is one.
    void RemovePending(std::uint32_t id);
    void Clear();

    const std::deque<std::uint32_t>& GetRequestQueue() const { return m_requestQueue; }
    const std::deque<PendingNameRequest>& GetPendingRequests() const { return m_pendingRequests; }

private:
    std::deque<std::uint32_t> m_requestQueue;
    std::unordered_set<std::uint32_t> m_queued; // the ids of m_requestQueue
    std::deque<PendingNameRequest> m_pendingRequests;
};
