// The battleground stand-by window: the queue the player waits in, the player total and
// the waiting figure, with a cancel button.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"

class UITextViewer;

class UIEntryQueueStandByWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 120;
    static constexpr int kTitleMsg = 2135;

    void LayoutSelf() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Keeps the three values and shows them as three lines.
    void SetInfo(const std::string& queueName, std::uint32_t playerTotal, std::uint32_t waitingFigure);

    const std::string& GetQueueName() const { return m_queueName; }
    std::uint32_t GetPlayerTotal() const { return m_playerTotal; }
    std::uint32_t GetWaitingFigure() const { return m_waitingFigure; }
    UITextViewer* GetViewer() const { return m_viewer; }

private:
    std::string m_queueName;
    std::uint32_t m_playerTotal = 0;
    std::uint32_t m_waitingFigure = 0;
    std::string m_lines[3];
    UITextViewer* m_viewer = nullptr;
};
