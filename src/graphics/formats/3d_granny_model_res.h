// Skeletal model files (".gr2") as resources: loaded through the skeletal-animation
// runtime, their textures made, the first model's meshes prepared; posing, animations
// from the bank, mesh data for drawing and a screen rectangle for picking.
#pragma once

#include "foundation/3d_matrix.h"
#include "foundation/res.h"
#include "graphics/formats/3d_granny_model.h"

class C3dGrannyAnimBank;

struct C3dScreenRect {
    float left;
    float top;
    float right;
    float bottom;
    float rhw;
};

class C3dGrannyModelRes : public CRes, public C3dGrannyModel {
public:
    static constexpr int kTriangleWarningLimit = 10000;

    C3dGrannyModelRes() = default;
    ~C3dGrannyModelRes() override;

    CRes* Clone() const override { return new C3dGrannyModelRes(); }
    bool Load(const char* path) override;
    void Reset() override;

    // Re-activates `control` when given; else starts the bank's animation (row = kind number,
    // this column) on the instance at time 0 with the loop count (0 endless). Null when there
    // is no animation.
    granny_control* PlayAnimation(int column, granny_model_instance* instance, granny_control* control, int loopCount);
    // Poses the instance at the clock; the world pose the next mesh fetches use, or null.
    granny_world_pose* SamplePose(float seconds, granny_model_instance* instance);
    // The row's vertices in the 32-byte layout (a rigid mesh's copy with its bone matrix, or
    // a deformable mesh deformed into the deform buffer with the identity), its texture,
    // indices and triangle count. Null vertices when there is nothing to draw.
    const granny_pnt332_vertex* GetMeshData(int row, CTexture** texture, const WORD** indices, int* triangleCount,
                                            C3dMatrix* matrix, const granny_world_pose* pose);
    int GetTriangleCount(int row) const;
    int GetVertexCount(int row) const;
    const granny_pnt332_vertex* GetRigidVertices(int row) const;
    // Binds every mesh from this model's skeleton to the other model's skeleton.
    void RebindMeshesTo(const C3dGrannyModelRes* other);
    // The screen rectangle of the bounding sphere; false only when all four edges lie off screen.
    bool GetScreenRect(C3dScreenRect* out, const C3dMatrix& a, const C3dMatrix& b, const C3dVector& eye) const;

    granny_model* GetFirstModel() const { return m_firstModel; }
    const granny_skeleton* GetSkeleton() const { return m_skeleton; }
    int GetKindNumber() const { return m_kindNumber; }
    // The two picking sizes: the horizontal one (also vertical from straight above) and the side one.
    void SetRadius(float radius) { m_radius = radius; }
    void SetSideRadius(float sideRadius) { m_sideRadius = sideRadius; }
    float GetRadius() const { return m_radius; }
    float GetSideRadius() const { return m_sideRadius; }

private:
    const C3dGrannyMeshRow* Row(int row) const;
    // The row's rigid matrix from the pose (identity when its bone is not in the pose).
    void RigidMatrix(const C3dGrannyMeshRow& row, const granny_world_pose* pose, C3dMatrix* matrix) const;

    granny_model* m_firstModel = nullptr;
    C3dVector m_centreOffset = {0.0f, 0.0f, 0.0f};
    float m_radius = 10.0f;
    float m_sideRadius = 10.0f;
    C3dGrannyAnimBank* m_bank = nullptr;
    int m_kindNumber = 0;
    granny_skeleton* m_skeleton = nullptr;
};

// The kind number of a model path: the digits after its first "_" (at most 4, up to a
// "."), 0 when there are none. False for a path without "_".
bool ParseGrannyKindNumber(const char* path, int* kind);
