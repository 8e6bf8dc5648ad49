/*
 * Steps the camera once per tick and draws the world through it. OnProcess takes the player's
 * position as the target, Smooth eases the current values towards the dest ones, UpdateShake adds
 * jitter on top and UpdateMatrices turns the result into the eye and both matrices. Render builds
 * the frustum from the latest matrix and draws the world leaf by leaf before the objects and
 * effects. The two paths also share m_frameDrawn, which Render sets and the shake clears.
 */
#include "world/view.h"

#include <algorithm>
#include <cmath>

#include "actors/game_object.h"
#include "actors/player.h"
#include "effects/particles/effect_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "modes/camera_settings.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/3d_ground15.h"
#include "ui/windows/hud/navi_mgr.h"
#include "world/3d_model.h"
#include "world/sky_box.h"
#include "world/world.h"

float g_spriteTiltFactor = 0.0f;
float g_spriteTiltFactorInv = 0.0f;
float g_spriteDepthTilt = 0.0f;
float g_spriteDepthScale = 0.0f;
float g_spriteViewDistance = 400.0f;

namespace {

constexpr float kEase = 10.0f; // each step covers a tenth of the remaining way
constexpr float kSpriteBaseScale = 0.16f;
constexpr DWORD kMarkedCellColor = 0xFEFF0000;

float Radians(float degrees) { return degrees / 180.0f * 3.141592f; }

// Into [0, 360).
float Wrap360(float degrees) {
    const float a = std::fmod(degrees, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

// Into [-180, 180).
float Wrap180(float degrees) { return Wrap360(degrees + 180.0f) - 180.0f; }

int ShakeDurationMs(int code) {
    switch (code) {
    case 0: return 650;
    case 1: return 200;
    default: return code;
    }
}

} // namespace

CView::CView() = default;

CView::~CView() {
    if (skyBox != nullptr) {
        skyBox->Release();
        delete skyBox;
        skyBox = nullptr;
    }
}

void CView::Reset() {
    // Current and target values are set together, so the camera jumps to its start position
    // instead of easing over from the old one.
    latitude = destLatitude = -45.0f;
    longitude = destLongitude = 0.0f;
    distance = destDistance = 300.0f;
    at = destAt = C3dVector{0.0f, 0.0f, 0.0f};
    up = C3dVector{0.0f, 1.0f, 0.0f};
}

void CView::OnProcess() {
    // Without a player (a map that did not load) the camera keeps its target.
    if (world != nullptr && world->player != nullptr) {
        destAt = world->player->m_pos;
    }
    // The order matters: the jitter lands on the eased values, and the matrices come last so that
    // they include both.
    Smooth();
    UpdateShake();
    UpdateMatrices();
}

void CView::Smooth() {
    destLongitude = Wrap360(destLongitude);
    // Wrap180 picks the shorter way round. From 350 to 10 the difference of -340 wraps to 20, so
    // this step goes 2 degrees forward to 352 and not 34 back.
    longitude = Wrap360(longitude + Wrap180(destLongitude - longitude) / kEase);
    latitude += (destLatitude - latitude) / kEase;
    distance += (destDistance - distance) / kEase;
    if (g_isFixedCamera != 0) {
        at = destAt;
    } else {
        at.x += (destAt.x - at.x) / kEase;
        at.y += (destAt.y - at.y) / kEase;
        at.z += (destAt.z - at.z) / kEase;
    }

    const int down = -static_cast<int>(latitude);
    const float sine = SinDeg(down);
    const float cosine = CosDeg(down);
    const float yScale = g_renderer != nullptr && g_renderer->GetYScale() != 0.0f ? g_renderer->GetYScale() : 1.0f;
    // At 45 degrees sine and cosine are equal, so both tilt factors come to 0.16 / yScale. A
    // steeper view raises this one and lowers the inverse.
    g_spriteTiltFactor = sine / cosine * kSpriteBaseScale / yScale;
    g_spriteTiltFactorInv = cosine / sine * kSpriteBaseScale / yScale;
    g_spriteDepthTilt = sine / SinDeg(45) * 0.000009f * (kIndoorMaxDistance / distance);
    g_spriteDepthScale = kIndoorMaxDistance / distance * 0.000036f;
    g_spriteViewDistance = distance;
}

void CView::UpdateMatrices() {
    C3dMatrix rotation;
    rotation.MakeRotationX(Radians(latitude));
    rotation.RotateY(Radians(longitude));
    // The tilt is applied before the turn, so the longitude swings the tilted arm about the
    // vertical axis. With latitude -45, longitude 0 and distance 300 the eye lies about 212 above
    // the look-at point and 212 behind it on z.
    const C3dVector offset = rotation.TransformDirection(C3dVector{0.0f, 0.0f, -distance});
    eye = C3dVector{at.x + offset.x, at.y + offset.y, at.z + offset.z};
    const C3dAttr* grid = world != nullptr ? world->attr : nullptr;
    const float groundHeight = grid != nullptr ? grid->GetHeight(eye.x, eye.z) : 0.0f;
    // A greater y is lower, so this eye would be under the ground. It is lifted before the look-at
    // matrix is built, so the view still points at the target, only at a flatter angle.
    if (eye.y > groundHeight) {
        eye.y = groundHeight;
    }
    viewMatrix.MakeLookAt(eye, at, up);
    invViewMatrix.Invert(viewMatrix);
    if (g_renderer != nullptr) {
        g_renderer->OnViewChanged(eye, at, up);
    }
}

void CView::StartShake(int active, int durationCode, float atAmplitude, float distanceAmplitude,
                       float latitudeAmplitude) {
    isShaking = active;
    shakeStart = timeGetTime();
    SetShakeAmplitude(atAmplitude, distanceAmplitude, latitudeAmplitude);
    shakeDuration = ShakeDurationMs(durationCode);
}

void CView::SetShakeAmplitude(float atAmplitude, float distanceAmplitude, float latitudeAmplitude) {
    shakeAmp[0] = atAmplitude;
    shakeAmp[1] = distanceAmplitude;
    shakeAmp[2] = latitudeAmplitude;
}

void CView::UpdateShake() {
    if (isShaking == 0) {
        return;
    }
    // The unsigned subtraction stays right when the millisecond clock wraps to zero. At the end
    // the current values snap to their targets, so no jitter is left over.
    if (timeGetTime() - shakeStart >= static_cast<DWORD>(shakeDuration)) {
        at = destAt;
        distance = destDistance;
        latitude = destLatitude;
        isShaking = 0;
        return;
    }
    // Several ticks may pass between two drawn frames. Waiting for Render keeps jitters that
    // nobody saw from piling up.
    if (!m_frameDrawn) {
        return;
    }
    m_frameDrawn = false;
    // Each offset starts at its amplitude and changes sign with every jitter.
    auto offset = [this](int i) {
        if (!m_shakeOffsetSet[i]) {
            m_shakeOffset[i] = shakeAmp[i];
            m_shakeOffsetSet[i] = true;
        }
        const float value = m_shakeOffset[i];
        m_shakeOffset[i] = -m_shakeOffset[i];
        return value;
    };
    auto jitter = [this] { return static_cast<float>(static_cast<int>(m_random() % 5) - 2); };
    const int l = static_cast<int>(longitude);
    const float r1 = jitter();
    const float r2 = jitter();
    const float sa = offset(0);
    // Shifts the point along the ground: at longitude 0 only x moves, at 90 only z. The change
    // goes into the current value, not the target, so the next Smooth pulls it back.
    at.x += CosDeg(l) * (r1 / 10.0f + sa);
    at.z -= SinDeg(l) * (r2 / 10.0f + sa);
    distance += jitter() / 10.0f + offset(1);
    latitude += jitter() / 15.0f + offset(2);
}

C3dVector CView::GetViewDirection() const {
    C3dVector direction;
    VecSub(direction, at, eye);
    direction.Normalize();
    return direction;
}

// The rectangle starts inverted at 999, 999, 0, 0, so the first leaf replaces those bounds and
// later leaves can only widen them.
void CView::WidenVisibleCells(const SCellRect& cells) {
    visibleCells.firstColumn = std::min(visibleCells.firstColumn, cells.firstColumn);
    visibleCells.firstRow = std::min(visibleCells.firstRow, cells.firstRow);
    visibleCells.lastColumn = std::max(visibleCells.lastColumn, cells.lastColumn);
    visibleCells.lastRow = std::max(visibleCells.lastRow, cells.lastRow);
}

void CView::DrawLeafModels(CQuadTreeNode* leaf, bool test, int frame, bool animate) {
    for (C3dModel* model : leaf->models) {
        // The stamp stops a model listed in several leaves from being drawn twice. It is set
        // before the box test, so a rejected model is not tested again in this frame either.
        if (model->drawStamp == frame) {
            continue;
        }
        model->drawStamp = frame;
        const int result = test ? frustum.TestOrientedBox(model->orientedBox) : CViewFrustum::kInside;
        if (result == CViewFrustum::kOutside) {
            continue;
        }
        if (animate) {
            model->Animate();
        }
        model->Render(viewMatrix, result == CViewFrustum::kCrossing);
    }
}

void CView::Render() {
    m_frameDrawn = true;
    if (g_renderer == nullptr || world == nullptr) {
        return;
    }
    frustum.Build(g_renderer->GetFarSlopeX(), g_renderer->GetFarSlopeY(), viewMatrix, &world->quadTree);
    visibleCells = SCellRect{999, 999, 0, 0};
    const int frame = g_renderer->GetFrameCount();
    const bool animate = world->gameMode != nullptr && world->gameMode->GetElapsedTicks() >= 1;
    // Partly visible leaves go first because the first leaf to reach a model stamps it. A model
    // shared with a fully visible leaf thus still gets its own box test, where the other order
    // would take it as wholly inside.
    for (CQuadTreeNode* leaf : frustum.partlyVisible) {
        DrawLeafModels(leaf, true, frame, animate);
        if (world->ground != nullptr) {
            world->ground->Render(viewMatrix, &leaf->groundCells, true);
        }
        WidenVisibleCells(leaf->groundCells);
    }
    for (CQuadTreeNode* leaf : frustum.fullyVisible) {
        DrawLeafModels(leaf, false, frame, animate);
        if (world->ground != nullptr) {
            world->ground->Render(viewMatrix, &leaf->groundCells, false);
        }
        WidenVisibleCells(leaf->groundCells);
    }
    if (world->ground != nullptr) {
        const CGameMode* mode = world->gameMode;
        if (mode != nullptr && mode->m_isCursorCellHidden == 0) {
            world->ground->DrawGrid(viewMatrix, mode->m_cursorCellX, mode->m_cursorCellY, mode->m_cursorCellColor);
        }
        if (CWorld::IsMarkingActors() && g_gameState.m_markedCellX != 0 && g_gameState.m_markedCellY != 0) {
            world->ground->DrawGrid(viewMatrix, g_gameState.m_markedCellX, g_gameState.m_markedCellY, kMarkedCellColor);
        }
    }
    g_naviMgr.DrawGuide(viewMatrix);
    for (std::size_t i = 0; i < world->objects.size(); ++i) {
        if (CGameObject* object = world->objects[i]) {
            object->Render(viewMatrix);
        }
    }
    if (CEffectMgr* effects = CEffectMgr::GetInstance()) {
        effects->RenderEffects();
    }
    g_renderer->SetEyeDirection(GetViewDirection());
    // Build appends to the leaf lists, so they must be emptied before the next frame builds again.
    frustum.Clear();
}
