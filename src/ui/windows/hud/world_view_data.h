// The world map's tables: the worlds with their pictures, the fields and maps drawn on
// them, the display settings of the map's overlays (all from the world-view data
// scripts), and the three mark lists the route guide fills (its target, the route and the
// search results). One global object; rectangles are scaled to the screen once.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

class CLuaHost;
class CTexture;

// x1, y1, x2, y2; a point is inside only strictly between the edges.
struct SWorldViewRect {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;

    bool Contains(int x, int y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
    bool operator==(const SWorldViewRect& other) const = default;
    float CenterX() const { return static_cast<float>(x1) + static_cast<float>(x2 - x1) * 0.5f; }
    float CenterY() const { return static_cast<float>(y1) + static_cast<float>(y2 - y1) * 0.5f; }
};

struct SWorldViewMap {
    SWorldViewRect rect;
    std::int32_t value = 0;
    std::string name;
    std::string firstText;
    std::string secondText;
};

struct SWorldViewField {
    // Fields numbered from here on are areas; below it dungeon markers.
    static constexpr int kAreaId = 100;

    std::string name;
    std::string text;
    std::int32_t id = 0;
    SWorldViewRect rect;
    std::int32_t value = 0;
    std::vector<SWorldViewMap*> maps;

    SWorldViewMap* FindMapAt(int x, int y) const;
    SWorldViewMap* FindMapByName(const std::string& name) const;
    bool IsArea() const { return id >= kAreaId; }
};

struct SWorldViewWorld {
    std::string name;
    std::string picture;
    CTexture* texture = nullptr;
    std::vector<SWorldViewField*> fields;

    ~SWorldViewWorld();

    bool LoadTexture();
    void Draw(int x, int y, int w, int h);
    SWorldViewField* FindField(int id) const;
    SWorldViewMap* FindMapByName(const std::string& name) const;
    SWorldViewMap* FindMapAndField(int& fieldIndex, const std::string& name) const;
    SWorldViewField* FindFieldAt(int& index, int x, int y) const;
    SWorldViewField* FindDungeonFieldAt(int& index, int x, int y) const;
    SWorldViewMap* FindMapAt(int& fieldIndex, int x, int y) const;
    // Files the map under its field, making the field on first use; takes the map.
    void AddMap(int fieldId, SWorldViewMap* map);
};

struct SWorldViewMark {
    std::int32_t worldIndex = 0;
    std::int32_t fieldNumber = 0;
    std::int32_t count = 0;
    SWorldViewRect fieldRect;
    std::int32_t fieldValue = 0;
    std::string mapName;
    SWorldViewRect mapRect;
    std::int32_t mapValue = 0;
    std::list<std::string> names;
};

// Whether the map-name table knows the map.
bool HasMapDisplayName(const std::string& name);
// The file name of the map the game mode shows ("name.rsw"); empty without a game mode.
std::string WorldViewCurrentMapName();

class CWorldViewData {
public:
    static constexpr int kSearchKinds = 16;
    static constexpr int kClasses = 4;
    // A search count at or above this carries the "non-player character here" flag.
    static constexpr int kNpcFlag = 10000;
    static constexpr int kLastLine = 400;

    CWorldViewData();
    ~CWorldViewData();
    CWorldViewData(const CWorldViewData&) = delete;
    CWorldViewData& operator=(const CWorldViewData&) = delete;

    // Everything back to the state after construction.
    void Reset();

    void LoadWorldViewData(CLuaHost* host);
    void PrepareForScreen();
    void ScaleToScreen();

    void DrawCurrentWorld(int x, int y, int w, int h);
    // Null when the current index names no world.
    SWorldViewWorld* GetCurrentWorld() const;
    int SelectWorldOfCurrentMap();
    int FindWorldOfCurrentMap() const;
    int GetWorldCount() const { return static_cast<int>(m_worlds.size()); }
    SWorldViewWorld* GetWorld(int index) const;

    // Marks.
    void ClearTarget();
    bool SetTarget(const char* mapName);
    bool AddRouteMap(const char* mapName);
    void ClearRouteMaps() { m_routeList.clear(); }
    const SWorldViewMark* FindRouteMap(const std::string& name) const;
    int GetRouteMarkCount() const { return static_cast<int>(m_routeList.size()); }
    const SWorldViewMark* GetRouteMark(int index, bool currentWorldOnly) const;
    const SWorldViewRect* GetRouteMarkRect(int index, bool currentWorldOnly) const;
    bool AddSearchMap(const char* mapName, int count);
    void ClearSearchMaps() { m_searchList.clear(); }
    const SWorldViewMark* FindSearchMap(const std::string& name) const;
    int GetSearchMarkCount() const { return static_cast<int>(m_searchList.size()); }
    const SWorldViewRect* GetSearchMarkRect(int& grade, int index, bool currentWorldOnly) const;
    const SWorldViewMark& GetTarget() const { return m_target; }

    // The grade of a search count (0 to 5, 10 to 15 with the flag) over a starting grade.
    static int GradeOfCount(int count, int grade);

    std::vector<SWorldViewMark> m_routeList;
    std::vector<SWorldViewMark> m_searchList;
    SWorldViewMark m_target;
    std::int32_t m_curWorld = 0;
    std::int32_t m_resolutionClass = 0;
    std::vector<SWorldViewWorld*> m_worlds;
    DWORD m_dungeonColor = 0;
    DWORD m_dungeonWhiteColor = 0;
    DWORD m_dungeonFontColor = 0xFFFFFFFF;
    DWORD m_dungeonShadowColor = 0xFF000000;
    int m_dungeonFontSize[kClasses] = {10, 10, 10, 10};
    DWORD m_dungeonSelectRGB = 0xFFFFFFFF;
    DWORD m_dungeonSelectBGR = 0xFFFFFFFF;
    DWORD m_mobColor = 0xFFFFFFFF;
    DWORD m_mobOutlineColor = 0xFF000000;
    int m_mobFontSize[kClasses] = {10, 10, 10, 10};
    DWORD m_mobLvColor = 0xFFFFFFFF;
    DWORD m_mobLvOutlineColor = 0xFF000000;
    int m_mobLvFontSize[kClasses] = {10, 10, 10, 10};
    DWORD m_boxLineColor = 0x282828;
    DWORD m_searchColors[kSearchKinds] = {};
    std::string m_searchBitmaps[kSearchKinds];
    DWORD m_runColor = 0;
    DWORD m_runFontColor[2] = {0xFF000000, 0};
    int m_runFontSize[kClasses] = {10, 10, 10, 10};
    DWORD m_selectBoxColor = 0;

    int DungeonFontSize() const { return m_dungeonFontSize[ClassIndex()]; }
    int MobFontSize() const { return m_mobFontSize[ClassIndex()]; }
    int MobLvFontSize() const { return m_mobLvFontSize[ClassIndex()]; }

private:
    int ClassIndex() const { return m_resolutionClass >= 0 && m_resolutionClass < kClasses ? m_resolutionClass : 0; }
    void DeleteWorlds();
    void SetDefaults();
    // The first map of that name in an area field, worlds in order, as a mark.
    bool MakeAreaMark(const char* mapName, SWorldViewMark& mark) const;
    const SWorldViewMark* MarkInList(const std::vector<SWorldViewMark>& list, int index, bool currentWorldOnly) const;
    void ReadMapTable(CLuaHost& host, SWorldViewWorld& world, const std::string& table, int line);
    void ReadFieldTable(CLuaHost& host, SWorldViewWorld& world, const std::string& table, int line);
    void ReadSettings(CLuaHost& host);
    void ReadSearchColors(CLuaHost& host);
};

extern CWorldViewData g_worldViewData;
