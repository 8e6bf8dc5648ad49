/*
 * Shows the emotions counted by the Lua scripts as sprite buttons, thirty to a page. OnCreate
 * builds the buttons of all pages at once, and Relayout moves those of the current page into a
 * grid and parks the rest out of view. Mouse moves turn the pointer's position into m_hover, a
 * cell within the page, which EmotionIndex converts to the script's index for drawing, clicks and
 * double clicks. Each script call first checks that the host and the function exist, so missing
 * scripts give an empty or inactive list.
 */
#include "ui/windows/social/ui_emotion_list_wnd.h"

#include <optional>

#include "foundation/lua_host.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "ui/windows/social/keep_place_rect.h"
#include "ui/windows/social/ui_emotion_wnd.h"

namespace {

// Parking coordinate for both axes: a 40 pixel button placed at -100 ends at -60, outside the
// window.
constexpr int kHidden = -100;
constexpr int kButtonSize = 40;
constexpr int kDefaultFrame = 5;
constexpr int kTextSize = 12;
constexpr COLORREF kPageColour = 0x9FB3E1;
constexpr COLORREF kPageHoverColour = 0x9A9AFF;
// "이팩트\emotion.spr" and its action file.
constexpr char kEmotionSprite[] = "\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr";
constexpr char kEmotionAction[] = "\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.act";

CLuaHost* Scripts() { return g_gameState.m_luaState; }

// The number of emotions the scripts name; 0 when the call fails or answers below 0.
int EmotionCount() {
    CLuaHost* host = Scripts();
    int count = 0;
    if (host == nullptr || !host->IsGlobalFunction("GetEmotionOrderListSize") ||
        !host->CallFunction("GetEmotionOrderListSize", ">d", &count)) {
        return 0;
    }
    return count > 0 ? count : 0;
}

// The text is set before FitToText, since Relayout relies on the fitted width to place the button.
// It starts parked until Relayout decides whether its page exists.
UITextButton* MakePageButton(UIWindow& parent, int message, int command) {
    auto* button = new UITextButton();
    button->Create(10, 14);
    button->SetText(MsgStr(message), kPageColour, 0, kTextSize, false, false);
    button->m_hoverColor = kPageHoverColour;
    button->FitToText();
    button->SetToolTip(MsgStr(message));
    button->SetId(command);
    button->Move(kHidden, kHidden);
    parent.AddChild(button);
    return button;
}

} // namespace

// The count is read once, here, and stays fixed. The scripts have to be loaded before the window
// is made, and m_buttons must hold exactly m_count entries because Relayout indexes it up to that
// number.
UIEmotionListWnd::UIEmotionListWnd() : m_count(EmotionCount()) {}

void UIEmotionListWnd::OnCreate(int, int) {
    m_lastHover = -1;
    m_hover = -1;
    AddCloseButton("Alt+L", 0);
    CLuaHost* host = Scripts();
    for (int i = 0; i < m_count; ++i) {
        auto* button = new UISpriteButton();
        button->Create(kButtonSize, kButtonSize);
        button->SetSpriteName(kEmotionSprite);
        button->SetActName(kEmotionAction);
        button->Move(kHidden, kHidden);
        button->m_frame = kDefaultFrame;
        // A failed call or a negative answer leaves the button's own default action in place.
        int action = -1;
        if (host != nullptr && host->IsGlobalFunction("GetEmotionActionByWndIdx") &&
            host->CallFunction("GetEmotionActionByWndIdx", "d>d", i, &action) && action >= 0) {
            button->m_action = action;
        }
        button->SetId(CMD_EMOTION);
        AddChild(button);
        m_buttons.push_back(button);
    }
    m_previous = MakePageButton(*this, 1053, CMD_PREVIOUS);
    m_next = MakePageButton(*this, 1054, CMD_NEXT);
    // Rounds up: 60 emotions give 89 / 30 = 2 pages and 61 give 90 / 30 = 3. None give 0 pages,
    // and both page buttons then stay parked.
    m_pages = (m_count + kPerPage - 1) / kPerPage;
    // Has to come last, because it uses the emotion buttons, both page buttons and m_pages.
    Relayout();
}

std::string UIEmotionListWnd::PageText() const { return FormatMsgText("%d / %d", {m_page, m_pages}); }

// Must run after each change of m_page. Every button is moved on each call, so none is left over
// from the page shown before.
void UIEmotionListWnd::Relayout() {
    int x = kLeft;
    int y = kTop;
    const int first = (m_page - 1) * kPerPage;
    for (int i = 0; i < m_count; ++i) {
        UISpriteButton* button = m_buttons[static_cast<std::size_t>(i)];
        if (i < first || i >= first + kPerPage) {
            button->Move(kHidden, kHidden);
            continue;
        }
        button->Move(x, y);
        // Wraps when the next button's right edge, x + 87, would reach the window's edge. At a
        // width of 293 the buttons stand at x 11, 58, 105, 152, 199 and 246, then a new row
        // starts.
        if (x + kCell + kButtonSize >= m_w) {
            x = kLeft;
            y += kCell;
        } else {
            x += kCell;
        }
    }
    const std::string text = PageText();
    const int textWidth = GetTextWidth(text.c_str(), 0, 0, kTextSize);
    // This is the left edge of the centred page text. With a width of 300 and a text of 40 it is
    // 130, so the next button goes to x 180 and the previous one ends at 120.
    const int centre = (m_w - textWidth) / 2;
    if (m_page <= 1) {
        m_previous->Move(kHidden, kHidden);
    } else {
        m_previous->Move(centre - m_previous->GetWidth() - 10, m_h - 22);
    }
    if (m_page >= m_pages) {
        m_next->Move(kHidden, kHidden);
    } else {
        m_next->Move(centre + textWidth + 10, m_h - 22);
    }
    // The cell under the mouse now stands for another emotion, so the hover is dropped until the
    // mouse moves again.
    m_hover = -1;
    Invalidate();
}

void UIEmotionListWnd::OnDraw() {
    ClearDC(kControlColorKey);
    DrawTitleBar(false, MsgStr(542), 0);
    DrawBackground(17, 0, nullptr);
    if (HoversEmotion()) {
        const int columns = Columns();
        // Reverses the arithmetic of OnMouseMove: with 6 columns, cell 8 is column 2 of row 1,
        // drawn at x 105, y 75. OnMouseMove sets a cell only when there is at least one column,
        // which the division relies on.
        DrawRoundBox((m_hover % columns) * kCell + kLeft, (m_hover / columns) * kCell + kTop, kButtonSize, kButtonSize,
                     SkinChipColor(14, 6));
    }
    const std::string text = PageText();
    TextOutCentered(0, m_h - 20, text.c_str(), m_w, 0, kTextSize, 0);
}

void UIEmotionListWnd::OnProcess() {
    for (UISpriteButton* button : m_buttons) {
        // Only buttons that are animating are redrawn on each pass.
        if (button->m_animate != 0) {
            button->Invalidate();
        }
    }
}

void UIEmotionListWnd::OnMouseMove(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    const int columns = Columns();
    // Rows start at y 28, where they are laid out and the hover box is drawn.
    const int column = (x - kLeft) / kCell;
    // The tests on x and y are needed besides the division, which truncates towards zero: x 0
    // would give -11 / 47 = 0 and pass for the first column.
    if (x < kLeft || y < kTop || columns <= 0 || column >= columns) {
        m_hover = -1;
    } else {
        // A cell is 47 pixels and a button 40, so the 7 pixel gap to the right of and below a
        // button still counts as that button.
        m_hover = columns * ((y - kTop) / kCell) + column;
        // Drops the empty cells of a last page: with 61 emotions, cell 1 of page 3 would be index
        // 61, one past the end.
        if (m_hover >= kPerPage || (m_page - 1) * kPerPage + m_hover >= m_count) {
            m_hover = -1;
        }
    }
    if (m_hover != m_lastHover) {
        Invalidate();
        m_lastHover = m_hover;
    }
}

void UIEmotionListWnd::OnLBtnDown(int x, int y) {
    // Only the title bar strip reaches the frame's handler; presses below it are used here or
    // ignored.
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (!HoversEmotion()) {
        return;
    }
    std::optional<std::string> found;
    CLuaHost* host = Scripts();
    if (host != nullptr && host->IsGlobalFunction("GetEmotionMsg")) {
        host->CallFunction("GetEmotionMsg", "d>s", EmotionIndex(), &found);
    }
    // A failed call leaves the optional unset, which becomes an empty text.
    const std::string text = found.value_or(std::string());
    // An open short-cut window takes precedence. The chat line stays untouched even when none of
    // the short-cut lines has the focus and nothing is inserted.
    if (auto* shortCuts = dynamic_cast<UIEmotionWnd*>(g_windowMgr.GetWindow(WID_EMOTIONWND))) {
        shortCuts->InsertText(text, -1);
        return;
    }
    if (auto* chat = dynamic_cast<UINewChatWnd*>(g_windowMgr.GetWindow(WID_NEWCHATWND))) {
        if (UIChatEditCtrl* line = chat->GetChatEdit()) {
            line->SetText(text.c_str());
            line->Invalidate();
        }
    }
}

// Needs no title bar test, because the hover is -1 above y 28.
void UIEmotionListWnd::OnLBtnDblClk(int, int) {
    CLuaHost* host = Scripts();
    if (HoversEmotion() && host != nullptr && host->IsGlobalFunction("ReqEmotionByIndex")) {
        host->CallFunction("ReqEmotionByIndex", "d", EmotionIndex());
    }
}

void UIEmotionListWnd::StoreInfo() {
    // There is nowhere to store the place until UIM_BINDRECTINFO has bound a rectangle.
    if (m_rect == nullptr) {
        return;
    }
    m_rect->x = m_x;
    m_rect->y = m_y;
    m_rect->w = m_w;
    m_rect->h = m_h;
}

int UIEmotionListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_EMOTIONLISTWND);
        }
        return 0;
    case UIM_BINDRECTINFO: m_rect = BindRectKeepingPlace(*this, a, "UIEmotionListWnd", RECT_EMOTIONLIST); return 0;
    case UIM_LINKCLICK:
        // The limits keep m_page between 1 and m_pages, even if a click arrives from a button that
        // should be parked.
        if (a == CMD_PREVIOUS && m_page > 1) {
            --m_page;
        } else if (a == CMD_NEXT && m_page < m_pages) {
            ++m_page;
        }
        Relayout();
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
