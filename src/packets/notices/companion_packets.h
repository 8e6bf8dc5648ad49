// Handlers of the companion notices: the mercenary's and the elemental's records and
// parameters, and the pet's evolution result.
#pragma once

#include "packets/dispatch/game_packet_routes.h"

class CGameMode;

// Homunculus, mercenary and elemental (companion_packets.cpp).
void OnHomunFoodResult(CGameMode& mode, CPacketReader& packet, int version); // 0x22F
void OnMercInfo(CGameMode& mode, CPacketReader& packet, int version);       // 0x29B
void OnMercParam(CGameMode& mode, CPacketReader& packet, int version);      // 0x2A2
void OnElementalInfo(CGameMode& mode, CPacketReader& packet, int version);  // 0x81D
void OnElementalParam(CGameMode& mode, CPacketReader& packet, int version); // 0x81E

// Pet notices (pet_notice_packets.cpp).
void OnPetEvolutionResult(CGameMode& mode, const SPacketArgs& args); // 0x9FC: the result
