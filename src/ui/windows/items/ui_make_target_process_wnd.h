// The item making windows: the process window names the item chosen in the make-target
// list, shows its material lines and takes up to three materials from the inventory; the
// result box names an item and says whether making it succeeded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"

class UIMakeTargetProcessWnd : public UIFrameWnd {
public:
    static constexpr int UIM_REMOVEMATERIAL = 75;
    static constexpr int kSlots = 3;

    UIMakeTargetProcessWnd();
    // Pieces still slotted when the window goes without OK or Cancel return to the inventory.
    ~UIMakeTargetProcessWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    // Targets 994 to 1000 are made without materials.
    bool TakesMaterials() const;
    // The slot under a window point, -1 for none.
    int GetSlotItemAt(int x, int y) const;

    int GetTarget() const { return m_target; }
    const std::array<SItemRecord, kSlots>& GetMaterials() const { return m_materials; }

private:
    static bool IsFilled(const SItemRecord& slot) { return slot.index != 0; }
    bool Accepts(const SItemRecord& item) const;
    void TakeMaterial(std::int32_t index);
    void RemoveMaterial(const char* itemIdText);
    void GiveBackAll();
    void Finish(bool made);
    void Restore(const BYTE* bytes, std::size_t size);

    int m_target = 0;
    std::array<SItemRecord, kSlots> m_materials{};
    bool m_answered = false;
};

class UIMakeTargetResultWnd : public UIFrameWnd {
public:
    UIMakeTargetResultWnd();
    ~UIMakeTargetResultWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetItemId() const { return m_itemId; }

private:
    int m_itemId = 0;
    BYTE m_success = 0;
};
