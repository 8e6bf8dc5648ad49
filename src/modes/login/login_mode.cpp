/*
 * Drives the login screens as a loop of frames, from account login through character selection to
 * the map connection. Run applies a requested sub-state and then runs one frame, in which
 * FrameSteps serves window messages, packets, keep-alive, input and timeouts before it draws. Code
 * that wants another screen writes m_pendingSubState, as BackToLogin does, and the change waits
 * for the loop. Message boxes run frames of their own in the middle of a call, so members can
 * change while one is open.
 */
#include "modes/login/login_mode.h"

#include <cstring>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/mouse.h"
#include "app/sound_mgr.h"
#include "app/wnd_proc.h"
#include "foundation/res_mgr.h"
#include "gamedata/guild_info_store.h"
#include "graphics/3d_device.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/renderer.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/login/login_requests.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_buffer.h"
#include "platform/io/byte_reader.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/entry_queue_mgr.h"

namespace {

constexpr DWORD kAccountTimeoutMs = 15000;
constexpr DWORD kLongAccountTimeoutMs = 120000;
// Counted from entering the state, like the timeouts. With the long limit the button therefore
// appears after 15 s and leaves 105 s in which to use it.
constexpr DWORD kCancelButtonAfterMs = 15000;
constexpr DWORD kCharTimeoutMs = 80000;
constexpr DWORD kMapTimeoutMs = 15000;
// The box result after which the callers here leave the sub-state as it is; any other result leads
// back to the login input.
constexpr int kBoxKeepState = 258;
constexpr int kWaitWndText = UIM_REPLACETEXT;

bool HasLongAccountTimeout() { return g_clientInfo.ServiceType == 5 || g_clientInfo.ServiceType == 7; }

} // namespace

CLoginMode::CLoginMode() {
    m_fadeInPending = 1;
    m_nextKeepAliveTime = timeGetTime() + kKeepAliveMs;
    // Texts in the login mode carry no language marker.
    m_savedLangMarker = g_clientInfo.UseCharsetTags ? 1 : 0;
    // Must follow the save above, as the destructor puts the saved value back for the modes that
    // come after.
    g_clientInfo.UseCharsetTags = false;
}

CLoginMode::~CLoginMode() {
    g_clientInfo.UseCharsetTags = m_savedLangMarker != 0;
    WipePassword();
}

void CLoginMode::WipePassword() { SecureZero(m_password, sizeof(m_password)); }

void CLoginMode::OnInit(const char*) {
    CSoundMgr::StopBGM();
    for (int i = 0; i < 6; ++i) {
        m_makeCharValues[i] = 5;
    }
    m_makeCharValues[6] = 0;
    m_makeCharValues[7] = 1;
    std::memset(m_makeCharName, 0, sizeof(m_makeCharName));
    m_backgroundImage = g_clientInfo.LoginBackgroundImage;
    m_isRunning = 1;
    m_pendingSubState = -1;
    std::memset(m_deleteConfirmText, 0, sizeof(m_deleteConfirmText));
    // The starting state serves one time: it is read here and set back to LS_LOGIN_INPUT below, so
    // a later login mode starts at the input unless another value is set before it.
    m_subState = g_firstLoginState;
    m_pendingSubState = -1;
    // Entered directly, without waiting for Run. m_pendingSubState is reset before this call, so a
    // change requested during it is not overwritten.
    OnChangeState(m_subState);
    g_firstLoginState = LS_LOGIN_INPUT;
    g_gameState.m_isFirstMapAfterLogin = 1;
    // The last character's lists (shops, trade, storage, skills, friends, party) go with it.
    g_gameState.ClearGameLists();
    // Nor a body override of the last character.
    g_gameState.ResetPlayerSpriteJobs(true, true, true);
    // Back at the login screen the player has no guild until the server says so again.
    g_guildInfoStore.Reset();
    // Nor does it stand in a battleground queue.
    if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance()) {
        queues->ResetQueueState();
    }
    // The login screen has no music-resume step, so its music repeats until the mode ends.
    if (CSoundMgr::IsMusicOn()) {
        CSoundMgr::PlayBGM(g_gameState.GetMapBgm("login").c_str(), 0);
    }
    // The cash shop's lists are asked for again in the next game.
    g_gameState.ClearCashShopTabs();
    g_gameState.PreloadDefaultResources();
    // Only the token login of service types 14 and 20 uses the launcher's account and
    // password; elsewhere they serve no login and are not kept.
    if (g_cmdLineLoginPending != 0 && g_clientInfo.ServiceType != 14 && g_clientInfo.ServiceType != 20) {
        EndCommandLineLogin();
    }
    // With a zero count FindCharBySlot finds nothing, whatever the records hold.
    m_serverCount = 0;
    m_charCount = 0;
}

int CLoginMode::Run() {
    while (m_isRunning != 0 && g_sysQuit == 0) {
        // Sub-states change here, between frames. PollFrame reaches FrameSteps without this step,
        // so a change requested in a nested frame waits until control is back in this loop.
        ApplyPendingState();
        OnUpdate();
    }
    FadeOut(0);
    return 1;
}

// Packets and input come before the timeouts, so an answer that arrives in this frame can still
// change the state before its limit is checked.
void CLoginMode::FrameSteps() {
    PumpMessages();
    DispatchPackets();
    SendKeepAlive();
    g_mouse.Update();
    g_windowMgr.ProcessInput();
    // The steps above may have ended the mode; a timeout must not open a box or cancel a login
    // after that.
    if (m_isRunning != 0) {
        CheckTimeouts(m_subState);
        ExpireBalloonText();
    }
    if (g_restoreSurfaces != 0) {
        g_restoreSurfaces = 0;
        g_3dDevice.RestoreSurfaces();
        g_windowMgr.InvalidateAll();
        ShowBackground(m_backgroundImage.c_str());
    }
    // Inactive and full screen: nothing is drawn.
    if (!IsAppActive() && g_display.isFullScreen != 0) {
        // Only drawing is skipped. Messages, packets, keep-alive and timeouts have already had
        // their turn, so the connection is still served while the window is inactive.
        return;
    }
    RenderFrame();
    TakeScreenShot();
}

bool CLoginMode::DrawsTiledBackground() {
    switch (g_clientInfo.ServiceType) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 14:
    case 20: return true;
    default: return false;
    }
}

void CLoginMode::RenderFrame() {
    g_windowMgr.OnProcess();
    if (DrawsTiledBackground()) {
        g_windowMgr.DrawLoginBackground();
        // With a tiled background EndFrame runs only in the notice state; the other service types
        // call it in every frame.
        if (m_subState == LS_NOTICE) {
            g_windowMgr.EndFrame();
        }
    } else {
        g_windowMgr.EndFrame();
    }
    g_windowMgr.RenderWindows();
    DrawCursor();
    FadeIn();
    if (g_renderer != nullptr && g_renderer->DrawFrame()) {
        g_renderer->Present(true);
    }
}

void CLoginMode::OnUpdate() { FrameSteps(); }

// A nonzero argument runs a frame even when the mode is ending or the program is quitting; zero
// runs one only while both go on.
void CLoginMode::PollFrame(int pollNetwork) {
    if (pollNetwork != 0) {
        GetConnection().Poll();
        FrameSteps();
        return;
    }
    if (m_isRunning != 0 && g_sysQuit == 0) {
        FrameSteps();
    }
}

void CLoginMode::OnExit() {
    CSoundMgr::StopAllSamples();
    CResMgr::GetInstance().UnloadUnused();
    if (g_renderer != nullptr) {
        g_renderer->ClearLists();
    }
}

// A null image selects the configured background. The chosen name is kept, because FrameSteps
// loads it again after restoring surfaces; an empty name sets no bitmap.
void CLoginMode::ShowBackground(const char* image) {
    m_backgroundImage = image != nullptr ? image : g_clientInfo.LoginBackgroundImage;
    const CBitmapRes* bitmap = nullptr;
    if (!m_backgroundImage.empty()) {
        bitmap = CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(m_backgroundImage.c_str()));
    }
    g_windowMgr.SetCenterImage(bitmap);
}

void CLoginMode::MakeWaitWnd(int message) {
    UIWindow* wait = g_windowMgr.MakeWindow(WID_WAITWND);
    if (wait != nullptr) {
        wait->SendMsg(nullptr, kWaitWndText, reinterpret_cast<std::intptr_t>(MsgStr(message)), 0, 0, 0);
    }
    // Stored even when null, which lets CheckTimeouts see that there is no window and try again.
    m_waitWnd = wait;
}

void CLoginMode::BackToLogin() {
    g_awaitAccountGreeting = 0;
    m_pendingSubState = LS_LOGIN_INPUT;
}

void CLoginMode::ConnectFailure() {
    // Closed before the box opens, since the box runs frames that would go on serving this
    // connection.
    GetConnection().Disconnect();
    if (g_windowMgr.ShowMessageBox(MsgStr(1), 0, 0, 0, 0, "message", 280, 120, 0) != kBoxKeepState) {
        BackToLogin();
    }
}

bool CLoginMode::ConnectTo(const SServerAddress& address) { return GetConnection().Connect(address); }

void CLoginMode::CheckTimeouts(int subState) {
    const DWORD now = timeGetTime();
    switch (subState) {
    case LS_ACCOUNT_CONNECT:
        // While a second password is in play, neither the time limit nor the cancel button
        // applies.
        if (g_gameState.m_loginSession.secondPassword != 0) {
            return;
        }
        // Service types 5 and 7 get 120 s, the others 15 s. At 15,001 ms type 0 is cancelled,
        // while type 5 passes on to the cancel button below.
        if (now > m_stateEnterTime + (HasLongAccountTimeout() ? kLongAccountTimeoutMs : kAccountTimeoutMs)) {
            SendMsg(LM_CANCEL_ACCOUNT_LOGIN, 0, 0, 0, 0);
            return;
        }
        if (HasLongAccountTimeout() && now > m_stateEnterTime + kCancelButtonAfterMs) {
            if (m_waitWnd == nullptr) {
                MakeWaitWnd(122);
            }
            if (m_waitWnd != nullptr) {
                m_waitWnd->SendMsg(nullptr, UIM_SHOWCANCEL, 0, 0, 0, 0);
                m_waitWnd->Invalidate();
            }
        }
        return;
    case LS_CHAR_CONNECT:
    case LS_MAP_CONNECT: {
        const DWORD limit = subState == LS_CHAR_CONNECT ? kCharTimeoutMs : kMapTimeoutMs;
        // A limit just reached is not yet a timeout: a character connection entered at 1,000 ms
        // still waits at 81,000 and fails at 81,001.
        if (now <= m_stateEnterTime + limit) {
            return;
        }
        GetConnection().Disconnect();
        if (g_windowMgr.ShowMessageBox(MsgStr(1), 0, 0, 0, 0, "message", 280, 120, 0) != kBoxKeepState) {
            m_stateEnterTime = now;
            BackToLogin();
        }
        return;
    }
    default: return;
    }
}

void CLoginMode::SendKeepAlive() {
    if (m_subState != LS_CHAR_SELECT && m_subState != LS_MAKE_CHAR && m_subState != LS_DELETE_CHAR_SEND) {
        return;
    }
    const DWORD now = timeGetTime();
    if (now <= m_nextKeepAliveTime) {
        return;
    }
    // Counted from now, not from the missed due time, so a long stall is followed by one packet
    // and not by a burst.
    m_nextKeepAliveTime = now + kKeepAliveMs;
    SendLoginPacket(BuildKeepAlive(g_gameState.m_accountId));
}

// A record's index is not its slot, hence the search. The result points into m_chars, so it must
// not be kept across a change of the list.
const CHARACTER_INFO* CLoginMode::FindCharBySlot(int slot) const {
    for (int i = 0; i < m_charCount; ++i) {
        if (m_chars[i].Slot() == slot) {
            return &m_chars[i];
        }
    }
    return nullptr;
}

// Gives -1 when the first record is empty, which differs from 0, the answer when slot 0 is the
// highest in use. Records in slots 0, 4 and 2 give 4.
int CLoginMode::GetMaxCharSlot() const {
    if (m_chars[0].CharId() == 0) {
        return -1;
    }
    int highest = 0;
    for (const CHARACTER_INFO& record : m_chars) {
        // The first zero CharId ends the list, so records must be stored without gaps; m_charCount
        // plays no part here.
        if (record.CharId() == 0) {
            break;
        }
        highest = std::max<int>(highest, record.Slot());
    }
    return highest;
}
