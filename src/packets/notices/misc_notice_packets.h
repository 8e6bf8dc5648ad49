// Handlers of the small notices that belong to no larger feature: chat lines chosen by a
// code, the quit answer, option states, the player's ammunition and statistic bonuses, a
// granted skill, the exchange partner's newest offer and the package item test log.
#pragma once

#include <string>

#include "packets/dispatch/game_packet_routes.h"

class CGameMode;

// Chat-line notices (misc_notice_packets.cpp).
void OnPartyExpShare(CGameMode& mode, CPacketReader& packet, int version);    // 0x101
void OnJobMessageNotice(CGameMode& mode, CPacketReader& packet, int version); // 0x13B
void OnResultNotice(CGameMode& mode, CPacketReader& packet, int version);     // 0x14A
void OnNameNotice(CGameMode& mode, CPacketReader& packet, int version);       // 0x14B
void OnUseNotice(CGameMode& mode, CPacketReader& packet, int version);        // 0x189
void OnQuitAnswer(CGameMode& mode, CPacketReader& packet, int version);       // 0x18B
void OnWarningNotice(CGameMode& mode, CPacketReader& packet, int version);    // 0x8CE
void OnPlainTextNotice(CGameMode& mode, CPacketReader& packet, int version);  // 0xB55
void OnPlayerItemAnnouncement(CGameMode& mode, const SPacketArgs& args);      // 0xADA: name, item id, number, kind
void OnUnreadMiscNotice(CGameMode& mode, CPacketReader& packet, int version); // 0xAFD, 0xB1A, 0xB1B

// Option states and character values (character_value_packets.cpp).
void OnConfigOptions(CGameMode& mode, const SPacketArgs& args);                        // 0xA95, 0xAA8, 0xADC: the bytes
void OnAmmoIndex(CGameMode& mode, CPacketReader& packet, int version);                 // 0x13C
void OnStatusBonus(CGameMode& mode, CPacketReader& packet, int version);               // 0x141
void OnGrantedSkill(CGameMode& mode, CPacketReader& packet, int version);              // 0x147

// The package item test log (package_item_log.cpp).
void OnPackageItemTestLog(CGameMode& mode, CPacketReader& packet, int version); // 0xA31
// A package name as a file name: separators, drive marks, wildcards and control bytes
// become '_', the name is cut to a bounded length on a whole character, and an empty
// name becomes "_".
std::string MakePackageLogName(const std::string& name);
