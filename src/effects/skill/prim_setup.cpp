/*
 * Gives the effect routines one shared way to launch a primitive and fill in its fields. A routine
 * calls Launch first, checks for null, and passes the primitive to the other helpers, which write
 * straight into its matrix, texture list and fade start. Order matters: Yaw and Pitch discard the
 * matrix that ThenYaw and ThenPitch build on, PointAhead uses whatever turn is there at that
 * moment, and the fade helpers read a duration that must already be set.
 */
#include "effects/skill/prim_setup.h"

#include <cstring>
#include <string>

#include "actors/able_to_make_effect.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/view.h"

namespace fx {

CEffectPrim* Launch(CTesEffect& effect, int primId) {
    // Stored before any check, so a failed launch also clears the effect's previous current
    // primitive.
    effect.m_curPrim = effect.LaunchPrim(primId, C3dVector{0.0f, 0.0f, 0.0f});
    return effect.m_curPrim;
}

int OwnerFacing(const CTesEffect& effect) {
    const int facing = effect.m_owner != nullptr ? static_cast<int>(effect.m_owner->m_angle) : 0;
    // A facing of 90 gives 90, and 270 gives -90, which becomes 270. One turn is added at most, so
    // the result is in 0 to 359 only for facings up to 540.
    const int a = 180 - facing;
    return a < 0 ? a + 360 : a;
}

void OwnerScreenPoint(CTesEffect& effect) {
    // Starts zeroed: without a camera, renderer or owner the effect's screen point becomes (0, 0)
    // instead of keeping its last place.
    CScreenVertex point{};
    point.specular = 0xFF000000;
    CGameMode* mode = GameMode();
    const CView* camera = mode != nullptr ? mode->GetView() : nullptr;
    if (camera != nullptr && g_renderer != nullptr && effect.m_owner != nullptr) {
        g_renderer->ProjectVertex(effect.m_owner->m_pos, camera->viewMatrix, &point);
    }
    effect.m_screenX = point.x;
    effect.m_screenY = point.y;
}

// n must not be 0, as the modulo would be undefined.
int Rand(int n) { return Rand() % n; }

CTexture* Texture(const char* name) { return g_TexMgr.GetTexture(name, 0); }

void SetTexture(CEffectPrim& prim, const char* name) { prim.SetTexList(Texture(name)); }

void SetTextures(CEffectPrim& prim, std::initializer_list<const char*> names) {
    // The count goes in before SetTexList, which sizes the list by it; the loop then fills the
    // slots one by one.
    prim.m_frameCount = static_cast<int>(names.size());
    prim.SetTexList(nullptr);
    int slot = 0;
    for (const char* name : names) {
        prim.m_texList[slot++] = Texture(name);
    }
}

void SetSprite(CEffectPrim& prim, const char* base) {
    prim.SetSprite((std::string(base) + ".spr").c_str());
    prim.SetAction((std::string(base) + ".act").c_str());
}

void SetActionThenSprite(CEffectPrim& prim, const char* base) {
    // The names are built on the stack; a base too long for it goes through a string.
    char name[256];
    const std::size_t length = std::strlen(base);
    // sizeof counts the terminating zero, so the suffix takes 5 bytes and the longest base that
    // fits the buffer has 251 characters.
    if (length + sizeof(".act") > sizeof(name)) {
        prim.SetAction((std::string(base) + ".act").c_str());
        prim.SetSprite((std::string(base) + ".spr").c_str());
        return;
    }
    std::memcpy(name, base, length);
    std::memcpy(name + length, ".act", sizeof(".act"));
    prim.SetAction(name);
    // Only the suffix is overwritten, terminator included; the base stays in the buffer from the
    // first name.
    std::memcpy(name + length, ".spr", sizeof(".spr"));
    prim.SetSprite(name);
}

// Degrees are cut to whole numbers in all four turns, so 2.9 turns by 2.
void Yaw(CEffectPrim& prim, float degrees) { prim.m_matrix.MakeRotationY(DegToRad(static_cast<int>(degrees))); }
void Pitch(CEffectPrim& prim, float degrees) { prim.m_matrix.MakeRotationX(DegToRad(static_cast<int>(degrees))); }
void ThenYaw(CEffectPrim& prim, float degrees) { prim.m_matrix.RotateY(DegToRad(static_cast<int>(degrees))); }
void ThenPitch(CEffectPrim& prim, float degrees) { prim.m_matrix.RotateX(DegToRad(static_cast<int>(degrees))); }

C3dVector PointAhead(const CEffectPrim& prim, float a, float b, float d) {
    return prim.m_matrix.TransformPoint(C3dVector{a, b, d});
}

// Integer division: a duration of 100 with divisor 3 starts the fade at 100 - 33 = 67. The divisor
// must not be 0.
void FadeFromPart(CEffectPrim& prim, int divisor) { prim.m_fadeOutStart = prim.m_duration - prim.m_duration / divisor; }

void FadeFrom(CEffectPrim& prim, int k) { prim.m_fadeOutStart = prim.m_duration - k; }

} // namespace fx
