// The game mode's receiving side (CGameMode::DispatchPackets): once a frame every whole
// packet from the connection (or, during playback, every due record of the replay file)
// goes through the routing table of game_packet_routes.h.
#pragma once

#include "packets/dispatch/game_packet_routes.h"
