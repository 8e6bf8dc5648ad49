/*
 * Loads the world's navigation data from Lua query functions and keeps it as records that point to
 * each other: maps, the NPCs, monsters and links on them, and scroll links that have no source
 * map. LoadTables reads the maps first, because the later tables find their map by name, and reads
 * links before the distances that refer to them by id. The manager holds maps and scroll links as
 * raw pointers and deletes them in ClearTables, so pointers into them have to be dropped before
 * that. The free functions at the end take the player's map and cell from the running game mode
 * and split route codes into flags.
 */
#include "ui/windows/hud/navi_mgr.h"

#include <algorithm>
#include <optional>

#include "app/mode_mgr.h"
#include "foundation/lua_host.h"
#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/3d_attr.h"
#include "modes/game/game_mode.h"
#include "platform/win32/message_box.h"

// Built during static initialisation, so the constructor, with its Reset and its texture name
// formatting, runs before the program's normal start-up code.
CNaviMgr g_naviMgr;

namespace {

// Counts the terminator, so an error text keeps at most 259 bytes.
constexpr std::size_t kErrorBufferSize = 260;
constexpr const char* kErrorCaption = "Error";
constexpr const char* kPickErrorCaption = "Error queryNavi_PickNpc ";
// The bytes are Korean text in code page 949, written as escapes so that the encoding of the
// source file cannot change them. MessageBoxA reads them in the system's ANSI code page.
constexpr const char* kMapFailed = "Map \xB7\xE7\xBE\xC6 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 %d"; // Map 루아 읽기 실패 %d
constexpr const char* kNpcFailed = "Npc \xB7\xE7\xBE\xC6 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 %d"; // Npc 루아 읽기 실패 %d
// 몬스터 루아 읽기 실패 %d
constexpr const char* kMobFailed = "\xB8\xF3\xBD\xBA\xC5\xCD \xB7\xE7\xBE\xC6 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 %d";
constexpr const char* kLinkFailed =
    "Link \xB7\xE7\xBE\xC6 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 %d"; // Link 루아 읽기 실패 %d
constexpr const char* kPickFailed = "Failed to read Link lua %d";
// 워프 길 정보 읽기 실패 %d
constexpr const char* kDistanceFailed =
    "\xBF\xF6\xC7\xC1 \xB1\xE6 \xC1\xA4\xBA\xB8 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 %d";
// Npc 워프 길 정보 읽기 실패 %d
constexpr const char* kNpcDistanceFailed =
    "Npc \xBF\xF6\xC7\xC1 \xB1\xE6 \xC1\xA4\xBA\xB8 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 %d";
constexpr const char* kScrollFailed =
    "Scroll \xC1\xA4\xBA\xB8 \xC0\xD0\xB1\xE2 \xBD\xC7\xC6\xD0 %d"; // Scroll 정보 읽기 실패 %d
// 유저인터페이스\navigation_interface3\navi_grid%d_%d.tga
constexpr const char* kArrowTexture =
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\navigation_interface3\\navi_grid%d_%d.tga";
constexpr const char* kFirstMap = "carvane";
// An end mark sent as real text, which is different from an optional that holds no string. The
// loaders test for both.
constexpr const char* kEndTag = "NULL";
// The limits are exclusive and rows count from 1, so this one allows at most 9998 rows. They end
// the loop even if a script never signals its last row.
constexpr int kMapRowLimit = 9999;
constexpr int kObjectRowLimit = 99999;
constexpr int kPickRowLimit = 9999;
constexpr int kDistanceLimit = 999999;
// The distance queries use every third index: 1, 4, 7 and so on. The nested link and pass queries
// receive the same index as their map query.
constexpr int kDistanceStep = 3;
constexpr int kScrollLimit = 200;

// The box has no owner window and blocks until it is dismissed; loading then goes on with the next
// table.
void ShowLoadError(const char* format, int counter, const char* caption = kErrorCaption) {
    std::string text = FormatMsgText(format, {counter});
    if (text.size() >= kErrorBufferSize) {
        text.resize(kErrorBufferSize - 1);
    }
    MessageBoxA(nullptr, text.c_str(), caption, MB_OK);
}

using OptText = std::optional<std::string>;

} // namespace

CNaviMgr::CNaviMgr() {
    pathFinder.SetUseGridPool(true);
    Reset(true);
    LoadArrowTextureNames();
}

// Reset comes first, while the records that the guide's fields may point to still exist;
// ClearTables then deletes them.
CNaviMgr::~CNaviMgr() {
    Reset(true);
    currentMap = nullptr;
    ClearTables();
}

// Stores finished names, so a change of arrowSet shows only after another call. With set 1 the
// names run from navi_grid1_0.tga to navi_grid1_7.tga, and the last number is the direction by
// which DrawPathArrows picks one.
void CNaviMgr::LoadArrowTextureNames() {
    for (int i = 0; i < 8; ++i) {
        arrowTextures[i] = FormatMsgText(kArrowTexture, {arrowSet, i});
    }
}

// The sets and the queue only borrow their links, so clearing them deletes nothing. The route
// already found and its cost stay as they are.
void CNaviMgr::ResetSearch() {
    goalMap = nullptr;
    goalX = 0;
    goalY = 0;
    bestCost = kIdleCost;
    startSet.clear();
    goalSet.clear();
    queue.clear();
}

// Drops the goal and the search sets before deleting the records they point to. The route, the
// results and the selection are not touched here, which is why LoadTables and the destructor call
// Reset(true) beforehand.
void CNaviMgr::ClearTables() {
    ResetSearch();
    ReleaseGoalGrid();
    for (CNavi_Link* link : scrollLinks) {
        delete link;
    }
    scrollLinks.clear();
    for (CNavi_ObjectList* map : maps) {
        delete map;
    }
    maps.clear();
    currentMap = nullptr;
}

// The path finder must let go of the grid before the delete, or it would keep a dangling pointer.
// If it is working on another grid, that one stays attached. Setting goalGrid to null makes a
// second call harmless.
void CNaviMgr::ReleaseGoalGrid() {
    if (goalGrid == nullptr) {
        return;
    }
    if (pathFinder.GetAttr() == goalGrid) {
        pathFinder.SetAttr(nullptr);
    }
    delete goalGrid;
    goalGrid = nullptr;
}

// Takes over the record, which ClearTables later deletes. Names are not checked for duplicates:
// FindMap returns the first match, so a later record of the same name is stored but not found by
// name.
bool CNaviMgr::AddMap(CNavi_ObjectList* record) {
    if (record == nullptr) {
        return false;
    }
    maps.push_back(record);
    return true;
}

bool CNaviMgr::AddScrollLink(CNavi_Link* link) {
    if (link == nullptr) {
        return false;
    }
    scrollLinks.push_back(link);
    return true;
}

CNavi_ObjectList* CNaviMgr::FindMap(const std::string& name) const {
    for (CNavi_ObjectList* map : maps) {
        if (map->GetName() == name) {
            return map;
        }
    }
    return nullptr;
}

// The alias is looked up only when the name itself has no record, so a direct match wins.
CNavi_ObjectList* CNaviMgr::FindMapOrAlias(const std::string& name) const {
    if (CNavi_ObjectList* map = FindMap(name)) {
        return map;
    }
    return FindMap(CResMgr::GetInstance().GetMapAlias(name.c_str()));
}

// The key is either a script id or a position in scrollLinks. With three links the valid positions
// are 0 to 2; anything else gives null.
CNavi_Link* CNaviMgr::FindScrollLink(int key, bool byId) const {
    if (byId) {
        for (CNavi_Link* link : scrollLinks) {
            if (link->GetId() == key) {
                return link;
            }
        }
        return nullptr;
    }
    return key >= 0 && key < static_cast<int>(scrollLinks.size()) ? scrollLinks[static_cast<std::size_t>(key)]
                                                                  : nullptr;
}

// Keeps the last record and searches again only when the player's map name differs. Unlike
// PlayerMap it tries no alias, so a name known only by its alias gives null here.
CNavi_ObjectList* CNaviMgr::GetCurrentMap() {
    const std::string name = NaviPlayerMapName();
    if (currentMap == nullptr || currentMap->GetName() != name) {
        currentMap = FindMap(name);
    }
    return currentMap;
}

CNavi_ObjectList* CNaviMgr::PlayerMap() const { return FindMapOrAlias(NaviPlayerMapName()); }

// Returns true on every path. A failed row query shows a box and ends only its own table; the
// remaining tables are still read. In the call formats the letters before ">" are arguments and
// those after it are results, s for text and d for a number.
bool CNaviMgr::LoadTables(CLuaHost* host) {
    // Nothing may point into the records about to go.
    Reset(true);
    ResetSearch();
    currentMap = nullptr;
    ClearTables();
    // Without the navigation scripts there is nothing to read (and no table to complain of).
    if (host == nullptr || !host->IsGlobalFunction("queryNavi_MapInfo")) {
        return true;
    }

    for (int k = 1; k < kMapRowLimit; ++k) {
        OptText file;
        OptText display;
        int kind = 0;
        int width = 0;
        int height = 0;
        if (!host->CallFunction("queryNavi_MapInfo", "d>ssddd", k, &file, &display, &kind, &width, &height)) {
            ShowLoadError(kMapFailed, k);
            break;
        }
        // A row without a file name is the normal end of the table and shows no error.
        if (!file) {
            break;
        }
        // GetMapCount is read before the record is added, so the number passed equals its index in
        // maps: 0 for the first.
        AddMap(
            new CNavi_ObjectList(GetMapCount(), file->c_str(), display ? display->c_str() : "", width, height, kind));
    }

    // NPCs and monsters have the same row layout, so one loop body serves both and only the query,
    // the error text and the receiving list differ. For monsters the last two numbers are no cell:
    // BuildInfoLines reads them back as the level and a packed attribute value.
    for (int pass = 0; pass < 2; ++pass) {
        const char* function = pass == 0 ? "queryNavi_NpcInfo" : "queryNavi_MobInfo";
        for (int k = 1; k < kObjectRowLimit; ++k) {
            OptText mapName;
            OptText name;
            OptText sprite;
            int id = 0;
            int type = 0;
            int job = 0;
            int x = 0;
            int y = 0;
            if (!host->CallFunction(function, "d>sdddssdd", k, &mapName, &id, &type, &job, &name, &sprite, &x, &y)) {
                ShowLoadError(pass == 0 ? kNpcFailed : kMobFailed, k);
                break;
            }
            if (!mapName) {
                break;
            }
            CNavi_ObjectList* map = FindMap(*mapName);
            // An unknown map skips just this row; breaking here would lose all rows after it.
            if (map == nullptr) {
                continue;
            }
            auto* object = new CNavi_Object(type, job, name ? name->c_str() : nullptr,
                                            sprite ? sprite->c_str() : nullptr, x, y, map);
            object->SetId(id);
            if (pass == 0) {
                map->AddNpc(object);
            } else {
                map->AddMonster(object);
            }
        }
    }

    for (int k = 1; k < kObjectRowLimit; ++k) {
        OptText source;
        OptText name;
        OptText sprite;
        OptText dest;
        int id = 0;
        int type = 0;
        int job = 0;
        int x = 0;
        int y = 0;
        int dx = 0;
        int dy = 0;
        if (!host->CallFunction("queryNavi_LinkInfo", "d>sdddssddsdd", k, &source, &id, &type, &job, &name, &sprite, &x,
                                &y, &dest, &dx, &dy)) {
            ShowLoadError(kLinkFailed, k);
            break;
        }
        if (!source) {
            break;
        }
        CNavi_ObjectList* from = FindMap(*source);
        CNavi_ObjectList* to = dest ? FindMap(*dest) : nullptr;
        // A link needs records at both ends, so a row with an unknown or absent map is skipped.
        // The link is added to its source map only.
        if (from == nullptr || to == nullptr) {
            continue;
        }
        auto* link = new CNavi_Link(type, job, name ? name->c_str() : nullptr, sprite ? sprite->c_str() : nullptr, x, y,
                                    from, to, dx, dy);
        link->SetId(id);
        from->AddLink(link);
    }

    // Adds nine values to NPCs that already exist, matched by map and cell, so this has to follow
    // the NPC pass. Rows that match no NPC are ignored.
    for (int k = 1; k < kPickRowLimit; ++k) {
        OptText mapName;
        int x = 0;
        int y = 0;
        int v[CNavi_Object::kPickValueCount] = {};
        if (!host->CallFunction("queryNavi_PickNpc", "d>sddddddddddd", k, &mapName, &x, &y, &v[0], &v[1], &v[2], &v[3],
                                &v[4], &v[5], &v[6], &v[7], &v[8])) {
            ShowLoadError(kPickFailed, k, kPickErrorCaption);
            break;
        }
        if (!mapName) {
            break;
        }
        if (CNavi_ObjectList* map = FindMap(*mapName)) {
            if (CNavi_Object* npc = map->FindNpcAt(x, y)) {
                npc->SetPickValues(v);
            }
        }
    }

    for (int k = 1; k < kDistanceLimit; k += kDistanceStep) {
        OptText mapName;
        int count = 0;
        if (!host->CallFunction("queryNavi_Distance_Map", "d>sd", k, &mapName, &count)) {
            ShowLoadError(kDistanceFailed, k);
            break;
        }
        if (!mapName) {
            break;
        }
        CNavi_ObjectList* map = FindMap(*mapName);
        // For an unknown map the loop body does not run, but the outer loop still moves on to the
        // next block.
        for (int m = 1; map != nullptr && m <= count; ++m) {
            int linkId = 0;
            if (!host->CallFunction("queryNavi_Distance_Link", "dd>d", k, m, &linkId)) {
                break;
            }
            CNavi_Link* link = map->FindLink(linkId, true);
            // Has no upper limit of its own: it ends on a failed call, a missing tag or "NULL",
            // none of which shows a box.
            for (int p = 1; link != nullptr; ++p) {
                OptText tag;
                int otherId = 0;
                int distance = 0;
                if (!host->CallFunction("queryNavi_Distance_Pass", "ddd>sdd", k, m, p, &tag, &otherId, &distance) ||
                    !tag || *tag == kEndTag) {
                    break;
                }
                // "P" gives the distance to another link on the same map. "E" gives the distance
                // from the arrival point to a link on the destination map, so for a link from A to
                // B the id is looked up in B.
                if (*tag == "P") {
                    if (CNavi_Link* other = map->FindLink(otherId, true)) {
                        link->AddDist(other, distance);
                    }
                } else if (*tag == "E" && link->GetDestMap() != nullptr) {
                    if (CNavi_Link* other = link->GetDestMap()->FindLink(otherId, true)) {
                        link->AddExitDist(other, distance);
                    }
                }
            }
        }
    }

    for (int k = 1; k < kDistanceLimit; k += kDistanceStep) {
        OptText mapName;
        int count = 0;
        if (!host->CallFunction("queryNavi_NpcDistance_Map", "d>sd", k, &mapName, &count)) {
            ShowLoadError(kNpcDistanceFailed, k);
            break;
        }
        if (!mapName) {
            break;
        }
        CNavi_ObjectList* map = FindMap(*mapName);
        for (int m = 1; map != nullptr && m <= count; ++m) {
            int npcId = 0;
            if (!host->CallFunction("queryNavi_NpcDistance_Link", "dd>d", k, m, &npcId)) {
                break;
            }
            CNavi_Object* npc = map->FindNpc(npcId, true);
            for (int p = 1; npc != nullptr; ++p) {
                OptText linkMap;
                int linkId = 0;
                int distance = 0;
                if (!host->CallFunction("queryNavi_NpcDistance_Pass", "ddd>sdd", k, m, p, &linkMap, &linkId,
                                        &distance) ||
                    (linkId == 0 && distance == 0)) {
                    break;
                }
                CNavi_ObjectList* owner = linkMap ? FindMap(*linkMap) : nullptr;
                CNavi_Link* link = owner != nullptr ? owner->FindLink(linkId, true) : FindScrollLink(linkId, true);
                if (link != nullptr) {
                    npc->AddDist(link, distance);
                }
            }
        }
    }

    for (int t = 1; t < kScrollLimit; ++t) {
        OptText name;
        OptText dest;
        int id = 0;
        int job = 0;
        int dx = 0;
        int dy = 0;
        if (!host->CallFunction("queryNavi_Scroll", "d>sddsdd", t, &name, &id, &job, &dest, &dx, &dy)) {
            ShowLoadError(kScrollFailed, t);
            break;
        }
        // Both texts must be "NULL" to end the table; a row with only one of them is still handled
        // as a scroll.
        if (!name || !dest || (*name == kEndTag && *dest == kEndTag)) {
            break;
        }
        CNavi_ObjectList* to = FindMap(*dest);
        if (to == nullptr) {
            continue;
        }
        // A scroll is stored as a link without a source map, with 0, 0 as its position. Its
        // distances start at the arrival cell, so their link ids are looked up in the destination
        // map.
        auto* scroll = new CNavi_Link(CNavi_Link::kScrollType, job, name->c_str(), nullptr, 0, 0, nullptr, to, dx, dy);
        scroll->SetId(id);
        AddScrollLink(scroll);
        scroll->ClearExitDist();
        for (int q = 1;; ++q) {
            int linkId = 0;
            int distance = 0;
            if (!host->CallFunction("queryNavi_Scroll_Pass", "dd>dd", t, q, &linkId, &distance) ||
                (linkId == 0 && distance == 0)) {
                break;
            }
            if (CNavi_Link* link = to->FindLink(linkId, true)) {
                scroll->AddExitDist(link, distance);
            }
        }
    }

    // A starting value only: GetCurrentMap replaces it as soon as the player's map has another
    // name.
    currentMap = FindMap(kFirstMap);
    return true;
}

std::string NaviPlayerMapName() {
    CGameMode* mode = NaviGameMode();
    if (mode == nullptr) {
        return std::string();
    }
    std::string name = mode->GetWorldName();
    // Cuts at the last dot only, so "a.b.rsw" becomes "a.b"; a name without a dot stays whole.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

// The cast gives null both when no mode exists and when the mode is of another class, so callers
// have to test the result.
CGameMode* NaviGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// On false, x and y keep the values the caller gave them.
bool NaviGetPlayerCell(int& x, int& y) {
    CGameMode* mode = NaviGameMode();
    if (mode == nullptr) {
        return false;
    }
    mode->GetPlayerCell(&x, &y);
    return true;
}

// Each step removes its digit before the next test: 110 sets 1, leaves 10, sets 2, leaves 0, and
// returns 3. Digits are expected to be 0 or 1, since one hundred and one ten at most are
// subtracted; 20 would set 2 and then 4. Zero and negative codes return 0.
int RouteCodeFlags(int code) {
    int flags = 0;
    if (code >= 100) {
        flags |= 1;
        code -= 100;
    }
    if (code >= 10) {
        flags |= 2;
        code -= 10;
    }
    if (code > 0) {
        flags |= 4;
    }
    return flags;
}
