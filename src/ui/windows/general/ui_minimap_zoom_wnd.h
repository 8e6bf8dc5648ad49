// The button strip over the minimap: facility icons on or off, zoom in and out, the map
// window and the world map, the player's cell, and one button per facility of the map
// that the minimap places over the facility; a facility button starts the route guide.
#pragma once

#include <cstdint>
#include <map>

#include "ui/framework/ui_frame_wnd.h"

class UIBitmapButton;

class UIMinimapZoomWnd : public UIFrameWnd {
public:
    static constexpr int kFacilityIdBase = 1000;
    static constexpr float kMinZoom = 1.0f;
    static constexpr float kMaxZoom = 4.0f;

    UIMinimapZoomWnd();
    ~UIMinimapZoomWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // A click on the strip does not start a drag.
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The facility buttons by facility index.
    const std::map<int, UIBitmapButton*>& GetFacilityButtons() const { return m_facilityButtons; }

    // One zoom step in or out, kept within 1 and 4.
    static float ZoomIn(float zoom);
    static float ZoomOut(float zoom);

private:
    void AddFacilityButtons();
    void ShowAllFacilities(bool show);
    void ShowFacility(int index, bool show, int screenX, int screenY);
    void StartFacilityGuide(int index);
    void ToggleMapWindow();

    std::map<int, UIBitmapButton*> m_facilityButtons;
};
