// The mercenary's facts: name, level, the eight values, HP and SP gauges, the contract's
// expiry and its three counters; buttons to release the mercenary and to open its skills.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class UIBarGraphPlayer;
struct UIWindowRect;

// Game-mode requests of the mercenary window.
enum { MM_MERC_COMMAND = 187 };

class UIMerInfoWnd : public UIFrameWnd {
public:
    UIMerInfoWnd() = default;
    ~UIMerInfoWnd() override;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // Title message of a mercenary job.
    static int TitleMessage(int job);
    // The expiry as message 1260's time format gives it; empty when the time cannot be
    // turned into a local time.
    static std::string ExpiryText(std::int64_t seconds);
    UIWindowRect* GetBoundRect() const { return m_rect; }

private:
    // Takes, checks and applies an entry of the manager's layout; anything else is ignored.
    void Bind(UIWindowRect* rect);
    void Release();

    UIBitmapButton* m_releaseButton = nullptr;
    UIBitmapButton* m_skillButton = nullptr;
    UIBarGraphPlayer* m_hpGauge = nullptr;
    UIBarGraphPlayer* m_spGauge = nullptr;
    UIWindowRect* m_rect = nullptr;
};
