/*
 * Drives the life of an effect and holds the lookups that effects share. Each tick Update follows
 * the owner, culls against the player's position and, if the effect is near enough, fires the due
 * events, calls the subclass's Process and counts the frame. QueueIfDead asks IsAlive and passes a
 * finished effect to the manager. Actors are held by id and looked up again each time, so an actor
 * that has gone shows up as null. The functions at the end turn map names into script table names.
 */
#include "effects/particles/effect.h"

#include <algorithm>
#include <cmath>

#include "actors/player.h"
#include "actors/skill.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/effect_script_functions.h"
#include "effects/skill/effect_env.h"
#include "foundation/lua_host_functions.h"
#include "graphics/formats/3d_attr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

namespace {

constexpr float kPi = 3.141592f;
// RandomFloatStep's bounds in tenths stay within this.
constexpr int kMaxTenths = 1000000000;

// Drops the first '@' of a table name.
std::string WithoutFirstAt(std::string name) {
    const std::size_t at = name.find('@');
    if (at != std::string::npos) {
        name.erase(at, 1);
    }
    return name;
}

} // namespace

CEffect::CEffect(int type) : m_type(type) {}

// Gives no particles back: subclasses return what they hold in ReleaseParticles, so that has to
// run before an effect is deleted.
CEffect::~CEffect() = default;

void CEffect::SetRenderHook(ParticleRenderHook) {}

void CEffect::Init() {}

bool CEffect::UpdateCulling() {
    const C3dVector centre = GetCullingCenter();
    const float dx = m_pos.x - centre.x;
    const float dy = m_pos.y - centre.y;
    const float dz = m_pos.z - centre.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A distance that is not a number culls as well.
    m_culled = distance < kCullDistance ? 0 : 1;
    return m_culled != 0;
}

void CEffect::Process() {}

void CEffect::Render() {}

void CEffect::ReleaseParticles() {}

bool CEffect::IsAlive() { return IsOwnerAlive(); }

void CEffect::UpdateEmitters() {}

void CEffect::ScheduleSounds() {}

void CEffect::SetTarget(int id) {
    // Copies the position once; an id that answers to nothing leaves the old target in place.
    if (const CGameActor* target = FindActorById(id)) {
        m_targetId = id;
        m_targetPos = target->m_pos;
    }
}

void CEffect::Update(int ownerKey) {
    // With the owner gone the effect stays at its last position.
    if (const CGameActor* owner = FindActorById(ownerKey)) {
        m_pos = owner->m_pos;
    }
    UpdateCulling();
    // A culled effect stands still: m_frame does not advance, so events and time limits counted in
    // frames wait until it is near again.
    if (m_culled != 0) {
        return;
    }
    // Events are compared with m_frame before it is counted up, so an event for frame 0 fires in
    // the first tick that is not culled.
    PlayScheduledEvents();
    Process();
    ++m_frame;
}

void CEffect::RenderIfVisible() {
    if ((fx::ShowEffects() != 0 || m_forceRender != 0) && m_culled == 0) {
        Render();
    }
}

// The result tells that the effect is dead, also when there is no manager to take it.
bool CEffect::QueueIfDead() {
    if (IsAlive()) {
        return false;
    }
    if (CEffectMgr* manager = CEffectMgr::GetInstance()) {
        manager->StopEffectObject(this, false);
    }
    return true;
}

void CEffect::AddScheduledEvent(int kind, const char* waveName, int frame, float height) {
    m_events.push_back(SScheduledEvent{kind, frame, height, waveName != nullptr ? waveName : ""});
}

void CEffect::PlayScheduledEvents() {
    for (const SScheduledEvent& event : m_events) {
        // Only an exact match fires, so an event added for a frame already passed stays silent.
        if (event.frame != m_frame) {
            continue;
        }
        if (event.kind == EFFECT_EVENT_WAVE && !event.waveName.empty()) {
            const CWorld* world = fx::World();
            if (world != nullptr && world->player != nullptr) {
                fx::PlayWaveAt(event.waveName.c_str(), m_pos.x, m_pos.z, event.height);
            } else {
                // Without a player the listener stands at the culling centre.
                const C3dVector centre = GetCullingCenter();
                fx::PlayWaveAt(event.waveName.c_str(), m_pos.x - centre.x, m_pos.z - centre.z, event.height);
            }
        } else if (event.kind == EFFECT_EVENT_QUAKE) {
            fx::QuakeView(0);
        }
    }
}

// Owner 0 stands for no owner and counts as alive, so such an effect does not end by this test.
bool CEffect::IsOwnerAlive() const { return m_ownerId == 0 || FindActorById(m_ownerId) != nullptr; }

// Makes the same test as UpdateCulling without touching m_culled; a distance of exactly 130 is
// outside.
bool CEffect::IsInRange() const {
    const C3dVector centre = GetCullingCenter();
    const float dx = m_pos.x - centre.x;
    const float dy = m_pos.y - centre.y;
    const float dz = m_pos.z - centre.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < kCullDistance;
}

// Numbers 16 and 42 keep their fraction; the others are made whole first, even where the field is
// a float. Number 25 lands in m_info21to41[4], and numbers without a branch are ignored.
void CEffect::SetInfo(int number, double value) {
    const int whole = LuaNumberToInt(value);
    if (number == 0) {
        UpdateEmitters();
    } else if (number == 16) {
        m_info16 = ScriptNumberToFloat(value);
    } else if (number == 42) {
        m_info42 = ScriptNumberToFloat(value);
    } else if (number == 17) {
        m_info17 = whole;
    } else if (number == 18) {
        m_info18 = static_cast<float>(whole);
    } else if (number == 19) {
        m_info19 = whole;
    } else if (number == 20) {
        m_info20 = whole;
    } else if (number >= 21 && number <= 41) {
        m_info21to41[number - 21] = static_cast<float>(whole);
    }
}

float AngleOfVector2D(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    if (length == 0.0f) {
        return 0.0f;
    }
    // Rounding can put the cosine a hair outside -1..1.
    const float cosine = std::fmax(-1.0f, std::fmin(1.0f, x / length));
    const float degrees = std::acos(cosine) * 180.0f / kPi;
    // The arc cosine covers just 0 to 180, so the sign of y picks the half: (0, 1) gives 90 and
    // (0, -1) gives 270.
    return y < 0.0f ? 360.0f - degrees : degrees;
}

float RandomFloatStep(float a, float b) {
    if (a == b) {
        return a;
    }
    // Bounds from scripts may be anything: the tenths are held where their span fits an int.
    const int lo = std::clamp(LuaNumberToInt(a * 10.0f), -kMaxTenths, kMaxTenths);
    const int hi = std::clamp(LuaNumberToInt(b * 10.0f), -kMaxTenths, kMaxTenths);
    const int span = std::abs(lo - hi) + 1;
    return static_cast<float>(lo + fx::Rand() % span) * 0.1f;
}

CGameActor* FindActorById(int id) {
    const CWorld* world = fx::World();
    // Key 0 names no actor, also before the player's own id is known.
    if (world == nullptr || id == 0) {
        return nullptr;
    }
    if (CGameActor* actor = world->GetGameActor(id)) {
        return actor;
    }
    return world->FindGroundSkill(id);
}

C3dVector GetCullingCenter() {
    const CWorld* world = fx::World();
    if (world != nullptr && world->player != nullptr) {
        return world->player->m_pos;
    }
    // Without a game mode the centre stays at the origin, and without ground data its height stays
    // 0.
    C3dVector centre{0.0f, 0.0f, 0.0f};
    if (const CGameMode* mode = fx::GameMode()) {
        mode->CellToWorld(g_gameState.m_startCellX, g_gameState.m_startCellY, &centre.x, &centre.z);
    }
    if (world != nullptr && world->attr != nullptr) {
        centre.y = world->attr->GetHeight(centre.x, centre.z);
    }
    return centre;
}

std::string GetEffectMapName() {
    const CGameMode* mode = fx::GameMode();
    return EffectMapKey(mode != nullptr ? mode->GetWorldName() : "");
}

std::string EffectMapKey(std::string name) {
    const std::size_t at = name.rfind('@');
    if (at != std::string::npos && at >= 4) {
        name.erase(at - 4, 3);
    }
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

// The key "4@map" gives "_4map_Effect"; an '@' cannot stand in a Lua identifier.
std::string BuildEffectTableName(const std::string& name) { return WithoutFirstAt("_" + name + "_Effect"); }

std::string BuildEmitterInfoTableName(const std::string& name) { return WithoutFirstAt("_" + name + "_emitterInfo"); }

std::string BuildInfoTableName(const std::string& a, const std::string& b) { return WithoutFirstAt("_" + a + "_" + b); }
