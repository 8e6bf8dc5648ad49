// Handlers of the companion notices: the pet's and the homunculus's states, food results
// and talk, the mercenary's and the elemental's records and parameters, and the pet's
// evolution result.
#pragma once

#include "packets/dispatch/game_packet_routes.h"

class CGameMode;

// Pet, homunculus, mercenary and elemental (companion_packets.cpp).
void OnPetInfo(CGameMode& mode, CPacketReader& packet, int version);         // 0x1A4
void OnPetFoodResult(CGameMode& mode, CPacketReader& packet, int version);   // 0x1A3
void OnHomunInfo(CGameMode& mode, CPacketReader& packet, int version);       // 0x230
void OnHomunParam(CGameMode& mode, CPacketReader& packet, int version);      // 0x7DB
void OnHomunFoodResult(CGameMode& mode, CPacketReader& packet, int version); // 0x22F
void OnMercInfo(CGameMode& mode, CPacketReader& packet, int version);       // 0x29B
void OnMercParam(CGameMode& mode, CPacketReader& packet, int version);      // 0x2A2
void OnElementalInfo(CGameMode& mode, CPacketReader& packet, int version);  // 0x81D
void OnElementalParam(CGameMode& mode, CPacketReader& packet, int version); // 0x81E

// Pet and homunculus notices (pet_notice_packets.cpp).
void OnPetDetails(CGameMode& mode, CPacketReader& packet, int version);   // 0x1A2
void OnPetEggList(CGameMode& mode, CPacketReader& packet, int version);   // 0x1A6
void OnPetTalk(CGameMode& mode, CPacketReader& packet, int version);      // 0x1AA
void OnHomunDetails(CGameMode& mode, CPacketReader& packet, int version); // 0x22E (version 0), 0x9F7 (1)
void OnPetEvolutionResult(CGameMode& mode, const SPacketArgs& args);      // 0x9FC: the result
