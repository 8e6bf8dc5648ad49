// The world map's animated overlays: arrows from a pointed teleport-service map to each
// map its service sends to, with the service sprite on the map's corner, and the two
// airship lines drawn with an airship travelling along them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"
#include "ui/windows/hud/world_view_data.h"

class UITsMapWnd;

// One map of an overlay, with its centre and size.
struct SWorldMapStop {
    std::string mapName;
    SWorldViewRect rect;
    std::int32_t value = 0;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float width = 0.0f;
    std::int32_t height = 0;
};

void MakeStopRecord(const std::string& name, const SWorldViewRect& rect, std::int32_t value, SWorldMapStop& out);
// The map of that name in the first world, as a stop; false when the first world lacks it.
bool FindStopInFirstWorld(const std::string& name, SWorldMapStop& out);

class CKestaMoveMapServiceInfo {
public:
    static constexpr DWORD kArrowColor = 0xAAFFFFFF;
    static constexpr int kBodyWidth = 10;
    static constexpr int kHeadSize = 20;
    static constexpr DWORD kSpritePeriod = 4000;

    // Empties the service tables and has the scripts fill them again.
    CKestaMoveMapServiceInfo();
    virtual ~CKestaMoveMapServiceInfo() = default;

    static bool IsServiceMap(const std::string& name);
    void Update(UITsMapWnd& window, float dt);
    void BuildDestinations(const std::string& name);
    void Render(UITsMapWnd& window);
    void DrawSprite(UITsMapWnd& window, int x, int y);

    const std::vector<SWorldMapStop>& GetDestinations() const { return m_destinations; }
    const SWorldMapStop& GetSource() const { return m_source; }
    const std::string& GetSourceName() const { return m_sourceName; }
    float GetProgress() const { return m_progress; }

private:
    std::vector<SWorldMapStop> m_destinations;
    SWorldMapStop m_source;
    std::string m_sourceName;
    float m_progress = 0.0f;
};

class CFlyingShipRouteInfo {
public:
    static constexpr float kSpeed = 200.0f;

    CFlyingShipRouteInfo(int kind, const std::string& lineBitmap, DWORD lineColor);
    virtual ~CFlyingShipRouteInfo() = default;

    bool IsRouteStop(const std::string& name) const;
    bool Update(const SWorldViewMark* hover);
    void SetRoute(const std::vector<std::string>& names);
    void Animate(UITsMapWnd& window, float dt);
    void Render(UITsMapWnd& window);

    const std::vector<SWorldMapStop>& GetStops() const { return m_stops; }
    int GetSegment() const { return m_segment; }
    float GetProgress() const { return m_progress; }
    float GetLength() const { return m_length; }
    int GetKind() const { return m_kind; }

private:
    std::vector<SWorldMapStop> m_stops;
    std::int32_t m_segment = 0;
    float m_progress = 0.0f;
    float m_length = 0.0f;
    float m_travelled = 0.0f;
    std::int32_t m_kind = 0;
    DWORD m_lineColor = 0;
    std::uint8_t m_animating = 0;
    std::uint8_t m_built = 0;
    std::string m_lineBitmap;
};
