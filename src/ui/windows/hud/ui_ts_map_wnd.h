// The full-screen world map (window 140): the picture of one world with its maps and
// fields, a world selector, a details check box, the party's marks, the name and preview
// of the pointed map, a pop-up list of a dungeon's maps, and a search bar for the route
// guide while the navigation window is absent or minimised. The picture, the marks and
// the overlays are queued to the renderer every frame beneath the window's surface,
// which carries only the texts and outlines and is colour-keyed elsewhere.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/windows/hud/world_map_overlays.h"
#include "ui/windows/hud/world_view_data.h"

class CTexture;
class UIBitmapButton;
class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;

// A box on the screen; `valid` is 1 for every record made.
struct SMapWndRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t valid = 1;
};

class UITsMapWnd : public UIFrameWnd, public UIWindowHooks {
public:
    static constexpr int kDetailsCommand = 181;
    static constexpr int kNaviCommand = 189;
    static constexpr int kSearchCommand = 310;
    static constexpr int kTitleHeight = 17;
    static constexpr int kPreviewSize = 130;
    static constexpr int kPopupRowHeight = 16;
    static constexpr int kPopupMaxHeight = 160;
    static constexpr DWORD kTransparent = 0xFFFF00FF;
    static constexpr DWORD kOwnMapBox = 0x23AEE8;
    static constexpr DWORD kOtherMapBox = 0x7EE2F7;
    static constexpr DWORD kOwnNameColor = 0x8080F0;
    static constexpr DWORD kDisplayNameColor = 0x00D2FF;

    UITsMapWnd();
    ~UITsMapWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // What the route guide and the window manager ask of the world map.
    void ShowSelectedMap() override { RefreshTargetMark(); }
    void ShowSearchMarks() override { RefreshSearchMarks(); }
    void ShowNaviRoute() override { RefreshRouteMarks(); }
    void DrawOverlay() override { Render(); }

    void PlaceNaviControls();
    void BuildPartyMarks();
    bool ResolveMarkMap(SWorldViewMark& mark) const;
    void AddNameToPartyMark(SWorldViewMark& mark, const std::string& name);
    void ResetPartyMarks();
    void UpdateHoveredParty(int x, int y);
    void UpdateHoveredMap(int x, int y);
    bool BuildFieldPopup(int x, int y);
    void RefreshRouteMarks();
    void RefreshTargetMark();
    void RefreshSearchMarks();
    // The other names of the same operations.

    // Surface drawing.
    static int CenterTextX(const std::string& text, int size, int x1, int x2, bool bold = false);
    void DrawFieldNames();
    void DrawDetails();
    void DrawPartyMapBoxes();
    void DrawPartyNamesPopup();
    void DrawHoverInfo();
    void DrawStopLabel(const SWorldMapStop& stop, bool skipHovered);

    // The render pass, queued beneath the surface.
    void Render();
    void RenderSearchMarks();
    void RenderRouteMarks();
    void RenderTarget();
    void RenderPartyFaces();
    void RenderDungeonMarkers();
    void RenderHoverOverlays();
    void DrawMoveArrow(float sx, float sy, float ex, float ey, const SWorldViewRect& startRect,
                       const SWorldViewRect& endRect, int bodyWidth, const char* bodyBitmap, int headSize,
                       const char* headBitmap, float progress, DWORD colour);
    void DrawFlightTrail(float ax, float ay, float bx, float by, float dash, float width, const char* trailBitmap,
                         float iconSize, const char* iconBitmap, float progress, DWORD iconColour, float offset);

    // State read by the overlays and the tests.
    const SWorldViewMark* GetHoverMark() const { return m_hoverMark.get(); }
    const SWorldViewMark* GetHoveredParty() const { return m_hoveredParty; }
    const std::list<SWorldViewMark>& GetPartyMarks() const { return m_partyMarks; }
    const SMapWndRect* GetPopupRect() const { return m_popupRect.get(); }
    const SMapWndRect* GetPreviewRect() const { return m_previewRect.get(); }
    CTexture* GetPreviewTexture() const { return m_previewTexture; }
    const std::vector<std::string>& GetPopupTexts() const { return m_popupTexts; }
    bool GetDetails() const { return m_details; }
    void SetClearRect(const SWorldViewRect& rect) { m_clearRect = rect; }
    const SWorldViewRect& GetClearRect() const { return m_clearRect; }
    UIComboBoxDefWnd* GetSelector() const { return m_selector; }
    UICheckBox* GetDetailsBox() const { return m_detailsBox; }
    UIBitmapButton* GetSearchButton() const { return m_searchButton; }
    UIBitmapButton* GetNaviButton() const { return m_naviButton; }
    UIEditCtrl* GetSearchEdit() const { return m_searchEdit; }
    const CKestaMoveMapServiceInfo& GetServiceOverlay() const { return m_kesta; }
    const CFlyingShipRouteInfo& GetFirstRoute() const { return m_route1; }
    const CFlyingShipRouteInfo& GetSecondRoute() const { return m_route2; }

private:
    void ToggleDetails();
    void OpenNavigation();
    void StartEditSearch();
    void PickPopupRow(std::intptr_t row);
    // A search for the map that opens the navigation window with its results.
    void StartMapSearch(std::string mapName);
    void OpenFieldPopup(int x, int y);
    void FreeHoverMark();
    void DrawTextShadowed(const std::string& text, int x, int y, int size, DWORD colour, DWORD shadow);

    std::list<SWorldViewMark> m_partyMarks;
    SWorldViewMark* m_hoveredParty = nullptr;
    std::unique_ptr<SWorldViewMark> m_hoverMark;
    std::unique_ptr<SMapWndRect> m_popupRect;
    std::unique_ptr<SMapWndRect> m_previewRect;
    CTexture* m_previewTexture = nullptr;
    bool m_details = false;
    std::uint32_t m_lastFrameTime = 0;
    bool m_firstFrame = true;
    CKestaMoveMapServiceInfo m_kesta;
    CFlyingShipRouteInfo m_route1;
    CFlyingShipRouteInfo m_route2;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_selectorHeight = 18;
    UIComboBoxDefWnd* m_selector = nullptr;
    UICheckBox* m_detailsBox = nullptr;
    std::vector<std::string> m_popupTexts;
    int m_clickedField = 0;
    UIBitmapButton* m_searchButton = nullptr;
    UIBitmapButton* m_naviButton = nullptr;
    UIEditCtrl* m_searchEdit = nullptr;
    SWorldViewRect m_clearRect;
};
