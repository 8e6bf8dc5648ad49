/*
 * Keeps a list of queue entries supplied by a Lua script, remembers the chosen one, sends requests
 * about it and turns server packets into windows, sounds, boxes and chat lines. Loading runs from
 * ReloadList through the script to LuaAddEntryQueue, which builds a record and hands it to
 * AddQueue. The chosen entry is a raw pointer into the list; it stays valid because no listed
 * entry is removed while the manager lives. The waiting flag is raised by OnNotify and
 * OnWaitStatus, and lowered by OnResult, a declined ready answer and ResetQueueState.
 */
#include "ui/windows/social/entry_queue_mgr.h"

#include <lua.hpp>

#include "app/sound_mgr.h"
#include "foundation/lua_host.h"
#include "foundation/lua_host_functions.h"
#include "foundation/singleton_instance.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_requests.h"
#include "packets/dispatch/server_message.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_entry_queue_stand_by_wnd.h"

namespace {

constexpr std::uint16_t kApplyPacket = 0x8D7;
constexpr std::uint16_t kCancelPacket = 0x8DA;
constexpr std::uint16_t kAnswerPacket = 0x8DD;
constexpr std::uint16_t kReadyAnswerPacket = 0x8E0;
constexpr std::uint16_t kStatusRequestPacket = 0x90A;

constexpr DWORD kNoticeColour = 0x4763FF;
constexpr DWORD kResultColour = 0xFF;
// The one answer SendReadyAnswer treats specially: it also lowers the waiting flag. Other values
// are just sent.
constexpr int kReadyDecline = 2;

// Null until CreateInstance succeeds and again after DestroyInstance, so callers of GetInstance
// can get null.
CEntryQueueMgr* g_instance = nullptr;
// The manager whose list the script fills while its constructor or reload runs.
CEntryQueueMgr* g_filling = nullptr;

// A name field of a packet: up to its first zero, never past its 24 bytes.
std::string PacketName(const CPacketReader& packet, std::size_t offset) {
    return std::string(packet.Text(offset, CEntryQueueMgr::kNameSize));
}

// Opens the window when none was closed.
void ToggleWindow(int id) {
    if (!g_windowMgr.DeleteWindow(id)) {
        g_windowMgr.MakeWindow(id);
    }
}

void PlaySound(const char* file) { CSoundMgr::PlayWave(file, 0.0f, 0.0f, 0.0f, 250, 40, 1.0f); }

// Only a number counts; anything else gives 0.
double NumberArg(lua_State* state, int index) {
    // lua_tonumber alone would also convert a numeric string such as "12"; the type test turns
    // that into 0.
    return lua_type(state, index) == LUA_TNUMBER ? lua_tonumber(state, index) : 0.0;
}

std::uint32_t U32Arg(lua_State* state, int index) {
    return static_cast<std::uint32_t>(LuaNumberToInt(NumberArg(state, index)));
}

// Keeps the low eight bits only: 255 stays 255, while 256 becomes 0.
BYTE ByteArg(lua_State* state, int index) { return static_cast<BYTE>(U32Arg(state, index) & 0xFF); }

// Only a string counts (a number is not turned into text); cut to the record's text size.
std::string TextArg(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TSTRING) {
        return {};
    }
    // Lua reports the length, so the view does not depend on a closing zero. The bytes belong to
    // Lua's string, hence the result is a std::string of its own.
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return CutLine(std::string_view(text, length), SEntryQueueRecord::kTextBytes);
}

} // namespace

// The list is filled while the object is still being built, before g_instance can point to it;
// g_filling is what lets the script's calls find it. m_ok does not depend on what the script
// lists.
CEntryQueueMgr::CEntryQueueMgr() : m_ok(true) { ReloadList(); }

CEntryQueueMgr::~CEntryQueueMgr() {
    // Keeps LuaAddEntryQueue from reaching a dead manager if this one goes away while it is marked
    // as being filled.
    if (g_filling == this) {
        g_filling = nullptr;
    }
}

bool CEntryQueueMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CEntryQueueMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CEntryQueueMgr* CEntryQueueMgr::GetInstance() { return g_instance; }

void CEntryQueueMgr::ReloadList() {
    CLuaHost* host = g_gameState.m_luaState;
    // Without the entry-queue script the list stays empty; a failing script reports itself.
    if (host == nullptr || !host->IsOpen() || !host->IsGlobalFunction("ReadEntryQueueList")) {
        return;
    }
    // The script function gets no manager as an argument, so the mark must be set before the call.
    // It is put back to its former value rather than to null, so that a nested reload hands the
    // filling back to the outer one.
    CEntryQueueMgr* outer = g_filling;
    g_filling = this;
    host->CallFunction("ReadEntryQueueList", "");
    g_filling = outer;
}

bool CEntryQueueMgr::AddQueue(const SEntryQueueRecord& record) {
    if (m_list.count(record.id) != 0) {
        return false;
    }
    // Each record has its own heap block, so its address holds while others are added and
    // m_selected survives a reload. The first record of an id wins: a second id 5 is refused and
    // the listed one stays unchanged.
    m_list.emplace(record.id, std::make_unique<SEntryQueueRecord>(record));
    return true;
}

const SEntryQueueRecord* CEntryQueueMgr::FindQueue(std::uint32_t id) const {
    const auto found = m_list.find(id);
    // The pointer is only lent; the list keeps ownership.
    return found != m_list.end() ? found->second.get() : nullptr;
}

bool CEntryQueueMgr::SelectQueueById(std::uint32_t id) {
    const SEntryQueueRecord* record = FindQueue(id);
    if (record == nullptr) {
        return false;
    }
    m_selected = record;
    return true;
}

void CEntryQueueMgr::SelectQueue(const SEntryQueueRecord* record) {
    // The argument only supplies an id. Looking it up makes m_selected point at the list's own
    // record even if the caller passes a copy. An unlisted id clears the selection here, whereas
    // SelectQueueById leaves it alone.
    m_selected = record != nullptr ? FindQueue(record->id) : nullptr;
}

// The list and the two stored names are kept.
void CEntryQueueMgr::ResetQueueState() {
    m_selected = nullptr;
    m_waiting = 0;
}

void CEntryQueueMgr::SetFirstName(const std::string& name) { m_firstName = CutLine(name, kNameSize - 1); }

// SendReadyAnswer sends this name back in a 24-byte field; the cut leaves one byte there for a
// closing zero.
void CEntryQueueMgr::SetSecondName(const std::string& name) { m_secondName = CutLine(name, kNameSize - 1); }

// ---- Requests ---------------------------------------------------------------------------

void CEntryQueueMgr::SendApply(int kind, const char* name) const {
    // The body is a 16-bit kind followed by the name field, and a null name goes out as an empty
    // one. The selection plays no part, so the caller must supply the name.
    CByteWriter request = gamereq::Request(kApplyPacket);
    request.U16(static_cast<std::uint16_t>(kind));
    gamereq::TextField(request, name != nullptr ? name : "", kNameSize);
    gamereq::SendFixed(request);
}

bool CEntryQueueMgr::SendCancelWait() const {
    if (m_selected == nullptr) {
        return false;
    }
    // The entry is identified by its name, not by its id or display name. The waiting flag is not
    // touched here.
    CByteWriter request = gamereq::Request(kCancelPacket);
    gamereq::TextField(request, m_selected->name.c_str(), kNameSize);
    gamereq::SendFixed(request);
    return true;
}

void CEntryQueueMgr::SendQueueAnswer(const char* name, int value) const {
    CByteWriter request = gamereq::Request(kAnswerPacket);
    // The one-byte value goes before the name; only its low eight bits are sent.
    request.U8(static_cast<std::uint8_t>(value));
    gamereq::TextField(request, name != nullptr ? name : "", kNameSize);
    gamereq::SendFixed(request);
}

bool CEntryQueueMgr::SendReadyAnswer(int answer) {
    // Done before the selection is tested, so the early return below cannot leave the flag raised.
    if (answer == kReadyDecline) {
        m_waiting = 0;
    }
    if (m_selected == nullptr) {
        return false;
    }
    CByteWriter request = gamereq::Request(kReadyAnswerPacket);
    request.U8(static_cast<std::uint8_t>(answer));
    gamereq::TextField(request, m_selected->name.c_str(), kNameSize);
    gamereq::TextField(request, m_secondName.c_str(), kNameSize);
    gamereq::SendFixed(request);
    return true;
}

bool CEntryQueueMgr::SendStatusRequest() const {
    if (m_selected == nullptr) {
        return false;
    }
    CByteWriter request = gamereq::Request(kStatusRequestPacket);
    gamereq::TextField(request, m_selected->name.c_str(), kNameSize);
    gamereq::SendFixed(request);
    return true;
}

// ---- Handlers ---------------------------------------------------------------------------

void CEntryQueueMgr::NoticeLine(int msgId, DWORD colour) const {
    // Without a selection the line still appears, beginning with "[]". The cut below counts the
    // bracketed name as part of the line.
    const std::string shown = m_selected != nullptr ? m_selected->displayName : std::string();
    gamereq::ChatText(CutLine("[" + shown + "]" + MsgStr(msgId), SEntryQueueRecord::kTextBytes), colour);
}

void CEntryQueueMgr::OnNotify(CPacketReader& packet) {
    // The result is the byte at offset 2; for result 1 the name follows at offset 3.
    const int result = packet.U8(2);
    if (result == 1) {
        ToggleWindow(WID_ENTRYQUEUESTANDBYWND);
        SetFirstName(PacketName(packet, 3));
        PlaySound("se_btg_request.wav");
        // The name in brackets comes from the selected entry, not from the name just stored.
        NoticeLine(2099, kNoticeColour);
        m_waiting = 1;
        return;
    }
    // Results 9 and 10 show 2108 and 2107, in this crossed order.
    static const std::map<int, int> kBoxes = {{2, 2100}, {3, 2101}, {4, 2102}, {5, 2103},  {6, 2104},
                                              {7, 2105}, {8, 2106}, {9, 2108}, {10, 2107}, {15, 2109}};
    // A result missing from the table, such as 11, shows nothing. None of these results changes
    // the flag or the selection.
    const auto box = kBoxes.find(result);
    if (box != kBoxes.end()) {
        gamereq::ShowBox(box->second);
    }
}

void CEntryQueueMgr::OnWaitStatus(CPacketReader& packet) {
    m_waiting = 1;
    UIWindow* window = g_windowMgr.GetWindow(WID_ENTRYQUEUESTANDBYWND);
    if (window == nullptr) {
        window = g_windowMgr.MakeWindow(WID_ENTRYQUEUESTANDBYWND);
    }
    const std::string name = PacketName(packet, 2);
    // With nothing selected, as after ResetQueueState, the entry is found by the packet's name.
    // The map runs by rising id, so the lowest id wins if two entries share a name.
    if (m_selected == nullptr) {
        for (const auto& [id, record] : m_list) {
            if (record->name == name) {
                m_selected = record.get();
                break;
            }
        }
    }
    // The cast checks the window's real type and also copes with null. When no entry matched, the
    // window gets no details. The value at offset 26 directly follows the 24-byte name that starts
    // at 2.
    auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(window);
    if (standBy != nullptr && m_selected != nullptr) {
        standBy->SetInfo(name, m_selected->teamSizeA + m_selected->teamSizeB, packet.U32(26));
    }
    g_windowMgr.DeleteWindow(WID_ENTRYQUEUEWND);
}

void CEntryQueueMgr::OnResult(CPacketReader& packet) {
    // Results 1 and 14 end the wait by closing the stand-by window and lowering the flag; 3 and 11
    // only show a box.
    switch (packet.U8(2)) {
    case 1:
        gamereq::ShowBox(2110);
        g_windowMgr.DeleteWindow(WID_ENTRYQUEUESTANDBYWND);
        m_waiting = 0;
        break;
    case 3: gamereq::ShowBox(2111); break;
    case 11: gamereq::ShowBox(2112); break;
    case 14:
        gamereq::ShowBox(2113);
        g_windowMgr.DeleteWindow(WID_ENTRYQUEUESTANDBYWND);
        m_waiting = 0;
        break;
    default: break;
    }
    // Reached for every result, listed above or not. The line must come before the selection is
    // cleared, because NoticeLine takes the display name from it.
    NoticeLine(2114, kResultColour);
    m_selected = nullptr;
}

void CEntryQueueMgr::OnMessage(CPacketReader& packet) {
    // Shows the same boxes as OnResult for 3 and 11, but leaves selection, flag and windows alone.
    switch (packet.U8(2)) {
    case 3: gamereq::ShowBox(2111); break;
    case 11: gamereq::ShowBox(2112); break;
    default: break;
    }
}

void CEntryQueueMgr::OnReady(CPacketReader& packet) {
    // The two name fields lie back to back, at offsets 2 and 26. Both are stored before the window
    // is made, so they are current when it is created.
    SetFirstName(PacketName(packet, 2));
    SetSecondName(PacketName(packet, 2 + kNameSize));
    if (g_windowMgr.DeleteWindow(WID_ENTRYQUEUEREQUESTWND)) {
        return;
    }
    g_windowMgr.MakeWindow(WID_ENTRYQUEUEREQUESTWND);
    PlaySound("se_btg_ready.wav");
    NoticeLine(2115, kNoticeColour);
}

void CEntryQueueMgr::OnForward(CPacketReader& packet) {
    if (packet.U8(2) == 1) {
        PlaySound("se_btg_forward.wav");
    }
}

void CEntryQueueMgr::OnReset(CPacketReader&) { ResetQueueState(); }

// ---- Script ----------------------------------------------------------------------------

int CEntryQueueMgr::LuaAddEntryQueue(lua_State* state) {
    // The manager being filled comes first; g_instance serves a script call made outside
    // ReloadList.
    CEntryQueueMgr* target = g_filling != nullptr ? g_filling : g_instance;
    if (target == nullptr) {
        return 0;
    }
    SEntryQueueRecord record;
    // Arguments are read by position, counted from 1. A missing or wrongly typed one gives 0 or
    // empty text instead of a script error, so a call without a usable id lists id 0, and a second
    // such call is dropped by AddQueue.
    record.id = U32Arg(state, 1);
    record.name = TextArg(state, 2);
    record.displayName = TextArg(state, 3);
    record.teamSizeA = U32Arg(state, 4);
    record.teamSizeB = U32Arg(state, 5);
    record.extraByte1 = ByteArg(state, 6);
    record.extraByte2 = ByteArg(state, 7);
    record.extraByte3 = ByteArg(state, 8);
    record.extraByte4 = ByteArg(state, 9);
    record.limitKind = ByteArg(state, 10);
    record.limitValue1 = U32Arg(state, 11);
    record.limitValue2 = U32Arg(state, 12);
    record.infoText1 = TextArg(state, 13);
    record.infoText2 = TextArg(state, 14);
    record.infoText3 = TextArg(state, 15);
    record.infoText4 = TextArg(state, 16);
    record.imageFile = TextArg(state, 17);
    target->AddQueue(record);
    return 0;
}
