// Achievements and titles: the whole list, one update (with the balloon of a new
// completion), a reward taken and a title chosen.
#include "packets/quests/quest_packets.h"

#include <algorithm>
#include <string>

#include "actors/player.h"
#include "app/mode.h"
#include "foundation/3d_vector.h"
#include "gamedata/achievement_mgr.h"
#include "modes/game/game_mode.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/services/skill_services.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Keeps the stored achievements and titles in step with the server and refreshes the windows that
// show them. Both the full list and a single update write the summary and the records into
// g_gameState, then notify the achievement window. Only the single update can announce a
// completion, by comparing the new record with the stored one before overwriting it. Titles become
// owned through records whose reward is taken or through a successful reward result.
constexpr int kCompletedMsg = 2681;
constexpr int kBalloonWrap = 72;
constexpr int kBalloonHeight = 50;
constexpr int kBalloonFontSize = 20;
constexpr COLORREF kBalloonColour = 0x00FFFFFF;
constexpr int kCompletionEffect = 1094;
constexpr int kMenuNewMark = 275;
constexpr int kAchievementIcon = 462;

// The id is 0 when the caller names no single achievement. A closed window is left closed.
void UpdateAchievementWindow(std::intptr_t achievementId) {
    if (UIWindow* window = g_windowMgr.GetWindow(WID_ACHIEVEMENTWND)) {
        window->SendMsg(nullptr, UIM_UPDATE, achievementId, 0, 0, 0);
    }
}

// Reads four arguments in a row beginning at `first`: the list passes 1 because its argument 0 is
// the record count, the update passes 0.
void StoreSummary(const SPacketArgs& args, std::size_t first) {
    CGameState::SAchievementSummary& summary = g_gameState.m_achievementSummary;
    summary.value1 = static_cast<std::uint32_t>(args[first].value);
    summary.value2 = static_cast<std::uint16_t>(args[first + 1].value);
    summary.value3 = static_cast<std::uint32_t>(args[first + 2].value);
    summary.value4 = static_cast<std::uint32_t>(args[first + 3].value);
}

// The player's actor id: the world's player, else the account.
int PlayerId(CGameMode& mode) {
    const CPlayer* player = itempackets::Player(mode);
    return player != nullptr ? player->m_id : g_gameState.m_accountId;
}

// A first completion: the balloon across the top, the effect on the player and the mark on
// the menu's achievement icon.
void AnnounceCompletion(CGameMode& mode, int achievementId) {
    // Restamped for each completion, also when the balloon already exists, so its time counts from
    // the newest one.
    mode.m_achBalloonTime = timeGetTime();
    // The balloon is created once and kept on the mode; later completions only replace its text
    // and style. Its width is therefore the screen width at the time of creation.
    if (mode.m_achBalloon == nullptr) {
        mode.m_achBalloon = new UIAchBalloonText;
        mode.m_achBalloon->Create(ModeScreenWidth(), kBalloonHeight);
        g_windowMgr.AddWindowBottom(mode.m_achBalloon);
    }
    SAchieveInfo info;
    if (CAchievementMgr* achievements = CAchievementMgr::GetInstance()) {
        achievements->GetAchieveInfo(info, achievementId);
    }
    const std::string text = FormatServerMessage(kCompletedMsg, {info.name}, itempackets::kLineBytes);
    // Removes the lines of an earlier completion before the new text is set.
    mode.m_achBalloon->ClearLines();
    mode.m_achBalloon->SetText(text.c_str(), kBalloonWrap);
    mode.m_achBalloon->SetFontSize(kBalloonFontSize);
    mode.m_achBalloon->m_fontColor = kBalloonColour;
    mode.m_achBalloon->m_bgFontColor = 0;
    mode.m_achBalloon->Move(0, kBalloonHeight);
    LaunchParticleEffect(PlayerId(mode), kCompletionEffect, C3dVector());
    if (UIWindow* menu = g_windowMgr.GetWindow(WID_MENUICONWND)) {
        menu->SendMsg(nullptr, UIM_COMMAND, kMenuNewMark, kAchievementIcon, 1, 0);
    }
}

} // namespace

void OnAchievementList(CGameMode&, const SPacketArgs& args) {
    StoreSummary(args, 1);
    const CPacketReader& records = args[5].block;
    const std::size_t count =
        records.EntryCount(0, SAchievementRecord::kSize, static_cast<std::uint32_t>(args[0].value));
    for (std::size_t i = 0; i < count; ++i) {
        const CPacketReader entry = records.Entry(0, SAchievementRecord::kSize, i);
        SAchievementRecord record;
        // A record that cannot be read is skipped and the rest of the list is still stored.
        if (!CGameState::ReadAchievementRecord(entry.Data(), entry.Length(), record)) {
            continue;
        }
        g_gameState.SetAchievementState(record);
        // Completion alone does not give the title; the reward must have been taken.
        if (record.rewardTaken == 1) {
            g_gameState.AddOwnedTitle(record.id);
        }
    }
    UpdateAchievementWindow(0);
}

void OnAchievementUpdate(CGameMode& mode, const SPacketArgs& args) {
    SAchievementRecord record;
    record.id = static_cast<std::int32_t>(args[4].value);
    record.completed = static_cast<std::uint8_t>(args[5].value);
    for (std::size_t i = 0; i < std::size(record.objectives); ++i) {
        record.objectives[i] = args[6].block.I32(4 * i);
    }
    record.completionTime = static_cast<std::int32_t>(args[7].value);
    record.rewardTaken = static_cast<std::uint8_t>(args[8].value);
    // Must run before SetAchievementState below, which would make the stored record complete and
    // hide the change. Repeated updates of a completed achievement announce nothing.
    if (g_gameState.GetIdRecord(record.id).completed == 0 && record.completed == 1) {
        AnnounceCompletion(mode, record.id);
    }
    StoreSummary(args, 0);
    g_gameState.SetAchievementState(record);
    // The windows and the tracked entry are refreshed after the record is stored, so they read the
    // new state.
    UpdateAchievementWindow(record.id);
    g_gameState.RefreshTrackedAchievement(record.id);
    // Uses MakeWindow where the other refreshes use GetWindow, so the tracing window is requested
    // even when it was not open.
    if (UIWindow* tracing = g_windowMgr.MakeWindow(WID_ACHTRACINGWND)) {
        tracing->Invalidate();
    }
}

void OnAchievementRewardResult(CGameMode&, const SPacketArgs& args) {
    // A result other than 0 is a refusal and leaves titles and windows as they were.
    if (args[0].value != 0) {
        return;
    }
    UpdateAchievementWindow(0);
    const int title = g_gameState.AddOwnedTitle(static_cast<int>(args[1].value));
    // With -1 there is no title to list as new.
    if (title != -1) {
        g_gameState.AddNewTitle(title);
    }
}

void OnTitleChangeResult(CGameMode& mode, const SPacketArgs& args) {
    if (args[0].value != 0) {
        return;
    }
    // Stored first because the name card's title string is looked up from this field. The
    // equipment window is refreshed last, if it is open.
    g_gameState.m_titleId = static_cast<std::int32_t>(args[1].value);
    mode.GetNameCardHolder().SetTitleName(static_cast<std::uint32_t>(PlayerId(mode)),
                                          g_gameState.GetTitleString(g_gameState.m_titleId));
    if (UIWindow* equip = g_windowMgr.GetWindow(WID_EQUIPWND)) {
        equip->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    }
}
