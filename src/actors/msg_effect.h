// A small sprite attached to an actor: the digits of a damage number, "miss" marks,
// emotion bubbles, status icons, the cart, the falcon and the other companions that trail
// their owner, one-shot marks. One class serves them all; the kind chosen at set-up says
// how it follows its owner each tick, how it animates and when it ends. It lives in the
// world's object list and tells its owner when it goes away.
#pragma once

#include "actors/able_to_make_effect.h"

class CGameActor;

// The sprite and act names a start message may carry (a2 of AM_LAUNCH_EFFECT).
struct SSpriteNames {
    const char* spr;
    const char* act;
};

class CMsgEffect : public CAbleToMakeEffect {
public:
    // The act index that marks a "miss": act 10 in red, a little lower over the owner.
    static constexpr int kMissAct = 1000;
    static constexpr int kMissState = 10000;

    CMsgEffect();
    // Tells the owner, when there is one, that this sprite is gone.
    ~CMsgEffect() override;

    bool OnProcess() override;
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    void Render(const C3dMatrix& view) override;

    bool IsMiss() const { return m_state == kMissState; }

    int m_drawEnabled = 1;
    CGameActor* m_owner = nullptr; // followed, not owned
    C3dVector m_drift{0.0f, 0.0f, 0.0f};
    C3dVector m_base{0.0f, 0.0f, 0.0f}; // anchor, or the per-step velocity of fliers
    int m_ownerId = 0;
    int m_ended = 0;
    float m_travelled = 0.0f;
    float m_baseHeight = 0.0f;
    float m_startX = 1.0f;
    float m_baseScale = 1.0f;
    int m_counter = 0;
    int m_lastAction = 0;
    int m_kind = 0;
    int m_value = 0;
    int m_arrived = 1;
    int m_flying = 0;
    // The sprite kind (0..67) the game mode's factory made it for; -1 otherwise.
    int m_sheetKind = -1;

private:
    void SetOwner(std::int64_t ownerId, std::int64_t kind);
    void Start(const C3dVector* position, const SSpriteNames* names, std::int64_t act);
    void FlyTo(const C3dVector& target);
    void Attach(CGameObject* sender);
    void SetUpDigit(const C3dVector* position, std::int64_t digit, std::int64_t xOffset);

    // Follows the owner by kind.
    void Follow();
    void WalkBehind(float stay);
    void FollowTrailing(float distance, float dx, float dz);
    void FollowFlier();
    // Animates by kind; false when the sprite has ended.
    bool Animate(float t);
    bool AnimateOnce(float t);
    bool AnimateHop(float t, float drift, float scaleSlope, float scaleFloor, float alphaStart, float alphaSlope);
    bool AnimateFlier();
    bool AnimateTrailing();

    int FrameCount() const;
    float GroundHeight() const;
    void SetAlpha(float alpha);
    // Moves toward (x, z) by `step` units at most; the distance moved.
    float StepToward(float x, float z, float step);
};
