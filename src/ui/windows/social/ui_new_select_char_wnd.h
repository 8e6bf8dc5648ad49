// The character-selection window of the login mode: the account's characters in pages of
// three slots, each drawn as a layered sprite figure, the selected character's details, and
// entering the game with it. The login mode owns the records; the window reads them through
// the mode's messages and hands every decision back to it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/windows/social/ui_make_char_wnd.h"

class UIBitmapButton;
class UISlotBitmap;
class UIStaticText;
struct CHARACTER_INFO;

// One slot's figure: the layer files and palettes of UIMakeCharRecord, with the actions
// and the ids the figure is drawn with.
struct UISelectCharView : UIMakeCharRecord {
    int baseAction = 0;
    int action = 0;
    int motion = 0;
    int job = 0;
    int sex = 0;
    int robe = 0;
    int gearIds[3] = {}; // the first, second and third head-gear ids
};

class UINewSelectCharWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 576;
    static constexpr int kHeight = 358;
    static constexpr int kSlotsPerPage = 3;
    static constexpr int kDetailTexts = 12;
    static constexpr int kDeletedAction = 16;
    // Commands.
    static constexpr int kCmdAdd = 192;
    static constexpr int kCmdMarker = 193;
    static constexpr int kCmdDelete = 200;
    static constexpr int kCmdNextPage = 205;
    static constexpr int kCmdPrevPage = 206;
    static constexpr int kCmdPayInfo2 = 273;
    static constexpr int kCmdPayInfo = 275;
    static constexpr int kCmdReserveDelete = 396;
    static constexpr int kCmdCancelReserve = 397;
    static constexpr int kCmdPageBall = 478;
    static constexpr int kCmdRename = 340;
    static constexpr int kCmdRenamed = 341;
    static constexpr int kCmdMoveFrom = 421;
    static constexpr int kCmdMoveHere = 422;
    static constexpr int kCmdPickFirst = 423; // 423 to 425: a marker's press, then 421
    static constexpr int kCmdPickLast = 425;
    // Codes of the slot services menu's entries.
    static constexpr int kMenuMoveFrom = 45;
    static constexpr int kMenuMoveHere = 46;
    static constexpr int kMenuRename = 47;
    // Messages of its own: the previous and next slot, and the delete key.
    static constexpr int kMsgPrevSlot = 20;
    static constexpr int kMsgNextSlot = 21;
    static constexpr int kMsgDeleteKey = 33;

    UINewSelectCharWnd();
    ~UINewSelectCharWnd() override;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetPage() const { return m_page; }
    int GetSlotInPage() const { return m_slotInPage; }
    int GetPageCount() const { return m_pageCount; }
    int GetSlotCount() const { return m_slotCount; }
    int GetSelectedSlot() const;
    int GetMoveSource() const { return m_moveSource; }
    int GetSlotTotal() const { return m_slotTotal; }
    bool IsSlotEmpty(int slot) const;
    // The figure of each slot.
    const std::vector<UISelectCharView>& GetViews() const { return m_views; }
    UIBitmapButton* GetOkButton() const { return m_ok; }
    UIBitmapButton* GetCloseButton() const { return m_close; }
    UIBitmapButton* GetDeleteButton() const { return m_delete; }
    UIBitmapButton* GetReserveButton() const { return m_reserve; }
    UIBitmapButton* GetCancelReserveButton() const { return m_cancelReserve; }

    // The login mode's record of a slot, or null.
    static const CHARACTER_INFO* FindChar(int slot);
    // The same record for the few fields the window writes back into the login mode's list.
    static CHARACTER_INFO* FindCharToUpdate(int slot);

private:
    void ReadCurSlot();
    void WriteCurSlot() const;
    void CreateControls();
    void BuildViews();
    void BuildView(int slot, CHARACTER_INFO& record);
    void UpdateInfo();
    void UpdateAddButtons();
    void UpdateDeleteButtons();
    void RefreshDeleteButton();
    void SetSelectedSlot(int slot);
    // Marker pressed: the column becomes the selection.
    void SelectColumn(UIWindow* marker, bool rightButton);
    void ChoosePage(int page);
    void StepSlot(int step);
    void EnterGame();
    void AddOrCreate(int column);
    void ShowPayInfo();
    void DeleteChar();
    void ShowServiceMenu();
    void OpenRename();
    void TakeRename();
    void ReserveDelete();
    void CancelReserve();
    void MoveHere();
    void PickMarker(int column);

    void DrawPageInfo();
    void DrawSlotGroupLabel(int slot, int column);
    void DrawDeleteTime(const CHARACTER_INFO* record, int slot, int column);
    void DrawFigure(const UISelectCharView& view);

    int m_page = 0;
    int m_slotInPage = 0;
    int m_pageCount = 0;
    int m_slotCount = 0;
    int m_slotTotal = 0;
    std::vector<BYTE> m_empty;
    std::map<int, std::int32_t> m_slotChars;
    std::vector<std::int16_t> m_accessoryCache;
    std::vector<UISelectCharView> m_views;
    BYTE m_busy = 0;
    int m_moveSource = -1;
    DWORD m_createTime = 0;

    UISlotBitmap* m_markers[kSlotsPerPage] = {};
    UIBitmapButton* m_ok = nullptr;
    UIBitmapButton* m_close = nullptr;
    UIBitmapButton* m_delete = nullptr;
    UIBitmapButton* m_payInfo = nullptr;
    UIBitmapButton* m_payInfo2 = nullptr;
    UIBitmapButton* m_reserve = nullptr;
    UIBitmapButton* m_cancelReserve = nullptr;
    UIBitmapButton* m_prevPage = nullptr;
    UIBitmapButton* m_nextPage = nullptr;
    std::vector<UIBitmapButton*> m_pageBalls;
    UIStaticText* m_texts[kDetailTexts + 1] = {};
};
