// The daily attendance calendar: one cell per reward day with its item, the days already
// attended marked over the cells after the window is on screen, and the next day's cell
// blinking while today's check-in is open; a click on it sends the check-in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UIBmpTextButton;

class UICheckAttendanceWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 488;
    static constexpr int kHeight = 413;
    // The progress message: value = attended days * 10 + (1 when today is done).
    static constexpr int kProgressMsg = 34;
    static constexpr int kCheckCommand = 173;
    static constexpr int kCheckRequest = 0xAEF;
    static constexpr int kColumns = 5;
    static constexpr int kNextLookPressed = 2;

    // A picture OnPostRender puts over a cell, in window coordinates.
    struct SSlotMark {
        int x;
        int y;
        std::string texture;
    };

    UICheckAttendanceWnd();
    ~UICheckAttendanceWnd() override;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void OnPostRender() override;

    // The day cell under a window point, -1 for none. Every row the day count needs
    // reacts, at least the four of a 20-day event.
    int CellAt(int x, int y) const;
    // The cell's top-left corner in window coordinates.
    static POINT CellOrigin(int index);
    // The marks of the attended days, no more than there are days.
    std::vector<SSlotMark> GetSlotMarks() const;
    // Whole days from now (seconds since 1970 UTC) to the local midnight that begins the
    // end date (year * 10000 + month * 100 + day); 0 when that moment has passed.
    static int DaysLeft(std::int64_t nowSeconds, std::int32_t endDate);

    int GetDayCount() const { return m_dayCount; }
    int GetAttendedDays() const { return m_attendedDays; }
    int GetDaysLeft() const { return m_daysLeft; }
    int GetNextLook() const { return m_nextLook; }
    UIBmpTextButton* GetOkButton() const { return m_okButton; }
    // The status text lines as the window draws them.
    std::vector<std::string> GetStatusLines() const;

private:
    void SetProgress(std::int64_t value);
    void SendCheck() const;

    int m_dayCount = 0;
    BYTE m_canAttend = 0;
    int m_attendedDays = 0;
    int m_daysLeft = 0;
    int m_nextLook = 0;
    UIBmpTextButton* m_okButton = nullptr;
};
