/*
 * Implements two slots that are filled by dragging: one holds a copy of an item record, the other
 * a skill id and level. OnDrop looks the dragged id up in the game state, checks the record,
 * stores it and redraws from the root window; a double click empties the slot the same way.
 * Drawing, tooltip and right click all work from what is stored. An item record with an id but
 * index 0 means an item that is not carried, and this decides its background, count and tooltip.
 */
#include "ui/controls/ui_basic_item_ctrl.h"

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/text_utils.h"
#include "gamedata/skill_record.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_static_item.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kCountMessage = 183;
constexpr int kCountOptionsMessage = 2551;
constexpr int kCountSize = 11;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;

CBitmapRes* LoadAsNamed(const std::string& name) { return CResMgr::GetInstance().GetAs<CBitmapRes>(name.c_str()); }

void CancelDrag() {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
    }
}

// Outlined in white: four copies around (x, y), then black at (x, y).
void DrawOutlinedNumber(UIWindow& window, int x, int y, const std::string& text) {
    // White goes first, so the black number is not covered by its own outline.
    const int offsets[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& offset : offsets) {
        window.TextOut(x + offset[0], y + offset[1], text.c_str(), 0, 0, kCountSize, kWhite);
    }
    window.TextOut(x, y, text.c_str(), 0, 0, kCountSize, kBlack);
}

} // namespace

// The item slot.

UIBasicItemCtrl::UIBasicItemCtrl() { m_item.Clear(); }

UIBasicItemCtrl::~UIBasicItemCtrl() = default;

void UIBasicItemCtrl::RedrawRoot() {
    UIWindow* root = GetRootWindow();
    root->Invalidate();
    root->InvalidateAll();
}

bool UIBasicItemCtrl::PassesFilters(const SItemRecord& item) const {
    const int type = item.type;
    // -1 lets every type pass. 21, 22 and 23 match the type of that number and also a whole group
    // of types.
    const bool typeOk = m_typeFilter == -1 || type == m_typeFilter ||
                        (m_typeFilter == 21 && CGameState::IsItemTypeGroup21(type)) ||
                        (m_typeFilter == 22 && CGameState::IsItemTypeGroup22(type)) ||
                        (m_typeFilter == 23 && CGameState::IsItemTypeGroup23(type));
    // The filter is a bit mask and one shared bit is enough: location 34 passes filter 2.
    const bool locationOk =
        m_locationFilter == -1 || (item.location & static_cast<std::uint32_t>(m_locationFilter)) != 0;
    // Index 0 is refused whatever the filters say, so an id that finds no carried item cannot fill
    // the slot.
    return typeOk && locationOk && item.index != 0;
}

// An item from another source, or one that fails the filters, leaves the slot as it was.
// The record's source names where the drag began; its id is the inventory index.
void UIBasicItemCtrl::OnDrop(int, int, const SDragInfo* drag) {
    // Only the low bytes are compared, so sources 0x102 and 0x002 count as the same.
    if (drag != nullptr && drag->kind == SDragInfo::kItem && (drag->source & 0xFF) == (m_sourceWindow & 0xFF)) {
        const SItemRecord dropped = g_gameState.GetInventoryItem(drag->id);
        if (PassesFilters(dropped)) {
            m_item.AssignCore(dropped);
            RedrawRoot();
        }
    }
    // Reached by accepted and refused drops alike, so the drag ends either way.
    CancelDrag();
}

void UIBasicItemCtrl::DrawBackground(int x, int y) {
    // An empty slot has no id and therefore gets the ordinary background.
    const bool notCarried = m_item.GetItemId() > 0 && m_item.index == 0;
    const std::string name =
        std::string(kUIFolder) + (notCarried ? "ExMacro\\no_item.bmp" : "basic_interface\\itemwin_mid.bmp");
    if (CBitmapRes* background = LoadUIBitmap(name)) {
        DrawBitmap(x, y, background, false);
    }
}

void UIBasicItemCtrl::DrawItem(int x, int y, bool large) {
    const int itemId = m_item.GetItemId();
    if (itemId <= 0) {
        return;
    }
    const std::string idText = std::to_string(itemId);
    if (CBitmapRes* icon = LoadAsNamed(g_gameState.GetItemBmpPath(idText.c_str(), m_item.identified != 0))) {
        DrawBitmap(x, y, icon, true);
    }
    // An item that is not carried shows its icon without a number.
    if (m_item.index == 0 || m_item.count == 0) {
        return;
    }
    const std::string count = std::to_string(m_item.count);
    if (large) {
        TextOut(x + 16, y + 20, count.c_str(), 0, 0, kCountSize, kBlack);
        return;
    }
    // Numbers from 1000 up start at the icon's left edge to make room for the fourth digit.
    DrawOutlinedNumber(*this, m_item.count < 1000 ? x + 14 : x, y + 15, count);
}

void UIBasicItemCtrl::OnDraw() {
    ClearDC(kControlColorKey);
    DrawBackground(0, 0);
    DrawItem(4, 0, false);
}

void UIBasicItemCtrl::OnLBtnDblClk(int, int) {
    SItemRecord empty;
    // Empties the slot's copy; the inventory is not touched.
    m_item.Clear();
    m_item.AssignCore(empty);
    RedrawRoot();
}

std::string UIBasicItemCtrl::GetTooltip() const {
    if (m_item.GetItemId() <= 0) {
        return m_emptyTooltip;
    }
    const std::string name = m_item.GetDisplayName();
    // An item that is not carried has no count worth showing, so the name stands alone.
    if (m_item.index == 0) {
        return name;
    }
    std::string text;
    if (m_item.optionCount == 0) {
        FormatString(text, MsgStr(kCountMessage), name.c_str(), m_item.count);
    } else {
        // The arguments follow the message's placeholders: name, number of options, count.
        // Changing the order here means changing the message text too.
        FormatString(text, MsgStr(kCountOptionsMessage), name.c_str(), m_item.optionCount, m_item.count);
    }
    return text;
}

void UIBasicItemCtrl::OnMouseHover(int, int) { ShowToolTipAt(*this, GetTooltip(), 0, 0); }

void UIBasicItemCtrl::OnRBtnDown(int, int) {
    if (m_item.GetItemId() > 0) {
        ShowItemInformation(m_item);
    }
}

void UIBasicItemCtrl::SetItemById(int itemId, bool identified) {
    // Replaces the whole record, and the caller's identified flag then overrides the one found.
    m_item = g_gameState.FindInventoryItemById(itemId, false);
    m_item.identified = identified ? 1 : 0;
    // When nothing carried has this id, the id is still set, so the slot can show the icon on the
    // "no item" background.
    if (m_item.index == 0) {
        m_item.SetItemId(itemId);
    }
    Invalidate();
}

void UIBasicItemCtrl::SetItemByIndex(int inventoryIndex, bool identified) {
    // Unlike SetItemById, this has no fallback id: the slot shows whatever record the index
    // yields.
    m_item = g_gameState.GetInventoryItem(inventoryIndex);
    m_item.identified = identified ? 1 : 0;
    Invalidate();
}

// The skill slot.

UIBasicSkillCtrl::~UIBasicSkillCtrl() = default;

void UIBasicSkillCtrl::RedrawRoot() {
    UIWindow* root = GetRootWindow();
    root->Invalidate();
    root->InvalidateAll();
}

void UIBasicSkillCtrl::OnDrop(int, int, const SDragInfo* drag) {
    // Every kind of drag other than an item is read as a skill, with its id as the skill id.
    if (drag != nullptr && drag->kind != SDragInfo::kItem) {
        const SSkillRecord record = g_gameState.GetSkillRecord(drag->id);
        // A skill whose level, valid flag or cost is 0 leaves the slot as it was.
        if (record.level != 0 && record.valid != 0 && record.cost != 0) {
            m_skillId = drag->id;
            m_level = drag->level;
            RedrawRoot();
        }
    }
    CancelDrag();
}

void UIBasicSkillCtrl::OnDraw() {
    ClearDC(kControlColorKey);
    if (m_skillId >= 0) {
        const SSkillRecord record = g_gameState.GetSkillRecord(m_skillId);
        if (record.valid != 0) {
            // The level that came with the drag wins; 0 or less falls back to the level in the
            // skill record.
            const int level = m_level > 0 ? m_level : record.level;
            if (CBitmapRes* icon = LoadAsNamed(CGameState::FormatItemBmpPath(record.GetIdName()))) {
                DrawBitmap(0, 0, icon, true);
            }
            if (level != 0) {
                const std::string text = std::to_string(level);
                // Aligned to the right by the measured width: a number 6 wide in a slot 24 wide
                // starts at 17.
                const int x = m_w - GetTextWidth(text.c_str(), 0, 0, kCountSize);
                DrawOutlinedNumber(*this, x - 1, 15, text);
            }
            return;
        }
    }
    // Reached without a skill and also when the stored skill's record is no longer valid, so the
    // slot then looks empty although it keeps the id.
    if (CBitmapRes* empty = LoadUIBitmap(std::string(kUIFolder) + "basic_interface\\no_skill.bmp")) {
        DrawBitmap(0, 0, empty, false);
    }
}

void UIBasicSkillCtrl::OnLBtnDblClk(int, int) {
    // -1 marks the empty slot. m_level keeps its old value, which OnDraw does not read until an id
    // is set again.
    m_skillId = -1;
    RedrawRoot();
}

std::string UIBasicSkillCtrl::GetTooltip() const {
    if (m_skillId < 0) {
        return {};
    }
    const SSkillRecord record = g_gameState.GetSkillRecord(m_skillId);
    // For these two ids the amount is shown as a percentage; both formats take the same arguments.
    const char* format = CGameState::IsId2039Or2464(m_skillId) ? "%s Use Lv %d (Sp : %d%%)" : "%s Use Lv %d (Sp : %d)";
    std::string text;
    FormatString(text, format, record.GetName().c_str(), record.level, record.QueryLevelUseSpAmount(record.level));
    return text;
}

void UIBasicSkillCtrl::OnMouseHover(int, int) { ShowToolTipAt(*this, GetTooltip(), 0, 0); }

void UIBasicSkillCtrl::OnRBtnDown(int x, int y) {
    if (m_skillId < 0) {
        return;
    }
    UIWindow* window = g_windowMgr.MakeWindow(WID_SKILLDESCRIBEWND);
    if (window == nullptr) {
        return;
    }
    // The window is told which skill to show before it is placed.
    window->SendMsg(nullptr, UIM_SHOWSKILLINFO, m_skillId, 0, 0, 0);
    int screenX = 0;
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    // Turns the click into screen coordinates and opens 24 pixels to its right: a slot at (100,
    // 50) clicked at (5, 6) gives (129, 56).
    window->Move(screenX + x + 24, screenY + y);
}
