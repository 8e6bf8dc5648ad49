/*
 * Carries out the per-member commands that the party windows share, working from a member record
 * or an account id. Lookups go from the running game mode to its world and then to the actor, and
 * each step may yield null. Commands leave through the window manager as messages or through a
 * game mode request. Pins live in the game state, and a change to them is made in memory first and
 * then saved.
 */
#include "ui/windows/social/party_window_actions.h"

#include <string>

#include "actors/game_actor.h"
#include "actors/pc.h"
#include "app/mode_mgr.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/controls/ui_gage.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "world/world.h"

namespace partyactions {

namespace {

constexpr int kOfflineLeaderMsg = 1534;
constexpr int kLeaderQuestionMsg = 1533;
// As a COLORREF this is pure red, since red is the low byte.
constexpr DWORD kRed = 0xFF;
constexpr int kNoticeLineKind = 3;

} // namespace

CGameMode* GameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

CGameActor* MemberActor(std::int32_t accountId) {
    CGameMode* mode = GameMode();
    if (mode == nullptr || mode->GetWorld() == nullptr) {
        return nullptr;
    }
    return mode->GetWorld()->GetGameActor(accountId);
}

// Both outputs are zeroed first, so a member with no actor or no gauge reads as 0 of 0. Check
// maxHp before dividing by it.
void MemberHp(std::int32_t accountId, int& hp, int& maxHp) {
    hp = 0;
    maxHp = 0;
    if (accountId == g_gameState.m_accountId) {
        hp = g_gameState.GetHp();
        maxHp = g_gameState.GetMaxHp();
        return;
    }
    if (auto* pc = dynamic_cast<CPc*>(MemberActor(accountId)); pc != nullptr && pc->GetHpGauge() != nullptr) {
        hp = pc->GetHpGauge()->m_value1;
        maxHp = pc->GetHpGauge()->m_max1;
    }
}

// Role 0 marks the leader, so the test of firstValue is needed: a record filled with zeros would
// otherwise count as leading.
bool PlayerLeadsParty() {
    const SPartyMemberRecord own = g_gameState.GetPartyMemberById(g_gameState.m_accountId);
    return own.firstValue != 0 && own.role == 0;
}

bool IsOwnRecord(const SPartyMemberRecord& record) { return record.accountId == g_gameState.m_accountId; }

int Ask(int message, int kind) {
    return g_windowMgr.ShowMessageBox(MsgStr(message), kind, 1, 0, 0, "message", 280, 120, 0);
}

void WhisperTo(const SPartyMemberRecord& record) {
    std::string tag;
    // The friend tag wins when the member is both a friend and in the guild.
    if (g_windowMgr.IsFriendName(record.name.c_str())) {
        tag = MsgStr(102);
    } else if (g_gameState.IsGuildMemberName(record.name)) {
        tag = "GuildMember";
    }
    const std::string number = CGameState::NumberToGlyphString(static_cast<std::uint32_t>(record.charId));
    // The message carries raw pointers into the record and two local strings, so they hold only
    // during this call. A null second argument means no tag.
    g_windowMgr.SendMsg(UIMGR_OPENWHISPER, reinterpret_cast<std::intptr_t>(record.name.c_str()),
                        reinterpret_cast<std::intptr_t>(tag.empty() ? nullptr : tag.c_str()),
                        reinterpret_cast<std::intptr_t>(number.c_str()), 0);
}

void ChangeLeaderTo(const SPartyMemberRecord& record) {
    if (record.state == 0) {
        // Any answer but yes, including closing the box, sends nothing.
        if (Ask(kLeaderQuestionMsg, 2) == CMD_YES) {
            SendGameModeRequest(gamemsg::MM_PARTY_CHANGE_LEADER, record.accountId);
        }
        return;
    }
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kOfflineLeaderMsg)), kRed,
                        kNoticeLineKind, 0);
}

void Unpin(std::int32_t accountId) {
    g_gameState.RemoveMiniPartyInfo(accountId);
    // Saving must follow the removal, or the stored pins would still hold this member.
    g_gameState.SaveMiniPartyInfo();
    g_windowMgr.QueueMiniPartyRemoval(accountId);
    if (UIWindow* list = g_windowMgr.GetWindow(WID_MESSENGERGROUPWND)) {
        list->Invalidate();
    }
}

void StoreMiniPartySlots() {
    for (UIWindow* window : g_windowMgr.GetMiniPartyWindows()) {
        // Windows without hooks have no slot to report and are skipped; one save after the loop
        // covers them all.
        if (UIWindowHooks* hooks = HooksOf(window)) {
            g_gameState.SetMiniPartySlot(hooks->GetMiniPartyMemberId(), hooks->GetMiniPartySlot());
        }
    }
    g_gameState.SaveMiniPartyInfo();
}

void PickTarget(const SPartyMemberRecord& record) {
    if (CGameMode* mode = GameMode(); mode != nullptr && record.firstValue != 0 && record.state == 0) {
        mode->PickPartyMemberTarget(record.accountId);
    }
}

} // namespace partyactions
