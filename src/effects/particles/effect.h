// The base of every particle effect: type, position, owner and target (by actor id), a
// frame counter, distance culling, frame-scheduled sounds and view quakes, and the
// numbered script parameters. The effect manager (effect_mgr.h) creates, steps, draws and
// deletes the effects; a subclass decides what one looks like.
#pragma once

#include <string>
#include <vector>

#include "effects/particles/particle.h"
#include "foundation/3d_vector.h"

class CGameActor;

// One frame-scheduled event of an effect.
struct SScheduledEvent {
    int kind = 0; // 0 play a wave, 1 shake the view; others do nothing
    int frame = 0;
    float height = 0.0f;
    std::string waveName;
};

// Scheduled event kinds.
constexpr int EFFECT_EVENT_WAVE = 0;
constexpr int EFFECT_EVENT_QUAKE = 1;

class CEffect {
public:
    // Effects farther than this from the culling centre are culled.
    static constexpr float kCullDistance = 130.0f;

    explicit CEffect(int type);
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    virtual void SetRenderHook(ParticleRenderHook hook);
    virtual void Init();
    // Distance culling; returns the new m_culled.
    virtual bool UpdateCulling();
    virtual void Process();
    virtual void Render();
    virtual void ReleaseParticles();
    // Whether the effect keeps running; the base follows the owner.
    virtual bool IsAlive();
    virtual void UpdateEmitters();
    virtual void ScheduleSounds();
    virtual ~CEffect();

    void SetOwner(int id) { m_ownerId = id; }
    // Takes the target's id and position when an object answers to the id.
    void SetTarget(int id);
    // One tick: follow the owner, cull, and unless culled fire events, Process, count.
    void Update(int ownerKey);
    // Draws when effects are shown (or forced) and the effect is not culled.
    void RenderIfVisible();
    // Hands a dead effect to the manager's deletion queue; true when it did.
    bool QueueIfDead();
    void AddScheduledEvent(int kind, const char* waveName, int frame, float height);
    void PlayScheduledEvents();
    bool IsOwnerAlive() const;
    bool IsTimeUp() const { return m_frame >= m_duration; }
    bool IsInRange() const;
    // Stores a script parameter by number (0 re-applies the emitters instead).
    void SetInfo(int number, double value);

    int m_type;
    C3dVector m_pos{0.0f, 0.0f, 0.0f};
    C3dVector m_targetPos{0.0f, 0.0f, 0.0f};
    int m_ownerId = 0;
    int m_targetId = 0;
    int m_frame = 0;
    int m_duration = 60;
    int m_count = 1;
    BYTE m_culled = 0;
    float m_info16 = 0.0f;
    float m_info42 = 0.0f;
    int m_info17 = 0;
    float m_info18 = 0.0f;
    int m_info19 = 0;
    int m_info20 = 0;
    float m_info21to41[21] = {}; // parameters 21 to 41
    int m_param = -1;
    std::vector<SScheduledEvent> m_events;
    BYTE m_unique = 0;
    BYTE m_outOfRange = 0;
    BYTE m_forceRender = 0;
};

// Direction of (x, y) in degrees from +x, 0 to 360; 0 for the zero vector.
float AngleOfVector2D(float x, float y);
// A random value from a in steps of 0.1 over the span to b.
float RandomFloatStep(float a, float b);
// The player for the player's id, else the world's actor, else its ground skill; null
// for 0, outside the game mode or when nothing answers.
CGameActor* FindActorById(int id);
// The player's position, or without a player the centre of its last cell on the ground.
C3dVector GetCullingCenter();
// The current map's key for the per-map effect scripts.
std::string GetEffectMapName();
// The key of a map file name: a prefix of four or more characters before the last '@'
// keeps only its last one, and the extension goes.
std::string EffectMapKey(std::string fileName);
std::string BuildEffectTableName(const std::string& name);
std::string BuildEmitterInfoTableName(const std::string& name);
std::string BuildInfoTableName(const std::string& a, const std::string& b);
