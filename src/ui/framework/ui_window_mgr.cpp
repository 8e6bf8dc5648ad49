#include "ui/framework/ui_window_mgr.h"

#include <algorithm>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "platform/win32/win_window.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_window.h"

UIWindowMgr g_windowMgr;

namespace {

constexpr int kMaxReplayWindowId = 354;

// Ids whose commands are refused during playback (word 3 = 0).
constexpr int kNoCommandsInPlayback[] = {15,  16,  17,  22,  23,  24,  25,  27,  28,  31,  32,  35,  39,  41,  44,  45,
                                         56,  70,  73,  74,  79,  80,  88,  90,  94,  99,  100, 105, 107, 109, 110, 111,
                                         113, 119, 125, 157, 174, 176, 177, 178, 179, 203, 209, 210, 275, 315};
// Ids whose item-window events are recorded (word 5).
constexpr int kRecordItemEvents[] = {8, 22, 23, 24, 31, 33, 36, 40, 41, 42, 43, 44, 159, 160, 161, 174, 175, 178};
// Ids whose edit texts are recorded (word 6).
constexpr int kRecordEditTexts[] = {1,   4,   15,  27,  28,  31,  41,  55,  56,  84,  88,  100, 101, 113,
                                    116, 120, 121, 125, 128, 130, 145, 168, 169, 174, 181, 191, 203};
// Ids in the replay snapshot (word 7).
constexpr int kInReplaySnapshot[] = {16,  17,  23,  24,  25,  28,  31,  32,  33,  35,  39,  41,  43,  44,
                                     45,  70,  73,  74,  79,  80,  94,  105, 107, 109, 110, 111, 119, 157,
                                     161, 174, 176, 177, 178, 179, 203, 209, 210, 247, 307, 316, 321, 322};

template <std::size_t N> bool Lists(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

} // namespace

UIWindowMgr::UIWindowMgr() = default;

UIWindowMgr::~UIWindowMgr() { Reset(); }

int UIWindowMgr::SendMsg(int code, std::intptr_t a, std::intptr_t b, std::intptr_t, std::intptr_t) {
    switch (code) {
    case UIMGR_ADDCHATLINE:
        m_chatLines.push_back({a != 0 ? reinterpret_cast<const char*>(a) : "", static_cast<DWORD>(b)});
        break;
    case UIMGR_SHOWCHAT: m_chatShown = true; break;
    case UIMGR_LOADINGMSG: m_loadingSteps.push_back(static_cast<int>(a)); break;
    case UIMGR_SETCURSORTYPE: m_cursorType = static_cast<int>(a); break;
    case UIMGR_SETCURSORFRAME: m_cursorFrame = static_cast<int>(a); break;
    default: break;
    }
    return 0;
}

UIWindow* UIWindowMgr::MakeWindow(int windowId) {
    auto it = m_windowsById.find(windowId);
    if (it != m_windowsById.end()) {
        return it->second.get();
    }
    auto window = std::make_unique<UIWindow>();
    window->SetId(windowId);
    UIWindow* raw = window.get();
    m_windowsById[windowId] = std::move(window);
    m_zList.push_back(raw);
    return raw;
}

void UIWindowMgr::DeleteWindow(int windowId) {
    auto it = m_windowsById.find(windowId);
    if (it == m_windowsById.end()) {
        return;
    }
    UIWindow* raw = it->second.get();
    m_zList.erase(std::remove(m_zList.begin(), m_zList.end(), raw), m_zList.end());
    if (m_focus == raw) {
        m_focus = nullptr;
    }
    m_windowsById.erase(it);
}

UIWindow* UIWindowMgr::FindWindowById(int windowId) const {
    auto it = m_windowsById.find(windowId);
    return it != m_windowsById.end() ? it->second.get() : nullptr;
}

void UIWindowMgr::AddWindow(UIWindow* window) {
    if (window != nullptr && !IsInZList(window)) {
        m_zList.push_back(window);
    }
}

void UIWindowMgr::BringToFront(UIWindow* window) {
    auto it = std::find(m_zList.begin(), m_zList.end(), window);
    if (it != m_zList.end()) {
        m_zList.erase(it);
        m_zList.push_back(window);
    }
}

void UIWindowMgr::DestroyWindowLater(UIWindow* window) {
    auto it = std::find(m_zList.begin(), m_zList.end(), window);
    if (it == m_zList.end()) {
        return;
    }
    m_zList.erase(it);
    if (m_focus == window) {
        m_focus = nullptr;
    }
    m_destroyLater.push_back(window);
}

void UIWindowMgr::ForgetWindowTree(UIWindow* root) {
    if (root == nullptr) {
        return;
    }
    auto inTree = [root](const UIWindow* window) { return root->IsSelfOrDescendant(window); };
    for (UIWindow** pointer : {&m_focus, &m_modalMsgBox, &m_mailComposeWnd, &m_tradeWnd}) {
        if (inTree(*pointer)) {
            *pointer = nullptr;
        }
    }
    m_zList.erase(std::remove_if(m_zList.begin(), m_zList.end(), inTree), m_zList.end());
    m_destroyLater.erase(std::remove_if(m_destroyLater.begin(), m_destroyLater.end(), inTree), m_destroyLater.end());
    // The caller deletes the subtree: the id map gives up what it held of it.
    for (auto it = m_windowsById.begin(); it != m_windowsById.end();) {
        if (inTree(it->second.get())) {
            (void)it->second.release();
            it = m_windowsById.erase(it);
        } else {
            ++it;
        }
    }
}

int UIWindowMgr::GetReplayWindowFlag(int word, int windowId) const {
    if (word < 0 || word > 7 || windowId < 0 || windowId > kMaxReplayWindowId) {
        return 0;
    }
    switch (word) {
    case 3: return !IsReplayPlayingBack() || !Lists(kNoCommandsInPlayback, windowId) ? 1 : 0;
    case 5: return Lists(kRecordItemEvents, windowId) ? 1 : 0;
    case 6: return Lists(kRecordEditTexts, windowId) ? 1 : 0;
    case 7: return Lists(kInReplaySnapshot, windowId) ? 1 : 0;
    default: return 0;
    }
}

bool UIWindowMgr::IsInZList(const UIWindow* window) const {
    return std::find(m_zList.begin(), m_zList.end(), window) != m_zList.end();
}

void UIWindowMgr::OnProcess() {
    for (UIWindow* window : m_destroyLater) {
        bool byId = false;
        for (auto it = m_windowsById.begin(); it != m_windowsById.end(); ++it) {
            if (it->second.get() == window) {
                m_windowsById.erase(it);
                byId = true;
                break;
            }
        }
        if (!byId) {
            delete window;
        }
    }
    m_destroyLater.clear();
}

void UIWindowMgr::ClearChatInput() {
    if (m_chatInputFocused) {
        m_chatInput.clear();
    }
}

bool UIWindowMgr::OnKeyDown(int key, LPARAM, int firstPress) {
    m_keyFlag = 1;
    if ((key == VK_SNAPSHOT || key == VK_SCROLL) && firstPress != 0) {
        if (CMode* mode = g_modeMgr.GetCurMode()) {
            mode->SendMsg(MM_SCREENSHOT, 0, 0, 0, 0);
        }
        return true;
    }
    return false;
}

bool UIWindowMgr::BattleModeKeys(int, LPARAM) { return false; }

void UIWindowMgr::DrawBitmap(int, int, CBitmapRes* bitmap) {
    if (bitmap != nullptr) {
        ++m_bitmapDraws;
    }
}

void UIWindowMgr::SetScreenSize(int width, int height) {
    m_screenWidth = width;
    m_screenHeight = height;
}

void UIWindowMgr::Reset() {
    CloseAllWebBrowsers();
    OnProcess();
    for (UIWindow* window : m_zList) {
        bool byId = false;
        for (const auto& entry : m_windowsById) {
            byId = byId || entry.second.get() == window;
        }
        if (!byId) {
            delete window;
        }
    }
    m_zList.clear();
    m_windowsById.clear();
    m_focus = nullptr;
    m_chatInputFocused = false;
    m_modalMsgBox = nullptr;
    m_keyFlag = 1;
    m_mailComposeWnd = nullptr;
    m_tradeWnd = nullptr;
    m_chatLines.clear();
    m_chatInput.clear();
    m_chatShown = false;
    m_cursorType = 0;
    m_cursorFrame = 0;
    m_bitmapDraws = 0;
    m_loadingSteps.clear();
}
