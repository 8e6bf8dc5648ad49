/*
 * Plays and draws a skeletal figure under the ordinary player logic. ApplyAppearance loads the
 * models, SetState picks an act, SetActIndex turns it into an animation on the one instance of the
 * main model, and OnProcess turns the figure. Render runs in a cycle of three frames: the first
 * poses the skeleton, fills the mesh caches and rebuilds the shadow picture, the other two queue
 * the cached triangles again.
 */
#include "actors/granny_pc.h"

#include <algorithm>
#include <cmath>

#include "foundation/res_mgr.h"
#include "graphics/formats/3d_granny_model_res.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/3d_ground15.h"
#include "world/view.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

constexpr float kPi = 3.141592f;
// SWM@hd기본_3.gr2: the main model every 3D player character shows.
constexpr const char* kMainModel = "SWM@hd\xB1\xE2\xBA\xBB_3.gr2";
constexpr float kModelScale = 0.3f;
constexpr DWORD kShadowColor = 0x70FFFFFF;

std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Queues the triangles of the last posed frame again without new skinning. The primitives point
// into the caches instead of copying them, so the caches must not be resized while a primitive is
// still queued.
void Requeue(const std::vector<S3dGrannyMeshCache>& caches, BYTE alpha) {
    if (g_renderer == nullptr) {
        return;
    }
    for (const S3dGrannyMeshCache& cache : caches) {
        if (cache.indices.empty() || cache.screen.empty()) {
            continue;
        }
        CRenderPrim* prim = g_renderer->AllocPrimitive();
        prim->vertices = const_cast<CScreenVertex*>(cache.screen.data());
        prim->vertexCount = static_cast<int>(cache.screen.size());
        prim->indices = const_cast<WORD*>(cache.indices.data());
        prim->indexCount = static_cast<int>(cache.indices.size());
        prim->texture = cache.texture;
        prim->primitiveType = 4;
        g_renderer->AddPrimitive(prim, alpha == 255 ? 0 : 1);
    }
}

// fmod keeps the sign of its argument: -390 gives -30, and adding 360 makes it 330.
float Wrap360(float angle) {
    angle = std::fmod(angle, 360.0f);
    return angle < 0.0f ? angle + 360.0f : angle;
}

} // namespace

CGrannyPc::CGrannyPc() : m_shadowPixels(static_cast<std::size_t>(kShadowSize) * kShadowSize, 0) {
    m_shadowPoints.reserve(2 * kShadowPointReserve);
    GrannyGetSystemSeconds(&m_granLastTime);
}

CGrannyPc::~CGrannyPc() {
    ReleaseModels();
    delete m_shadowTexture;
}

std::vector<std::string> CGrannyPc::ModelNames() {
    const std::string main = kMainModel;
    // Part 1: the name from its "@" on, "@hd" made "hr", the text after the first "_" made "99".
    std::string hair = ReplaceFirst(main.substr(main.find('@')), "@hd", "hr");
    const std::size_t underscore = hair.find('_');
    const std::size_t dot = hair.rfind('.');
    if (underscore != std::string::npos && dot != std::string::npos && dot > underscore) {
        // Replaces what stands between the underscore and the last dot, so the tail _3.gr2 becomes
        // _99.gr2.
        hair.replace(underscore + 1, dot - underscore - 1, "99");
    }
    // Only the first hd is replaced: SWM@hd becomes SWM@bd, SWM@pt and SWM@le. LoadModels relies
    // on this order, with the main model first and the hr file second.
    return {main, hair, ReplaceFirst(main, "hd", "bd"), ReplaceFirst(main, "hd", "pt"), ReplaceFirst(main, "hd", "le")};
}

// Controls go before the instance they play on, and the instance before the lock on its model.
// Each pointer is nulled, so a second call finds nothing left to free.
void CGrannyPc::ReleaseModels() {
    m_controls.ReleaseAll();
    if (m_instance != nullptr) {
        GrannyFreeModelInstance(m_instance);
        m_instance = nullptr;
    }
    if (m_model != nullptr) {
        m_model->Unlock();
        m_model = nullptr;
    }
    for (C3dGrannyModelRes*& part : m_parts) {
        if (part != nullptr) {
            part->Unlock();
            part = nullptr;
        }
    }
    for (auto& caches : m_caches) {
        caches.clear();
    }
}

void CGrannyPc::LoadModels() {
    ReleaseModels();
    const std::vector<std::string> names = ModelNames();
    m_model = CResMgr::GetInstance().GetAs<C3dGrannyModelRes>(names[0].c_str());
    if (m_model == nullptr) {
        return;
    }
    m_model->Lock();
    m_instance = m_model->GetFirstModel() != nullptr ? GrannyInstantiateModel(m_model->GetFirstModel()) : nullptr;
    for (std::size_t i = 1; i < names.size(); ++i) {
        C3dGrannyModelRes* part = CResMgr::GetInstance().GetAs<C3dGrannyModelRes>(names[i].c_str());
        if (part == nullptr) {
            continue;
        }
        part->Lock();
        // The bd, pt and le parts are rebound to the main model, whose pose drives them; the hr
        // part at index 1 keeps its own binding.
        if (i >= 2) {
            part->RebindMeshesTo(m_model);
        }
        // Name 1 lands in slot 0. Five names fill slots 0 to 3 at most; the other slots stay null,
        // and the loops over kPartCount skip them.
        m_parts[i - 1] = part;
    }
    // One cache per mesh, whatever the model's mesh count.
    for (int model = 0; model <= kPartCount; ++model) {
        C3dGrannyModelRes* res = model == 0 ? m_model : m_parts[model - 1];
        if (res == nullptr) {
            continue;
        }
        auto& caches = m_caches[static_cast<std::size_t>(model)];
        caches.resize(static_cast<std::size_t>(std::max(res->GetMeshCount(), 0)));
        for (std::size_t i = 0; i < caches.size(); ++i) {
            const int vertices = std::max(res->GetVertexCount(static_cast<int>(i)), 0);
            caches[i].deformed.assign(static_cast<std::size_t>(vertices) * 3, granny_pnt332_vertex{});
        }
    }
    GrannyGetSystemSeconds(&m_granLastTime);
    m_clock = 0.0f;
}

// For newer records the stored shield item is put into the copy before the base class sees it.
// LoadModels comes last and frees the running controls, so nothing plays until SetActIndex or Pose
// starts an animation.
void CGrannyPc::ApplyAppearance(const SPcAppearance& look, DWORD optionBits, bool newer) {
    SPcAppearance stored = look;
    if (newer) {
        stored.shieldItem = m_shieldItem;
    }
    CPc::ApplyAppearance(stored, optionBits, false);
    LoadModels();
}

void CGrannyPc::SetJobSprite(int job) { m_shadowScale = g_gameState.GetFloatTableValue(job); }

void CGrannyPc::SetAttackSpeed(int value) {
    if (value <= 0) {
        return;
    }
    // Weapon 11 without a shield escapes the cap, so its factor can pass 1; for the others it ends
    // at 1.
    if (!(m_weapon == 11 && m_shield == 0)) {
        value = std::min(value, kMaxAttackSpeed);
    }
    m_speedFactor = static_cast<float>(value) / static_cast<float>(kMaxAttackSpeed);
    m_attackSpeedFactor = m_speedFactor;
}

granny_control* CGrannyPc::GetControl(int animation) const { return m_controls.Get(animation); }

// Acts not listed play animation 0, among them act 96, which SetState uses for states 7 and 8.
int CGrannyPc::AnimationForAct(int act) {
    switch (act) {
    case 8: return 1;
    case 16: return 6;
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

void CGrannyPc::StartAnimation(int animation, int loopCount) {
    m_controls.Start(m_model, m_instance, animation, loopCount);
}

// Starts the act's animation from its beginning. The other controls are freed first so that no
// earlier animation mixes into the pose, and the clock returns to 0 with a fresh time stamp.
void CGrannyPc::SetActIndex(int act, int ignored, int mode) {
    CGameActor::SetActIndex(act, ignored, mode);
    if (m_model == nullptr) {
        return;
    }
    m_animation = AnimationForAct(act);
    m_controls.ReleaseAll();
    GrannyGetSystemSeconds(&m_granLastTime);
    m_clock = 0.0f;
    // Mode 1 loops, as a loop count of 0 repeats without end in granny; other modes and state 6
    // play once.
    StartAnimation(m_animation, mode == 1 && m_state != 6 ? 0 : 1);
}

// Outside ACTOR_ATTACK the motion counts as finished at once. An attack is finished with less than
// 0.1 seconds left, or when it has no control, so a failed start cannot hold it up.
void CGrannyPc::ProcessMotion() {
    if (m_state != ACTOR_ATTACK) {
        m_isMotionFinished = 1;
        return;
    }
    const granny_control* attack = GetControl(m_animation);
    m_isMotionFinished = attack == nullptr || GrannyGetControlDurationLeft(attack) < 0.1f ? 1 : 0;
}

const granny_world_pose* CGrannyPc::Pose() {
    granny_system_clock now{};
    GrannyGetSystemSeconds(&now);
    // m_clock holds twice the real seconds and is halved for sampling: after 1.5 seconds it is 3.0
    // and the pose is taken at 1.5.
    m_clock += 2.0f * GrannyGetSecondsElapsed(&m_granLastTime, &now);
    m_granLastTime = now;
    const granny_control* current = GetControl(m_animation);
    if (m_animation == 2 && (current == nullptr || GrannyGetControlDurationLeft(current) <= 0.0f)) {
        m_animation = 0;
        StartAnimation(0, 0);
    }
    return m_model->SamplePose(m_clock * 0.5f, m_instance);
}

// The target is 180 minus the actor's angle. The first call jumps straight to it; later calls move
// by 16 degrees or not at all.
void CGrannyPc::TurnModel() {
    const float facing = Wrap360(m_angle);
    if (m_firstFacing != 0) {
        m_modelFacing = Wrap360(180.0f - facing);
        m_firstFacing = 0;
        return;
    }
    // c is how far the model stands past the target. At 30 it turns back to 14 and rests; at 350,
    // ten degrees short, it turns on to 6 past. Up to 16 counts as arrived, which stops it
    // swinging about the target.
    const float c = Wrap360(m_modelFacing - (180.0f - facing));
    if (c > 16.0f) {
        m_modelFacing = Wrap360(m_modelFacing + (c > 179.0f ? 16.0f : -16.0f));
    }
}

bool CGrannyPc::OnProcess() {
    if (!UpdateVanish()) {
        return false;
    }
    ProcessOptionEffects();
    ProcessQueuedMessages();
    UpdateAttachedWindows();
    if (m_color != 0xFFFFFFFF) {
        AddColor(8, 8, 8, 8);
    }
    const bool alive = ProcessCommon();
    PlayFrameSounds();
    TurnModel();
    return alive;
}

bool CGrannyPc::ProcessCommon() {
    if (m_state == ACTOR_STATE_45) {
        return CGameActor::ProcessCommon();
    }
    return CPc::ProcessCommon();
}

// Dead or locked actors ignore new states. The cases that break share the tail below, which sets
// action, state and start time; the default case and an ignored state 7 return before it.
void CGrannyPc::SetState(int state, int flag) {
    if (m_state == ACTOR_DEAD || m_stateLocked != 0 || state == -1) {
        return;
    }
    const int previous = m_state;
    switch (state) {
    case ACTOR_STAND:
        CGameActor::SetState(ACTOR_STAND, flag);
        m_curFrame = m_headDir;
        if (previous == ACTOR_ATTACK || previous == 9 || previous == ACTOR_WALK) {
            SetActIndex(32, 4, 0);
        }
        break;
    case ACTOR_WALK:
        m_headDir = 0;
        CGameActor::SetState(ACTOR_WALK, flag);
        break;
    case ACTOR_ATTACK:
    case 9:
        m_headDir = 0;
        CGameActor::SetState(UsesSecondAttack() ? 9 : ACTOR_ATTACK, flag);
        SetFrameDelay(CGameState::GetMotionValue(GetDisplayJob(), m_sex, m_weapon, m_state == 9 ? 1 : 0));
        break;
    case 6:
        RegisterCell();
        // State 6 must be set before SetActIndex, which reads it to play the animation once;
        // otherwise mode 1 would loop it.
        m_state = 6;
        SetActIndex(16, 4, 1);
        m_isMotionFinished = 1;
        m_curFrame = m_headDir;
        break;
    case 7: {
        if (m_state == 6) {
            return;
        }
        const int job = GetDisplayJob();
        static constexpr int kStill[] = {14,   19,   20,   4015, 4020, 4021, 4037, 4042,
                                         4043, 4066, 4068, 4069, 4073, 4075, 4076};
        static constexpr int kDancers[] = {15, 4016, 4038, 4070, 4077};
        const bool still = std::find(std::begin(kStill), std::end(kStill), job) != std::end(kStill);
        const bool dancer = std::find(std::begin(kDancers), std::end(kDancers), job) != std::end(kDancers);
        // These jobs loop act 32, which is animation 11. The others get act 96, animation 0, and
        // the dancers with a non-zero m_sex a special motion as well.
        if (still || (dancer && m_sex == 0)) {
            SetActIndex(32, 4, 1);
        } else {
            SetActIndex(96, 4, 1);
            if (dancer) {
                PlaySpecialMotion(96, 0, 0, 96, 0, 1, 400, 0);
            }
        }
        break;
    }
    case 8:
        RegisterCell();
        SetActIndex(96, 4, 1);
        m_isMotionFinished = 1;
        break;
    default:
        CGameActor::SetState(state, flag);
        if (state == ACTOR_DEAD) {
            StartAnimation(m_animation, 0);
        }
        return;
    }
    m_curAction = m_baseAction + GetDirIndex(m_angle);
    m_state = state == 9 ? 9 : state;
    m_motionStartTime = timeGetTime();
}

int CGrannyPc::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                       std::int64_t a4) {
    if (message == AM_REFRESH_LOOK_ALT) {
        return CGameActor::SendMsg(sender, message, a1, a2, a3, a4);
    }
    // The model takes no body style and no entry value from the records.
    const int bodyStyle = m_bodyStyle;
    const int entryValue = m_entryValue;
    const int result = CPc::SendMsg(sender, message, a1, a2, a3, a4);
    const bool entry = message == AM_ENTRY_STAND || message == AM_ENTRY_SPAWN || message == AM_ENTRY_MOVE ||
                       message == AM_ENTRY_MOVE_SUBCELL || message == AM_ENTRY_PC || message == AM_ENTRY_PC_STAND ||
                       message == AM_ENTRY_MOVE2 || message == AM_ENTRY_MOVE_SUBCELL2;
    if (entry) {
        m_bodyStyle = bodyStyle;
        m_entryValue = entryValue;
    }
    return result;
}

// Adds the x and y of each vertex. Meshes with rigid vertices use those, others the deformed ones
// in the cache, so the model must be drawn with the same caches first.
void CGrannyPc::CollectShadowPoints(C3dGrannyModelRes& model, const std::vector<S3dGrannyMeshCache>& caches) {
    const int meshes = std::min(model.GetMeshCount(), static_cast<int>(caches.size()));
    for (int i = 0; i < meshes; ++i) {
        const int count = model.GetVertexCount(i);
        const granny_pnt332_vertex* vertices = model.GetRigidVertices(i);
        const auto& deformed = caches[static_cast<std::size_t>(i)].deformed;
        if (vertices == nullptr && static_cast<std::size_t>(count) <= deformed.size()) {
            vertices = deformed.data();
        }
        for (int v = 0; vertices != nullptr && v < count; ++v) {
            m_shadowPoints.push_back(vertices[v].Position[0]);
            m_shadowPoints.push_back(vertices[v].Position[1]);
        }
    }
}

void CGrannyPc::RebuildShadow() {
    std::fill(m_shadowPixels.begin(), m_shadowPixels.end(), 0u);
    int offsetX = 0;
    int offsetZ = 0;
    if (const CGameMode* mode = GetCurGameMode()) {
        int cellX = 0;
        int cellY = 0;
        mode->WorldToCell(m_pos.x, m_pos.z, &cellX, &cellY);
        float cx = 0.0f;
        float cz = 0.0f;
        mode->CellToWorld(cellX, cellY, &cx, &cz);
        // The decal is laid on whole cells, so the distance from the cell's world point goes into
        // the picture; otherwise the shadow would jump from cell to cell.
        offsetX = static_cast<int>(m_pos.x - cx);
        offsetZ = static_cast<int>(m_pos.z - cz);
    }
    const float a = static_cast<float>(static_cast<int>(m_modelFacing) + 90) * kPi / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    for (std::size_t i = 0; i + 1 < m_shadowPoints.size(); i += 2) {
        const float x = m_shadowPoints[i];
        const float y = m_shadowPoints[i + 1];
        // At facing 0 the angle is 90 degrees, so the point (10, 0) lands at column 0.35 * 10 + 17
        // = 20.5, cut to 20, and row 17, before the offsets.
        const int column = static_cast<int>(0.35f * (y * c + x * s) + 17.0f) + offsetX;
        const int row = static_cast<int>(0.35f * (x * c - y * s) + 17.0f) + offsetZ;
        // The limit is 33, not 34, because the soft edge below also writes column + 1 and row + 1.
        if (column < 0 || column > 33 || row < 0 || row > 33) {
            continue;
        }
        auto at = [this](int r, int col) -> DWORD& {
            return m_shadowPixels[static_cast<std::size_t>(r * kShadowSize + col)];
        };
        // The point itself is set to alpha 0x5F and its two neighbours get 0x2F by OR, so a
        // neighbour write on a set pixel gives 0x7F.
        at(row, column) = 0x5F000000;
        at(row, column + 1) |= 0x2F000000;
        at(row + 1, column) |= 0x2F000000;
    }
    // Emptied for the next posed frame; otherwise old outlines would pile up.
    m_shadowPoints.clear();
    if (m_shadowTexture == nullptr) {
        m_shadowTexture = CreateTextureFromPixels(kShadowSize, kShadowSize, m_shadowPixels.data(), 1, 0);
    } else {
        m_shadowTexture->UpdatePixels(0, 0, kShadowSize, kShadowSize, m_shadowPixels.data(), false, 0);
    }
}

void CGrannyPc::DrawGroundShadow(const C3dMatrix& view) {
    CGameMode* mode = GetCurGameMode();
    CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
    if (world == nullptr || world->ground == nullptr || m_shadowTexture == nullptr) {
        return;
    }
    int cellX = 0;
    int cellY = 0;
    mode->WorldToCell(m_pos.x, m_pos.z, &cellX, &cellY);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Each cell shows a fifth of the picture, 7 pixels. u follows the cell's y and v runs
            // against its x: the middle cell takes u 0.4 to 0.6 and v 0.6 to 0.4.
            const float u0 = static_cast<float>(r) / 5.0f;
            const float u1 = static_cast<float>(r + 1) / 5.0f;
            const float v0 = 1.0f - static_cast<float>(c) / 5.0f;
            const float v1 = 1.0f - static_cast<float>(c + 1) / 5.0f;
            const CTexCoord uv[4] = {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v1}};
            world->ground->DrawCellDecal(view, cellX - 2 + c, cellY - 2 + r, kShadowColor, m_shadowTexture, uv);
        }
    }
}

void CGrannyPc::Render(const C3dMatrix& view) {
    if (m_model == nullptr || g_renderer == nullptr) {
        return;
    }
    C3dMatrix world;
    world.MakeRotationX(kPi / 2.0f);
    world.RotateY((m_modelFacing + 180.0f) / 180.0f * kPi);
    world.Scale(kModelScale, kModelScale, kModelScale);
    world.Translate(C3dVector{m_pos.x - 2.0f, m_pos.y, m_pos.z - 2.0f});
    C3dMatrix worldView;
    worldView.Multiply(world, view);
    C3dVector light = view.TransformDirection(GetLightDirection(g_Weather));
    light.Normalize();
    const S3dGrannyLight lighting{light, false, m_alpha};
    if (m_phase == 0) {
        const granny_world_pose* pose = Pose();
        Draw3dGrannyModel(*m_model, pose, worldView, lighting, m_caches[0], nullptr, &m_light);
        CollectShadowPoints(*m_model, m_caches[0]);
        for (int part = 1; part <= kPartCount; ++part) {
            C3dGrannyModelRes* model = m_parts[part - 1];
            if (model == nullptr) {
                continue;
            }
            Draw3dGrannyModel(*model, pose, worldView, lighting, m_caches[part], nullptr, &m_light);
            if (part != 1) {
                CollectShadowPoints(*model, m_caches[part]);
            }
        }
        RebuildShadow();
    } else {
        // Positions stay those of the last posed frame, even if the actor or the view has moved
        // since; here m_alpha only chooses the list.
        for (const auto& caches : m_caches) {
            Requeue(caches, m_alpha);
        }
    }
    float x = 0.0f;
    float y = 0.0f;
    const float rhw = g_renderer->ProjectPoint(m_pos, view, &x, &y);
    const CGameMode* mode = GetCurGameMode();
    const C3dVector eye = mode != nullptr && mode->GetView() != nullptr ? mode->GetView()->eye : C3dVector{0, 0, 0};
    C3dScreenRect rect{};
    // With a screen rectangle the figure can be picked by it, at the depth of its ground position;
    // without one only its screen point is kept.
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
    DrawGroundShadow(view);
    m_phase = (m_phase + 1) % 3;
    m_wasRendered = 1;
}
