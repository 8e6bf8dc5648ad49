// Actor walks, the player's walk answer and actors leaving the view.
#include "actors/game_actor.h"
#include "actors/player.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/packet_field_readers.h"
#include "packets/world/world_packets.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_merchant_item_shop_wnd.h"
#include "world/world.h"

namespace {

// Turns three packets about walking and vanishing actors into messages to actors, the game mode
// and the windows. The two walk handlers unpack a record, correct the server clock from the
// packet's start time and pass the record's address to the actor or the player. The vanish handler
// drops the name card, then branches on a kind byte: a death marks the actor dead without removing
// it here, while the other kinds end in RemoveFromWorld. Effects and messages that need the actor
// come before that removal.
enum EVanishKind { kOutOfView = 0, kDied = 1, kLeftGame = 2, kLeftWithEffect = 3 };

constexpr int kLeftGameEffect = 314;
constexpr int kLeftGameEffectTime = 600;
constexpr int kLeaveEffect = 304;
constexpr int kLeaveEffectTime = 300;
constexpr int kMessengerForget = 34;
constexpr int kPetDeathSituation = 3;
constexpr DWORD kDeathBoxService = 4;
constexpr int kDeathBoxMessage = 695;
constexpr int kJobWithCellOnDeath = 565;
constexpr BYTE kMercenaryObject = 9;

// The caller reads the time because the two packets keep it on different sides of the move: at
// byte 12 for an actor, at byte 2 for the player.
SActorMoveRecord MakeWalkRecord(const CPacketReader& packet, std::size_t moveOffset, DWORD startTime) {
    const SPackedMove move = ReadPackedMove(packet, moveOffset);
    return SActorMoveRecord{
        static_cast<std::int32_t>(startTime), move.x0, move.y0, move.subX, move.subY, move.x1, move.y1};
}

// Message arguments are integers, so a record travels as its address. It points at a local
// variable of the handler and is valid only until that handler returns.
std::int64_t AsArg(const void* pointer) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(pointer)); }

CGameActor* FindActor(CGameMode& mode, int id) {
    return mode.GetWorld() != nullptr ? mode.GetWorld()->FindActor(id) : nullptr;
}

// Tail B: the actor leaves the world; tail A also tells the messenger window.
void RemoveFromWorld(CGameMode& mode, int id) {
    // The cell is erased only when RemoveActor reports success, so a repeated removal of one id
    // sends nothing more from here.
    if (mode.GetWorld() != nullptr && mode.GetWorld()->RemoveActor(id)) {
        mode.SendMsg(MM_ERASE_ACTOR_CELL, id, 0, 0, 0);
    }
}
void RemoveAndTellMessenger(CGameMode& mode, int id) {
    RemoveFromWorld(mode, id);
    // The messenger is told even when no actor was removed, since RemoveFromWorld hands back no
    // result.
    if (UIWindow* messenger = g_windowMgr.GetWindow(WID_MESSENGERGROUPWND)) {
        messenger->SendMsg(nullptr, UIM_COMMAND, kMessengerForget, id, 0, 0);
    }
}

void PetTalksOfDeath(CGameMode& mode) {
    // -1 means no pet; a pet whose actor isn't in the world stays silent too.
    if (g_gameState.m_petId == -1 || FindActor(mode, g_gameState.m_petId) == nullptr) {
        return;
    }
    // Both tables are indexed by level, so the raw values are converted first. The hunger level
    // serves both lookups, the intimacy level only the second.
    const int hunger = CGameState::PercentToLevel(g_gameState.m_petHunger);
    const int intimacy = CGameState::PercentTenthsToLevel(g_gameState.m_petIntimacy);
    mode.SendMsg(MM_PET_EMOTION, g_gameState.GetShortTableEntry(g_gameState.m_petJob, kPetDeathSituation, hunger), 0, 0,
                 0);
    mode.SendMsg(MM_PET_EMOTION, g_gameState.GetGridValue(hunger, intimacy, kPetDeathSituation), 0, 0, 0);
}

void PlayerDies(CGameMode& mode) {
    if (CPlayer* player = mode.GetPlayer()) {
        player->SendMsg(nullptr, AM_CANCEL_COMMAND, 0, 0, 0, 0);
        player->SendMsg(nullptr, AM_VANISH_DEAD, 0, 0, 0, 0);
    }
    // Both flags are set even without a player object, and nothing in this function clears them.
    mode.m_clickBlocked = 1;
    mode.m_inputLocked = 1;
    for (const int window : {WID_QUITWND, WID_SAYDIALOGWND, WID_CHOOSEWND, WID_CHOOSESELLBUYWND, WID_ITEMSHOPWND,
                             WID_ITEMPURCHASEWND, WID_ITEMSELLWND}) {
        g_windowMgr.DeleteWindow(window);
    }
    PetTalksOfDeath(mode);
    // Service 4 gets a message box and leaves the option window alone. Elsewhere that window is
    // toggled: one already open at death closes, otherwise it is made.
    if (g_clientInfo.ServiceType == kDeathBoxService) {
        g_windowMgr.ShowMessageBox(MsgStr(kDeathBoxMessage), 0, 1, 0, 0, "message", 280, 120, 0);
    } else if (g_windowMgr.GetWindow(WID_ESCOPTIONWND) != nullptr) {
        g_windowMgr.DeleteWindow(WID_ESCOPTIONWND);
    } else {
        g_windowMgr.MakeWindow(WID_ESCOPTIONWND);
    }
    g_gameState.RefreshFriendAndLists();
}

void ActorDies(CGameMode& mode, int id) {
    if (CGameActor* actor = FindActor(mode, id)) {
        CPlayer* player = mode.GetPlayer();
        // Only a target equal to the dying id is reset; a player acting on another actor keeps
        // that target.
        if (player != nullptr && player->m_actionTargetId == id) {
            player->m_actionTargetId = 0;
        }
        actor->SendMsg(nullptr, AM_VANISH_DEAD, 0, 0, 0, 0);
        const int job = actor->GetDisplayJob();
        if (IsMonsterJob(job) || actor->m_objectType == kMercenaryObject || CGameState::IsJob6001To6052(job) ||
            job == kJobWithCellOnDeath) {
            mode.SendMsg(MM_ERASE_ACTOR_CELL, id, 0, 0, 0);
        }
    }
    // Tested outside the actor lookup, so the player's own death is handled even when FindActor
    // returned null.
    if (id == g_gameState.m_accountId) {
        PlayerDies(mode);
    }
}

} // namespace

void OnActorMove(CGameMode& mode, CPacketReader& packet, int) {
    const int id = static_cast<int>(packet.U32(2));
    const DWORD startTime = packet.U32(12);
    SActorMoveRecord record = MakeWalkRecord(packet, 6, startTime);
    CGameActor* actor = FindActor(mode, id);
    // The clock is corrected even when the actor is unknown, because the time is useful without
    // it.
    g_gameState.AdjustServerTick(startTime);
    if (actor != nullptr) {
        actor->SendMsg(nullptr, AM_MOVE, AsArg(&record), 0, 0, 0);
    }
}

// This packet carries no actor id: the time takes bytes 2 to 5 and the record goes straight to the
// player object.
void OnPlayerMove(CGameMode& mode, CPacketReader& packet, int) {
    const DWORD startTime = packet.U32(2);
    SActorMoveRecord record = MakeWalkRecord(packet, 6, startTime);
    g_gameState.AdjustServerTick(startTime);
    if (CPlayer* player = mode.GetPlayer()) {
        player->SendMsg(nullptr, AM_MOVE, AsArg(&record), 0, 0, 0);
    }
}

void OnActorVanish(CGameMode& mode, CPacketReader& packet, int) {
    const int id = static_cast<int>(packet.U32(2));
    const int kind = packet.U8(6);
    mode.GetNameCardHolder().EraseNameCard(static_cast<std::uint32_t>(id));
    // Each branch uses this pointer only before its removal call; keep that order when adding a
    // step.
    CGameActor* actor = FindActor(mode, id);
    switch (kind) {
    case kOutOfView:
        if (actor != nullptr) {
            actor->SendMsg(nullptr, AM_VANISH, 0, 0, 0, 0);
            // RemoveFromWorld sends the same message again when its removal succeeds, so the
            // receiver must bear a repeat.
            mode.SendMsg(MM_ERASE_ACTOR_CELL, id, 0, 0, 0);
        }
        RemoveAndTellMessenger(mode, id);
        break;
    case kDied: ActorDies(mode, id); break;
    case kLeftGame: {
        if (actor != nullptr) {
            mode.LaunchEffectAt(&actor->m_pos, kLeftGameEffect, kLeftGameEffectTime, 0);
        }
        // A closed window and a window of another class both give null here, so either one skips
        // the shop cleanup.
        const auto* shop = dynamic_cast<const UIMerchantItemShopWnd*>(g_windowMgr.GetWindow(WID_MERCHANTITEMSHOPWND));
        if (shop != nullptr && static_cast<std::uint32_t>(shop->GetOwner()) == static_cast<std::uint32_t>(id)) {
            mode.SendMsg(MM_LEAVE_BROWSED_STORE, 0, 0, 0, 0);
            g_gameState.ClearVendingLists();
        }
        RemoveFromWorld(mode, id);
        break;
    }
    case kLeftWithEffect:
        // The leave effect is left out for an actor whose effect state has the tested option bit;
        // the removal happens either way.
        if (actor != nullptr && !CGameState::OptionBit6(actor->m_effectState)) {
            mode.LaunchEffectAt(&actor->m_pos, kLeaveEffect, kLeaveEffectTime, 0);
        }
        RemoveAndTellMessenger(mode, id);
        break;
    default: RemoveFromWorld(mode, id); break;
    }
}
