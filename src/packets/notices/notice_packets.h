// Handlers of the parameter notices and the small routines several notices share.
#pragma once

#include <cstdint>
#include <string>

#include "packets/dispatch/packet_reader.h"
#include "platform/win32/win_types.h"

class CGameMode;
class CGameActor;

// Character parameters and gained experience (parameter_packets.cpp).
void OnParamChange(CGameMode& mode, CPacketReader& packet, int version);     // 0xB0
void OnParamChangeLong(CGameMode& mode, CPacketReader& packet, int version); // 0xB1, 0xACB
void OnExpNotice(CGameMode& mode, CPacketReader& packet, int version);       // 0x7F6
// The chance of the pet's low-hit-point talk draws from this (null: the C run time's rand).
void SetParameterRandomSource(int (*source)());

// Shared notice operations (shared_notices.cpp).
void OnNpcHpBar(CGameMode& mode, CPacketReader& packet, int version); // 0xA0E
// A monster's line for an event: the actor says it and, unless chat is hidden, the chat
// window shows it.
void ShowMonsterTalk(CGameActor* actor, int jobIndex, int eventKind, int value, std::uint32_t extra);
// A player's name the server answered: the name dictionary, a waiting log-in notice and
// the chat windows that wait for it learn it.
void OnPlayerNameAnswer(CGameMode& mode, std::uint32_t id, const std::string& name);

struct SRankingStyle {
    const char* heading;
    DWORD lineColour;
    DWORD frameColour;
};
// The heading and colours of a ranking list; the long plain heading and colour 0 for a kind
// that has none.
const SRankingStyle& GetRankingStyle(int kind);
