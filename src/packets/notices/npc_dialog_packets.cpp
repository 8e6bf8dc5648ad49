// A conversation with an NPC (its text, the next button, the warp list and the text input),
// books, and the return to the character server.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/mode_mgr.h"
#include "foundation/file.h"
#include "foundation/msg_format.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "modes/game/game_mode.h"
#include "modes/login/login_mode.h"
#include "net/tes_connection.h"
#include "packets/dispatch/server_message.h"
#include "packets/items/item_packet_support.h"
#include "packets/notices/notice_packets.h"
#include "packets/services/npc_notice_services.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_book_wnd.h"
#include "world/world.h"

namespace {

// Each handler decodes one server packet and turns it into messages for a UI window that
// g_windowMgr finds or makes. Text travels as a pointer squeezed into an integer argument and
// points into a string local to the handler, so it is valid only until the handler returns. The
// say and next handlers also set the mode's m_clickBlocked flag. The restart handler ends the game
// session instead of filling a window.
constexpr int kSayTextMsg = 26;
constexpr int kShowNextMsg = 25;
constexpr int kWarpSkillMsg = 59;
constexpr int kWarpAddMsg = 27;
constexpr int kTextInputMsg = 28;
constexpr int kBookOpenMsg = 94;
constexpr int kBookKind = 276;
constexpr std::size_t kSayTextBytes = 2050;
constexpr std::size_t kWarpNameBytes = 16;
constexpr int kWarpNames = 4;
constexpr DWORD kCharsetTagService = 10;
constexpr WORD kTurkishLanguage = 31;
constexpr DWORD kNoBookColour = 0x000000FF;
constexpr const char* kNoBookText = "\xC3\xA5\xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9"; // 책이 없습니다
constexpr BYTE kCharServerRestart = 1;

} // namespace

void OnNpcSay(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t npcId = packet.U32(4);
    mode.m_clickBlocked = 1;
    std::string text;
    // The charset tag is a bar and two hex digits in front of the text. It is added before the
    // cut, so its bytes count towards the 2,050.
    if (g_clientInfo.ServiceType == kCharsetTagService) {
        text = FormatMsgText("|%02x", {static_cast<int>(LangIdToCharset(kTurkishLanguage))});
    }
    text += packet.RestText(8);
    text = CutLine(text, kSayTextBytes);
    if (UIWindow* dialog = g_windowMgr.MakeWindow(WID_SAYDIALOGWND)) {
        dialog->SendMsg(nullptr, kSayTextMsg, reinterpret_cast<std::intptr_t>(text.c_str()), npcId, 0, 0);
    }
}

void OnNpcNext(CGameMode& mode, CPacketReader&, int) {
    mode.m_clickBlocked = 1;
    if (UIWindow* dialog = g_windowMgr.MakeWindow(WID_SAYDIALOGWND)) {
        dialog->SendMsg(nullptr, kShowNextMsg, 0, 0, 0, 0);
    }
}

void OnWarpList(CGameMode&, CPacketReader& packet, int) {
    // The messages below only add entries, so the old window goes first or its names would stay in
    // the list.
    g_windowMgr.DeleteWindow(WID_CHOOSEWARPWND);
    UIWindow* warps = g_windowMgr.MakeWindow(WID_CHOOSEWARPWND);
    if (warps == nullptr) {
        return;
    }
    warps->SendMsg(nullptr, kWarpSkillMsg, packet.U16(2), 0, 0, 0);
    for (int i = 0; i < kWarpNames; ++i) {
        // The names sit in fixed 16-byte fields at offsets 4, 20, 36 and 52. An empty field adds
        // no entry, so later names move up.
        const std::string name(packet.Text(4 + kWarpNameBytes * static_cast<std::size_t>(i), kWarpNameBytes));
        if (!name.empty()) {
            warps->SendMsg(nullptr, kWarpAddMsg, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
        }
    }
    const std::string cancel = "cancel";
    warps->SendMsg(nullptr, kWarpAddMsg, reinterpret_cast<std::intptr_t>(cancel.c_str()), 0, 0, 0);
}

void OnNpcTextInput(CGameMode& mode, CPacketReader& packet, int) {
    const std::uint32_t npcId = packet.U32(2);
    const CWorld* world = mode.GetWorld();
    // Id 0 is accepted without an actor; any other id must belong to an actor in the current
    // world, or no input window opens.
    const bool known = world != nullptr && world->FindActor(static_cast<int>(npcId)) != nullptr;
    if (npcId != 0 && !known) {
        return;
    }
    if (UIWindow* input = g_windowMgr.MakeWindow(WID_NPCTEXTEDITDIALOGWND)) {
        input->SendMsg(nullptr, kTextInputMsg, npcId, 0, 0, 0);
    }
}

void OnBook(CGameMode&, CPacketReader& packet, int) {
    const std::uint32_t bookId = packet.U32(2);
    bool exists = false;
    {
        // Nothing is read here, only whether the file opens counts. The inner block ends the
        // CFile's life before the window is made.
        CFile file;
        exists = file.Open(BookFileName(bookId).c_str(), 0, true, false);
    }
    if (!exists) {
        itempackets::AddLine(kNoBookText, kNoBookColour, 0, true);
        return;
    }
    if (UIWindow* book = g_windowMgr.MakeWindow(WID_BOOKWND)) {
        // The window takes the id as decimal text, so 11001 is sent as "11001".
        const std::string idText = std::to_string(bookId);
        book->SendMsg(nullptr, kBookOpenMsg, reinterpret_cast<std::intptr_t>(idText.c_str()), kBookKind, packet.U32(6),
                      0);
    }
}

void OnRestart(CGameMode&, CPacketReader& packet, int) {
    // Both resets run whatever the type byte says; only type 1 goes on to leave the game.
    ResetRouteGuide();
    ResetClanStore();
    if (packet.U8(2) != kCharServerRestart) {
        return;
    }
    GetConnection().Disconnect();
    // The state is set before the switch is requested, so the login mode starts with
    // LS_CHAR_CONNECT in place.
    g_firstLoginState = LS_CHAR_CONNECT;
    g_modeMgr.Switch(MODE_LOGIN, "login.rsw");
}
