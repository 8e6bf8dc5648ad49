/*
 * Gives each accept box its own question and its own reply. Fill stores the request's values in
 * members and shows the text, and Answer later builds the reply from those members, so Fill has to
 * run first. RestoreChunk doesn't set members itself: it sends the box its own fill message, so
 * that a restored box takes the same route as a fresh one. Most replies go to the game mode, while
 * the bound-item box writes its packet straight to the connection.
 */
#include "ui/windows/general/ui_accept_boxes.h"

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/general/wnd_state_chunk.h"

using namespace gamemsg;

namespace {

constexpr int kPartyMsg = 94;
constexpr int kGuildMsg = 377;
constexpr int kCoupleMsg = 737;
constexpr int kAdoptMsg = 794;
constexpr int kAdoptSecondMsg = 2965;
constexpr int kFriendMsg = 818;
constexpr int kStarPlaceMsg = 1028;
constexpr int kStarPlaceKind10Msg = 1263;
constexpr int kMergeMsg = 1584;
constexpr int kBoundItemMsg = 1327;
// Must equal UIBabyAcceptWnd2::FillMessage(), since the first adoption box uses it to fill the
// second.
constexpr int kAdoptFill = 91;

// Maps OK to 1 and cancel to 0. The members named Answer hide this function, so they have to call
// it as ::Answer.
std::intptr_t Answer(bool ok) { return ok ? 1 : 0; }

} // namespace

// Party.

void UIJoinPartyAcceptWnd::Fill(std::intptr_t a, std::intptr_t b, std::intptr_t) {
    m_value = static_cast<int>(a);
    m_name = TextArg(b);
    ShowText(NamedText(m_name, kPartyMsg), kWrap);
}

void UIJoinPartyAcceptWnd::Answer(bool ok) { SendGameModeRequest(MM_PARTY_INVITE_REPLY, m_value, ::Answer(ok)); }

// Only the tag two above ChunkBegin() is read, here 21750 + 2 = 21752; others are ignored. Just
// the name is passed on, with 0 as the first argument, so m_value becomes 0.
void UIJoinPartyAcceptWnd::RestoreChunk(WORD tag, const BYTE* data, DWORD length) {
    if (tag == ChunkBegin() + 2) {
        const std::string name = WndStateChunkText(data, length);
        SendMsg(this, FillMessage(), 0, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0);
    }
}

// Guild.

void UIJoinGuildAcceptWnd::Fill(std::intptr_t a, std::intptr_t b, std::intptr_t) {
    m_value = static_cast<int>(a);
    m_name = TextArg(b);
    ShowText(NamedText(m_name, kGuildMsg), kWrap);
}

void UIJoinGuildAcceptWnd::Answer(bool ok) { SendGameModeRequest(MM_GUILD_JOIN_REPLY, m_value, ::Answer(ok)); }

void UIJoinGuildAcceptWnd::RestoreChunk(WORD tag, const BYTE* data, DWORD length) {
    if (tag == ChunkBegin() + 2) {
        const std::string name = WndStateChunkText(data, length);
        SendMsg(this, FillMessage(), 0, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0);
    }
}

// Couple.

void UICoupleAcceptWnd::Fill(std::intptr_t a, std::intptr_t b, std::intptr_t) {
    m_value = static_cast<int>(a);
    m_name = TextArg(b);
    ShowText(NamedText(m_name, kCoupleMsg), kWrap);
}

void UICoupleAcceptWnd::Answer(bool ok) { SendGameModeRequest(MM_COUPLE_REPLY, m_value, ::Answer(ok)); }

// Adoption, first and second box.

void UIBabyAcceptWnd::Fill(std::intptr_t a, std::intptr_t b, std::intptr_t) {
    m_value = static_cast<int>(a);
    m_name = TextArg(b);
    ShowText(NamedText(m_name, kAdoptMsg), kWrap);
}

// Refusing replies at once with 0. Accepting sends no reply yet: it opens the second box and
// passes m_value on, so that box can answer for the same request. If the second box can't be made,
// nothing is sent.
void UIBabyAcceptWnd::Answer(bool ok) {
    if (!ok) {
        SendGameModeRequest(MM_ADOPT_REPLY, m_value, 0);
        return;
    }
    if (UIWindow* second = g_windowMgr.MakeWindow(WID_BABYACCEPTWND2)) {
        second->SendMsg(this, kAdoptFill, m_value, 0, 0, 0);
    }
}

void UIBabyAcceptWnd::RestoreChunk(WORD tag, const BYTE* data, DWORD length) {
    if (tag == ChunkBegin() + 2) {
        const std::string name = WndStateChunkText(data, length);
        SendMsg(this, FillMessage(), 0, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0);
    }
}

void UIBabyAcceptWnd2::Fill(std::intptr_t a, std::intptr_t, std::intptr_t) {
    m_value = static_cast<int>(a);
    ShowText(MsgStr(kAdoptSecondMsg), kWrap);
}

void UIBabyAcceptWnd2::Answer(bool ok) { SendGameModeRequest(MM_ADOPT_REPLY, m_value, ::Answer(ok)); }

// Friend.

void UIJoinFriendAcceptWnd::Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c) {
    m_accountId = static_cast<int>(a);
    m_characterId = static_cast<int>(b);
    m_value = m_accountId;
    m_name = TextArg(c);
    ShowText(FormatMsgText(MsgStr(kFriendMsg), {m_name}), kWrap);
}

void UIJoinFriendAcceptWnd::Answer(bool ok) {
    SendGameModeRequest(MM_FRIEND_REPLY, m_accountId, m_characterId, ::Answer(ok));
}

void UIJoinFriendAcceptWnd::RestoreChunk(WORD tag, const BYTE* data, DWORD length) {
    if (tag == ChunkBegin() + 2) {
        const std::string name = WndStateChunkText(data, length);
        // The name goes in the third argument, where this box's Fill expects it; both ids become
        // 0.
        SendMsg(this, FillMessage(), 0, 0, reinterpret_cast<std::intptr_t>(name.c_str()), 0);
    }
}

// Star place.

void UIStarPlaceAcceptWnd::Fill(std::intptr_t a, std::intptr_t, std::intptr_t) {
    m_kind = static_cast<int>(a);
    m_value = m_kind;
    // Kind 10 has its own question, message 1263; every other kind shows message 1028.
    ShowText(MsgStr(m_kind == 10 ? kStarPlaceKind10Msg : kStarPlaceMsg), kWrap);
}

// Cancel sends nothing, and the OK request carries the kind in place of a yes or no flag.
void UIStarPlaceAcceptWnd::Answer(bool ok) {
    if (ok) {
        SendGameModeRequest(MM_STAR_PLACE_REPLY, m_kind);
    }
}

void UIStarPlaceAcceptWnd::WriteChunks(std::vector<BYTE>& out) {
    // The kind is stored in one byte, so only values from -128 to 127 come back unchanged.
    const BYTE kind = static_cast<BYTE>(m_kind);
    AppendWndStateChunk(out, MakeWndStateChunk(static_cast<WORD>(ChunkBegin() + 2), &kind, 1));
}

void UIStarPlaceAcceptWnd::RestoreChunk(WORD tag, const BYTE* data, DWORD length) {
    if (tag == ChunkBegin() + 2 && length >= 1) {
        // Reading the byte as signed brings negative kinds back: -1 is stored as 0xFF and returns
        // as -1, not 255. The length test keeps an empty chunk from being read.
        SendMsg(this, FillMessage(), static_cast<std::int8_t>(data[0]), 0, 0, 0);
    }
}

// Item merge.

void UIMixAcceptWnd::Fill(std::intptr_t a, std::intptr_t, std::intptr_t) {
    m_value = static_cast<int>(a);
    ShowText(MsgStr(kMergeMsg), kWrap);
}

// DeletesFirst is false for OK, so this method removes the box itself, after closing both shop
// windows and sending the request. Cancel changes nothing here.
void UIMixAcceptWnd::Answer(bool ok) {
    if (!ok) {
        return;
    }
    g_windowMgr.DeleteWindow(WID_ITEMSHOPWND2);
    g_windowMgr.DeleteWindow(WID_ITEMSELLWND2);
    SendGameModeRequest(MM_SPECIAL_SELL);
    // Nothing below this may use a member, because the box can be gone once DeleteWindow succeeds.
    // DestroyWindowLater is the fallback for when no window was deleted under that id.
    if (!g_windowMgr.DeleteWindow(WID_MIXACCEPTWND)) {
        g_windowMgr.DestroyWindowLater(this);
    }
    g_gameState.ClearShopLists();
}

// Bound item.

void UIYourItemWnd::Fill(std::intptr_t a, std::intptr_t b, std::intptr_t) {
    m_value = static_cast<int>(a);
    m_location = static_cast<std::uint32_t>(b);
    ShowText(MsgStr(kBoundItemMsg), kWrap);
}

void UIYourItemWnd::Answer(bool ok) {
    if (!ok) {
        return;
    }
    CByteWriter packet;
    packet.U16(kEquipPacket);
    // The index is cut to 16 bits to fit its field. With the 16-bit header and the 32-bit location
    // the packet is 2 + 2 + 4 = 8 bytes.
    packet.U16(static_cast<std::uint16_t>(m_value));
    packet.U32(m_location);
    std::vector<std::uint8_t> bytes(packet.Data().begin(), packet.Data().end());
    GetConnection().Send(static_cast<int>(bytes.size()), bytes.data());
    // The packet is built and sent before this, as it reads m_value and m_location from the box
    // being deleted.
    if (!g_windowMgr.DeleteWindow(WID_YOURITEMWND)) {
        g_windowMgr.DestroyWindowLater(this);
    }
}
