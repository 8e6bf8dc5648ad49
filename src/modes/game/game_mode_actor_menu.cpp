// The context menu a right click opens over another player or over the player's own
// homunculus, mercenary or pet: its lines and the command number behind each line. A
// picked line comes back as game-mode message 24 with its index.
#include <initializer_list>
#include <string>
#include <vector>

#include "actors/pc.h"
#include "app/mouse.h"
#include "foundation/msg_format.h"
#include "gamedata/guild_info_store.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_requests.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

using gamereq::HasWindow;

// Turns a right click on an actor into a context menu. OpenActorMenu filters the pick and hands
// ShowMenu a list of lines: fixed command and message pairs for the player's own companions,
// BuildPlayerMenu's result for another player. ShowMenu replaces the open menu window and refills
// m_menuCommands and m_menuActorId along with it, so a picked index can be turned back into a
// command and its actor. Separators travel in the same list but take no index.
constexpr int kMenuAddLine = 31;
constexpr int kMenuAddSeparator = 72;
constexpr int kMenuFinish = 30;
constexpr int kPetObjectType = 7;
constexpr DWORD kNoExtraLinesServer = 3;
constexpr const char kHiddenName[] = "??????";

// The high bit of GetAsyncKeyState says the key is down now; the mask drops the low bit, which can
// be set by an earlier press.
bool KeyHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

CGameMode::SMenuLine Line(int command, std::string text) { return CGameMode::SMenuLine{std::move(text), command}; }
CGameMode::SMenuLine Plain(int command, int msg) { return Line(command, MsgStr(msg)); }
CGameMode::SMenuLine Named(int command, int msg, const std::string& name) {
    return Line(command, FormatMsgText(MsgStr(msg), {name}));
}
// ShowMenu knows a separator by a command below zero, so this relies on a default-made SMenuLine
// carrying one.
CGameMode::SMenuLine Separator() { return CGameMode::SMenuLine{}; }

// The match is exact and case-sensitive. The result decides which of two opposite lines
// BuildPlayerMenu adds.
bool IsInNameList(const std::string& name) {
    for (const std::string& listed : g_gameState.GetExcludedNames()) {
        if (listed == name) {
            return true;
        }
    }
    return false;
}

} // namespace

// The order of the pushes is the order on screen. The actor must not be null, which OpenActorMenu
// has checked before the call.
std::vector<CGameMode::SMenuLine> CGameMode::BuildPlayerMenu(CGameActor* actor, const std::string& name,
                                                             bool admin) const {
    std::vector<SMenuLine> lines;
    const bool serverType3 = g_clientInfo.ServerType == kNoExtraLinesServer;
    const int ownGuild = g_guildInfoStore.m_guildId;
    const int actorGuild = actor->GetGuildId();
    if (admin) {
        lines.push_back(Named(28, 458, name));
    }
    // This tests the player's own state, not the actor's: with bit 0x2 or 0x4 set both lines are
    // left out, while a state of 0x40 keeps them.
    if ((g_gameState.m_effectState & 0x6) == 0) {
        lines.push_back(Named(42, 1360, name));
        lines.push_back(Named(4, 391, name));
    }
    // A record with an empty name means that no party member is called this, so the line is left
    // out for somebody already in the party.
    if (g_gameState.IsInParty() && g_gameState.GetPartyMemberByName(name).name.empty()) {
        lines.push_back(Named(5, 392, name));
    }
    if (g_gameState.CanOfferToActor(static_cast<std::uint32_t>(actor->m_id))) {
        lines.push_back(Named(36, 887, name));
    }
    if (ownGuild != 0 && g_guildInfoStore.m_right1 != 0 && actorGuild == 0) {
        lines.push_back(Named(22, 382, name));
    }
    if (ownGuild != 0 && g_guildInfoStore.m_right2 != 0 && actorGuild != ownGuild) {
        lines.push_back(Separator());
        lines.push_back(Plain(25, 399));
        lines.push_back(Plain(26, 403));
    }
    lines.push_back(Separator());
    lines.push_back(Plain(20, 360));
    if (!IsAdminAid(static_cast<DWORD>(actor->m_id)) && !g_windowMgr.IsProhibitedName(name) && !serverType3) {
        lines.push_back(Plain(10, 358));
    }
    lines.push_back(Plain(58, 2808));
    lines.push_back(Separator());
    // Exactly one of the two lines is added, so the number of lines stays the same whether or not
    // the name is listed.
    lines.push_back(IsInNameList(name) ? Plain(13, 316) : Plain(12, 315));
    if (admin) {
        lines.push_back(Separator());
        lines.push_back(Plain(44, 1590));
        if (!serverType3) {
            lines.push_back(Plain(23, 389));
            lines.push_back(Plain(24, 390));
            lines.push_back(Line(35, FormatMsgText(MsgStr(713), {g_gameState.CountProhibitions(actor->m_id)})));
        }
        lines.push_back(Line(34, FormatMsgText("%s : %d (GID) : %s", {g_gameState.m_serverName, actor->m_id, name})));
    }
    lines.push_back(Separator());
    // The cast gives null for an actor that is not a CPc, which then gets no code line.
    if (dynamic_cast<const CPc*>(actor) != nullptr) {
        lines.push_back(Line(57, "[C-Code] : " + CGameState::NumberToGlyphString(actor->m_charCode)));
    }
    return lines;
}

namespace {

// Deletes an open menu, makes a new one for the actor and fills it; the commands follow
// the text lines one to one.
void ShowMenu(CGameMode& mode, int actorId, const std::vector<CGameMode::SMenuLine>& lines) {
    if (HasWindow(WID_MENUWND)) {
        g_windowMgr.DeleteWindow(WID_MENUWND);
    }
    // Must be emptied before the loop: left-over commands would shift the indexes, and a picked
    // line would run a command of the previous menu.
    mode.m_menuCommands.clear();
    UIWindow* menu = g_windowMgr.MakeWindow(WID_MENUWND);
    mode.m_menuActorId = static_cast<std::uint32_t>(actorId);
    for (const CGameMode::SMenuLine& line : lines) {
        if (line.command < 0) {
            if (menu != nullptr) {
                menu->SendMsg(nullptr, kMenuAddSeparator, 0, 0, 0, 0);
            }
            continue;
        }
        mode.m_menuCommands.push_back(line.command);
        if (menu != nullptr) {
            // The message carries a bare pointer into line.text, which stays valid while the
            // caller's vector lives, that is, until ShowMenu returns.
            menu->SendMsg(nullptr, kMenuAddLine, reinterpret_cast<std::intptr_t>(line.text.c_str()), 0, 0, 0);
        }
    }
    if (menu != nullptr) {
        menu->SendMsg(nullptr, kMenuFinish, 0, 0, 0, 0);
        menu->Move(g_mouse.GetXPos() + 1, g_mouse.GetYPos() + 1);
    }
}

// In a pair the command number comes first and the message number second; swapping them still
// compiles but gives wrong texts and commands.
std::vector<CGameMode::SMenuLine> Lines(std::initializer_list<std::pair<int, int>> pairs) {
    std::vector<CGameMode::SMenuLine> lines;
    for (const auto& [command, msg] : pairs) {
        lines.push_back(Plain(command, msg));
    }
    return lines;
}

} // namespace

void CGameMode::OpenActorMenu(const SPickRecord& pick, int pickFlag) {
    // Alt with the right button is also the homunculus order in AltPressSlot, so a click with Alt
    // held must not open a menu too.
    if (g_isReplayPlayback != 0 || g_mouse.GetLBtn() == CMouse::BUTTON_HELD || KeyHeld(VK_SHIFT) || KeyHeld(VK_MENU)) {
        return;
    }
    if (!pick.picked || pickFlag != 0 || g_mouse.GetRBtn() != CMouse::BUTTON_RELEASED || HasWindow(WID_ITEMSTOREWND) ||
        m_world == nullptr) {
        return;
    }
    const int job = pick.job;
    CGameActor* actor = m_world->FindActor(pick.id);
    // Job 6001 or 45 enters this block, job 44 does so only through IsMonsterJob or a pick of kind
    // 4. An actor that is none of the player's own companions falls through to the player checks
    // below.
    if (((job >= 45 && job <= 999) || IsMonsterJob(job) || (job >= 6001 && job <= 6052) || pick.kind == 4) &&
        actor != nullptr) {
        if (g_gameState.IsMyHomunculus(pick.id)) {
            ShowMenu(*this, pick.id, Lines({{37, 1112}, {38, 1113}, {39, 1114}}));
            return;
        }
        if (g_gameState.IsMyMercenary(pick.id)) {
            // The mercenary shares message texts 1112 and 1114 with the homunculus but has its own
            // command numbers, so the handler can tell the two apart by the command.
            ShowMenu(*this, pick.id, Lines({{40, 1112}, {41, 1114}}));
            return;
        }
        if (pick.id == g_gameState.m_petId && actor->m_objectType == kPetObjectType) {
            ShowMenu(*this, pick.id, Lines({{33, 596}, {29, 592}, {30, 593}, {32, 595}, {31, 594}}));
            return;
        }
    }
    if (pick.id == g_gameState.m_accountId) {
        return;
    }
    const bool admin = IsAdminAid(static_cast<DWORD>(g_gameState.m_accountId));
    const bool playerJob = CGameState::IsPlayerJob(job);
    // An admin passes without a name card and with a job that is no player's, but the later test
    // of playerJob still ends the latter case without a menu.
    if ((!playerJob && !admin) || (!GetNameCardHolder().HasNameCard(static_cast<std::uint32_t>(pick.id)) && !admin)) {
        return;
    }
    const std::string name = GetActorName(pick.id);
    if (name.empty() && !admin) {
        return;
    }
    // The cursor must stand exactly on the stored right-press position: with 400, 300 stored, a
    // release at 401, 300 opens nothing. The companion menus above do not ask for this. The null
    // test here also protects the uses of actor below.
    if (m_rightPressX != g_mouse.GetXPos() || m_rightPressY != g_mouse.GetYPos() || !playerJob || actor == nullptr) {
        return;
    }
    // A value of 1 replaces the whole player menu: an admin gets a single line, others get none.
    if (actor->m_restrictedMenu == 1) {
        if (admin) {
            ShowMenu(*this, actor->m_id, Lines({{65, 3493}}));
        }
        return;
    }
    // The name is masked when the actor's flag and at least one of the two map flags are 1. Admins
    // get the masked name as well.
    const bool hideNames = m_world->mapKindFlag1 == 1 || m_world->mapKindFlag2 == 1;
    const std::string shown = actor->m_nameHidden == 1 && hideNames ? std::string(kHiddenName) : name;
    ShowMenu(*this, actor->m_id, BuildPlayerMenu(actor, shown, admin));
}
