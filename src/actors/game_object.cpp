/*
 * Gives world objects their neutral defaults: a step that keeps the object alive, a message
 * handler that answers 0 and an empty draw. It also turns a facing into one of eight sprite
 * directions using the camera's yaw.
 */
#include "actors/game_object.h"

#include "actors/game_object_id_generator.h"
#include "modes/game/game_mode.h"
#include "world/view.h"

CGameObject::CGameObject() : m_serial(g_gameObjectIDGenerator.Next()) {}

CGameObject::~CGameObject() = default;

bool CGameObject::OnProcess() { return true; }

int CGameObject::SendMsg(CGameObject*, std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    return 0;
}

void CGameObject::Render(const C3dMatrix&) {}

bool GetCameraYaw(float& yaw) {
    const CGameMode* mode = GetCurGameMode();
    if (mode == nullptr || mode->GetView() == nullptr) {
        return false;
    }
    yaw = mode->GetView()->longitude;
    return true;
}

float RelativeToCamera(float yaw, float angle) {
    float rel = -yaw - angle;
    while (rel < 0.0f) {
        rel += 360.0f;
    }
    while (rel >= 360.0f) {
        rel -= 360.0f;
    }
    return rel;
}

int CGameObject::GetDirIndex(float angle) {
    float yaw = 0.0f;
    if (!GetCameraYaw(yaw)) {
        return 0;
    }
    // Yaw 30 and angle 60 give -90, wrapped to 270, so direction 6.
    return static_cast<int>(RelativeToCamera(yaw, angle) / 45.0f) & 7;
}
