// The camera at map entry (limits by map kind and the view-point table) and the mouse
// wheel's tilt and zoom.
#include <algorithm>
#include <cstdlib>

#include "actors/player.h"
#include "app/mouse.h"
#include "modes/camera_settings.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// At map entry an unlocked camera's latitude is held to a band around this value: -65 to -25
// outdoors with a range of 20, and -55 to -35 indoors with a range of 10.
constexpr float kBaseLatitude = -45.0f;
constexpr float kOutdoorLatitudeRange = 20.0f;
constexpr float kIndoorLatitudeRange = 10.0f;
constexpr float kTiltStep = 5.0f;
constexpr float kZoomStep = 24.3f;
constexpr float kIndoorLongitude = 45.0f;
constexpr int kQuickSpellWheelMsg = 41;
// The sitting player of two jobs may zoom out further, unless one skill or effect holds it.
constexpr int kFarZoomSkill = 441;
constexpr int kFarZoomJobs[] = {4047, 4226};
constexpr int kSittingState = 6;
constexpr int kFarZoomBlockingEffect = 334;
constexpr float kFarZoomFactor = 3.0f;
constexpr float kFarZoomLatitude = -50.0f;

// The top bit of GetAsyncKeyState tells that the key is down now. The low bit can report an
// earlier press, so it is masked off.
bool IsHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

} // namespace

void CGameMode::InitCamera() {
    // Both the current point and the destination are set, so the camera starts on the player with
    // no distance left to travel.
    if (const CPlayer* player = GetPlayer()) {
        m_view->at = player->m_pos;
        m_view->destAt = player->m_pos;
    }
    m_cameraLock = 0;
    bool found = false;
    // The camera code reads the nine limits by slot: 0 nearest distance, 1 the span added to it
    // for the farthest, 2 starting distance, 3 and 4 lowest and highest longitude, 5 starting
    // longitude, 6 and 7 highest and lowest latitude, 8 starting latitude. A nearest distance of
    // 200 with a span of 300 lets the camera out to 500.
    const std::vector<std::string> viewPoint = g_gameState.FindViewPoint(m_worldName, found);
    if (found) {
        m_cameraLock = 1;
        for (std::size_t i = 0; i < 9; ++i) {
            // A missing column counts as "0", so no slot keeps a value from the previous map. The
            // fraction is dropped on the way to an integer: "-45.7" is stored as -45.
            m_cameraLimits[i] = static_cast<std::int16_t>(
                static_cast<int>(std::atof(i < viewPoint.size() ? viewPoint[i].c_str() : "0")));
        }
    }
    m_isOutdoorView = g_gameState.IsIndoorMap(m_worldName) ? 0 : 1;
    float range = kOutdoorLatitudeRange;
    float maxDistance = g_outdoorCameraMaxDistance;
    float latitude = g_outdoorViewLatitude;
    float distance = g_outdoorViewDistance;
    if (m_isOutdoorView == 0) {
        m_indoorLongitude = kIndoorLongitude;
        m_view->longitude = kIndoorLongitude;
        m_view->destLongitude = kIndoorLongitude;
        range = kIndoorLatitudeRange;
        maxDistance = g_indoorCameraMaxDistance;
        latitude = g_indoorViewLatitude;
        distance = g_indoorViewDistance;
    }
    g_viewDistance = std::min(std::max(distance, g_cameraMinDistance), maxDistance);
    g_viewLatitude = std::min(std::max(latitude, kBaseLatitude - range), range + kBaseLatitude);
    // The view point's starting values replace the clamped ones and are not held to the general
    // limits. This has to stay after the clamps and before the copy into the view.
    if (m_cameraLock != 0) {
        g_viewDistance = static_cast<float>(m_cameraLimits[2]);
        m_view->longitude = static_cast<float>(m_cameraLimits[5]);
        m_view->destLongitude = static_cast<float>(m_cameraLimits[5]);
        g_viewLatitude = static_cast<float>(m_cameraLimits[8]);
    }
    m_view->latitude = g_viewLatitude;
    m_view->destLatitude = g_viewLatitude;
    m_view->distance = g_viewDistance;
    m_view->destDistance = g_viewDistance;
}

void CGameMode::WheelCamera(int ui) {
    const int wheel = g_mouse.GetWheel();
    if (wheel == 0) {
        return;
    }
    WheelCamera(ui, wheel, IsHeld(VK_SHIFT), IsHeld(VK_CONTROL));
}

void CGameMode::WheelCamera(int ui, int wheel, bool shift, bool ctrl) {
    // While a skill is aimed the wheel leaves the camera alone.
    if (wheel == 0 || m_skillTargetKind != 0 || m_view == nullptr) {
        return;
    }
    const bool outdoor = m_isOutdoorView != 0;
    // Tilting is handled before the test of ui, so it works whatever ui holds, and it returns
    // without zooming.
    if (shift) {
        const float step = wheel > 0 ? -kTiltStep : kTiltStep;
        // The step is subtracted, so turning the wheel up raises the latitude: -60 becomes -55.
        float latitude = m_view->destLatitude - step;
        if (m_cameraLock != 0) {
            latitude = std::min(std::max(latitude, static_cast<float>(m_cameraLimits[7])),
                                static_cast<float>(m_cameraLimits[6]));
        } else {
            const float range = outdoor ? kOutdoorLatitudeRange : kIndoorLatitudeRange;
            // Outdoors the ceiling is -50, and holding control raises it to -25. That needs a
            // distance within the outdoor maximum, so a camera zoomed out beyond it stays at -50
            // or lower.
            const bool wide = ctrl && g_outdoorCameraMaxDistance >= m_view->destDistance;
            latitude = std::min(std::max(latitude, kBaseLatitude - range), wide ? range - 45.0f : range - 70.0f);
        }
        m_view->destLatitude = latitude;
        g_viewLatitude = latitude;
        return;
    }
    // With ui set, zooming needs the control key.
    if (ui != 0 && !ctrl) {
        return;
    }
    // With this option at 1 the wheel belongs to the shortcut window, which gets 7 for up and 6
    // for down. The camera does not zoom even when that window is not open.
    if (g_gameState.m_optQuickSpell2 == 1) {
        g_gameState.m_wheelTakenMark = 1;
        if (UIWindow* shortCut = g_windowMgr.GetWindow(WID_SHORTCUTWND)) {
            shortCut->SendMsg(nullptr, kQuickSpellWheelMsg, wheel > 0 ? 7 : 6, 0, 0, 0);
        }
        return;
    }
    const float step = wheel > 0 ? -kZoomStep : kZoomStep;
    float distance = m_view->destDistance - step;
    const float maxDistance = outdoor ? g_outdoorCameraMaxDistance : g_indoorCameraMaxDistance;
    const CPlayer* player = GetPlayer();
    const int job = g_gameState.GetDisplayJob();
    // The far zoom needs every one of these conditions at the moment the wheel turns; a locked
    // camera keeps its own limits.
    const bool farZoom = player != nullptr && g_gameState.GetPlayerSkillRecord(kFarZoomSkill).level <= 0 &&
                         std::find(std::begin(kFarZoomJobs), std::end(kFarZoomJobs), job) != std::end(kFarZoomJobs) &&
                         player->m_state == kSittingState && m_cameraLock == 0 &&
                         !player->HasEffect(kFarZoomBlockingEffect);
    if (farZoom) {
        distance = std::min(std::max(distance, g_cameraMinDistance), maxDistance * kFarZoomFactor);
        // Once past the normal maximum the camera is brought down to -50 if it was higher.
        if (distance > maxDistance && m_view->destLatitude > kFarZoomLatitude) {
            m_view->destLatitude = kFarZoomLatitude;
        }
    } else if (m_cameraLock != 0) {
        distance = std::min(std::max(distance, static_cast<float>(m_cameraLimits[0])),
                            static_cast<float>(m_cameraLimits[0] + m_cameraLimits[1]));
    } else {
        // A player who has stood up after a far zoom is brought back within the normal maximum at
        // the next turn of the wheel.
        distance = std::min(std::max(distance, g_cameraMinDistance), maxDistance);
    }
    m_view->destDistance = distance;
    g_viewDistance = distance;
}
