// The item-service list windows: one entry per row with its icon and name; OK (or a
// double click) sends the chosen entry to the current mode, Cancel the refusal. The base
// is the identify list; the members change the title, the entries and the request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"

class UIScrollBar;
struct UIWindowRect;

class UIItemIdentifyWnd : public UIFrameWnd {
public:
    static constexpr int kCmdOk = 173;
    static constexpr int kCmdCancel = 174;
    static constexpr int kMsgScroll = 7;
    static constexpr int kMsgAddListItem = 31;
    static constexpr int kMsgSetCompositionCard = 77;
    static constexpr int kMsgSetListKind = 27;
    static constexpr int kRowHeight = 32;
    static constexpr int kFirstRowTop = 31;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    int HitTestRow(int x, int y) const;
    bool GetItemAt(int index, SItemRecord& item) const;
    bool GetSelectedItem(SItemRecord& item) const { return GetItemAt(m_selection, item); }
    void UpdateScrollBar();

    int GetTop() const { return m_top; }
    int GetSelection() const { return m_selection; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const std::string& GetTitle() const { return m_title; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }

protected:
    // The list messages every member handles the same way (7, 9, 10, 60, 75); true when
    // `message` was one of them, its result in `result`.
    bool HandleListMessage(int message, std::intptr_t a, int& result);
    int Scroll(int newTop);
    void DrawRows();
    void BindRect(UIWindowRect*& field, UIWindowRect* rect);
    // The inventory indexes of the entries as a list packet of `packetId`.
    std::vector<BYTE> MakeListPacket(WORD packetId) const;
    // Restores a list from its chunks: `packetTag` chunks go to the game mode's handler of
    // `packetId` when they hold one whole list packet of that id.
    void RestoreList(const BYTE* bytes, std::size_t size, WORD beginTag, WORD packetTag, WORD packetId);
    // The replay record of a command; during playback the selection comes from the record.
    void RecordCommand(std::intptr_t a, std::intptr_t b, std::intptr_t& c, std::intptr_t d);

    UIScrollBar* m_scrollBar = nullptr;
    int m_top = 0;
    int m_selection = -1;
    int m_perRow = 1;
    int m_visibleRows = 4;
    int m_scrollable = 0;
    std::vector<SItemRecord> m_entries;
    std::string m_title;
    UIWindowRect* m_rect = nullptr;
};

class UIItemCompositionWnd : public UIItemIdentifyWnd {
public:
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    int GetCard() const { return m_card; }

private:
    void SetCard(std::intptr_t card);

    int m_card = 0;
    UIWindowRect* m_compositionRect = nullptr;
};

class UIMakingArrowListWnd : public UIItemIdentifyWnd {
public:
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    std::uint16_t GetKind() const { return m_kind; }

private:
    void Answer(int itemId);
    void Restore(const BYTE* bytes, std::size_t size);

    std::uint16_t m_kind = 0;
};

class UIPetEggListWnd : public UIItemIdentifyWnd {
public:
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
};

class UISpellListWnd : public UIItemIdentifyWnd {
public:
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    const std::vector<int>& GetSkillIds() const { return m_skillIds; }
    std::uint16_t GetKind() const { return m_kind; }

private:
    void Answer(int skillId);

    std::vector<int> m_skillIds;
    std::uint16_t m_kind = 0;
};
