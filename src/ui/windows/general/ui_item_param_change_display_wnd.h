// The equipment parameter preview: the two parameters the worn equipment adds up to, what
// they would become with a candidate item in place of the worn one, and a marker for up,
// equal or down.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"

struct UIWindowRect;

class UIItemParamChangeDisplayWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 34;
    static constexpr int kMsgCandidate = 64;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void SumEquippedParams();
    // The first worn item (places 0 to 7) that takes a place of the location.
    SItemRecord GetEquippedAt(std::uint32_t location) const;
    void Recompute();

    int GetWornA() const { return m_wornA; }
    int GetWornB() const { return m_wornB; }
    int GetNewA() const { return m_newA; }
    int GetNewB() const { return m_newB; }
    int GetItemA() const { return m_itemA; }
    int GetItemB() const { return m_itemB; }
    const std::string& GetCandidate() const { return m_candidate; }

private:
    void BindRect(UIWindowRect* rect);
    void DrawMarker(int x, int worn, int now);

    int m_wornA = 0;
    int m_wornB = 0;
    int m_newA = 0;
    int m_newB = 0;
    int m_itemA = 0;
    int m_itemB = 0;
    int m_replacedA = 0;
    int m_replacedB = 0;
    std::string m_candidate = "512";
    std::intptr_t m_callerValue = 0;
    UIWindowRect* m_rect = nullptr;
};
