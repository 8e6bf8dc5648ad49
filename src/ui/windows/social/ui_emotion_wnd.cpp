/*
 * Edits the ten chat short-cut texts and carries them between the game state, the edit lines and
 * the registry. Row r stands for the same index everywhere: text r of the game state, registry
 * value "r" and hot key r of group 2. OnCreate fills the lines from the game state, and InsertText
 * lets the emotion list replace one of them. Changes stay in the edit lines until
 * SaveShortCutTexts runs, which happens on UIM_DEFAULT and from StoreInfo.
 */
#include "ui/windows/social/ui_emotion_wnd.h"

#include "app/shell_info.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/win_registry.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/keep_place_rect.h"

namespace {

constexpr int kMaxTextBytes = 50;
constexpr int kHotKeyGroup = 2;
constexpr char kShortCutListKey[] = "\\ShortCutList\\";

// The chat short-cut text of an index; empty before the texts are loaded.
std::string ShortCutText(int index) {
    const auto& texts = g_gameState.m_shortCutTexts;
    return index < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(index)] : std::string();
}

// Grows the list to its full size on the first write, keeping the texts already there. The index
// itself is not checked, so callers must keep it from 0 to below kShortCutTextCount.
void SetShortCutText(int index, const std::string& text) {
    auto& texts = g_gameState.m_shortCutTexts;
    if (static_cast<int>(texts.size()) < CGameState::kShortCutTextCount) {
        texts.resize(CGameState::kShortCutTextCount);
    }
    texts[static_cast<std::size_t>(index)] = text;
}

} // namespace

void UIEmotionWnd::OnCreate(int width, int height) {
    for (int r = 0; r < kLines; ++r) {
        // Rows are 21 pixels apart, with labels from y 23 for the first to y 212 for the tenth;
        // each edit line sits 3 pixels higher than its label.
        const int y = 23 + 21 * r;
        auto* line = new UIEditCtrl2();
        line->Create(270, 16);
        line->Move(83, y - 3);
        line->m_maxLength = kMaxTextBytes;
        line->SetBackColor(232, 232, 232);
        line->SetText(ShortCutText(r).c_str());
        AddChild(line);
        m_lines[r] = line;
        auto* label = new UIStaticText();
        label->Create(70, 16);
        label->Move(20, y);
        // The remainder follows the order of the number keys: row 0 reads "Alt + 1" and row 9
        // reads "Alt + 0".
        label->SetText(FormatMsgText("Alt + %d", {(r + 1) % 10}).c_str(), 0);
        AddChild(label);
        m_labels[r] = label;
    }
    AddCloseButton("Alt+M", 0);
    m_listButton = AddStateButton(*this, std::string(kUIFolder) + "btn_view", width - 50, height - 25, CMD_LIST);
    // With the focus on the first line, an InsertText call with -1 has a target as soon as the
    // window opens.
    g_windowMgr.SetFocus(m_lines[0]);
    m_lines[0]->SetCaretPos(255);
    for (int r = 0; r < kLines; ++r) {
        const SHotKeyDef hotKey = g_gameState.GetHotKey(kHotKeyGroup, r);
        // The field text2 decides whether the label changes, while text is what gets shown;
        // otherwise the default "Alt + n" stays.
        if (!hotKey.text2.empty()) {
            m_labels[r]->SetText(hotKey.text.c_str(), 0);
        }
    }
}

void UIEmotionWnd::OnDraw() {
    ClearDC(kControlColorKey);
    DrawTitleBar(false, MsgStr(574), 0);
    DrawBackground(17, 0, nullptr);
    DrawButtonBar(2, 0, 1);
}

void UIEmotionWnd::OnLBtnDown(int x, int y) {
    // Presses below the title bar are not passed on to the frame's handler.
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIEmotionWnd::InsertText(const std::string& text, int index) {
    if (index == -1) {
        UIWindow* focus = g_windowMgr.GetFocus();
        for (int r = 0; r < kLines; ++r) {
            if (focus != nullptr && focus == m_lines[r]) {
                index = r;
            }
        }
    }
    // An index still at -1, because no line had the focus, is rejected here together with any
    // other value outside 0 to 9.
    if (index < 0 || index >= kLines) {
        return;
    }
    m_lines[index]->SetText(text.c_str());
}

void UIEmotionWnd::SaveShortCutTexts() {
    const std::string keyName = std::string(ShellRegistryRoot()) + kShortCutListKey;
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Opens the key or creates it. On failure, for instance without the right to write under
    // HKEY_LOCAL_MACHINE, the function leaves before the loop, so the game state keeps its old
    // texts as well.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, &disposition) != ERROR_SUCCESS) {
        return;
    }
    for (int r = 0; r < kLines; ++r) {
        const std::string text = m_lines[r]->GetText();
        const std::string name = std::to_string(r);
        // The size of a REG_SZ value includes the terminating zero, hence the + 1: "abc" is
        // written as 4 bytes.
        RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
        if (!text.empty()) {
            SetShortCutText(r, text);
        }
    }
    RegCloseKey(key);
}

// The texts are saved even when no rectangle is bound; only the place depends on it.
void UIEmotionWnd::StoreInfo() {
    if (m_rect != nullptr) {
        m_rect->x = m_x;
        m_rect->y = m_y;
        m_rect->w = m_w;
        m_rect->h = m_h;
    }
    SaveShortCutTexts();
}

int UIEmotionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT: SaveShortCutTexts(); return 0;
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_EMOTIONWND);
        } else if (a == CMD_LIST) {
            // Works as a toggle: a false result means that there was no list to close, so one is
            // opened.
            if (!g_windowMgr.DeleteWindow(WID_EMOTIONLISTWND)) {
                g_windowMgr.MakeWindow(WID_EMOTIONLISTWND);
            }
        }
        return 0;
    case UIM_BINDRECTINFO: m_rect = BindRectKeepingPlace(*this, a, "UIEmotionWnd", RECT_EMOTION); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
