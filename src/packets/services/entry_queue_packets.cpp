#include "packets/services/entry_queue_packets.h"

namespace {

IEntryQueuePackets* g_entryQueueReceiver = nullptr;

} // namespace

void CRecordingEntryQueuePackets::Keep(CPacketReader& packet) {
    if (m_calls.size() == kMaxKept) {
        m_calls.pop_front();
    }
    m_calls.push_back(SCall{packet.Id(), std::vector<BYTE>(packet.Data(), packet.Data() + packet.Length())});
}

CRecordingEntryQueuePackets& GetEntryQueueStandIn() {
    static CRecordingEntryQueuePackets standIn;
    return standIn;
}

IEntryQueuePackets& GetEntryQueuePackets() {
    return g_entryQueueReceiver != nullptr ? *g_entryQueueReceiver : GetEntryQueueStandIn();
}

void SetEntryQueuePackets(IEntryQueuePackets* receiver) { g_entryQueueReceiver = receiver; }
