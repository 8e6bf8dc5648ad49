// The party operations and the shared notice routines the newer party, value and
// statistics notices call with their unpacked fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "packets/dispatch/packet_reader.h"

class CGameMode;

// One member as the party-list notices carry it (54 bytes).
struct SPartyMemberEntry {
    static constexpr std::size_t kSize = 54;
    std::uint32_t accountId = 0;
    std::uint32_t charId = 0;
    std::string name;    // at most 24 bytes
    std::string mapName; // at most 16 bytes
    std::uint8_t role = 0;
    std::uint8_t state = 0;
    std::uint16_t job = 0;
    std::uint16_t level = 0;
};
// Reads one entry from a reader bounded to it.
SPartyMemberEntry ReadPartyMemberEntry(const CPacketReader& entry);

// The whole party: emptied, named and filled in order; the player leads it when listed
// as leader.
void ApplyPartyList(CGameMode& mode, std::string_view partyName, const std::vector<SPartyMemberEntry>& members);

// One member's data.
struct SPartyMemberUpdate {
    std::string name;
    std::uint32_t accountId = 0;
    std::string mapName;
    std::int32_t role = 0;
    std::uint8_t state = 0;
    std::uint16_t job = 0;
    std::uint16_t level = 0;
    std::string partyName;
    std::uint8_t itemPickup = 0;
    std::uint8_t itemShare = 0;
    std::uint32_t charId = 0;
};
void ApplyPartyMember(CGameMode& mode, const SPartyMemberUpdate& member);

// An effect on an actor with, for some effect ids, a number shown above it; effects 331
// and 332 on the player also add the number to its hit or spell points.
void ShowActorValueEffect(CGameMode& mode, std::uint32_t actorId, int effectId, std::uint32_t numberLow,
                          std::uint32_t numberHigh);

struct BonusRateLines {
    std::string deathPenalty;
    std::string drop;
    std::string experience;
};
// The three rate lines of the statistics notice; the rates are in thousandths of a percent,
// the 13-byte entry holds the bonus parts at 1 (experience), 5 (death penalty) and 9 (drop).
BonusRateLines BuildBonusRateLines(std::int32_t expRate, std::int32_t deathRate, std::int32_t dropRate,
                                   const CPacketReader& entry);
