// The game mode's conversions between the attribute grid's cells (with sixteenths) and
// world x and z, the cell queries, the approach-cell search and the packed positions.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "foundation/3d_intersect.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "world/3d_ground15.h"
#include "world/3d_model.h"
#include "world/path_finder.h"
#include "world/path_info.h"
#include "world/quad_tree_node.h"
#include "world/quad_tree_ray.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// Cells outside the grid, and all cells while no grid is loaded, are reported as this type, so
// callers may ask about any coordinates.
constexpr int kBlockedType = 1;
constexpr int kUnreachableType = 5;
// An actor whose effect state has this bit does not occupy its cell.
constexpr DWORD kActorPassesOption = 0x2;
constexpr int kPathStepMs = 150;
// The occlusion ray aims this far above the player's feet on a 480-line screen, and stops
// this far short of the camera's distance.
constexpr float kOcclusionAimRise = 23.0f;
constexpr float kOcclusionShortfall = 16.0f;

struct SGrid {
    int width = 0;
    int height = 0;
    float size = 0.0f;
};

// Without a world or a grid the size is 0 by 0, but the cell size still has a value because the
// conversions divide by it.
SGrid GridOf(const CWorld* world) {
    const C3dAttr* attr = world != nullptr ? world->attr : nullptr;
    if (attr == nullptr) {
        return SGrid{0, 0, static_cast<float>(CWorld::kAttrCellSize)};
    }
    return SGrid{attr->GetGridWidth(), attr->GetGridHeight(), static_cast<float>(attr->GetCellSize())};
}

bool IsWalkable(int type) { return type != kBlockedType && type != kUnreachableType; }

// Asks only whether a path exists; the path itself is thrown away. The start includes the
// sixteenths within the cell, so it matches the place the player really stands.
bool FindPathTo(int fromX, int fromY, int subX, int subY, int toX, int toY) {
    CPathInfo path;
    return g_pathFinder.FindPath(timeGetTime(), fromX, fromY, subX, subY, toX, toY, kPathStepMs, path);
}

} // namespace

// Packs 10 bits of x, 10 bits of y and 4 bits of direction into three bytes, high bits first.
// Coordinates must lie between 0 and 1023, as higher bits are lost. For x 100, y 200 and direction
// 4 the bytes are 25, 12 and 132.
void EncodePosDir(int x, int y, int direction, BYTE* out) {
    out[0] = static_cast<BYTE>(x >> 2);
    out[1] = static_cast<BYTE>((x << 6) | ((y >> 4) & 0x3F));
    out[2] = static_cast<BYTE>((y << 4) | (direction & 0x0F));
}

// Packs two cells of 10 bits per coordinate and two 4-bit values into six bytes. From 100, 200 to
// 101, 203 with both small values 8, the bytes are 25, 12, 129, 148, 203 and 136.
void EncodeMove(int x0, int y0, int x1, int y1, int s0, int s1, BYTE* out) {
    out[0] = static_cast<BYTE>(x0 >> 2);
    out[1] = static_cast<BYTE>((x0 << 6) | ((y0 >> 4) & 0x3F));
    out[2] = static_cast<BYTE>((y0 << 4) | ((x1 >> 6) & 0x0F));
    out[3] = static_cast<BYTE>((x1 << 2) | ((y1 >> 8) & 0x03));
    out[4] = static_cast<BYTE>(y1);
    out[5] = static_cast<BYTE>((s0 << 4) | (s1 & 0x0F));
}

void CGameMode::CellToWorld(int cellX, int cellY, float* x, float* z) const {
    const SGrid grid = GridOf(m_world);
    // Eight sixteenths of a cell, so the result is the middle of the cell and not its corner. In a
    // grid 200 wide with cells of size 5, cell 100 lies at x = 2.5.
    const float half = grid.size * 8.0f * 0.0625f;
    *x = (static_cast<float>(cellX) - static_cast<float>(grid.width) * 0.5f) * grid.size + half;
    *z = (static_cast<float>(cellY) - static_cast<float>(grid.height) * 0.5f) * grid.size + half;
}

// Sixteenth 0 is the cell's low edge, and sixteenth 8 gives the same point as CellToWorld.
void CGameMode::SubCellToWorld(int cellX, int cellY, int subX, int subY, float* x, float* z) const {
    const SGrid grid = GridOf(m_world);
    *x = (static_cast<float>(cellX) - static_cast<float>(grid.width) * 0.5f) * grid.size +
         static_cast<float>(subX) * grid.size * 0.0625f;
    *z = (static_cast<float>(cellY) - static_cast<float>(grid.height) * 0.5f) * grid.size +
         static_cast<float>(subY) * grid.size * 0.0625f;
}

void CGameMode::WorldToCell(float x, float z, int* cellX, int* cellY) const {
    const SGrid grid = GridOf(m_world);
    // The world's origin lies at the middle of the grid, so half the grid is added after dividing
    // by the cell size. The floor matters for points before the first cell: -0.3 becomes cell -1,
    // where a plain cast would give 0. The result is not held to the grid.
    const float u = static_cast<float>(grid.width / 2) + x / grid.size;
    const float v = static_cast<float>(grid.height / 2) + z / grid.size;
    *cellX = static_cast<int>(static_cast<float>(std::floor(static_cast<double>(u))));
    *cellY = static_cast<int>(static_cast<float>(std::floor(static_cast<double>(v))));
}

void CGameMode::WorldToSubCell(float x, float z, int* cellX, int* cellY, int* subX, int* subY) const {
    const SGrid grid = GridOf(m_world);
    const float u = static_cast<float>(grid.width / 2) + x / grid.size;
    const float v = static_cast<float>(grid.height / 2) + z / grid.size;
    // The cell is found first because the sixteenth is measured from it. A position of 100.53
    // cells is cell 100, and 0.53 * 16 = 8.48 gives sixteenth 8. The remainder by 16 turns a
    // fraction that rounds up to a whole cell into 0, so the result stays within 0 to 15.
    WorldToCell(x, z, cellX, cellY);
    *subX = static_cast<int>(std::floor(static_cast<double>((u - static_cast<float>(*cellX)) * 16.0f))) % 16;
    *subY = static_cast<int>(std::floor(static_cast<double>((v - static_cast<float>(*cellY)) * 16.0f))) % 16;
}

void CGameMode::GetPlayerCell(int* cellX, int* cellY) const {
    const CPlayer* player = GetPlayer();
    // Without a player the answer is cell 0, 0, which the caller cannot tell from a real position
    // there.
    if (player == nullptr) {
        *cellX = 0;
        *cellY = 0;
        return;
    }
    WorldToCell(player->m_pos.x, player->m_pos.z, cellX, cellY);
}

int CGameMode::GetCellType(int cellX, int cellY) const {
    const C3dAttr* attr = m_world != nullptr ? m_world->attr : nullptr;
    if (attr == nullptr || cellX < 0 || cellY < 0 || cellX >= attr->GetGridWidth() || cellY >= attr->GetGridHeight()) {
        return kBlockedType;
    }
    const C3dAttrCell* cell = attr->GetCell(cellX, cellY);
    return cell != nullptr ? static_cast<int>(cell->type) : kBlockedType;
}

int CGameMode::GetAttrWidth() const {
    return m_world != nullptr && m_world->attr != nullptr ? m_world->attr->GetGridWidth() : 0;
}

int CGameMode::GetAttrHeight() const {
    return m_world != nullptr && m_world->attr != nullptr ? m_world->attr->GetGridHeight() : 0;
}

bool CGameMode::IsCellOccupied(int cellX, int cellY) const {
    // The actors are searched one by one, so the cost grows with their number. An id that the
    // world does not know still counts as standing in its cell.
    for (const auto& [actorId, cell] : m_actorCells) {
        if (cell.first != cellX || cell.second != cellY) {
            continue;
        }
        const CGameActor* actor = m_world != nullptr ? m_world->FindActor(actorId) : nullptr;
        if (actor == nullptr || (actor->m_effectState & kActorPassesOption) == 0) {
            return true;
        }
    }
    return false;
}

bool CGameMode::CanMoveToCell(int cellX, int cellY) const {
    const CPlayer* player = GetPlayer();
    // The cheap tests come first and the path search last but one, since the search is the costly
    // part. The player's present cell is refused as a target.
    if (player == nullptr || !IsWalkable(GetCellType(cellX, cellY))) {
        return false;
    }
    if (cellX == player->m_cellX && cellY == player->m_cellY) {
        return false;
    }
    int px = 0;
    int py = 0;
    int sx = 0;
    int sy = 0;
    WorldToSubCell(player->m_pos.x, player->m_pos.z, &px, &py, &sx, &sy);
    // The path starts from the player's world position, not from m_cellX and m_cellY, which are
    // used above for the comparison.
    return FindPathTo(px, py, sx, sy, cellX, cellY) && !IsCellOccupied(cellX, cellY);
}

// Walks the straight line from the target back toward the player and takes the first cell, on the
// line or beside it, that is walkable and free. On success the arguments change from the target to
// that cell; on failure they keep the target.
bool CGameMode::FindApproachCell(int* cellX, int* cellY) const {
    static constexpr int kProbes[9][2] = {{0, 0}, {1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};
    const CPlayer* player = GetPlayer();
    if (player == nullptr) {
        return false;
    }
    int px = 0;
    int py = 0;
    int sx = 0;
    int sy = 0;
    WorldToSubCell(player->m_pos.x, player->m_pos.z, &px, &py, &sx, &sy);
    const int tx = *cellX;
    const int ty = *cellY;
    const int dx = px - tx;
    const int dy = py - ty;
    // The walk follows the longer axis, so the line has one point for each step and its divisor is
    // not zero. If both differences are 0 the player already stands on the target, and there is
    // nothing to approach.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    if (alongX && dx == 0) {
        return false;
    }
    const int step = alongX ? (dx > 0 ? 1 : -1) : (dy > 0 ? 1 : -1);
    // The walk stops before the player's own line point. With the player at 10, 10 and the target
    // at 14, 12, the points are 14, 12, then 13, 12, then 12, 11, then 11, 11.
    for (int k = alongX ? tx : ty; k != (alongX ? px : py); k += step) {
        const int lineX = alongX ? k : (k - ty) * dx / dy + tx;
        const int lineY = alongX ? (k - tx) * dy / dx + ty : k;
        // The point itself is tried first and then its eight neighbours, so the order of the table
        // decides between several free cells.
        for (const auto& probe : kProbes) {
            const int x = lineX + probe[0];
            const int y = lineY + probe[1];
            if (x < 0 || y < 0 || x >= GetAttrWidth() || y >= GetAttrHeight() || !IsWalkable(GetCellType(x, y)) ||
                IsCellOccupied(x, y)) {
                continue;
            }
            // One path search is made, for the first free cell. If it fails the whole search ends,
            // and no farther cell is tried.
            if (!FindPathTo(px, py, sx, sy, x, y)) {
                return false;
            }
            *cellX = x;
            *cellY = y;
            return true;
        }
    }
    return false;
}

bool CGameMode::IsWithinCellRange(int x0, int y0, int x1, int y1, int range) {
    // The range is a square and not a circle: with a range of 2, a cell 2 across and 2 down is
    // still inside.
    return std::abs(x0 - x1) <= range && std::abs(y0 - y1) <= range;
}

std::string CGameMode::GetLocationText() const {
    std::string name = m_worldName;
    // Drops the last four characters, as in a file extension with its dot. A name of four
    // characters or fewer is kept whole.
    if (name.size() > 4) {
        name.resize(name.size() - 4);
    }
    int x = 0;
    int y = 0;
    GetPlayerCell(&x, &y);
    char text[120];
    std::snprintf(text, sizeof(text), "Location: %s ( %d , %d )", name.c_str(), x, y);
    return text;
}

void CGameMode::MarkOccludingModels() {
    CPlayer* player = GetPlayer();
    if (m_world == nullptr || m_view == nullptr || player == nullptr || g_renderer == nullptr) {
        return;
    }
    // The rise scales with the screen height: on 720 lines it is 23 * 1.5 = 34.5 pixels. It is
    // subtracted because screen y grows downward.
    const float rise = kOcclusionAimRise * (static_cast<float>(g_renderer->GetHeight()) / 480.0f);
    C3dRay ray{};
    g_renderer->ScreenToRay(player->m_screenX, static_cast<int>(static_cast<float>(player->m_screenY) - rise), m_view->eye,
                            m_view->invViewMatrix, &ray);
    const float reach = player->m_pos.y + m_view->distance - kOcclusionShortfall;
    CQuadTreeRay nodes;
    // Only the quad tree leaves that the ray meets are looked at, so the cost does not grow with
    // the whole map.
    nodes.Collect(ray.origin, ray.dir, &m_world->quadTree);
    for (CQuadTreeNode* leaf : nodes.leaves) {
        for (C3dModel* model : leaf->models) {
            model->MarkOccluders(ray);
        }
        // The ground is tested only while the grid is shown, and not in a leaf without ground. The
        // models above are marked in either case.
        if (m_showGrid == 0 || leaf->ground == nullptr) {
            continue;
        }
        const SCellRect& cells = leaf->groundCells;
        // Both ends of the cell rectangle belong to it.
        for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
            for (int col = cells.firstColumn; col <= cells.lastColumn; ++col) {
                leaf->ground->MarkOccluders(ray, col, row, reach);
            }
        }
    }
}
