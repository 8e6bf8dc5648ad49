// The route search across links and scrolls and the guidance that follows the player.
#include <algorithm>
#include <cstdlib>

#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/3d_attr.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"
#include "world/3d_ground15.h"
#include "world/world.h"

namespace {

constexpr DWORD kGuideColor = 0x62B0FF;
constexpr int kResultLine = 2315;
constexpr int kNoEntryText = 2300;
constexpr int kArrivedMsg = 2309;
constexpr int kNoRecordBoxMsg = 2293;
constexpr int kStepNameMsg = 2316;
constexpr int kWarpToMsg = 2317;
constexpr int kGateToMsg = 2318;
constexpr int kSpecialLinkMsg = 2319;
constexpr int kWalkLinkMsg = 2320;
constexpr std::size_t kResultBufferSize = 250;
// Measured per axis, so the player arrives anywhere in an 11 by 11 square of cells around the
// goal.
constexpr int kArrivalRange = 5;
// Caps the levels of SearchRoute. A link can be queued again on a deeper level, so with a goal
// that cannot be reached the queue need not run dry by itself.
constexpr int kMaxLevels = 100;
constexpr int kCellCentre = 8;

// The message of each result code.
struct ResultMessage {
    int code;
    int message;
};
// StartGuide goes by the sign: a code from 0 up starts the guide and a negative one refuses it, so
// a new code has to take the sign that fits.
constexpr ResultMessage kResultMessages[] = {
    {11, 2314},  {10, 2312},  {9, 2313},   {8, 2311},   {7, 2310},   {6, 2309},   {5, 2308},
    {4, 2307},   {3, 2306},   {2, 2305},   {1, 2304},   {0, 2303},   {-92, 2302}, {-93, 2301},
    {-94, 2300}, {-95, 2299}, {-96, 2298}, {-97, 2297}, {-98, 2296}, {-99, 2295}, {-100, 2294},
};

// Keeps at most size - 1 bytes, as a char buffer of that size would with its terminator: 250
// leaves 249. The size must be at least 1, because 0 - 1 wraps round to a huge length.
std::string Cut(std::string text, std::size_t size) {
    if (text.size() >= size) {
        text.resize(size - 1);
    }
    return text;
}

// A null window and a window without these hooks both come back as null, so callers need one check
// for the two cases.
UIWindowHooks* NaviHooks(UIWindow* window) { return dynamic_cast<UIWindowHooks*>(window); }

// The world map's marks: the selected map, the search marks and the route.
void ShowWorldMapMarks(bool withRoute) {
    UIWindowHooks* hooks = NaviHooks(g_windowMgr.GetWindow(WID_TSMAPWND));
    if (hooks == nullptr) {
        return;
    }
    hooks->ShowSelectedMap();
    hooks->ShowSearchMarks();
    if (withRoute) {
        hooks->ShowNaviRoute();
    }
}

} // namespace

// A code that is not in the table, such as -1, gives the fixed "NoMsg." text, so the result is
// never null by way of a failed lookup.
const char* NaviResultText(int code) {
    for (const ResultMessage& entry : kResultMessages) {
        if (entry.code == code) {
            return MsgStr(entry.message);
        }
    }
    return "NoMsg.";
}

void CNaviMgr::ShowChatLine(const std::string& text) const {
    // The text travels as a raw pointer inside an integer. Callers pass temporaries, so the
    // pointer is good only until SendMsg returns.
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), kGuideColor, 0, 0);
}

void CNaviMgr::ShowBox(const std::string& text) const {
    g_windowMgr.ShowMessageBox(text.c_str(), 0, 0, 0, 0, "message", 280, 120, 0);
}

void CNaviMgr::OpenNavigationWindow() const {
    if (UIWindow* navi = g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND)) {
        navi->SetShow(1);
    }
}

void CNaviMgr::RefreshNavigationList() const {
    // The cast also yields null when no such window is open, which makes a refresh without a
    // window do nothing.
    if (auto* navi = dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND))) {
        navi->RefreshSearchList();
    }
}

// What x, y and jobId mean depends on the kind: the goal cell for 0, the cell where the NPC is
// looked up for 2, the job of the monster for 3. Kind 1 takes the map alone. The target is stored
// first, ComputeGuide then works from it, and windows and the recording follow only when its code
// is not negative.
bool CNaviMgr::StartGuide(const std::string& mapName, int kind, int options, bool noWindowFlag, int x, int y,
                          int jobId) {
    if (kind > 4 || kind < 0 || mapName.empty()) {
        return false;
    }
    CNavi_ObjectList* map = FindMapOrAlias(mapName);
    if (map == nullptr) {
        return false;
    }
    SNaviSearchResult entry(kind, map, -1, -1, map->GetName());
    if (kind == 2 || kind == 3) {
        CNavi_Object* object = kind == 2 ? map->FindNpcAt(x, y) : map->FindMonsterByJob(jobId);
        if (object == nullptr) {
            ShowChatLine(Cut(FormatMsgText(MsgStr(kResultLine), {MsgStr(kNoEntryText)}), kResultBufferSize));
            return false;
        }
        entry.entry = object;
        entry.name = map->GetName() + " " + object->GetName();
    } else if (kind == 4) {
        // Kind 4 passes the range check above but cannot be guided to, so it is refused before
        // target is touched.
        return false;
    }
    target = entry;
    selected = target;
    label = entry.name;
    noWindow = noWindowFlag;
    // The options are a bit mask: 5, for example, is 1 + 4 and permits links 202 to 204 and 205
    // but leaves scrolls out.
    permitLinks202to204 = (options & 1) != 0;
    useScrolls = (options & 2) != 0;
    permitLinks205 = (options & 4) != 0;

    const int code = ComputeGuide(x, y);
    ReportGuideResult(code, 1);
    if (code < 0) {
        return false;
    }
    ShowWorldMapMarks(true);
    guideStarted = 1;
    UIWindow* navi = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND);
    if (navi != nullptr) {
        // A window that is already open overrides the caller's flag. OnArrived reads noWindow
        // later and then returns to mode 1 and refreshes the list instead of ending without a
        // window.
        noWindow = false;
    }
    if (!noWindow) {
        if (navi != nullptr) {
            RefreshNavigationList();
        } else {
            g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND);
        }
    }
    // Only a guide that started goes into a recording: a refused one has nothing to replay.
    RecordStartGuide(mapName, kind, options, noWindowFlag, x, y, jobId);
    return true;
}

// No route is computed here. The place becomes the selection and the navigation window is opened
// on it; target and route stay as they are.
bool CNaviMgr::StartGuideToPosition(const std::string& mapName, int x, int y) {
    CNavi_ObjectList* map = FindMap(mapName);
    if (map == nullptr) {
        return false;
    }
    // Recorded after the map lookup, so a name that matches no map leaves no entry.
    RecordStartGuideToPosition(mapName, x, y);
    // kWholeMap in x selects the map itself as kind 1, and y is then ignored. Any other x makes a
    // kind 0 entry with the cell in its name.
    if (x == kWholeMap) {
        selected = SNaviSearchResult(1, map, -1, -1, Cut(map->GetName(), 50));
    } else {
        selected = SNaviSearchResult(0, map, x, y, Cut(FormatMsgText("%s %d,%d", {map->GetName(), x, y}), 50));
    }
    guideStarted = 0;
    windowFlag = false;
    noWindow = false;
    // Mode 2 is a running guide, which goes on while the player looks at another place.
    if (guideMode != 2) {
        guideMode = 1;
    }
    LoadNpcSprite();
    OpenNavigationWindow();
    if (UIWindow* navi = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND)) {
        if (UIWindowHooks* hooks = NaviHooks(navi)) {
            hooks->RestartNaviFadeIn();
        }
        RefreshNavigationList();
        if (UIWindowHooks* hooks = NaviHooks(navi)) {
            hooks->RefreshNaviPreview();
        }
        navi->Invalidate();
    }
    ShowWorldMapMarks(false);
    return true;
}

// Copies the selection into target and returns 0. On a negative code target keeps its former
// value. Kind 6 has a code of its own, while other kinds outside 0 to 3 and a missing entry share
// -97.
int CNaviMgr::TargetFromSelection() {
    if (selected.kind == 6) {
        return -92;
    }
    if (selected.kind < 0 || selected.kind > 3 || selected.entry == nullptr) {
        return -97;
    }
    target = selected;
    return 0;
}

// Tries the cheapest answer first: already there, then a walk on the current map, then the search
// across links. The code that reaches the caller is normally that of UpdateGuide, which sets up
// the leg to show.
int CNaviMgr::ComputeGuide(int x, int y) {
    if (IsAtTarget(x, y)) {
        return 11;
    }
    // -99 means that walking on this map alone does not reach the target, so links have to be
    // searched.
    if (CheckOnMapTarget(x, y) == -99) {
        // The goal set comes first because for kind 0 it points pathFinder at the grid of the goal
        // map. BuildStartSet then switches back to the loaded world through UseWorldAttr, and its
        // distances must be measured there.
        if (!BuildGoalSet(x, y)) {
            return -97;
        }
        if (!BuildStartSet()) {
            return -98;
        }
        // For kinds 1 and 3 any link into the map ends the route. Kinds 0 and 2 also count the
        // walk from the arrival to the goal, taken from goalSet.
        const bool goalIsMap = target.kind != 0 && target.kind != 2;
        routeCost = SearchRoute(route, goalIsMap, permitLinks202to204, useScrolls, permitLinks205, routeVariant);
        // SearchRoute reports a missing route as cost 0.
        if (routeCost == 0) {
            return -96;
        }
    }
    return UpdateGuide();
}

// True within one cell on each axis: with the goal at 100,100 a player at 101,99 is there, one at
// 102,100 is not. Kind 0 uses the given cell and kind 2 the NPC's own position. Whole-map kinds
// are left to CheckOnMapTarget.
bool CNaviMgr::IsAtTarget(int x, int y) {
    if (target.entry == nullptr || (target.kind != 0 && target.kind != 2)) {
        return false;
    }
    const CNavi_ObjectList* map = target.EntryMap();
    int gx = x;
    int gy = y;
    if (target.kind == 2) {
        std::tie(gx, gy) = target.Object()->GetPosition();
    }
    int px = 0;
    int py = 0;
    if (map == nullptr || map != PlayerMap() || !NaviGetPlayerCell(px, py)) {
        return false;
    }
    return std::abs(px - gx) <= 1 && std::abs(py - gy) <= 1;
}

// Answers whether the target can be reached without leaving the map. Codes 9, 3 and 2 mean yes,
// and the goal is then set; -99 asks the caller for a route search; the other negative codes are
// failures of the input or the state.
int CNaviMgr::CheckOnMapTarget(int x, int y) {
    currentStep = -1;
    CNavi_ObjectList* playerMap = PlayerMap();
    if (playerMap == nullptr) {
        return -93;
    }
    if (target.entry == nullptr) {
        return -97;
    }
    CNavi_ObjectList* dest = nullptr;
    int dx = x;
    int dy = y;
    switch (target.kind) {
    case 0:
        if (x < 0 || y < 0) {
            return -97;
        }
        dest = const_cast<CNavi_ObjectList*>(target.Map());
        break;
    case 1:
    case 3: {
        // A whole map the player already stands on is reached: it becomes the goal.
        CNavi_ObjectList* map = const_cast<CNavi_ObjectList*>(target.EntryMap());
        if (map != playerMap) {
            return -99;
        }
        SetGoal(map, -1, -1);
        return target.kind == 1 ? 3 : 2;
    }
    case 2:
        dest = target.Object()->GetMap();
        std::tie(dx, dy) = target.Object()->GetPosition();
        break;
    default: return -97;
    }
    if (dest != playerMap) {
        return -99;
    }
    if (NaviGameMode() == nullptr) {
        return -95;
    }
    // pathFinder may still hold the goal grid of an earlier search, so the world's grid is put
    // back before the walk is tested.
    UseWorldAttr();
    int px = 0;
    int py = 0;
    NaviGetPlayerCell(px, py);
    // A trial that leaves the drawn path alone. UpdateGuide finds the path again with forDisplay
    // set.
    if (!FindCellPath(px, py, dx, dy, false)) {
        return -99;
    }
    SetGoal(dest, dx, dy);
    pathShown = true;
    onFinalLeg = true;
    markerShown = true;
    guideMode = 2;
    return 9;
}

// Fills startSet with the links of the player's map that can be walked to, each with its path
// length in cells: a path of 30 cells gives the pair link, 30. Links without a path are left out,
// and the result is false if none remain.
bool CNaviMgr::BuildStartSet() {
    CNavi_ObjectList* playerMap = PlayerMap();
    if (playerMap == nullptr) {
        ShowBox(MsgStr(kNoRecordBoxMsg));
        return false;
    }
    if (playerMap->LinkCount() == 0 || NaviGameMode() == nullptr) {
        return false;
    }
    UseWorldAttr();
    startSet.clear();
    int px = 0;
    int py = 0;
    NaviGetPlayerCell(px, py);
    for (CNavi_Link* link : playerMap->GetLinks()) {
        CPathInfo scratch;
        const auto [lx, ly] = link->GetPosition();
        if (pathFinder.FindPath(1, px, py, kCellCentre, kCellCentre, lx, ly, 10, scratch)) {
            startSet.emplace_back(link, static_cast<int>(scratch.GetCells().size()));
        }
        pathFinder.Reset();
    }
    return !startSet.empty();
}

// Fills goalSet with the links that end a route and the cost still to walk after each. An NPC
// brings stored distances, a whole map costs 0 after any arrival, and a cell has its walks
// measured on the goal map's own grid. The goal is set last, so a failure keeps the former one.
bool CNaviMgr::BuildGoalSet(int x, int y) {
    if (target.entry == nullptr) {
        return false;
    }
    goalSet.clear();
    CNavi_ObjectList* map = nullptr;
    int gx = -1;
    int gy = -1;
    switch (target.kind) {
    case 2: {
        CNavi_Object* npc = const_cast<CNavi_Object*>(target.Object());
        if (npc->DistCount() == 0) {
            return false;
        }
        goalSet.assign(npc->DistBegin(), npc->DistEnd());
        std::tie(gx, gy) = npc->GetPosition();
        return SetGoal(npc->GetMap(), gx, gy);
    }
    case 1:
    case 3: map = const_cast<CNavi_ObjectList*>(target.EntryMap()); break;
    case 0: {
        map = const_cast<CNavi_ObjectList*>(target.Map());
        gx = x;
        gy = y;
        // The player is usually on another map, so the goal map's cells are read from its .gat
        // file instead of from the loaded world.
        const std::string file = CResMgr::GetInstance().GetMapAlias(map->GetName().c_str()) + ".gat";
        ReleaseGoalGrid();
        auto* grid = new C3dAttr;
        // The order of the tests matters: the cell is looked up only in a grid that has loaded.
        // Until all three pass, the grid belongs to this block, which deletes it on failure.
        if (!CResMgr::GetInstance().IsExist(file) || !grid->Load(file.c_str()) || !grid->IsWalkableCell(gx, gy)) {
            delete grid;
            return false;
        }
        goalGrid = grid;
        pathFinder.SetAttr(goalGrid);
        break;
    }
    default: return false;
    }
    std::vector<CNavi_Link*> arriving;
    if (!CollectArrivingLinks(map, arriving)) {
        return false;
    }
    for (CNavi_Link* link : arriving) {
        if (target.kind != 0) {
            goalSet.emplace_back(link, 0);
            continue;
        }
        pathFinder.Reset();
        CPathInfo scratch;
        // The walk begins where the link puts the player down, not where the link itself stands.
        const auto [ax, ay] = link->GetDestPosition();
        if (pathFinder.FindPath(1, ax, ay, kCellCentre, kCellCentre, gx, gy, 10, scratch)) {
            goalSet.emplace_back(link, static_cast<int>(scratch.GetCells().size()));
        }
    }
    pathFinder.Reset();
    // Empty here when there are arrivals but none of them can walk to the cell, for example when
    // it lies in a closed-off part of the map.
    if (goalSet.empty()) {
        return false;
    }
    return SetGoal(map, gx, gy);
}

// Links are stored with the map they leave from, so finding those that lead into a map takes a
// pass over all records. Scroll links are kept in a list of their own and are added after them.
bool CNaviMgr::CollectArrivingLinks(const CNavi_ObjectList* map, std::vector<CNavi_Link*>& out) const {
    out.clear();
    for (CNavi_ObjectList* record : maps) {
        for (CNavi_Link* link : record->GetLinks()) {
            if (link->GetDestMap() == map) {
                out.push_back(link);
            }
        }
    }
    for (CNavi_Link* scroll : scrollLinks) {
        if (scroll->GetDestMap() == map) {
            out.push_back(scroll);
        }
    }
    return !out.empty();
}

// 202 and 203 exclude each other: variant 2 opens the first and variant 1 the second. With variant
// 0 neither is used, and of the three only 204 passes when permitted. Types outside 202 to 205 are
// not restricted.
bool CNaviMgr::IsLinkAllowed(int type, bool permit202to204, bool permit205, int variant) const {
    switch (type) {
    case 202: return permit202to204 && variant == 2;
    case 203: return permit202to204 && variant == 1;
    case 204: return permit202to204;
    case 205: return permit205;
    default: return true;
    }
}

// A breadth-first search in which one level is one more link taken. It stops at the first level
// that reaches the goal, so the number of links decides and cost only chooses within that level:
// two links costing 500 win over three costing 90. The route is written to out in walking order
// and its cost is returned, or 0 with an empty out.
int CNaviMgr::SearchRoute(std::vector<CNavi_Link*>& out, bool goalIsMap, bool permit202to204, bool scrolls,
                          bool permit205, int variant) {
    out.clear();
    queue.clear();
    if (scrolls) {
        for (CNavi_Link* scroll : scrollLinks) {
            scroll->SetSearchMark(1);
            // A scroll can be used from where the player stands, so it starts a route with a flat
            // cost of 1 and no parent.
            queue.push_back({-1, scroll, 1});
        }
    }
    for (const auto& [link, distance] : startSet) {
        if (IsLinkAllowed(link->GetType(), permit202to204, permit205, variant)) {
            link->SetSearchMark(1);
            queue.push_back({-1, link, distance});
        }
    }
    bestCost = kIdleCost;
    int best = -1;
    bool found = false;
    std::size_t next = 0;
    for (int level = 1; level < kMaxLevels; ++level) {
        // Entries pushed below belong to the next level, so the end of this one is fixed before
        // the loop.
        const std::size_t levelEnd = queue.size();
        for (; next < levelEnd; ++next) {
            // Copied rather than referenced, because the push_back below may move the queue's
            // storage.
            const QueueEntry entry = queue[next];
            if (entry.link->GetDestMap() == goalMap) {
                if (goalIsMap) {
                    found = true;
                    if (entry.cost < bestCost) {
                        bestCost = entry.cost;
                        best = static_cast<int>(next);
                    }
                } else {
                    auto it = std::find_if(goalSet.begin(), goalSet.end(),
                                           [&entry](const LinkDist& goal) { return goal.first == entry.link; });
                    if (it != goalSet.end()) {
                        found = true;
                        // Total cost is the way up to this link plus the walk from its arrival to
                        // the goal: 120 + 35 beats 100 + 60.
                        if (entry.cost + it->second < bestCost) {
                            bestCost = entry.cost + it->second;
                            best = static_cast<int>(next);
                        }
                    }
                }
            }
            // Once the goal is found nothing more is expanded, but the rest of the level is still
            // compared for a lower cost.
            if (found) {
                continue;
            }
            for (const auto& [exit, distance] : entry.link->GetExitDists()) {
                if (exit == nullptr || !IsLinkAllowed(exit->GetType(), permit202to204, permit205, variant)) {
                    continue;
                }
                // A mark of level + 1 means that the link already waits in the next level. It is
                // not queued twice there, and the first parent to reach it is kept.
                if (exit->GetSearchMark() == 0 || exit->GetSearchMark() <= level) {
                    exit->SetSearchMark(level + 1);
                    queue.push_back({static_cast<int>(next), exit, entry.cost + distance});
                }
            }
        }
        if (found || queue.size() == levelEnd) {
            break;
        }
    }
    int result = 0;
    if (found && best >= 0) {
        // Parents are indices into the queue, with -1 at a start. If entry 9 has parent 4 and 4
        // has parent 0, the links come out as 9, 4, 0 and are then reversed.
        for (int at = best; at >= 0; at = queue[static_cast<std::size_t>(at)].parent) {
            out.push_back(queue[static_cast<std::size_t>(at)].link);
        }
        std::reverse(out.begin(), out.end());
        result = bestCost;
    }
    bestCost = kIdleCost;
    queue.clear();
    // Marks left behind would hide links from the next search: a link still marked 5 would be
    // skipped on levels 1 to 4.
    ClearMarks();
    return result;
}

void CNaviMgr::ClearMarks() {
    for (CNavi_ObjectList* map : maps) {
        for (CNavi_Link* link : map->GetLinks()) {
            link->SetSearchMark(0);
        }
    }
}

// Works out the next leg from where the player stands now, so it serves both a new guide and a map
// change. Code 9 or 7 is the last walk to the goal, 8 or 6 the arrival on a whole map, 5 a link to
// walk to, 4 a scroll to use first and -96 no way on.
int CNaviMgr::UpdateGuide() {
    pathShown = false;
    onFinalLeg = false;
    markerShown = false;
    CNavi_ObjectList* playerMap = PlayerMap();
    if (playerMap == nullptr) {
        return -93;
    }
    int px = 0;
    int py = 0;
    NaviGetPlayerCell(px, py);
    const int code = -96;
    if (playerMap == goalMap) {
        // Kept in a local because OnArrived resets target before the code is chosen.
        const int kind = target.kind;
        if (kind != 0 && kind != 2) {
            OnArrived();
            return kind == 3 ? 8 : kind == 1 ? 6 : code;
        }
        // Without a walkable path the route is tried next, since parts of one map may be joined
        // only through other maps.
        if (FindCellPath(px, py, goalX, goalY, true)) {
            currentStep = -1;
            selected = target;
            LoadNpcSprite();
            pathShown = true;
            onFinalLeg = true;
            markerShown = true;
            guideMode = 2;
            return kind == 0 ? 9 : 7;
        }
    }
    if (!ChooseRouteStep(playerMap, px, py)) {
        return code;
    }
    guideMode = 2;
    return currentStep == 0 && route.front()->GetType() == CNavi_Link::kScrollType ? 4 : 5;
}

// Picks the link to walk to now, as a route may cross the same map more than once. A link whose
// predecessor lands exactly on the player's cell is preferred, then the first link, then the
// remaining ones from the end of the route. If links 1 and 3 start here and the player stands
// where link 2 arrives, link 3 is taken.
bool CNaviMgr::ChooseRouteStep(CNavi_ObjectList* map, int px, int py) {
    if (route.empty() || map == nullptr) {
        return false;
    }
    UseWorldAttr();
    auto startsOnMap = [map](const CNavi_Link* link) { return link->GetMap() == map; };
    // Each call overwrites cellPath and the drawn pixels. The tries end at the first success, so
    // what remains is the path to the chosen link.
    auto pathTo = [this, px, py](const CNavi_Link* link) {
        const auto [lx, ly] = link->GetPosition();
        return FindCellPath(px, py, lx, ly, true);
    };
    int chosen = -1;
    std::vector<int> candidates;
    for (int i = static_cast<int>(route.size()) - 1; i >= 1 && chosen < 0; --i) {
        const CNavi_Link* link = route[static_cast<std::size_t>(i)];
        if (!startsOnMap(link)) {
            continue;
        }
        if (route[static_cast<std::size_t>(i - 1)]->GetDestPosition() == std::make_pair(px, py)) {
            if (pathTo(link)) {
                chosen = i;
            }
        } else {
            candidates.push_back(i);
        }
    }
    if (chosen < 0 && startsOnMap(route.front()) && pathTo(route.front())) {
        chosen = 0;
    }
    for (std::size_t c = 0; chosen < 0 && c < candidates.size(); ++c) {
        if (pathTo(route[static_cast<std::size_t>(candidates[c])])) {
            chosen = candidates[c];
        }
    }
    if (chosen >= 0) {
        currentStep = chosen;
        SelectRouteStep(chosen);
        pathShown = true;
        return true;
    }
    pathShown = false;
    // A scroll needs no walk, so it is a valid first step even though no path can be shown.
    if (route.front()->GetType() == CNavi_Link::kScrollType) {
        currentStep = 0;
        SelectRouteStep(0);
        return true;
    }
    return false;
}

// Searches on whichever grid pathFinder holds at the moment and leaves the cells in cellPath,
// empty if there is no path. With forDisplay the picture pixels are rebuilt as well, so a failed
// search also wipes the old line from the window.
bool CNaviMgr::FindCellPath(int sx, int sy, int gx, int gy, bool forDisplay) {
    cellPath.GetCells().clear();
    cellPath.SetIndex(0);
    const bool found = pathFinder.FindPath(0, sx, sy, kCellCentre, kCellCentre, gx, gy, 1, cellPath);
    pathFinder.Reset();
    if (!found) {
        cellPath.GetCells().clear();
    }
    if (forDisplay) {
        pathPixels.clear();
        const CNavi_ObjectList* playerMap = found ? PlayerMap() : nullptr;
        if (playerMap != nullptr) {
            for (const CPathCell& cell : cellPath.GetCells()) {
                const auto pixel = CellToPicturePixel(playerMap, cell.x, cell.y, kPictureSize);
                // Neighbouring cells can fall on the same picture pixel. Each pixel is kept once,
                // in the order of the walk.
                if (std::find(pathPixels.begin(), pathPixels.end(), pixel) == pathPixels.end()) {
                    pathPixels.push_back(pixel);
                }
            }
        }
        if (UIWindow* navi = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND)) {
            navi->Invalidate();
        }
    }
    return found;
}

// Without a loaded world it returns false and changes nothing. Otherwise the goal grid is given up
// and pathFinder moves to the world's grid, so distances on the goal map must be measured before
// this call.
bool CNaviMgr::UseWorldAttr() {
    CGameMode* mode = NaviGameMode();
    CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
    if (world == nullptr || world->attr == nullptr) {
        return false;
    }
    groundDrawer = world->ground;
    ReleaseGoalGrid();
    pathFinder.SetAttr(world->attr);
    return true;
}

void CNaviMgr::ForgetWorld() {
    // The world's grid goes away with the world and must not stay in pathFinder. The goal grid was
    // loaded separately and may stay.
    if (pathFinder.GetAttr() != goalGrid) {
        pathFinder.SetAttr(nullptr);
    }
    groundDrawer = nullptr;
}

int CNaviMgr::OnPlayerCell(int x, int y) {
    if (guideMode != 2) {
        return 0;
    }
    if (UIWindow* navi = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND)) {
        navi->Invalidate();
    }
    // onFinalLeg keeps equal coordinates on a map along the way from counting as arrival. With the
    // goal at 150,80 the cell 145,85 arrives and 144,80 does not.
    if (onFinalLeg && std::abs(goalX - x) <= kArrivalRange && std::abs(goalY - y) <= kArrivalRange) {
        OnArrived();
        return 1;
    }
    return 0;
}

void CNaviMgr::OnArrived() {
    // Reset comes first because it sets guideMode to 0, which would undo the 1 set below. It
    // leaves noWindow alone, so the test that follows still sees the guide's setting.
    Reset(false);
    guideStarted = 0;
    if (!noWindow) {
        guideMode = 1;
        RefreshNavigationList();
    }
    ShowChatLine(MsgStr(kArrivedMsg));
}

void CNaviMgr::OnMapEnter() {
    if (guideMode == 1) {
        LoadNpcSprite();
        OpenNavigationWindow();
    } else if (guideMode == 2) {
        // For kinds 1 and 3, entering the goal map is the arrival itself, and UpdateGuide then
        // ends the guide.
        ReportGuideResult(UpdateGuide(), 1);
        if (!noWindow) {
            OpenNavigationWindow();
        }
    }
}

void CNaviMgr::OnLeaveWorld() {
    markerShown = false;
    ResetSearch();
    ForgetWorld();
}

// Returns to mode 0 with no target, selection, route or preview. Search results survive unless
// clearResults is set, and then both indices go to -1 along with the groups they point into.
// goalMap, noWindow and guideStarted are not touched, so callers handle those.
void CNaviMgr::Reset(bool clearResults) {
    if (clearResults) {
        groups.clear();
        currentGroup = -1;
        focusedMember = -1;
        results.clear();
    }
    target = SNaviSearchResult();
    selected = SNaviSearchResult();
    routeCost = 0;
    route.clear();
    onFinalLeg = false;
    currentStep = -1;
    cellPath.GetCells().clear();
    pathShown = false;
    groundDrawer = nullptr;
    guideMode = 0;
    searchKind = 0;
    label.clear();
    routeVariant = 0;
    previewKind = 0;
    previewPicture = nullptr;
    previewMarkX = -1;
    previewMarkY = -1;
    pathPixels.clear();
    previewSprite = nullptr;
    previewAct = nullptr;
    infoLines.clear();
}

// Drops the target and route but, unlike Reset, keeps the selection and the preview and falls back
// to mode 1, so the window can go on showing the chosen entry.
void CNaviMgr::StopGuide() {
    target = SNaviSearchResult();
    onFinalLeg = false;
    routeCost = 0;
    route.clear();
    currentStep = -1;
    cellPath.GetCells().clear();
    pathShown = false;
    groundDrawer = nullptr;
    pathPixels.clear();
    guideMode = 1;
}

bool CNaviMgr::SetGuideMode(int mode) {
    if (mode < 0 || mode > 2) {
        return false;
    }
    guideMode = mode;
    return true;
}

// A null map leaves the former goal in place. Coordinates of -1, -1 stand for a whole map without
// a cell.
bool CNaviMgr::SetGoal(CNavi_ObjectList* map, int x, int y) {
    if (map == nullptr) {
        return false;
    }
    goalMap = map;
    goalX = x;
    goalY = y;
    return true;
}

// The x and y passed in count only for kind 0; an NPC supplies its own position and the map kinds
// have none.
bool CNaviMgr::SetGoalFromTarget(int x, int y) {
    if (target.entry == nullptr) {
        return false;
    }
    switch (target.kind) {
    case 0: return SetGoal(const_cast<CNavi_ObjectList*>(target.Map()), x, y);
    case 2: {
        const auto [nx, ny] = target.Object()->GetPosition();
        return SetGoal(target.Object()->GetMap(), nx, ny);
    }
    case 1:
    case 3: return SetGoal(const_cast<CNavi_ObjectList*>(target.EntryMap()), -1, -1);
    default: return false;
    }
}

// Mode 1 writes to the chat, mode 2 opens a box and mode 0 does both. The details of the next link
// are added only in the chat and only for code 5, when currentStep names a link to walk to.
void CNaviMgr::ReportGuideResult(int code, int mode) {
    const std::string text = NaviResultText(code);
    if (mode == 0 || mode == 1) {
        ShowChatLine(Cut(FormatMsgText(MsgStr(kResultLine), {text}), kResultBufferSize));
        const CNavi_Link* step = code == 5 ? GetRouteLink(currentStep) : nullptr;
        if (step != nullptr) {
            const int type = step->GetType();
            const std::string dest = step->GetDestMap() != nullptr ? step->GetDestMap()->GetDisplayName() : "";
            // Types 201 to 205 get a line with the link's name and then one for their type. For
            // any other type the walking line stands alone.
            if (type >= 201 && type <= 205) {
                ShowChatLine(Cut(FormatMsgText(MsgStr(kStepNameMsg), {step->GetName()}), kResultBufferSize));
            }
            if (type == 201) {
                ShowChatLine(Cut(FormatMsgText(MsgStr(kWarpToMsg), {dest}), kResultBufferSize));
            } else if (type >= 202 && type <= 204) {
                ShowChatLine(Cut(FormatMsgText(MsgStr(kGateToMsg), {dest}), kResultBufferSize));
            } else if (type == 205) {
                ShowChatLine(MsgStr(kSpecialLinkMsg));
            } else {
                ShowChatLine(MsgStr(kWalkLinkMsg));
            }
        }
    }
    if (mode == 0 || mode == 2) {
        ShowBox(text);
    }
}

std::string CNaviMgr::GetSelectedMapName() const {
    const CNavi_ObjectList* map = selected.EntryMap();
    return map != nullptr ? map->GetName() : std::string();
}

// Out-of-range indices give null, so currentStep can be passed as it is even when it is -1.
CNavi_Link* CNaviMgr::GetRouteLink(int index) const {
    return index >= 0 && index < static_cast<int>(route.size()) ? route[static_cast<std::size_t>(index)] : nullptr;
}
