/*
 * Builds requests as byte strings and hands them to the connection, and shows the chat lines and
 * boxes that go with them. A request starts in Request, grows through the writer or the field
 * helpers, and leaves through SendFixed or SendList, which both end in SendBytes. SendFixed takes
 * the length from the packet table, while SendList writes the real length into the request.
 */
#include "modes/game/game_mode_requests.h"

#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "net/tes_connection.h"
#include "ui/framework/ui_window_mgr.h"

namespace gamereq {

CByteWriter Request(std::uint16_t id) {
    CByteWriter w;
    w.U16(id);
    return w;
}

void SendBytes(std::string bytes, int length) {
    // Shorter bytes are padded, while longer ones are not cut: the connection is simply told to
    // send the first `length` of them.
    if (static_cast<int>(bytes.size()) < length) {
        bytes.resize(static_cast<std::size_t>(length), '\0');
    }
    GetConnection().Send(length, reinterpret_cast<std::uint8_t*>(bytes.data()));
}

void SendFixed(const CByteWriter& w) {
    const std::string& bytes = w.Data();
    // The id is read back from the first two bytes, low byte first, so the writer must come from
    // Request or begin the same way.
    const int id = static_cast<std::uint8_t>(bytes[0]) | (static_cast<std::uint8_t>(bytes[1]) << 8);
    SendBytes(bytes, CConnection::GetPacketSize(id));
}

bool SendList(CByteWriter& w) {
    if (w.Size() > kMaxListRequest) {
        return false;
    }
    // The caller must have left a 16-bit gap right after the id, or this overwrites its first
    // field. The length counts the id and the gap too.
    w.PatchU16(2, static_cast<std::uint16_t>(w.Size()));
    SendBytes(w.Data(), static_cast<int>(w.Size()));
    return true;
}

void TextField(CByteWriter& w, const char* text, std::size_t size) {
    std::string field = text != nullptr ? text : "";
    // One byte is kept for the terminator, so a field of 80 holds up to 79 bytes of text. `size`
    // must be at least 1, as size - 1 would wrap at 0.
    if (field.size() > size - 1) {
        field.resize(FitToCharBoundary(field, size - 1, EffectiveCodePage(g_clientInfo.CodePage)));
    }
    w.FixedString(field, size);
}

bool NameField(CByteWriter& w, const char* name, std::size_t size) {
    const std::string text = name != nullptr ? name : "";
    if (text.size() > size - 1) {
        return false;
    }
    w.FixedString(text, size);
    return true;
}

void SendManner(std::uint32_t targetId, std::uint8_t kind, std::uint16_t amount) {
    CByteWriter w = Request(0x149);
    w.U32(targetId);
    w.U8(kind);
    w.U16(amount);
    SendFixed(w);
}

void SendU32(std::uint16_t id, std::uint32_t value) {
    CByteWriter w = Request(id);
    w.U32(value);
    SendFixed(w);
}

void SendIdOnly(std::uint16_t id) { SendFixed(Request(id)); }

void ShowBox(int msgId) { g_windowMgr.ShowMessageBox(MsgStr(msgId), 0, 1, 0, 0, "message", 280, 120, 0); }

void ChatLine(int msgId, DWORD colour, int kind, bool showChat) {
    if (showChat) {
        g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    }
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(msgId)), colour, kind, 0);
}

void ChatText(const std::string& text, DWORD colour) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), colour, 0, 0);
}

bool HasWindow(int windowId) { return g_windowMgr.GetWindow(windowId) != nullptr; }

} // namespace gamereq
