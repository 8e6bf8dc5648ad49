// The commands of the context menus: the actor menu and the whisper window's name menu
// fill the command list, and a picked line (game-mode message 24) runs its command.
#include <string>

#include "actors/pc.h"
#include "actors/player.h"
#include "foundation/msg_format.h"
#include "foundation/text_utils.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_requests.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/controls/screen_scale.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/prompt_wnds.h"
#include "ui/windows/social/ui_normal_mb.h"
#include "world/world.h"

using namespace gamemsg;

namespace {

constexpr int kWhisperBlockCode = 18;
constexpr int kWhisperUnblockCode = 19;
constexpr int kBlockedTagMsg = 102;
constexpr int kUnmutePromptMsg = 389;
constexpr int kMutePromptMsg = 390;
constexpr int kFeedQuestionMsg = 601;
constexpr int kComposeOpenMsg = 2985;
constexpr DWORD kRefusalColour = 0xFF;
constexpr DWORD kCopiedColour = 0x64FFFF;
constexpr int kProhibitListTarget = 34;
constexpr DWORD kTradeRefusedHealth = 2;
constexpr int kLayoutWidth = 640;
// Prompt coordinates are given for a layout 640 wide. OpenCountPrompt shifts x by half the extra
// width, so at a UI width of 1024 the prompt stands at 200 + (1024 - 640) / 2 = 392.
constexpr int kPromptX = 200;
constexpr int kPromptY = 200;

// The integer is the address of the string's own buffer, so it holds good only while that string
// lives and is not changed. Callers here pass named strings that outlast the message call.
std::intptr_t Ptr(const std::string& text) { return reinterpret_cast<std::intptr_t>(text.c_str()); }

// Deletes the window, or makes it when there was none to delete.
void ToggleWindow(int id) {
    if (!g_windowMgr.DeleteWindow(id)) {
        g_windowMgr.MakeWindow(id);
    }
}

// The number prompt whose entry goes to the game mode as `result`.
void OpenCountPrompt(int result, int promptMsg) {
    auto* prompt = new UICntWnd();
    prompt->Create(UICntWnd::kWidth, UICntWnd::kHeight);
    prompt->Move(kPromptX + (g_windowMgr.GetUIWidth() - kLayoutWidth) / 2, ScaleToScreenHeight(kPromptY));
    g_windowMgr.AddWindow(prompt);
    // The result message travels with the prompt, so one window class serves both muting and
    // unmuting; only this id and the prompt text differ.
    prompt->SendMsg(nullptr, UIM_SETRESULTMSG, result, 0, 0, 0);
    prompt->SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(MsgStr(promptMsg)), 0, 0, 0);
    prompt->SendMsg(nullptr, UIM_SETNUMBER, 1, 0, 0, 0);
}

// Only the yes answer is bound, so any other answer runs nothing from here. The function pointer
// is captured by value because the answer comes after this call has returned, and its int result
// is dropped.
void OpenFeedBox(int (*onYes)()) {
    auto* box = new UINormalMB();
    box->Setup(nullptr, MsgStr(kFeedQuestionMsg), UINormalMB::TYPE_YESNO, true, nullptr, 280, 120, nullptr);
    g_windowMgr.AddWindow(box);
    CGameMode::BindMessageBoxAnswer(box, CMD_YES, [onYes] { onYes(); });
}

void SendTarget(std::uint16_t id, std::uint32_t target) { gamereq::SendU32(id, target); }

} // namespace

// Opens the whisper window with an optional tag and the target's character code. The blocked tag
// is tested first, so a guild member who is also blocked shows as blocked; with neither, the tag
// stays null.
void CGameMode::OpenWhisperFromMenu(const std::string& name) {
    const char* tag = nullptr;
    if (g_windowMgr.IsProhibitedName(name)) {
        tag = MsgStr(kBlockedTagMsg);
    } else if (g_gameState.IsGuildMemberName(name)) {
        tag = "GuildMember";
    }
    const CGameActor* target = m_world != nullptr ? m_world->FindActor(static_cast<int>(m_menuActorId)) : nullptr;
    // The cast of a null pointer gives null, so a missing world, a vanished actor and an actor
    // that is not a CPc all end in an empty code. The window is opened in each case.
    const std::string code = dynamic_cast<const CPc*>(target) != nullptr
                                 ? CGameState::NumberToGlyphString(target->m_charCode)
                                 : std::string();
    g_windowMgr.SendMsg(UIMGR_OPENWHISPER, Ptr(name), reinterpret_cast<std::intptr_t>(tag), Ptr(code), 0);
}

void CGameMode::CopyTargetCharCode() {
    const CGameActor* target = m_world != nullptr ? m_world->FindActor(static_cast<int>(m_menuActorId)) : nullptr;
    // One test covers no world, no actor and an actor of another class, and it guards the read of
    // m_charCode below.
    if (dynamic_cast<const CPc*>(target) == nullptr) {
        return;
    }
    // The chat line reports success, so a failed clipboard write leaves without a word.
    if (!CopyTextToClipboard(CGameState::NumberToGlyphString(target->m_charCode))) {
        return;
    }
    g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    gamereq::ChatText("C-Code copied to clipboard", kCopiedColour);
}

// Runs one command code from m_menuCommands on the actor in m_menuActorId. Codes 11 and 21 work on
// the name stored by MM_NAME_MENU instead, because the whisper window's menu has a name but no
// actor. A code without a case does nothing.
void CGameMode::RunMenuCommand(int command) {
    const std::uint32_t target = m_menuActorId;
    const std::string name = GetActorName(static_cast<int>(target));
    // This is a reference, so it follows any change made to m_messageTexts[0] while the command
    // runs.
    const std::string& menuName = m_messageTexts[0];
    switch (command) {
    case 4: {
        const CPlayer* player = GetPlayer();
        // Health state 2 holds the request back. A missing player does not, so the test must keep
        // the null check first.
        if (player == nullptr || player->m_healthState != kTradeRefusedHealth) {
            SendMsg(MM_REQ_EXCHANGE, target, 0, 0, 0);
        }
        break;
    }
    case 5: SendMsg(MM_PARTY_INVITE_NAME, Ptr(name), 0, 0, 0); break;
    case 10: g_windowMgr.RequestAddFriend(name.c_str()); break;
    case 11: g_windowMgr.NotifyWhisperWindow(menuName.c_str()); break;
    case 12:
    case 13: {
        // The command takes an array of three arguments: the name goes first and the unused two
        // are empty strings.
        const std::string args[3] = {name, std::string(), std::string()};
        const bool block = command == 12;
        ProcessChatCommand(block ? kWhisperBlockCode : kWhisperUnblockCode, args);
        // The exclusion is kept by name and by id. Both lists have to change together in both
        // branches, or an unblocked actor would stay excluded by the other key.
        if (block) {
            g_gameState.AddExcludedName(name);
            g_gameState.AddExcludedId(static_cast<std::int32_t>(target));
        } else {
            g_gameState.RemoveExcludedName(name);
            g_gameState.RemoveExcludedId(static_cast<std::int32_t>(target));
        }
        break;
    }
    case 20: OpenWhisperFromMenu(name); break;
    case 21: g_windowMgr.RequestAddFriend(menuName.c_str()); break;
    case 22: SendMsg(MM_GUILD_INVITE, target, 0, 0, 0); break;
    case 23:
        // The test is on the player's own account, not on the target's, and so are the admin tests
        // of codes 24 and 44.
        if (IsYellowAid(static_cast<DWORD>(g_gameState.m_accountId))) {
            OpenCountPrompt(MM_UNMUTE_TARGET, kUnmutePromptMsg);
        }
        break;
    case 24:
        if (IsAdminAid(static_cast<DWORD>(g_gameState.m_accountId))) {
            OpenCountPrompt(MM_MUTE_TARGET, kMutePromptMsg);
        }
        break;
    case 25: SendMsg(MM_GUILD_ALLY, target, 0, 0, 0); break;
    case 26: SendMsg(MM_GUILD_OPPOSE, target, 0, 0, 0); break;
    case 28: SendMsg(MM_GM_KILL, target, 0, 0, 0); break;
    case 29:
        if (gamereq::HasWindow(WID_TSDEXCOMPOSEWND)) {
            gamereq::ChatLine(kComposeOpenMsg, kRefusalColour);
        } else {
            OpenFeedBox(OnPetFeedConfirmed);
        }
        break;
    case 30:
    case 31:
    // The menu codes map to pet commands by subtracting 28: 30 gives 2, 31 gives 3 and 32 gives 4.
    // A new code in this range must keep that distance.
    case 32: SendMsg(MM_PET_COMMAND, command - 28, 0, 0, 0); break;
    case 33:
        SendMsg(MM_PET_COMMAND, 0, 0, 0, 0);
        ToggleWindow(WID_PETINFOWND);
        break;
    case 34:
        if (CLanguage* language = g_clientInfo.CurrentLanguage) {
            // Clearing first makes the text replace what was typed. For server "S" and target
            // 2000001 the input then reads "S : 2000001 (GID)". Without a current language nothing
            // happens.
            language->ClearInput();
            language->InsertText(FormatMsgText("%s : %d (GID)", {g_gameState.m_serverName, static_cast<int>(target)}));
        }
        break;
    case 35:
        if (UIWindow* list = g_windowMgr.MakeWindow(WID_PROHIBITLISTWND)) {
            list->SendMsg(nullptr, kProhibitListTarget, target, 0, 0, 0);
        }
        break;
    case 36: SendMsg(MM_REQ_1F9, target, 0, 0, 0); break;
    case 37:
        SendMsg(MM_HOMUN_COMMAND, 0, 0, 0, 0);
        ToggleWindow(WID_HOMUNINFOWND);
        break;
    case 38: OpenFeedBox(OnHomunFeedConfirmed); break;
    case 39: RequestCompanionAi(0); break;
    case 40:
        SendMsg(MM_MER_COMMAND, 1, 0, 0, 0);
        ToggleWindow(WID_MERINFOWND);
        break;
    // The argument tells the two companions apart: code 39 asks with 0 and code 41 with 1.
    case 41: RequestCompanionAi(1); break;
    case 42: SendTarget(0x2D6, target); break;
    case 44:
        if (IsAdminAid(static_cast<DWORD>(g_gameState.m_accountId))) {
            SendTarget(0x7F5, target);
        }
        break;
    case 57: CopyTargetCharCode(); break;
    case 58: SendMsg(MM_CHECK_NAME, Ptr(name), 0, 0, 0); break;
    case 65: SendTarget(0xAF9, target); break;
    default: break;
    }
}

// Sets handled to tell the caller whether the message was one of the two known here; the return
// value is 0 either way and says nothing.
int CGameMode::SendMenuMsg(int message, std::intptr_t a, bool& handled) {
    handled = true;
    switch (message) {
    case MM_MENU_PICK:
        // The menu closes before the pick is checked, so a refused pick closes it too.
        if (gamereq::HasWindow(WID_MENUWND)) {
            g_windowMgr.DeleteWindow(WID_MENUWND);
        }
        // The argument is a line index, not a command. With the list {11, 21}, index 1 runs
        // command 21, while -1 or 2 is refused. An open item store window refuses every pick.
        if (gamereq::HasWindow(WID_ITEMSTOREWND) || a < 0 || static_cast<std::size_t>(a) >= m_menuCommands.size()) {
            return 0;
        }
        // The code is passed by value, so a command that refills m_menuCommands does not disturb
        // the one running.
        RunMenuCommand(m_menuCommands[static_cast<std::size_t>(a)]);
        return 0;
    case MM_NAME_MENU:
        // A null name becomes an empty string. The text has to be kept here because the pick
        // arrives later, in a separate message.
        m_messageTexts[0] = a != 0 ? reinterpret_cast<const char*>(a) : "";
        m_menuCommands = {11, 21};
        return 0;
    default: handled = false; return 0;
    }
}
