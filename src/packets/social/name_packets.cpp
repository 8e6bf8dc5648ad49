// Actor name cards, player names by id, and the ranking lists and points.
#include "packets/social/name_packets.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actors/actor_name_card_holder.h"
#include "modes/game/game_mode.h"
#include "packets/notices/notice_packets.h"
#include "packets/social/social_lines.h"
#include "state/game_state.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_pet_info_wnd.h"

namespace {

using namespace social;

// Hands names from the server to the name cards, the pet record and the account name store, and
// prints rankings in the chat window. Text fields are a fixed 24 bytes and are copied into strings
// before they are passed on. The two handlers that can rename a pet's actor also call
// FollowPetName, so that the pet data does not fall behind the card. Rankings take wording and
// colours from the ranking type, then read names and points from parallel tables.
constexpr std::size_t kNameField = 24;
constexpr int kNoNameMsg = 581;
constexpr int kRankedCount = 10;
constexpr const char* kRule = "===========================================";

// The own pet's name follows the name the server gives its actor.
void FollowPetName(std::uint32_t actorId, const std::string& name) {
    // The id is read unsigned but the pet id is compared as signed, so 0xFFFFFFFF counts as -1.
    if (static_cast<std::int32_t>(actorId) != g_gameState.m_petId) {
        return;
    }
    g_gameState.SetPetName(name.data(), name.size());
    // The cast gives null for a closed window too, in which case only the stored name changes.
    if (auto* pet = dynamic_cast<UIPetInfoWnd*>(g_windowMgr.GetWindow(WID_PETINFOWND))) {
        if (UIEditCtrl2* input = pet->GetNameInput()) {
            // The field shows the name as the game state holds it after SetPetName, not the raw
            // packet text.
            input->SetText(g_gameState.m_petName);
            input->Invalidate();
        }
    }
}

CActorNameCard Card(std::string_view name, std::string_view party, std::string_view guild, std::string_view fourth,
                    const std::string& title, std::string_view sixth, std::uint32_t number) {
    CActorNameCard card;
    // Views into the packet are turned into strings, so the card does not depend on the packet's
    // buffer. Empty views give empty fields.
    card.name = std::string(name);
    card.partyName = std::string(party);
    card.guildName = std::string(guild);
    card.guildPositionName = std::string(fourth);
    card.titleName = title;
    card.SetGroup(std::string(sixth), number);
    return card;
}

std::string RankingLine(const char* format, int a, const std::string& name, int points) {
    char line[256] = {};
    // The format must take an int, a string and an int in that order. Longer output is cut to 255
    // characters plus the terminator.
    std::snprintf(line, sizeof(line), format, a, name.c_str(), points);
    return line;
}

} // namespace

void OnActorName(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    const std::string name(packet.Text(6, kNameField));
    // Only the name is set here; the handlers with more fields pass a whole card.
    mode.GetNameCardHolder().SetName(id, name);
    FollowPetName(id, name);
}

void OnActorNameCard(CGameMode& mode, CPacketReader& packet, int) {
    // Four 24-byte fields follow each other from 6, so they start at 6, 30, 54 and 78.
    mode.GetNameCardHolder().SetNameCard(packet.U32(2), Card(packet.Text(6, kNameField), packet.Text(30, kNameField),
                                                             packet.Text(54, kNameField), packet.Text(78, kNameField),
                                                             std::string(), {}, 0));
}

void OnActorNameAndNumber(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    const std::string name(packet.Text(10, kNameField));
    mode.GetNameCardHolder().SetNameCard(
        id, Card(name, {}, {}, {}, std::string(), packet.Text(34, kNameField), packet.U32(6)));
    FollowPetName(id, name);
}

void OnPlayerName(CGameMode& mode, CPacketReader& packet, int) {
    OnPlayerNameAnswer(mode, packet.U32(2), std::string(packet.Text(6, kNameField)));
}

void OnPlayerNameResult(CGameMode& mode, CPacketReader& packet, int) {
    switch (packet.U16(2)) {
    case 3: OnPlayerNameAnswer(mode, packet.U32(4), std::string(packet.Text(8, kNameField))); break;
    // Result 4 brings no name: the text of message 581 is delivered in its place, so the waiting
    // id still gets an answer.
    case 4: OnPlayerNameAnswer(mode, packet.U32(4), ServerMessageTextOf(kNoNameMsg)); break;
    default: break;
    }
}

void OnListedIdName(CGameMode&, CPacketReader& packet, int) {
    const auto id = static_cast<std::int32_t>(packet.U32(2));
    g_gameState.TakeAccountName(id, std::string(packet.Text(6, kNameField)));
}

void OnRankingList(CGameMode&, CPacketReader& packet, int) {
    const SRankingStyle& style = GetRankingStyle(packet.I16(2));
    ChatLine(style.heading, style.frameColour);
    for (int n = 1; n <= kRankedCount; ++n) {
        const auto slot = static_cast<std::size_t>(n - 1);
        // All ten names come first, then all ten points. Rank 3 has slot 2: its name is at 4 + 48
        // = 52 and its points at 244 + 8 = 252. The last points end at 284, where the player's own
        // begin.
        const std::string name(packet.Text(4 + 24 * slot, kNameField));
        ChatLine(RankingLine("[ %2d ] %-18s  :  %4d POINT", n, name, packet.I32(244 + 4 * slot)), style.lineColour);
    }
    ChatLine(kRule, style.frameColour);
    char own[64] = {};
    std::snprintf(own, sizeof(own), "MY POINT    :  %4d POINT ", packet.I32(284));
    ChatLine(own, style.lineColour);
    ChatLine(kRule, style.frameColour);
}

void OnRankingPoints(CGameMode&, CPacketReader& packet, int) {
    int message = 0;
    DWORD colour = 0;
    switch (packet.I16(2)) {
    case 0: message = 901, colour = 0x00CDCDCD; break;
    case 1: message = 902, colour = 0x00CDFFCD; break;
    case 2: message = 926, colour = 0x00FFCDCD; break;
    case 3: message = 953, colour = 0x00CDCDCD; break;
    // An unknown ranking type prints nothing, since it has neither message nor colour.
    default: return;
    }
    // The two numbers fill the message's places in packet order, 4 before 8.
    ChatLine(Formatted(message, {packet.I32(4), packet.I32(8)}), colour);
}
