/*
 * Draws an actor as a posed and lit 3D model and plays the model animation that fits its act.
 * SetNpcJob has to come first: it loads and locks the model, creates the instance and sizes a
 * buffer set per mesh. SetActIndex then starts an animation, and Render moves the clock on,
 * samples the pose and has Draw3dGrannyModel queue primitives that point into those buffers.
 * ProcessMotion and Pose share one clock and one last-time stamp.
 */
#include "actors/3d_granny_game_actor.h"

#include <algorithm>
#include <cmath>

#include "effects/skill/tes_effect.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/3d_granny_model_res.h"
#include "graphics/formats/emblem_res.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/view.h"
#include "world/weather.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr int kRequestEmblem = 108; // game-mode message: asks the server for a guild emblem

C3dVector Normalised(const C3dVector& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? C3dVector{v.x / length, v.y / length, v.z / length} : C3dVector{0.0f, 0.0f, 0.0f};
}

// The clamp puts faces turned away from the light at d = 0, so the shade stays within 155 to 255
// for flags and 127 to 255 otherwise, and fits one byte. With d = 0.5, alpha 255 and no flag, v is
// 191 (0xBF) and the colour 0xFFBFBFBF.
DWORD LitColour(const S3dGrannyLight& light, const C3dVector& normal, int* value) {
    const float d = std::clamp(
        light.direction.x * normal.x + light.direction.y * normal.y + light.direction.z * normal.z, 0.0f, 1.0f);
    const int v = light.flagLight ? static_cast<int>(100.0f * d + 155.0f) : static_cast<int>(128.0f * d + 127.0f);
    *value = v;
    const DWORD c = static_cast<DWORD>(v & 0xFF);
    return static_cast<DWORD>(light.alpha) << 24 | c << 16 | c << 8 | c;
}

} // namespace

C3dMatrix Make3dGrannyWorld(const std::string& modelName, float facing, const C3dVector& position) {
    C3dMatrix world;
    // The digits 90 count wherever they stand in the name. The move comes last so that both turns
    // are about the model's own origin; a facing of 90 gives 270 degrees about y.
    world.MakeRotationX(modelName.find("90") != std::string::npos ? kPi / 2.0f : kPi);
    world.RotateY((facing + 180.0f) / 180.0f * kPi);
    world.Translate(position);
    return world;
}

bool Draw3dGrannyModel(C3dGrannyModelRes& model, const granny_world_pose* pose, const C3dMatrix& worldView,
                       const S3dGrannyLight& light, std::vector<S3dGrannyMeshCache>& caches, CTexture* mesh1Texture,
                       int* lastLight) {
    const int meshes = std::min(model.GetMeshCount(), static_cast<int>(caches.size()));
    if (meshes <= 0 || g_renderer == nullptr) {
        return false;
    }
    for (int i = 0; i < meshes; ++i) {
        S3dGrannyMeshCache& cache = caches[static_cast<std::size_t>(i)];
        // Set before GetMeshData, so that the posed vertices of this mesh land in its own cache,
        // where Render reads them again after the draw.
        model.SetDeformBuffer(cache.deformed.empty() ? nullptr : cache.deformed.data());
        CTexture* texture = nullptr;
        const WORD* indices = nullptr;
        int triangles = 0;
        C3dMatrix meshMatrix;
        const granny_pnt332_vertex* vertices = model.GetMeshData(i, &texture, &indices, &triangles, &meshMatrix, pose);
        const int vertexCount = model.GetVertexCount(i);
        if (vertices == nullptr || indices == nullptr || vertexCount <= 0 ||
            static_cast<std::size_t>(vertexCount) > cache.deformed.size()) {
            continue;
        }
        C3dMatrix m;
        m.Multiply(meshMatrix, worldView);
        cache.screen.resize(static_cast<std::size_t>(vertexCount));
        for (int v = 0; v < vertexCount; ++v) {
            const granny_pnt332_vertex& source = vertices[v];
            CScreenVertex& out = cache.screen[static_cast<std::size_t>(v)];
            g_renderer->ProjectVertex(C3dVector{source.Position[0], source.Position[1], source.Position[2]}, m, &out);
            const C3dVector normal =
                Normalised(m.TransformDirection(C3dVector{source.Normal[0], source.Normal[1], source.Normal[2]}));
            out.diffuse = LitColour(light, normal, lastLight);
            out.specular = 0xFF000000;
            out.u = source.UV[0];
            out.v = source.UV[1];
        }
        // A face that names a vertex outside the mesh is dropped, the rest drawn.
        cache.indices.clear();
        for (int t = 0; t < triangles; ++t) {
            const WORD* face = indices + 3 * t;
            if (face[0] < vertexCount && face[1] < vertexCount && face[2] < vertexCount) {
                cache.indices.insert(cache.indices.end(), face, face + 3);
            }
        }
        if (cache.indices.empty()) {
            continue;
        }
        CRenderPrim* prim = g_renderer->AllocPrimitive();
        // The primitive holds pointers into the cache, not copies. Until the renderer has drawn
        // its queue the cache must not be resized, cleared or used for a second draw.
        prim->vertices = cache.screen.data();
        prim->vertexCount = vertexCount;
        prim->indices = cache.indices.data();
        prim->indexCount = static_cast<int>(cache.indices.size());
        prim->texture = i == 1 && mesh1Texture != nullptr ? mesh1Texture : texture;
        cache.texture = prim->texture;
        prim->primitiveType = 4;
        g_renderer->AddPrimitive(prim, light.alpha == 255 ? 0 : 1);
    }
    // The model must not keep a pointer into buffers that belong to the caller and may be freed
    // before it.
    model.SetDeformBuffer(nullptr);
    return true;
}

C3dGrannyGameActor::C3dGrannyGameActor(const char* modelName) : m_modelName(modelName != nullptr ? modelName : "") {
    if (m_modelName.size() > 259) {
        m_modelName.resize(259);
    }
    GrannyGetSystemSeconds(&m_granTime);
    m_granLastTime = m_granTime;
}

C3dGrannyGameActor::~C3dGrannyGameActor() {
    ReleaseModel();
    delete m_emblemTexture;
}

void C3dGrannyGameActor::ReleaseControls() { m_controls.ReleaseAll(); }

// Undoes SetNpcJob in reverse: the controls play on the instance and the instance is built from
// the model's data, so the model is unlocked last. Both pointers are cleared, so a second call
// skips them.
void C3dGrannyGameActor::ReleaseModel() {
    ReleaseControls();
    if (m_instance != nullptr) {
        GrannyFreeModelInstance(m_instance);
        m_instance = nullptr;
    }
    if (m_model != nullptr) {
        m_model->Unlock();
        m_model = nullptr;
    }
    m_meshCaches.clear();
}

granny_control* C3dGrannyGameActor::GetControl(int animation) const { return m_controls.Get(animation); }

// An act without a case, such as 16, falls back to 0, which is standing. Both 80 and 88 give 2,
// the attack whose end Pose watches for.
int C3dGrannyGameActor::AnimationForAct(int act) {
    switch (act) {
    case 8: return 1;
    case 24: return 5;
    case 32: return 11;
    case 40: return 12;
    case 48: return 4;
    case 64: return 3;
    case 80:
    case 88: return 2;
    default: return 0;
    }
}

void C3dGrannyGameActor::StartAnimation(int animation, int loopCount) {
    m_controls.Start(m_model, m_instance, animation, loopCount);
}

// A repeated call lets the old model, instance and buffers go before it makes new ones. It starts
// no animation itself; SetActIndex does that. If the model can't be loaded, m_model stays null and
// Render draws nothing.
void C3dGrannyGameActor::SetNpcJob(int job, int sex, int extra) {
    (void)extra;
    SetJob(job);
    SetSex(sex);
    ReleaseModel();
    m_model = CResMgr::GetInstance().GetAs<C3dGrannyModelRes>(m_modelName.c_str());
    if (m_model != nullptr) {
        m_model->Lock();
        m_instance = m_model->GetFirstModel() != nullptr ? GrannyInstantiateModel(m_model->GetFirstModel()) : nullptr;
        // Meshes past the 30th get no buffer, and Draw3dGrannyModel stops at the last buffer.
        const int meshes = std::min(m_model->GetMeshCount(), kMaxMeshes);
        m_meshCaches.resize(static_cast<std::size_t>(meshes));
        for (int i = 0; i < meshes; ++i) {
            m_meshCaches[static_cast<std::size_t>(i)].deformed.assign(
                static_cast<std::size_t>(std::max(m_model->GetVertexCount(i), 0)) * 3, granny_pnt332_vertex{});
        }
    }
    // Stamped after the load, so that the time spent loading doesn't make the first pose jump
    // ahead.
    GrannyGetSystemSeconds(&m_granLastTime);
    m_clock = 0.0f;
    // Kind 2 is the guild flag, which Render lights along the view direction and gives the emblem
    // as texture. The server is asked for the emblem when its file isn't there, provided a game
    // mode is running.
    if (job == 722) {
        m_modelKind = 2;
        const std::string emblem = g_gameState.GetEmblemFileName(GetGuildId(), GetEmblemVersion());
        if (!CResMgr::GetInstance().IsExist(emblem)) {
            if (CGameMode* mode = GetCurGameMode()) {
                mode->SendMsg(kRequestEmblem, GetGuildId(), 0, 0, 0);
            }
        }
    } else if (job == 1181 || job == 1284) {
        m_modelKind = 1;
        if (m_model != nullptr) {
            m_model->SetRadius(30.0f);
            m_model->SetSideRadius(30.0f);
        }
    } else {
        m_modelKind = 0;
    }
}

// The animation number also becomes m_state, which ProcessMotion compares with ACTOR_ATTACK. Old
// controls are released first so that the previous act doesn't play on beside the new one. Other
// modes than 1 pass loop count 0, as standing does.
void C3dGrannyGameActor::SetActIndex(int act, int ignored, int mode) {
    (void)ignored;
    const int animation = AnimationForAct(act);
    m_state = animation;
    m_animation = animation;
    ReleaseControls();
    m_clock = 0.0f;
    StartAnimation(animation, mode == 1 ? 1 : 0);
}

const granny_world_pose* C3dGrannyGameActor::Pose() {
    GrannyGetSystemSeconds(&m_granTime);
    // Animations run at twice real time: 0.05 seconds since the last stamp move the clock by 0.1.
    // ProcessMotion sets the same stamp, so time it has already added isn't counted again here.
    m_clock += 2.0f * GrannyGetSecondsElapsed(&m_granLastTime, &m_granTime);
    const granny_world_pose* pose = m_model != nullptr ? m_model->SamplePose(m_clock, m_instance) : nullptr;
    m_granLastTime = m_granTime;
    if (m_animation == 2 && m_controls.Get(2) != nullptr && GrannyGetControlDurationLeft(m_controls.Get(2)) <= 0.0f) {
        m_animation = 0;
        StartAnimation(0, 0);
    }
    return pose;
}

void C3dGrannyGameActor::ProcessMotion() {
    m_isMotionFinished = m_state != ACTOR_ATTACK ? 1 : 0;
    if (m_state != ACTOR_ATTACK || m_attackSpeedFactor >= 1.0f || m_attackSpeedFactor <= 0.0f) {
        return;
    }
    GrannyGetSystemSeconds(&m_granTime);
    m_clock += 2.0f * GrannyGetSecondsElapsed(&m_granLastTime, &m_granTime) / m_attackSpeedFactor;
    m_granLastTime = m_granTime;
    if (m_model != nullptr) {
        m_model->SamplePose(m_clock, m_instance);
    }
    const granny_control* attack = GetControl(m_animation);
    if (attack == nullptr || GrannyGetControlDurationLeft(attack) <= 0.0f) {
        m_animation = 0;
        StartAnimation(0, 0);
        m_attackSpeedFactor = 1.0f;
    }
}

// The target is 180 - m_angle, and f is how far the model is ahead of it, counted round the
// circle. With m_angle 90 and a model facing of 200, f is 110 and the facing drops to 194; from
// 85, f is 355 and it rises to 91. An f of 12 or less leaves the model still, so the 6-degree
// steps don't swing about the target.
void C3dGrannyGameActor::TurnModel() {
    if (m_angle > 360.0f) {
        m_angle = static_cast<float>(static_cast<int>(m_angle) % 360);
    }
    if (m_firstFacing != 0) {
        m_modelFacing = 180.0f - m_angle;
        m_firstFacing = 0;
        return;
    }
    if (m_modelFacing > 360.0f) {
        m_modelFacing = static_cast<float>(static_cast<int>(m_modelFacing) % 360);
    }
    if (m_modelFacing < 0.0f) {
        m_modelFacing += 360.0f;
    }
    int f = static_cast<int>(m_modelFacing) - static_cast<int>(180.0f - static_cast<float>(static_cast<int>(m_angle)));
    if (f > 360 || f < -360) {
        f %= 360;
    }
    if (f < 0) {
        f += 360;
    }
    if (f > 12) {
        m_modelFacing += f > 179 ? 6.0f : -6.0f;
    }
}

bool C3dGrannyGameActor::OnProcess() {
    ProcessOptionEffects();
    ProcessQueuedMessages();
    UpdateAttachedWindows();
    UpdateHpGauge();
    const bool alive = ProcessCommon();
    TurnModel();
    return alive;
}

CTexture* C3dGrannyGameActor::GetEmblemTexture() {
    if (m_emblemTexture != nullptr) {
        return m_emblemTexture;
    }
    // Pixels that the image doesn't cover stay 0, as do all of them when there is no emblem file.
    // Pixel (3, 2) lands at 2 x 24 + 3 = 51.
    std::vector<DWORD> pixels(static_cast<std::size_t>(kEmblemSize) * kEmblemSize, 0);
    const std::string name = g_gameState.GetEmblemFileName(GetGuildId(), GetEmblemVersion());
    if (const auto* emblem = CResMgr::GetInstance().GetAs<CEmblemRes>(name.c_str())) {
        // Only the part of the image inside 24 x 24 is taken, whatever the file's size.
        const int w = std::min(emblem->m_bitmap.GetWidth(), kEmblemSize);
        const int h = std::min(emblem->m_bitmap.GetHeight(), kEmblemSize);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                pixels[static_cast<std::size_t>(y * kEmblemSize + x)] = emblem->m_bitmap.GetPixel(x, y);
            }
        }
    }
    m_emblemTexture = CreateTextureFromPixels(kEmblemSize, kEmblemSize, pixels.data(), 1, 0);
    return m_emblemTexture;
}

void C3dGrannyGameActor::Render(const C3dMatrix& view) {
    // Posed ahead of the early return, so the clock moves on and an attack can end even for an
    // actor with id -1.
    const granny_world_pose* pose = m_model != nullptr ? Pose() : nullptr;
    if (m_id == -1 || m_model == nullptr || g_renderer == nullptr) {
        return;
    }
    const bool flag = m_modelKind == 2;
    C3dVector position = m_pos;
    if (!flag) {
        position.x -= 2.0f;
        position.z -= 2.0f;
    }
    const C3dMatrix world = Make3dGrannyWorld(m_modelName, m_modelFacing, position);
    C3dMatrix worldView;
    worldView.Multiply(world, view);
    CGameMode* mode = GetCurGameMode();
    C3dVector light = GetLightDirection(g_Weather);
    if (flag && mode != nullptr && mode->GetView() != nullptr) {
        light = mode->GetView()->GetViewDirection();
    }
    const S3dGrannyLight lighting{Normalised(view.TransformDirection(light)), flag, m_alpha};
    Draw3dGrannyModel(*m_model, pose, worldView, lighting, m_meshCaches, flag ? GetEmblemTexture() : nullptr, &m_light);
    // Reads posed vertices, so it must follow the draw above. More than 28 meshes means that
    // SetNpcJob made at least 29 caches, which makes index 28 valid.
    if (GetDisplayJob() == 1181 && m_model->GetMeshCount() > 28 && m_model->GetVertexCount(28) > 512 &&
        !HasEffect(373)) {
        // The model's mark hangs from one vertex of its 29th mesh; one effect at a time.
        const S3dGrannyMeshCache& cache = m_meshCaches[28];
        if (cache.deformed.size() > 512) {
            const granny_pnt332_vertex& v = cache.deformed[512];
            const C3dVector at = world.TransformPoint(C3dVector{v.Position[0], v.Position[1], v.Position[2]});
            LaunchEffect(373, at.x - m_pos.x, at.y - m_pos.y, at.z - m_pos.z, -m_modelFacing);
        }
    }
    float x = 0.0f;
    float y = 0.0f;
    const float rhw = g_renderer->ProjectPoint(m_pos, view, &x, &y);
    C3dScreenRect rect{};
    const C3dVector eye = mode != nullptr && mode->GetView() != nullptr ? mode->GetView()->eye : C3dVector{0, 0, 0};
    // With a screen rectangle the actor is entered for picking, at the depth of its own position;
    // without one only its screen position is set.
    if (m_model->GetScreenRect(&rect, world, view, eye)) {
        CScreenBox box{};
        box.minX = rect.left;
        box.maxX = rect.right;
        box.minY = rect.top;
        box.maxY = rect.bottom;
        box.depth = ComputeDepthFromRhw(rhw);
        AddPickingInfo(box, x, y);
    } else {
        SetScreenPos(x, y);
    }
}

void C3dGrannyGameActor::MakeCorpse() {
    if (CGameMode* mode = GetCurGameMode()) {
        mode->MakeGrannyCorpse(m_pos.x, m_pos.y, m_pos.z, m_modelFacing, m_modelName.c_str());
    }
}
