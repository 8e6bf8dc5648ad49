/*
 * Layers a fading floor ring, falling-alpha swirl puffs, rising puffs, brief flashes and small
 * clouds around one position. Init fills five lists, and Process runs them by two clocks: the ring
 * and swirls restart together on elapsed milliseconds, while the rest recycle themselves by age or
 * alpha. The Reset methods set a particle's random start values, the Update methods move it and
 * compute its matrix, and Render decides by state or age whether to show it. State and atlas cell
 * are packed into one work value, so they go through the byte helpers.
 */
#include "effects/particles/new_cloud_kill_effect.h"

#include <algorithm>
#include <cstdint>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "platform/win32/win_time.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr const char* kRingTexture = "effect\\new_cloud_kill\\ef_cloud_circle.tga";
constexpr const char* kPuffTexture = "effect\\new_cloud_kill\\ef_cloud_kill.tga";
constexpr const char* kLightningTexture = "effect\\new_cloud_kill\\ef_comm_lightning_cloud.tga";
constexpr int kSwirlCount = 100;
constexpr int kRisingCount = 30;
constexpr int kCloudCount = 30;
constexpr int kRingAge = 60;
constexpr int kFlashCountdown = 10;
constexpr int kFirstFlashLife = 50;

// Effect-defined words of a particle.
constexpr int kMaxAlpha = 0;
constexpr int kLifetime = 1;
constexpr int kBytes = 24; // byte 0 the state, byte 1 the atlas cell

// Results run from 0 to n - 1, so Random(31) gives 0 to 30. A zero n yields 0 instead of dividing
// by zero.
int Random(int n) { return n != 0 ? fx::Rand() % n : 0; }

void SetByte(CParticle* p, int byte, int value) {
    auto bits = static_cast<std::uint32_t>(p->m_work[kBytes].i);
    // The target byte is cleared before the new value is merged in, leaving the other three alone.
    // Writing 3 to byte 1 of 0x000A gives 0x030A. The unsigned type keeps the shifts free of sign
    // effects.
    bits = (bits & ~(0xFFu << (8 * byte))) | (static_cast<std::uint32_t>(value & 0xFF) << (8 * byte));
    p->m_work[kBytes].i = static_cast<std::int32_t>(bits);
}

int GetByte(const CParticle* p, int byte) {
    return static_cast<int>((static_cast<std::uint32_t>(p->m_work[kBytes].i) >> (8 * byte)) & 0xFF);
}

void SetState(CParticle* p, int state) { SetByte(p, 0, state); }
void SetCell(CParticle* p, int cell) { SetByte(p, 1, cell); }

float Radians(float degrees) { return degrees / 180.0f * kPi; }

float CameraLatitude() {
    const CView* camera = GetEffectCamera();
    return camera != nullptr ? camera->latitude : 0.0f;
}

float CameraLongitude() {
    const CView* camera = GetEffectCamera();
    return camera != nullptr ? camera->longitude : 0.0f;
}

// Scale (s, s, 1), then the turn in the quad's plane by the angle, then the tilt about x.
C3dMatrix SpinTilt(float scale, int angle, float tilt) {
    C3dMatrix turn;
    // The spin comes before the tilt, so the quad turns within its own plane and its facing is
    // unaffected.
    turn.MakeRotationZ(Radians(static_cast<float>(angle)));
    turn.RotateX(tilt);
    C3dMatrix m;
    m.MakeScale(scale, scale, 1.0f);
    m.Multiply(m, turn);
    return m;
}

// Scale (s, s, 1), then the tilt about x.
C3dMatrix Tilt(float scale, float tilt) {
    C3dMatrix turn;
    turn.MakeRotationX(tilt);
    C3dMatrix m;
    m.MakeScale(scale, scale, 1.0f);
    m.Multiply(m, turn);
    return m;
}

// The angle is cut to whole degrees and wraps, so 359 is followed by 0.
int NextAngle(float angle) { return (static_cast<int>(angle) + 1) % 360; }

C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

} // namespace

CNewCloudKillEffect::CNewCloudKillEffect() : CEffect(1196) {}

int CNewCloudKillEffect::StateOf(const CParticle* p) { return GetByte(p, 0); }

int CNewCloudKillEffect::CellOf(const CParticle* p) { return GetByte(p, 1); }

CParticle* CNewCloudKillEffect::MakeParticle(int index, const char* texture) {
    CParticle* p = NewParticle(m_pos, kRenderFlags);
    // A failed allocation is passed on as null; Init then leaves that particle out of its list,
    // which is why the update loops need no null check.
    if (p == nullptr) {
        return nullptr;
    }
    p->m_data[0] = m_type;
    p->m_data[1] = 1;
    p->m_data[2] = index;
    p->m_data[3] = 0;
    p->SetTexture(texture);
    p->ResetCorners();
    return p;
}

void CNewCloudKillEffect::Init() {
    m_ringResetTime = timeGetTime();
    m_swirlResetTime = timeGetTime();
    if (CParticle* p = MakeParticle(1, kRingTexture)) {
        p->m_size = 20.0f;
        p->m_alpha = 255;
        p->m_rotation = 0.0f;
        // The ring's age counts down from 60, unlike the ages of the other lists.
        p->m_age = kRingAge;
        SetState(p, 0);
        m_ringList.push_back(p);
    }
    for (int i = 0; i < kSwirlCount; ++i) {
        if (CParticle* p = MakeParticle(i, kPuffTexture)) {
            ResetSwirl(p);
            m_swirlList.push_back(p);
        }
    }
    for (int i = 0; i < kRisingCount; ++i) {
        if (CParticle* p = MakeParticle(i, kPuffTexture)) {
            ResetRising(p);
            // The delay is set after ResetRising, which zeroes the age. A value from 0 to -70
            // spreads the first appearances over 71 ticks.
            p->m_age = -Random(71);
            m_risingList.push_back(p);
        }
    }
    if (CParticle* p = MakeParticle(1, kLightningTexture)) {
        p->m_alpha = 255;
        p->m_depthBias = 0.035f;
        ResetLightning(p);
        // This replaces the random lifetime ResetLightning has just chosen, so the first flash
        // cycle has a fixed length.
        p->m_work[kLifetime].i = kFirstFlashLife;
        m_lightningList.push_back(p);
    }
    for (int i = 0; i < kCloudCount; ++i) {
        if (CParticle* p = MakeParticle(i, kPuffTexture)) {
            ResetCloud(p);
            p->m_age = -Random(80);
            m_cloudList.push_back(p);
        }
    }
}

void CNewCloudKillEffect::ResetSwirl(CParticle* p) {
    SetCell(p, fx::Rand() % 2);
    const int a = Random(360);
    // Swirl puffs start on a circle of radius 18, with sizes from 2.0 to 5.0 and climbing speeds
    // from 0.05 to 0.35.
    p->m_offset = C3dVector{CosDeg(a) * 18.0f, 0.0f, SinDeg(a) * 18.0f};
    p->m_alpha = 255;
    p->m_size = static_cast<float>(Random(31)) * 0.1f + 2.0f;
    SetState(p, 0);
    p->m_speed = static_cast<float>(Random(31)) * 0.01f + 0.05f;
    p->ResetCorners();
}

void CNewCloudKillEffect::ResetRising(CParticle* p) {
    p->m_alpha = 0;
    SetState(p, 0);
    p->m_age = 0;
    p->m_size = static_cast<float>(Random(51)) * 0.1f + 7.0f;
    const int a = Random(360);
    const float r = static_cast<float>(Random(13) + 2);
    // Up is negative y, so the puff's centre starts half its size above the effect position, at a
    // distance of 2 to 14 from the middle.
    p->m_offset = C3dVector{CosDeg(a) * r, -0.5f * p->m_size, SinDeg(a) * r};
    SetCell(p, fx::Rand() % 4);
    // The peak alpha lies between 50 and 200, so some puffs stay thin.
    p->m_work[kMaxAlpha].i = Random(151) + 50;
    p->m_speed = static_cast<float>(Random(10)) * 0.01f + 0.05f;
    p->ResetCorners();
}

void CNewCloudKillEffect::ResetLightning(CParticle* p) {
    p->m_size = static_cast<float>(Random(5) + 10);
    // For a flash the state byte is a countdown and not the 0 or 1 flag the other lists keep
    // there.
    SetState(p, kFlashCountdown);
    SetCell(p, fx::Rand() % 4);
    // The lifetime of 10 to 59 ticks covers the flash and the dark pause after it.
    p->m_work[kLifetime].i = Random(50) + 10;
    p->m_rotation = static_cast<float>(Random(360));
    const float z = static_cast<float>(Random(10) - 5);
    const float x = static_cast<float>(Random(10) - 5);
    p->m_offset = C3dVector{x, -10.0f, z};
    p->m_age = 0;
    p->ResetCorners();
}

void CNewCloudKillEffect::ResetCloud(CParticle* p) {
    p->m_alpha = 0;
    p->m_work[kMaxAlpha].i = Random(50) + 150;
    SetState(p, 0);
    p->m_age = 0;
    const float r = static_cast<float>(Random(15) + 2);
    const int a = Random(360);
    p->m_offset = C3dVector{CosDeg(a) * r, 0.0f, SinDeg(a) * r};
    p->m_size = static_cast<float>(Random(10)) * 0.1f + 0.5f;
    p->m_speed = static_cast<float>(Random(30)) * 0.01f + 0.05f;
    p->ResetCorners();
}

void CNewCloudKillEffect::Process() {
    const DWORD now = timeGetTime();
    // Differences of the wrapping millisecond counter, so a wrap changes nothing.
    const bool ringDue = platform::ElapsedMs(now, m_ringResetTime) > kRestartMs;
    for (CParticle* p : m_ringList) {
        // The restart comes before UpdateRing, so the ring is back at age 60 and full alpha within
        // the same tick.
        if (ringDue) {
            p->m_alpha = 255;
            SetState(p, 0);
            p->m_rotation = 0.0f;
            p->m_age = kRingAge;
            p->ResetCorners();
        }
        UpdateRing(p);
        --p->m_age;
    }
    if (ringDue) {
        m_ringResetTime = timeGetTime();
    }

    const bool swirlDue = platform::ElapsedMs(now, m_swirlResetTime) > kRestartMs;
    for (CParticle* p : m_swirlList) {
        // A swirl puff that has faded out stays hidden until this restart; it does not recycle
        // itself as the rising puffs do.
        if (swirlDue) {
            ResetSwirl(p);
        }
        UpdateSwirl(p);
    }
    if (swirlDue) {
        m_swirlResetTime = timeGetTime();
    }

    for (CParticle* p : m_risingList) {
        // Particles with a delay are merely counted up here and get their first update when the
        // age reaches 1.
        if (++p->m_age > 0) {
            UpdateRising(p);
        }
    }
    for (CParticle* p : m_lightningList) {
        UpdateLightning(p);
        ++p->m_age;
    }
    for (CParticle* p : m_cloudList) {
        if (++p->m_age > 0) {
            UpdateCloud(p);
        }
    }
}

void CNewCloudKillEffect::UpdateRing(CParticle* p) {
    // State 1 hides the ring. Its age then runs on below zero, and the ring stays hidden until the
    // restart sets both age and state back.
    if (p->m_age == 0) {
        SetState(p, 1);
        return;
    }
    const int angle = NextAngle(p->m_rotation);
    p->m_rotation = static_cast<float>(angle);
    // Age 60 gives 60 * 4.25 = 255 and age 30 gives 127, a straight fade over the countdown.
    p->m_alpha = static_cast<int>(static_cast<float>(p->m_age) * 4.25f);
    p->m_transform = SpinTilt(p->m_size, angle, kPi / 2.0f);
    p->m_pos = m_pos;
}

void CNewCloudKillEffect::UpdateSwirl(CParticle* p) {
    p->m_alpha = std::max(p->m_alpha - 3, 0);
    // Leaving here also protects the division by alpha below. From 255 in steps of 3 this point
    // comes after 85 updates.
    if (p->m_alpha == 0) {
        SetState(p, 1);
        return;
    }
    // The share lost grows as the puff fades: 1/252 of the size on the first update, but a third
    // of it when alpha is 3.
    p->m_size -= p->m_size / static_cast<float>(p->m_alpha);
    p->m_offset.y -= p->m_speed;
    p->m_pos = Plus(m_pos, p->m_offset);
    const int angle = NextAngle(p->m_rotation);
    p->m_rotation = static_cast<float>(angle);
    p->m_transform = SpinTilt(p->m_size, angle, Radians(CameraLatitude()));
}

void CNewCloudKillEffect::UpdateRising(CParticle* p) {
    const int maxAlpha = p->m_work[kMaxAlpha].i;
    // State 0 fades in by 2 a tick up to the particle's own peak, state 1 fades out by 1. With a
    // peak of 200 that is 100 ticks up and 200 down.
    if (StateOf(p) == 0) {
        p->m_alpha = std::min(p->m_alpha + 2, maxAlpha);
        if (p->m_alpha == maxAlpha) {
            SetState(p, 1);
        }
    } else {
        p->m_alpha = std::max(p->m_alpha - 1, 0);
        if (p->m_alpha == 0) {
            ResetRising(p);
            // The reset left the age at 0, which Render skips, so the matrix of the old position
            // is not drawn with the new values.
            return;
        }
        p->m_size -= p->m_size / static_cast<float>(p->m_alpha);
    }
    p->m_offset.y -= p->m_speed;
    p->m_pos = Plus(m_pos, p->m_offset);
    p->m_transform = Tilt(p->m_size, Radians(CameraLatitude()));
}

void CNewCloudKillEffect::UpdateLightning(CParticle* p) {
    if (p->m_age >= p->m_work[kLifetime].i) {
        ResetLightning(p);
        return;
    }
    // The first update after a reset takes 10 to 9 and gives alpha 225; each later one dims it by
    // 25 until 0. Render hides the flash from then on.
    const int countdown = std::max(StateOf(p) - 1, 0);
    SetState(p, countdown);
    p->m_alpha = countdown * 25;
    p->m_transform = SpinTilt(p->m_size, static_cast<int>(p->m_rotation), Radians(CameraLatitude()));
    C3dMatrix heading;
    heading.MakeRotationY(Radians(CameraLongitude()));
    // The offset is turned by the camera's longitude, so the flash keeps its place relative to the
    // view while the camera circles.
    p->m_pos = Plus(m_pos, heading.TransformPoint(p->m_offset));
}

void CNewCloudKillEffect::UpdateCloud(CParticle* p) {
    const int maxAlpha = p->m_work[kMaxAlpha].i;
    if (StateOf(p) == 0) {
        p->m_alpha = std::min(p->m_alpha + 5, maxAlpha);
        if (p->m_alpha == maxAlpha) {
            SetState(p, 1);
        }
    } else {
        p->m_alpha = std::max(p->m_alpha - 2, 0);
        if (p->m_alpha == 0) {
            ResetCloud(p);
            return;
        }
        // The factor is applied to the already reduced size, so the shrinking speeds up. With a
        // peak of 150, a size of 1.0 becomes about 0.987 at alpha 148 and 0.960 at 146.
        p->m_size = p->m_size / static_cast<float>(maxAlpha) * static_cast<float>(p->m_alpha);
    }
    p->m_offset.y -= p->m_speed;
    p->m_pos = Plus(m_pos, p->m_offset);
    p->m_transform = Tilt(p->m_size, Radians(CameraLatitude()));
}

void CNewCloudKillEffect::Render() {
    for (CParticle* p : m_ringList) {
        if (StateOf(p) == 0) {
            p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        }
    }
    for (CParticle* p : m_swirlList) {
        if (StateOf(p) == 0) {
            const float cell = static_cast<float>(CellOf(p));
            // The puff texture is read as a grid of four by four. Swirls use columns 1 and 2 of
            // the third row, so cell 0 covers 0.25 to 0.5; the clouds below use column 0 of that
            // row.
            p->RenderQuad(0, 0.5f, 0.75f, (cell + 1.0f) / 4.0f, (cell + 2.0f) / 4.0f, 0, 1);
        }
    }
    for (CParticle* p : m_risingList) {
        if (p->m_age > 0) {
            const float cell = static_cast<float>(CellOf(p));
            // Rising puffs take one of the four cells in the top row.
            p->RenderQuad(0, 0.0f, 0.25f, cell / 4.0f, (cell + 1.0f) / 4.0f, 0, 1);
        }
    }
    for (CParticle* p : m_lightningList) {
        if (StateOf(p) > 0) {
            const int cell = CellOf(p);
            // The flash texture holds two by two cells: cell 1 is top right, cell 2 bottom left.
            const float u = static_cast<float>(cell % 2) * 0.5f;
            const float v = static_cast<float>(cell / 2) * 0.5f;
            p->RenderQuad(0, v, v + 0.5f, u, u + 0.5f, 0, 1);
        }
    }
    for (CParticle* p : m_cloudList) {
        if (p->m_age > 0) {
            p->RenderQuad(0, 0.5f, 0.75f, 0.0f, 0.25f, 0, 1);
        }
    }
}

void CNewCloudKillEffect::ReleaseParticles() {
    for (auto* list : {&m_ringList, &m_swirlList, &m_risingList, &m_lightningList, &m_cloudList}) {
        for (CParticle* p : *list) {
            FreeParticle(p);
        }
        // Emptying the lists after freeing leaves no stale pointers, so a second call frees
        // nothing twice.
        list->clear();
    }
}
