// How the dispatch hands the battleground entry-queue packets to the entry-queue manager:
// one operation per packet id, each getting the whole packet. The manager is the receiver;
// tests may install a receiver of their own.
#pragma once

#include "packets/dispatch/packet_reader.h"
#include "platform/win32/win_types.h"

class IEntryQueuePackets {
public:
    virtual ~IEntryQueuePackets() = default;
    virtual void OnQueueNotify(CPacketReader& packet) = 0;  // 0x8D8
    virtual void OnQueueWaiting(CPacketReader& packet) = 0; // 0x8D9
    virtual void OnQueueResult(CPacketReader& packet) = 0;  // 0x8DB
    virtual void OnQueueIgnored(CPacketReader& packet) = 0; // 0x8DC
    virtual void OnQueueMessage(CPacketReader& packet) = 0; // 0x8DE
    virtual void OnQueueReady(CPacketReader& packet) = 0;   // 0x8DF
    virtual void OnQueueForward(CPacketReader& packet) = 0; // 0x8E1
    virtual void OnQueueReset(CPacketReader& packet) = 0;   // 0x90E
};

// The receiver of the entry-queue packets: the one installed, else the entry-queue manager;
// with neither, the packets are dropped.
IEntryQueuePackets& GetEntryQueuePackets();
// Installs a receiver (null: back to the manager). The caller keeps it alive.
void SetEntryQueuePackets(IEntryQueuePackets* receiver);
