// A receiver of the entry-queue packets for tests: keeps a copy of each packet it is
// handed (the most recent kMaxKept).
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "packets/dispatch/packet_reader.h"
#include "packets/services/entry_queue_packets.h"
#include "platform/win32/win_types.h"

// The handlers all pass their packet to Keep, so a record shows the packet's id and bytes but not
// which handler was called.
class CRecordingEntryQueuePackets : public IEntryQueuePackets {
public:
    static constexpr std::size_t kMaxKept = 64;
    struct SCall {
        WORD id;
        std::vector<BYTE> bytes;
        // Compares id and bytes, so a test can match a whole call at once.
        bool operator==(const SCall&) const = default;
    };

    void OnQueueNotify(CPacketReader& packet) override { Keep(packet); }
    void OnQueueWaiting(CPacketReader& packet) override { Keep(packet); }
    void OnQueueResult(CPacketReader& packet) override { Keep(packet); }
    void OnQueueIgnored(CPacketReader& packet) override { Keep(packet); }
    void OnQueueMessage(CPacketReader& packet) override { Keep(packet); }
    void OnQueueReady(CPacketReader& packet) override { Keep(packet); }
    void OnQueueForward(CPacketReader& packet) override { Keep(packet); }
    void OnQueueReset(CPacketReader& packet) override { Keep(packet); }

    // This is the live queue, not a copy: later packets and Clear change what the caller sees.
    const std::deque<SCall>& GetCalls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    void Keep(CPacketReader& packet) {
        // Dropping the oldest before adding keeps the size at the limit: the 65th packet pushes
        // out the first.
        if (m_calls.size() == kMaxKept) {
            m_calls.pop_front();
        }
        // The bytes are copied, so the record stays valid after the reader and its buffer are
        // gone.
        m_calls.push_back(SCall{packet.Id(), std::vector<BYTE>(packet.Data(), packet.Data() + packet.Length())});
    }

    std::deque<SCall> m_calls;
};
