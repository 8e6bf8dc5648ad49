// The game-mode messages of the pet, the homunculus and the mercenary, the marriage and
// adoption answers, and the yes-answers of the feeding confirmation boxes.
#include <cstring>
#include <string>

#include "actors/game_actor.h"
#include "foundation/msg_format.h"
#include "gamedata/item_record.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_requests.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/companion_wnd_helpers.h"
#include "world/world.h"

using namespace gamemsg;

namespace {

using gamereq::Request;
using gamereq::SendFixed;
using gamereq::SendU32;

constexpr std::size_t kNameField = 24;
constexpr int kNoFoodMsg = 591;
constexpr DWORD kNoFoodColour = 0x1E1EF5;
constexpr int kPetTradingMsg = 3550;
constexpr int kHomunTradingMsg = 3551;
constexpr int kPerformanceIntimacy = 90;
constexpr int kAiCommandKind = 9;

// A companion name: one shorter than the field goes with its terminator, a longer one is
// cut to the field less one byte; the rest of the field is zero.
void SendName(std::uint16_t id, const char* name) {
    CByteWriter w = Request(id);
    gamereq::TextField(w, name, kNameField);
    SendFixed(w);
}

void SendByte(std::uint16_t id, std::intptr_t value) {
    CByteWriter w = Request(id);
    w.U8(static_cast<std::uint8_t>(value));
    SendFixed(w);
}

void SendU16(std::uint16_t id, std::intptr_t value) {
    CByteWriter w = Request(id);
    w.U16(static_cast<std::uint16_t>(value));
    SendFixed(w);
}

// The food the pet eats is in the inventory; otherwise message 591 with its name goes to
// both chat paths.
bool HasPetFood() {
    const int food = g_gameState.GetPetFood(g_gameState.m_petJob);
    if (food > 0 && g_gameState.FindInventoryItemById(food, false).count > 0) {
        return true;
    }
    SItemRecord record;
    record.SetItemId(food);
    std::string name;
    record.GetBaseName(name);
    const std::string line = FormatMsgText(MsgStr(kNoFoodMsg), {name});
    const auto text = reinterpret_cast<std::intptr_t>(line.c_str());
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, text, kNoFoodColour, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE2, text, kNoFoodColour, 0, 0);
    return false;
}

// The pet performs only numbers ending in 2 to 9, unless it is close enough to the player.
bool MayPerform(std::intptr_t number) {
    if (number == -1) {
        return false;
    }
    return static_cast<int>(number) % 10 >= 2 || g_gameState.m_petIntimacy / 10 >= kPerformanceIntimacy;
}

void SendProposalAnswer(std::uint16_t id, const std::uint32_t (&ids)[2], std::intptr_t answer) {
    CByteWriter w = Request(id);
    w.U32(ids[0]);
    w.U32(ids[1]);
    w.U32(static_cast<std::uint32_t>(answer));
    SendFixed(w);
}

} // namespace

bool CGameMode::SendCompanionAiCommand(std::int32_t actorId, int slot) {
    CGameActor* actor = m_world != nullptr ? m_world->FindActor(actorId) : nullptr;
    if (actor == nullptr || !actor->HasActiveUserAI()) {
        return false;
    }
    SAIMsg command;
    command.kind = kAiCommandKind;
    actor->SetExtraRecordA(slot, command);
    return true;
}

void CGameMode::RequestCompanionAi(int slot) {
    const bool homunculus = slot == 0;
    SendCompanionAiCommand(homunculus ? g_gameState.m_homunId : g_gameState.m_mercId, slot);
    if (homunculus && m_world != nullptr) {
        m_world->ClearMarkedActors();
    }
}

int CGameMode::SendCompanionMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled) {
    handled = true;
    switch (message) {
    case MM_PET_RENAME: SendName(0x1A5, reinterpret_cast<const char*>(a)); return 0;
    case MM_PET_SELECT_EGG: SendU16(0x1A7, a); return 0;
    case MM_PET_REQ_1A8: SendU16(0x1A8, a); return 0;
    case MM_PET_EMOTION:
        if (MayPerform(a)) {
            SendU32(0x1A9, static_cast<std::uint32_t>(a));
        }
        return 0;
    case MM_PET_CATCH: SendU32(0x19F, static_cast<std::uint32_t>(a)); return 0;
    case MM_PET_COMMAND:
        if (c != 1 || HasPetFood()) {
            SendByte(0x1A1, a);
        }
        return 0;
    case MM_COUPLE_REPLY: SendProposalAnswer(0x1E3, m_proposalIds, b); return 0;
    case MM_ADOPT_REPLY: SendProposalAnswer(0x1F7, m_proposalIds, b); return 0;
    case MM_REQ_1F9: SendU32(0x1F9, static_cast<std::uint32_t>(a)); return 0;
    case MM_HOMUN_COMMAND: {
        CByteWriter w = Request(0x22D);
        w.U16(0);
        w.U8(static_cast<std::uint8_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_HOMUN_RENAME: SendName(0x231, reinterpret_cast<const char*>(a)); return 0;
    case MM_MER_COMMAND: SendByte(0x29F, a); return 0;
    case MM_HOMUN_AI_COMMAND: SendCompanionAiCommand(g_gameState.m_homunId, 0); return 0;
    case MM_STAR_PLACE_REPLY: SendByte(0x254, a); return 0;
    default: handled = false; return 0;
    }
}

int OnPetFeedConfirmed() {
    FeedUnlessTrading(kPetTradingMsg, MM_PET_COMMAND);
    return 0;
}

int OnHomunFeedConfirmed() {
    FeedUnlessTrading(kHomunTradingMsg, MM_HOMUN_COMMAND);
    return 0;
}
