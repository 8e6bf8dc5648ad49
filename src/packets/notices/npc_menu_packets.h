// Handlers of an NPC's choice menu and the end of a conversation, and of the lists of the
// item-making window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "packets/dispatch/packet_reader.h"

class CGameMode;

// The choices of a menu text: split at ':' with no empty choices. A text of 2,048 bytes
// or more keeps its first 2,047 bytes, and a choice cut by that bound is dropped.
std::vector<std::string> SplitMenuChoices(std::string_view text);

void OnNpcMenu(CGameMode& mode, CPacketReader& packet, int version);           // 0xB7
void OnNpcClose(CGameMode& mode, CPacketReader& packet, int version);          // 0xB6
void OnMakingArrowList(CGameMode& mode, CPacketReader& packet, int version);   // 0x1AD
void OnMakingList(CGameMode& mode, CPacketReader& packet, int version);        // 0x25A
