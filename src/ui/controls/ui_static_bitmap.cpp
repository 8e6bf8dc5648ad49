/*
 * Shows a bitmap according to the window's state word and passes mouse input on to the parent. The
 * slot version replaces the press handlers: it sends the parent messages about its slot instead of
 * coordinates. UIM_DRAG_BEGIN is used in both directions: sent up it carries the slot index, and
 * received it carries the new state, which the inherited OnDraw then reads. An optional add button
 * is a child whose command passes through the slot on its way to the parent.
 */
#include "ui/controls/ui_static_bitmap.h"

#include "graphics/dc.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// The add button's pictures for the normal, hover and pressed looks.
constexpr const char* kAddButtonPictures[] = {"select_character\\btn_add_out.bmp", "select_character\\btn_add_over.bmp",
                                              "select_character\\btn_add_press.bmp"};

} // namespace

UIStaticBitmap::UIStaticBitmap() = default;

UIStaticBitmap::~UIStaticBitmap() = default;

// Null keeps the earlier text; an empty string removes the tooltip, because the hover handler
// shows nothing for empty text.
void UIStaticBitmap::SetToolTip(const char* text) {
    if (text != nullptr) {
        m_tooltip = text;
    }
}

// A picture that cannot be loaded leaves the size as it was.
void UIStaticBitmap::SetBitmap(const char* name) {
    m_bitmapName = name != nullptr ? name : "";
    if (const CBitmapRes* bitmap = LoadSetupBitmap(m_bitmapName)) {
        m_w = bitmap->GetWidth();
        m_h = bitmap->GetHeight();
    }
}

// A state other than 0 or 1 leaves the surface as it was. Without a picture name nothing happens,
// not even the blanking of state 1.
void UIStaticBitmap::OnDraw() {
    if (m_bitmapName.empty()) {
        return;
    }
    if (m_state == 0) {
        DrawBitmap(0, 0, LoadUIBitmap(m_bitmapName), false);
    } else if (m_state == 1) {
        ClearDC(kDCColorKey);
    }
}

// Adding the window's position gives parent coordinates: a press at (5, 5) on a picture at (30,
// 10) reaches the parent as (35, 15).
void UIStaticBitmap::OnLBtnDown(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnLBtnDown(x + m_x, y + m_y);
    }
}

void UIStaticBitmap::OnLBtnDblClk(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnLBtnDblClk(x + m_x, y + m_y);
    }
}

void UIStaticBitmap::OnMouseMove(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnMouseMove(x + m_x, y + m_y);
    }
}

void UIStaticBitmap::OnMouseHover(int x, int y) {
    if (m_hoverToParent != 0 && m_parent != nullptr) {
        m_parent->OnMouseHover(x, y);
    }
    if (m_tooltip.empty()) {
        return;
    }
    ShowToolTipAt(*this, m_tooltip, m_tooltipX, m_tooltipY);
}

void UIStaticBitmap::OnSetCursor(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnSetCursor(x + m_x, y + m_y);
    }
}

void UIStaticBitmap::OnLBtnUp(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnLBtnUp(x + m_x, y + m_y);
    }
}

void UIStaticBitmap::OnRBtnDown(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnRBtnDown(x + m_x, y + m_y);
    }
}

void UIStaticBitmap::OnRBtnUp(int x, int y) {
    if (m_parent != nullptr) {
        m_parent->OnRBtnUp(x + m_x, y + m_y);
    }
}

void UIStaticBitmap::OnWheel(int delta) {
    if (m_parent != nullptr) {
        m_parent->OnWheel(delta);
    }
}

UISlotBitmap::UISlotBitmap(int slotIndex, int mode) : m_mode(mode), m_slotIndex(slotIndex) {}

// The add button is a child and goes with the child list.
UISlotBitmap::~UISlotBitmap() = default;

// The test of m_addButton keeps a second call from adding a second button.
void UISlotBitmap::OnCreate(int width, int height) {
    if (m_mode != 1 || m_addButton != nullptr) {
        return;
    }
    auto* button = new UIBitmapButton();
    for (int look = 0; look < 3; ++look) {
        button->SetBitmapName((std::string(kUIFolder) + kAddButtonPictures[look]).c_str(), look);
    }
    // The size is taken from the pictures, so they must be named before this point.
    const int buttonWidth = button->GetLargestWidth();
    const int buttonHeight = button->GetLargestHeight();
    button->Create(buttonWidth, buttonHeight);
    // Centres the button and drops half pixels: a slot 101 wide and a button 40 wide give 30.5, so
    // x is 30. A button larger than the slot gets a negative position.
    button->Move(static_cast<int>((width - buttonWidth) * 0.5), static_cast<int>((height - buttonHeight) * 0.5));
    // SendMsg recognises the button's commands by this id.
    button->SetId(kAddButtonId);
    AddChild(button);
    m_addButton = button;
}

// The slot passes itself as the sender. Without a parent the report is dropped.
void UISlotBitmap::Report(int message, std::intptr_t a, std::intptr_t b) {
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, message, a, b, 0, 0);
    }
}

// The parent hears of the slot index first and of the command with this window's id second. A
// right press sends the same pair, with kRightPick in place of the 0 so that the parent can tell
// them apart.
void UISlotBitmap::OnLBtnDown(int, int) {
    Report(UIM_DRAG_BEGIN, m_slotIndex, 0);
    Report(UIM_COMMAND, m_id, 0);
}

void UISlotBitmap::OnRBtnDown(int, int) {
    Report(UIM_DRAG_BEGIN, m_slotIndex, 0);
    Report(UIM_COMMAND, m_id, kRightPick);
}

// Sends CMD_OK instead of the window's id, and the slot index does not travel with it.
void UISlotBitmap::OnLBtnDblClk(int, int) { Report(UIM_COMMAND, CMD_OK, 0); }

int UISlotBitmap::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    if (message == UIM_DRAG_BEGIN) {
        m_state = static_cast<int>(a);
        Invalidate();
        return 0;
    }
    // Commands end here: one from any other id is swallowed and does not reach UIWindow::SendMsg.
    // For the add button the slot index goes in b, since a holds the button's id.
    if (message == UIM_COMMAND) {
        if (a == kAddButtonId) {
            Report(UIM_COMMAND, kAddButtonId, m_slotIndex);
        }
        return 0;
    }
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}
