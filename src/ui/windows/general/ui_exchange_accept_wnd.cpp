/*
 * Asks the player a question and turns the button pressed into a reply to the game mode. The fill
 * message brings the name, id and level, and Fill composes the text from them; the bind message
 * hands over the stored rectangle that places the box. OK and Cancel arrive as commands in
 * SendMsg, which ends in Answer. Snapshots hold only the name, framed by a begin and an end chunk,
 * and restoring one replays the fill message. Derived boxes plug into this path through the
 * virtual calls.
 */
#include "ui/windows/general/ui_exchange_accept_wnd.h"

#include <cstring>

#include "app/mode_mgr.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/general/wnd_state_chunk.h"

namespace {

constexpr int kOkX = 189;
constexpr int kCancelX = 234;
constexpr int kButtonY = 96;
constexpr int kTradeMsg = 93;
constexpr int kTradeAccept = 3;
constexpr int kTradeRefuse = 4;
constexpr int kNoCodeService = 6;
constexpr int kNvService = 12;
constexpr int kMaxCodeLevel = 99;
constexpr int kDefaultX = 200;
constexpr int kDefaultY = 200;

} // namespace

const char kCharacterCodeLetters[11] = "KATRESNVOL";

// Nine steps from the hundred-millions place down; leading zeros write nothing. A tenth
// digit counts as the first one but has no letter, so the line never grows past nine.
std::string CharacterCodeLetters(std::uint32_t id) {
    std::string letters;
    bool started = false;
    std::uint32_t rest = id;
    // For 1203 the first five steps write nothing and the result is "ATKR". For 1500000007 the
    // first quotient is 15: it writes no letter but sets started, so the remaining 7 comes out as
    // seven K's and a V.
    for (std::uint32_t divisor = 100000000; divisor != 0; divisor /= 10) {
        const std::uint32_t digit = rest / divisor;
        rest -= digit * divisor;
        started = started || digit != 0;
        if (started && digit <= 9) {
            letters += kCharacterCodeLetters[digit];
        }
    }
    return letters;
}

// An id of 0 or a level outside 1 to 99 gives an empty line, which Fill then leaves out. Id 1203
// at level 50 gives "PN : ATKR     Lv.50"; service type 12 writes "Nv." instead, and type 6 drops
// the "PN" part but keeps the level with its leading spaces.
std::string UIExchangeAcceptWnd::CodeLine(std::uint32_t characterId, int level) {
    if (characterId == 0 || level < 1 || level > kMaxCodeLevel) {
        return {};
    }
    std::string line;
    if (g_clientInfo.ServiceType != kNoCodeService) {
        line = "PN : " + CharacterCodeLetters(characterId);
    }
    line += g_clientInfo.ServiceType == kNvService ? "     Nv." : "     Lv.";
    return line + std::to_string(level);
}

std::string UIExchangeAcceptWnd::NamedText(const std::string& name, int message) {
    return "(" + name + ")" + MsgStr(message);
}

const char* UIExchangeAcceptWnd::TextArg(std::intptr_t a) { return a != 0 ? reinterpret_cast<const char*>(a) : ""; }

void UIExchangeAcceptWnd::OnCreate(int width, int height) {
    AddStateButton(*this, UIFile("btn_ok"), kOkX, kButtonY, CMD_OK);
    AddStateButton(*this, UIFile("btn_cancel"), kCancelX, kButtonY, CMD_CANCEL);
    SetDefaultCommand(CMD_OK);
    MakeTextView(width, height);
    // A first text only; Fill replaces it when the fill message comes.
    ShowText("deal", kWrap);
}

void UIExchangeAcceptWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

// Keeps the caller's pointer, not a copy, so the record must outlive its use here. A rectangle
// that fails the check is overwritten in place with the default position and size, which changes
// the caller's record too. Null just unbinds and leaves the box where it is.
void UIExchangeAcceptWnd::Bind(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (!IsWindowRectValid("UIExchangeAcceptWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        rect->x = kDefaultX;
        rect->y = kDefaultY;
        rect->w = kWidth;
        rect->h = kHeight;
    }
    Move(rect->x, rect->y);
}

// The name is copied into m_name, so the pointer in a need only live through the call. The second
// argument serves twice, as m_value and as the id for the code line.
void UIExchangeAcceptWnd::Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c) {
    m_name = TextArg(a);
    m_value = static_cast<int>(b);
    ShowText(NamedText(m_name, kTradeMsg), kPlainWrap);
    const std::string code = CodeLine(static_cast<std::uint32_t>(b), static_cast<int>(c));
    if (!code.empty()) {
        AddText(code, kPlainWrap);
    }
}

void UIExchangeAcceptWnd::Answer(bool ok) { SendGameModeRequest(MM_EXCHANGE_REPLY, ok ? kTradeAccept : kTradeRefuse); }

// Snapshots.

void UIExchangeAcceptWnd::WriteNameChunk(std::vector<BYTE>& out) {
    // The name's chunk takes the begin tag plus 2, because plus 1 is the end tag: 21650, 21652,
    // 21651 in the order written. A box that changes ChunkBegin moves all three together.
    AppendWndStateChunk(
        out, MakeWndStateChunk(static_cast<WORD>(ChunkBegin() + 2), m_name.data(), static_cast<DWORD>(m_name.size())));
}

void UIExchangeAcceptWnd::WriteChunks(std::vector<BYTE>& out) { WriteNameChunk(out); }

void UIExchangeAcceptWnd::RestoreChunk(WORD tag, const BYTE* data, DWORD length) {
    if (tag != ChunkBegin() + 2) {
        return;
    }
    const std::string name = WndStateChunkText(data, length);
    // Id and level are not in the snapshot, so they go in as 0; CodeLine then returns nothing and
    // the restored box shows the name line alone.
    SendMsg(this, UIM_SETTRADER, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
    if (auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode())) {
        mode->m_commandTexts[2] = name;
    }
}

std::vector<BYTE> UIExchangeAcceptWnd::MakeSnapshot() {
    std::vector<BYTE> out;
    AppendWndStateChunk(out, MakeWndStateChunk(ChunkBegin(), nullptr, 0));
    WriteChunks(out);
    AppendWndStateChunk(out, MakeWndStateChunk(static_cast<WORD>(ChunkBegin() + 1), nullptr, 0));
    return out;
}

void UIExchangeAcceptWnd::Restore(const BYTE* bytes, std::size_t size) {
    CWndStateReader reader(bytes, size, ChunkBegin());
    if (!reader.IsValid()) {
        return;
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        // The virtual call lets a derived box read its own chunks; the version here skips tags
        // other than the name's.
        RestoreChunk(header.tag, data, header.length);
    }
}

int UIExchangeAcceptWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                 std::intptr_t d) {
    // Tested ahead of the switch because the number comes from a virtual call and cannot be a case
    // label.
    if (message == FillMessage()) {
        Fill(a, b, c);
        return 0;
    }
    switch (message) {
    case UIM_COMMAND: {
        // Other commands end here with 0, before they can be recorded for the replay or answered.
        if (a != CMD_OK && a != CMD_CANCEL) {
            return 0;
        }
        if (RecordsCommands()) {
            RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        }
        const bool ok = a == CMD_OK;
        if (DeletesFirst(ok) && !g_windowMgr.DeleteWindow(WindowId())) {
            g_windowMgr.DestroyWindowLater(this);
        }
        Answer(ok);
        return 0;
    }
    case UIM_BINDRECTINFO: Bind(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_RESTORESTATE:
        if (a != 0 && b > 0) {
            Restore(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b));
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
