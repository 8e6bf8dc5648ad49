// The game-mode messages of mail, administrator commands, the store's second password,
// the short-cut bar's saving and the single requests of windows that send one packet.
#include <cstdio>
#include <cstring>
#include <string>

#include "gamedata/forbidden_word_filter.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_requests.h"
#include "modes/game/game_mode_social_ids.h"
#include "modes/login/login_requests.h"
#include "packets/services/storage_window_state.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

using namespace gamemsg;

namespace {

using gamereq::HasWindow;
using gamereq::Request;
using gamereq::SendFixed;
using gamereq::SendIdOnly;
using gamereq::SendU32;

// Length of a name field in bytes. SendMail and CheckName refuse a name of 24 bytes or more, so
// the longest they send is 23 and a terminator.
constexpr std::size_t kNameField = 24;
constexpr std::size_t kCreateField = 100;
constexpr std::size_t kMapNameField = 16;
// Bytes of the mail packet before its two texts: id 2, length 2, recipient 24, sender 24, zell 8,
// title length 2, body length 2 and value 4 make 68. It must change together with the writes in
// SendMail.
constexpr std::size_t kMailHeader = 68;
// The largest total the 16-bit length field of a mail can state.
constexpr std::size_t kMaxPacket = 0xFFFF;
constexpr int kForbiddenMailMsg = 3028;
constexpr int kNameTooLongMsg = 531;
constexpr DWORD kCheckedNameColour = 0x6EFA9B;
constexpr std::uint32_t kMemorialCommand = 3;
constexpr std::uint16_t kSecondFormPassword = 0x2AB;

// Turns a zero argument into an empty string, so that helpers such as CheckPlayer, which builds a
// std::string from the pointer, never get null.
const char* Text(std::intptr_t a) { return a != 0 ? reinterpret_cast<const char*>(a) : ""; }

void SendU16(std::uint16_t id, std::intptr_t value) {
    CByteWriter w = Request(id);
    w.U16(static_cast<std::uint16_t>(value));
    SendFixed(w);
}

// A name the caller gives as text, its first 24 bytes at most; zeros after it.
void SendNameBytes(std::uint16_t id, const char* name) {
    CByteWriter w = Request(id);
    w.FixedString(name, kNameField);
    SendFixed(w);
}

void SendAdminName(std::uint16_t id, const char* name) {
    CByteWriter w = Request(id);
    gamereq::TextField(w, name, kNameField);
    SendFixed(w);
}

// Mail read and delete: the box byte, then the whole 64-bit mail id.
void SendMailId(std::uint16_t id, std::intptr_t mailId, std::intptr_t b) {
    // The id arrives in a pointer-sized message argument. On a 32-bit target its upper half would
    // already be lost there, so such a build is stopped here.
    static_assert(sizeof(std::intptr_t) == sizeof(std::uint64_t), "mail ids travel whole in a message argument");
    CByteWriter w = Request(id);
    w.U8(static_cast<std::uint8_t>(b));
    w.U64(static_cast<std::uint64_t>(mailId));
    SendFixed(w);
}

void SendIndexCount(std::uint16_t id, std::intptr_t index, std::intptr_t count) {
    CByteWriter w = Request(id);
    w.U16(static_cast<std::uint16_t>(index));
    w.U16(static_cast<std::uint16_t>(count));
    SendFixed(w);
}

void SendAdminCreate(const char* text) {
    CByteWriter w = Request(0x9CE);
    // The whole 100-byte field goes out, zeros after the text. snprintf keeps at most 99 bytes and
    // a terminator, and the "%s" keeps percent signs in the typed text from being read as formats.
    char field[kCreateField] = {};
    std::snprintf(field, sizeof(field), "%s", text);
    w.Bytes(field, sizeof(field));
    SendFixed(w);
}

void SendMapMove(const char* map, std::intptr_t x, std::intptr_t y) {
    CByteWriter w = Request(0x140);
    gamereq::TextField(w, map, kMapNameField);
    w.U16(static_cast<std::uint16_t>(x));
    w.U16(static_cast<std::uint16_t>(y));
    SendFixed(w);
}

// Only 1 selects the first kind of reset, which also clears local state before the request goes
// out; any other value, 2 for instance, is sent as 0.
void SendAdminReset(std::intptr_t a) {
    if (a == 1) {
        g_gameState.ClearFirstLevelBefore();
    }
    SendU16(0x197, a == 1 ? 1 : 0);
}

void SendMapType(std::intptr_t a, std::intptr_t b, std::intptr_t c) {
    CByteWriter w = Request(0x198);
    w.U16(static_cast<std::uint16_t>(a));
    w.U16(static_cast<std::uint16_t>(b));
    w.U16(c != 0 ? 1 : 0);
    SendFixed(w);
}

void CheckPlayer(const char* name) {
    SendNameBytes(0x213, name);
    // Cut to the same 24 bytes as the packet field, so the chat line shows the name that was asked
    // for. It is written at once, without waiting for an answer.
    gamereq::ChatText("[ " + std::string(name).substr(0, kNameField) + " ]", kCheckedNameColour);
}

void ReturnMail(std::intptr_t mailId, const char* name) {
    CByteWriter w = Request(0x273);
    // The id field is 32 bits wide here and no box byte precedes it, so SendMailId's layout does
    // not fit this request.
    w.U32(static_cast<std::uint32_t>(mailId));
    w.FixedString(name, kNameField);
    SendFixed(w);
}

void SaveShortCut(std::intptr_t slot) {
    // The slot comes straight from a message argument and indexes the array below; one outside the
    // bar sends nothing.
    if (slot < 0 || slot >= CGameState::kShortCutSlotCount) {
        return;
    }
    // Only the slot number is passed in. The contents are read from the game state, so the slot
    // must be updated there before MM_SAVE_SHORTCUT is sent.
    const SShortCutSlot& stored = g_gameState.m_shortCutSlots[slot];
    CByteWriter w = Request(0x2BA);
    w.U16(static_cast<std::uint16_t>(slot));
    w.U8(stored.kind);
    w.U32(stored.id);
    w.U16(stored.count);
    SendFixed(w);
}

void CheckName(const char* name) {
    // A name of 23 bytes passes and one of 24 gets the message box. Null skips the test and is
    // sent as an empty name.
    if (name != nullptr && std::strlen(name) >= kNameField) {
        gamereq::ShowBox(kNameTooLongMsg);
        return;
    }
    CByteWriter w = Request(0xA08);
    w.FixedString(name != nullptr ? name : "", kNameField);
    SendFixed(w);
}

// The mail: recipient and sender names with their terminators, the zell, the title and
// body lengths counting their terminators, the value, then both texts terminated. A
// recipient that does not fit its field, or a mail longer than the length field can
// say, is not sent and the attached items stay where they are.
void SendMail(const SMailRecord& mail) {
    // Checked before anything changes: a refused mail keeps its attached items, and this function
    // leaves the compose window open.
    if (g_forbiddenWordFilter.ContainsForbiddenWord(mail.title.c_str()) ||
        g_forbiddenWordFilter.ContainsForbiddenWord(mail.body.c_str())) {
        gamereq::ShowBox(kForbiddenMailMsg);
        return;
    }
    // With the title "Hi" and the body "Hello" this is 68 + 3 + 6 = 77, and the two length fields
    // below hold 3 and 6.
    const std::size_t total = kMailHeader + mail.title.size() + 1 + mail.body.size() + 1;
    if (mail.recipient.size() >= kNameField || total > kMaxPacket) {
        return;
    }
    // Past this point the mail does go out, so the pending items are settled only now, returned
    // first and then cleared.
    g_gameState.ReturnPendingItems();
    g_gameState.ClearPendingItems();
    CByteWriter w = Request(0xA6E);
    w.U16(static_cast<std::uint16_t>(total));
    w.FixedString(mail.recipient, kNameField);
    gamereq::TextField(w, g_gameState.GetPlayerName().c_str(), kNameField);
    w.U64(static_cast<std::uint64_t>(static_cast<std::int64_t>(mail.zell)));
    w.U16(static_cast<std::uint16_t>(mail.title.size() + 1));
    w.U16(static_cast<std::uint16_t>(mail.body.size() + 1));
    w.U32(mail.value);
    w.FixedString(mail.title, mail.title.size() + 1);
    w.FixedString(mail.body, mail.body.size() + 1);
    // The total must equal the bytes written above, since it is both the length field's value and
    // the size sent.
    gamereq::SendBytes(w.Data(), static_cast<int>(total));
    g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND);
}

} // namespace

// The arguments arrive as first, type, second, while the builder takes the type first.
void CGameMode::SendStorePassword(std::intptr_t first, std::intptr_t type, std::intptr_t second) {
    // The password prompt's family: the second form answers in the second form, once.
    const bool secondForm = g_storePasswordFamily != 0;
    // Cleared after the copy above is taken, so the next password uses the first form unless the
    // family is set again. MM_REQ_A8B reads the same variable without clearing it.
    g_storePasswordFamily = 0;
    // The second form has the first form's layout under its own id.
    std::string packet = BuildSecondPassword(static_cast<int>(type), static_cast<std::int32_t>(first),
                                             static_cast<std::int32_t>(second));
    if (secondForm) {
        // The id is stored low byte first: 0x2AB becomes 0xAB, then 0x02.
        packet[0] = static_cast<char>(kSecondFormPassword & 0xFF);
        packet[1] = static_cast<char>(kSecondFormPassword >> 8);
    }
    gamereq::SendBytes(packet, static_cast<int>(packet.size()));
}

// Every case returns 0, so only the handled flag tells the caller whether the message was known. A
// request dropped by a check, such as a null text, still counts as handled.
int CGameMode::SendMailAdminMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled) {
    handled = true;
    switch (message) {
    case MM_GM_KILL: SendU32(0xCC, static_cast<std::uint32_t>(a)); return 0;
    case MM_GM_KILL_ALL: SendIdOnly(0xCE); return 0;
    case MM_GM_CREATE:
        if (a != 0) {
            SendAdminCreate(Text(a));
        }
        return 0;
    case MM_GM_MAP_MOVE: SendMapMove(Text(a), b, c); return 0;
    case MM_GM_RESET: SendAdminReset(a); return 0;
    case MM_GM_MAP_TYPE: SendMapType(a, b, c); return 0;
    case MM_GM_HIDE: SendU32(0x19D, static_cast<std::uint32_t>(a)); return 0;
    case MM_GM_REMOVE:
    case MM_GM_SHIFT:
    case MM_GM_RECALL:
    // The packet id is computed from the message's distance to MM_GM_REMOVE: a message two above
    // it goes out as 0x1BC. These four messages must therefore stay consecutive and in the order
    // of their packets.
    case MM_GM_SUMMON: SendAdminName(static_cast<std::uint16_t>(0x1BA + (message - MM_GM_REMOVE)), Text(a)); return 0;
    case MM_REQ_PLAY_TIME: SendIdOnly(0x1C0); return 0;
    case MM_REQ_CHAR_NAME: SendU32(0x1DF, static_cast<std::uint32_t>(a)); return 0;
    case MM_REQ_1E7: SendIdOnly(0x1E7); return 0;
    case MM_GM_CHECK: CheckPlayer(Text(a)); return 0;
    case MM_GM_RC: SendAdminName(0x212, Text(a)); return 0;
    case MM_STORE_PASSWORD: SendStorePassword(a, b, c); return 0;
    case MM_MAIL_REFRESH: SendIdOnly(0x23F); return 0;
    case MM_MAIL_SEND:
        if (a != 0) {
            // The argument is the address of the caller's record, which must stay valid until this
            // call returns.
            SendMail(*reinterpret_cast<const SMailRecord*>(a));
        }
        return 0;
    case MM_MAIL_246: SendU16(0x246, a); return 0;
    case MM_MAIL_READ: SendMailId(0x9EA, a, b); return 0;
    case MM_MAIL_ATTACH_ITEM:
        // While a blocking window is open the attach request is dropped without notice; detaching
        // follows the same rule.
        if (!IsBlockingWindowOpen()) {
            SendIndexCount(0xA04, a, b);
        }
        return 0;
    case MM_MAIL_DELETE: SendMailId(0x9F5, a, b); return 0;
    case MM_MAIL_RETURN: ReturnMail(a, Text(b)); return 0;
    case MM_REQ_244: SendU32(0x244, static_cast<std::uint32_t>(a)); return 0;
    case MM_MAKING_SELECT: {
        CByteWriter w = Request(0x25B);
        // The packet's order is the reverse of the message's: the second argument goes first in 16
        // bits, then the first in 32.
        w.U16(static_cast<std::uint16_t>(b));
        w.U32(static_cast<std::uint32_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_REQ_HUNTING_LIST: SendIdOnly(0x279); return 0;
    case MM_REQ_292: SendIdOnly(0x292); return 0;
    case MM_SAVE_SHORTCUT: SaveShortCut(a); return 0;
    case MM_SET_EQUIP_OPEN: CGameState::SendOptionFlagRequest(0, static_cast<std::uint32_t>(a)); return 0;
    case MM_OPEN_PARTY_RECRUIT: g_windowMgr.MakeWindow(WID_SEEKPARTYMBWND); return 0;
    // Passed without Text, because CheckName deals with null itself.
    case MM_CHECK_NAME: CheckName(reinterpret_cast<const char*>(a)); return 0;
    case MM_OPEN_BOOKING_LIST: g_windowMgr.MakeWindow(WID_SEEKPARTYLISTWND); return 0;
    case MM_COLLECTION_REQ: SendU32(0x8B5, static_cast<std::uint32_t>(a)); return 0;
    case MM_REQ_RANKING: SendU16(0x97C, a); return 0;
    // The window manager sends these for every deletion of the shop windows' ids, also
    // when none of them is open: only a closing window is told to the server.
    case MM_SPECIAL_SHOP_CLOSED:
        if (HasWindow(WID_ITEMPURCHASEWND) || HasWindow(WID_ITEMSELLWND) || HasWindow(WID_CHOOSESELLBUYWND)) {
            SendIdOnly(0x9D4);
        }
        return 0;
    case MM_SPECIAL_RESULT_CLOSED:
        if (HasWindow(WID_PARAITEMPURCHASEWND)) {
            SendIdOnly(0x9D8);
        }
        return 0;
    case MM_MAIL_COMPOSE_CANCEL:
        SendIdOnly(0xA03);
        g_gameState.ReturnPendingItems();
        g_gameState.ClearPendingItems();
        return 0;
    case MM_MAIL_DETACH_ITEM:
        if (!IsBlockingWindowOpen()) {
            SendIndexCount(0xA06, a, b);
        }
        return 0;
    case MM_REQ_A8B: SendIdOnly(g_storePasswordFamily != 0 ? 0xA8B : 0xA8E); return 0;
    case MM_SHOP_MAKE_REQ_A8C: SendIdOnly(0xA8C); return 0;
    case MM_SHOP_MAKE_REQ_A94: SendIdOnly(0xA94); return 0;
    case MM_MYSHOP_REQ: SendU32(0xA80, static_cast<std::uint32_t>(a)); return 0;
    case MM_MEMORIAL_COMMAND: SendU32(0x2CF, kMemorialCommand); return 0;
    default: handled = false; return 0;
    }
}
