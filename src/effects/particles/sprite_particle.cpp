/*
 * Steps a sprite animation and draws its current motion as quads turned to the camera. Render
 * checks the held resources and the action index, lets Advance move the motion on, and hands over
 * to DrawClips, which builds one screen quad for each clip that has an image. The sprite and
 * action resources stay locked while held; Reset or a later SetSprite or SetAction gives them
 * back. Timing rests on m_age, which nothing here raises, so the effect that owns the particle has
 * to do it between draws.
 */
#include "effects/particles/sprite_particle.h"

#include <algorithm>
#include <cmath>

#include "effects/particles/effect_camera.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "world/view.h"

namespace {

// Later clips of a motion lie this much further back, each.
constexpr float kClipDepthStep = 0.00001f;

// The old resource is unlocked before the new one is looked up. A null name or a failed lookup
// leaves held null, and Render then draws nothing.
template <class T> void HoldResource(T*& held, const char* name) {
    if (held != nullptr) {
        held->Unlock();
    }
    held = name != nullptr ? CResMgr::GetInstance().GetAs<T>(name) : nullptr;
    if (held != nullptr) {
        held->Lock();
    }
}

template <class T> void ReleaseResource(T*& held) {
    if (held != nullptr) {
        held->Unlock();
        // Clearing the pointer makes a second call do nothing; otherwise the same lock would be
        // given back twice.
        held = nullptr;
    }
}

// The clip's texture and its UV rectangle; null when the image cannot be drawn.
CTexture* ClipTexture(const CSprImage& image, const DWORD* palette, CTexRect* rect) {
    if (image.texture != nullptr) {
        const CTexture* texture = image.texture;
        rect->u0 = 0.0f;
        rect->v0 = 0.0f;
        // The image may fill only part of its texture: 100 pixels on a texture 128 wide give u1 =
        // 0.78125. A texture without a width takes 1, which avoids dividing by zero.
        rect->u1 =
            texture->GetWidth() > 0 ? static_cast<float>(image.width) / static_cast<float>(texture->GetWidth()) : 1.0f;
        rect->v1 = texture->GetHeight() > 0
                       ? static_cast<float>(image.height) / static_cast<float>(texture->GetHeight())
                       : 1.0f;
        return image.texture;
    }
    if (CTexture* cached = g_renderer->FindCachedSpriteImage(&image, palette, rect)) {
        return cached;
    }
    return g_renderer->CacheSpriteImage(&image, palette, rect);
}

} // namespace

// The member initializers have already set m_spr and m_act to null when this body runs, so the
// release inside Reset has nothing to unlock here.
CSpriteParticle::CSpriteParticle(const C3dVector& pos, int renderFlags) : CParticle(pos, renderFlags) { Reset(); }

// Particles are deleted only with their pools at shut-down, after the resource cache
// has been emptied: the held resources are gone by then and are not touched.
CSpriteParticle::~CSpriteParticle() = default;

// The destructor unlocks nothing, so a particle that is to be reused must pass through here or its
// resources stay locked.
void CSpriteParticle::Reset() {
    CParticle::Reset();
    std::fill(std::begin(m_spriteVec), std::end(m_spriteVec), 0.0f);
    m_spinStep = 0.0f;
    m_frameDelay = 0.0f;
    ReleaseResource(m_spr);
    ReleaseResource(m_act);
    m_action = 0;
    m_motion = 0;
    m_endMode = END_LOOP;
}

void CSpriteParticle::SetSprite(const char* name) { HoldResource(m_spr, name); }

void CSpriteParticle::SetAction(const char* name) { HoldResource(m_act, name); }

bool CSpriteParticle::Advance(int motionCount) {
    // Only the whole part counts: a delay of 4.7 steps at ages 4, 8 and 12. Delay 0 is tested
    // first, which also keeps the modulo from dividing by zero.
    const int delay = static_cast<int>(m_frameDelay);
    if (delay == 0 || (m_age >= delay && m_age % delay == 0)) {
        ++m_motion;
    }
    if (m_motion < motionCount) {
        return true;
    }
    switch (m_endMode) {
    case END_LOOP: m_motion = 0; break;
    // The motion index is now one past the end; returning false makes Render leave before
    // DrawClips can use it.
    case END_ONCE: m_life = -1.0f; return false;
    // With 6 motions the index goes back from 6 to 5 at each further step, so the last picture
    // stays.
    case END_HOLD: m_motion = motionCount - 1; break;
    default: break;
    }
    return true;
}

void CSpriteParticle::Render() {
    if (m_spr == nullptr || m_act == nullptr) {
        return;
    }
    // An action the file does not have draws nothing (rather than some other action).
    if (m_action < 0 || m_action >= m_act->GetActionCount()) {
        return;
    }
    // The step comes before the camera test, so the animation also runs on while there is no
    // camera to draw with. A frozen particle skips the range handling in Advance and shows
    // m_motion just as it was set.
    if (m_endMode != END_FROZEN && !Advance(m_act->GetMotionCount(m_action))) {
        return;
    }
    const CView* camera = GetEffectCamera();
    if (camera == nullptr || g_renderer == nullptr) {
        return;
    }
    DrawClips(camera->viewMatrix);
}

// Uses the camera and the renderer without testing them; Render has checked both before it calls
// this.
void CSpriteParticle::DrawClips(const C3dMatrix& view) {
    const CView& camera = *GetEffectCamera();
    // A sprite pixel is a seventh of a world unit; y keeps the screen's aspect.
    const float focalY = g_renderer->GetFocalY();
    const float aspect = focalY != 0.0f ? g_renderer->GetFocalX() / focalY : 1.0f;

    C3dMatrix world;
    // Size and spin act around the particle's own origin, then the camera angles turn the sprite
    // to the viewer, and the position follows. Translating earlier would make the turns swing the
    // sprite around the world origin.
    world.MakeScale(m_size, m_size, 1.0f);
    world.RotateZ(DegreesToRadians(m_rotation));
    world.RotateX(DegreesToRadians(camera.latitude));
    world.RotateY(DegreesToRadians(camera.longitude));
    world.Translate(m_pos);
    world.Multiply(world, m_transform);
    C3dMatrix worldView;
    worldView.Multiply(world, view);

    const CActMotion* motion = m_act->GetMotion(m_action, m_motion);
    const int clipCount = static_cast<int>(motion->clips.size());
    for (int i = 0; i < clipCount; ++i) {
        const CActClip& clip = motion->clips[i];
        if (clip.spriteIndex < 0) {
            continue;
        }
        const CSprImage* image = m_spr->GetSprite(clip.spriteType, clip.spriteIndex);
        if (image == nullptr) {
            continue;
        }
        CTexRect rect{};
        CTexture* texture = ClipTexture(*image, m_spr->m_palette, &rect);
        if (texture == nullptr) {
            continue;
        }
        // Swapping the left and right u flips the picture while the corners stay where they are.
        const bool mirrored = (clip.mirror & 1) != 0;
        FillCorners(m_corners, rect.v1, rect.v0, mirrored ? rect.u1 : rect.u0, mirrored ? rect.u0 : rect.u1);

        CScreenQuad* quad = g_renderer->AllocScreenQuad();
        std::copy(std::begin(m_corners), std::end(m_corners), quad->quad);
        quad->texture = texture;
        quad->indices = nullptr;
        quad->indexCount = 0;
        quad->blendMode = 0;
        if ((m_flags & PARTICLE_FLAG_CLIP_COLOR) != 0) {
            // Particle and clip alpha are multiplied as fractions: 128 and 128 give 64. Without
            // the flag the vertices keep the colour copied from m_corners.
            const int alpha =
                static_cast<int>(static_cast<float>(m_alpha) / 255.0f * static_cast<float>(clip.a) / 255.0f * 255.0f);
            const DWORD color = PackParticleColor(alpha, clip.r, clip.g, clip.b);
            for (CScreenVertex& vertex : quad->quad) {
                vertex.diffuse = color;
            }
        }

        const float width = static_cast<float>(image->GetFullWidth());
        const float height = static_cast<float>(image->GetFullHeight());
        const float fx = clip.xZoom / 7.0f;
        const float fy = clip.yZoom * aspect / 7.0f;
        C3dMatrix placement;
        // The clip's x and y are moved by half the image size to get its centre: an image 70
        // pixels wide with x -35 and zoom 1 is centred on 0 with a half width of 5 units. The
        // clip's angle is applied before the move, so the image turns around its own centre.
        placement.MakeScale(fx * width / 2.0f, fy * height / 2.0f, 1.0f);
        placement.RotateZ(DegreesToRadians(static_cast<float>(clip.angle)));
        placement.Translate(C3dVector{(static_cast<float>(clip.x) + width / 2.0f) * fx,
                                      (static_cast<float>(clip.y) + height / 2.0f) * fy, 0.0f});
        placement.Multiply(placement, worldView);

        const float depthStep = static_cast<float>(i) * kClipDepthStep + m_depthBias;
        for (CScreenVertex& vertex : quad->quad) {
            const C3dVector local{vertex.x, vertex.y, vertex.z};
            g_renderer->ProjectVertex(local, placement, &vertex);
            // Depth is recomputed from the changed rhw so that the two stay in step. The first
            // clip without a bias has nothing to add and keeps its projected values.
            if (depthStep != 0.0f) {
                vertex.rhw += depthStep;
                vertex.z = ComputeDepthFromRhw(vertex.rhw);
            }
        }
        quad->srcBlend = 5;
        quad->destBlend = m_renderFlags == 5 ? 2 : 6;
        g_renderer->AddPrimitive(quad, m_renderFlags);
    }
}
