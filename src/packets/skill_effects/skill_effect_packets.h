// The skill effect notice as the dispatch hands it over.
#pragma once

#include "packets/dispatch/game_packet_routes.h"

class CGameMode;

// 0x11A: skill id, value, source id, target id, result.
void OnSkillEffectNotice(CGameMode& mode, const SPacketArgs& args);
