// The world-map position tables scaled to the screen.
#include <cmath>

#include "graphics/renderer.h"
#include "state/game_state.h"
#include "state/world_map_tables.h"

namespace {

constexpr double kLayoutWidth = 1280.0;
constexpr double kLayoutHeight = 1024.0;
constexpr int kTitleHeight = 17;

// Converts positions laid out for 1280 by 1024 to the screen size. On a screen 1920 wide, x 640
// becomes 960.
struct ScreenScale {
    double width;
    double height;

    std::int32_t X(std::int32_t x) const { return static_cast<std::int32_t>(std::lround(x * width / kLayoutWidth)); }
    std::int32_t Y(std::int32_t y) const {
        // The title strip keeps its 17 pixels and only the height below it is scaled: at height
        // 1041, y 512 becomes 529.
        return static_cast<std::int32_t>(std::lround(y * (height - kTitleHeight) / kLayoutHeight + kTitleHeight));
    }
    void Apply(CGameState::MapPosRect& rect) const {
        rect.left = X(rect.left);
        rect.right = X(rect.right);
        rect.top = Y(rect.top);
        rect.bottom = Y(rect.bottom);
    }
};

} // namespace

// Scales the tables in place, so a second call on the same values would scale them again. Without
// a renderer they keep their layout positions.
bool ScaleWorldMapTables(CGameState& state) {
    if (g_renderer == nullptr) {
        return true;
    }
    const ScreenScale scale{static_cast<double>(g_renderer->GetWidth()), static_cast<double>(g_renderer->GetHeight())};
    for (auto& entry : state.m_mapPosTable) {
        scale.Apply(entry.second);
    }
    // The per-group copies and the group boxes stay in step with the table.
    for (auto& group : state.m_mapPosGroups) {
        for (auto& entry : group) {
            scale.Apply(entry.second);
        }
    }
    for (auto& entry : state.m_mapPosGroupBoxes) {
        scale.Apply(entry.second);
    }
    return true;
}
