// The game mode's packet routes: one entry per packet id that the dispatch hands the
// whole packet (in g_packetBuffer) to. An id without an entry resets the connection's
// queues. The handlers fill the table as they are built.
#pragma once

#include <functional>
#include <unordered_map>

#include "platform/win32/win_types.h"

class CGameMode;

using GamePacketHandler = std::function<void(CGameMode& mode, const BYTE* packet, int length)>;
using GamePacketRoutes = std::unordered_map<WORD, GamePacketHandler>;

// The routes the dispatch looks ids up in.
GamePacketRoutes& GetGamePacketRoutes();

// One packet to its route: true when the id has an entry; false (the connection's queues
// reset) when it has none.
bool RouteGamePacket(CGameMode& mode, WORD packetId, const BYTE* packet, int length);
