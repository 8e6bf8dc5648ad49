// The pick lists the server opens with a list of items: which item to repair, which to
// make and which weapon to refine. A text list of item names with OK and Cancel; OK (or a
// double click on a row) answers with the chosen row, Cancel with a refusal.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/win32/win_types.h"
#include "ui/framework/ui_frame_wnd.h"

class UIListBox;

class UIItemPickListWnd : public UIFrameWnd {
public:
    static constexpr int UIM_ADDROW = 31;

    ~UIItemPickListWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    UIListBox* GetList() const { return m_list; }
    int GetRowCount() const;

protected:
    UIItemPickListWnd(int windowId, int titleMessage, WORD beginTag, DWORD rowBytes);

    // One row from UIM_ADDROW's arguments.
    virtual void AddRow(std::intptr_t a, std::intptr_t b) = 0;
    // A replayed row chunk of exactly the row size.
    virtual void AddRowFromChunk(const BYTE* data) = 0;
    virtual std::vector<BYTE> RowChunk(std::size_t row) const = 0;
    // OK with a row chosen, OK on an empty list, Cancel.
    virtual void Answer(int row) = 0;
    virtual void AnswerEmpty() = 0;
    virtual void Refuse() = 0;

    // The row text of an item id: the name of an identified piece without refine.
    void AddNameRow(std::uint32_t itemId);
    void Close();

private:
    void Confirm(std::intptr_t recordedSelection);
    void Restore(const BYTE* bytes, std::size_t size);

    UIListBox* m_list = nullptr;
    int m_windowId;
    int m_titleMessage;
    WORD m_beginTag;
    DWORD m_rowBytes;
};

class UIItemRepairWnd : public UIItemPickListWnd {
public:
    static constexpr std::size_t kEntryBytes = 23;
    using Entry = std::array<BYTE, kEntryBytes>;

    UIItemRepairWnd();

    const std::vector<Entry>& GetEntries() const { return m_entries; }

protected:
    void AddRow(std::intptr_t a, std::intptr_t b) override;
    void AddRowFromChunk(const BYTE* data) override;
    std::vector<BYTE> RowChunk(std::size_t row) const override;
    void Answer(int row) override;
    void AnswerEmpty() override;
    void Refuse() override;

private:
    void AddEntry(const BYTE* data);

    std::vector<std::uint32_t> m_itemIds;
    std::vector<int> m_keys;
    std::vector<Entry> m_entries;
};

class UIMakeTargetListWnd : public UIItemPickListWnd {
public:
    UIMakeTargetListWnd();

    const std::vector<std::uint32_t>& GetItemIds() const { return m_itemIds; }

protected:
    void AddRow(std::intptr_t a, std::intptr_t b) override;
    void AddRowFromChunk(const BYTE* data) override;
    std::vector<BYTE> RowChunk(std::size_t row) const override;
    void Answer(int row) override;
    void AnswerEmpty() override;
    void Refuse() override;

private:
    std::vector<std::uint32_t> m_itemIds;
};

class UIWeaponRefineWnd : public UIItemPickListWnd {
public:
    UIWeaponRefineWnd();

    const std::vector<std::uint32_t>& GetItemIds() const { return m_itemIds; }
    const std::vector<int>& GetIndexes() const { return m_indexes; }

protected:
    void AddRow(std::intptr_t a, std::intptr_t b) override;
    void AddRowFromChunk(const BYTE* data) override;
    std::vector<BYTE> RowChunk(std::size_t row) const override;
    void Answer(int row) override;
    void AnswerEmpty() override;
    void Refuse() override;

private:
    std::vector<std::uint32_t> m_itemIds;
    std::vector<int> m_indexes;
};
