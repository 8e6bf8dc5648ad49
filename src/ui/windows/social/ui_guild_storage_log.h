// The guild storage's log: which item went in or out, how many, who and when, ten entries
// a page, in three tabs (every entry, entries of direction 1, the others). The log
// handler fills the lists and makes the window; closing it empties the lists.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UIStaticText;
class UITabControl;
struct SGuildStorageLogEntry;

class UIGuild_Storage_Log : public UIFrameWnd {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 4;
    static constexpr int kTabs = 3;

    UIGuild_Storage_Log() = default;
    ~UIGuild_Storage_Log() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The page text: "%02d / %02d"; a tab other than 0 without pages shows one.
    std::string PageText() const;

    int GetCurrentTab() const { return m_currentTab; }
    int GetCurrentPage() const { return m_currentPage; }
    const std::vector<int>& GetRowDirections() const { return m_rowDirections; }

private:
    static const std::vector<SGuildStorageLogEntry>& List(int tab);
    void Refresh();
    void FillPage();

    UIStaticText* m_labels[kColumns][kRows] = {};
    int m_currentTab = 0;
    UITabControl* m_tabControl = nullptr;
    int m_currentPage = 1;
    int m_pageCounts[kTabs] = {};
    std::uint32_t m_nextEntry = 0;
    std::uint32_t m_nextRow = 1;
    int m_entryCounts[kTabs] = {};
    std::vector<int> m_rowDirections;
};
