// The refining window's drawing and pointer input.
#include <cstdio>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/ui_refining_wnd.h"

namespace {

// Presses and releases with y up to and including 16 belong to the title bar and go to the base
// window; the pictures start one pixel below it.
constexpr int kTitleBarBottom = 16;
constexpr int kFromInventory = 1;
// Source number handed to BeginItemDrag when the item is pulled out of this window; OnDrop accepts
// only kFromInventory, so an item dragged from here and dropped back on the slot is not announced
// a second time.
constexpr int kFromRefining = 28;
// COLORREF keeps red in the low byte, so 0x462117 is red 0x17, green 0x21, blue 0x46.
constexpr COLORREF kItemLineColour = 0x462117;
constexpr COLORREF kChanceTextColour = 0x422B1F;
constexpr COLORREF kChanceValueColour = 0xDE612A;
constexpr DWORD kBalloonColour = 0xFFFFFFFF;
// Distance between the left edges of neighbouring material slots. From 11 the five frames start at
// 11, 60, 109, 158 and 207, and the last is the fixed 207 used for the protection frame.
constexpr int kSlotPitch = 49;
constexpr int kChosenMaterialX = 81;
constexpr int kChosenProtectionX = 161;
constexpr int kChosenY = 150;
// Index of the last of the five slots. It is a material slot when five materials are offered and
// the protection slot otherwise, so code that uses it must look at the materials first.
constexpr int kProtectionSlot = 4;

enum : int {
    kMsgTitle = 2966,
    kMsgSucceeded = 2971,
    kMsgFailedLine = 2972,
    kMsgChance = 2974,
    kMsgItemGone = 3246,
};

// The format has to match the variant: with a variant it needs a %s followed by an integer,
// without one just the integer. Names longer than 95 characters would be cut by snprintf.
std::string RefiningPicture(const char* format, const char* variant, int frame) {
    char name[96];
    if (variant != nullptr) {
        std::snprintf(name, sizeof(name), format, variant, frame);
    } else {
        std::snprintf(name, sizeof(name), format, frame);
    }
    return std::string(kUIFolder) + "refining_verdant\\" + name;
}

// Builds a stand-alone record for drawing or naming an item the player may not carry. Nothing but
// the id and the identified flag is filled in after Clear.
SItemRecord ItemOfId(int itemId) {
    SItemRecord item;
    item.Clear();
    item.SetItemId(itemId);
    item.identified = 1;
    return item;
}

std::string IdentifiedName(int itemId) {
    std::string name;
    ItemOfId(itemId).GetBaseName(name);
    // A name of one blank counts as no name, which lets OnMouseHover skip the balloon with a plain
    // empty test.
    return name == " " ? std::string() : name;
}

// All four edges count as inside, so a box from 109 to 155 is 47 pixels wide.
bool Inside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// The chosen-material and chosen-protection slots.
bool InChosenSlot(int x, int y, int left) { return Inside(x, y, left, kChosenY, left + 24, kChosenY + 24); }

} // namespace

bool UIRefiningWnd::InItemSlot(int x, int y) const { return Inside(x, y, 109, 201, 155, 247); }

// Paints from back to front: the state picture covers the body, so the slots, the item icon and
// the texts have to follow it. The materials appear in the ready state alone, while the item icon
// shows in any state as long as an item is held.
void UIRefiningWnd::OnDraw() {
    ClearDC(0xFFFF00FF);
    DrawBox(0, 17, kWidth, 302, 0xC2C2C2);
    DrawStatePicture();
    if (m_state == STATE_READY) {
        DrawMaterials();
    }
    if (HasItem()) {
        DrawItemIcon(120, 212, m_item, false);
    }
    DrawItemLine();
    DrawChanceLine();
    DrawButtonBar(2, 0, 1);
    DrawTitleBar(false, MsgStr(kMsgTitle), 0);
}

void UIRefiningWnd::DrawStatePicture() {
    std::string name;
    switch (m_state) {
    case STATE_WAIT: name = RefiningPicture("bg_refining_wait_%02d.bmp", nullptr, m_frame); break;
    case STATE_READY:
        // The ready picture follows the offer: "A" when protection is offered, "B" when not,
        // whether or not the player has switched it on.
        name = RefiningPicture("bg_refining%s_ready_%02d.bmp", m_protectionCount > 0 ? "A" : "B", m_frame);
        break;
    case STATE_PROCESS:
        // Here the letter follows the player's choice instead of the offer. It matters up to frame
        // 8; from frame 9 both variants share one set of pictures.
        name = m_frame > 8
                   ? RefiningPicture("bg_refining_process_%02d.bmp", nullptr, m_frame)
                   : RefiningPicture("bg_refining%s_process_%02d.bmp", m_protectionOn != 0 ? "A" : "B", m_frame);
        break;
    case STATE_SUCCESS: name = RefiningPicture("bg_refining_success_%02d.bmp", nullptr, m_frame); break;
    // The item-gone state and both failure states share the failure pictures; DrawItemLine tells
    // them apart by text.
    default: name = RefiningPicture("bg_refining_fail_%02d.bmp", nullptr, m_frame); break;
    }
    DrawBitmap(1, 17, LoadUIBitmap(name), true);
}

void UIRefiningWnd::DrawMaterials() {
    if (IsValidChoice()) {
        DrawBitmap(11 + kSlotPitch * m_chosenMaterial, 55,
                   LoadUIBitmap(RefiningPicture("slot_select_blue%d.bmp", nullptr, m_chosenMaterial)), true);
    }
    // The protection item needs the fifth column for itself, so five offered materials leave no
    // room for it. Four materials and a protection count of 1 show both.
    const bool protectionSlot =
        m_materials.size() < kMaterialSlots && m_protectionCount >= 1 && m_protectionItemId >= 1;
    if (protectionSlot && m_protectionOn != 0) {
        DrawBitmap(207, 55, LoadUIBitmap(std::string(kUIFolder) + "refining_verdant\\slot_select_red.bmp"), true);
    }
    for (std::size_t i = 0; i < m_materials.size() && i < kMaterialSlots; ++i) {
        const int itemId = static_cast<int>(m_materials[i].itemId);
        const int held = CarriedCount(itemId);
        const int slot = static_cast<int>(i);
        DrawItemIcon(22 + kSlotPitch * slot, 69, ItemOfId(itemId), true);
        // One piece is needed per refine, so the count turns red only when none is held: 0 gives a
        // red "0" and 3 a plain "3", each followed by a black "/1".
        const std::string count = FormatMsgText("%s%d^000000/1", {held <= 0 ? "^CA152E" : "", held});
        ColorTextOutAligned(10 + kSlotPitch * slot, 107, count.c_str(), 48, 6, 0, 12, 0, false);
    }
    if (IsValidChoice()) {
        DrawItemIcon(kChosenMaterialX, kChosenY,
                     ItemOfId(static_cast<int>(m_materials[static_cast<std::size_t>(m_chosenMaterial)].itemId)), true);
    }
    if (protectionSlot) {
        const int held = CarriedCount(m_protectionItemId);
        DrawItemIcon(218, 69, ItemOfId(m_protectionItemId), true);
        // Unlike a material, protection may need several pieces. With 2 held and 3 needed the 2 is
        // red; with 3 held it is not.
        const std::string count =
            FormatMsgText("%s%d^000000/%d", {held < m_protectionCount ? "^CA152E" : "", held, m_protectionCount});
        ColorTextOutAligned(206, 107, count.c_str(), 48, 6, 0, 12, 0, false);
        if (m_protectionOn != 0) {
            DrawItemIcon(kChosenProtectionX, kChosenY, ItemOfId(m_protectionItemId), true);
        }
    }
}

// The wait and process states write no line here. When the item is gone a message replaces its
// name.
void UIRefiningWnd::DrawItemLine() {
    switch (m_state) {
    case STATE_READY: TextOutCentered(0, 246, m_item.GetName().c_str(), kWidth, 0, 12, kItemLineColour); break;
    case STATE_SUCCESS:
    case STATE_FAILED_DOWN:
    case STATE_FAILED: TextOutCentered(0, 249, m_item.GetName().c_str(), kWidth, 0, 12, kItemLineColour); break;
    case STATE_ITEM_GONE: TextOutCentered(0, 249, MsgStr(kMsgItemGone), kWidth, 0, 12, kItemLineColour); break;
    default: break;
    }
}

void UIRefiningWnd::DrawChanceLine() {
    // The states are compared by value: success is 3 and the item-gone and failure states are 4 to
    // 6, so the chance is left to wait, ready and process. New states must keep this order in
    // mind.
    if (m_state == STATE_SUCCESS || m_state >= STATE_ITEM_GONE) {
        const char* line = MsgStr(m_state == STATE_SUCCESS ? kMsgSucceeded : kMsgFailedLine);
        TextOutCentered(0, 31, line, kWidth, 0, 12, kChanceTextColour);
        return;
    }
    // During the forge animation the chance stays up for frames 0 to 3 and then disappears.
    if (m_state == STATE_PROCESS && m_frame > 3) {
        return;
    }
    const char* label = MsgStr(kMsgChance);
    // The label and the value have different colours and need two calls, yet are centred as one
    // text. If the whole is 100 wide and the value 30, the label starts at (264 - 100) / 2 = 82
    // and the value at 82 + 100 - 30 = 152.
    const std::string whole = FormatMsgText("%s %d%%", {label, GetSelectedChance()});
    const std::string value = FormatMsgText("%d%%", {GetSelectedChance()});
    const int left = (kWidth - GetStringWidth(whole, 0)) / 2;
    TextOut(left, 31, label, 0, 0, 12, kChanceTextColour);
    const int valueLeft = left + GetStringWidth(whole, 0) - GetStringWidth(value, 0);
    TextOut(valueLeft, 31, value.c_str(), 0, 0, 12, kChanceValueColour);
}

// ---- pointer input ----

void UIRefiningWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    if (drag != nullptr && drag->source == kFromInventory && InItemSlot(x, y)) {
        SendMsg(this, UIM_ITEMDROPPED, drag->id, 0, 0, 0);
    }
    // Runs for refused drops as well, so the drag ends wherever the item was let go.
    SendGameModeRequest(MM_CANCEL_DRAG);
}

void UIRefiningWnd::OnLBtnDown(int x, int y) {
    if (y <= kTitleBarBottom) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // The item can be dragged out in the ready state alone, not while a refine runs or a result is
    // shown.
    if (m_state != STATE_READY || !HasItem() || !InItemSlot(x, y)) {
        return;
    }
    if (auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode())) {
        mode->BeginItemDrag(kFromRefining, m_item, 1, -1);
    }
}

void UIRefiningWnd::OnLBtnDblClk(int x, int y) {
    if (HasItem() && InItemSlot(x, y)) {
        Reset();
    }
}

void UIRefiningWnd::OnLBtnUp(int x, int y) {
    // A release that ends a window drag goes to the base even below the title bar, and therefore
    // cannot pick a material by accident.
    if (y <= kTitleBarBottom || IsDragging()) {
        UIFrameWnd::OnLBtnUp(x, y);
        return;
    }
    if (m_state == STATE_READY) {
        ChooseAt(x, y);
    }
}

// The item id of the ready state's slot under a point (material, protection, chosen
// slots) with the slot's top-left corner; 0 for none.
int UIRefiningWnd::ItemIdAt(int x, int y) const {
    if (m_state != STATE_READY) {
        return 0;
    }
    // The chosen slots come first and the offer row after them. With two materials, slots 0 and 1
    // give their ids, 2 and 3 give 0, and 4 gives the protection item if one is offered.
    if (InChosenSlot(x, y, kChosenMaterialX) && IsValidChoice()) {
        return static_cast<int>(m_materials[static_cast<std::size_t>(m_chosenMaterial)].itemId);
    }
    if (InChosenSlot(x, y, kChosenProtectionX) && m_protectionOn != 0) {
        return m_protectionItemId;
    }
    const int slot = RefineSlotAt(x, y);
    if (slot >= 0 && slot < static_cast<int>(m_materials.size())) {
        return static_cast<int>(m_materials[static_cast<std::size_t>(slot)].itemId);
    }
    if (slot == kProtectionSlot && m_protectionCount > 0) {
        return m_protectionItemId;
    }
    return 0;
}

void UIRefiningWnd::OnMouseHover(int x, int y) {
    UIFrameWnd::OnMouseHover(x, y);
    const int itemId = ItemIdAt(x, y);
    CMode* mode = g_modeMgr.GetCurMode();
    if (itemId == 0 || mode == nullptr) {
        return;
    }
    const std::string name = IdentifiedName(itemId);
    if (name.empty()) {
        return;
    }
    int left = 0;
    int top = 0;
    if (InChosenSlot(x, y, kChosenMaterialX)) {
        left = kChosenMaterialX;
        top = 130;
    } else if (InChosenSlot(x, y, kChosenProtectionX)) {
        left = kChosenProtectionX;
        top = 130;
    } else {
        // The id is not 0 and the point is outside both chosen slots, so it came from the offer
        // row and RefineSlotAt cannot return -1 here. Slot 2 puts the balloon at 11 + 98 = 109.
        left = 11 + kSlotPitch * RefineSlotAt(x, y);
        top = 35;
    }
    GetGlobalCoor(left, top);
    mode->ShowBalloonText(name.c_str(), left, top, kBalloonColour, 0);
}

void UIRefiningWnd::OnRBtnDown(int, int) {}

void UIRefiningWnd::OnRBtnUp(int x, int y) {
    if (y <= kTitleBarBottom) {
        return;
    }
    SItemRecord shown;
    if (const int itemId = ItemIdAt(x, y)) {
        // The carried record is preferred to a bare one, so the player sees the details of the
        // real piece.
        shown = g_gameState.FindInventoryItemById(itemId, false);
        if (shown.itemIdText.empty()) {
            // None carried: the item information shows the item itself.
            shown = ItemOfId(itemId);
        }
    } else if (HasItem() && InItemSlot(x, y)) {
        shown = m_item;
    } else {
        return;
    }
    if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        // The message carries the address of a local record that ends with this function; the
        // receiver has to copy whatever it wants to keep.
        info->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&shown), 0, 0, 0);
    }
}
