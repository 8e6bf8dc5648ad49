// The refining window: an inventory item dropped into its slot is announced to the
// server, the server offers materials for it, the player picks one (and the protection
// item when offered) and asks for a refine; the result plays a forge animation that ends
// in a success or failure picture with return and refine-again buttons.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"

class UIRefining_BtnAgain;
class UIRefining_BtnRefining;
class UIRefining_BtnReturn;
class UIRefining_Notice;

// One material of an offer as the server sends it (9 bytes on the wire).
struct SRefineMaterial {
    std::uint32_t itemId = 0;
    std::uint8_t chance = 0; // per cent; 100 = certain
    std::uint32_t cost = 0;  // zell for one refine with this material
    bool operator==(const SRefineMaterial&) const = default;
};

class UIRefiningWnd : public UIFrameWnd {
public:
    enum {
        STATE_WAIT = 0,
        STATE_READY = 1,
        STATE_PROCESS = 2,
        STATE_SUCCESS = 3,
        STATE_ITEM_GONE = 4,
        STATE_FAILED_DOWN = 5,
        STATE_FAILED = 6,
        RESULT_NONE = 7,
    };
    static constexpr int UIM_ITEMDROPPED = 23;
    static constexpr int CMD_REFINE_RETURN = 508;
    static constexpr int CMD_REFINE_AGAIN = 509;
    static constexpr int kWidth = 264;
    static constexpr int kHeight = 346;
    // The slots that can show a material: the fifth is the protection slot when fewer
    // materials are offered.
    static constexpr std::size_t kMaterialSlots = 5;
    static constexpr int kProtectionItemId = 6635;

    UIRefiningWnd();
    ~UIRefiningWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // An offer for the item at `index` (-1: none). Only the first five entries are kept.
    void SetMaterialList(int index, std::span<const SRefineMaterial> entries, int protectionCount);
    void SetState(int state, int result);
    // Empties the item slot and waits for the next item.
    void Reset();
    // Takes over the offer that came with the result and sets up the buttons for another try.
    void ApplyResult();
    std::uint32_t GetSelectedCost() const;
    int GetSelectedChance() const;
    // The material slot under a window point, -1 for none.
    static int RefineSlotAt(int x, int y);

    int GetStateValue() const { return m_state; }
    int GetResult() const { return m_result; }
    int GetFrame() const { return m_frame; }
    int GetChosenMaterial() const { return m_chosenMaterial; }
    const std::vector<SRefineMaterial>& GetMaterials() const { return m_materials; }
    bool IsProtectionOn() const { return m_protectionOn; }
    int GetProtectionCount() const { return m_protectionCount; }
    const SItemRecord& GetItem() const { return m_item; }
    bool IsRequestPending() const { return m_requestPending; }
    UIRefining_Notice* GetNotice() const { return m_notice; }
    UIRefining_BtnRefining* GetRefineButton() const { return m_refineButton; }
    UIRefining_BtnReturn* GetReturnButton() const { return m_returnButton; }
    UIRefining_BtnAgain* GetAgainButton() const { return m_againButton; }

private:
    bool HasItem() const { return m_item.index != 0; }
    bool IsValidChoice() const;
    void TakeItem(std::int32_t index);
    void RequestRefine();
    void ReturnFromResult();
    void ChooseAt(int x, int y);
    void ToggleProtection();
    void WarnAboutChance(const SRefineMaterial& material);
    void ApplyNewOffer();
    void ClearPendingOffer();
    void NoticeTimed(int messageId, DWORD duration);
    // A record of the offer's item with its composed display name as the second text; false
    // when the inventory has no item at the index.
    static bool ComposedRecord(std::int32_t index, SItemRecord& out);
    void StepAnimation();
    void EndProcess();
    // Slot points for the balloons and the item information: the item id under a point in
    // the ready state, 0 for none.
    int ItemIdAt(int x, int y) const;
    bool InItemSlot(int x, int y) const;

    void DrawStatePicture();
    void DrawMaterials();
    void DrawItemLine();
    void DrawChanceLine();

    UIRefining_BtnRefining* m_refineButton = nullptr;
    UIRefining_BtnReturn* m_returnButton = nullptr;
    UIRefining_BtnAgain* m_againButton = nullptr;
    UIRefining_Notice* m_notice = nullptr;
    int m_state = STATE_WAIT;
    int m_result = RESULT_NONE;
    int m_frameInterval = 100;
    DWORD m_lastFrameTime = 0;
    int m_frame = 0;
    int m_chosenMaterial = -1;
    std::vector<SRefineMaterial> m_materials;
    BYTE m_protectionOn = 0;
    int m_protectionItemId = kProtectionItemId;
    int m_protectionCount = 0;
    SItemRecord m_item;
    BYTE m_requestPending = 0;
    std::vector<SRefineMaterial> m_pendingMaterials;
    int m_pendingProtectionCount = 0;
    SItemRecord m_pendingItem;
};

// The number of pieces of an item id the player carries (the first inventory record with it).
int CarriedCount(int itemId);
