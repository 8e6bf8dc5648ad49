/*
 * Keeps the world map's tables in memory and answers the questions asked of them. A world owns its
 * fields and their maps; lookups walk these vectors in order, by name or by point, and the first
 * match wins. PrepareForScreen loads the pictures and then turns picture coordinates into window
 * coordinates, once, guarded by a flag in g_gameState. The target, route and search marks copy a
 * map's rectangle when they are made, so a mark made before that scaling keeps the unscaled
 * rectangle.
 */
#include "ui/windows/hud/world_view_data.h"

#include <algorithm>

#include "app/mode_mgr.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "state/world_map_tables.h"

namespace {

// The text the map-name table gives for a map it does not know.
constexpr int kUnknownMapMsg = 187;
// Strip at the top of the window that the picture does not cover. ScaleToScreen takes it off the
// height and ScaleY adds it to each y, so the two must use the same value.
constexpr int kTitleHeight = 17;

// The position is the search kind. GradeOfCount with a starting grade of 0 yields 0 to 5 or 10 to
// 15, which matches the order here; 6 to 9 are fillers.
const char* const kSearchBitmapNames[CWorldViewData::kSearchKinds] = {
    "Map.bmp",      "Mob1.bmp",     "Mob2.bmp",     "Mob3.bmp",    "Mob4.bmp", "Mob5.bmp",
    "NoImage.bmp",  "NoImage.bmp",  "NoImage.bmp",  "NoImage.bmp", "Npc.bmp",  "Npc_Mob1.bmp",
    "Npc_Mob2.bmp", "Npc_Mob3.bmp", "Npc_Mob4.bmp", "Npc_Mob5.bmp"};

} // namespace

// The mode writes the name into a local buffer whose address travels as an integer message
// parameter. The result is also empty when the mode writes nothing, since the buffer starts
// zeroed.
std::string WorldViewCurrentMapName() {
    CMode* mode = g_modeMgr.GetGameMode();
    if (mode == nullptr) {
        return std::string();
    }
    char name[40] = {};
    mode->SendMsg(MM_GET_MAP_NAME, reinterpret_cast<std::intptr_t>(name), 0, 0, 0);
    // Ends the text even if the name filled all 40 bytes.
    name[sizeof(name) - 1] = '\0';
    return name;
}

namespace {

std::int32_t ScaleX(std::int32_t x, float factor) {
    // Adding 0.5 before the cast rounds to nearest for positive values: 3 * 1.5 = 4.5 becomes 5.
    // The cast cuts toward zero, so -1 at factor 1 becomes 0.
    return static_cast<std::int32_t>(static_cast<float>(x) * factor + 0.5f);
}

std::int32_t ScaleY(std::int32_t y, float factor) {
    // The title height is added after scaling and is not scaled itself: y 100 at factor 1.5 gives
    // 150 + 17 = 167.
    return static_cast<std::int32_t>(static_cast<float>(y) * factor + 0.5f) + kTitleHeight;
}

// Works in place, so a second call would scale the already scaled values and add the title height
// again.
void ScaleRect(SWorldViewRect& rect, float fx, float fy) {
    rect.x1 = ScaleX(rect.x1, fx);
    rect.x2 = ScaleX(rect.x2, fx);
    rect.y1 = ScaleY(rect.y1, fy);
    rect.y2 = ScaleY(rect.y2, fy);
}

} // namespace

CWorldViewData g_worldViewData;

bool HasMapDisplayName(const std::string& name) {
    return g_gameState.GetMapDisplayName(name.c_str()) != MsgStr(kUnknownMapMsg);
}

// ---- Fields and worlds ---------------------------------------------------------------

SWorldViewMap* SWorldViewField::FindMapAt(int x, int y) const {
    // Where maps overlap, the one filed first wins. A point on an edge hits nothing, as Contains
    // is strict.
    for (SWorldViewMap* map : maps) {
        if (map->rect.Contains(x, y)) {
            return map;
        }
    }
    return nullptr;
}

SWorldViewMap* SWorldViewField::FindMapByName(const std::string& mapName) const {
    for (SWorldViewMap* map : maps) {
        if (map->name == mapName) {
            return map;
        }
    }
    return nullptr;
}

// A field has no destructor that frees its maps, so they are deleted here before the field that
// lists them. The texture is not deleted here.
SWorldViewWorld::~SWorldViewWorld() {
    for (SWorldViewField* field : fields) {
        for (SWorldViewMap* map : field->maps) {
            delete map;
        }
        delete field;
    }
}

bool SWorldViewWorld::LoadTexture() {
    texture = g_TexMgr.GetTexture((std::string(kUIFolder) + picture).c_str(), 0);
    return texture != nullptr;
}

void SWorldViewWorld::Draw(int x, int y, int w, int h) {
    // The texture is asked for again at each draw instead of relying on the pointer stored
    // earlier.
    if (LoadTexture()) {
        texture->DrawStretched(x, y, w, h);
    }
}

SWorldViewField* SWorldViewWorld::FindField(int id) const {
    for (SWorldViewField* field : fields) {
        if (field->id == id) {
            return field;
        }
    }
    return nullptr;
}

SWorldViewMap* SWorldViewWorld::FindMapByName(const std::string& mapName) const {
    int index = 0;
    return FindMapAndField(index, mapName);
}

// fieldIndex is written only on a hit; on a miss the caller's value stays, so test the returned
// pointer first.
SWorldViewMap* SWorldViewWorld::FindMapAndField(int& fieldIndex, const std::string& mapName) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (SWorldViewMap* map = fields[i]->FindMapByName(mapName)) {
            fieldIndex = static_cast<int>(i);
            return map;
        }
    }
    return nullptr;
}

// Areas and dungeon markers share one vector, so an area filed before a marker hides it where they
// overlap. A marker without maps falls back to its own rectangle. index changes only on a hit.
SWorldViewField* SWorldViewWorld::FindFieldAt(int& index, int x, int y) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const SWorldViewField* field = fields[i];
        // A dungeon marker is hit through its entrance map only.
        const SWorldViewRect& hit = !field->IsArea() && !field->maps.empty() ? field->maps.front()->rect : field->rect;
        if (hit.Contains(x, y)) {
            index = static_cast<int>(i);
            return fields[i];
        }
    }
    return nullptr;
}

// The same hit test as FindFieldAt with the areas passed over, so a marker lying under an area can
// still be found.
SWorldViewField* SWorldViewWorld::FindDungeonFieldAt(int& index, int x, int y) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const SWorldViewField* field = fields[i];
        if (field->IsArea()) {
            continue;
        }
        const SWorldViewRect& hit = !field->maps.empty() ? field->maps.front()->rect : field->rect;
        if (hit.Contains(x, y)) {
            index = static_cast<int>(i);
            return fields[i];
        }
    }
    return nullptr;
}

// Only the first field hit is searched. A point inside an area but between its maps returns null,
// yet fieldIndex has already been set to that area.
SWorldViewMap* SWorldViewWorld::FindMapAt(int& fieldIndex, int x, int y) const {
    SWorldViewField* field = FindFieldAt(fieldIndex, x, y);
    return field != nullptr ? field->FindMapAt(x, y) : nullptr;
}

// The world owns the map from here on. A new field borrows name, text, rectangle and value from
// its first map, and a later field table may replace them.
void SWorldViewWorld::AddMap(int fieldId, SWorldViewMap* map) {
    SWorldViewField* field = FindField(fieldId);
    if (field == nullptr) {
        field = new SWorldViewField();
        field->id = fieldId;
        field->name = map->name;
        field->text = map->name;
        field->rect = map->rect;
        field->value = map->value;
        fields.push_back(field);
    }
    // Grows the field to enclose its maps: 10,10,50,50 joined by 40,5,90,30 gives 10,5,90,50. For
    // a field just made this changes nothing.
    field->rect.x1 = std::min(field->rect.x1, map->rect.x1);
    field->rect.y1 = std::min(field->rect.y1, map->rect.y1);
    field->rect.x2 = std::max(field->rect.x2, map->rect.x2);
    field->rect.y2 = std::max(field->rect.y2, map->rect.y2);
    field->maps.push_back(map);
}

// ---- The data object -----------------------------------------------------------------

CWorldViewData::CWorldViewData() { SetDefaults(); }

CWorldViewData::~CWorldViewData() {
    DeleteWorlds();
    m_routeList.clear();
    m_searchList.clear();
}

// g_gameState.m_worldViewLoaded is left as it is, and PrepareForScreen scales newly read
// rectangles only while that flag is zero.
void CWorldViewData::Reset() {
    DeleteWorlds();
    m_routeList.clear();
    m_searchList.clear();
    ClearTarget();
    m_curWorld = 0;
    m_resolutionClass = 0;
    SetDefaults();
}

void CWorldViewData::DeleteWorlds() {
    for (SWorldViewWorld* world : m_worlds) {
        delete world;
    }
    // Clearing the vector drops the pointers just deleted, so that no later lookup or second call
    // can reach them.
    m_worlds.clear();
}

// These values hold wherever the settings scripts give none, because the readers overwrite a
// setting only when its call succeeds.
void CWorldViewData::SetDefaults() {
    m_dungeonColor = 0;
    m_dungeonWhiteColor = 0;
    m_dungeonFontColor = 0xFFFFFFFF;
    m_dungeonShadowColor = 0xFF000000;
    m_dungeonSelectRGB = 0xFFFFFFFF;
    m_dungeonSelectBGR = 0xFFFFFFFF;
    m_mobColor = 0xFFFFFFFF;
    m_mobOutlineColor = 0xFF000000;
    m_mobLvColor = 0xFFFFFFFF;
    m_mobLvOutlineColor = 0xFF000000;
    m_boxLineColor = 0x282828;
    m_runColor = 0;
    m_runFontColor[0] = 0xFF000000;
    m_runFontColor[1] = 0;
    m_selectBoxColor = 0;
    for (int i = 0; i < kClasses; ++i) {
        m_dungeonFontSize[i] = m_mobFontSize[i] = m_mobLvFontSize[i] = m_runFontSize[i] = 10;
    }
    // The spelling "Sreach" is part of the file names. Kind 1, for example, becomes the prefix
    // followed directly by "Mob1.bmp".
    const std::string prefix = std::string(kUIFolder) + "worldview_interface\\wv_Sreach";
    for (int i = 0; i < kSearchKinds; ++i) {
        m_searchColors[i] = 0xEEFFFFFF;
        m_searchBitmaps[i] = prefix + kSearchBitmapNames[i];
    }
}

void CWorldViewData::PrepareForScreen() {
    const int width = g_renderer != nullptr ? g_renderer->GetWidth() : 0;
    // The limits are exclusive: 1024 gives class 2 and 1025 gives class 3. At 640 or less, or
    // without a renderer, the class keeps its value, which is 0 after Reset.
    if (width > 1024) {
        m_resolutionClass = 3;
    } else if (width > 800) {
        m_resolutionClass = 2;
    } else if (width > 640) {
        m_resolutionClass = 1;
    }
    // Must come before ScaleToScreen, which needs each picture's size. It runs on each call, also
    // when the scaling is already done.
    for (SWorldViewWorld* world : m_worlds) {
        world->LoadTexture();
    }
    // Scaling is not repeatable, since each pass multiplies the rectangles again. The flag also
    // covers the tables in g_gameState that are scaled below.
    if (g_gameState.m_worldViewLoaded != 0) {
        return;
    }
    ScaleToScreen();
    g_gameState.m_worldViewLoaded = 1;
    ScaleWorldMapTables(g_gameState);
}

void CWorldViewData::ScaleToScreen() {
    if (g_renderer == nullptr) {
        return;
    }
    const int screenWidth = g_renderer->GetWidth();
    const int screenHeight = g_renderer->GetHeight();
    for (SWorldViewWorld* world : m_worlds) {
        // The scale is the picture's, as drawn stretched over the window: a texture padded to a
        // power of two would put the boxes off the painted maps. A texture without a picture
        // (the blank one of a missing file) cannot give a scale.
        if (world->texture == nullptr || world->texture->GetImageWidth() <= 0 ||
            world->texture->GetImageHeight() <= 0) {
            continue;
        }
        // For a 640 x 480 picture in a 1280 x 977 window, fx is 1280 / 640 = 2 and fy is (977 -
        // 17) / 480 = 2, so the point 100,50 moves to 200,117.
        const float fx = static_cast<float>(screenWidth) / static_cast<float>(world->texture->GetImageWidth());
        const float fy =
            static_cast<float>(screenHeight - kTitleHeight) / static_cast<float>(world->texture->GetImageHeight());
        for (SWorldViewField* field : world->fields) {
            // Field and maps take the same factors, which keeps hit tests on fields and on maps in
            // one coordinate system.
            ScaleRect(field->rect, fx, fy);
            for (SWorldViewMap* map : field->maps) {
                ScaleRect(map->rect, fx, fy);
            }
        }
    }
}

void CWorldViewData::DrawCurrentWorld(int x, int y, int w, int h) {
    // This test has to come first: with no worlds the upper bound of the clamp would be -1, below
    // the lower one, which std::clamp does not allow.
    if (m_worlds.empty()) {
        return;
    }
    // An index out of range draws the nearest world, whereas GetCurrentWorld returns null for it.
    const int index = std::clamp(m_curWorld, 0, GetWorldCount() - 1);
    m_worlds[static_cast<std::size_t>(index)]->Draw(x, y, w, h);
}

SWorldViewWorld* CWorldViewData::GetWorld(int index) const {
    if (index < 0 || index >= GetWorldCount()) {
        return nullptr;
    }
    return m_worlds[static_cast<std::size_t>(index)];
}

SWorldViewWorld* CWorldViewData::GetCurrentWorld() const { return GetWorld(m_curWorld); }

int CWorldViewData::SelectWorldOfCurrentMap() {
    m_curWorld = FindWorldOfCurrentMap();
    return m_curWorld;
}

// World 0 is also the answer when there is no current map or no world lists it, so 0 does not
// prove a match. Maps of dungeon markers count here, unlike in the marks.
int CWorldViewData::FindWorldOfCurrentMap() const {
    const std::string current = WorldViewCurrentMapName();
    if (current.empty()) {
        return 0;
    }
    for (std::size_t i = 0; i < m_worlds.size(); ++i) {
        if (m_worlds[i]->FindMapByName(current) != nullptr) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// ---- Marks ---------------------------------------------------------------------------

void CWorldViewData::ClearTarget() {
    m_target.worldIndex = 0;
    m_target.fieldNumber = 0;
    m_target.mapName.clear();
    m_target.mapRect = SWorldViewRect();
    m_target.mapValue = 0;
    m_target.names.clear();
}

bool CWorldViewData::SetTarget(const char* mapName) {
    // The old target is gone even if the new name is not found.
    ClearTarget();
    if (mapName == nullptr || m_worlds.empty()) {
        return false;
    }
    for (std::size_t w = 0; w < m_worlds.size(); ++w) {
        int fieldIndex = 0;
        // Only the first field holding the name is looked at in each world. If that is a dungeon
        // marker, the search goes on with the next world.
        const SWorldViewMap* map = m_worlds[w]->FindMapAndField(fieldIndex, mapName);
        if (map == nullptr || !m_worlds[w]->fields[static_cast<std::size_t>(fieldIndex)]->IsArea()) {
            continue;
        }
        m_target.worldIndex = static_cast<int>(w);
        m_target.fieldNumber = fieldIndex;
        m_target.mapName = map->name;
        m_target.mapRect = map->rect;
        m_target.mapValue = map->value;
        return true;
    }
    return false;
}

// mapName must not be null, because it is turned into a std::string; both callers check it first.
// Without a match the mark stays untouched.
bool CWorldViewData::MakeAreaMark(const char* mapName, SWorldViewMark& mark) const {
    for (std::size_t w = 0; w < m_worlds.size(); ++w) {
        const std::vector<SWorldViewField*>& fields = m_worlds[w]->fields;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (!fields[f]->IsArea()) {
                continue;
            }
            if (const SWorldViewMap* map = fields[f]->FindMapByName(mapName)) {
                mark.worldIndex = static_cast<int>(w);
                mark.fieldNumber = static_cast<int>(f);
                mark.mapName = map->name;
                mark.mapRect = map->rect;
                mark.mapValue = map->value;
                return true;
            }
        }
    }
    return false;
}

bool CWorldViewData::AddRouteMap(const char* mapName) {
    if (mapName == nullptr) {
        return false;
    }
    // A map already on the route counts as success and is not added twice.
    if (FindRouteMap(mapName) != nullptr) {
        return true;
    }
    SWorldViewMark mark;
    if (!MakeAreaMark(mapName, mark)) {
        return false;
    }
    m_routeList.push_back(mark);
    return true;
}

// The pointer leads into the vector and is good only until the list grows or is cleared.
const SWorldViewMark* CWorldViewData::FindRouteMap(const std::string& name) const {
    for (const SWorldViewMark& mark : m_routeList) {
        if (mark.mapName == name) {
            return &mark;
        }
    }
    return nullptr;
}

// index counts through the whole list even with currentWorldOnly. Null can therefore mean a mark
// in another world, not the end, so loops should run to the mark count.
const SWorldViewMark* CWorldViewData::MarkInList(const std::vector<SWorldViewMark>& list, int index,
                                                 bool currentWorldOnly) const {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return nullptr;
    }
    const SWorldViewMark& mark = list[static_cast<std::size_t>(index)];
    if (currentWorldOnly && mark.worldIndex != m_curWorld) {
        return nullptr;
    }
    return &mark;
}

const SWorldViewMark* CWorldViewData::GetRouteMark(int index, bool currentWorldOnly) const {
    return MarkInList(m_routeList, index, currentWorldOnly);
}

const SWorldViewRect* CWorldViewData::GetRouteMarkRect(int index, bool currentWorldOnly) const {
    const SWorldViewMark* mark = GetRouteMark(index, currentWorldOnly);
    return mark != nullptr ? &mark->mapRect : nullptr;
}

// Keeps one mark per map and merges repeated counts by taking the larger, not the sum. A count of
// exactly kNpcFlag adds the flag, and a count of 0 leaves a found mark alone.
bool CWorldViewData::AddSearchMap(const char* mapName, int count) {
    if (mapName == nullptr) {
        return false;
    }
    if (const SWorldViewMark* found = FindSearchMap(mapName)) {
        if (count == 0) {
            return true;
        }
        // FindSearchMap returns a const pointer, so its offset in the vector is used to reach the
        // same entry for writing.
        int& c = m_searchList[static_cast<std::size_t>(found - m_searchList.data())].count;
        if (count == kNpcFlag) {
            // Adds the flag once only: 30 becomes 10030, and a second flag leaves it there.
            if (c < kNpcFlag) {
                c += kNpcFlag;
            }
        } else if (c >= kNpcFlag) {
            // Compares without the flag and puts it back: 10030 with a count of 60 becomes 10060,
            // while a count of 10 changes nothing.
            if (c - kNpcFlag < count) {
                c = count + kNpcFlag;
            }
        } else if (c < count) {
            c = count;
        }
        return true;
    }
    SWorldViewMark mark;
    if (!MakeAreaMark(mapName, mark)) {
        return false;
    }
    mark.count = count;
    m_searchList.push_back(mark);
    return true;
}

const SWorldViewMark* CWorldViewData::FindSearchMap(const std::string& name) const {
    for (const SWorldViewMark& mark : m_searchList) {
        if (mark.mapName == name) {
            return &mark;
        }
    }
    return nullptr;
}

// The flag replaces the starting grade with 10, otherwise the step is added to it. From 0, a count
// of 30 gives 3, 10030 gives 10 + 3 = 13, and a bare 10000 gives 10.
int CWorldViewData::GradeOfCount(int count, int grade) {
    if (count >= kNpcFlag) {
        grade = 10;
    }
    const int rest = count % kNpcFlag;
    if (rest >= 100) {
        grade += 5;
    } else if (rest >= 50) {
        grade += 4;
    } else if (rest >= 20) {
        grade += 3;
    } else if (rest >= 5) {
        grade += 2;
    } else if (rest >= 1) {
        grade += 1;
    }
    return grade;
}

// grade goes in as the starting grade and comes out as the result, so a loop must set it again
// before each call or the grades add up. It is unchanged when null is returned.
const SWorldViewRect* CWorldViewData::GetSearchMarkRect(int& grade, int index, bool currentWorldOnly) const {
    const SWorldViewMark* mark = MarkInList(m_searchList, index, currentWorldOnly);
    if (mark == nullptr) {
        return nullptr;
    }
    grade = GradeOfCount(mark->count, grade);
    return &mark->mapRect;
}
