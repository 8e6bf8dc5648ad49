// The hunting balloon in the upper middle of the screen, and small game-mode operations
// the packet handlers and the context menu call.
#include <cstring>
#include <string>

#include "actors/player.h"
#include "app/mode.h"
#include "effects/skill/tes_effect.h"
#include "foundation/msg_format.h"
#include "gamedata/quest_mgr.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/quest_hunt_slots.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_normal_mb.h"
#include "world/world.h"

namespace {

constexpr int kDoneMsg = 2030;
// The balloon goes 20,000 ms after its time: it is set 15,000 ms back so that it stays 5 s.
constexpr DWORD kHuntBalloonBackdate = 15000;
constexpr int kHuntWrap = 72;
constexpr COLORREF kHuntTextColor = 0xFFFF;
// The monster name's field holds at most this many bytes before its terminator.
constexpr std::size_t kMonsterNameMax = 50;
// The interface cycle state in which every window is hidden.
constexpr int kAllHidden = 2;
// The message that refreshes the player's status effect.
constexpr int kEffectPresetMsg = 44;
// The mini-map's message that takes one quest mark.
constexpr int kQuestMarkMsg = 474;

} // namespace

std::string CGameMode::GetHuntProgressText(const SQuestHuntEntry& quest, int slot) {
    if (slot < 0 || slot > 2) {
        return "";
    }
    const SQuestHuntSlot& hunt = quest.slots[slot];
    const std::string monster(hunt.monsterName, strnlen(hunt.monsterName, kMonsterNameMax));
    const std::string name =
        monster.empty() ? CQuestMgr::GetQuestCondText(hunt.condFlags, hunt.condMinLevel, hunt.condMaxLevel) : monster;
    if (hunt.count == hunt.goal) {
        return FormatMsgText("%s [ %s ]", {name, MsgStr(kDoneMsg)});
    }
    return FormatMsgText("%s [ %d / %d ]", {name, static_cast<int>(hunt.count), static_cast<int>(hunt.goal)});
}

namespace {

// The balloon, made when missing; its time restarts. `clearLines` empties a kept one.
UITransBalloonText* PrepareHuntBalloon(UITransBalloonText*& balloon, DWORD& time, bool clearLines) {
    time = timeGetTime() - kHuntBalloonBackdate;
    if (balloon == nullptr) {
        balloon = new UITransBalloonText;
        balloon->Create(8, 8);
        g_windowMgr.AddWindowBottom(balloon);
    } else if (clearLines) {
        balloon->ClearLines();
    }
    return balloon;
}

void PlaceHuntBalloon(UITransBalloonText* balloon) {
    const int width = ModeScreenWidth();
    const int height = ModeScreenHeight();
    balloon->Move((width - 640) / 2 - balloon->GetWidth() / 2 + 320, (height - 480) / 2 + 100);
    balloon->m_fontColor = kHuntTextColor;
    balloon->m_bgFontColor = 0;
}

} // namespace

void CGameMode::ShowHuntProgress(const SQuestHuntEntry& quest, int slot) {
    UITransBalloonText* balloon = PrepareHuntBalloon(m_timedWindowA, m_timedWindowATime, false);
    balloon->SetText(GetHuntProgressText(quest, slot).c_str(), kHuntWrap);
    PlaceHuntBalloon(balloon);
}

void CGameMode::ShowHuntProgressLines(const std::list<std::string>& lines) {
    UITransBalloonText* balloon = PrepareHuntBalloon(m_timedWindowA, m_timedWindowATime, true);
    for (const std::string& line : lines) {
        balloon->AddLine(line.c_str());
    }
    PlaceHuntBalloon(balloon);
}

SQuestIcon* CGameMode::FindNpcQuestIcon(int id) {
    const auto it = m_npcQuestIcons.find(id);
    return it != m_npcQuestIcons.end() ? &it->second : nullptr;
}

void CGameMode::SendQuestMarks() {
    UIWindow* minimap = g_windowMgr.GetWindow(WID_MINIMAPWND);
    if (minimap == nullptr) {
        return;
    }
    for (const auto& [id, mark] : m_npcQuestIcons) {
        if (mark.icon != 0) {
            minimap->SendMsg(nullptr, kQuestMarkMsg, static_cast<std::int16_t>(mark.value), mark.icon, mark.x, mark.y);
        }
    }
}

void CGameMode::BindMessageBoxAnswer(UINormalMB* box, int answer, std::function<void()> function) {
    if (box != nullptr) {
        box->BindCallback(answer, std::move(function));
    }
}

int CGameMode::NotifyOwnAttachment(int accountId) {
    if (g_windowMgr.GetInterfaceCycleState() == kAllHidden) {
        return 0;
    }
    if (accountId != g_gameState.m_accountId) {
        return accountId;
    }
    CPlayer* player = m_world != nullptr ? m_world->player : nullptr;
    CTesEffect* effect = player != nullptr ? player->GetStatusEffect() : nullptr;
    return effect != nullptr ? effect->HandleMsg(nullptr, kEffectPresetMsg, 1, 0, 0, 0) : 0;
}

bool IsItemId990To993(int id) { return static_cast<unsigned>(id - 990) < 4u; }

bool IsItemId994To997(int id) { return static_cast<unsigned>(id - 994) < 4u; }
