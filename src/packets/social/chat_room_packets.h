// Chat rooms: a room's title and members, members joining and leaving, a room closing,
// the answers to the player's own room requests and member role changes.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnChatRoomChanged(CGameMode& mode, CPacketReader& packet, int version);      // 0xDF
void OnChatRoomInfo(CGameMode& mode, CPacketReader& packet, int version);         // 0xDB
void OnChatRoomJoined(CGameMode& mode, CPacketReader& packet, int version);       // 0xDC
void OnChatRoomLeft(CGameMode& mode, CPacketReader& packet, int version);         // 0xDD
void OnChatRoomDestroyed(CGameMode& mode, CPacketReader& packet, int version);    // 0xD8
void OnChatRoomCreateResult(CGameMode& mode, CPacketReader& packet, int version); // 0xD6
void OnChatRoomJoinFail(CGameMode& mode, CPacketReader& packet, int version);     // 0xDA
void OnChatRoomRole(CGameMode& mode, CPacketReader& packet, int version);         // 0xE1
