/*
 * Moves four quads round the effect's position as one chain. Init queues them in index order, and
 * StepQuad relies on it: quad 0 turns by its own speed, then leaves its turn and alpha in
 * m_runTurn and m_runAlpha, from which the next quad takes its values before passing them on. Quad
 * 0 also turns the owning actor. Render and ReleaseParticles walk the same list.
 */
#include "effects/particles/rotate_item_effect.h"

#include "actors/game_actor.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
// Work word of a quad: the orbit radius (float). Its index is m_data[2], its turn
// m_rotation, its spin speed m_speed and its orbit offset m_offset.
constexpr int kRadiusWord = 3;
constexpr float kLift = -8.0f;

// "유저인터페이스\item\쿠나이_독.bmp"
constexpr const char* kItemTexture =
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xC4\xED\xB3\xAA\xC0\xCC_\xB5\xB6.bmp";

// Whole degrees into 0..359 for the tables.
int TableDegrees(float turn) {
    const int whole = static_cast<int>(turn) % 360;
    return whole < 0 ? whole + 360 : whole;
}

} // namespace

CRotateItemEffect::CRotateItemEffect() : CEffect(-1) {}

void CRotateItemEffect::Init() {
    for (int i = 0; i < kQuadCount; ++i) {
        CParticle* quad = NewParticle(m_pos, kRenderFlags);
        if (quad == nullptr) {
            continue;
        }
        // The index is stored because a failed allocation makes list positions differ from it.
        quad->m_data[2] = i;
        quad->SetTexture(kItemTexture);
        quad->SetColor(255, 200, 255);
        quad->m_size = 2.5f;
        quad->m_rotation = 360.0f;
        quad->m_speed = 0.4f;
        quad->m_alpha = 255;
        quad->m_work[kRadiusWord].f = 13.0f;
        quad->m_destBlend = 6;
        m_items.push_back(quad);
    }
}

void CRotateItemEffect::Process() {
    for (CParticle* quad : m_items) {
        quad->m_pos = m_pos;
        // Before this a quad follows the effect and ages, but its turn and transform stay
        // untouched.
        if (m_frame >= kStartFrame) {
            StepQuad(quad);
        }
        ++quad->m_age;
    }
}

void CRotateItemEffect::StepQuad(CParticle* quad) {
    const int index = quad->m_data[2];
    if (index == 0) {
        // 0.4 * 45 gives 18 degrees a tick, so a full turn takes 20 ticks; from the initial 360
        // the first step lands on 378 % 360 = 18.
        const float spin = quad->m_speed * 45.0f;
        quad->m_rotation = static_cast<float>(static_cast<int>(spin + quad->m_rotation) % 360);
        if (CGameActor* owner = FindActorById(m_ownerId)) {
            owner->m_angle = static_cast<float>(static_cast<int>(spin + owner->m_angle) % 360);
        }
    } else {
        // With the leader at 255 the copies get 105, 80 and 55.
        m_runAlpha -= index == 1 ? 150 : 25;
        quad->m_alpha = m_runAlpha;
        quad->m_rotation = m_runTurn;
    }
    const float turn = quad->m_rotation;
    const float radius = quad->m_work[kRadiusWord].f;
    // The trailing copies' turns can lie below 0; the tables are read within 0..359.
    const int degrees = TableDegrees(turn);
    quad->m_offset = C3dVector{CosDeg(degrees) * radius, kLift, SinDeg(degrees) * radius};
    // Puts the next quad 5 degrees behind: a leader at 18 is followed by 13, 8 and 3. The
    // remainder keeps its sign, so a leader at 0 hands on -5.
    m_runTurn = static_cast<float>(static_cast<int>(turn - 5.0f) % 360);
    m_runAlpha = quad->m_alpha;
    if (quad->m_alpha > 0) {
        C3dMatrix turnMatrix;
        turnMatrix.MakeRotationX(DegreesToRadians(EffectCameraLatitude()));
        turnMatrix.RotateY(DegreesToRadians(static_cast<float>(static_cast<int>(turn + 45.0f) % 360)));
        C3dMatrix move;
        move.MakeTranslation(quad->m_offset.x, quad->m_offset.y, quad->m_offset.z);
        // Scale, then turn, then move: moving earlier would scale and rotate the orbit offset too.
        quad->m_transform.MakeScale(quad->m_size, quad->m_size, 1.0f);
        quad->m_transform.Multiply(quad->m_transform, turnMatrix);
        quad->m_transform.Multiply(quad->m_transform, move);
    }
}

void CRotateItemEffect::Render() {
    for (CParticle* quad : m_items) {
        quad->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CRotateItemEffect::ReleaseParticles() {
    for (CParticle* quad : m_items) {
        FreeParticle(quad);
    }
    m_items.clear();
}
