// The set-up of the player's own shop before it opens (window 41 for a vending shop, 174
// for a buying store): a one-column list of item rows with a price edit each (and a count
// edit in the buying store), the shop title, the zell limit of the buying store, OK's
// checks and the open request, and the cell mode in which the shop is placed on a ground
// cell the player clicks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
class UIEditCtrlWheel;
class UIScrollBar;
struct UIWindowRect;

class UIMerchantShopMakeWnd : public UIFrameWnd {
public:
    enum Kind : int { kVending = 0, kBuyingStore = 1 };
    static constexpr int kMaxRows = 13;
    static constexpr int kRowHeight = 42;
    static constexpr int kMinRows = 4;
    static constexpr int CMD_LARGE_PRICE_BOX = 202;
    static constexpr int CMD_SHOP_INFO = 332;

    // Whether a price of at least message 2476's unit asks again before it is kept; a
    // run-time switch of the check box.
    static int& ConfirmLargePrices();

    explicit UIMerchantShopMakeWnd(int kind);
    ~UIMerchantShopMakeWnd() override;

    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    // Leaves the focused price row for `newRow` (-1: none), confirming a large price;
    // false when the old row's price was refused.
    bool CommitPriceEdit(int newRow);
    void UpdateLayout();
    void ClampScroll();
    // The row whose icon is under the point; a cleared record elsewhere.
    SItemRecord ItemAt(int x, int y) const;

    // The set-up places the shop on a ground cell; the vending one offers the inventory
    // items of the indexes.
    void EnterCellMode(int count, const std::vector<std::uint16_t>& entries);
    // 1: hide and wait for the ground click; 0: show again and forget the cell.
    void SetShopOpen(int flag);
    void SetCell(int x, int y);
    bool HasCell() const { return m_cellX >= 0 && m_cellY >= 0; }
    void SendOpenAtCell();
    // The summary reports in the chat window.
    void PrintSaleList();
    void PrintBuyList();

    int GetKind() const { return m_kind; }
    int GetRowCount() const { return m_rowCount; }
    UIEditCtrl* GetTitleEdit() const { return m_titleEdit; }
    UIEditCtrl* GetPriceEdit(int row) const;
    UIEditCtrl* GetCountEdit(int row) const;
    UIEditCtrl* GetZellLimitEdit() const;
    UICheckBox* GetCheckBox() const { return m_checkBox; }
    const std::vector<SItemRecord>& GetItemList() const { return m_itemList; }
    int GetFocusedRow() const { return m_focusedRow; }
    int GetFirstRow() const { return m_firstRow; }
    int GetShownRows() const { return m_shownRows; }
    bool IsScrolling() const { return m_scrolling; }
    bool IsCellMode() const { return m_cellMode; }
    bool IsWaitingForCell() const { return m_waitingForCell; }
    std::int16_t GetCellX() const { return m_cellX; }
    std::int16_t GetCellY() const { return m_cellY; }
    // The buying store's weight line: red from half the maximum weight on.
    COLORREF WeightColour() const;
    // The zell limit as its edit reads.
    std::int64_t GetZellLimit() const;

private:
    // Creation pieces.
    void MakeRowEdits(int width);
    void MakeButtons(int width, int height);
    // Refresh with the 1-based position of a row that left (0: none).
    void Refresh(int removedRow);
    void ShiftPricesUp(int removedRow);
    void BindRect(UIWindowRect* rect);
    int ScrollBy(int rows);
    // Taking the held item.
    void TakeHeld();
    void TakeVendingItem(const SItemRecord& item);
    void TakeBuyingItem(const SItemRecord& item);
    // Price entry.
    void ProcessPriceEntry();
    void CheckTypedPrice(int row);
    bool ConfirmPrice(const SItemRecord& item, std::int64_t value);
    // The edit shows the value grouped, in its money colours.
    void ShowPrice(UIEditCtrl& edit, std::int64_t value);
    void ReadyPriceEdit(int row);
    void ProcessZellLimit();
    int FindFocusedPriceRow() const;
    // OK and Cancel.
    void OnOk();
    bool CheckPrices();
    bool CheckCounts();
    bool CheckTitle();
    bool WriteRows();
    void OnCancel();
    void DeleteSelf();
    int SourceWindow() const;
    int CancelCellRequest() const;
    // Drawing pieces.
    void PlaceEdits();
    void DrawBuyingRows(int barHeight);
    void DrawVendingRows();
    void DrawItems();
    void DrawCommission(int x, int y, UIEditCtrl* edit, bool addCommission);
    void RestoreSnapshot(const BYTE* bytes, std::size_t size);

    std::string m_titleText;
    UIEditCtrl* m_titleEdit = nullptr;
    int m_focusedRow = -1;
    UICheckBox* m_checkBox = nullptr;
    UIEditCtrlWheel* m_priceEdits[kMaxRows] = {};
    int m_rowCount = 0;
    UIEditCtrlWheel* m_countEdits[kMaxRows] = {};
    UIEditCtrlWheel* m_zellLimitEdit = nullptr;
    int m_kind = kVending;
    UIScrollBar* m_scrollBar = nullptr;
    int m_firstRow = 0;
    int m_columns = 1;
    int m_minRows = kMinRows;
    bool m_scrolling = false;
    std::vector<SItemRecord> m_itemList;
    UIWindowRect* m_rect = nullptr;
    int m_baseHeight = 0;
    int m_fittingRows = 0;
    int m_shownRows = kMinRows;
    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    int m_lastTextLength = 0;
    std::string m_lastAccepted;
    bool m_cellMode = false;
    bool m_waitingForCell = false;
    std::int16_t m_cellX = -1;
    std::int16_t m_cellY = -1;
};
