/*
 * Draws one of two swap sets over the gear currently worn and turns mouse input on it into
 * requests to the current mode. GetSlotItem is the common source: it prefers the set's item and
 * falls back to the worn one, marking which it gave, and both drawing and pointing build on it.
 * Each paint first collects head gear and garment views from the slots, then builds the paper doll
 * from them. Drops, double clicks and the swap button change no set here; they send messages to
 * the mode, and UIM_UPDATE repaints the panel.
 */
#include "ui/windows/items/ui_swap_equipment_wnd.h"

#include <algorithm>
#include <string>

#include "actors/player.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/paper_doll.h"

namespace {

// Milliseconds, the unit timeGetTime counts in.
constexpr DWORD kSwapInterval = 10000;
// COLORREF keeps its bytes as 0x00BBGGRR, so 0x172842 means red 0x42, green 0x28 and blue 0x17,
// and 0x0000FF below is pure red.
constexpr COLORREF kButtonTextColour = 0x172842;
constexpr COLORREF kGreyTextColour = 0x969696;
constexpr COLORREF kTitleColour = 0x14234B;
constexpr COLORREF kRefusalColour = 0x0000FF;
constexpr int kTitleMsg = 3110;
constexpr int kSwapButtonMsg = 3111;
constexpr int kCancelMsg = 218;
constexpr int kNameWidth = 70;
constexpr int kLineHeight = 12;
constexpr int kLeftIconX = 6;
constexpr int kRightIconX = 250;
constexpr int kIconSize = 24;
// Row n starts at 22 + 26 * n. With 24-pixel icons this leaves a 2-pixel gap between rows.
// IconPlace and GetSlotAtPoint both rely on these values, so drawing and hit testing move
// together.
constexpr int kFirstRowY = 22;
constexpr int kRowStep = 26;
constexpr int kDollFromBottom = 53;
// Drag sources the panel takes items from.
constexpr int kFromInventory = 1;
constexpr int kFromEquipment = 2;
constexpr int kFromCostume = 24;
// Covers slots 0-9 only. The ammunition has slot 15 and is drawn and hit-tested apart from the
// slot loops.
constexpr int kSlotCount = 10;

// The position is the look number handed to SetBitmapName, so the order normal, over, pressed must
// stay.
const char* const kButtonBitmaps[3] = {"btn_change2_normal.bmp", "btn_change2_over.bmp", "btn_change2_press.bmp"};

std::string SwapUI(const char* name) { return std::string(kUIFolder) + "swap_equipment\\" + name; }

// Null when there is no game mode or the mode is of another class, so callers must test the
// result.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// With no current mode the message is dropped silently.
void ToMode(int message, std::intptr_t a, std::intptr_t b) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(message, a, b, 0, 0);
    }
}

bool HasWindow(int id) { return g_windowMgr.GetWindow(id) != nullptr; }

// OnDrop tests these types before asking whether the item is worn, so ammunition is added to the
// set from any drag source it reads.
bool IsAmmunitionType(int type) { return type == 10 || type == 16 || type == 17 || type == 19; }

// An item can cover up to three slots; the first entry stands for the whole item in drag and
// removal requests. Entries can be negative, as the test in DrawSetSlots shows, and the value is
// passed on unchecked.
int FirstSlot(std::uint32_t location) {
    int slots[3];
    CGameState::LocationToEquipSlots(location, slots);
    return slots[0];
}

SItemRecord Cleared() {
    SItemRecord item;
    item.Clear();
    return item;
}

// The icon and name places of slots 0-9.
POINT IconPlace(int slot) {
    // Slots 8 and 9 share the top row, left and right.
    if (slot == 8 || slot == 9) {
        return POINT{slot == 8 ? kLeftIconX : kRightIconX, kFirstRowY};
    }
    // Slots 0-3 fill rows 1-4 on the left and 4-7 the same rows on the right. Slot 5 gives row 5 %
    // 4 + 1 = 2, so its icon is at x 250, y 22 + 26 * 2 = 74.
    const int row = slot % 4 + 1;
    return POINT{slot < 4 ? kLeftIconX : kRightIconX, kFirstRowY + kRowStep * row};
}

POINT NamePlace(int slot) {
    // Names lie on the inner side of the icons. The left ones start 4 pixels after the icon's edge
    // at 30; the right ones run from 173 to 243 with the 70-pixel wrap width, ending before the
    // icon at 250.
    const POINT icon = IconPlace(slot);
    return POINT{icon.x == kLeftIconX ? 34 : 173, icon.y + (slot == 8 || slot == 9 ? 8 : 6)};
}

} // namespace

// ---- the swap button ----

bool UISwapBitmapButton::UpdateReadyState() {
    const CGameMode* mode = RunningGameMode();
    // A swap 4000 ms ago leaves the button grey, one 10000 ms ago makes it ready. Without a game
    // mode there is no swap time to compare, so the button counts as ready.
    const bool ready = mode == nullptr || timeGetTime() - mode->m_lastSwapTime >= kSwapInterval;
    for (int look = 0; look < 3; ++look) {
        const std::string name = SwapUI(ready ? kButtonBitmaps[look] : "btn_change2_disable.bmp");
        // Runs on every paint, so a bitmap is set again only when its name really changes.
        if (GetBitmapName(look) != name) {
            SetBitmapName(name.c_str(), look);
        }
    }
    return ready;
}

void UISwapBitmapButton::OnDraw() {
    // Must come before the base class draws, or this paint would still show the bitmaps of the
    // previous state.
    const bool ready = UpdateReadyState();
    UIBitmapButton::OnDraw();
    const int width = GetTextWidth(m_text.c_str(), 0, 0, 12);
    TextOut(m_w / 2 - width / 2, m_h / 2 - 5, m_text.c_str(), 0, 0, 12, ready ? kButtonTextColour : kGreyTextColour);
}

// ---- the panel ----

UISwapEquipmentWnd::UISwapEquipmentWnd() : m_createTime(timeGetTime()) {}

UISwapEquipmentWnd::~UISwapEquipmentWnd() = default;

void UISwapEquipmentWnd::OnCreate(int, int) {
    m_swapButton = new UISwapBitmapButton();
    for (int look = 0; look < 3; ++look) {
        m_swapButton->SetBitmapName(SwapUI(kButtonBitmaps[look]).c_str(), look);
    }
    // The button takes its size from its bitmaps, so they have to be set first. The lower bound of
    // 1 keeps the size positive if no bitmap gives one.
    m_swapButton->Create(std::max(1, m_swapButton->GetLargestWidth()), std::max(1, m_swapButton->GetLargestHeight()));
    m_swapButton->SetText(MsgStr(kSwapButtonMsg));
    m_swapButton->Move(81, 155);
    // The id comes back as the first argument of UIM_COMMAND in SendMsg.
    m_swapButton->SetId(CMD_SWAP_ALL);
    AddChild(m_swapButton);
    auto* cancel = new UIBasicButton();
    cancel->Create(1, 20);
    const char* caption = MsgStr(kCancelMsg);
    cancel->SetText(std::max(1, GetTextWidth(caption, 0, 0, 12) + 10), caption);
    cancel->Move(224, 155);
    cancel->SetId(CMD_CANCEL);
    AddChild(cancel);
}

// The empty body keeps the base class's version from running for this panel.
void UISwapEquipmentWnd::StoreInfo() {}

void UISwapEquipmentWnd::OnMoved() {}

void UISwapEquipmentWnd::SetShow(int show) {
    // Reduces any non-zero value to 1 for IsShown, while the base class receives the value as
    // given.
    m_state = show != 0 ? 1 : 0;
    UIFrameWnd::SetShow(show);
}

SItemRecord UISwapEquipmentWnd::GetSlotItem(int slot, bool& worn) const {
    worn = false;
    // Lets callers pass a missed hit test straight through, and makes the cast to unsigned below
    // sound.
    if (slot < 0) {
        return Cleared();
    }
    const auto index = static_cast<unsigned>(slot);
    // The ammunition is set 1's on both tabs: set 2 has none.
    const bool costume = m_setTab == 2 && slot != kAmmoSlot;
    // Any tab value other than 2 reads set 1, including the initial 0.
    SItemRecord item = costume ? g_gameState.GetSwapEquipSet2Item(index) : g_gameState.GetSwapEquipSet1Item(index);
    if (item.index != 0) {
        return item;
    }
    // Set even if nothing is worn in the slot either, so callers must check the item's index as
    // well as this flag.
    worn = true;
    return costume ? g_gameState.GetCostumeEquipSlotItem(index) : g_gameState.GetEquipSlotItem(slot);
}

int UISwapEquipmentWnd::GetSlotAtPoint(int x, int y) const {
    if (y > m_h || y < kFirstRowY) {
        return -1;
    }
    const bool left = x >= kLeftIconX && x < kLeftIconX + kIconSize;
    const bool right = x >= kRightIconX && x < kRightIconX + kIconSize;
    if (left || right) {
        // Integer division inverts IconPlace: a point at x 255, y 75 gives row (75 - 22) / 26 = 2
        // and, on the right, slot 4 + 2 - 1 = 5. The 2-pixel gap under an icon counts as part of
        // its row.
        const int row = (y - kFirstRowY) / kRowStep;
        if (row == 0) {
            return left ? 8 : 9;
        }
        // Row 5 starts at y 152, below the last slot, and gives no hit.
        if (row <= 4) {
            return (left ? 0 : 4) + row - 1;
        }
        return -1;
    }
    // The ammunition answers across the strip between the two icon columns, not just on its icon.
    if (x > kLeftIconX + kIconSize && x < kRightIconX && y >= 28 && y <= 52) {
        return kAmmoSlot;
    }
    return -1;
}

SItemRecord UISwapEquipmentWnd::GetItemAtPoint(int x, int y, bool& worn) const {
    // A point outside the slots becomes slot -1 and then a cleared record, so the mouse handlers
    // need no separate test for a miss.
    return GetSlotItem(GetSlotAtPoint(x, y), worn);
}

// ---- drawing ----

void UISwapEquipmentWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    DrawBitmap(0, 0, LoadUIBitmap(SwapUI(m_setTab == 2 ? "equipwin_special_change.bmp" : "equipwin_bg2_change.bmp")),
               false);
    const char* title = MsgStr(kTitleMsg);
    TextOut(m_w / 2 - GetTextWidth(title, 0, 0, 12) / 2, 4, title, 0, 0, 12, kTitleColour);
    // Has to run before DrawCharacterView, which reads the four views collected here.
    DrawSetSlots();
    DrawCharacterView();
    // Read straight from set 1, without the fallback of GetSlotItem, so worn ammunition is not
    // drawn.
    const SItemRecord ammo = g_gameState.GetSwapEquipSet1Item(kAmmoSlot);
    if (ammo.index != 0) {
        DrawItemIcon(m_w / 2 - 24, 27, ammo, ammo.identified != 0);
        DrawItemName(m_w / 2 - 24, 51, ammo, 0, 0, 12, false);
    }
}

void UISwapEquipmentWnd::DrawSlot(int slot, const SItemRecord& item) {
    const POINT icon = IconPlace(slot);
    const POINT name = NamePlace(slot);
    // A worn item shown in an empty set slot keeps its own icon.
    DrawItemIcon(icon.x, icon.y, item, item.identified != 0);
    DrawItemNameWrapped(name.x, name.y, kNameWidth, item, kLineHeight);
}

void UISwapEquipmentWnd::DrawSetSlots() {
    // Views from the last paint are dropped first; otherwise a gear taken out of a slot would stay
    // on the doll.
    m_lowerHeadView = 0;
    m_topHeadView = 0;
    m_middleHeadView = 0;
    m_garmentView = 0;
    auto collect = [this](int slot, const SItemRecord& item) {
        const int view = static_cast<int>(item.lookId);
        switch (slot) {
        case 0: m_lowerHeadView = view; break;
        case 2: m_garmentView = view; break;
        case 8: m_topHeadView = view; break;
        case 9: m_middleHeadView = view; break;
        default: break;
        }
    };
    // First pass: the items that are in the set. A slot belongs to this pass, to the worn pass or
    // to neither, so the second pass cannot overwrite a view collected here.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        bool worn = false;
        const SItemRecord item = GetSlotItem(slot, worn);
        if (item.index == 0 || worn) {
            continue;
        }
        collect(slot, item);
        if (item.count == 1) {
            DrawSlot(slot, item);
        }
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        bool worn = false;
        const SItemRecord item = GetSlotItem(slot, worn);
        if (item.index == 0 || !worn) {
            continue;
        }
        collect(slot, item);
        if (item.count != 1) {
            continue;
        }
        // A worn item can cover several slots. It is drawn only if the set fills none of them: a
        // worn item covering slots 8 and 9 disappears from both as soon as the set has an item in
        // slot 9.
        int slots[3];
        CGameState::LocationToEquipSlots(item.wearLocation, slots);
        bool held = false;
        for (int s : slots) {
            if (s < 0) {
                continue;
            }
            const auto at = static_cast<unsigned>(s);
            const SItemRecord inSet =
                m_setTab == 2 ? g_gameState.GetSwapEquipSet2Item(at) : g_gameState.GetSwapEquipSet1Item(at);
            held = held || inSet.index != 0;
        }
        if (!held) {
            DrawSlot(slot, item);
        }
    }
}

void UISwapEquipmentWnd::DrawCharacterView() {
    const int job = g_gameState.m_job;
    const int sex = g_gameState.GetSex();
    const int costume = g_gameState.m_bodyStyle;
    const int headStyle = g_gameState.m_headStyle;
    SPaperDollView view;
    view.job = job;
    view.sex = sex;
    view.actionPaths[SPaperDollView::kBody] = g_gameState.GetResPathG(0, job, sex, costume);
    view.spritePaths[SPaperDollView::kBody] = g_gameState.GetResPathG(1, job, sex, costume);
    int head = headStyle;
    view.actionPaths[SPaperDollView::kHead] = g_gameState.GetResPathD(0, job, sex, head);
    head = headStyle;
    view.spritePaths[SPaperDollView::kHead] = g_gameState.GetResPathD(1, job, sex, head);
    // The order must match the consecutive doll parts that start at kMiddleGear, because the loop
    // adds i to that part number.
    const int gears[3] = {m_middleHeadView, m_topHeadView, m_lowerHeadView};
    for (int i = 0; i < 3; ++i) {
        view.gearIds[i] = gears[i];
        if (gears[i] != 0) {
            view.actionPaths[SPaperDollView::kMiddleGear + i] =
                g_gameState.GetResPathA(0, job, sex, headStyle, gears[i]);
            view.spritePaths[SPaperDollView::kMiddleGear + i] =
                g_gameState.GetResPathA(1, job, sex, headStyle, gears[i]);
        }
    }
    // A middle head gear that replaces the hair is drawn once, in the head's place.
    std::string gearSprite;
    // Only the lookup's result is used; the two strings are not read afterwards.
    std::string gearAction;
    if (g_gameState.GetAccessorySpriteName(m_middleHeadView, gearSprite, gearAction)) {
        view.actionPaths[SPaperDollView::kHead] = view.actionPaths[SPaperDollView::kMiddleGear];
        view.spritePaths[SPaperDollView::kHead] = view.spritePaths[SPaperDollView::kMiddleGear];
        view.actionPaths[SPaperDollView::kMiddleGear].clear();
        view.spritePaths[SPaperDollView::kMiddleGear].clear();
    }
    view.bodyPalette = g_gameState.m_bodyPalette;
    view.headPalette = g_gameState.m_headPalette;
    if (view.bodyPalette != 0) {
        view.bodyPalettePath = g_gameState.GetResPathB(job, sex, view.bodyPalette, costume, 0);
    }
    // Head style 29 with palette 2 is treated like palette 0: no path is looked up and the number
    // is reset.
    if (view.headPalette != 0 && !(headStyle == 29 && view.headPalette == 2)) {
        view.headPalettePath = g_gameState.GetResPathE(headStyle, job, sex, view.headPalette);
    } else {
        view.headPalette = 0;
    }
    // Every repaint passes the same start time, so drawing again does not restart the doll's
    // clock.
    view.startTime = m_createTime;
    // At 280 by 179 the doll is placed at x 141, y 126.
    const int x = m_w / 2 + 1;
    const int y = m_h - kDollFromBottom;
    const bool garment = !CGameState::IsJob4217To4221(job) && m_garmentView > 0;
    // Painted before the body, the garment ends up behind it. When IsRobeDrawnOnTop says so, it is
    // painted a second time after the doll to cover it.
    if (garment) {
        DrawRobeSprite(job, sex, m_garmentView, x, y, false, 0, 0);
    }
    DrawPaperDoll(*this, view, x, y, PaperDollTarget::Surface, 1.0f, m_headOffset);
    if (garment && g_gameState.IsRobeDrawnOnTop(0, 0, false)) {
        DrawRobeSprite(job, sex, m_garmentView, x, y, false, 0, 0);
    }
}

// ---- pointing ----

void UISwapEquipmentWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    // While an exchange window is open the drop is left to the base class, and no set request goes
    // out.
    if (drag == nullptr || HasWindow(WID_EXCHANGEWND)) {
        UIFrameWnd::OnDrop(x, y, drag);
        return;
    }
    SItemRecord item = Cleared();
    switch (drag->source) {
    // Inventory drags are looked up by id, worn ones by slot. An unknown source leaves the record
    // cleared, and only the drag is ended.
    case kFromInventory: item = g_gameState.GetInventoryItem(drag->id); break;
    case kFromEquipment: item = g_gameState.GetEquipSlotItem(drag->slot); break;
    case kFromCostume: item = g_gameState.GetCostumeEquipSlotItem(static_cast<unsigned>(drag->slot)); break;
    default: break;
    }
    if (item.index != 0) {
        const bool fromWorn = drag->source == kFromEquipment || drag->source == kFromCostume;
        if (IsAmmunitionType(item.type)) {
            ToMode(MM_SWAP_SET_ADD, drag->id, static_cast<std::intptr_t>(item.location));
        } else if (fromWorn) {
            // Passes the address of a local record, so the receiver may use it only during the
            // call.
            ToMode(MM_ITEM_REQ_ACE, reinterpret_cast<std::intptr_t>(&item), 0);
        } else if (item.location != 0 && item.identified != 0 && item.wearLocation == 0) {
            // An inventory item enters the set only if it has an equip location, is identified and
            // is not being worn.
            ToMode(MM_SWAP_SET_ADD, item.index, static_cast<std::intptr_t>(item.location));
        }
    }
    // Sent for refused items too, so the drag ends whether or not anything was added.
    ToMode(MM_CANCEL_DRAG, 0, 0);
}

void UISwapEquipmentWnd::OnLBtnDown(int x, int y) {
    bool worn = false;
    const SItemRecord item = GetItemAtPoint(x, y, worn);
    // Worn items merely fill in for empty set slots, so they cannot be dragged out of the set.
    if (worn || item.index == 0 || item.count <= 0) {
        return;
    }
    if (CGameMode* mode = RunningGameMode()) {
        // The drag source tells the receiver which of the two sets the item comes from.
        mode->BeginItemDrag(m_setTab == 2 ? kFromSet2 : kFromSet1, item, item.count, FirstSlot(item.wearLocation));
    }
    // The high bit of GetAsyncKeyState means the key is down now. The link is inserted in addition
    // to the drag started above.
    if ((GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0 && g_windowMgr.GetFocus() != nullptr && item.identified != 0) {
        InsertItemLinkIntoFocus(item);
    }
}

void UISwapEquipmentWnd::OnLBtnDblClk(int x, int y) {
    bool worn = false;
    SItemRecord item = GetItemAtPoint(x, y, worn);
    if (item.index == 0 || item.count <= 0) {
        return;
    }
    // With Ctrl the whole record is sent for this one item; without it the item is removed from
    // the set, named by its first slot and by 1 for tab 2 or 0 for the other set.
    if ((GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0) {
        ToMode(MM_ITEM_REQ_ACE, reinterpret_cast<std::intptr_t>(&item), 0);
    } else {
        ToMode(MM_SWAP_SET_REMOVE, FirstSlot(item.wearLocation), m_setTab == 2 ? 1 : 0);
    }
}

void UISwapEquipmentWnd::OnMouseHover(int x, int y) {
    bool worn = false;
    SItemRecord item = GetItemAtPoint(x, y, worn);
    CMode* mode = g_modeMgr.GetCurMode();
    if (worn || item.index == 0 || mode == nullptr) {
        return;
    }
    // The record is a copy, so this affects only the name and colour of the balloon.
    item.identified = 1;
    const std::string name = item.GetDisplayName();
    const int count = item.count;
    const int options = item.optionCount;
    std::string text = name;
    // Picks the text by what there is to tell: count 3 without options uses 183, count 1 with 2
    // options uses 2600, both together use 2551, and neither leaves the plain name.
    if (count > 1 && options != 0) {
        text = FormatMsgText(MsgStr(2551), {name, options, count});
    } else if (count > 1) {
        text = FormatMsgText(MsgStr(183), {name, count});
    } else if (options != 0) {
        text = FormatMsgText(MsgStr(2600), {name, options});
    }
    // The balloon's x depends on the third of the panel pointed at. At width 280, x below 93 gives
    // 6, x above 186 gives 251, and anything between gives 120.
    int balloonX = x < m_w / 3 ? kLeftIconX : x > 2 * m_w / 3 ? 251 : m_w / 2 - 20;
    int balloonY = y;
    GetGlobalCoor(balloonX, balloonY);
    mode->ShowBalloonText(text.c_str(), balloonX, balloonY, CGameState::GetItemNameColor(item), 0);
}

void UISwapEquipmentWnd::OnRBtnDown(int x, int y) {
    bool worn = false;
    const SItemRecord item = GetItemAtPoint(x, y, worn);
    if (worn || item.index == 0) {
        return;
    }
    if (UIWindow* card = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        // The card gets the address of a local record and must take what it needs before SendMsg
        // returns.
        card->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

// ---- messages ----

int UISwapEquipmentWnd::SwapRefusal() const {
    // The result is the id of the message to show. The order decides which reason wins: an open
    // exchange window together with locked input gives 3001. Without a game mode the input and
    // progress checks are skipped, and the window checks still apply.
    const CGameMode* mode = RunningGameMode();
    if (HasWindow(WID_EXCHANGEWND)) {
        return 3001;
    }
    if (mode != nullptr && mode->m_inputLocked != 0) {
        return 2999;
    }
    if (HasWindow(WID_MERCHANTITEMMYSHOPWND) || HasWindow(WID_MERCHANTITEMPURCHASEWND) ||
        HasWindow(WID_MERCHANTSHOPMAKEWND)) {
        return 3002;
    }
    const CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
    if (player != nullptr && player->GetProgressGage() != nullptr) {
        return 3000;
    }
    if (HasWindow(WID_SAYDIALOGWND) || HasWindow(WID_CHOOSEWND)) {
        return 3003;
    }
    return 0;
}

void UISwapEquipmentWnd::RequestSwapAll() {
    if (const int refusal = SwapRefusal(); refusal != 0) {
        // A refusal becomes a red chat line, and the mode is not asked for the swap.
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(refusal)), kRefusalColour, 0, 0);
        return;
    }
    ToMode(MM_SWAP_SET_APPLY, 0, 0);
}

int UISwapEquipmentWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    // Each message is answered with 1 and none is handed on to the base class.
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CANCEL) {
            // Cleared before the equipment window is told, so its handler already finds the panel
            // marked as closed.
            g_swapPanelOpen = 0;
            if (UIWindow* equip = g_windowMgr.GetWindow(WID_EQUIPWND)) {
                // The same command number means the whole swap when it reaches this panel, but
                // here it goes to the equipment window, so cancelling does not run RequestSwapAll.
                equip->SendMsg(this, UIM_COMMAND, CMD_SWAP_ALL, 0, 0, 0);
            }
        } else if (a == CMD_SWAP_ALL) {
            RequestSwapAll();
        }
        return 1;
    case UIM_UPDATE: InvalidateAll(); return 1;
    default: return 1;
    }
}
