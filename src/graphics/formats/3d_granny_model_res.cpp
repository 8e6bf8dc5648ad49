/*
 * Turns .gr2 skeletal files into resources that can be posed, drawn and picked. Load builds
 * textures, mesh rows and the local pose while the file's sections are still present, then frees
 * the sections those copies no longer need. For drawing, SamplePose first writes the mesh set's
 * world pose from an instance's clock, and GetMeshData then turns one row into vertices, indices,
 * texture and matrix. Deformable rows also need a buffer given through SetDeformBuffer, and they
 * all write to that one buffer.
 */
#include "graphics/formats/3d_granny_model_res.h"

#include <cmath>
#include <cstring>
#include <string>

#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_granny_anim_bank.h"
#include "graphics/renderer.h"

namespace {

// Declared before the registration that takes its address, so it is constructed first.
C3dGrannyModelRes s_grannyPrototype;
CResTypeRegistration s_grannyType("gr2", &s_grannyPrototype);

constexpr int kKindDigits = 4;

// The renderer's projection: focal scales, projection centre and screen size. The
// renderer keeps its projection fields to itself so far; they follow from the screen
// size by the renderer's own rule (15 degree field of view).
struct ScreenProjection {
    float focalX;
    float focalY;
    float centreX;
    float centreY;
    int width;
    int height;
};

// Leaves `out` untouched when it returns false. At 800 x 600, focalY is 300 / 0.1316525, about
// 2279, and focalX is 400 / 0.1316525 * 0.75, the same value, so pixels come out square.
bool GetScreenProjection(ScreenProjection& out) {
    if (g_renderer == nullptr || g_renderer->GetWidth() <= 0 || g_renderer->GetHeight() <= 0) {
        return false;
    }
    const int width = g_renderer->GetWidth();
    const int height = g_renderer->GetHeight();
    const float tan75 = 0.1316525f; // tan(7.5 degrees) in single precision
    const float aspect = static_cast<float>(height) / static_cast<float>(width);
    out.focalY = static_cast<float>(height / 2) / tan75;
    out.focalX = static_cast<float>(width / 2) / tan75 * aspect;
    out.centreX = static_cast<float>(width / 2);
    out.centreY = static_cast<float>(height / 2);
    out.width = width;
    out.height = height;
    return true;
}

// An edge truncated to a whole pixel lies off screen below 0 or beyond the limit; so does
// an edge that is not a number or beyond any pixel.
bool EdgeOutside(float edge, int limit) {
    // Written as a negated range test because comparisons with a NaN are false, which sends it
    // here too. It also keeps the cast below within what an int can hold.
    if (!(edge > -2147483648.0f && edge < 2147483647.0f)) {
        return true;
    }
    // Truncation goes towards zero, so -0.5 becomes pixel 0 and counts as inside; the limit itself
    // is inside as well.
    const int pixel = static_cast<int>(edge);
    return pixel < 0 || pixel > limit;
}

// Drops the fourth column: of the 16 floats, elements 12 to 14 become row 3 of the result.
void MatrixFrom4x4(const float* m, C3dMatrix* out) {
    for (int row = 0; row < 4; ++row) {
        out->SetRow(row, m[row * 4 + 0], m[row * 4 + 1], m[row * 4 + 2]);
    }
}

// True when every bone the binding names lies inside the pose.
bool BindingFitsPose(const granny_mesh_binding* binding, const granny_world_pose* pose) {
    const int count = GrannyGetMeshBindingBoneCount(binding);
    const int* bones = GrannyGetMeshBindingToBoneIndices(binding);
    const int poseBones = GrannyGetWorldPoseBoneCount(pose);
    // These indices pick matrices out of the pose's composite array, so one equal to the pose's
    // bone count would already read past its end.
    for (int i = 0; i < count; ++i) {
        if (bones[i] >= poseBones) {
            return false;
        }
    }
    return count > 0;
}

} // namespace

// The search covers the whole path, so an underscore in a folder name is taken first. "a_0012.gr2"
// gives 12, "a_12345.gr2" gives 1234 and "a_b.gr2" gives 0. On false, `kind` is not written.
bool ParseGrannyKindNumber(const char* path, int* kind) {
    const char* underscore = std::strchr(path, '_');
    if (underscore == nullptr) {
        return false;
    }
    int value = 0;
    const char* p = underscore + 1;
    for (int i = 0; i < kKindDigits && *p >= '0' && *p <= '9'; ++i, ++p) {
        value = value * 10 + (*p - '0');
    }
    *kind = value;
    return true;
}

C3dGrannyModelRes::~C3dGrannyModelRes() { Reset(); }

bool C3dGrannyModelRes::Load(const char* path) {
    // Tested before Reset, so a runtime of another version leaves the previous contents in place.
    if (!GrannyVersionsMatch_(2, 1, 0, 5)) {
        ErrorMsg("doesn't match the .h file used during compilation");
        return false;
    }
    Reset();
    m_bank = &g_grannyAnimBank;
    m_textureCount = m_boneCount = m_modelCount = m_deformFlag = 0;
    // A path without an underscore fails here, without an error box and before the file is opened.
    if (!ParseGrannyKindNumber(path, &m_kindNumber)) {
        return false;
    }
    {
        // The enclosing block ends the CFile as soon as the runtime has read its bytes; from then
        // on only m_file is used.
        CFile file;
        if (!file.Open(path, 0, true, false)) {
            ErrorMsg((std::string("Cannot find File : ") + path).c_str());
            return false;
        }
        m_file = GrannyReadEntireFileFromMemory(static_cast<int>(file.GetSize()), file.GetData());
    }
    if (m_file == nullptr) {
        ErrorMsg("Unable to load file .gr2 (C3dGrannyModelRes :: Load)");
        return false;
    }
    granny_file_info* info = GrannyGetFileInfo(m_file);
    if (info == nullptr || info->Models.empty()) {
        // A file without a model has nothing to draw, pose or animate.
        ErrorMsg("Unable to access file data .gr2");
        FreeCopiedSections();
        return false;
    }
    SetFileName(path);
    // Textures come before the mesh set, because building it for drawing matches materials to the
    // entries made here.
    MakeTextures(*info);
    m_modelCount = static_cast<int>(info->Models.size());
    BuildMeshSet(&info->Models[0], true);
    m_skeleton = &info->Skeletons[0];
    m_firstModel = &info->Models[0];
    NewLocalPose();
    // Has to follow the texture and mesh building, which read from the sections released here.
    FreeCopiedSections();
    m_extent = kLoadedExtent;
    // Each mesh is tested by itself and gets its own error box; the load still succeeds.
    for (int row = 0; row < GetMeshCount(); ++row) {
        if (GetTriangleCount(row) > kTriangleWarningLimit) {
            ErrorMsg("too many vertex granny model!");
        }
    }
    m_centreOffset = {0.0f, 0.0f, 0.0f};
    m_radius = 10.0f;
    m_sideRadius = 10.0f;
    return true;
}

// The skeleton and first model point into the loaded file, so they are cleared along with it.
// RebindMeshesTo relies on this: a null skeleton in the other model makes it do nothing.
void C3dGrannyModelRes::Reset() {
    FreeModel();
    m_firstModel = nullptr;
    m_skeleton = nullptr;
}

// With a control given, the column, instance and loop count are ignored, so a caller that wants
// another animation must pass null.
granny_control* C3dGrannyModelRes::PlayAnimation(int column, granny_model_instance* instance, granny_control* control,
                                                 int loopCount) {
    if (control != nullptr) {
        GrannySetControlActive(control, true);
        return control;
    }
    if (m_bank == nullptr) {
        return nullptr;
    }
    const granny_animation* animation = m_bank->GetAnimation(m_kindNumber, column);
    if (animation == nullptr) {
        return nullptr;
    }
    granny_control* started = GrannyPlayControlledAnimation(0.0f, animation, instance);
    if (started != nullptr) {
        GrannySetControlLoopCount(started, loopCount);
    }
    return started;
}

// There is one local and one world pose per resource, not per instance. The result is overwritten
// by the next call, even for another instance, so draw from it before posing again.
granny_world_pose* C3dGrannyModelRes::SamplePose(float seconds, granny_model_instance* instance) {
    if (m_meshSet == nullptr || instance == nullptr) {
        return nullptr;
    }
    const int bones = static_cast<int>(GrannyGetSourceSkeleton(instance)->Bones.size());
    GrannySetModelClock(instance, seconds);
    // The order matters: the clock selects the moment to sample, sampling fills the local pose,
    // and the world pose is built from that. The null argument means no root offset is applied.
    GrannySampleModelAnimations(instance, 0, bones, m_localPose);
    GrannyBuildWorldPose(m_skeleton, 0, bones, m_localPose, nullptr, m_meshSet->worldPose);
    GrannyFreeCompletedModelControls(instance);
    return m_meshSet->worldPose;
}

// The bounds check behind the row accessors; a null result covers both a bad index and a model
// that is not loaded.
const C3dGrannyMeshRow* C3dGrannyModelRes::Row(int row) const {
    if (m_meshSet == nullptr || row < 0 || row >= m_meshSet->meshCount) {
        return nullptr;
    }
    return &m_meshSet->rows[static_cast<std::size_t>(row)];
}

void C3dGrannyModelRes::RigidMatrix(const C3dGrannyMeshRow& row, const granny_world_pose* pose,
                                    C3dMatrix* matrix) const {
    // A rigid mesh follows a single bone, the first one in its binding.
    const int* bones = GrannyGetMeshBindingToBoneIndices(row.binding);
    const float* composite = bones != nullptr ? GrannyGetWorldPoseComposite4x4(pose, bones[0]) : nullptr;
    if (composite == nullptr) {
        matrix->MakeIdentity();
        return;
    }
    MatrixFrom4x4(composite, matrix);
}

const granny_pnt332_vertex* C3dGrannyModelRes::GetMeshData(int rowIndex, CTexture** texture, const WORD** indices,
                                                           int* triangleCount, C3dMatrix* matrix,
                                                           const granny_world_pose* pose) {
    *texture = nullptr;
    *indices = nullptr;
    *triangleCount = 0;
    // The outputs are cleared before the row is looked up, so a bad row leaves them empty. The
    // identity also stays in force for deformed meshes, whose vertices already carry the pose.
    matrix->MakeIdentity();
    const C3dGrannyMeshRow* row = Row(rowIndex);
    if (row == nullptr) {
        return nullptr;
    }
    if (pose == nullptr) {
        pose = m_meshSet->worldPose;
    }
    // The first triangle group's material stands for the whole mesh; the result has room for one
    // texture only.
    const granny_tri_material_group* groups = GrannyGetMeshTriangleGroups(row->mesh);
    if (groups != nullptr) {
        const int material = groups[0].MaterialIndex;
        if (material < row->materialCount && row->materials[static_cast<std::size_t>(material)] != nullptr) {
            *texture = row->materials[static_cast<std::size_t>(material)]->texture;
        }
    }
    const granny_pnt332_vertex* vertices = nullptr;
    if (GrannyMeshIsRigid(row->mesh)) {
        RigidMatrix(*row, pose, matrix);
        vertices = row->rigidVertices.empty() ? nullptr : row->rigidVertices.data();
    } else if (row->deformer != nullptr && m_deformBuffer != nullptr && BindingFitsPose(row->binding, pose)) {
        GrannyDeformVertices(row->deformer, GrannyGetMeshBindingToBoneIndices(row->binding),
                             GrannyGetWorldPoseComposite4x4Array(pose), GrannyGetMeshVertexCount(row->mesh),
                             GrannyGetMeshVertices(row->mesh), m_deformBuffer);
        // The next deformable row overwrites these vertices, so they must be used or copied before
        // another fetch.
        vertices = m_deformBuffer;
    }
    *indices = row->indices.empty() ? nullptr : row->indices.data();
    *triangleCount = row->indexCount / 3;
    // Indices and triangle count are set even when the vertices are null, so callers must test the
    // returned pointer.
    return vertices;
}

int C3dGrannyModelRes::GetTriangleCount(int row) const {
    const C3dGrannyMeshRow* r = Row(row);
    return r != nullptr ? r->indexCount / 3 : 0;
}

int C3dGrannyModelRes::GetVertexCount(int row) const {
    const C3dGrannyMeshRow* r = Row(row);
    return r != nullptr ? GrannyGetMeshVertexCount(r->mesh) : 0;
}

// Null for deformable meshes too, since only rigid ones have a vertex copy.
const granny_pnt332_vertex* C3dGrannyModelRes::GetRigidVertices(int row) const {
    const C3dGrannyMeshRow* r = Row(row);
    return r != nullptr && !r->rigidVertices.empty() ? r->rigidVertices.data() : nullptr;
}

// Afterwards the bindings hold bone indices of the other skeleton, so GetMeshData should be given
// a pose built for that skeleton rather than null, which selects this model's own.
void C3dGrannyModelRes::RebindMeshesTo(const C3dGrannyModelRes* other) {
    if (m_meshSet == nullptr || other == nullptr || other->m_skeleton == nullptr) {
        return;
    }
    for (C3dGrannyMeshRow& row : m_meshSet->rows) {
        GrannyFreeMeshBinding(row.binding);
        row.binding = GrannyNewMeshBinding(row.mesh, m_skeleton, other->m_skeleton);
    }
}

bool C3dGrannyModelRes::GetScreenRect(C3dScreenRect* out, const C3dMatrix& a, const C3dMatrix& b,
                                      const C3dVector& eye) const {
    ScreenProjection projection;
    if (!GetScreenProjection(projection)) {
        *out = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        return false;
    }
    C3dMatrix rotation;
    rotation.MakeRotationZ(kPi);
    const C3dVector centre = rotation.TransformPoint(m_centreOffset);
    C3dMatrix world;
    world.Multiply(a, b);
    const C3dVector c = world.TransformPoint(centre);
    C3dVector toEye;
    VecSub(toEye, eye, centre);
    const float distance = toEye.Length();
    // k runs from 0 (seen from the side) to 1 (seen from straight above).
    const float k = distance > 0.0f ? std::fmin(std::fabs(toEye.y) / distance, 1.0f) : 1.0f;
    // Blends the two sizes by viewing angle. With a side radius of 20 and a radius of 10, k = 0
    // gives 20, k = 0.5 gives 15 and k = 1 gives 10.
    const float r = m_sideRadius - (m_sideRadius - m_radius) * k;
    // Half the side of the square inscribed in the circle: a radius of 10 gives about 7.07, so the
    // rectangle is tighter than the sphere's outline.
    const float s1 = std::sqrt(m_radius * m_radius * 0.5f);
    const float s2 = std::sqrt(r * r * 0.5f);
    const float rhw = 1.0f / c.z;
    out->rhw = rhw;
    out->left = (c.x - s1) * projection.focalX * rhw + projection.centreX;
    out->right = (c.x + s1) * projection.focalX * rhw + projection.centreX;
    out->top = (c.y - s2) * projection.focalY * rhw + projection.centreY;
    out->bottom = (c.y + s2) * projection.focalY * rhw + projection.centreY;
    return !(EdgeOutside(out->left, projection.width) && EdgeOutside(out->right, projection.width) &&
             EdgeOutside(out->top, projection.height) && EdgeOutside(out->bottom, projection.height));
}
