// A particle: one textured quad that an effect moves and draws, facing the camera or
// placed by a full transform. Particles come from the memory pools (effect_memory_mgr.h)
// by kind and go back there; a pool resets a particle when it hands it out again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/3d_matrix.h"
#include "foundation/3d_vector.h"
#include "graphics/render_prim.h"

class CTexture;

// The pool a particle belongs to.
enum EParticleKind {
    PARTICLE_QUAD = 0,
    PARTICLE_SPRITE = 1,
    PARTICLE_STR = 2,
    PARTICLE_MULTITEX = 3,
    PARTICLE_KIND_COUNT = 4,
};

// A 32-bit value that an effect uses as an integer or as a float.
union UParticleValue {
    std::int32_t i;
    float f;
};

// The argument record of CParticle::Draw.
struct SParticleDrawParams {
    BYTE noBillboard = 0; // 0: face the camera at m_pos; else m_transform places the quad
    float vTop = 0.0f;
    float vBottom = 1.0f;
    float uLeft = 0.0f;
    float uRight = 1.0f;
    BYTE primFlag = 0; // copied into the primitive's flag byte
    BYTE useDepth = 1; // 0: every vertex at depth 0
};

// Where a particle hands the primitives it builds (with its render flags).
using ParticleRenderHook = std::function<void(CRenderPrim* prim, int flags)>;

// The default hook: queues the primitive in the renderer's frame lists.
void QueueParticlePrimitive(CRenderPrim* prim, int flags);

// An ARGB word of the low 8 bits of four components (values past 0..255 wrap).
DWORD PackParticleColor(int alpha, int red, int green, int blue);

class CParticle {
public:
    CParticle(const C3dVector& pos, int renderFlags);
    virtual ~CParticle();
    CParticle(const CParticle&) = delete;
    CParticle& operator=(const CParticle&) = delete;

    // Puts every per-use member back to its default (the kind, position and render flags
    // stay as the factory wrote them).
    void Reset();
    void SetTexture(const char* name);
    void SetTexture(const std::string& name) { SetTexture(name.c_str()); }
    // Each component that is not -1 replaces the stored one.
    void SetColor(int red, int green, int blue);
    // The packed colour into the four corners' diffuse, and the UVs by corner.
    void FillCorners(CScreenVertex* corners, float vTop, float vBottom, float uLeft, float uRight) const;
    void SetCornerUV(float vTop, float vBottom, float uLeft, float uRight);
    // The four default corner positions, nothing else.
    static void ResetCorners(CScreenVertex* corners);
    void ResetCorners() { ResetCorners(m_corners); }
    void Draw(const SParticleDrawParams& params);
    // Builds the quad and queues it in the renderer, not through m_renderHook.
    void RenderQuad(BYTE noBillboard, float vTop, float vBottom, float uLeft, float uRight, BYTE primFlag,
                    BYTE useDepth);
    float GetDepthBias() const { return m_depthBias; }
    // The particle's colour as ARGB, the low 8 bits of each component.
    DWORD GetPackedColor() const { return PackParticleColor(m_alpha, m_red, m_green, m_blue); }

    int GetKind() const { return m_kind; }

    std::int32_t m_data[4] = {};
    std::int32_t m_reserved = 0;
    CTexture* m_texture = nullptr;
    int m_renderFlags = 0;
    float m_size = 1.0f;
    C3dVector m_pos{0.0f, 0.0f, 0.0f};
    C3dVector m_velocity{0.0f, 0.0f, 0.0f};
    std::int16_t m_red = 255;
    std::int16_t m_green = 255;
    std::int16_t m_blue = 255;
    int m_alpha = 255;
    UParticleValue m_work[30] = {};
    float m_speed = 0.0f;
    float m_rotation = 0.0f; // degrees
    UParticleValue m_aux = {};
    float m_life = 0.0f; // seconds; 0 unlimited, -1 a finished play-once animation
    C3dVector m_offset{0.0f, 0.0f, 0.0f};
    C3dVector m_vec2{0.0f, 0.0f, 0.0f};
    int m_age = 0; // ticks
    DWORD m_flags = 0;
    CScreenQuad m_prim;
    C3dMatrix m_matrix2 = g_identityMatrix;
    C3dMatrix m_transform = g_identityMatrix;
    CScreenVertex m_corners[4] = {}; // top-left, top-right, bottom-left, bottom-right
    C3dVector m_cornerVec[4] = {};
    int m_srcBlend = 5;
    int m_destBlend = 2;
    int m_kind = 0;
    float m_depthBias = 0.0f;
    ParticleRenderHook m_renderHook;

private:
    friend class CParticlePoolAccess;
    // Set while the particle sits in its pool's free list.
    bool m_inPool = false;
};

// Particle flag: a sprite particle draws each clip in the clip's own colour.
constexpr DWORD PARTICLE_FLAG_CLIP_COLOR = 0x200;
