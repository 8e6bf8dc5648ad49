// The companions' notices: the pet's and the homunculus's states and food results, the
// mercenary's and the elemental's records and parameter changes. Stored in the game state,
// with the companion windows redrawn and the companion actors told.
#include "packets/notices/companion_packets.h"

#include <cstdint>

#include <string>

#include "actors/game_actor.h"
#include "actors/game_object.h"
#include "gamedata/item_record.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_item_identify_wnd.h"
#include "world/world.h"

namespace {

// The name fills bytes 22 to 45 of the mercenary record, so the level read at offset 46 follows it
// directly.
constexpr std::size_t kMercNameField = 24;
// Eight 16-bit values start at offset 6: value 0 is at 6 and value 7 at 20, ending just before the
// name at 22.
constexpr int kMercStatCount = 8;
// The parameter number of skill points, the same for the mercenary as for the player.
constexpr int kSkillPointsParam = 12;
constexpr std::size_t kLineBytes = 127;
constexpr DWORD kFedColour = 0x00FFFF64;
constexpr DWORD kNotFedColour = 0x001E1EF5;
constexpr std::int32_t kFedMotion = 29;
constexpr int kRefusedEmotion = 4;
constexpr int kFeedingPetEvent = 0;
constexpr DWORD kPetHungryColour = 0x003232FF;
// Both limits are exclusive. An intimacy of 99 with a hunger of 29 gives the warning, while an
// intimacy of 100 or a hunger of 30 does not.
constexpr std::int32_t kPetHungryIntimacy = 100;
constexpr std::int32_t kPetHungryHunger = 30;

// The kinds of the pet's and the homunculus's state notices.
enum EPetInfoKind { PET_ID = 0, PET_INTIMACY = 1, PET_HUNGER = 2, PET_ACCESSORY = 3, PET_PERFORM = 4, PET_EGG = 6 };
enum EHomunInfoKind { HOMUN_ID = 0, HOMUN_VALUE1 = 1, HOMUN_VALUE2 = 2, HOMUN_ACCESSORY = 3 };
constexpr std::int32_t kEggReturned = 0;
constexpr std::int32_t kEggHatched = 1;

// The food's name as the player sees it.
std::string FoodName(std::uint32_t itemId) {
    SItemRecord item;
    // The record exists only to be asked for its name. It starts cleared, so nothing but the id
    // and the identified mark can shape the result.
    item.Clear();
    item.SetItemId(static_cast<std::int32_t>(itemId));
    item.identified = 1;
    return item.GetDisplayName();
}

// The line of a refused food, in both chat lists.
void AddNotFedLine(const std::string& food) {
    // The string has to live until both sends have returned, because the window manager receives
    // only its raw address packed into an integer.
    const std::string text = FormatServerMessage(591, {food}, kLineBytes);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), kNotFedColour, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE2, reinterpret_cast<std::intptr_t>(text.c_str()), kNotFedColour, 0, 0);
}

// Gives null both when the mode has no world and when the world knows no such actor, so callers
// need a single check.
CGameActor* FindActor(CGameMode& mode, std::int32_t id) {
    return mode.GetWorld() != nullptr ? mode.GetWorld()->FindActor(static_cast<int>(id)) : nullptr;
}

// Does nothing when the window is not found, so handlers can call it after any state change
// without asking whether the window is open.
void InvalidateWindow(int windowId) {
    if (UIWindow* window = g_windowMgr.GetWindow(windowId)) {
        window->Invalidate();
    }
}

// The player's own jobs whose hungry pet warns while it is still shy.
bool WarnsOfHungryPet(int job) { return job >= 4050 && job <= 4052; }

// The inventory record at the index with its pet-out mark set or cleared, for an egg that
// the inventory still holds.
void MarkEgg(std::int32_t index, std::uint8_t petOut) {
    // The index may be one remembered from an earlier hatching, and the inventory can have changed
    // since. An index that is gone is skipped.
    if (!g_gameState.HasInventoryIndex(index)) {
        return;
    }
    // This is a local copy. The changed mark reaches the inventory only through the update call
    // below.
    SItemRecord egg = g_gameState.GetInventoryItem(index);
    // For an egg, the damaged field carries the pet-out mark: 1 while the pet is out, 0 once it is
    // back.
    egg.damaged = petOut;
    g_gameState.UpdateInventoryItem(egg, 1);
}

// Kind 6 of the pet's state: value 1 hatched the egg chosen in the egg list, value 0 put
// the pet back into its egg.
void OnPetEgg(std::int32_t value) {
    CGameState& state = g_gameState;
    if (value == kEggHatched) {
        // The notice gives no egg index, so the egg has to be read from the selection in the list
        // window. Without that window there is no choice to read and nothing is marked.
        UIWindow* list = g_windowMgr.GetWindow(WID_PETEGGLISTWND);
        if (list == nullptr) {
            return;
        }
        auto* eggs = dynamic_cast<UIPetEggListWnd*>(list);
        SItemRecord egg;
        // The order of the tests matters: the index is looked up only after the selection has
        // filled the record.
        if (eggs != nullptr && eggs->GetSelectedItem(egg) && state.HasInventoryIndex(egg.index)) {
            MarkEgg(egg.index, 1);
            // Remembered because the later return notice does not say which egg it means either.
            // The mark is then cleared at this index.
            state.m_petEggIndex = egg.index;
            InvalidateWindow(WID_ITEMWND);
        }
        // The list closes whether or not an egg was marked, and only after its selection has been
        // read.
        g_windowMgr.DeleteWindow(WID_PETEGGLISTWND);
    } else if (value == kEggReturned) {
        MarkEgg(state.m_petEggIndex, 0);
        state.ClearPetIds();
        InvalidateWindow(WID_ITEMWND);
        g_windowMgr.DeleteWindow(WID_PETINFOWND);
    }
}

// Kind 3 of the pet's state. Pets of others change their look only: the own pet's
// accessory stays the own pet's.
void OnPetAccessory(CGameActor* actor, std::int32_t id, std::int32_t value) {
    CGameState& state = g_gameState;
    if (actor == nullptr) {
        return;
    }
    // Relies on the id stored by an earlier PET_ID notice. Until that has arrived, an accessory
    // changes the look of the actor but is not kept as the own pet's.
    const bool own = id == state.m_petId;
    if (value != 0) {
        actor->SetAction(state.GetPetAccActName(value).c_str());
    } else {
        // Value 0 means no accessory: the sprite is set again from the job the actor already
        // displays.
        actor->SetJobSprite(actor->GetDisplayJob());
    }
    if (own) {
        state.m_petAccessory = value;
        InvalidateWindow(WID_PETINFOWND);
    }
}

// The homunculus's job from its actor in view, and its window redrawn.
void HomunJobAndWindow(const CGameActor* actor) {
    // With no actor in view the last known job stays, and the window is still redrawn.
    if (actor != nullptr) {
        g_gameState.m_homunJob = actor->GetDisplayJob();
    }
    InvalidateWindow(WID_HOMUNINFOWND);
}

// The value a homunculus parameter changes; null for the numbers that only refresh.
std::int32_t* HomunParamField(int number) {
    // The caller writes through the returned pointer: number 5 with value 120 sets m_homunHp to
    // 120. A number without a case stores nothing.
    switch (number) {
    case 1: return &g_gameState.m_homunExp;
    case 5: return &g_gameState.m_homunHp;
    case 7: return &g_gameState.m_homunSp;
    default: return nullptr;
    }
}

// The elemental actor, when in the world, shows its new points.
void TellElemental(CGameMode& mode) {
    // The message carries no points, only zeros, so callers must put the new values in the game
    // state before calling this.
    if (CGameActor* actor = FindActor(mode, g_gameState.m_elementalId)) {
        actor->SendMsg(nullptr, AM_SHOW_HP_GAUGE, 0, 0, 0, 0);
    }
}

// The value a mercenary parameter changes; null for the numbers that only refresh.
std::int32_t* MercParamField(int number) {
    // Numbers 189 and 190 are missing here on purpose of type: this table can only hand out
    // std::int32_t fields, and OnMercParam stores those two itself with a conversion.
    switch (number) {
    case 5: return &g_gameState.m_mercHp;
    case 6: return &g_gameState.m_mercMaxHp;
    case 7: return &g_gameState.m_mercSp;
    case 8: return &g_gameState.m_mercMaxSp;
    case kSkillPointsParam: return &g_gameState.m_mercSkillPoints;
    // The same array that OnMercInfo fills from the record. Index 0 comes from offset 6, index 2
    // from 10, index 6 from 18 and index 7 from 20, so a change here overwrites the value of the
    // record.
    case 41: return &g_gameState.m_mercValues[0];
    case 49: return &g_gameState.m_mercValues[2];
    case 53: return &g_gameState.m_mercValues[7];
    case 165: return &g_gameState.m_mercValues[6];
    default: return nullptr;
    }
}

// Uses the same numbers 5 to 8 as the mercenary's table. For any other number the caller stores
// nothing but still tells the actor.
std::int32_t* ElementalParamField(int number) {
    switch (number) {
    case 5: return &g_gameState.m_elementalHp;
    case 6: return &g_gameState.m_elementalMaxHp;
    case 7: return &g_gameState.m_elementalSp;
    case 8: return &g_gameState.m_elementalMaxSp;
    default: return nullptr;
    }
}

} // namespace

// Replaces the whole mercenary record from fixed offsets, with the last field ending at byte 79.
// The skill list is emptied first, so skills from an earlier record do not remain.
void OnMercInfo(CGameMode& mode, CPacketReader& packet, int) {
    CGameState& state = g_gameState;
    state.m_mercSkills.clear();
    const std::int32_t id = packet.I32(2);
    CGameActor* actor = FindActor(mode, id);
    state.m_mercId = id;
    // Opens the way for OnMercParam, which ignores its notices while this is 0.
    state.m_mercPresent = 1;
    if (actor != nullptr) {
        state.m_mercJob = actor->GetDisplayJob();
    }
    // Passed on as pointer and length, because a string_view does not promise a closing zero.
    const std::string_view name = packet.Text(22, kMercNameField);
    state.SetMercName(name.data(), name.size());
    for (int i = 0; i < kMercStatCount; ++i) {
        state.m_mercValues[i] = packet.I16(6 + 2 * static_cast<std::size_t>(i));
    }
    state.m_mercLevel = packet.I16(46);
    // The order of the pointers is the order in the packet: HP at 48, maximum HP at 52, SP at 56
    // and maximum SP at 60.
    std::int32_t* const points[] = {&state.m_mercHp, &state.m_mercMaxHp, &state.m_mercSp, &state.m_mercMaxSp};
    for (std::size_t i = 0; i < 4; ++i) {
        *points[i] = packet.I32(48 + 4 * i);
        state.RefreshMerInfoWnd();
    }
    state.m_mercValueA = packet.I16(68);
    state.m_mercValueB = packet.U32(70);
    state.m_mercValueC = packet.U32(74);
    state.m_mercValueD = packet.I16(78);
    state.m_mercExpireTime = packet.U32(64);
}

void OnMercParam(CGameMode&, CPacketReader& packet, int) {
    CGameState& state = g_gameState;
    // A change has no meaning before a record has arrived, so it is dropped.
    if (state.m_mercPresent == 0) {
        return;
    }
    const int number = packet.U16(2);
    const std::int32_t value = packet.I32(4);
    if (std::int32_t* field = MercParamField(number)) {
        *field = value;
    } else if (number == 189) {
        state.m_mercValueC = static_cast<std::uint32_t>(value);
    } else if (number == 190) {
        // Only the low 16 bits are kept, matching the 16-bit value read by OnMercInfo. A value of
        // 65537 would be stored as 1.
        state.m_mercValueA = static_cast<std::int16_t>(value);
    }
    // Runs for unknown numbers as well, which is how a number without a field still refreshes the
    // window.
    state.RefreshMerInfoWnd();
    if (number == kSkillPointsParam) {
        // The mercenary's skill list offers its skill-up buttons while points are left.
        state.RefreshSkillList2AndShortCut();
    }
}

void OnElementalInfo(CGameMode& mode, CPacketReader& packet, int) {
    CGameState& state = g_gameState;
    // The id and the points are all stored before the actor is told, since TellElemental finds the
    // actor by the stored id.
    state.m_elementalId = packet.I32(2);
    state.m_elementalHp = packet.I32(6);
    state.m_elementalMaxHp = packet.I32(10);
    state.m_elementalSp = packet.I32(14);
    state.m_elementalMaxSp = packet.I32(18);
    TellElemental(mode);
}

void OnElementalParam(CGameMode& mode, CPacketReader& packet, int) {
    // An id of -1 stands for no elemental, and its changes are dropped.
    if (g_gameState.m_elementalId == -1) {
        return;
    }
    if (std::int32_t* field = ElementalParamField(packet.U16(2))) {
        *field = packet.I32(4);
    }
    TellElemental(mode);
}

void OnHomunFoodResult(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t food = packet.U32(3);
    if (packet.U8(2) != 0) {
        // The motion is left pending in the game state. It is not sent to the actor here, so this
        // works even when the homunculus is out of view.
        g_gameState.m_homunPendingMotion = kFedMotion;
        // The handler takes only the result and the food id from the packet. The amount left is
        // the inventory's count at this moment.
        const std::int32_t left = g_gameState.FindInventoryItemById(static_cast<std::int32_t>(food), false).count;
        itempackets::AddMessageLine(3281, {FoodName(food), left}, kFedColour, 0);
        return;
    }
    AddNotFedLine(FoodName(food));
    if (CGameActor* actor = FindActor(mode, g_gameState.m_homunId)) {
        actor->SendMsg(nullptr, AM_EMOTION, kRefusedEmotion, 0, 0, 0);
    }
}

// The actor is looked up once for every kind and may be null. The id, intimacy and hunger are
// stored even then, and only the steps that touch the actor are skipped.
void OnPetInfo(CGameMode& mode, CPacketReader& packet, int) {
    CGameState& state = g_gameState;
    const std::int32_t id = packet.I32(3);
    const std::int32_t value = packet.I32(7);
    CGameActor* actor = FindActor(mode, id);
    switch (packet.I8(2)) {
    case PET_ID:
        state.m_petId = id;
        if (actor != nullptr) {
            state.m_petJob = actor->GetDisplayJob();
            actor->SendMsg(nullptr, AM_SHOW_HP_GAUGE, 0, 0, 0, 0);
            actor->m_objectType = CGameActor::kObjectTypePet;
        }
        break;
    case PET_INTIMACY:
        state.m_petIntimacy = value;
        if (actor != nullptr) {
            state.m_petJob = actor->GetDisplayJob();
        }
        InvalidateWindow(WID_PETINFOWND);
        // Here value is the new intimacy, while the hunger is the one stored by the last
        // PET_HUNGER notice.
        if (WarnsOfHungryPet(state.GetDisplayJob()) && value < kPetHungryIntimacy &&
            state.m_petHunger < kPetHungryHunger) {
            itempackets::AddLine(ServerMessageText(1188, kLineBytes), kPetHungryColour, 0);
        }
        break;
    case PET_HUNGER:
        // Must come before the new value is stored, because OnPetFoodResult picks the reaction
        // from the hunger before the meal. Going from 20 to 35 leaves 20 here.
        state.m_petPrevHunger = state.m_petHunger;
        state.m_petHunger = value;
        if (actor != nullptr) {
            state.m_petJob = actor->GetDisplayJob();
            actor->SendMsg(nullptr, AM_SHOW_HP_GAUGE, 0, 0, 0, 0);
        }
        InvalidateWindow(WID_PETINFOWND);
        break;
    case PET_ACCESSORY: OnPetAccessory(actor, id, value); break;
    case PET_PERFORM:
        if (actor != nullptr) {
            // Set before the state change, so that the state starts with the new value in place.
            actor->m_petValue = value;
            actor->SetState(0, 1);
        }
        break;
    case PET_EGG: OnPetEgg(value); break;
    default: break;
    }
}

void OnPetFoodResult(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t food = packet.U32(3);
    if (packet.U8(2) == 0) {
        AddNotFedLine(FoodName(food));
        return;
    }
    CGameState& state = g_gameState;
    // Uses the previous hunger, not the current one. Hunger and intimacy are kept on different
    // scales, so each has its own conversion to a level.
    const int hunger = CGameState::PercentToLevel(state.m_petPrevHunger);
    const int intimacy = CGameState::PercentTenthsToLevel(state.m_petIntimacy);
    // The pet gets two acts for one meal: the first chosen by its job and hunger level, the second
    // by its hunger and intimacy levels.
    mode.SendMsg(MM_PET_ACT, state.GetShortTableEntry(state.m_petJob, kFeedingPetEvent, hunger), 0, 0, 0);
    mode.SendMsg(MM_PET_ACT, state.GetGridValue(hunger, intimacy, kFeedingPetEvent), 0, 0, 0);
    const std::int32_t left = state.FindInventoryItemById(static_cast<std::int32_t>(food), false).count;
    itempackets::AddMessageLine(2578, {FoodName(food), left}, kFedColour, 0);
}

// The fields lie one byte further on than in OnPetInfo: the kind is at 3, the id at 4 and the
// value at 8, against 2, 3 and 7 there.
void OnHomunInfo(CGameMode& mode, CPacketReader& packet, int) {
    CGameState& state = g_gameState;
    const std::int32_t id = packet.I32(4);
    const std::int32_t value = packet.I32(8);
    CGameActor* actor = FindActor(mode, id);
    switch (packet.I8(3)) {
    case HOMUN_ID:
        // The id is kept even without an actor, but the homunculus counts as present only once its
        // actor is found.
        state.m_homunId = id;
        if (actor != nullptr) {
            state.m_homunPresent = 1;
            state.m_homunJob = actor->GetDisplayJob();
        }
        break;
    case HOMUN_VALUE1:
        state.m_homunValue1 = value;
        HomunJobAndWindow(actor);
        break;
    case HOMUN_VALUE2:
        state.m_homunValue2 = value;
        state.RefreshHomunInfoWnd();
        HomunJobAndWindow(actor);
        break;
    case HOMUN_ACCESSORY:
        // Only the own homunculus's accessory is kept; another's changes its look only.
        if (actor == nullptr) {
            break;
        }
        if (value == 0) {
            actor->SetJobSprite(actor->GetDisplayJob());
        }
        if (state.IsMyCompanion(id)) {
            state.m_homunAccessory = static_cast<std::uint32_t>(value);
            InvalidateWindow(WID_HOMUNINFOWND);
        }
        break;
    default: break;
    }
}

void OnHomunParam(CGameMode&, CPacketReader& packet, int) {
    CGameState& state = g_gameState;
    if (std::int32_t* field = HomunParamField(packet.U16(2))) {
        *field = packet.I32(4);
        state.RefreshHomunInfoWnd();
    }
    state.RefreshHomunInfoWnd();
}
