// The pet's and the homunculus's notices: the pet's full state (or an inspected egg's pet),
// the egg list, the pet's talk and emotions, the evolution result and the homunculus's
// full record with its hunger warning.
#include <cstdint>
#include <string>
#include <string_view>

#include "actors/game_actor.h"
#include "actors/game_object.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/notices/companion_packets.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_item_collection_wnd.h"
#include "ui/windows/general/ui_pet_info_wnd.h"
#include "world/world.h"

namespace {

// Pet and homunculus packets are read at fixed offsets, stored in g_gameState and shown through
// windows, actors and chat lines. The pet's details take one of two paths, chosen by the level:
// the own pet's state, or a card for an inspected pet. Talk codes are taken apart by decimal
// digits and spoken by the actor they name. The homunculus's record has two layouts served by one
// handler, which ends with a hunger warning that relies on the last warned value kept in the
// state.
constexpr DWORD kRed = 0x000000FF;
constexpr DWORD kPetTalkColour = 0x00FAFAFA;
constexpr std::uint32_t kFirstEvolutionMessage = 2571;
constexpr std::uint32_t kLastShownResult = 5;
constexpr std::uint32_t kPetReturnedResult = 7;
constexpr std::size_t kNameField = 24;
constexpr int kInspectedLevel = 10000;
constexpr int kShowInspectedPet = 29;
constexpr std::uint32_t kEmotionMode = 2;
constexpr int kHungerWarningMessage = 1018;

CGameActor* FindActor(CGameMode& mode, std::uint32_t id) {
    return mode.GetWorld() != nullptr ? mode.GetWorld()->FindActor(static_cast<int>(id)) : nullptr;
}

// The pet window's name field shows the stored name again.
void ShowPetName() {
    // The cast gives null for a null pointer as well as for another window type, so one test
    // covers both.
    auto* pet = dynamic_cast<UIPetInfoWnd*>(g_windowMgr.GetWindow(WID_PETINFOWND));
    if (pet == nullptr) {
        return;
    }
    if (UIEditCtrl2* input = pet->GetNameInput()) {
        input->SetText(g_gameState.m_petName);
        input->Invalidate();
    }
    pet->Invalidate();
}

// The two layouts of the homunculus's full record: where the fields after the combat values
// lie, and whether the hit points are 32-bit.
struct SHomunLayout {
    bool wideHp;
    std::size_t hp, maxHp, sp, maxSp, exp, nextExp, playerParam, skillValue;
};
// The second row has 4-byte hit points where the first has 2-byte ones. Two wider fields move
// everything after them by 4: sp goes from 57 to 61 and the skill value from 71 to 75.
constexpr SHomunLayout kHomunLayouts[] = {
    {false, 53, 55, 57, 59, 61, 65, 69, 71}, // 0x22E
    {true, 53, 57, 61, 63, 65, 69, 73, 75},  // 0x9F7
};
// Eight 16-bit values from offset 37 fill bytes 37 to 52, right up to the hit points at 53 in both
// layouts.
constexpr int kCombatValues = 8;
constexpr std::size_t kFirstCombatValue = 37;

// A warning for each hunger of 1, 5 or 10 that was not the last one warned about.
void WarnOfHomunHunger(std::int32_t hunger) {
    CGameState& state = g_gameState;
    // Only the last warned value is remembered. A second 5 stays silent, but 5, then 1, then 5
    // warns three times. A value such as 6 neither warns nor resets the memory.
    if ((hunger != 1 && hunger != 5 && hunger != 10) || hunger == state.m_homunWarnedHunger) {
        return;
    }
    itempackets::AddLine(ServerMessageText(kHungerWarningMessage, itempackets::kLineBytes), kRed, 0);
    state.m_homunWarnedHunger = hunger;
}

} // namespace

void OnPetDetails(CGameMode&, CPacketReader& packet, int) {
    CGameState& state = g_gameState;
    const std::string_view name = packet.Text(2, kNameField);
    const std::uint8_t nameChanged = packet.U8(26);
    const int level = packet.I16(27);
    const int hunger = packet.I16(29);
    const int intimacy = packet.I16(31);
    const int accessory = packet.U16(33);
    state.m_petJob = packet.I16(35);
    // A level of 10000 or more marks an inspected pet, and the excess is its real level: 10023 is
    // shown as 23. This path returns before the own pet's name, hunger and intimacy are touched.
    if (level >= kInspectedLevel) {
        auto* card = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND));
        if (card != nullptr) {
            card->SetPetFacts(level - kInspectedLevel, hunger, intimacy, accessory, nameChanged, std::string(name));
            card->SendMsg(nullptr, kShowInspectedPet, 0, 0, 0, 0);
        }
        return;
    }
    state.SetPetName(name.data(), name.size());
    // The old hunger has to be saved before the next line overwrites it.
    state.m_petPrevHunger = state.m_petHunger;
    state.m_petHunger = hunger;
    state.m_petIntimacy = intimacy;
    state.m_petAccessory = accessory;
    // The name field is filled from the stored name, so this must come after SetPetName.
    ShowPetName();
    state.m_petNameChanged = nameChanged;
    state.m_petLevel = level;
}

void OnPetEggList(CGameMode&, CPacketReader& packet, int) {
    UIWindow* list = g_windowMgr.MakeWindow(WID_PETEGGLISTWND);
    if (list == nullptr) {
        return;
    }
    // The window may be open already, and without the clearing its old eggs would stay beside the
    // new ones.
    list->SendMsg(nullptr, UIM_CLEARLIST, 0, 0, 0, 0);
    const std::size_t count = packet.EntryCount(4, 2);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t index = packet.U16(4 + 2 * i);
        // An index that the inventory does not hold is skipped, and the rest of the list still
        // goes in.
        if (!g_gameState.HasInventoryIndex(index)) {
            continue;
        }
        // The message points into this record's id text, so the local record has to live until
        // SendMsg returns.
        const SItemRecord egg = g_gameState.GetInventoryItem(index);
        list->SendMsg(nullptr, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(egg.itemIdText.c_str()), index, 0, 0);
    }
    list->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
}

// The code is the own pet's talk code (job x 1000 + situation x 100 + hunger level x 10 +
// the owner's sex) or an emotion (emotion x 10 + 2).
void OnPetTalk(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t id = packet.U32(2);
    const std::uint32_t code = packet.U32(6);
    CGameActor* actor = FindActor(mode, id);
    if (actor == nullptr) {
        return;
    }
    // For 1002321 the last digit is 1 and the rest is 100232. That gives job 1002, situation 3 and
    // hunger level 2, which GetPetTalk takes in the order job, hunger, situation.
    const std::uint32_t talkMode = code % 10;
    const std::uint32_t rest = code / 10;
    // A last digit of 2 marks an emotion and is tested before any talk lookup: 52 plays emotion 5.
    if (talkMode == kEmotionMode) {
        actor->SendMsg(nullptr, AM_EMOTION, rest, 0, 0, 0);
        return;
    }
    const CGameState& state = g_gameState;
    const std::string line =
        state.GetPetTalk(static_cast<int>(rest / 100), static_cast<int>(rest % 10), static_cast<int>(rest / 10 % 10));
    if (line.empty()) {
        return;
    }
    // An owner of sex 0 hears the words of the other sex.
    const std::string text = state.FormatTalkLine(line, id, talkMode == 0);
    if (text.empty()) {
        return;
    }
    actor->SendMsg(nullptr, AM_SAY, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    // The words over the actor are sent in any case; the two options only keep the line out of the
    // chat.
    if (g_gameState.m_optNoTalkMsg != 1 && g_gameState.m_optNoTalkMsg2 != 1) {
        itempackets::AddLine(text, kPetTalkColour, 0);
    }
}

void OnHomunDetails(CGameMode&, CPacketReader& packet, int version) {
    CGameState& state = g_gameState;
    // Version 1 selects the wide layout; any other value falls back to the first row, so the index
    // stays within the table.
    const SHomunLayout& at = kHomunLayouts[version == 1 ? 1 : 0];
    const std::string_view name = packet.Text(2, kNameField);
    state.SetHomunName(name.data(), name.size());
    state.m_homunNameFlags = packet.U8(26);
    state.m_homunLevel = packet.I16(27);
    const std::int32_t hunger = packet.I16(29);
    state.m_homunValue2 = hunger;
    state.RefreshHomunInfoWnd();
    state.m_homunValue1 = packet.I16(31);
    state.m_homunAccessory = packet.U32(33);
    for (int i = 0; i < kCombatValues; ++i) {
        state.m_homunValues[i] = packet.I16(kFirstCombatValue + 2 * static_cast<std::size_t>(i));
    }
    // The width and the offset must come from the same layout row, or neighbouring fields would be
    // read into the hit points.
    const auto hp = [&](std::size_t offset) { return at.wideHp ? packet.I32(offset) : packet.I16(offset); };
    const struct {
        std::int32_t* field;
        std::int32_t value;
    } refreshed[] = {
        {&state.m_homunHp, hp(at.hp)},           {&state.m_homunMaxHp, hp(at.maxHp)},
        {&state.m_homunSp, packet.I16(at.sp)},   {&state.m_homunMaxSp, packet.I16(at.maxSp)},
        {&state.m_homunExp, packet.I32(at.exp)}, {&state.m_homunMaxExp, packet.I32(at.nextExp)},
    };
    // The window is refreshed after each single store, so the calls before the last one see some
    // new fields beside some old ones.
    for (const auto& step : refreshed) {
        *step.field = step.value;
        state.RefreshHomunInfoWnd();
    }
    state.m_homunPlayerParam = packet.I16(at.playerParam);
    GetGameStateWindows().RefreshDynamicWindows();
    state.m_homunSkillWndValue = packet.I16(at.skillValue);
    // The value above is stored first, so the refreshed skill list can already use it.
    if (UIWindow* skills = g_windowMgr.GetWindow(WID_SKILLLISTWND)) {
        skills->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
    WarnOfHomunHunger(hunger);
}

void OnPetEvolutionResult(CGameMode&, const SPacketArgs& args) {
    // The cast makes a negative result a very large number, which matches neither test below.
    const auto result = static_cast<std::uint32_t>(args[0].value);
    if (result <= kLastShownResult) {
        // Results 0 to 5 map to messages 2571 to 2576. Result 7 clears the pet ids without a line,
        // and the others do nothing.
        itempackets::AddLine(ServerMessageText(kFirstEvolutionMessage + result), kRed, 0);
    } else if (result == kPetReturnedResult) {
        g_gameState.ClearPetIds();
    }
}
