// The camera of the game world: it orbits a look-at point (normally the player) at a
// latitude, a longitude and a distance, eases each towards the target the game mode
// sets, keeps the eye above the ground, shakes on request and runs the world's render
// pass. Angles are degrees; y grows downwards, so a negative latitude looks down.
#pragma once

#include <random>

#include "foundation/3d_matrix.h"
#include "foundation/3d_vector.h"
#include "platform/win32/win_types.h"
#include "world/3d_ground.h"
#include "world/view_frustum.h"

class CSkyBox;
class CWorld;

// Published on every step for the sprites' depth and tilt.
extern float g_spriteTiltFactor;
extern float g_spriteTiltFactorInv;
extern float g_spriteDepthTilt;
extern float g_spriteDepthScale;
// The eased camera distance the sprite decorations scale by (400 / distance).
extern float g_spriteViewDistance;

class CView {
public:
    // The largest indoor camera distance, the reference of the sprites' depth steps.
    static constexpr float kIndoorMaxDistance = 300.0f;

    CView();
    // Releases the sky object when there is one.
    virtual ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual void Reset();
    virtual void OnExit() {}
    // The world's render pass, once per drawn frame.
    virtual void Render();
    // Once per logic tick: follow the player, ease, shake, build the matrices.
    virtual void OnProcess();

    void Smooth();
    void UpdateShake();
    void UpdateMatrices();
    // Duration code 0: 650 ms, 1: 200 ms, any other value: that many ms.
    void StartShake(int active, int durationCode, float atAmplitude, float distanceAmplitude, float latitudeAmplitude);
    void SetShakeAmplitude(float atAmplitude, float distanceAmplitude, float latitudeAmplitude);
    // The unit vector from the eye to the look-at point.
    C3dVector GetViewDirection() const;
    // The jitter's random numbers (tests give a fixed seed).
    void SeedShake(unsigned seed) { m_random.seed(seed); }

    float shakeAmp[3] = {}; // look-at point, distance, latitude
    int isShaking = 0;
    DWORD shakeStart = 0;
    int shakeDuration = 0; // ms
    C3dVector at{0.0f, 0.0f, 0.0f};
    float latitude = 0.0f;
    float longitude = 0.0f;
    float distance = 0.0f;
    C3dVector destAt{0.0f, 0.0f, 0.0f};
    float destLatitude = 0.0f;
    float destLongitude = 0.0f;
    float destDistance = 0.0f;
    C3dVector eye{0.0f, 0.0f, 0.0f};
    C3dVector up{0.0f, 0.0f, 0.0f};
    C3dMatrix viewMatrix = g_identityMatrix;
    C3dMatrix invViewMatrix = g_identityMatrix;
    CViewFrustum frustum;
    CWorld* world = nullptr;
    CSkyBox* skyBox = nullptr; // owned; nothing sets one
    // The ground cells drawn by the last frame (999, 999, 0, 0 before any).
    SCellRect visibleCells{999, 999, 0, 0};

private:
    void DrawLeafModels(CQuadTreeNode* leaf, bool test, int frame, bool animate);
    void WidenVisibleCells(const SCellRect& cells);

    bool m_frameDrawn = false; // a frame was drawn since the last jitter
    float m_shakeOffset[3] = {};
    bool m_shakeOffsetSet[3] = {};
    std::minstd_rand m_random;
};
