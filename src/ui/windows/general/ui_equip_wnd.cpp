/*
 * Shows the worn equipment of the player or of a viewed character around a paper doll, with tabs
 * for plain gear, costumes and, for the player, titles. GetSlotItem picks the item source from the
 * owner and the tab, and drawing, pointing and the doll go through it. User actions leave as mode
 * messages, apart from the title choice, which is sent as a packet. OnCreate must run first, since
 * it makes the controls and fixes the heights. The global g_swapPanelOpen remembers the swap
 * panel's state beyond this window.
 */
#include "ui/windows/general/ui_equip_wnd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "actors/player.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_chat_ids.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "packets/services/storage_window_state.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/screen_scale.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/controls/ui_list_box_variants.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/paper_doll.h"
#include "ui/windows/items/ui_swap_equipment_wnd.h"

namespace {

// Slots 0 to 9 are the ones drawn in the two columns; the ammunition has its own slot constant and
// is drawn separately in OnDraw.
constexpr int kSlotCount = 10;
constexpr int kNameWidth = 70;
constexpr int kNameLineHeight = 12;
constexpr int kRowStep = 26;
constexpr int kHidden = 230;
// Used for controls that are moved away while they are not wanted, with both coordinates far
// outside the window.
constexpr int kOutOfSight = -1000;
// Tab values are positions in the order of the AddTab calls in OnCreate, with 0 for plain gear, so
// reordering those calls means changing these too.
constexpr int kTitleTab = 2;
constexpr int kCostumeTab = 1;
constexpr COLORREF kLineColour = 0xC3C3C3;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;
// A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and not blue.
constexpr COLORREF kRefusalColour = 0x0000FF;
constexpr int kOwnTitleMsg = 104;
constexpr int kOtherTitleMsg = 1361;
constexpr int kCheckLabelMsg = 1362;
constexpr int kNoTitleMsg = 2686;
constexpr int kSwapCaptionMsg = 2986;
constexpr int kCartTipMsg = 237;
constexpr int kShopOpenMsg = 525;
constexpr int kTitlePacket = 0x0A2E;
// Drag sources.
constexpr int kFromInventory = 1;
constexpr int kFromEquipment = 2;
constexpr int kFromSwapSet1 = 17;
constexpr int kFromSwapSet2 = 18;
// Item types worn without the identification and location checks.
constexpr int kPlainTypes[] = {10, 16, 17, 19};

std::string BasicUI(const char* name) { return std::string(kUIFolder) + "basic_interface\\" + name; }

// Gives null both when there is no game mode and when the object is of another class, so callers
// test the result before using it.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The message is dropped when no mode is current. Some callers pass the address of a local record,
// which is valid only until this call returns.
void ToMode(int message, std::intptr_t a, std::intptr_t b) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(message, a, b, 0, 0);
    }
}

// The shift binds tighter than the mask, so this reads (state >> bit) & 1. With bit 4, a state of
// 0x10 gives true and 0x08 gives false.
bool Bit(int bit) { return (g_gameState.m_effectState >> bit & 1u) != 0; }

bool AnyBit(std::initializer_list<int> bits) {
    return std::any_of(bits.begin(), bits.end(), [](int bit) { return Bit(bit); });
}

// The cart the player's actor pulls; 0 without a game world.
int PlayerCartType() {
    CGameMode* mode = RunningGameMode();
    CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
    return player != nullptr ? player->m_cartType : 0;
}

// An item can cover up to three slots; the first entry stands for the whole item when it is
// dragged or taken off.
int FirstSlot(std::uint32_t location) {
    int slots[3];
    CGameState::LocationToEquipSlots(location, slots);
    return slots[0];
}

} // namespace

// The start time is taken once, here, and handed to the doll view on each draw, so redrawing does
// not restart its clock.
UIEquipWnd::UIEquipWnd() : m_startTime(timeGetTime()) {}

UIEquipWnd::~UIEquipWnd() = default;

bool UIEquipWnd::NeedsFrameRefresh() { return true; }

void UIEquipWnd::OnProcess() {}

// The bits are the same set that GetReleaseTooltip and RequestRemoveOption go through. A bit added
// to only one of them would give a button without a tooltip or without an effect.
bool UIEquipWnd::IsReleaseHidden() { return PlayerCartType() <= 0 && !AnyBit({4, 5, 19, 22, 23, 24, 25, 26}); }

std::string UIEquipWnd::GetReleaseTooltip() {
    int message = 0;
    // The order follows RequestRemoveOption with forced off: with a cart and bit 4 both present,
    // the tooltip is message 223 and the click asks for the cart's removal.
    if (PlayerCartType() > 0) {
        message = 223;
    } else if (Bit(4)) {
        message = 441;
    } else if (Bit(5)) {
        message = 442;
    } else if (AnyBit({19, 23, 24, 25, 26})) {
        message = 1463;
    } else if (Bit(22)) {
        message = 1464;
    }
    return message != 0 ? MsgStr(message) : "";
}

// Sends at most one request per call, so a cart together with bit 4 takes two calls. With forced
// set the cart is passed over, and if no listed bit is set either, nothing is sent.
void RequestRemoveOption(bool forced) {
    if (!forced && PlayerCartType() > 0) {
        ToMode(MM_REMOVE_OPTION_A, 0, 0);
    } else if (Bit(4)) {
        ToMode(MM_REMOVE_OPTION_B, 0, 0);
    } else if (AnyBit({5, 19, 22, 23, 24, 25, 26})) {
        ToMode(MM_REMOVE_OPTION_C, 0, 0);
    }
}

// ---- creation ----

void UIEquipWnd::OnCreate(int width, int height) {
    // The player's own window gets extra room at the bottom for the check box. The resize has to
    // come before the controls are made, because their positions are worked out from m_h.
    m_extraHeight = IsOwn() ? kCheckRoom : 0;
    if (m_extraHeight != 0) {
        Resize(width, height + m_extraHeight);
    }
    if (IsOwn()) {
        m_viewCheck = AddCheckBoxFixed(CMD_CHECK, 80, 12, MsgStr(kCheckLabelMsg), 10, m_h - 15,
                                       g_gameState.m_equipOpen != 0, nullptr);
    }
    AddBaseButton();
    AddCloseButton("Alt+Q", 0);
    AddMinimizeButton("Ctrl+Q", 0);
    if (IsOwn()) {
        m_releaseButton = new UIBitmapButton();
        const std::string release = BasicUI("btn_off.bmp");
        // All three looks share one image, so this button does not change when pointed at or
        // pressed.
        for (int look = 0; look < 3; ++look) {
            m_releaseButton->SetBitmapName(release.c_str(), look);
        }
        // The lower limit of 1 keeps a zero size away from Create if the bitmaps report no width
        // or height.
        m_releaseButton->Create(std::max(1, m_releaseButton->GetLargestWidth()),
                                std::max(1, m_releaseButton->GetLargestHeight()));
        m_releaseButton->SetId(CMD_RELEASE);
        AddChild(m_releaseButton);
        m_cartButton = new UIBitmapButton();
        m_cartButton->SetBitmapName(BasicUI("btn_items_off.bmp").c_str(), 0);
        m_cartButton->SetBitmapName(BasicUI("btn_items_on.bmp").c_str(), 1);
        m_cartButton->SetBitmapName(BasicUI("btn_items_on.bmp").c_str(), 2);
        m_cartButton->Create(std::max(1, m_cartButton->GetLargestWidth()),
                             std::max(1, m_cartButton->GetLargestHeight()));
        m_cartButton->SetId(CMD_CART);
        AddChild(m_cartButton);
        // The extra room is taken off again because PlaceButtons counts from the slot area; later
        // calls pass kHeight for the same reason.
        PlaceButtons(m_h - m_extraHeight);
    }
    // Taken after the resize, so that restoring a minimized window brings the check box's room
    // back as well.
    m_savedHeight = m_h;
    // Empty entries must be -1, since 0 is a real slot and would be drawn as highlighted.
    std::fill(std::begin(m_highlight), std::end(m_highlight), -1);
    m_tabControl = new UITabControl();
    m_tabControl->Setup(UITabControl::kTop, 17, 20, true, false, false, 0, 0, 0, 0, 0, 0);
    m_tabControl->Move(0, 17);
    AddChild(m_tabControl);
    m_tabControl->AddTab(MsgStr(1805), MsgStr(3158));
    m_tabControl->AddTab(MsgStr(2419), MsgStr(3159));
    // The title tab exists only in the player's own window, so the viewed character's window has
    // just tabs 0 and 1.
    if (IsOwn()) {
        m_tabControl->AddTab(MsgStr(2685), MsgStr(3160));
    }
    m_titleList = new UIListBoxTitle();
    m_titleList->Setup(3, m_topOffset + 39, m_w - 6, 105, 0);
    m_titleList->SetBackColor(225, 225, 225);
    m_titleList->SetId(CMD_TITLE);
    AddChild(m_titleList);
    // The list starts hidden because the window does not open on the title tab; ChangeTab shows
    // and fills it.
    m_titleList->SetShow(0);
    if (IsOwn()) {
        if (m_swapButton == nullptr) {
            const char* caption = MsgStr(kSwapCaptionMsg);
            // The button is as wide as its caption plus 6 pixels. A caption of 50 gives a width of
            // 56, so the left edge is at m_w - 71 and 15 pixels stay free on the right.
            const int buttonWidth = GetTextWidth(caption, 0, 0, 12) + 6;
            m_swapButton = new UIBasicButton();
            m_swapButton->Create(buttonWidth, 16);
            m_swapButton->SetText(buttonWidth, caption);
            m_swapButton->Move(m_w - buttonWidth - 15, m_h - 20);
            m_swapButton->SetId(CMD_SWAP);
            AddChild(m_swapButton);
        }
        if (g_swapPanelOpen == 1) {
            // Reopens the panel that was left open earlier. The sender is the window and not the
            // swap button, so g_swapPanelOpen keeps its value.
            SendMsg(this, UIM_COMMAND, CMD_SWAP, 0, 0, 0);
        }
    }
}

// One rule for both buttons: the height of the slot area, so that they stay there while
// the swap panel is open below it. A hidden button lies 230 pixels lower, outside.
void UIEquipWnd::PlaceButtons(int baseHeight) {
    if (m_releaseButton != nullptr) {
        // A visible release button lies at baseHeight - 40 and a hidden one at baseHeight + 190;
        // for the cart button below, the two places are baseHeight - 60 and baseHeight + 170.
        m_releaseButton->Move(m_w / 2 - 18, kHidden * (IsReleaseHidden() ? 1 : 0) + baseHeight - 40);
        m_releaseButton->SetToolTip(GetReleaseTooltip().c_str());
    }
    if (m_cartButton != nullptr) {
        const bool hasCart = PlayerCartType() > 0;
        m_cartButton->Move(m_w / 2 - 14, kHidden * (hasCart ? 0 : 1) + baseHeight - 60);
        m_cartButton->SetToolTip(hasCart ? MsgStr(kCartTipMsg) : "");
    }
}

// ---- slots ----

SItemRecord UIEquipWnd::GetSlotItem(int slot) const {
    // A miss from SlotAt arrives here as -1 and becomes an empty record, so callers only need to
    // test for index 0.
    if (slot < 0) {
        return SItemRecord{};
    }
    // Ammunition is looked up in the inventory by its index and not among the equip slots; for a
    // viewed character the result is always empty.
    if (slot == CGameState::kAmmoSlot) {
        return IsOwn() ? g_gameState.GetInventoryItem(g_gameState.m_ammoIndex) : SItemRecord{};
    }
    // Any tab other than the costume tab counts as plain gear, the title tab included.
    const bool costume = m_tab == kCostumeTab;
    if (IsOwn()) {
        return costume ? g_gameState.GetCostumeEquipSlotItem(static_cast<unsigned>(slot))
                       : g_gameState.GetEquipSlotItem(slot);
    }
    return costume ? g_gameState.GetViewedCostumeEquipSlotItem(static_cast<unsigned>(slot))
                   : g_gameState.GetViewedEquipSlotItem(slot);
}

int UIEquipWnd::SlotAt(int x, int y) const {
    const int t = m_topOffset;
    // The check on the top edge is also needed for the division below: a y slightly above the
    // first row would otherwise round toward zero and count as row 0.
    if (y < t + 17 || y > t + 145) {
        return -1;
    }
    // Rows 0 to 4 are slots 8, 0, 1, 2, 3 on the left and 9, 4, 5, 6, 7 on the right. For y = t +
    // 96 the row is 79 / 26 = 3, which gives slot 2 on the left and slot 6 on the right.
    const int row = (y - t - 17) / kRowStep;
    int slot = -1;
    if (x > 5 && x < 30) {
        slot = row == 0 ? 8 : row - 1;
    } else if (x > 250 && x <= 274) {
        slot = row == 0 ? 9 : row + 3;
    }
    // The ammunition box sits left of the middle and belongs to neither column. It is tested last,
    // so it wins over a column hit.
    if (x > m_w / 2 - 25 && x < m_w / 2 - 1 && y > t + 44 && y < t + 68) {
        slot = CGameState::kAmmoSlot;
    }
    return slot;
}

void UIEquipWnd::DrawSlots() {
    const int t = m_topOffset;
    if (m_tab == kCostumeTab) {
        // Painted over the background that OnDraw has already drawn, so it has to come before the
        // icons.
        DrawBitmap(0, t + 14, LoadUIBitmap(BasicUI("equipwin_special.bmp")), false);
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const SItemRecord item = GetSlotItem(slot);
        // Empty slots are skipped, and so is any record whose count is not exactly 1.
        if (item.index == 0 || item.count != 1) {
            continue;
        }
        // These starting values are the place of slot 8, top left, which no branch below changes.
        // Slot 6 moves to x 251 and y = t + 44 + 26 * 2 = t + 96, inside the row where SlotAt
        // finds it.
        int iconX = 6;
        int iconY = t + 18;
        int nameX = 33;
        if (slot == 9) {
            iconX = 251;
            nameX = 172;
        } else if (slot < 4) {
            iconY = t + 44 + kRowStep * slot;
        } else if (slot < 8) {
            iconX = 251;
            nameX = 172;
            iconY = t + 44 + kRowStep * (slot - 4);
        }
        DrawItemIcon(iconX, iconY, item, item.identified != 0);
        DrawItemNameWrapped(nameX, iconY + 7, kNameWidth, item, kNameLineHeight);
    }
}

void UIEquipWnd::DrawHighlights() {
    const int t = m_topOffset;
    CBitmapRes* invert = LoadUIBitmap(BasicUI("item_invert.bmp"));
    for (int slot : m_highlight) {
        if (slot < 0 || slot > 9) {
            continue;
        }
        // Slots 8 and 9 form the top row and need their own case. For the others, slot % 4 is the
        // row in either column: slot 6 gives 2, so y = t + 51 + 52 = t + 103 at x 248.
        if (slot >= 8) {
            DrawBitmap(slot == 8 ? 4 : 248, t + 25, invert, true);
        } else {
            DrawBitmap(slot < 4 ? 4 : 248, t + 51 + kRowStep * (slot % 4), invert, true);
        }
    }
}

// ---- drawing ----

void UIEquipWnd::OnDraw() {
    const int t = m_topOffset;
    DrawBitmap(0, 0, LoadUIBitmap(BasicUI("titlebar_fix.bmp")), false);
    DrawBackground(17, 0, "");
    const int tabWidth = m_tabControl != nullptr ? m_tabControl->GetWidth() : 0;
    FillRect(tabWidth, 34, m_w - tabWidth, 1, kLineColour);
    const std::string caption = IsOwn() ? std::string(MsgStr(kOwnTitleMsg))
                                        : FormatMsgText(MsgStr(kOtherTitleMsg), {g_gameState.GetViewedName()});
    // The white copy goes first, one pixel right and down, so that the black text lies on top of
    // it as a raised caption.
    TextOut(17, 4, caption.c_str(), 0, 0, 12, kWhite);
    TextOut(16, 3, caption.c_str(), 0, 0, 12, kBlack);
    // A minimized window shows only its title bar, so everything below is skipped, including the
    // swap panel's update.
    if (m_h == kTitleHeight) {
        return;
    }
    DrawBitmap(0, t + 17, LoadUIBitmap(BasicUI(IsOwn() ? "equipwin_bg2.bmp" : "equipwin_bg.bmp")), false);
    if (m_tab == kTitleTab) {
        FillRect(1, t + 15, m_w - 2, 131, kWhite);
        DrawBox(2, t + 38, m_w - 4, 107, 0x646464);
        TextOutCentered(1, t + 20, g_gameState.GetTitleString(g_gameState.m_titleId).c_str(), m_w - 2, 0, 13, kBlack,
                        true);
    } else {
        // Highlights come before the slots so that icons and names are drawn over them.
        DrawHighlights();
        DrawSlots();
        // Must come before the robe and the doll, because both are drawn from m_look. The robe is
        // drawn first and so lies behind the body.
        UpdateCharacterLook();
        DrawRobeSprite(m_look[kJob], m_look[kSex], m_look[kRobe], m_w / 2 + 1, kDollY, false, 0, 0);
        DrawCharacterView();
        if (IsOwn()) {
            const SItemRecord ammo = g_gameState.GetInventoryItem(g_gameState.m_ammoIndex);
            if (ammo.index != 0) {
                DrawItemIcon(m_w / 2 - 25, t + 44, ammo, ammo.identified != 0);
                DrawItemName(m_w / 2 - 25, t + 68, ammo, 0, 0, 12, false);
            }
        }
    }
    // Passes each full redraw on to the swap panel once it has been made, even while it is hidden.
    if (m_swapWnd != nullptr) {
        m_swapWnd->SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
    }
}

// ---- the paper doll ----

void UIEquipWnd::UpdateCharacterLook() {
    if (IsOwn()) {
        m_look[kJob] = g_gameState.GetDisplayJob();
        m_look[kSex] = g_gameState.GetSex();
        m_look[kHeadStyle] = g_gameState.m_headStyle;
        m_look[kBodyPalette] = g_gameState.m_bodyPalette;
        m_look[kHeadPalette] = g_gameState.m_headPalette;
        CGameMode* mode = RunningGameMode();
        // The body costume comes from the actor. Without a world or a player the entry keeps its
        // last value, unlike the others, which are refreshed each time.
        if (mode != nullptr && mode->GetWorld() != nullptr) {
            if (CPlayer* player = mode->GetPlayer()) {
                m_look[kBodyCostume] = player->m_bodyStyle;
            }
        }
    } else {
        m_look[kJob] = g_gameState.m_viewedLook[CGameState::kViewedJob];
        m_look[kSex] = g_gameState.m_viewedLook[CGameState::kViewedSex];
        m_look[kHeadStyle] = g_gameState.m_viewedLook[CGameState::kViewedHairStyle];
        m_look[kBodyPalette] = g_gameState.m_viewedLook[CGameState::kViewedClothesColor];
        m_look[kHeadPalette] = g_gameState.m_viewedLook[CGameState::kViewedHairColor];
        m_look[kBodyCostume] = g_gameState.m_viewedBodyStyle;
    }
    // Goes through GetSlotItem, so on the costume tab the doll wears the costume items instead of
    // the plain gear. An empty slot gives 0, which means nothing to draw.
    auto viewId = [this](int slot) {
        const SItemRecord item = GetSlotItem(slot);
        return item.index == 0 ? 0 : static_cast<int>(item.lookId);
    };
    m_look[kLowerGear] = viewId(0);
    m_look[kUpperGear] = viewId(8);
    m_look[kMiddleGear] = viewId(9);
    m_look[kRobe] = viewId(2);
}

void UIEquipWnd::DrawCharacterView() {
    const int job = m_look[kJob];
    const int sex = m_look[kSex];
    // A working copy that is reloaded from m_look before the later lookups, so whatever one lookup
    // does to it cannot affect the next.
    int head = m_look[kHeadStyle];
    SPaperDollView view;
    view.job = job;
    view.sex = sex;
    view.actionPaths[0] = g_gameState.GetResPathG(0, job, sex, m_look[kBodyCostume]);
    view.spritePaths[0] = g_gameState.GetResPathG(1, job, sex, m_look[kBodyCostume]);
    view.actionPaths[1] = g_gameState.GetResPathD(0, job, sex, head);
    head = m_look[kHeadStyle];
    view.spritePaths[1] = g_gameState.GetResPathD(1, job, sex, head);
    // The order matters: these fill view entries 2, 3 and 4, and the hair replacement below relies
    // on the lower gear being entry 4.
    const int gears[3] = {m_look[kMiddleGear], m_look[kUpperGear], m_look[kLowerGear]};
    for (int i = 0; i < 3; ++i) {
        view.gearIds[i] = gears[i];
        head = m_look[kHeadStyle];
        view.actionPaths[2 + i] = gears[i] != 0 ? g_gameState.GetResPathA(0, job, sex, head, gears[i]) : "";
        head = m_look[kHeadStyle];
        view.spritePaths[2 + i] = gears[i] != 0 ? g_gameState.GetResPathA(1, job, sex, head, gears[i]) : "";
    }
    // A lower head gear that replaces the hair is drawn once, in the head's place.
    std::string gearSprite;
    std::string gearAction;
    if (g_gameState.GetAccessorySpriteName(m_look[kLowerGear], gearSprite, gearAction)) {
        // The gear's paths are copied to the head entry before entry 4 is cleared; the other way
        // round, the head would be lost as well.
        view.actionPaths[1] = view.actionPaths[4];
        view.spritePaths[1] = view.spritePaths[4];
        view.actionPaths[4].clear();
        view.spritePaths[4].clear();
    }
    view.bodyPalette = m_look[kBodyPalette];
    view.headPalette = m_look[kHeadPalette];
    // Palette 0 stands for the sprite's own colours, so its path stays empty and no lookup is
    // made.
    if (view.bodyPalette != 0) {
        view.bodyPalettePath = g_gameState.GetResPathB(job, sex, view.bodyPalette, m_look[kBodyCostume], 0);
    }
    if (view.headPalette != 0) {
        view.headPalettePath = g_gameState.GetResPathE(m_look[kHeadStyle], job, sex, view.headPalette);
    }
    view.startTime = m_startTime;
    view.scaledHeadOffset = CGameState::OptionBit22(g_gameState.m_effectState);
    view.baseBodyActionPath = g_gameState.GetResPathG(0, CGameState::GetBaseJob(job), sex, m_look[kBodyCostume]);
    DrawPaperDoll(*this, view, m_w / 2 + 1, kDollY, PaperDollTarget::Surface, 1.0f, SharedHeadOffset());
}

// ---- pointing ----

void UIEquipWnd::OnLBtnDown(int x, int y) {
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // A viewed character's items can be looked at but not dragged, linked or taken off.
    if (!IsOwn()) {
        return;
    }
    // A click beside the slots gives -1, and GetSlotItem turns that into the empty record rejected
    // below.
    const int slot = SlotAt(x, y);
    const SItemRecord item = GetSlotItem(slot);
    if (item.index == 0) {
        return;
    }
    if (item.count > 0) {
        if (CGameMode* mode = RunningGameMode()) {
            mode->BeginItemDrag(kFromEquipment, item, item.count, FirstSlot(item.wearLocation));
        }
    }
    // The high bit of GetAsyncKeyState tells that Shift is down at this moment. The drag above has
    // already begun by then, so a Shift click does both.
    if ((GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0 && item.identified != 0 && g_windowMgr.GetFocus() != nullptr) {
        InsertItemLinkIntoFocus(item);
    }
}

void UIEquipWnd::OnLBtnDblClk(int x, int y) {
    if (!IsOwn()) {
        return;
    }
    if (y < kTitleHeight) {
        SendMsg(this, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
        return;
    }
    const SItemRecord item = HitTestSlot(x, y);
    if (item.index != 0 && item.count > 0) {
        // The second value tells the mode which set the slot number belongs to: 1 for costumes, 0
        // for plain gear.
        ToMode(MM_TAKE_OFF_ITEM, FirstSlot(item.wearLocation), m_tab == kCostumeTab ? 1 : 0);
    }
}

void UIEquipWnd::OnMouseMove(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    OnMouseHover(x, y);
}

void UIEquipWnd::OnMouseHover(int x, int y) {
    SItemRecord item = HitTestSlot(x, y);
    if (item.index != 0) {
        // Changes only the local copy, so the balloon describes the item as identified while the
        // stored record stays as it is.
        item.identified = 1;
        ShowItemBalloon(x, y, item);
    }
    // Runs even when no item is under the pointer, because a drag can cross empty slots and the
    // old highlights must also go away when it leaves.
    UpdateHighlights(x, y);
}

void UIEquipWnd::ShowItemBalloon(int x, int y, const SItemRecord& item) {
    CMode* mode = g_modeMgr.GetCurMode();
    if (mode == nullptr) {
        return;
    }
    // The balloon is lined up with a column and not with the pointer: the left third uses x 6, the
    // right third 251 and the rest the middle.
    int balloonX = x < m_w / 3 ? 6 : x > 2 * m_w / 3 ? 251 : m_w / 2 - 20;
    int balloonY = (y - m_topOffset - 17) / 24 * kRowStep + m_topOffset - 3;
    GetGlobalCoor(balloonX, balloonY);
    const std::string name = item.GetDisplayName();
    const int n = item.count;
    const int options = item.optionCount;
    std::string text = name;
    // The case with both a count and options has to be tested first, or the count case would catch
    // it and the options would be left out.
    if (n > 1 && options != 0) {
        text = FormatMsgText(MsgStr(2551), {name, options, n});
    } else if (n > 1) {
        text = FormatMsgText(MsgStr(183), {name, n});
    } else if (options != 0) {
        text = FormatMsgText(MsgStr(2600), {name, options});
    }
    mode->ShowBalloonText(text.c_str(), balloonX, balloonY, CGameState::GetItemNameColor(item), 0);
}

void UIEquipWnd::UpdateHighlights(int x, int y) {
    int next[3] = {-1, -1, -1};
    CGameMode* mode = RunningGameMode();
    const bool inside = x >= 0 && y >= 0 && x < m_w && y < m_h;
    // Only an inventory item dragged inside the window lights slots; in all other cases next stays
    // at -1 and clears what was lit.
    if (mode != nullptr && mode->m_drag.source == kFromInventory && inside) {
        const SItemRecord dragged = g_gameState.GetInventoryItem(mode->m_drag.id);
        if (dragged.index != 0 && dragged.location != 0) {
            int slots[3];
            CGameState::LocationToEquipSlots(dragged.location, slots);
            int n = 0;
            for (int slot : slots) {
                if (slot != -1) {
                    // The valid slots are packed to the front, so {8, -1, 0} becomes {8, 0, -1}.
                    // There are three inputs at most, so n cannot run past the array.
                    next[n++] = slot;
                }
            }
        }
    }
    // Redraws only when the set of lit slots has changed, since this runs on every mouse move.
    if (!std::equal(std::begin(next), std::end(next), std::begin(m_highlight))) {
        std::copy(std::begin(next), std::end(next), std::begin(m_highlight));
        Invalidate();
    }
}

void UIEquipWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = HitTestSlot(x, y);
    if (item.index == 0) {
        return;
    }
    if (UIWindow* card = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        // The card window gets the address of a local record, which is gone once this method
        // returns.
        card->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

void UIEquipWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    if (!IsOwn()) {
        return;
    }
    // While the exchange window is open, the drop is left to the frame window and none of the
    // equip requests below is sent.
    if (drag == nullptr || g_windowMgr.GetWindow(WID_EXCHANGEWND) != nullptr) {
        UIFrameWnd::OnDrop(x, y, drag);
        return;
    }
    SItemRecord item;
    switch (drag->source) {
    case kFromInventory: item = g_gameState.GetInventoryItem(drag->id); break;
    case kFromSwapSet1: item = g_gameState.GetSwapEquipSet1Item(static_cast<unsigned>(drag->slot)); break;
    case kFromSwapSet2: item = g_gameState.GetSwapEquipSet2Item(static_cast<unsigned>(drag->slot)); break;
    // An unknown source leaves the record empty, so nothing is equipped and only the drag is
    // ended.
    default: break;
    }
    if (item.index != 0) {
        const bool fromSwap = drag->source == kFromSwapSet1 || drag->source == kFromSwapSet2;
        if (std::find(std::begin(kPlainTypes), std::end(kPlainTypes), item.type) != std::end(kPlainTypes)) {
            ToMode(MM_EQUIP_PLAIN, drag->id, item.location);
        } else if (fromSwap) {
            // Swap items are passed as a whole record and not by id and location; the record lives
            // on this stack frame.
            ToMode(MM_ITEM_REQ_ACE, reinterpret_cast<std::intptr_t>(&item), 0);
        } else if (drag->source == kFromInventory && item.identified != 0 && item.location != 0 &&
                   item.wearLocation == 0) {
            // A non-zero wearLocation means the item is already worn, so only an identified,
            // unworn item that fits somewhere is requested.
            ToMode(MM_EQUIP_ITEM, drag->id, item.location);
        }
    }
    // Sent whether or not the item was accepted, so that a refused drop does not leave the drag
    // hanging.
    ToMode(MM_CANCEL_DRAG, 0, 0);
}

// ---- messages ----

int UIEquipWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d) {
    switch (message) {
    // The sender is passed along because the swap command acts differently when it comes from the
    // button itself.
    case UIM_COMMAND: OnCommand(static_cast<int>(a), b, sender); return 0;
    case UIM_TAB_CHANGED: ChangeTab(static_cast<int>(a)); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_UPDATE: Update(); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UIEquipWnd::OnCommand(int command, std::intptr_t value, UIWindow* sender) {
    switch (command) {
    case CMD_CLOSE: g_windowMgr.DeleteWindow(IsOwn() ? WID_EQUIPWND : WID_EQUIPWND2); break;
    case CMD_MINIMIZE: ToggleMinimize(); break;
    case CMD_CHECK:
        // Reports the box's new state to the mode. Update later sets the box from m_equipOpen, so
        // the stored value has the last word.
        if (IsOwn() && m_viewCheck != nullptr) {
            ToMode(gamechat::MM_SET_EQUIP_OPEN, m_viewCheck->GetCheck(), 0);
        }
        break;
    case CMD_RELEASE: Release(); break;
    case CMD_CART: ToggleCart(); break;
    case CMD_TITLE: {
        CByteWriter packet;
        packet.U16(static_cast<std::uint16_t>(kTitlePacket));
        // The value is the id given to the list row; the first row, for no title, carries 0.
        packet.U32(static_cast<std::uint32_t>(value));
        std::vector<std::uint8_t> bytes(packet.Data().begin(), packet.Data().end());
        const int size = CConnection::GetPacketSize(kTitlePacket);
        // The registered packet size decides the length, and added bytes are zero. If that size is
        // not positive, the bytes written so far are sent as they are.
        bytes.resize(size > 0 ? static_cast<std::size_t>(size) : bytes.size());
        GetConnection().Send(static_cast<int>(bytes.size()), bytes.data());
        break;
    }
    case CMD_SWAP: ToggleSwapPanel(sender != nullptr && sender == m_swapButton); break;
    default: break;
    }
}

void UIEquipWnd::ToggleMinimize() {
    const int oldHeight = m_h;
    int height = kTitleHeight;
    // The current height alone tells whether the window is minimized. The full height is saved on
    // the way down and read back on the way up.
    if (m_h == kTitleHeight) {
        height = m_savedHeight;
    } else {
        m_savedHeight = m_h;
    }
    Resize(m_w, height);
    g_windowMgr.UpdateSnapRect(this);
    g_windowMgr.BringToFront(this);
    if (height != oldHeight) {
        // Docked windows move by the change in height: up by a negative amount when minimizing,
        // down by the same amount when restoring.
        g_snapMgr.ShiftDockedChain(this, 0, height - oldHeight, 3);
    }
}

void UIEquipWnd::Release() {
    // Nothing can be released while the shop window exists; the chat opens and shows the reason in
    // red.
    if (g_windowMgr.GetWindow(WID_MERCHANTITEMMYSHOPWND) != nullptr) {
        g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kShopOpenMsg)), kRefusalColour, 0,
                            0);
        return;
    }
    RequestRemoveOption(false);
    // Places and labels the buttons again from the state as it is right after the request.
    PlaceButtons(kHeight);
    Invalidate();
}

void UIEquipWnd::ToggleCart() {
    // During playback the cart can be toggled only if the replay option for basic information is
    // not 0.
    if (IsReplayPlayingBack() && GetReplayOptionByte(kReplayShowBasicInfo) == 0) {
        return;
    }
    if (g_windowMgr.GetWindow(WID_MERGEITEMWND) != nullptr) {
        return;
    }
    // Must be read before the deletion below; otherwise an open cart window would be closed and
    // made again at once.
    const bool hadCart = g_windowMgr.GetWindow(WID_MERCHANTITEMWND) != nullptr;
    g_windowMgr.DeleteWindow(WID_MERCHANTITEMWND);
    if (!hadCart && PlayerCartType() > 0) {
        g_windowMgr.MakeWindow(WID_MERCHANTITEMWND);
    }
}

void UIEquipWnd::ToggleSwapPanel(bool fromButton) {
    // Sizes the window for the open panel first; the closing branch below shrinks it again.
    Resize(m_w, m_extraHeight + kSwapPanelHeight);
    if (m_swapWnd == nullptr) {
        m_swapWnd = new UISwapEquipmentWnd();
        m_swapWnd->Create(UISwapEquipmentWnd::kWidth, UISwapEquipmentWnd::kHeight);
        m_swapWnd->SetSetKind(m_tab == kCostumeTab ? 2 : 1);
        AddChild(m_swapWnd);
        m_swapWnd->Move(kOutOfSight, kOutOfSight);
        // A new panel starts hidden, so the test below takes the opening branch on the very first
        // call.
        m_swapWnd->SetShow(0);
    }
    if (m_swapWnd->IsShown()) {
        m_swapWnd->Move(kOutOfSight, kOutOfSight);
        m_swapWnd->SetShow(0);
        Resize(m_w, m_extraHeight + kHeight);
        // Only a click on the button changes the remembered choice. Tab changes and OnCreate pass
        // false, so a panel they hide can come back later.
        if (fromButton) {
            g_swapPanelOpen = 0;
        }
    } else {
        m_swapWnd->Move(0, kHeight);
        m_swapWnd->SetShow(1);
        if (fromButton) {
            g_swapPanelOpen = 1;
        }
    }
    g_windowMgr.UpdateSnapRect(this);
    Invalidate();
}

void UIEquipWnd::ChangeTab(int tab) {
    m_tab = tab;
    if (m_titleList != nullptr) {
        m_titleList->SetShow(tab == kTitleTab ? 1 : 0);
    }
    if (tab == kTitleTab) {
        FillTitleList();
        // The titles have no swap sets, so the panel is closed here without touching
        // g_swapPanelOpen.
        if (m_swapWnd != nullptr && m_swapWnd->IsShown()) {
            ToggleSwapPanel(false);
        }
        if (m_swapButton != nullptr) {
            m_swapButton->SetState(0);
            m_swapButton->Move(kOutOfSight, kOutOfSight);
        }
    } else {
        if (m_swapButton != nullptr) {
            // Keeps the same right margin of 15 as in OnCreate but takes y from the extra room and
            // not from m_h, which is larger while the panel is open.
            m_swapButton->Move(m_w - m_swapButton->GetWidth() - 15, m_extraHeight + 147);
        }
        if (m_swapWnd != nullptr) {
            // Brings back the panel that the title tab closed, provided the player had left it
            // open.
            if (g_swapPanelOpen == 1 && !m_swapWnd->IsShown()) {
                ToggleSwapPanel(false);
            }
            // Tab 0 becomes set kind 1 and tab 1 becomes 2, the same values ToggleSwapPanel gives
            // a new panel.
            m_swapWnd->SetSetKind(tab + 1);
            m_swapWnd->Invalidate();
        }
    }
    Invalidate();
}

void UIEquipWnd::FillTitleList() {
    if (m_titleList == nullptr) {
        return;
    }
    // Clearing first keeps repeated calls from Update and ChangeTab from adding the titles twice.
    m_titleList->ClearItems();
    m_titleList->AddItem(MsgStr(kNoTitleMsg), 0);
    for (std::int32_t id : g_gameState.m_ownedTitles) {
        m_titleList->AddItem(g_gameState.GetTitleString(id).c_str(), id);
    }
}

void UIEquipWnd::RefreshSwapEquipment() {
    // The panel is made on its first opening, so before that there is nothing to refresh.
    if (m_swapWnd != nullptr) {
        m_swapWnd->SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
    }
}

void UIEquipWnd::Update() {
    // The title tab shows neither slots nor doll, so only its list is rebuilt.
    if (m_tab == kTitleTab) {
        FillTitleList();
        Invalidate();
        return;
    }
    if (IsOwn()) {
        if (m_viewCheck != nullptr) {
            m_viewCheck->SetCheckQuiet(g_gameState.m_equipOpen != 0 ? 1 : 0);
            m_viewCheck->Invalidate();
        }
        PlaceButtons(kHeight);
    }
    Invalidate();
}

// The entry is checked by the framework's rule for this class; a valid entry keeps its
// sizes, which are the window's own (an own window's full height is 187).
void UIEquipWnd::BindRect(UIWindowRect* rect) {
    // Stored even when null, which makes StoreInfo do nothing.
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (!IsWindowRectValid("UIEquipWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo(), g_swapPanelOpen == 1)) {
        // The default place follows the screen as the window manager's making place does.
        rect->x = ScreenCenterX(185);
        rect->y = ScaleToScreenHeight(300);
        rect->w = kWidth;
        rect->h = kHeight;
        rect->orgHeight = kHeight;
        rect->show = 0;
    }
    // StoreInfo writes the current and the full height, so a difference means the window was
    // minimized when stored. An open swap panel also makes them differ, which is why its flag must
    // be 0.
    if (rect->h != rect->orgHeight && g_swapPanelOpen == 0) {
        SendMsg(this, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    } else {
        rect->h = kHeight + m_extraHeight;
        rect->orgHeight = kHeight + m_extraHeight;
    }
    Move(rect->x, rect->y);
}

void UIEquipWnd::StoreInfo() {
    if (m_rect == nullptr) {
        return;
    }
    m_rect->x = m_x;
    m_rect->y = m_y;
    m_rect->w = m_w;
    m_rect->h = m_h;
    // Stores the full height even while minimized, so the comparison in BindRect can restore the
    // minimized state.
    m_rect->orgHeight = m_savedHeight;
}
