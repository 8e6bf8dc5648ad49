// The route guide: the world's navigation tables, the route search across warps and
// scrolls, the guidance that follows the player from map to map, the guide drawn on the
// ground, the destination preview and the destination search with its result list.
// One global object; the navigation windows read its fields directly.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/win_types.h"
#include "ui/windows/hud/navi_object.h"
#include "world/path_finder.h"
#include "world/path_info.h"

class C3dAttr;
class C3dGround;
class C3dMatrix;
class CActRes;
class CGameMode;
class CLuaHost;
class CSprRes;
class CTexture;
class UIWindow;

// One text row of the destination preview.
struct SNaviInfoLine {
    int style = 0;
    int x = 0;
    int y = 0;
    std::string text;
    DWORD textColor = 0;
    DWORD secondColor = 0;
};

class CNaviMgr {
public:
    // The x of StartGuideToPosition that stands for a whole map.
    static constexpr int kWholeMap = 1000;
    static constexpr int kIdleCost = 50000;
    static constexpr int kPictureSize = 126;
    static constexpr int kFieldMapKind = 5001;
    static constexpr int kScrollPictureKind = 5004;

    struct QueueEntry {
        int parent;
        CNavi_Link* link;
        int cost;
    };
    using LinkDist = std::pair<CNavi_Link*, int>;

    CNaviMgr();
    ~CNaviMgr();
    CNaviMgr(const CNaviMgr&) = delete;
    CNaviMgr& operator=(const CNaviMgr&) = delete;

    // Tables.
    bool LoadTables(CLuaHost* host);
    void ClearTables();
    void ResetSearch();
    bool AddMap(CNavi_ObjectList* record);
    bool AddScrollLink(CNavi_Link* link);
    CNavi_ObjectList* FindMap(const std::string& name) const;
    CNavi_Link* FindScrollLink(int key, bool byId) const;
    CNavi_ObjectList* GetCurrentMap();
    int GetMapCount() const { return static_cast<int>(maps.size()); }
    void LoadArrowTextureNames();

    // Guidance.
    bool StartGuide(const std::string& mapName, int kind, int options, bool noWindowFlag, int x, int y, int jobId);
    bool StartGuideToPosition(const std::string& mapName, int x, int y);
    int TargetFromSelection();
    int ComputeGuide(int x, int y);
    int UpdateGuide();
    void ReportGuideResult(int code, int mode);
    int OnPlayerCell(int x, int y);
    void OnMapEnter();
    void OnLeaveWorld();
    void Reset(bool clearResults);
    void StopGuide();
    bool SetGuideMode(int mode);
    bool SetGoal(CNavi_ObjectList* map, int x, int y);
    bool SetGoalFromTarget(int x, int y);
    bool IsAtTarget(int x, int y);
    int CheckOnMapTarget(int x, int y);
    bool BuildStartSet();
    bool BuildGoalSet(int x, int y);
    bool CollectArrivingLinks(const CNavi_ObjectList* map, std::vector<CNavi_Link*>& out) const;
    int SearchRoute(std::vector<CNavi_Link*>& out, bool goalIsMap, bool permit202to204, bool scrolls, bool permit205,
                    int variant);
    bool ChooseRouteStep(CNavi_ObjectList* map, int px, int py);
    bool FindCellPath(int sx, int sy, int gx, int gy, bool forDisplay);
    bool UseWorldAttr();
    // The world is going: nothing of it may be kept (its grid, its ground).
    void ForgetWorld();
    void OnArrived();
    // Whether a link of that type may enter the route search under the options.
    bool IsLinkAllowed(int type, bool permit202to204, bool permit205, int variant) const;

    SNaviSearchResult GetTarget() const { return target; }
    SNaviSearchResult GetSelected() const { return selected; }
    std::string GetSelectedMapName() const;
    CNavi_Link* GetRouteLink(int index) const;
    int GetRouteLength() const { return static_cast<int>(route.size()); }
    int GetRouteCost() const { return routeCost; }
    int GetCurrentStep() const { return currentStep; }
    bool IsOnFinalLeg() const { return onFinalLeg; }
    CNavi_ObjectList* GetGoalMap() const { return goalMap; }

    // Display and preview.
    void DrawGuide(const C3dMatrix& view);
    bool LoadNpcSprite();
    bool BuildInfoLines();
    int AddWrappedInfoLines(int style, int x, int y, const std::string& text);
    bool SelectRouteStep(int step);
    SNaviSearchResult MakeStepSelection(int step);
    static std::pair<int, int> CellToPicturePixel(const CNavi_ObjectList* map, int x, int y, int size);
    std::pair<int, int> CellToPicturePixel(const std::string& mapName, int x, int y, int size) const;
    std::string GetStepText();
    std::string GetStepPosText();
    std::string GetStepMapTitle();
    std::string GetGoalLinkText();
    std::string GetGoalChatText();

    // Destination search and result lists.
    bool StartSearch(const std::string& query, int kind, bool noWindowFlag);
    bool RunSearch();
    bool SearchObjects(const std::string& query, int kindFilter, NaviResults& out);
    int ClassifyQuery(std::vector<std::string>& words) const;
    int GroupResults();
    int GroupResultsFlat();
    int FindGroupFor(int index) const;
    void ClearResults() { results.clear(); }
    SNaviSearchResult GetResult(int index) const;
    int GetResultCount() const { return static_cast<int>(results.size()); }
    std::pair<std::string, int> GetResultMapName(int index) const;
    int GetGroupMember(int column) const;
    bool SelectResult(int index);
    bool SelectFocusedResult();
    void ClearSelection();
    bool AddDestinationLine(const std::vector<std::string>& words);
    static std::pair<int, int> ParseCellPair(const std::string& text);
    // The cell of a saved-places line: "x/y", each part read as atoi reads it; (-1, -1)
    // for a part that is missing or lies outside 0 to 500.
    static std::pair<int, int> ParseDataCell(const std::string& text);
    static bool ParseRouteOptions(const std::string& text, bool& a, bool& b, bool& c);
    std::vector<BYTE> SerializeResults() const;
    bool LoadResultList(const BYTE* data, std::size_t size);

    // Replays: the guide's state as the recording's navigation block, its byte forms, and
    // the guide calls written as navigation events while recording.
    std::vector<BYTE> MakeReplaySnapshot() const;
    // The offset reached, or -1 for a block that does not start with its begin chunk.
    int RestoreReplaySnapshot(const BYTE* bytes, std::size_t size);
    int RestoreReplaySnapshot(const std::vector<BYTE>& bytes) {
        return RestoreReplaySnapshot(bytes.data(), bytes.size());
    }
    static std::vector<BYTE> WriteEntryBytes(const SNaviSearchResult& entry);
    static std::vector<BYTE> WriteObjectBytes(const CNavi_Object& object);
    static std::vector<BYTE> WriteLinkBytes(const CNavi_Link& link);
    SNaviSearchResult ReadEntryBytes(const BYTE* bytes, std::size_t size) const;
    CNavi_Object* ReadObjectBytes(const BYTE* bytes, std::size_t size) const;
    CNavi_Link* ReadLinkBytes(const BYTE* bytes, std::size_t size) const;
    // The bytes written (54 and 44), or 0 when no replay is recorded.
    int RecordStartGuide(const std::string& mapName, int kind, int options, bool noWindowFlag, int x, int y, int jobId);
    int RecordStartGuideToPosition(const std::string& mapName, int x, int y);

    // The names the other windows and the packet handlers use.
    bool SetTargetName(const std::string& query, int kind, bool noWindowFlag) {
        return StartSearch(query, kind, noWindowFlag);
    }
    bool SetSearchTarget(const std::string& query, int kind, bool noWindowFlag) {
        return StartSearch(query, kind, noWindowFlag);
    }
    bool Search() { return RunSearch(); }
    int SetGuideFromTarget() { return TargetFromSelection(); }
    int FindRouteTo(int x, int y) { return ComputeGuide(x, y); }
    void ReportError(int code, int mode) { ReportGuideResult(code, mode); }
    bool SetViewKind(int mode) { return SetGuideMode(mode); }
    void ClearRoute() { StopGuide(); }
    bool SetTargetFromStep(int step) { return SelectRouteStep(step); }
    bool SelectResultAt(int step) { return SelectRouteStep(step); }
    bool SelectCurrentResult() { return SelectFocusedResult(); }
    bool AddDataLine(const std::vector<std::string>& words) { return AddDestinationLine(words); }
    int GroupResultsSingly() { return GroupResultsFlat(); }
    std::pair<int, int> MapToImage(const std::string& mapName, int x, int y, int size) const {
        return CellToPicturePixel(mapName, x, y, size);
    }
    void BuildRoadIconNames() { LoadArrowTextureNames(); }

    // The route's steps and its destination, as the route list shows them.
    int GetRouteStepCount() const { return GetRouteLength(); }
    CNavi_Link* GetRouteStep(int index) const { return GetRouteLink(index); }
    CNavi_ObjectList* GetDestinationMap() const { return goalMap; }
    // The destination cell; x 0 or less for a whole map.
    std::pair<int, int> GetDestinationCell() const { return {goalX, goalY}; }

    // Fields, in the order of the route guide's record.
    std::vector<CNavi_ObjectList*> maps;
    std::vector<CNavi_Link*> scrollLinks;
    CNavi_ObjectList* goalMap = nullptr;
    int goalX = 0;
    int goalY = 0;
    int bestCost = kIdleCost;
    std::vector<QueueEntry> queue;
    std::vector<LinkDist> startSet;
    std::vector<LinkDist> goalSet;
    CPathFinder pathFinder{true};
    NaviResults results;
    SNaviSearchResult selected;
    SNaviSearchResult target;
    int routeCost = 0;
    std::vector<CNavi_Link*> route;
    bool onFinalLeg = false;
    int currentStep = -1;
    CPathInfo cellPath;
    bool pathShown = false;
    std::string arrowTextures[8];
    C3dGround* groundDrawer = nullptr;
    CNavi_ObjectList* currentMap = nullptr;
    bool noWindow = false;
    int reserved1 = -1;
    int reserved2 = -1;
    bool windowFlag = false;
    int guideMode = 0;
    int guideStarted = 0;
    int searchKind = 0;
    std::string label;
    bool permitLinks202to204 = false;
    bool useScrolls = false;
    bool permitLinks205 = false;
    int routeVariant = 0;
    int previewKind = 0;
    CTexture* previewPicture = nullptr;
    int previewMarkX = -1;
    int previewMarkY = -1;
    std::vector<std::pair<int, int>> pathPixels;
    CActRes* previewAct = nullptr;
    CSprRes* previewSprite = nullptr;
    std::vector<SNaviInfoLine> infoLines;
    bool markerShown = false;
    std::vector<std::vector<int>> groups;
    int currentGroup = -1;
    int focusedMember = -1;
    int arrowSet = 1;
    std::string routeTexts[5];
    // The navigation window's page: 0 search, 1 route, 2 map.
    int windowPage = 0;

private:
    void RestoreChunk(WORD tag, const BYTE* data, DWORD length);
    // The record of the map the player is on: by name, else by the name's alias.
    CNavi_ObjectList* PlayerMap() const;
    CNavi_ObjectList* FindMapOrAlias(const std::string& name) const;
    void ClearMarks();
    // Drops the grid loaded for a cell destination.
    void ReleaseGoalGrid();
    void ShowChatLine(const std::string& text) const;
    void ShowBox(const std::string& text) const;
    void OpenNavigationWindow() const;
    void RefreshNavigationList() const;
    void DrawPathArrows(const C3dMatrix& view, CGameMode& mode);
    void DrawMarker(const C3dMatrix& view, CGameMode& mode);
    void LoadPreviewSprite(int kind, int jobId);
    void LoadPreviewPicture(int code, const std::string& name, const CNavi_ObjectList* markMap, int markX, int markY);

    C3dAttr* goalGrid = nullptr;
    int markerFrame = 1;
    DWORD markerTime = 0;
};

extern CNaviMgr g_naviMgr;

// The message text of a guide result code; "NoMsg." for a code without one.
const char* NaviResultText(int code);
// The player's cell from the game mode; false without one.
bool NaviGetPlayerCell(int& x, int& y);
// The map name of the running game mode's world, without its extension; empty without one.
std::string NaviPlayerMapName();
// The game mode when one runs.
CGameMode* NaviGameMode();

// The guide flags of a link's route code: a hundreds digit 1, a tens digit 2, a units digit 4.
int RouteCodeFlags(int code);
