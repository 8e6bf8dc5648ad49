// The wanted jobs of the player's own recruitment: one box per job of the recruitment,
// ticked by whether it is still wanted; OK sends the ticked ones as its new jobs.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UICheckBox;
struct UIWindowRect;

class UIJobListWnd : public UIFrameWnd {
public:
    static constexpr std::uint16_t kJobsPacket = 0x808;
    static constexpr int kNoJobMsg = 1767;

    UIJobListWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The recruitment's jobs from its advertisement: up to six, ending at the first
    // negative one; each starts wanted.
    static void SetJobList(const std::int16_t (&jobs)[6]);
    // The jobs by number, with whether each is wanted.
    static std::map<int, bool>& JobList();
    // One box per job of the list, ticked by its wanted flag; the old boxes go.
    void FillJobCheckBoxes();

    const std::vector<UICheckBox*>& GetBoxes() const { return m_boxes; }

private:
    void SendJobs();

    std::vector<UICheckBox*> m_boxes;
    UIWindowRect* m_rect = nullptr;
};
