/*
 * Picks the object that handles entry-queue packets, so the dispatch has a valid reference to call
 * even before a manager exists. An installed receiver hides the manager until null is set again.
 */
#include "packets/services/entry_queue_packets.h"

#include "ui/windows/social/entry_queue_mgr.h"

namespace {

IEntryQueuePackets* g_entryQueueReceiver = nullptr;

// Takes the packets while there is no manager.
class CDroppingEntryQueuePackets : public IEntryQueuePackets {
public:
    void OnQueueNotify(CPacketReader&) override {}
    void OnQueueWaiting(CPacketReader&) override {}
    void OnQueueResult(CPacketReader&) override {}
    void OnQueueIgnored(CPacketReader&) override {}
    void OnQueueMessage(CPacketReader&) override {}
    void OnQueueReady(CPacketReader&) override {}
    void OnQueueForward(CPacketReader&) override {}
    void OnQueueReset(CPacketReader&) override {}
};

} // namespace

IEntryQueuePackets& GetEntryQueuePackets() {
    if (g_entryQueueReceiver != nullptr) {
        return *g_entryQueueReceiver;
    }
    // Looked up on each call, so a manager made later takes over from the dropping object; callers
    // should ask again for each packet.
    if (CEntryQueueMgr* manager = CEntryQueueMgr::GetInstance()) {
        return *manager;
    }
    static CDroppingEntryQueuePackets dropping;
    return dropping;
}

void SetEntryQueuePackets(IEntryQueuePackets* receiver) { g_entryQueueReceiver = receiver; }
