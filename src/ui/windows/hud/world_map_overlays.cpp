/*
 * Runs two kinds of overlay from the mark under the pointer. Map names are turned into stop
 * records looked up in the first world, and a name not found there drops out silently. The service
 * overlay takes its destinations from the tables the Lua scripts fill, while the airship lines use
 * the fixed routes below. In each frame Update must come before Render, and an airship line needs
 * Animate between the two. Drawing goes through the window's own arrow, trail and label methods,
 * except for the sprite, which is queued straight to the renderer.
 */
#include "ui/windows/hud/world_map_overlays.h"

#include <algorithm>
#include <cmath>

#include "foundation/lua_host.h"
#include "foundation/res_mgr.h"
#include "graphics/draw_2d.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/ui_path.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/windows/hud/ui_ts_map_wnd.h"
#include "ui/windows/hud/world_map_lua_functions.h"

namespace {

constexpr const char* kSaltmere = "saltmere.rsw";
constexpr const char* kSpriteName = "npc\\4_f_kesta6.spr";
constexpr const char* kActionName = "npc\\4_f_kesta6.act";
constexpr const char* kArrowBody = "mapArrow_body.bmp";
constexpr const char* kArrowHead = "mapArrow_head.bmp";
constexpr float kSaltmereEntry = 0.8f;
constexpr int kSpriteMargin = 23;
constexpr float kSpriteDepth = 0.8f;
constexpr int kScreenFlags = 513;
constexpr int kTrailDash = 16;
constexpr int kTrailWidth = 16;
constexpr int kIconSize = 20;
constexpr float kTrailOffset = 6.0f;
constexpr DWORD kIconColor = 0xFFFFFFFF;

// One route, chosen by the line's kind and the pointed map. Each row starts and ends at its
// pointed map, so the animation can go back to the first leg without a jump. Rows of one kind are
// the same round trip begun at different maps.
struct RouteRow {
    int kind;
    const char* pointed;
    std::vector<std::string> stops;
};

const std::vector<RouteRow>& RouteRows() {
    static const std::vector<RouteRow> rows = {
        {1,
         "ferrum.rsw",
         {"ferrum.rsw", "brightmoor.rsw", "ferrum.rsw", "sorel.rsw", "hollin.rsw", "sorel.rsw", "ferrum.rsw"}},
        {1,
         "brightmoor.rsw",
         {"brightmoor.rsw", "ferrum.rsw", "sorel.rsw", "hollin.rsw", "sorel.rsw", "ferrum.rsw", "brightmoor.rsw"}},
        {1,
         "hollin.rsw",
         {"hollin.rsw", "sorel.rsw", "ferrum.rsw", "brightmoor.rsw", "ferrum.rsw", "sorel.rsw", "hollin.rsw"}},
        {1,
         "sorel.rsw",
         {"sorel.rsw", "ferrum.rsw", "brightmoor.rsw", "ferrum.rsw", "sorel.rsw", "hollin.rsw", "sorel.rsw"}},
        {0, "saltmere.rsw", {"saltmere.rsw", "sorel.rsw", "rd_fild12.rsw", "saltmere.rsw"}},
        {0, "rd_fild12.rsw", {"rd_fild12.rsw", "saltmere.rsw", "sorel.rsw", "rd_fild12.rsw"}},
        {0, "sorel.rsw", {"sorel.rsw", "rd_fild12.rsw", "saltmere.rsw", "sorel.rsw"}},
    };
    return rows;
}

std::string WorldviewBitmap(const char* file) { return std::string(kUIFolder) + "worldview_interface\\" + file; }

// Each stop once, in the order first remembered.
void LabelStops(UITsMapWnd& window, const std::vector<const SWorldMapStop*>& stops) {
    std::vector<std::string> done;
    for (const SWorldMapStop* stop : stops) {
        // Routes pass some maps twice. Stops brightmoor, ferrum, sorel, hollin, sorel, ferrum give
        // four labels, not six.
        if (std::find(done.begin(), done.end(), stop->mapName) != done.end()) {
            continue;
        }
        done.push_back(stop->mapName);
        window.DrawStopLabel(*stop, true);
    }
}

void CallReader(const char* name) {
    CLuaHost* host = g_gameState.m_luaState;
    // With no Lua host, or no such function in the scripts, the tables simply stay empty and no
    // map counts as a service map.
    if (host != nullptr && host->IsGlobalFunction(name)) {
        host->CallFunction(name, "");
    }
}

} // namespace

void MakeStopRecord(const std::string& name, const SWorldViewRect& rect, std::int32_t value, SWorldMapStop& out) {
    out.mapName = name;
    out.rect = rect;
    out.value = value;
    out.centerX = rect.CenterX();
    out.centerY = rect.CenterY();
    out.width = static_cast<float>(rect.x2 - rect.x1);
    out.height = rect.y2 - rect.y1;
}

bool FindStopInFirstWorld(const std::string& name, SWorldMapStop& out) {
    const SWorldViewWorld* first = g_worldViewData.GetWorld(0);
    const SWorldViewMap* map = first != nullptr ? first->FindMapByName(name) : nullptr;
    if (map == nullptr) {
        return false;
    }
    // The record takes the world's own spelling of the name, not the caller's. When the lookup
    // fails, `out` is left untouched.
    MakeStopRecord(map->name, map->rect, map->value, out);
    return true;
}

// ---- Teleport services ---------------------------------------------------------------

CKestaMoveMapServiceInfo::CKestaMoveMapServiceInfo() {
    // Reading again must not list a destination twice.
    GetKestaServiceMapTable().clear();
    GetExceptionMiniMapPosTable().clear();
    CallReader("ReadKestaMoveMapServiceInfo");
    CallReader("ReadKestaMiniMapPosInfo");
}

bool CKestaMoveMapServiceInfo::IsServiceMap(const std::string& name) {
    // Uses count because operator[] would insert an empty entry, and the map would pass as a
    // service map from then on.
    return GetKestaServiceMapTable().count(name) != 0;
}

void CKestaMoveMapServiceInfo::Update(UITsMapWnd& window, float dt) {
    const SWorldViewMark* hover = window.GetHoverMark();
    // Forgetting the source name here makes the arrows grow from the start again when the same map
    // is pointed at later.
    if (hover == nullptr || !IsServiceMap(hover->mapName)) {
        m_sourceName.clear();
        m_destinations.clear();
        return;
    }
    // Work is done only when the pointed map changes. Rebuilding on every frame would also reset
    // the progress and the arrows would never grow.
    if (hover->mapName != m_sourceName) {
        m_sourceName = hover->mapName;
        BuildDestinations(m_sourceName);
        MakeStopRecord(hover->mapName, hover->mapRect, hover->mapValue, m_source);
        m_progress = 0.0f;
    }
    // dt is in seconds, so the arrows take one second to arrive. The cap at 1 is what
    // DrawMoveArrow reads as arrived.
    m_progress = std::min(m_progress + dt, 1.0f);
}

void CKestaMoveMapServiceInfo::BuildDestinations(const std::string& name) {
    m_destinations.clear();
    const auto it = GetKestaServiceMapTable().find(name);
    if (it == GetKestaServiceMapTable().end()) {
        return;
    }
    for (const std::string& destination : it->second) {
        SWorldMapStop stop;
        if (FindStopInFirstWorld(destination, stop)) {
            m_destinations.push_back(stop);
        }
    }
}

void CKestaMoveMapServiceInfo::Render(UITsMapWnd& window) {
    // Reset before the early return, so the rectangle of a sprite drawn in an earlier frame does
    // not outlive it. DrawSprite sets it again if it draws.
    window.SetClearRect(SWorldViewRect());
    if (m_destinations.empty()) {
        return;
    }
    std::vector<const SWorldMapStop*> labels;
    for (const SWorldMapStop& stop : m_destinations) {
        // Points into m_destinations, which must not change before LabelStops has run.
        labels.push_back(&stop);
        float sx = m_source.centerX;
        float sy = m_source.centerY;
        float ex = stop.centerX;
        float ey = stop.centerY;
        // Arrows to this map leave from the source's right edge and land on the target's top edge,
        // 80 percent across: x1 100 and width 50 give 140. Both points lie on an edge, so StepOut
        // doesn't move them.
        if (stop.mapName == kSaltmere) {
            sx = static_cast<float>(m_source.rect.x2);
            ex = static_cast<float>(stop.rect.x1) + kSaltmereEntry * stop.width;
            ey = static_cast<float>(stop.rect.y1);
        }
        window.DrawMoveArrow(sx, sy, ex, ey, m_source.rect, stop.rect, kBodyWidth, kArrowBody, kHeadSize, kArrowHead,
                             m_progress, kArrowColor);
    }
    DrawSprite(window, m_source.rect.x2, m_source.rect.y1);
    LabelStops(window, labels);
}

void CKestaMoveMapServiceInfo::DrawSprite(UITsMapWnd& window, int x, int y) {
    CResMgr& resources = CResMgr::GetInstance();
    // x and y give the middle of the sprite's foot. If the renderer or a resource is missing, the
    // sprite is left out and the clear rectangle stays empty.
    if (g_renderer == nullptr || !resources.IsExist(kSpriteName) || !resources.IsExist(kActionName)) {
        return;
    }
    const CSprRes* sprite = resources.GetAs<CSprRes>(kSpriteName);
    const CActRes* action = resources.GetAs<CActRes>(kActionName);
    if (sprite == nullptr || action == nullptr || action->GetActionCount() == 0 || action->GetAction(0).empty()) {
        return;
    }
    const std::vector<CActMotion>& motions = action->GetAction(0);
    const int count = static_cast<int>(motions.size());
    // Spreads the motions evenly over the period, with a step of at least 1 to avoid dividing by
    // zero below.
    const DWORD step = std::max<DWORD>(1, kSpritePeriod / static_cast<DWORD>(count));
    // The division can leave a remainder, hence the cap: 3 motions give a step of 1333, and at
    // 3999 ms the quotient is 3, one past the last motion.
    const int motion = std::min(static_cast<int>((timeGetTime() % kSpritePeriod) / step), count - 1);
    const std::vector<CActClip>& clips = motions[static_cast<std::size_t>(motion)].clips;
    if (clips.empty() || clips.front().spriteIndex < 0) {
        return;
    }
    const CSprImage* image = sprite->GetSprite(clips.front().spriteType, clips.front().spriteIndex);
    if (image == nullptr) {
        return;
    }
    CTexRect uv{0.0f, 0.0f, 1.0f, 1.0f};
    CTexture* texture = image->texture;
    // The image may fill only part of its texture, so the far texture coordinates are the covered
    // share: 50 pixels in a texture 64 wide give 0.78125.
    if (texture != nullptr) {
        const float tw = static_cast<float>(texture->GetWidth());
        const float th = static_cast<float>(texture->GetHeight());
        uv.u1 = tw > 0.0f ? static_cast<float>(image->width) / tw : 0.0f;
        uv.v1 = th > 0.0f ? static_cast<float>(image->height) / th : 0.0f;
    } else {
        // Without a texture of its own, the image is looked up in the renderer's cache and added
        // only when not found. Both calls receive uv, since the texture coordinates depend on
        // where the image lies.
        texture = g_renderer->FindCachedSpriteImage(image, sprite->m_palette, &uv);
        if (texture == nullptr) {
            texture = g_renderer->CacheSpriteImage(image, sprite->m_palette, &uv);
        }
    }
    // Resolution class 0 draws at half size, and each class adds a fifth: class 2 gives 0.9.
    const float scale = static_cast<float>(g_worldViewData.m_resolutionClass) * 0.2f + 0.5f;
    const float iw = static_cast<float>(image->GetFullWidth());
    const float ih = static_cast<float>(image->GetFullHeight());
    const int half = static_cast<int>(iw * scale * 0.5f);
    // Where the top would be with the margin kept above it. If that is less than 1, the sprite
    // moves down by the shortfall: y 40 and a scaled height of 60 give -43, so the foot goes to 83
    // and the top to 23, the margin itself.
    const float rise = static_cast<float>(y) - (ih * scale + kSpriteMargin);
    const int shift = rise < 1.0f ? static_cast<int>(rise) : 0;
    const int bottom = y - shift;
    const int top = bottom - static_cast<int>(ih * scale);
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    quad->indices = nullptr;
    quad->indexCount = 0;
    quad->texture = texture != nullptr ? texture : &g_BlankTexture;
    quad->srcBlend = 0;
    quad->destBlend = 0;
    quad->blendMode = 0;
    const float xs[4] = {static_cast<float>(x - half), static_cast<float>(x + half), static_cast<float>(x - half),
                         static_cast<float>(x + half)};
    const float ys[4] = {static_cast<float>(top), static_cast<float>(top), static_cast<float>(bottom),
                         static_cast<float>(bottom)};
    const float us[4] = {uv.u0, uv.u1, uv.u0, uv.u1};
    const float vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    // Corners run top left, top right, bottom left, bottom right, and the four arrays above must
    // keep that same order.
    for (int i = 0; i < 4; ++i) {
        quad->quad[i].Set(xs[i], ys[i], kSpriteDepth, 1.0f, 0xFFFFFFFF, 0xFF000000, us[i], vs[i]);
    }
    g_renderer->AddPrimitive(quad, kScreenFlags);
    // Hands the window exactly the box the sprite covers, after any shift downwards.
    window.SetClearRect({x - half, top, x + half, bottom});
}

// ---- Airship lines -------------------------------------------------------------------

CFlyingShipRouteInfo::CFlyingShipRouteInfo(int kind, const std::string& lineBitmap, DWORD lineColor)
    : m_kind(kind), m_lineColor(lineColor), m_lineBitmap(lineBitmap) {}

// These names must match the pointed maps in RouteRows for the same kind. A name accepted here
// without a row would make Update return false. sorel.rsw belongs to both kinds, so pointing at it
// can start two lines.
bool CFlyingShipRouteInfo::IsRouteStop(const std::string& name) const {
    if (m_kind == 1) {
        return name == "ferrum.rsw" || name == "brightmoor.rsw" || name == "hollin.rsw" || name == "sorel.rsw";
    }
    if (m_kind == 0) {
        return name == "saltmere.rsw" || name == "rd_fild12.rsw" || name == "sorel.rsw";
    }
    return false;
}

bool CFlyingShipRouteInfo::Update(const SWorldViewMark* hover) {
    if (hover != nullptr && IsRouteStop(hover->mapName)) {
        // A built route keeps running while the pointer moves between stops of the same line. It
        // is not restarted from the newly pointed map.
        if (m_built != 0) {
            return true;
        }
        for (const RouteRow& row : RouteRows()) {
            if (row.kind == m_kind && hover->mapName == row.pointed) {
                SetRoute(row.stops);
                return true;
            }
        }
        return false;
    }
    // Once the pointer is off the line, the flight is rewound and m_built cleared, so the next
    // pointing builds a route that begins at the map pointed at then.
    if (m_animating != 0) {
        m_segment = 0;
        m_travelled = 0.0f;
        m_animating = 0;
        m_built = 0;
    }
    return false;
}

void CFlyingShipRouteInfo::SetRoute(const std::vector<std::string>& names) {
    m_stops.clear();
    for (const std::string& name : names) {
        SWorldMapStop stop;
        // A stop missing from the first world is skipped, and its neighbours become joined
        // directly.
        if (FindStopInFirstWorld(name, stop)) {
            m_stops.push_back(stop);
        }
    }
    m_segment = 0;
    m_travelled = 0.0f;
    m_built = 1;
}

void CFlyingShipRouteInfo::Animate(UITsMapWnd& window, float dt) {
    // Fewer than two stops leave no leg to fly.
    const int segments = static_cast<int>(m_stops.size()) - 1;
    if (segments <= 0) {
        return;
    }
    m_animating = 1;
    if (m_segment < 0 || m_segment >= segments) {
        m_segment = 0;
        m_travelled = 0.0f;
    }
    // Tested before moving, so the frame that passes the end is still drawn with a progress above
    // 1. With a length of 100 and 60 per frame, the second frame stands at 120 and the third
    // starts the next leg from zero. The extra 20 is dropped.
    if (m_travelled > m_length) {
        if (m_segment >= segments - 1) {
            window.Invalidate();
            m_segment = 0;
        } else {
            ++m_segment;
        }
        m_travelled = 0.0f;
    }
    const SWorldMapStop& from = m_stops[static_cast<std::size_t>(m_segment)];
    const SWorldMapStop& to = m_stops[static_cast<std::size_t>(m_segment) + 1];
    // Zero distance marks a leg just begun, the moment to measure its length. Code that changes
    // m_segment must therefore also reset m_travelled.
    if (m_travelled == 0.0f) {
        m_length = std::hypot(to.centerX - from.centerX, to.centerY - from.centerY);
    }
    if (!(m_length > 0.0f)) {
        // Two equal stops in a row: nothing to fly, the next frame moves on.
        m_length = 0.0f;
        // Being greater than the zero length, this makes the test above advance on the next frame.
        m_travelled = 1.0f;
        m_progress = 1.0f;
        return;
    }
    // Distance in pixels at kSpeed per second, so a leg of 300 takes 1.5 seconds.
    m_travelled += dt * kSpeed;
    m_progress = m_travelled / m_length;
}

void CFlyingShipRouteInfo::Render(UITsMapWnd& window) {
    // An empty bitmap name turns off the whole line, labels included.
    if (m_lineBitmap.empty()) {
        return;
    }
    CTexture* line = g_TexMgr.GetTexture(m_lineBitmap.c_str(), 0);
    std::vector<const SWorldMapStop*> labels;
    for (std::size_t i = 0; i + 1 < m_stops.size(); ++i) {
        // Labels start at the second stop. The first is still labelled, because a route ends where
        // it began.
        labels.push_back(&m_stops[i + 1]);
        DrawLine2D(m_stops[i].centerX, m_stops[i].centerY, m_stops[i + 1].centerX, m_stops[i + 1].centerY, 2, line,
                   m_lineColor);
    }
    // Every leg gets its line, but only the one being flown gets the trail and the airship.
    if (m_segment >= 0 && static_cast<std::size_t>(m_segment) + 1 < m_stops.size()) {
        const SWorldMapStop& from = m_stops[static_cast<std::size_t>(m_segment)];
        const SWorldMapStop& to = m_stops[static_cast<std::size_t>(m_segment) + 1];
        // The temporary path strings live until the call returns, so their c_str pointers hold for
        // its duration but must not be kept.
        window.DrawFlightTrail(from.centerX, from.centerY, to.centerX, to.centerY, kTrailDash, kTrailWidth,
                               WorldviewBitmap("wv_Airf.bmp").c_str(), kIconSize,
                               WorldviewBitmap("wv_airplen32.bmp").c_str(), m_progress, kIconColor, kTrailOffset);
    }
    LabelStops(window, labels);
}
