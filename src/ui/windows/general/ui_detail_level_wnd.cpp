/*
 * Edits display and play options under two commit rules. Sprite detail, texture detail and the
 * trilinear switch wait in members until a close or cancel command passes them to ApplyDetails,
 * while the other check boxes and the skin take effect at once. SendMsg routes scroll bar, check
 * box and skin list messages to their handlers. A switch change redraws the command list, and
 * UIM_UPDATE makes Refresh reread the game state, which keeps the two windows in step.
 */
#include "ui/windows/general/ui_detail_level_wnd.h"

#include <algorithm>

#include "app/main_window.h"
#include "app/setup_settings.h"
#include "graphics/3d_device.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/tex_mgr.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/screen_scale.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kTitleBand = 17;
constexpr int kBarX = 58;
constexpr int kSpriteBarY = 38;
constexpr int kTextureBarY = 70;
constexpr int kBarLength = 181;
constexpr int kSkinButtonX = 58;
constexpr int kSkinButtonY = 97;
constexpr int kSkinButtonHeight = 16;
constexpr int kSkinRowHeight = 16;
constexpr int kSkinListMaxHeight = 80;
constexpr int kSkinListFewSkins = 4;
constexpr int kBasicSkinMsg = 3090;
constexpr int kSkinTipMsg = 3091;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;
constexpr DWORD kSkinBoxColour = 0xC0C0C0;

// Limits a level to 0 through kMaxDetail, both when settings are read and when they are written
// back.
int ClampDetail(int value) { return std::clamp(value, 0, UIDetailLevelWnd::kMaxDetail); }

UIScrollBar* AddDetailBar(UIWindow& window, int y, int position) {
    auto* bar = new UIScrollBar();
    bar->Setup(kBarX, y, UIScrollBar::kHorizontal, kBarLength);
    // One visible step out of kMaxDetail + 1 leaves the positions 0 to kMaxDetail, the same range
    // ClampDetail allows.
    bar->SetRange(UIDetailLevelWnd::kMaxDetail, 1, UIDetailLevelWnd::kMaxDetail + 1);
    bar->SetPos(position);
    window.AddChild(bar);
    return bar;
}

void RedrawCommandList() {
    if (UIWindow* list = g_windowMgr.GetWindow(WID_COMMANDLISTWND)) {
        list->Invalidate();
    }
}

} // namespace

void UIDetailLevelWnd::OnCreate(int width, int height) {
    AddBaseButton();
    AddCloseButton("Alt+D", 0);
    // Working copies: moving a bar changes these and leaves g_display alone until the window is
    // closed.
    m_spriteDetail = ClampDetail(g_display.spriteMode);
    m_textureDetail = ClampDetail(g_display.textureMode);
    m_trilinear = g_setup.trilinearFilter != 0 ? 1 : 0;
    m_spriteBar = AddDetailBar(*this, kSpriteBarY, m_spriteDetail);
    m_textureBar = AddDetailBar(*this, kTextureBarY, m_textureDetail);
    const CGameState& state = g_gameState;
    m_trilinearBox =
        AddCheckBoxFixed(CMD_CHECKBOX, width / 2, 12, MsgStr(1998), 6, height - 20, m_trilinear != 0, nullptr);
    m_snapNoSkillBox =
        AddCheckBoxFixed(CMD_CHECKBOX, 48, 12, MsgStr(1999), 60, 125, state.m_monsterSnapOn_NoSkill != 0, nullptr);
    m_snapSkillBox =
        AddCheckBoxFixed(CMD_CHECKBOX, 48, 12, MsgStr(2000), 115, 125, state.m_monsterSnapOn_Skill != 0, nullptr);
    m_itemSnapBox = AddCheckBoxFixed(CMD_CHECKBOX, 48, 12, MsgStr(2001), 172, 125, state.m_isItemSnap != 0, nullptr);
    m_noCtrlBox =
        AddCheckBoxFixed(CMD_CHECKBOX, 52, 12, MsgStr(2002), width - 55, height - 20, state.m_isNoCtrl != 0, nullptr);
    m_battleFieldBox =
        AddCheckBoxFixed(CMD_CHECKBOX, 52, 14, MsgStr(2003), 100, 150, state.m_bShowBattleFieldIcon != 0, nullptr);
    // The button only takes the click; OnDraw paints the box, arrow and skin name at its place.
    m_skinButton = new UINoneVisibleButton();
    m_skinButton->Create(kBarLength, kSkinButtonHeight);
    m_skinButton->Move(kSkinButtonX, kSkinButtonY);
    m_skinButton->SetId(CMD_SKIN_LIST);
    m_skinButton->SetToolTip(MsgStr(kSkinTipMsg));
    AddChild(m_skinButton);
}

void UIDetailLevelWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    DrawBackground(kTitleBand, 0, nullptr);
    DrawButtonBar(2, 0, 1);
    // The white copy lies one pixel right and down of the black one and must be drawn first, so it
    // shows as an edge.
    TextOut(17, 4, MsgStr(1484), 0, 0, 12, kWhite);
    TextOut(16, 3, MsgStr(1484), 0, 0, 12, kBlack);
    TextOut(18, 22, MsgStr(324), 0, 0, 12, kBlack);
    TextOut(18, 54, MsgStr(325), 0, 0, 12, kBlack);
    TextOut(18, 100, MsgStr(1497), 0, 0, 12, kBlack);
    TextOut(18, 125, MsgStr(278), 0, 0, 12, kBlack);
    TextOut(18, 150, MsgStr(1591), 0, 0, 12, kBlack);
    if (m_skinButton != nullptr) {
        const int x = m_skinButton->GetX();
        const int y = m_skinButton->GetY();
        DrawBox(x, y, kBarLength, 18, kSkinBoxColour);
        DrawBitmap(221, y, LoadUIBitmap(std::string(kUIFolder) + "basic_interface\\txtbox_btn_a.bmp"), false);
    }
    TextOut(61, 101, g_skinMgr.GetSkinName().c_str(), 0, 0, 12, kBlack);
}

void UIDetailLevelWnd::StoreInfo() {
    StoreWindowRect(m_rect, *this);
}

// Keeps the pointer itself, so the rectangle must outlive the binding; passing null unbinds it. A
// stored place that fails the check is overwritten with the default, so the correction reaches the
// caller's record too.
void UIDetailLevelWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (!IsWindowRectValid("UIDetailLevelWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        // The default place follows the screen as the window manager's making place does.
        rect->x = ScreenCenterX(kDefaultX);
        rect->y = ScaleToScreenHeight(kDefaultY);
        rect->w = kWidth;
        rect->h = kDefaultStoredHeight;
    }
    Move(rect->x, rect->y);
}

// Moves the level that belongs to the bar and returns the change really made: a step left at level
// 0 is clamped back to 0 and returns 0. A sender that is neither bar changes nothing.
int UIDetailLevelWnd::ChangeDetail(UIScrollBar* bar, int message, std::intptr_t change) {
    if (bar == nullptr || (bar != m_spriteBar && bar != m_textureBar)) {
        return 0;
    }
    int& detail = bar == m_spriteBar ? m_spriteDetail : m_textureDetail;
    const int old = detail;
    int next = old;
    if (message == UIM_SCROLLLEFT) {
        next = old - 1;
    } else if (message == UIM_SCROLLRIGHT) {
        next = old + 1;
    } else {
        // Limited before narrowing to int; kMaxDetail + 1 is already enough to cross the whole
        // range.
        next = old + static_cast<int>(std::clamp<std::intptr_t>(change, -kMaxDetail - 1, kMaxDetail + 1));
    }
    detail = ClampDetail(next);
    bar->SetPos(detail);
    bar->Invalidate();
    Invalidate();
    return detail - old;
}

void UIDetailLevelWnd::TakeSwitch(UIWindow* box, bool on) {
    if (box == nullptr) {
        return;
    }
    CGameState& state = g_gameState;
    const int value = on ? 1 : 0;
    // Kept in the window until closing, since a new filter setting makes ApplyDetails reload the
    // textures.
    if (box == m_trilinearBox) {
        m_trilinear = value;
    } else if (box == m_snapNoSkillBox) {
        state.m_monsterSnapOn_NoSkill = value;
    } else if (box == m_snapSkillBox) {
        state.m_monsterSnapOn_Skill = value;
    } else if (box == m_itemSnapBox) {
        state.m_isItemSnap = value;
    } else if (box == m_noCtrlBox) {
        state.m_isNoCtrl = value;
    } else if (box == m_battleFieldBox) {
        state.m_bShowBattleFieldIcon = static_cast<std::uint8_t>(value);
        if (UIWindow* buttons = g_windowMgr.GetWindow(WID_BUTTONSOFBASICWND)) {
            buttons->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        }
    } else {
        // An unknown box changed nothing, so the command list is not redrawn.
        return;
    }
    RedrawCommandList();
}

void UIDetailLevelWnd::OpenSkinList() {
    // An open list would keep its old rows and the new ones would be added to them, so it is made
    // afresh.
    g_windowMgr.DeleteWindow(WID_COMBOBOXWND);
    UIWindow* list = g_windowMgr.MakeWindow(WID_COMBOBOXWND);
    if (list == nullptr || m_skinButton == nullptr) {
        return;
    }
    list->SendMsg(this, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(MsgStr(kBasicSkinMsg)), 0, 0, 0);
    const int count = g_skinMgr.GetSkinCount();
    for (int i = 0; i < count; ++i) {
        const std::string name = g_skinMgr.GetSkinNameAt(i);
        list->SendMsg(this, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
    }
    // Row 0 is the basic skin, so skin index i sits in row i + 1 and the basic skin's index of -1
    // selects row 0.
    list->SendMsg(this, UIM_SETSELECTION, g_skinMgr.GetCurrentSkin() + 1, 0, 0, 0);
    // Sixteen pixels a row, counting the basic skin: 2 skins give 48. From 4 skins on the height
    // stays at 80, which is five rows.
    const int height = count < kSkinListFewSkins ? kSkinRowHeight * count + kSkinRowHeight : kSkinListMaxHeight;
    list->Resize(kSkinListWidth, height);
    // Names this window as receiver, so the choice arrives in SendMsg as UIM_COMBO_SELCHANGE and
    // goes to ChooseSkin.
    list->SendMsg(this, UIM_COMBO_SETTARGET, WID_DETAILLEVELWND, 0, 0, 0);
    int x = m_skinButton->GetX();
    int y = m_skinButton->GetY() + 17;
    // The button's position is relative to this window, but the list is a window of its own, so
    // the point is converted in place first.
    GetGlobalCoor(x, y);
    list->Move(x + 1, y + 1);
}

void UIDetailLevelWnd::ChooseSkin(int row) {
    // Row 0 is the basic skin; rows past the list choose nothing.
    if (row < 0 || row > g_skinMgr.GetSkinCount() || row == g_skinMgr.GetCurrentSkin() + 1) {
        return;
    }
    g_windowMgr.InvalidateAll();
    g_skinMgr.SetCurrentSkin(row - 1);
    Invalidate();
}

// Copies the game state into the boxes. The trilinear box is left out because its pending value is
// in m_trilinear, not in the game state.
void UIDetailLevelWnd::Refresh() {
    const CGameState& state = g_gameState;
    const struct {
        UICheckBox* box;
        bool on;
    } boxes[] = {
        {m_snapNoSkillBox, state.m_monsterSnapOn_NoSkill != 0},
        {m_snapSkillBox, state.m_monsterSnapOn_Skill != 0},
        {m_itemSnapBox, state.m_isItemSnap != 0},
        {m_noCtrlBox, state.m_isNoCtrl != 0},
        {m_battleFieldBox, state.m_bShowBattleFieldIcon != 0},
    };
    for (const auto& entry : boxes) {
        if (entry.box != nullptr) {
            entry.box->SetCheckQuiet(entry.on ? 1 : 0);
        }
    }
    Invalidate();
}

// Works from its arguments and globals alone, because SendMsg calls it after deleting the window.
void UIDetailLevelWnd::ApplyDetails(int spriteDetail, int textureDetail, int trilinear) {
    g_display.spriteMode = ClampDetail(spriteDetail);
    // Level 0 halves both width and height, the levels between halve only the height, and
    // kMaxDetail halves neither.
    g_halveSpriteWidth = g_display.spriteMode == 0;
    g_halveSpriteHeight = g_display.spriteMode != kMaxDetail;
    g_display.textureMode = ClampDetail(textureDetail);
    const int divisor = g_display.textureMode == 0 ? 4 : g_display.textureMode == 1 ? 2 : 1;
    const bool divisorChanged = divisor != g_TextureDivisor;
    g_TextureDivisor = divisor;
    const DWORD filter = trilinear != 0 ? 1 : 0;
    // Textures are reloaded at most once, and only for a new filter or divisor. Both settings are
    // stored before the reload so that it works with the new values.
    if (filter != g_setup.trilinearFilter) {
        g_setup.trilinearFilter = filter;
        g_3dDevice.UpdateMipmapSetting();
        g_TexMgr.ReloadAll();
    } else if (divisorChanged) {
        g_TexMgr.ReloadAll();
    }
}

int UIDetailLevelWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CANCEL || a == CMD_CLOSE) {
            // Copied to locals first, since the members must not be read once the window has been
            // deleted.
            const int sprite = m_spriteDetail;
            const int texture = m_textureDetail;
            const int trilinear = m_trilinear;
            g_windowMgr.DeleteWindow(WID_DETAILLEVELWND);
            ApplyDetails(sprite, texture, trilinear);
        } else if (a == CMD_CHECKBOX) {
            // The check boxes share one command, so the sender tells TakeSwitch which of them
            // changed.
            TakeSwitch(sender, b != 0);
        } else if (a == CMD_SKIN_LIST) {
            OpenSkinList();
        }
        return 0;
    case UIM_COMBO_SELCHANGE: ChooseSkin(static_cast<int>(a)); return 0;
    case UIM_HSCROLL:
    case UIM_SCROLLLEFT:
    // The cast gives null for a sender that is not a scroll bar, and ChangeDetail answers that
    // with 0.
    case UIM_SCROLLRIGHT: return ChangeDetail(dynamic_cast<UIScrollBar*>(sender), message, a);
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_UPDATE: Refresh(); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
