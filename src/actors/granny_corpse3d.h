// The corpse of a 3D-model monster: plays the model's death animation once where the
// monster fell, stays, fades and is deleted.
#pragma once

#include <string>
#include <vector>

#include "actors/3d_granny_game_actor.h"
#include "actors/game_object.h"
#include "foundation/3d_vector.h"

class CGrannyCorpse3d : public CGameObject {
public:
    // Opaque for this many steps, then fading until the last one.
    static constexpr int kOpaqueSteps = 356;
    static constexpr int kLastStep = 600;

    explicit CGrannyCorpse3d(const char* modelName);
    ~CGrannyCorpse3d() override;

    // Fades after 356 steps; false after step 601.
    bool OnProcess() override;
    void Render(const C3dMatrix& view) override;

    C3dVector m_pos{0.0f, 0.0f, 0.0f};
    C3dGrannyModelRes* m_model = nullptr;
    granny_model_instance* m_instance = nullptr;
    granny_control* m_control = nullptr;
    std::vector<S3dGrannyMeshCache> m_meshCaches;
    granny_system_clock m_granTime{};
    granny_system_clock m_granLastTime{};
    float m_clock = 0.0f;
    int m_frameCount = 0;
    float m_modelFacing = 0.0f;
    BYTE m_alpha = 255;
    int m_light = 0;
    std::string m_modelName;
};
