/*
 * Shows tips from g_tipOfTheDay in a text viewer and keeps the startup switch in step with the
 * settings. OnCreate builds the controls and picks a random first tip; after that the back and
 * next commands go through Step and ShowTip, which hands the tip to SendMsg as a UIM_ADDTEXT
 * message. A click on the check box updates the window, g_setup and the registry in that order.
 * The index m_tipIndex is only meaningful while the tip list is not empty.
 */
#include "ui/windows/general/ui_tip_of_the_day_wnd.h"

#include <cstdlib>

#include "app/setup_settings.h"
#include "app/shell_info.h"
#include "gamedata/tip_of_the_day.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/win_registry.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/system_wnd_parts.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kTitleMsg = 174;
constexpr int kHeadingMsg = 175;
constexpr int kStartupMsg = 176;
constexpr int kLineChars = 38;
constexpr int kTitleBand = 17;
constexpr int kSideStep = 8;
constexpr int kSlot = 32;
constexpr int kButtonsFromBottom = 24;
constexpr int kBoxFromBottom = 20;

// Replaces the viewer's whole content: the heading goes in first, then the lines of the tip in
// order. Without the clearing, each step would add to the tip before it.
void AddTipLines(UITextViewer* viewer, const TipLines& tip) {
    viewer->ClearItems();
    viewer->SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(MsgStr(kHeadingMsg)), kLineChars, 0, 0);
    for (const std::string& line : tip) {
        viewer->SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(line.c_str()), kLineChars, 0, 0);
    }
    viewer->Invalidate();
}

COLORREF ChipColour() {
    int red = 0;
    int green = 0;
    int blue = 0;
    g_skinMgr.GetColorChip(2, 2, red, green, blue);
    // COLORREF keeps red in the lowest byte: red 0x10, green 0x20 and blue 0x30 give 0x302010. The
    // masks stop a value above 255 from spilling into the next colour.
    return static_cast<COLORREF>(red & 0xFF) | static_cast<COLORREF>(green & 0xFF) << 8 |
           static_cast<COLORREF>(blue & 0xFF) << 16;
}

} // namespace

void UITipOfTheDayWnd::OnCreate(int width, int height) {
    const int y = height - kButtonsFromBottom;
    AddStateButton(*this, UIFile("btn_back"), 144, y, CMD_BACK, "");
    AddStateButton(*this, UIFile("btn_next"), 189, y, CMD_NEXT, "");
    AddStateButton(*this, UIFile("btn_close"), 234, y, CMD_CLOSE, "/tip");
    SetDefaultCommand(CMD_BACK);
    m_textViewer = AddMsgTextViewer(*this, width, height);
    m_showAtStartup = g_setup.showTipsAtStartup != 0 ? 1 : 0;
    // The 12 added pixels make room for the box beside its text, whose width depends on the
    // message.
    const int boxWidth = GetTextWidth(MsgStr(kStartupMsg), 0, 0, 12) + 12;
    m_startupBox = AddCheckBoxFixed(CMD_CHECKBOX, boxWidth, 12, MsgStr(kStartupMsg), 10, height - kBoxFromBottom,
                                    m_showAtStartup != 0, nullptr);
    const int count = g_tipOfTheDay.GetCount();
    // With an empty list the viewer stays blank; the test also keeps rand() % count from dividing
    // by zero.
    if (count > 0) {
        m_tipIndex = std::rand() % count;
        AddTipLines(m_textViewer, g_tipOfTheDay.GetTip(m_tipIndex));
    }
}

void UITipOfTheDayWnd::OnDraw() {
    const int w = m_w;
    const int h = m_h;
    DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    // At title height the window is folded, and there is no body to paint.
    if (h == kTitleBand) {
        return;
    }
    // The body leaves out the 17 pixels of the title and 21 at the bottom. At the full height of
    // 180 it is 142, which holds 4 whole slot rows of 32 and a rest of 14.
    const int body = h - 38;
    const int rows = body / kSlot;
    const COLORREF chip = ChipColour();
    const CBitmapRes* left = LoadUIBitmap(std::string(kUIFolder) + "basic_interface\\itemwin_left.bmp");
    const CBitmapRes* right = LoadUIBitmap(std::string(kUIFolder) + "basic_interface\\itemwin_right.bmp");
    // Rounds up so that the side pieces reach the end of the body: 142 pixels need (142 + 7) / 8 =
    // 18 pieces, where plain division would give 17 and leave a gap.
    const int sideCount = (body + kSideStep - 1) / kSideStep;
    for (int k = 0; k < sideCount; ++k) {
        DrawBitmap(0, kTitleBand + kSideStep * k, left, false);
        if (right != nullptr) {
            DrawBitmap(w - right->GetWidth(), kTitleBand + kSideStep * k, right, false);
        }
    }
    // This strip comes before the slot backgrounds because they can overlap: at width 280 it
    // covers x 20 to 48, while the slots start at 40.
    FillRect(20, kTitleBand, (w - 60) % kSlot, body, chip);
    // Fills the rest below the last whole row, at height 180 the 14 pixels from y 145.
    FillRect(20, kTitleBand + kSlot * rows, w - 24, body % kSlot, chip);
    DrawButtonBar(2, 0, 1);
    for (int r = 0; r < rows; ++r) {
        DrawItemSlotBg(40, kTitleBand + kSlot * r);
    }
    // Starts at 72, one slot width after the slot column at 40. At width 280 it is 32 * 7 - 32 =
    // 192 wide.
    FillRect(72, kTitleBand, kSlot * ((w - 40) / kSlot) - kSlot, kSlot * rows, chip);
}

void UITipOfTheDayWnd::SaveShowAtStartup() {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Opens the key if it exists and makes it otherwise. When access is refused the function
    // returns early; g_setup already has the new value then, and only the stored one stays behind.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, ShellRegistryRoot(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, &disposition) != ERROR_SUCCESS) {
        return;
    }
    const DWORD value = static_cast<DWORD>(m_showAtStartup);
    RegSetValueExA(key, "SHOWTIPSATSTARTUP", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

void UITipOfTheDayWnd::Step(int delta) {
    const int count = g_tipOfTheDay.GetCount();
    if (count <= 0) {
        return;
    }
    // Wraps at both ends: with 5 tips, next from 4 gives 0 and back from 0 gives 4. This holds for
    // steps of one, as a larger overshoot also lands on the first or last tip.
    m_tipIndex += delta;
    if (m_tipIndex >= count) {
        m_tipIndex = 0;
    } else if (m_tipIndex < 0) {
        m_tipIndex = count - 1;
    }
    ShowTip();
}

void UITipOfTheDayWnd::ShowTip() {
    // The message carries the address of this local copy, so the handler has to finish with it
    // before SendMsg returns, as the one below does.
    const TipLines tip = g_tipOfTheDay.GetTip(m_tipIndex);
    SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(&tip), 0, 0, 0);
}

int UITipOfTheDayWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_TIPOFTHEDAYWND); return 0;
        case CMD_CHECKBOX:
            // Any value other than zero in b counts as checked.
            m_showAtStartup = b != 0 ? 1 : 0;
            g_setup.showTipsAtStartup = static_cast<DWORD>(m_showAtStartup);
            SaveShowAtStartup();
            return 0;
        case CMD_NEXT: Step(1); return 0;
        case CMD_BACK: Step(-1); return 0;
        // Unknown commands end here and do not reach the base class.
        default: return 0;
        }
    case UIM_ADDTEXT:
        // Here a points to a TipLines list, unlike the UIM_ADDTEXT sent to the viewer, which
        // carries plain text.
        if (a != 0 && m_textViewer != nullptr) {
            AddTipLines(m_textViewer, *reinterpret_cast<const TipLines*>(a));
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
