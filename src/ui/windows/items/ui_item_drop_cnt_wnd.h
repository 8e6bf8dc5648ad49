// The amount prompt (window 15): asks how many pieces of a dragged stack move. It is filled
// from the game mode's drag record each time it shows; the caller names the receiving
// window with a purpose number, and OK limits the typed amount by what the source holds,
// writes it into the record and tells the receiving window to complete the move.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIEditCtrl;
class UIStaticText;
struct SDragInfo;

class UIItemDropCntWnd : public UIFrameWnd {
public:
    // Window messages of the prompt.
    enum : int {
        UIM_SETPURPOSE = 13,  // a: purpose; b: the proposed amount for purpose 20
        UIM_SETITEMNAME = 29, // b: the name text
    };
    // What a receiving window is told when the move is confirmed.
    static constexpr int UIM_DROPITEM = 38;
    // The command value that marks a recorded OK in a replay.
    static constexpr int kReplayMark = 100;
    static constexpr int kMaxDigits = 6;
    // The most one purchase takes, and the cash shop's limit.
    static constexpr int kPurchaseLimit = 30000;
    static constexpr int kCashShopLimit = 100;

    UIItemDropCntWnd();
    ~UIItemDropCntWnd() override;

    void SetShow(int show) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetPurpose() const { return m_state; }
    UIEditCtrl* GetAmountEdit() const { return m_amountEdit; }
    UIStaticText* GetItemNameText() const { return m_itemNameText; }

protected:
    // The amount and the name from the drag record.
    void Fill();
    // OK: the move by purpose; always ends the drag and hides the prompt.
    void Confirm(std::intptr_t b, std::intptr_t c, std::intptr_t d);
    void ApplyPurpose(int purpose, int amount, SDragInfo& drag);

    UIEditCtrl* m_amountEdit = nullptr;
    UIStaticText* m_itemNameText = nullptr;
};
