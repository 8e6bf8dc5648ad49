// Handlers of the memorial-dungeon notices (the waiting queue and the times of an
// instanced dungeon) and the values they keep for the memorial window.
#pragma once

#include <cstdint>

#include "packets/dispatch/packet_reader.h"

class CGameMode;

// What the memorial window shows besides the dungeon's name (the game state's
// m_memorialDunName): 0 waiting in the queue, 1 open with a second time, 2 open without
// one, 3 set by the window.
struct SMemorialDungeon {
    int state = 0;
    int queuePos = 0;
    std::uint32_t time1 = 0; // seconds since 1970; 0: none
    std::uint32_t time2 = 0;
};
extern SMemorialDungeon g_memorialDungeon;

void OnMemorialQueue(CGameMode& mode, CPacketReader& packet, int version);         // 0x2CB
void OnMemorialQueuePosition(CGameMode& mode, CPacketReader& packet, int version); // 0x2CC
void OnMemorialInfo(CGameMode& mode, CPacketReader& packet, int version);          // 0x2CD
void OnMemorialState(CGameMode& mode, CPacketReader& packet, int version);         // 0x2CE
void OnMemorialClose(CGameMode& mode, CPacketReader& packet, int version);         // 0x2D5
