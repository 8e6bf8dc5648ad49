// What the party list and the mini party windows do alike for one party member: find its
// actor and HP, ask a confirmation, whisper to it, hand it the lead, and pin or unpin it.
#pragma once

#include <cstdint>

#include "state/party_member_record.h"

class CGameActor;
class CGameMode;

namespace partyactions {

// The running game mode, or null.
CGameMode* GameMode();
// The member's actor: the player for the player's own id, else the actor of that id.
CGameActor* MemberActor(std::int32_t accountId);
// The member's HP and maximum: the game state's own for the player, else its actor's
// gauge values (0 and 0 without them).
void MemberHp(std::int32_t accountId, int& hp, int& maxHp);
bool PlayerLeadsParty();
bool IsOwnRecord(const SPartyMemberRecord& record);
// A modal confirmation box of the kind with the message; the pressed button's id.
int Ask(int message, int kind);
// Opens the whisper window for the member (tagged as a friend or a guild member).
void WhisperTo(const SPartyMemberRecord& record);
// Online: asks, then the lead request; offline: refused in the chat.
void ChangeLeaderTo(const SPartyMemberRecord& record);
// Drops the member's pin and queues its mini window for removal.
void Unpin(std::int32_t accountId);
// Writes the slots the mini windows stand in into their members' pins, then saves them.
void StoreMiniPartySlots();
// Aims the skill being targeted at the member, when the game mode runs.
void PickTarget(const SPartyMemberRecord& record);

} // namespace partyactions
