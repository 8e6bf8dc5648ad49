// What the party list's drawing and its logic share: its bitmap folders and the fields
// of a list record it reads.
#pragma once

#include <string>

#include "locale/ui_path.h"
#include "state/game_state.h"
#include "state/party_member_record.h"

namespace messengergroup {

inline std::string Verdant(const char* rest) { return std::string(kUIFolder) + "verdantparty\\" + rest; }
inline std::string Basic(const char* rest) { return std::string(kUIFolder) + "basic_interface\\" + rest; }

inline int Job(const SPartyMemberRecord& entry) { return entry.values[0]; }
inline int Level(const SPartyMemberRecord& entry) { return entry.values[1]; }
inline bool IsOnline(const SPartyMemberRecord& entry) { return entry.state == 0; }
inline bool IsPinned(std::int32_t accountId) { return g_gameState.GetMiniPartyInfo(accountId).shown == 1; }

// A GDI colour word from the record's colour (its first and third bytes exchanged).
inline COLORREF NameColour(std::uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace messengergroup
