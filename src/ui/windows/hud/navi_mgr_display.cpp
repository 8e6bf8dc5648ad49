// What the route guide shows: the arrows and the marker on the ground, the destination
// preview with its text rows, and the short texts of the current step.
#include <cstdlib>
#include <cstring>

#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/language.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "platform/win32/code_page.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/windows/hud/navi_mgr.h"
#include "world/3d_ground.h"
#include "world/3d_ground15.h"
#include "world/world.h"

namespace {

// 유저인터페이스\navigation_interface3\location%d.tga
constexpr const char* kMarkerTexture =
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\navigation_interface3\\location%d.tga";
// 유저인터페이스\collection\불의주문서.bmp
constexpr const char* kScrollPicture = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\collection\\"
                                       "\xBA\xD2\xC0\xC7\xC1\xD6\xB9\xAE\xBC\xAD.bmp";
// 유저인터페이스\map\%s.bmp
constexpr const char* kMapPicture = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\map\\%s.bmp";
// 유저인터페이스\navigation_interface\Interior.bmp
constexpr const char* kInteriorPicture =
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\navigation_interface\\Interior.bmp";
// 유저인터페이스\navigation_interface\NoImage.bmp
constexpr const char* kNoPicture =
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\navigation_interface\\NoImage.bmp";
constexpr const char* kNpcFolder = "npc\\";
constexpr const char* kMonsterFolder = "\xB8\xF3\xBD\xBA\xC5\xCD\\"; // 몬스터\ (trailing separator)

constexpr CTexCoord kWholeArrow[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
// The two arrow colours are both white and differ only in the top byte, the alpha, so the blink is
// a change of opacity.
constexpr DWORD kArrowColor = 0x99FFFFFF;
constexpr DWORD kBlinkColor = 0xEEFFFFFF;
constexpr DWORD kMarkerColor = 0xFFFFFFFF;
// Measured in cells on each axis separately, so arrows appear in a square of 21 by 21 cells around
// the player.
constexpr int kArrowRange = 10;
constexpr DWORD kMarkerFrameMs = 150;
constexpr int kMarkerFrames = 4;
constexpr std::size_t kTextBufferSize = 50;
constexpr std::size_t kPictureNameSize = 60;
constexpr std::size_t kRowBytes = 40;
constexpr int kRowChars = 11;
constexpr int kRowStep = 14;
constexpr DWORD kRowColor = 0xDCDCDC;
constexpr DWORD kRowSecondColor = 0xCB6B54;
constexpr DWORD kBossRowColor = 0xC8C8C8;
constexpr DWORD kBossRowSecondColor = 0xFF;
constexpr int kGoalChatMsg = 3585;
constexpr int kBossMsg = 2230;

// No picture: none, the cache's blank texture, or the one-pixel stand-in the cache makes
// for a file it cannot read.
bool IsMissingPicture(const CTexture* texture) {
    return texture == nullptr || texture == &g_BlankTexture ||
           (texture->GetImageWidth() <= 1 && texture->GetImageHeight() <= 1);
}

// The text cut to fit a buffer of `size` bytes with its terminator, on a whole character.
std::string FitBuffer(const std::string& text, std::size_t size) {
    // Since `size` includes the terminator, a size of 50 keeps up to 49 bytes. Longer text is cut
    // by the rules of the active code page, so a double-byte character is not split.
    if (text.size() < size) {
        return text;
    }
    return text.substr(0, FitToCharBoundary(text, size - 1, GetACP()));
}

} // namespace

// Scales the longer side of the map to the picture and centres the shorter one. The y is
// subtracted from the size because cells count upwards and pixels downwards. For a 252 by 126 map
// and size 126 the scale is 0.5 and the vertical offset 31, so cell (126, 63) lands on pixel (63,
// 63).
std::pair<int, int> CNaviMgr::CellToPicturePixel(const CNavi_ObjectList* map, int x, int y, int size) {
    if (map == nullptr) {
        return {-1, -1};
    }
    const int w = map->GetWidth();
    const int h = map->GetHeight();
    const int longer = w > h ? w : h;
    // Keeps a map without a size from causing a division by zero; (-1, -1) means there is no
    // position.
    if (longer <= 0) {
        return {-1, -1};
    }
    const float scale = static_cast<float>(size) / static_cast<float>(longer);
    int offsetX = 0;
    int offsetY = 0;
    if (h < w) {
        offsetY = static_cast<int>(static_cast<float>(w - h) * 0.5f * scale);
    } else if (w < h) {
        offsetX = static_cast<int>(static_cast<float>(h - w) * 0.5f * scale);
    }
    const int px = static_cast<int>(static_cast<float>(x) * scale + static_cast<float>(offsetX));
    const int py =
        static_cast<int>(static_cast<float>(size) - (static_cast<float>(y) * scale + static_cast<float>(offsetY)));
    return {px, py};
}

std::pair<int, int> CNaviMgr::CellToPicturePixel(const std::string& mapName, int x, int y, int size) const {
    return CellToPicturePixel(FindMapOrAlias(mapName), x, y, size);
}

// A shown path of fewer than three cells ends the whole method, so the marker is not drawn either.
// The check also guarantees DrawPathArrows a non-empty list, which its call to back() relies on.
void CNaviMgr::DrawGuide(const C3dMatrix& view) {
    CGameMode* mode = NaviGameMode();
    if (pathShown) {
        if (cellPath.GetCells().size() < 3) {
            return;
        }
        if (mode != nullptr) {
            DrawPathArrows(view, *mode);
        }
    }
    if (markerShown && mode != nullptr) {
        DrawMarker(view, *mode);
    }
}

void CNaviMgr::DrawPathArrows(const C3dMatrix& view, CGameMode& mode) {
    const std::vector<CPathCell>& cells = cellPath.GetCells();
    const int n = static_cast<int>(cells.size());
    int px = 0;
    int py = 0;
    mode.GetPlayerCell(&px, &py);
    // Runs from 0 to 9 and changes every 100 ms, so the blink pattern repeats once a second.
    const int phase = static_cast<int>(timeGetTime() % 1000) / 100;
    bool near = false;
    // Visits the odd positions only and stops before the last cell, so neither end of the path
    // gets an arrow.
    for (int i = 1; i < n - 1; i += 2) {
        const CPathCell& cell = cells[static_cast<std::size_t>(i)];
        if (std::abs(cell.x - px) > kArrowRange || std::abs(cell.y - py) > kArrowRange) {
            continue;
        }
        // Set before the test for the ground drawer, so a missing drawer does not count as having
        // left the path.
        near = true;
        if (groundDrawer == nullptr) {
            continue;
        }
        // In phase 3 the arrows at positions 3, 13 and 23 are brighter, in phase 5 those at 5, 15
        // and 25, so the light runs along the path. In even phases none is lit, because the
        // positions are odd.
        const DWORD color = i % 10 == phase ? kBlinkColor : kArrowColor;
        // The mask keeps the index within the eight arrow names.
        CTexture* texture = g_TexMgr.GetTexture(arrowTextures[cell.dir & 7].c_str(), 0);
        groundDrawer->DrawCellTexture(view, cell.x, cell.y, color, texture, kWholeArrow);
    }
    // No arrow position lies near the player, who has moved off the path, so a new one is searched
    // from the player's cell to the same end cell. This is tried on every draw until some arrow is
    // in range again.
    if (!near) {
        const CPathCell last = cells.back();
        FindCellPath(px, py, last.x, last.y, true);
    }
}

// The marker appears only while the player is on the goal map, compared by exact name without
// trying an alias.
void CNaviMgr::DrawMarker(const C3dMatrix& view, CGameMode& mode) {
    CWorld* world = mode.GetWorld();
    if (world == nullptr || world->ground == nullptr || goalMap == nullptr ||
        NaviPlayerMapName() != goalMap->GetName()) {
        return;
    }
    const DWORD now = timeGetTime();
    // The unsigned subtraction still gives the right elapsed time when timeGetTime wraps round to
    // 0.
    if (now - markerTime >= kMarkerFrameMs) {
        markerTime = now;
        // Steps 1, 2, 3, 4 and back to 1, matching the numbers in the texture names. However late
        // the call comes, it moves one frame.
        markerFrame = markerFrame % kMarkerFrames + 1;
    }
    CTexture* texture = g_TexMgr.GetTexture(FormatMsgText(kMarkerTexture, {markerFrame}).c_str(), 0);
    world->ground->DrawAreaTexture(view, goalX, goalY, kMarkerColor, texture);
}

bool CNaviMgr::SelectRouteStep(int step) {
    selected = MakeStepSelection(step);
    return LoadNpcSprite();
}

// Writes to `selected` as well as returning it, so calling it changes the current selection. It
// starts from the target and replaces the entry only when the step has a link; otherwise the
// target itself stays selected.
SNaviSearchResult CNaviMgr::MakeStepSelection(int step) {
    selected = target;
    if (CNavi_Link* link = GetRouteLink(step)) {
        selected.kind = 6;
        selected.entry = link;
    }
    return selected;
}

// Clears the old preview first, so a false return leaves no stale picture, sprite or mark. The
// pointers are only set to null, not freed. The kind decides what follows: 0 is a cell on a map, 1
// a whole map, 2 an NPC, 3 a monster and 6 a route link.
bool CNaviMgr::LoadNpcSprite() {
    previewMarkX = -1;
    previewMarkY = -1;
    previewSprite = nullptr;
    previewAct = nullptr;
    previewPicture = nullptr;
    if (selected.entry == nullptr || !BuildInfoLines()) {
        return false;
    }
    previewKind = 1;
    const CNavi_ObjectList* map = selected.EntryMap();
    int code = map != nullptr ? map->GetKind() : 0;
    std::string name = map != nullptr ? map->GetName() : std::string();
    const CNavi_ObjectList* markMap = nullptr;
    int markX = -1;
    int markY = -1;
    switch (selected.kind) {
    case 0:
        // A negative x means the entry has no cell of its own, so the mark goes to the guide's
        // goal.
        markMap = selected.x < 0 ? goalMap : map;
        markX = selected.x < 0 ? goalX : selected.x;
        markY = selected.x < 0 ? goalY : selected.y;
        break;
    case 1: break;
    case 6:
        // A scroll has no source map to picture, so its own code selects the scroll picture
        // instead.
        if (selected.Link()->GetType() == CNavi_Link::kScrollType) {
            code = kScrollPictureKind;
            name = selected.Link()->GetName();
        }
        markMap = map;
        std::tie(markX, markY) = selected.Link()->GetPosition();
        break;
    default:
        previewKind = 2;
        // Only NPCs get a mark here: for a monster the position pair holds its level and
        // attributes, which are not a place on the map.
        if (selected.kind == 2) {
            markMap = map;
            std::tie(markX, markY) = selected.Object()->GetPosition();
        }
        if (selected.Object()->GetJobId() >= 0) {
            LoadPreviewSprite(selected.kind, selected.Object()->GetJobId());
        }
        break;
    }
    LoadPreviewPicture(code, name, markMap, markX, markY);
    return true;
}

// Kind 3 looks in the monster folder first, other kinds in the NPC folder, and the second folder
// is the fallback. Both files must be present in the same folder, so sprite and animation are not
// mixed. If neither folder has the pair, both pointers stay null as LoadNpcSprite set them.
void CNaviMgr::LoadPreviewSprite(int kind, int jobId) {
    const std::string sprite = g_gameState.GetJobNameString(jobId);
    const char* folders[2] = {kNpcFolder, kMonsterFolder};
    if (kind == 3) {
        std::swap(folders[0], folders[1]);
    }
    CResMgr& resources = CResMgr::GetInstance();
    for (const char* folder : folders) {
        const std::string spr = std::string(folder) + sprite + ".spr";
        const std::string act = std::string(folder) + sprite + ".act";
        if (resources.IsExist(spr) && resources.IsExist(act)) {
            previewSprite = resources.GetAs<CSprRes>(spr.c_str());
            previewAct = resources.GetAs<CActRes>(act.c_str());
            return;
        }
    }
}

void CNaviMgr::LoadPreviewPicture(int code, const std::string& name, const CNavi_ObjectList* markMap, int markX,
                                  int markY) {
    if (code == kScrollPictureKind) {
        previewPicture = g_TexMgr.GetTexture(kScrollPicture, 0);
    } else if (code == kFieldMapKind) {
        previewPicture =
            g_TexMgr.GetTexture(FitBuffer(FormatMsgText(kMapPicture, {name}), kPictureNameSize).c_str(), 0);
        // The mark is set only when the map's own picture was loaded, since its pixel position
        // means nothing on the interior or replacement picture.
        if (!IsMissingPicture(previewPicture) && markMap != nullptr) {
            std::tie(previewMarkX, previewMarkY) = CellToPicturePixel(markMap, markX, markY, kPictureSize);
        }
    } else {
        previewPicture = g_TexMgr.GetTexture(kInteriorPicture, 0);
    }
    // Covers all three branches above, so whichever picture is missing, the preview falls back to
    // the same image.
    if (IsMissingPicture(previewPicture)) {
        previewPicture = g_TexMgr.GetTexture(kNoPicture, 0);
    }
}

// Fills the rows according to the selected kind. A route link matches no case and gives an empty
// list, yet the result is true, so LoadNpcSprite still goes on to load its picture.
bool CNaviMgr::BuildInfoLines() {
    infoLines.clear();
    if (selected.entry == nullptr) {
        return false;
    }
    switch (selected.kind) {
    case 1: AddWrappedInfoLines(1, 141, 46, selected.Map()->GetDisplayName()); break;
    case 0:
        AddWrappedInfoLines(1, 141, 46, selected.Map()->GetName());
        infoLines.push_back(
            {1, 142, 149, FormatMsgText("( %d %d )", {selected.x, selected.y}), kRowColor, kRowSecondColor});
        break;
    case 2: {
        const auto [x, y] = selected.Object()->GetPosition();
        AddWrappedInfoLines(2, 141, 46, selected.Object()->GetName());
        infoLines.push_back({2, 142, 149, FormatMsgText("( %d %d )", {x, y}), kRowColor, kRowSecondColor});
        break;
    }
    case 3: {
        const CNavi_Object* monster = selected.Object();
        // The second number packs three bytes: race in the lowest, then size, then element. For
        // 0x2B0107 the race is 7, the size 1 and the element 43.
        const auto [level, attr] = monster->GetPosition();
        AddWrappedInfoLines(2, 141, 46, monster->GetName());
        infoLines.push_back({2, 142, 77, FormatMsgText("Lv. %d", {level}), kRowColor, kRowSecondColor});
        const int element = (attr >> 16) & 0xFF;
        // The units digit selects the element's message and division by 20 gives its level: 43
        // shows message 2265 with level 2. Digit 0 takes message 2272.
        const int digit = element % 10;
        const int elementMsg = digit >= 1 && digit <= 9 ? 2262 + digit : 2272;
        infoLines.push_back(
            {2, 142, 93, FormatMsgText(MsgStr(elementMsg), {element / 20}), kRowColor, kRowSecondColor});
        const int race = attr & 0xFF;
        // Race 7 shows message 2282; values outside 1 to 9 share message 2285.
        infoLines.push_back(
            {2, 142, 109, MsgStr(race >= 1 && race <= 9 ? 2275 + race : 2285), kRowColor, kRowSecondColor});
        const int size = (attr >> 8) & 0xFF;
        infoLines.push_back({2, 142, 125,
                             MsgStr(size == 1   ? 2273
                                    : size == 2 ? 2274
                                                : 2275),
                             kRowColor, kRowSecondColor});
        // This type adds one more row with its own colours, at the height where the other kinds
        // show their cell.
        if (monster->GetType() == 301) {
            infoLines.push_back({2, 142, 149, MsgStr(kBossMsg), kBossRowColor, kBossRowSecondColor});
        }
        break;
    }
    default: break;
    }
    return true;
}

// Wraps the text at 11 characters a row and returns the number of rows added. The text is widened
// first, so that a row counts characters rather than bytes and no double-byte character is split.
// The opening bracket counts towards the length but the closing one does not: a 10-letter name
// fills one row, while an 11-letter name needs a second one holding its last letter and "]".
int CNaviMgr::AddWrappedInfoLines(int style, int x, int y, const std::string& text) {
    const std::u16string wide = platform::ToWide("[" + text);
    const int length = static_cast<int>(wide.size());
    // As many rows as the text needs, so no character is left out.
    const int rows = length > 0 ? (length + kRowChars - 1) / kRowChars : 1;
    for (int k = 0; k < rows; ++k) {
        const std::size_t from = static_cast<std::size_t>(k * kRowChars);
        std::string row = FitBuffer(platform::FromWide(wide.substr(from, kRowChars)), kRowBytes + 1);
        if (k == rows - 1) {
            row += "]";
        }
        infoLines.push_back({style, x, y + kRowStep * k, row, kRowColor, kRowSecondColor});
    }
    return rows;
}

// Prefers the link of the current step. Without one, as on the last stretch where no warp is left,
// it shows the goal, but only in guide mode 2; otherwise the text is empty. The result is also
// kept in routeTexts.
std::string CNaviMgr::GetStepText() {
    if (const CNavi_Link* link = GetRouteLink(currentStep)) {
        const CNavi_ObjectList* map = link->GetMap();
        const auto [x, y] = link->GetPosition();
        routeTexts[0] =
            FitBuffer(FormatMsgText("%s %d %d...", {map != nullptr ? map->GetName() : "", x, y}), kTextBufferSize);
    } else if (guideMode == 2 && goalMap != nullptr) {
        routeTexts[0] = FitBuffer(FormatMsgText("%s %d %d...", {goalMap->GetName(), goalX, goalY}), kTextBufferSize);
    } else {
        routeTexts[0].clear();
    }
    return routeTexts[0];
}

// Makes the same choice as GetStepText but without the trailing dots. When there is neither a step
// nor a goal, the return is empty and routeTexts[1] keeps its earlier text.
std::string CNaviMgr::GetStepPosText() {
    if (const CNavi_Link* link = GetRouteLink(currentStep)) {
        const CNavi_ObjectList* map = link->GetMap();
        const auto [x, y] = link->GetPosition();
        routeTexts[1] =
            FitBuffer(FormatMsgText("%s %d %d", {map != nullptr ? map->GetName() : "", x, y}), kTextBufferSize);
    } else if (guideMode == 2 && goalMap != nullptr) {
        routeTexts[1] = FitBuffer(FormatMsgText("%s %d %d", {goalMap->GetName(), goalX, goalY}), kTextBufferSize);
    } else {
        return std::string();
    }
    return routeTexts[1];
}

// Uses the map's display name, where the two methods above use the name the records are found by.
std::string CNaviMgr::GetStepMapTitle() {
    if (const CNavi_Link* link = GetRouteLink(currentStep)) {
        const CNavi_ObjectList* map = link->GetMap();
        routeTexts[2] = FitBuffer(map != nullptr ? map->GetDisplayName() : std::string(), kTextBufferSize);
    } else if (guideMode == 2 && goalMap != nullptr) {
        routeTexts[2] = FitBuffer(goalMap->GetDisplayName(), kTextBufferSize);
    } else {
        routeTexts[2].clear();
    }
    return routeTexts[2];
}

// A goalX of 0 or less stands for a whole map, so the cell is left out: ">.name" instead of
// ">.name 120 80".
std::string CNaviMgr::GetGoalLinkText() {
    if (goalMap == nullptr) {
        routeTexts[3].clear();
    } else if (goalX <= 0) {
        routeTexts[3] = FitBuffer(FormatMsgText(">.%s", {goalMap->GetName()}), kTextBufferSize);
    } else {
        routeTexts[3] = FitBuffer(FormatMsgText(">.%s %d %d", {goalMap->GetName(), goalX, goalY}), kTextBufferSize);
    }
    return routeTexts[3];
}

// Applies the same whole-map rule as GetGoalLinkText; the arrow appears only in the form with a
// cell.
std::string CNaviMgr::GetGoalChatText() {
    if (goalMap == nullptr) {
        routeTexts[4].clear();
    } else if (goalX <= 0) {
        routeTexts[4] =
            FitBuffer(FormatMsgText("[%s] %s", {MsgStr(kGoalChatMsg), goalMap->GetName()}), kTextBufferSize);
    } else {
        routeTexts[4] =
            FitBuffer(FormatMsgText("[%s] -> %s %d %d", {MsgStr(kGoalChatMsg), goalMap->GetName(), goalX, goalY}),
                      kTextBufferSize);
    }
    return routeTexts[4];
}
