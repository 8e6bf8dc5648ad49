// Character parameter changes and gained-experience notices.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "actors/player.h"
#include "app/sound_mgr.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "packets/dispatch/server_message.h"
#include "packets/notices/notice_packets.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

// Numbered character parameters from the server are written to g_gameState and passed on to the
// player's actor, the windows, the chat and the pet. The two change handlers dispatch on the
// number: plain values go through Store, while levels, weight and manner have functions of their
// own, and experience and zell take the long path. Weight notices depend on a crossing between two
// percentages, so the old value must be read before the new one is stored. The experience notice
// only writes a chat line and changes no stored value.
constexpr std::size_t kLineBytes = 255;
constexpr DWORD kNoticeColour = 0x0000FFFF;
constexpr DWORD kWarningColour = 0x000000FF;
constexpr DWORD kReliefColour = 0x00FFFF00;
constexpr DWORD kQuestExpColour = 0x00BE58BE;
constexpr int kWeightLineKind = 7;
constexpr int kExpLineKind = 17;
constexpr int kLowHpPetEvent = 2;
constexpr int kLevelUpPetEvent = 6;
constexpr int kLowHpPercent = 25;
constexpr int kPetTalkChance = 50;
constexpr int kHeavyPercent = 90;
constexpr int kRelievedPercent = 50;
constexpr int kMannerEmotion = 34;
constexpr int kMessengerHpCommand = 34;
constexpr int kStatusWndPointsMsg = 35;
constexpr int kMenuIconMarkCommand = 275;
constexpr int kLevelUpIcon = 181;
constexpr int kJobLevelUpIcon = 185;
constexpr int kHighJobLevel = 50;

// Null means std::rand. A replacement should return values of 0 or more, because a negative
// remainder is below 50 and would pass the pet's talk roll every time.
int (*g_randomSource)() = nullptr;

int NextRandom() { return g_randomSource != nullptr ? g_randomSource() : std::rand(); }

bool IsReplayPlayback() { return g_isReplayPlayback != 0; }

void RefreshDynamic() { GetGameStateWindows().RefreshDynamicWindows(); }

// A number without a slot stores nothing, but the dynamic windows are refreshed all the same.
void Store(int number, std::int32_t value) {
    if (std::int32_t* slot = g_gameState.FindParam(number)) {
        *slot = value;
    }
    RefreshDynamic();
}

// With show set, the chat is asked to appear before the line is added. Weight notices set it;
// manner and experience notices do not.
void AddLine(const std::string& text, DWORD colour, int kind, bool show) {
    if (show) {
        g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    }
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), colour, kind, 0);
}

void AddWeightLine(int messageId, DWORD colour) {
    AddLine(ServerMessageText(messageId, kLineBytes), colour, kWeightLineKind, true);
}

// Null stands both for no world and for no actor with the pet's id, so callers need one test.
CGameActor* FindPet(CGameMode& mode) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->FindActor(g_gameState.m_petId) : nullptr;
}

// Two messages go out for one event. The first value is looked up by pet job, event and hunger
// level, the second by hunger level, intimacy level and event. Both levels are worked out from the
// stored raw values, hunger as a percentage and intimacy in tenths of one.
void SendPetTalk(CGameMode& mode, int event) {
    const int hunger = CGameState::PercentToLevel(g_gameState.m_petHunger);
    const int intimacy = CGameState::PercentTenthsToLevel(g_gameState.m_petIntimacy);
    mode.SendMsg(MM_PET_ACT, g_gameState.GetShortTableEntry(g_gameState.m_petJob, event, hunger), 0, 0, 0);
    mode.SendMsg(MM_PET_ACT, g_gameState.GetGridValue(hunger, intimacy, event), 0, 0, 0);
}

// The pet speaks up, now and then, when the hit points fall below a quarter.
void TalkOnLowHp(CGameMode& mode, std::int32_t hp) {
    const std::int64_t maximum = g_gameState.GetMaxHp();
    // The maximum is tested first so that the division never sees zero, and the product is 64-bit
    // because hp x 100 can leave the 32-bit range. With a maximum of 1000, 249 gives 24 and goes
    // on, while 250 gives 25 and returns.
    if (maximum <= 0 || static_cast<std::int64_t>(hp) * 100 / maximum >= kLowHpPercent) {
        return;
    }
    // The roll is made only when the pet is in the world. Remainders 0 to 49 let it speak, about
    // half the time.
    if (FindPet(mode) == nullptr || NextRandom() % 100 >= kPetTalkChance) {
        return;
    }
    SendPetTalk(mode, kLowHpPetEvent);
}

CPlayer* Player(CGameMode& mode) {
    CWorld* world = mode.GetWorld();
    return world != nullptr ? world->player : nullptr;
}

void MarkMenuIcon(int icon) {
    if (UIWindow* menu = g_windowMgr.GetWindow(WID_MENUICONWND)) {
        menu->SendMsg(nullptr, UIM_COMMAND, kMenuIconMarkCommand, icon, 1, 0);
    }
}

// The first matching test wins: job 4047 gives 582 and job 4051 gives 338, unless the job set at
// the top has claimed the number already. Jobs that match nothing get 371.
int LevelUpEffect(int job) {
    if (CGameState::IsJobSetAOr4190(job)) {
        return 338;
    }
    if ((job >= 4046 && job <= 4049) || (job >= 4225 && job <= 4227) || job == 4238) {
        return 582;
    }
    if (job >= 4050 && job <= 4052) {
        return 338;
    }
    return 371;
}

void OnBaseLevel(CGameMode& mode, std::int32_t level) {
    Store(11, level);
    CPlayer* player = Player(mode);
    // Without a player actor only the actor's level and the effect are left out; the sound, the
    // windows and the icon mark still follow.
    if (player != nullptr) {
        player->m_level = level;
    }
    CSoundMgr::PlayWave("levelup.wav", 0.0f, 0.0f, 0.0f, 250, 40, 1.0f);
    if (player != nullptr) {
        player->LaunchEffect(LevelUpEffect(g_gameState.GetDisplayJob()), 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Replay playback skips the notice window and the layout change, but still stores the level
    // and shows the effect.
    if (!IsReplayPlayback()) {
        g_windowMgr.MakeWindow(WID_NOTIFYLEVELUPWND);
    }
    if (FindPet(mode) != nullptr) {
        SendPetTalk(mode, kLevelUpPetEvent);
    }
    if (!IsReplayPlayback()) {
        GetGameStateWindows().ReapplyBasicInfoLayout();
    }
    mode.RefreshAuraEffects(1);
    MarkMenuIcon(kLevelUpIcon);
}

void OnJobLevel(CGameMode& mode, std::int32_t level) {
    Store(55, level);
    if (CPlayer* player = Player(mode)) {
        // Level 50 still gets effect 158; 337 starts at 51.
        player->LaunchEffect(level > kHighJobLevel ? 337 : 158, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (!IsReplayPlayback()) {
        g_windowMgr.MakeWindow(WID_NOTIFYJOBLEVELUPWND);
        GetGameStateWindows().ReapplyBasicInfoLayout();
    }
    MarkMenuIcon(kJobLevelUpIcon);
}

// A weight as a percentage of the maximum, in 64 bits; a maximum below 2 divides by 1.
std::int64_t Percent(std::int64_t weight, std::int64_t maximum) { return weight * 100 / (maximum < 2 ? 1 : maximum); }

void OnWeight(std::int32_t value) {
    // The packet counts in tenths, so 12345 is stored as 1234. The weight is stored and shown
    // before the maximum is looked at, so it is kept even while the maximum is 0 and no percentage
    // can be formed.
    const std::int32_t weight = value / 10;
    const std::int32_t old = g_gameState.m_weight;
    g_gameState.m_weight = weight;
    g_gameState.RefreshVitalsDisplay();
    RefreshDynamic();
    const std::int32_t maximum = g_gameState.m_maxWeight;
    if (maximum == 0) {
        return;
    }
    const std::int64_t before = Percent(old, maximum);
    const std::int64_t after = Percent(weight, maximum);
    const std::int64_t limit = g_gameState.m_overweightPercent;
    // A notice marks a crossing, not a state. With a limit of 50, a rise from 49 to 50 gives
    // message 3311 and one from 50 to 51 gives nothing. A jump from 40 to 95 crosses both bounds
    // and writes two lines.
    if (before < after) {
        if (after >= limit && before < limit) {
            AddLine(FormatServerMessage(3311, {static_cast<int>(limit)}, kLineBytes), kWarningColour, kWeightLineKind,
                    true);
        }
        if (after >= kHeavyPercent && before < kHeavyPercent) {
            AddWeightLine(307, kWarningColour);
        }
    } else if (after < before) {
        // The fall mirrors the rise: the bound itself still counts as heavy, so 90 to 89 gives
        // message 309, while a small fall that still rounds down to 90 gives none.
        if (after < limit && before >= limit) {
            AddWeightLine(308, kReliefColour);
        }
        if (after < kHeavyPercent && before >= kHeavyPercent) {
            AddWeightLine(309, kReliefColour);
        }
    }
}

void OnMaxWeight(std::int32_t value) {
    const std::int32_t maximum = value / 10;
    const std::int32_t old = g_gameState.m_maxWeight;
    g_gameState.m_maxWeight = maximum;
    g_gameState.RefreshVitalsDisplay();
    RefreshDynamic();
    // An old maximum of 0 leaves nothing to compare with, and only a raised maximum can lower the
    // percentage, so the other cases end here.
    if (old == 0 || old >= maximum) {
        return;
    }
    const std::int64_t weight = g_gameState.m_weight;
    const std::int64_t after = Percent(weight, maximum);
    const std::int64_t before = Percent(weight, old);
    // The weight is the same on both sides and only the divisor changes. A weight of 500 under a
    // maximum raised from 1000 to 1100 goes from 50 to 45 percent and gives message 308.
    if (after < kRelievedPercent && before >= kRelievedPercent) {
        AddWeightLine(308, kReliefColour);
    }
    if (after < kHeavyPercent && before >= kHeavyPercent) {
        AddWeightLine(309, kReliefColour);
    }
}

void OnManner(CGameMode& mode, std::int32_t value) {
    CPlayer* player = Player(mode);
    std::string text;
    // A value below 0 puts an emotion on the player, and a value of 0 or more removes the
    // persistent one. The chat line is written in both cases, even without a player actor.
    if (value < 0) {
        // The magnitude in 64 bits: the lowest value has none in 32.
        text = FormatServerMessage(664, {-static_cast<long long>(value)}, kLineBytes);
        if (player != nullptr) {
            player->SendMsg(nullptr, AM_EMOTION, kMannerEmotion, 0, 0, 0);
        }
    } else {
        text = ServerMessageText(665, kLineBytes);
        if (player != nullptr) {
            player->SendMsg(nullptr, AM_REMOVE_PERSISTENT_EMOTION, 0, 0, 0, 0);
        }
    }
    AddLine(text, kNoticeColour, 0, false);
    Store(4, value);
}

// The zell field is 32 bits: a larger or smaller value is held at the field's bound.
std::int32_t ClampZell(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A long parameter stored; false for a number that has none.
bool StoreLongParam(CGameMode& mode, int number, std::int64_t value) {
    switch (number) {
    case 1: g_gameState.m_exp = value; break;
    case 2: g_gameState.m_jobExp = value; break;
    case 20:
        // A zell change that arrives during a trade ends it: the flag is cleared and the trade
        // items are cancelled before the new amount is stored.
        if (mode.m_isTrading != 0) {
            mode.m_isTrading = 0;
            g_gameState.CancelTradeItems();
        }
        g_gameState.m_zell = ClampZell(value);
        g_gameState.RefreshVitalsDisplay();
        break;
    case 22: g_gameState.m_nextExp = value; break;
    case 23: g_gameState.m_nextJobExp = value; break;
    // Returning here skips the refresh below, since nothing was stored.
    default: return false;
    }
    RefreshDynamic();
    return true;
}

void SetExpBar(UIINT64BarGraph* bar, std::int64_t value, std::int64_t maximum) {
    if (bar == nullptr) {
        return;
    }
    // The bar takes each 64-bit number as a low and a high half: 4294967301 is passed as low 5 and
    // high 1.
    const auto v = static_cast<std::uint64_t>(value);
    const auto m = static_cast<std::uint64_t>(maximum);
    bar->SetValues(static_cast<std::uint32_t>(v), static_cast<std::int32_t>(v >> 32), static_cast<std::uint32_t>(m),
                   static_cast<std::int32_t>(m >> 32));
}

} // namespace

void SetParameterRandomSource(int (*source)()) { g_randomSource = source; }

void OnParamChange(CGameMode& mode, CPacketReader& packet, int) {
    const int number = packet.U16(2);
    const std::int32_t value = packet.I32(4);
    switch (number) {
    case 0:
        // An unchanged value is not stored again, which spares the refresh of the dynamic windows.
        if (g_gameState.m_params[0] != value) {
            Store(0, value);
        }
        return;
    case 4: OnManner(mode, value); return;
    case 5:
        // The talk gets the new hit points as an argument and does not look at the old ones, so
        // each update below a quarter may make the pet speak, a rising one included.
        TalkOnLowHp(mode, value);
        g_gameState.SetHp(value);
        return;
    case 6:
        g_gameState.SetMaxHp(value);
        if (UIWindow* messenger = g_windowMgr.GetWindow(WID_MESSENGERGROUPWND)) {
            messenger->SendMsg(nullptr, UIM_COMMAND, kMessengerHpCommand, g_gameState.m_accountId, 0, 0);
        }
        return;
    case 7: g_gameState.SetSp(value); return;
    case 8: g_gameState.SetMaxSp(value); return;
    case 9:
        Store(9, value);
        // The window is only looked up, not made, so a closed status window stays closed.
        if (UIWindow* status = g_windowMgr.GetWindow(WID_STATUSWND)) {
            status->SendMsg(nullptr, kStatusWndPointsMsg, 0, 0, 0, 0);
        }
        return;
    case 11: OnBaseLevel(mode, value); return;
    case 12:
        Store(12, value);
        g_gameState.RefreshSkillWnds();
        return;
    case 24: OnWeight(value); return;
    case 25: OnMaxWeight(value); return;
    case 55: OnJobLevel(mode, value); return;
    case 60:
        // Nothing is stored for this number; it only triggers a line, from -61 downwards.
        if (value < -60) {
            AddLine(ServerMessageText(858, kLineBytes), kNoticeColour, 0, false);
        }
        return;
    default: break;
    }
    // These numbers need nothing beyond storing. A number that neither the switch nor this test
    // knows is ignored.
    if (number == 3 || (number >= 13 && number <= 18) || (number >= 41 && number <= 54)) {
        Store(number, value);
    }
}

void OnParamChangeLong(CGameMode& mode, CPacketReader& packet, int) {
    const int number = packet.U16(2);
    // Packet 0xACB carries a 64-bit value at offset 4. In the other form the value is 32-bit and
    // is widened with its sign.
    const bool wide = packet.Id() == 0xACB;
    const std::int64_t value = wide ? packet.I64(4) : static_cast<std::int64_t>(packet.I32(4));
    StoreLongParam(mode, number, value);
    // The wide packet refreshes both bars whatever its number. The narrow one refreshes only the
    // bar its number belongs to, and zell, number 20, touches neither.
    const bool base = wide || number == 1 || number == 22;
    const bool job = wide || number == 2 || number == 23;
    UIWindowHooks* basicInfo = HooksOf(g_windowMgr.GetWindow(WID_BASICINFOWND));
    // The value is already stored at this point, so a missing window costs only the drawing of the
    // bars.
    if (basicInfo == nullptr) {
        return;
    }
    if (base) {
        SetExpBar(basicInfo->GetBaseExpBar(), g_gameState.m_exp, g_gameState.m_nextExp);
    }
    if (job) {
        SetExpBar(basicInfo->GetJobExpBar(), g_gameState.m_jobExp, g_gameState.m_nextJobExp);
    }
}

void OnExpNotice(CGameMode&, CPacketReader& packet, int) {
    // A notice for another account is dropped.
    if (static_cast<std::int32_t>(packet.U32(2)) != g_gameState.m_accountId) {
        return;
    }
    const std::int32_t amount = packet.I32(6);
    const int kind = packet.I16(10);
    std::string text;
    // The line has two parts: the amount, for kinds 1 and 2 only, and an ending chosen by the
    // sign, where 0 counts as a gain. Each part is limited to 255 bytes, so the joined text is cut
    // again before it is shown.
    if (kind == 1 || kind == 2) {
        text = FormatServerMessage(kind == 1 ? 1613 : 1614, {amount}, kLineBytes);
    }
    text += ServerMessageText(amount < 0 ? 1616 : 1615, kLineBytes);
    const DWORD colour = packet.I16(12) == 1 ? kQuestExpColour : kNoticeColour;
    AddLine(CutLine(text, kLineBytes), colour, kExpLineKind, false);
}
