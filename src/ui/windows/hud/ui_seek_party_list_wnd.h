// The party booking search window: a level, a region and map, a job group and job; Find
// asks the server for matching recruitments, which the booking list holds and the window
// shows five rows at a time. A double click whispers to a row's leader; the closing "more"
// row asks for the next page. It is also the list's view for new recruitments: their test
// against its last search and the alarm.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/party_booking_list.h"
#include "ui/framework/ui_frame_wnd.h"

class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIScrollBar;
class UIStaticText;
struct UIWindowRect;

class UISeekPartyListWnd : public UIFrameWnd, public CSeekPartyListView {
public:
    enum Command {
        kRegister = 367,
        kFind = 354,
        kMore = 369,
        kWhisper = 370,
        kHelp = 332,
        kRedraw = 273,
    };
    static constexpr int kRowsPerPage = 5;
    static constexpr int kRowHeight = 40;
    static constexpr int kListTop = 120;
    static constexpr int kFirstRowY = 125;
    static constexpr int kTitleHeight = 17;
    static constexpr std::int16_t kResultsPerRequest = 10;

    UISeekPartyListWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnWheel(int delta) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    bool AcceptsEntry(const SPartyBookingEntry& entry) override;
    void PlayAlarm() override;

    // The list index under a window point, or -1.
    int HitTestEntry(int x, int y) const;
    void UpdateScrollBar();

    int GetFirstRow() const { return m_firstRow; }
    int GetSelected() const { return m_selected; }
    bool IsScrolling() const { return m_scrolling; }
    const std::string& GetStatusText() const { return m_statusText; }
    UIEditCtrl* GetLevelEdit() const { return m_level; }
    UICheckBox* GetAlarmBox() const { return m_alarm; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }
    UIComboBoxDefWnd* GetRegionBox() const { return m_regionBox; }
    UIComboBoxDefWnd* GetMapBox() const { return m_mapBox; }
    UIComboBoxDefWnd* GetGroupBox() const { return m_groupBox; }
    UIComboBoxDefWnd* GetJobBox() const { return m_jobBox; }
    // The leader's name as a row shows it: cut to 130 pixels with "...".
    static std::string LeaderText(const std::string& leader);

private:
    void MakeControls(int width, int height);
    void FillRegionBox();
    void FillMapBox(int regionRow);
    void SelectGroup(int group);
    void OnSelChange(UIWindow* sender, int row);
    void OnCommand(int command);
    // Find (more = false) and the next page (more = true).
    void Search(bool more);
    void WriteStatus(int level);
    void ActOnSelected();
    void ToggleFold();
    // Moves the first row by `delta`; the change.
    int Scroll(int delta);
    void DrawRows();
    static int EntryCount();

    UIStaticText* m_note = nullptr;
    UIEditCtrl* m_level = nullptr;
    UIComboBoxDefWnd* m_regionBox = nullptr;
    UIComboBoxDefWnd* m_mapBox = nullptr;
    UIComboBoxDefWnd* m_groupBox = nullptr;
    UIComboBoxDefWnd* m_jobBox = nullptr;
    UICheckBox* m_alarm = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    UIWindowRect* m_rect = nullptr;
    std::string m_statusText;
    int m_regionRow = 0;
    int m_mapRow = 0;
    int m_group = 0;
    int m_jobRow = 0;
    int m_firstRow = 0;
    int m_selected = -1;
    int m_perRow = 1;
    bool m_scrolling = false;
    bool m_folded = false;
    int m_unfoldedHeight = 0;
    // The last search sent; -5 before the first, so that it always goes.
    int m_lastLevel = -5;
    int m_lastMap = -5;
    int m_lastJob = -5;
};
