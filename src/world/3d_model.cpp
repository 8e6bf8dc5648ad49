/*
 * Places one copy of a model resource in the world and keeps the matrix, the boxes and the volume
 * boxes that go with it. CreateFromEntry sets the placement and the volume boxes first and hands
 * over the resource afterwards, because SetResource builds the node tree and computes the boxes
 * once, from the placement it finds at that moment. The setters only raise the dirty flag;
 * UpdateTransform, Render and GetBoxHeight rebuild the world matrix when they see it, but not the
 * boxes. Frames, lighting, drawing and occlusion marks are passed to the root node, which hands
 * them down the tree.
 */
#include "world/3d_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/res_mgr.h"
#include "graphics/formats/3d_model_res.h"
#include "graphics/formats/3d_world_res.h"
#include "world/3d_node.h"

namespace {

float Radians(float degrees) { return degrees / 180.0f * 3.141592f; }

// The eight triangles of a volume box's sides, top and bottom, by corner index.
constexpr int kBoxTriangles[12][3] = {{0, 1, 2}, {2, 3, 0}, {5, 4, 7}, {7, 6, 5}, {1, 5, 6}, {6, 2, 1},
                                      {4, 0, 3}, {3, 7, 4}, {4, 5, 1}, {1, 0, 4}, {3, 2, 6}, {6, 7, 3}};

// Signs of x, y and z of a volume box's corners.
constexpr float kBoxCornerSigns[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                         {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

// True when (x, z) lies left of the edge a -> b (strictly).
bool LeftOfEdge(float x, float z, const C3dVector& a, const C3dVector& b) {
    return (x - a.x) * (b.z - a.z) - (z - a.z) * (b.x - a.x) > 0.0f;
}

} // namespace

C3dModel::C3dModel() = default;

C3dModel::~C3dModel() {
    // The nodes hold plain pointers to meshes that the resource owns, so they go before the lock
    // on it is given back.
    DestroyNodes();
    if (m_res != nullptr) {
        m_res->Unlock();
    }
}

// With root null, Animate, Render and UpdateTransform skip the node work, and without volume boxes
// the model no longer counts as solid. The resource stays locked.
void C3dModel::DestroyNodes() {
    delete root;
    root = nullptr;
    volumeBoxes.clear();
}

std::unique_ptr<C3dModel> C3dModel::CreateFromEntry(const C3dWorldModelInfo& entry, const C3dVector& lightDir,
                                                    const C3dVector& diffuse, const C3dVector& ambient) {
    auto* res = CResMgr::GetInstance().GetAs<C3dModelRes>(entry.modelName);
    // The entry's node is only looked up for this test; SetResource builds the tree from the
    // resource's first node.
    if (res == nullptr || (res->FindNode(entry.nodeName) == nullptr && res->GetNodes().empty())) {
        return nullptr;
    }
    auto model = std::make_unique<C3dModel>();
    model->SetName(entry.name);
    model->AddVolumeBoxes(res->GetVolumeBoxes());
    model->SetEntryFlag(entry.blockType);
    model->SetAnimSpeed(entry.animSpeed);
    model->SetAnimType(entry.animType);
    model->SetPosition(entry.position.x, entry.position.y, entry.position.z);
    model->SetRotation(entry.rotation.x, entry.rotation.y, entry.rotation.z);
    model->SetScale(entry.scale.x, entry.scale.y, entry.scale.z);
    model->SetResource(res);
    model->seeThrough = 0;
    // Comes last because lighting needs both the tree and the world matrix: the ground colour is
    // looked up at each corner's world position.
    model->UpdateTransform(lightDir, diffuse, ambient);
    return model;
}

// Appends to the boxes already there. The corners of the new ones are worked out in UpdateBounds,
// so this has to run before SetResource.
void C3dModel::AddVolumeBoxes(const std::vector<std::unique_ptr<C3dVolumeBox>>& boxes) {
    for (const std::unique_ptr<C3dVolumeBox>& box : boxes) {
        volumeBoxes.push_back(*box);
    }
}

// A long name is cut, yet the result still skips the whole source text: 200 characters store 127
// and a terminator, and return text + 201.
const char* C3dModel::SetName(const char* text) {
    const std::size_t length = std::strlen(text);
    const std::size_t copied = std::min(length, sizeof(name) - 1);
    std::memcpy(name, text, copied);
    name[copied] = '\0';
    return text + length + 1;
}

void C3dModel::SetPosition(float x, float y, float z) {
    position.Set(x, y, z);
    dirty = 1;
}

void C3dModel::SetRotation(float x, float y, float z) {
    rotation.Set(x, y, z);
    dirty = 1;
}

void C3dModel::SetScale(float x, float y, float z) {
    scale.Set(x, y, z);
    dirty = 1;
}

void C3dModel::SetAnimSpeed(float speed) { animSpeed = speed == 0.0f ? 0.0f : speed / 3.0f; }

// A null resource or one without nodes leaves the model as it was.
void C3dModel::SetResource(C3dModelRes* res) {
    if (res == nullptr || res->GetNodes().empty()) {
        return;
    }
    // Locking the new resource before unlocking the old one means that setting the same resource
    // again never leaves it without this model's lock.
    res->Lock();
    if (m_res != nullptr) {
        m_res->Unlock();
    }
    m_res = res;
    delete root;
    root = new C3dNode;
    // Set before Build, which copies the pointer from each node to its children.
    root->model = this;
    shading = res->GetShading();
    animLength = res->GetAnimLen();
    root->Build(res->GetNodes().front().get());
    // Fills the local matrices of the whole tree, which UpdateBounds multiplies through.
    root->SetFrame(0);
    dirty = 1;
    UpdateBounds();
}

C3dMatrix C3dModel::ScaleAndRotation() const {
    C3dMatrix m;
    m.MakeScale(scale.x, scale.y, scale.z);
    m.RotateY(Radians(rotation.y));
    m.RotateX(Radians(rotation.x));
    m.RotateZ(Radians(rotation.z));
    return m;
}

// The steps apply to a point in the order written: the offset brings the model's bottom centre to
// the origin, scale and rotation act around that point, and the position moves it into the world.
// Moving the offset behind the rotation would make the model swing around its position instead of
// turning on its foot.
void C3dModel::BuildMatrix() {
    worldMatrix.MakeTranslation(offset.x, offset.y, offset.z);
    worldMatrix.Scale(scale.x, scale.y, scale.z);
    worldMatrix.RotateY(Radians(rotation.y));
    worldMatrix.RotateX(Radians(rotation.x));
    worldMatrix.RotateZ(Radians(rotation.z));
    worldMatrix.Translate(position);
    dirty = 0;
}

void C3dModel::UpdateBounds() {
    S3dBounds local;
    root->GrowLocalBounds(local, g_identityMatrix);
    // Y grows downwards, so max.y is the underside. Local x from 2 to 6 and y from -10 to 3 give
    // offsets of -4 and -3. BuildMatrix follows because it reads the offset.
    offset.Set(-(local.min.x + local.max.x) / 2.0f, -local.max.y, -(local.min.z + local.max.z) / 2.0f);
    BuildMatrix();
    root->ComputeBounds(g_identityMatrix, worldMatrix);

    S3dBounds world;
    for (int i = 0; i < 8; ++i) {
        const C3dVector p{(i & 1) != 0 ? local.max.x : local.min.x, (i & 2) != 0 ? local.max.y : local.min.y,
                          (i & 4) != 0 ? local.max.z : local.min.z};
        corners[i] = worldMatrix.TransformPoint(p);
        world.Grow(corners[i]);
    }
    boxMin = world.min;
    boxMax = world.max;

    // The bits of the corner index pick max over min for x, y and z, so corners 0 and 7 are
    // opposite and their midpoint is the centre under any rotation.
    const C3dVector low = corners[0];
    const C3dVector high = corners[7];
    orientedBox.center.Set((low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, (low.z + high.z) / 2.0f);
    // The absolute value keeps half sizes positive for a mirrored model: a width of 4 at scale -2
    // gives 4.
    orientedBox.halfSize[0] = std::fabs(scale.x * (local.max.x - local.min.x)) / 2.0f;
    orientedBox.halfSize[1] = std::fabs(scale.y * (local.max.y - local.min.y)) / 2.0f;
    orientedBox.halfSize[2] = std::fabs(scale.z * (local.max.z - local.min.z)) / 2.0f;
    const C3dMatrix axes = ScaleAndRotation();
    for (int i = 0; i < 3; ++i) {
        // Each row is one box axis turned into the world; normalizing removes the scale, which
        // halfSize already contains.
        orientedBox.axis[i].Set(axes.m[i][0], axes.m[i][1], axes.m[i][2]);
        orientedBox.axis[i].Normalize();
    }

    for (SVolumeBox& box : volumeBoxes) {
        // Rotation and position place the box in model coordinates, and the world matrix follows.
        // The size counts from the centre: 5 spans -5 to 5.
        box.boxToModel.MakeRotationX(Radians(box.rotation[0]));
        box.boxToModel.RotateY(Radians(box.rotation[1]));
        box.boxToModel.RotateZ(Radians(box.rotation[2]));
        box.boxToModel.Translate(C3dVector{box.position[0], box.position[1], box.position[2]});
        C3dMatrix toWorld;
        toWorld.Multiply(box.boxToModel, worldMatrix);
        for (int i = 0; i < 8; ++i) {
            const C3dVector p{kBoxCornerSigns[i][0] * box.size[0], kBoxCornerSigns[i][1] * box.size[1],
                              kBoxCornerSigns[i][2] * box.size[2]};
            box.corners[i] = toWorld.TransformPoint(p);
        }
    }
    dirty = 1;
}

void C3dModel::UpdateTransform(const C3dVector& lightDir, const C3dVector& diffuse, const C3dVector& ambient) {
    if (dirty != 0) {
        BuildMatrix();
    }
    if (root != nullptr) {
        root->ComputeLighting(worldMatrix, lightDir, diffuse, ambient, shading);
    }
}

// Shows the current frame first and advances the clock afterwards, so a new model starts by
// showing frame 0. A model played once keeps its last frame when the next step would reach the
// end.
void C3dModel::Animate() {
    if (root == nullptr || (animType != kAnimOnce && animType != kAnimLoop)) {
        return;
    }
    // Keeps the remainder below from dividing by zero.
    if (animType == kAnimLoop && animLength == 0) {
        animLength = 1;
    }
    root->SetFrame(frame);
    dirty = 1;
    // The fraction is dropped on each step: a speed set as 0.5 is stored as about 0.167 and
    // advances 16 from frame 0. In a loop of length 1000, frame 960 plus 100 wraps to 60.
    const int next = static_cast<int>(static_cast<float>(frame) + animSpeed * 100.0f);
    if (next < animLength) {
        frame = next;
    } else if (animType == kAnimLoop) {
        frame = next % animLength;
    }
}

// Poses the nodes without touching the clock, so the next Animate goes on from its own frame.
void C3dModel::SetFrame(int newFrame) {
    if (root != nullptr) {
        root->SetFrame(newFrame);
    }
    dirty = 1;
}

// Each negative factor reverses the winding of the triangles and a second one restores it: scale
// (-1, 1, -1) is not mirrored.
bool C3dModel::IsMirrored() const {
    const int negatives = (scale.x < 0.0f ? 1 : 0) + (scale.y < 0.0f ? 1 : 0) + (scale.z < 0.0f ? 1 : 0);
    return (negatives & 1) != 0;
}

void C3dModel::Render(const C3dMatrix& view, bool clip) {
    if (root == nullptr) {
        return;
    }
    const bool mirrored = IsMirrored();
    if (dirty != 0) {
        BuildMatrix();
    }
    C3dMatrix m;
    m.Multiply(worldMatrix, view);
    root->Render(m, mirrored, clip);
}

// The marks last for one drawing, since the nodes clear them in Render.
void C3dModel::MarkOccluders(const C3dRay& ray) {
    if (seeThrough != 0 && root != nullptr && IntersectRayBox(ray, orientedBox)) {
        root->MarkOccluded();
    }
}

void C3dModel::GetBoxHeight(const C3dVector& point, float* height) {
    if (dirty != 0) {
        BuildMatrix();
    }
    const bool mirrored = IsMirrored();
    for (const SVolumeBox& box : volumeBoxes) {
        for (const auto& triangle : kBoxTriangles) {
            const C3dVector& a = box.corners[triangle[0]];
            // Mirroring reverses the winding, so two corners are swapped back. The edge tests then
            // still accept the faces turned upwards and reject the undersides.
            const C3dVector& b = box.corners[mirrored ? triangle[2] : triangle[1]];
            const C3dVector& c = box.corners[mirrored ? triangle[1] : triangle[2]];
            if (!LeftOfEdge(point.x, point.z, a, b) || !LeftOfEdge(point.x, point.z, b, c) ||
                !LeftOfEdge(point.x, point.z, c, a)) {
                continue;
            }
            // The plane through the triangle, solved for y at (x, z).
            C3dVector ab;
            C3dVector ac;
            VecSub(ab, b, a);
            VecSub(ac, c, a);
            C3dVector n;
            n.Cross(ab, ac);
            // A vertical plane has no single y at the point, and the division below would be by
            // zero.
            if (n.y == 0.0f) {
                continue;
            }
            const float w = a.y - (n.x * (point.x - a.x) + n.z * (point.z - a.z)) / n.y;
            // Smaller y is higher. For a point at y 10 and a height of 10, a surface at 9.5 is
            // taken, while one at 8.5 is more than a unit above and is passed over.
            if (w > point.y - 1.0f && w < *height) {
                *height = w;
            }
        }
    }
}
