// A non-player actor drawn as a skeletal 3D model: the job's sprite name is a ".gr2"
// model. It keeps the actor's messages and states and adds the model instance, the
// animation chosen from the act, the model's slow turning toward the actor's facing, lit
// drawing, the guild flag with the guild emblem as texture, and a 3D corpse.
#pragma once

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/granny_controls.h"
#include "graphics/screen_vertex.h"
#include "platform/granny/granny.h"

class C3dGrannyModelRes;
class CTexture;

// The per-mesh buffers of a drawn model: the posed vertices and the screen vertices and
// checked indices of one frame.
struct S3dGrannyMeshCache {
    std::vector<granny_pnt332_vertex> deformed; // 96 bytes per vertex
    std::vector<CScreenVertex> screen;
    std::vector<WORD> indices;
    CTexture* texture = nullptr; // of the last queued frame
};

// What a model's drawing needs besides its meshes.
struct S3dGrannyLight {
    C3dVector direction; // view space, unit length
    bool flagLight;      // guild flags and corpses: 100 x d + 155; monsters: 128 x d + 127
    BYTE alpha;
};

// Poses and queues every mesh of the instance; false when the model has no meshes. Faces
// whose indices leave the mesh are dropped; the rest of the mesh is drawn.
bool Draw3dGrannyModel(C3dGrannyModelRes& model, const granny_world_pose* pose, const C3dMatrix& worldView,
                       const S3dGrannyLight& light, std::vector<S3dGrannyMeshCache>& caches, CTexture* mesh1Texture,
                       int* lastLight);
// The world matrix of a model: turned about x by 90 degrees when the name holds "90",
// else 180; then about y by the facing + 180 degrees; then moved to the position.
C3dMatrix Make3dGrannyWorld(const std::string& modelName, float facing, const C3dVector& position);

class C3dGrannyGameActor : public CGameActor {
public:
    static constexpr int kMaxMeshes = 30;
    static constexpr int kEmblemSize = 24;

    explicit C3dGrannyGameActor(const char* modelName);
    ~C3dGrannyGameActor() override;

    bool OnProcess() override;
    void Render(const C3dMatrix& view) override;
    // The act picks the model animation (mode 1 plays it once).
    void SetActIndex(int act, int ignored, int mode) override;
    void ProcessMotion() override;
    void SetNpcJob(int job, int sex, int extra) override;
    void UpdateLoopFrame() override {}
    int GetAttackFrameIndex() override { return 0; }
    void MakeCorpse() override;

    // The model animation of an act index.
    static int AnimationForAct(int act);
    // Brings the model's facing at most 6 degrees nearer to the actor's.
    void TurnModel();
    // Advances the clock by the elapsed time and poses the model; an ended attack returns
    // to standing.
    const granny_world_pose* Pose();
    // The guild emblem as a 24 x 24 texture, made on first use.
    CTexture* GetEmblemTexture();

    C3dGrannyModelRes* GetModel() const { return m_model; }
    granny_control* GetControl(int animation) const;

    CTexture* m_emblemTexture = nullptr; // owned
    C3dGrannyModelRes* m_model = nullptr;
    granny_model_instance* m_instance = nullptr;
    std::vector<S3dGrannyMeshCache> m_meshCaches;
    granny_system_clock m_granTime{};
    granny_system_clock m_granLastTime{};
    float m_clock = 0.0f;
    float m_modelFacing = 0.0f;
    BYTE m_alpha = 255;
    int m_light = 0;
    int m_animation = 0;
    std::string m_modelName;
    SGrannyControls m_controls;
    int m_firstFacing = 1;

private:
    void ReleaseControls();
    void StartAnimation(int animation, int loopCount);
    void ReleaseModel();
};
