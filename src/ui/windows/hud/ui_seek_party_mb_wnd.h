// The party booking registration window: the player's own recruitment with a level, a
// region and map and up to six wanted jobs ticked group by group. OK sends it.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/windows/hud/party_booking_support.h"

class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;
struct UIWindowRect;

class UISeekPartyMBWnd : public UIFrameWnd {
public:
    static constexpr std::uint16_t kRegisterPacket = 0x802;
    static constexpr int kNoJobMsg = 1768;
    static constexpr int kTooManyJobsMsg = 1769;
    static constexpr int kTitleHeight = 17;

    // The recruitment being built, as the registration packet carries it.
    struct Booking {
        std::int16_t level = 0;
        std::int16_t map = 0;
        std::array<std::int16_t, partybooking::kJobSlots> jobs{-1, -1, -1, -1, -1, -1};
    };

    UISeekPartyMBWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetShownGroup() const { return m_shownGroup; }
    const Booking& GetBooking() const { return m_booking; }
    UIEditCtrl* GetLevelEdit() const { return m_level; }
    UIComboBoxDefWnd* GetRegionBox() const { return m_regionBox; }
    UIComboBoxDefWnd* GetMapBox() const { return m_mapBox; }
    UIComboBoxDefWnd* GetGroupBox() const { return m_groupBox; }
    // The check box of a job (1-63), or null.
    // The job check boxes of each group, with their job numbers.
    const std::vector<std::pair<int, UICheckBox*>>* GetJobBoxes() const { return m_jobBoxes; }

private:
    void MakeJobBoxes();
    void FillMapBox(int regionId);
    // Index 0-7 for the groups 1-8.
    void ShowGroup(int index);
    void Register();
    void ToggleFold();

    UIEditCtrl* m_level = nullptr;
    UIComboBoxDefWnd* m_regionBox = nullptr;
    UIComboBoxDefWnd* m_mapBox = nullptr;
    UIComboBoxDefWnd* m_groupBox = nullptr;
    // Per group, the jobs in order with their boxes.
    std::vector<std::pair<int, UICheckBox*>> m_jobBoxes[partybooking::kGroupCount];
    UIWindowRect* m_rect = nullptr;
    Booking m_booking;
    int m_shownGroup = -1;
    int m_regionRow = 0;
    int m_mapRow = 0;
    bool m_folded = false;
    int m_unfoldedHeight = 0;
};
