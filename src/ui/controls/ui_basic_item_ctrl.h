// Slots that hold one item or one skill dropped on them: the item slot takes an item
// dragged from its source window when it passes the slot's filters, the skill slot a
// dragged skill the player has. A double click empties a slot; a right click shows the
// item's or the skill's description.
#pragma once

#include <string>

#include "gamedata/item_record.h"
#include "ui/framework/ui_window.h"

class UIBasicItemCtrl : public UIWindow {
public:
    UIBasicItemCtrl();
    ~UIBasicItemCtrl() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;

    // The item at (x, y) with its count (large: one black copy; otherwise outlined).
    void DrawItem(int x, int y, bool large);
    // The slot's background picture at (x, y).
    void DrawBackground(int x, int y);
    void SetItemById(int itemId, bool identified);
    void SetItemByIndex(int inventoryIndex, bool identified);

    // -1 takes every type; 21, 22 and 23 name type groups.
    void SetTypeFilter(int filter) { m_typeFilter = filter; }
    // -1 takes every location; else the item must share a bit of the mask.
    void SetLocationFilter(int filter) { m_locationFilter = filter; }
    void SetSourceWindow(int windowId) { m_sourceWindow = windowId; }
    void SetEmptyTooltip(const std::string& text) { m_emptyTooltip = text; }
    const SItemRecord& GetItem() const { return m_item; }
    // Whether the slot takes an item.
    bool PassesFilters(const SItemRecord& item) const;
    std::string GetTooltip() const;

private:
    void RedrawRoot();

    int m_typeFilter = -1;
    int m_locationFilter = -1;
    int m_sourceWindow = 0;
    std::string m_emptyTooltip;
    SItemRecord m_item;
};

class UIBasicSkillCtrl : public UIWindow {
public:
    UIBasicSkillCtrl() = default;
    ~UIBasicSkillCtrl() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;

    int GetSkillId() const { return m_skillId; }
    int GetLevel() const { return m_level; }
    void SetSkill(int skillId, int level) {
        m_skillId = skillId;
        m_level = level;
        Invalidate();
    }
    std::string GetTooltip() const;

private:
    void RedrawRoot();

    int m_skillId = -1;
    // 0: the skill's own level.
    int m_level = 0;
};
