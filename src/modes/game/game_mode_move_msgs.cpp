// The game-mode messages that walk, turn, act, talk to non-player characters, raise
// statuses, show emotions, leave the game and change a few things on the screen.
#include <cstring>
#include <string>

#include "actors/mouse_pointer.h"
#include "actors/player.h"
#include "app/command_line.h"
#include "app/mode_mgr.h"
#include "app/sound_mgr.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_requests.h"
#include "modes/login/login_mode.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_buffer.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/screen_scale.h"
#include "ui/controls/ui_gage.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// Turns game-mode messages into server requests and small changes of local state.
// SendMoveAndViewMsg is the entry point: it switches on the message number and either builds a
// packet with Request and sends it with SendFixed, or hands longer work to a helper such as
// ContactNpc or ReturnToLogin. The meaning of a, b and c depends on the message, and some of them
// are pointers cast to integers. Pending flags, hold times and target ids live in CGameMode
// members, so one message can hold back or release a later one.
constexpr int kWarpPortalJob = 45;
// The highest accepted emotion number; 92 itself still passes, 93 is dropped.
constexpr int kLastEmotion = 92;
constexpr DWORD kEmotionInterval = 2500;
// Leaves room for 361 bytes of text, the limit SendNpcText cuts to.
constexpr int kNpcTextField = 362; // the text and its terminator
constexpr DWORD kRefusalColor = 0xFF;
constexpr int kRestrictedActionMsg = 1885;
constexpr int kQuitPromptMsg = 2;
constexpr int kQuitPromptKeepAnswer = 258;
// Actor message 8: the player stops what it does to talk.
constexpr int kAmStopForTalk = 8;
constexpr int kPointerNotify = 2;

// The windows MM_CLOSE_GAME_WINDOWS deletes, in this order.
constexpr int kGameWindows[] = {16, 17, 25, 22, 23, 24, 43, 44, 12, 50, 177, 178, 179, 254, 256, 255};
// The windows that hold back item actions and walking.
constexpr int kBlockingWindows[] = {290, 302, 348, 347};

using gamereq::Request;
using gamereq::SendBytes;
using gamereq::SendFixed;

} // namespace

// A single open window from the list is enough to block; the answer is looked up afresh on each
// call, so nothing has to be reset when a window closes.
bool CGameMode::IsBlockingWindowOpen() const {
    for (const int id : kBlockingWindows) {
        if (g_windowMgr.GetWindow(id) != nullptr) {
            return true;
        }
    }
    return false;
}

void CGameMode::NotifyMousePointer(int value) {
    if (m_mousePointer != nullptr) {
        m_mousePointer->SendMsg(nullptr, kPointerNotify, value, 0, 0, 0);
    }
}

// The return value is 0 on every path, so a caller learns only from handled whether the message
// belonged here. It is set to true up front and only the default case takes it back, so a new case
// needs no extra line for it.
int CGameMode::SendMoveAndViewMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, bool& handled) {
    handled = true;
    const DWORD now = timeGetTime();
    switch (message) {
    case MM_QUIT_PROMPT:
        // The walk hold is set before the message box opens, so it is already in force while the
        // box waits for an answer. Any answer other than 258 goes on to the login screen.
        m_walkHoldFlag = 1;
        m_walkHoldTime = now;
        GetConnection().Disconnect();
        if (g_windowMgr.ShowMessageBox(MsgStr(kQuitPromptMsg), 0, 0, 0, 0, "message", 280, 120, 0) !=
            kQuitPromptKeepAnswer) {
            SendMsg(MM_RETURN_TO_LOGIN, 0, 0, 0, 0);
        }
        return 0;
    case MM_POINTER_SET_POS:
        PostMouseMarker(static_cast<float>(a), static_cast<float>(b), static_cast<int>(c));
        return 0;
    case MM_POINTER_NOTIFY: NotifyMousePointer(static_cast<int>(a)); return 0;
    case MM_CONTACT_NPC: ContactNpc(reinterpret_cast<const void*>(a)); return 0;
    case MM_SET_ACTOR_CELL: m_actorCells[static_cast<int>(a)] = {static_cast<int>(b), static_cast<int>(c)}; return 0;
    case MM_ERASE_ACTOR_CELL: m_actorCells.erase(static_cast<int>(a)); return 0;
    case MM_NPC_NEXT: {
        CByteWriter w = Request(0xB9);
        w.U32(static_cast<std::uint32_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_NPC_CHOOSE: {
        CByteWriter w = Request(0xB8);
        // The packet carries the NPC id first and the chosen line second, the reverse of the
        // message's a and b.
        w.U32(static_cast<std::uint32_t>(b));
        w.U8(static_cast<std::uint8_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_RESTART: {
        CByteWriter w = Request(0xB2);
        w.U8(static_cast<std::uint8_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_SET_ACTION_PENDING:
        m_actionPending = static_cast<int>(a);
        // Clearing the pending action also forgets both targets; a nonzero value leaves them as
        // they are.
        if (a == 0) {
            m_attackTargetId = 0;
            m_clickTargetId = 0;
        }
        return 0;
    case MM_REQ_STATUS:
    case MM_RAISE_STATUS: {
        // One status request at a time; while input is locked it waits for the answer.
        if (m_statusRequestPending != 0) {
            return 0;
        }
        m_statusRequestPending = 1;
        if (m_inputLocked != 0) {
            return 0;
        }
        // Both messages share the pending flag, so a raise is dropped while a status query is
        // still unanswered. The query is the bare request; a raise adds the status number in 16
        // bits and the amount in 8.
        CByteWriter w = Request(message == MM_REQ_STATUS ? 0xBA : 0xBB);
        if (message == MM_RAISE_STATUS) {
            w.U16(static_cast<std::uint16_t>(a));
            w.U8(static_cast<std::uint8_t>(b));
        }
        SendFixed(w);
        return 0;
    }
    case MM_EMOTION: {
        // The signed difference keeps the comparison right when the millisecond clock wraps. More
        // than 2500 ms must pass: after an emotion at 10000, one at 12500 gives 0 and is refused,
        // one at 12501 is sent. A refused emotion changes neither the time nor the flag, so it
        // does not lengthen the wait.
        if (a > kLastEmotion || m_emotionPending != 0 ||
            static_cast<std::int32_t>(now - (m_lastEmotionTime + kEmotionInterval)) <= 0) {
            return 0;
        }
        m_lastEmotionTime = now;
        m_emotionPending = 1;
        CByteWriter w = Request(0xBF);
        w.U8(static_cast<std::uint8_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_EMOTION_DONE: m_emotionPending = 0; return 0;
    case MM_CLOSE_GAME_WINDOWS:
        m_clickBlocked = 0;
        for (const int id : kGameWindows) {
            g_windowMgr.DeleteWindow(id);
        }
        SendMsg(MM_SET_ILLUST, reinterpret_cast<std::intptr_t>(""), -1, 0, 0);
        return 0;
    case MM_TOGGLE_HP_GAUGE: TogglePlayerGauge(); return 0;
    case MM_STOP_ATTACK: SendFixed(Request(0x118)); return 0;
    case MM_REQ_QUIT: SendMsg(MM_SEND_QUIT, 0, 0, 0, 0); return 0;
    case MM_NPC_CLOSE: {
        // Clicks are released and windows 16 and 17 deleted before the request goes out, without
        // waiting for a reply.
        m_clickBlocked = 0;
        g_windowMgr.DeleteWindow(16);
        g_windowMgr.DeleteWindow(17);
        CByteWriter w = Request(0x146);
        w.U32(static_cast<std::uint32_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_TOGGLE_BGM:
        if (CSoundMgr::IsMusicOn()) {
            CSoundMgr::PlayBGM(nullptr, 0);
        } else {
            CSoundMgr::StopBGM();
        }
        return 0;
    case MM_NPC_INPUT_NUMBER: {
        // The number is sent only while the NPC is still among the world's actors; an id that is
        // no longer found drops the input silently.
        if (m_world == nullptr || m_world->FindActor(static_cast<int>(a)) == nullptr) {
            return 0;
        }
        CByteWriter w = Request(0x143);
        w.U32(static_cast<std::uint32_t>(a));
        w.U32(static_cast<std::uint32_t>(b));
        SendFixed(w);
        return 0;
    }
    case MM_SET_ILLUST: {
        m_illustKind = static_cast<int>(b);
        m_illustName = a != 0 ? reinterpret_cast<const char*>(a) : "";
        // The suffix is looked for anywhere in the name, in all lower or all upper case, and added
        // when absent: "hero" becomes "hero.bmp", while "hero.BMP" stays as it is.
        if (m_illustName.find(".bmp") == std::string::npos && m_illustName.find(".BMP") == std::string::npos) {
            m_illustName += ".bmp";
        }
        return 0;
    }
    case MM_QUAKE_VIEW: QuakeView(static_cast<int>(a)); return 0;
    case MM_SEND_QUIT: {
        CByteWriter w = Request(0x18A);
        w.U16(0);
        SendFixed(w);
        return 0;
    }
    case MM_SET_QUAKE:
        // The amplitudes arrive as pointers to floats because the message arguments are integers.
        // All three must be given; one null leaves the current amplitude alone.
        if (m_view != nullptr && a != 0 && b != 0 && c != 0) {
            m_view->SetShakeAmplitude(*reinterpret_cast<const float*>(a), *reinterpret_cast<const float*>(b),
                                      *reinterpret_cast<const float*>(c));
        }
        return 0;
    case MM_REQ_ACTION: {
        const CPlayer* player = m_world != nullptr ? m_world->player : nullptr;
        // Under the restriction only actions 0 and 7 are refused, with a chat line in place of the
        // request; other actions still go out.
        if (player != nullptr && player->m_skillRestricted != 0 && (a == 0 || a == 7)) {
            g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kRestrictedActionMsg)),
                                kRefusalColor, 0, 0);
            return 0;
        }
        CByteWriter w = Request(0x437);
        w.U32(static_cast<std::uint32_t>(b));
        w.U8(static_cast<std::uint8_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_MOVE_TO: {
        // A move asked for while a blocking window is open is dropped, not queued, so it has to be
        // requested again.
        if (IsBlockingWindowOpen()) {
            return 0;
        }
        BYTE packed[3] = {};
        // The cell and a direction of 0 are packed together into three bytes, which form the whole
        // body of the request.
        EncodePosDir(static_cast<int>(a), static_cast<int>(b), 0, packed);
        CByteWriter w = Request(0x35F);
        w.Bytes(packed, sizeof(packed));
        SendFixed(w);
        return 0;
    }
    case MM_CHANGE_DIR: {
        CByteWriter w = Request(0x361);
        // The head direction goes first as 16 bits, then the body direction as 8, so b is written
        // before a.
        w.U16(static_cast<std::uint16_t>(b));
        w.U8(static_cast<std::uint8_t>(a));
        SendFixed(w);
        return 0;
    }
    case MM_RETURN_TO_LOGIN: ReturnToLogin(); return 0;
    case MM_NPC_INPUT_TEXT:
        SendNpcText(static_cast<std::uint32_t>(a), reinterpret_cast<const char*>(b), reinterpret_cast<const char*>(c));
        return 0;
    default: handled = false; return 0;
    }
}

// The player is told to stop before the portal check, so even a repeated portal click that sends
// nothing halts it. For other jobs the walk hold is neither tested nor set.
void CGameMode::ContactNpc(const void* data) {
    if (data == nullptr) {
        return;
    }
    const auto* contact = static_cast<const SNpcContact*>(data);
    if (m_world != nullptr && m_world->player != nullptr) {
        m_world->player->SendMsg(nullptr, kAmStopForTalk, 0, 0, 0, 0);
    }
    if (contact->job == kWarpPortalJob) {
        // A portal takes one click until the input step lets go of the hold.
        if (m_walkHoldFlag == 1) {
            return;
        }
        m_walkHoldFlag = 1;
        m_walkHoldTime = timeGetTime();
    }
    CByteWriter w = Request(0x90);
    w.U32(contact->npcId);
    w.U8(contact->clickType);
    SendFixed(w);
}

// An NPC id of 0 skips the actor lookup; any other id must belong to an actor in the world or
// nothing is sent. With both texts null, an empty text is sent.
void CGameMode::SendNpcText(std::uint32_t npcId, const char* b, const char* c) {
    if (npcId != 0 && (m_world == nullptr || m_world->FindActor(static_cast<int>(npcId)) == nullptr)) {
        return;
    }
    const char* source = c != nullptr ? c : b;
    std::string text = source != nullptr ? source : "";
    if (text.size() > kNpcTextField - 1) {
        text.resize(kNpcTextField - 1);
    }
    CByteWriter w = Request(0x1D5);
    // The length counts the whole packet: 8 bytes of request number, length field and NPC id, plus
    // the text. A text cut to 361 bytes gives 369.
    w.U16(static_cast<std::uint16_t>(text.size() + 8));
    w.U32(npcId);
    w.Bytes(text);
    SendBytes(w.Data(), static_cast<int>(w.Size()));
}

void CGameMode::TogglePlayerGauge() {
    if (m_playerGauge != nullptr) {
        // The window is destroyed later, so the pointer is cleared at once; the next toggle then
        // builds a new gauge and does not touch the one on its way out.
        g_windowMgr.DestroyWindowLater(m_playerGauge);
        m_playerGauge = nullptr;
        return;
    }
    auto* gauge = new UIPlayerGage;
    // The reader captures nothing and takes the values from the game state whenever it is called,
    // so the gauge holds no pointer to the player.
    gauge->SetVitalsReader([] {
        return UIPlayerGage::SVitals{g_gameState.GetHp(), g_gameState.GetMaxHp(), g_gameState.GetSp(),
                                     g_gameState.GetMaxSp()};
    });
    gauge->Create(60, 9);
    const CPlayer* player = m_world != nullptr ? m_world->player : nullptr;
    if (player != nullptr) {
        // The gauge is 60 wide, so moving it 30 left centres it on the player. Without a player it
        // is still added, just not moved.
        gauge->Move(player->m_screenX - 30,
                    player->m_screenY +
                        static_cast<int>(static_cast<float>(ScaleToScreenHeight(12)) * player->m_screenScale));
    }
    g_windowMgr.AddWindowBottom(gauge);
    m_playerGauge = gauge;
}

void CGameMode::QuakeView(int durationCode) {
    if (g_gameState.m_optQuake == 0 || m_view == nullptr) {
        return;
    }
    // 1: a short shake; any other code below 650 shakes for 650 ms; longer ones as given.
    const int code = durationCode == 1 ? 1 : durationCode < 650 ? 0 : durationCode;
    m_view->StartShake(1, code, 1.0f, 0.24f, 0.2f);
}

void CGameMode::ReturnToLogin() {
    // Both login globals are set before the switch, so whatever the switch runs already finds them
    // in place.
    g_awaitAccountGreeting = 0;
    g_firstLoginState = LS_LOGIN_INPUT;
    g_modeMgr.Switch(MODE_LOGIN, "login.rsw");
}
