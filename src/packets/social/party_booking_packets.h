// The party recruitment board: registering, searching, deleting and the board's changes.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnPartyBookingRegister(CGameMode& mode, CPacketReader& packet, int version); // 0x803
void OnPartyBookingList(CGameMode& mode, CPacketReader& packet, int version);     // 0x805
void OnPartyBookingDelete(CGameMode& mode, CPacketReader& packet, int version);   // 0x807
void OnPartyBookingUpdate(CGameMode& mode, CPacketReader& packet, int version);   // 0x809
void OnPartyBookingChange(CGameMode& mode, CPacketReader& packet, int version);   // 0x80A
void OnPartyBookingRemove(CGameMode& mode, CPacketReader& packet, int version);   // 0x80B
