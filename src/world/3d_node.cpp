/*
 * Holds one node of a model's tree: its pose, the lit colours of its triangles, its world box and
 * its drawing. Build copies the keys and sizes the per-face arrays, SetFrame turns the keys into a
 * local matrix, and ComputeLighting stores colours and texture coordinates that Render later
 * reads. The tree walks that need positions multiply the local matrix by the parent's and pass the
 * product to the children, so SetFrame has to run before them. Meshes and textures are borrowed
 * from the resource, which must outlive the node's use of them.
 */
#include "world/3d_node.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/mode_mgr.h"
#include "app/setup_settings.h"
#include "graphics/formats/3d_mesh.h"
#include "graphics/formats/3d_model_res.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/3d_ground15.h"
#include "world/3d_model.h"
#include "world/quad_tree_ray.h"
#include "world/weather.h"

namespace {

constexpr DWORD kSpecular = 0xFF000000;
constexpr DWORD kOccludedAlpha = 0x80;
constexpr int kOpaqueList = 0;
constexpr int kBlendedList = 1;
// The 16-bit texture kind with four alpha bits: drawn blended.
constexpr int kAlphaPixelKind = 1;

// The parts are not masked, so each has to be within 0 to 255 or it would spill into its
// neighbour.
DWORD PackColor(int a, int r, int g, int b) {
    return static_cast<DWORD>(a) << 24 | static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 |
           static_cast<DWORD>(b);
}

// A colour byte times a light factor, truncated and kept within the byte.
int ScaleByte(int value, float factor) {
    // The cap is needed because light factors may exceed 1: 200 times 1.5 is 300 and becomes 255,
    // while 200 times 0.5 gives 100. Zero, negative and NaN products give 0.
    const float scaled = static_cast<float>(value) * factor;
    return scaled > 0.0f ? std::min(static_cast<int>(scaled), 255) : 0;
}

// R, G and B of an ARGB word times three factors, with the alpha given.
DWORD ScaleColor(DWORD color, const float* factor, int alpha) {
    return PackColor(alpha, ScaleByte(static_cast<int>((color >> 16) & 0xFF), factor[0]),
                     ScaleByte(static_cast<int>((color >> 8) & 0xFF), factor[1]),
                     ScaleByte(static_cast<int>(color & 0xFF), factor[2]));
}

// The part of the texture that holds the picture.
void ImageRatio(const CTexture* texture, float& rw, float& rh) {
    // Mesh coordinates run over the picture, while the texture may be larger: a picture 192 wide
    // in a texture of 256 gives 0.75, so u = 1 ends at the picture's edge. Without a texture or a
    // size the coordinates stay unscaled.
    rw = 1.0f;
    rh = 1.0f;
    if (texture != nullptr && texture->GetWidth() > 0 && texture->GetHeight() > 0) {
        rw = static_cast<float>(texture->GetImageWidth()) / static_cast<float>(texture->GetWidth());
        rh = static_cast<float>(texture->GetImageHeight()) / static_cast<float>(texture->GetHeight());
    }
}

// The colour of one face corner under the light: white without shading, else the light's
// share along the normal plus the ambient colour, at full or half strength.
DWORD LightCorner(const C3dVector& normal, const C3dVector& lightDir, const C3dVector& diffuse,
                  const C3dVector& ambient, DWORD texColor, int alpha) {
    const float dot = normal.Dot(lightDir);
    const float d = dot > 0.0f ? dot : 0.0f; // a zero normal (NaN) counts as turned away
    // The texture vertex's colour word only selects the strength. With diffuse 0.8, dot 0.5 and
    // ambient 0.3 the sum is 0.7, which gives 178 at full strength and 89 at half.
    const float scale = texColor == 0 ? 255.0f : 128.0f;
    const float red = std::min(diffuse.x * d + ambient.x, 1.0f);
    const float green = std::min(diffuse.y * d + ambient.y, 1.0f);
    const float blue = std::min(diffuse.z * d + ambient.z, 1.0f);
    auto byte = [scale](float value) { return std::clamp(static_cast<int>(value * scale), 0, 255); };
    return PackColor(alpha, byte(red), byte(green), byte(blue));
}

// The screen points of a node's vertices; grows to the largest node drawn so far.
thread_local std::vector<CScreenVertex> t_projected;

bool OnScreen(const CScreenVertex& p0, const CScreenVertex& p1, const CScreenVertex& p2, const CRenderer& renderer) {
    // Tests the triangle's bounding rectangle, so one that straddles the border is kept: on a
    // screen 800 wide, x from -20 to 5 passes and x from 800 on does not.
    const float minX = std::min({p0.x, p1.x, p2.x});
    const float maxX = std::max({p0.x, p1.x, p2.x});
    const float minY = std::min({p0.y, p1.y, p2.y});
    const float maxY = std::max({p0.y, p1.y, p2.y});
    if (!(minX < static_cast<float>(renderer.GetWidth()) && maxX >= 0.0f &&
          minY < static_cast<float>(renderer.GetHeight()) && maxY >= 0.0f)) {
        return false;
    }
    // With this setting a triangle must also lie wholly inside the guard band; one that reaches
    // its border is dropped, not cut.
    if (g_setup.isVoodoo != 0) {
        return renderer.GetGuardBandLeft() < minX && renderer.GetGuardBandTop() < minY &&
               maxX < renderer.GetGuardBandRight() && maxY < renderer.GetGuardBandBottom();
    }
    return true;
}

} // namespace

// Both ends are tested for every point, so a box has to start inside out, with min above max, for
// its first point to set both.
void S3dBounds::Grow(const C3dVector& p) {
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    min.z = std::min(min.z, p.z);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
    max.z = std::max(max.z, p.z);
}

C3dGround15* GetCurrentGround() {
    // The cast gives null when there is no mode or the mode is not the game, and ApplyGroundColor
    // accepts a null ground.
    auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
    return mode != nullptr ? mode->GetGround() : nullptr;
}

C3dNode::~C3dNode() { DestroyChildren(); }

// Each child's destructor does the same for its own children. Only the nodes are freed; the
// texture list just loses its pointers, since they were copied from the resource.
void C3dNode::DestroyChildren() {
    for (C3dNode* child : children) {
        delete child;
    }
    children.clear();
    textures.clear();
    faces.clear();
    groundLitColors.clear();
}

void C3dNode::Build(const C3dModelResNode* node) {
    alpha = static_cast<float>(node->alpha) / 255.0f;
    std::snprintf(name, sizeof(name), "%s", node->name);
    textures = node->textures;
    textureCount = static_cast<int>(textures.size());
    // A plain pointer into the resource; the model's lock on it keeps the mesh available.
    mesh = node->mesh.get();
    // One entry for each mesh face, because ComputeLighting and Render index this array by the
    // mesh's face number. A node without a mesh gets none.
    faces.assign(mesh != nullptr ? mesh->faces.size() : 0, SNodeFace{});

    posKeys = node->posKeys;
    // A node that is not animated gets a single key at frame 0 from its fixed position, so
    // SetFrame needs no special case. Rotation is handled alike.
    if (posKeys.GetKeys().empty()) {
        posKeys.AddKey(0, node->position.x, node->position.y, node->position.z);
    }
    rotKeys = node->rotKeys;
    if (rotKeys.GetKeys().empty()) {
        rotKeys.AddKeyAxisAngle(0, node->rotAxis.x, node->rotAxis.y, node->rotAxis.z, node->rotAngle);
    }
    // Scale is built from the node's fixed value alone.
    scaleKeys.Clear();
    scaleKeys.AddKey(0, node->scale.x, node->scale.y, node->scale.z, 0.0f, 0.0f, 0.0f, 0.0f);

    for (const C3dModelResNode* resChild : node->children) {
        auto* child = new C3dNode;
        // Parent and model are set before the child is built, since Build hands the model on to
        // the next level. Children are appended, so a node should be built only when it has none.
        child->parent = this;
        child->model = model;
        children.push_back(child);
        child->Build(resChild);
    }
    // Nine values for each face: red, green and blue for three corners. Corner 1 of face 2 starts
    // at 2 x 9 + 1 x 3 = 21.
    groundLitColors.assign(faces.size() * 9, 0);
}

void C3dNode::SetFrame(int frame) {
    C3dMatrix t = g_identityMatrix;
    C3dMatrix r = g_identityMatrix;
    C3dMatrix s = g_identityMatrix;
    posKeys.Evaluate(frame, t);
    rotKeys.Evaluate(frame, r);
    scaleKeys.Evaluate(frame, s);
    // Scale, then rotation, then translation: the node's own scale and rotation therefore do not
    // alter its distance from the parent. The parent's matrix is left out here and multiplied in
    // by each tree walk.
    localMatrix.Multiply(s, r);
    localMatrix.Multiply(localMatrix, t);
    for (C3dNode* child : children) {
        child->SetFrame(frame);
    }
}

CTexture* C3dNode::TextureFor(int t) const {
    // An index past the end wraps around, so 5 with three textures gives 2. The count is tested
    // first because the remainder by zero is undefined.
    return textureCount > 0 ? textures[static_cast<std::size_t>(t % textureCount)] : nullptr;
}

// The model passes its world matrix for the root, so normals meet the light direction in world
// space. The result stays in the faces until the next call; Render does not light again.
void C3dNode::ComputeLighting(const C3dMatrix& parentMatrix, const C3dVector& lightDir, const C3dVector& diffuse,
                              const C3dVector& ambient, int shading) {
    C3dMatrix m;
    m.Multiply(localMatrix, parentMatrix);
    const int litAlpha = static_cast<int>(alpha * 255.0f);
    if (mesh != nullptr) {
        const std::vector<C3dVector>& faceNormals = mesh->GetFaceNormals();
        const std::vector<C3dVector>& cornerNormals = mesh->GetCornerNormals();
        int runTexture = -1;
        float rw = 1.0f;
        float rh = 1.0f;
        for (std::size_t f = 0; f < mesh->faces.size(); ++f) {
            const C3dFace& face = mesh->faces[f];
            // Faces of one texture tend to follow each other, so the ratio is worked out only when
            // the index changes.
            if (face.textureIndex != runTexture) {
                runTexture = face.textureIndex;
                ImageRatio(TextureFor(runTexture), rw, rh);
            }
            SNodeFace& out = faces[f];
            for (int k = 0; k < 3; ++k) {
                const C3dTexVertex& tv = mesh->texVertices[face.texVertex[k]];
                out.uv[k].Set(tv.u * rw, tv.v * rh);
                // With other shading modes the light is ignored and the corners are white, but the
                // texture coordinates above are still needed.
                if (shading != C3dModelRes::kShadeFlat && shading != C3dModelRes::kShadeSmooth) {
                    out.color[k] = PackColor(litAlpha, 255, 255, 255);
                    continue;
                }
                // Flat shading gives the three corners the face's normal; smooth shading has a
                // normal for each corner, stored three to a face, so face 4 starts at 12.
                const C3dVector& n = shading == C3dModelRes::kShadeFlat ? faceNormals[f] : cornerNormals[f * 3 + k];
                C3dVector normal = m.TransformDirection(n);
                // The matrix may contain scale, which would change the normal's length and with it
                // the brightness.
                normal.Normalize();
                out.color[k] = LightCorner(normal, lightDir, diffuse, ambient, tv.color, litAlpha);
            }
        }
    }
    // Has to follow the loop, since it adds the ground colour to the corner colours just stored.
    ApplyGroundColor(m, GetCurrentGround());
    for (C3dNode* child : children) {
        child->ComputeLighting(m, lightDir, diffuse, ambient, shading);
    }
}

void C3dNode::ApplyGroundColor(const C3dMatrix& m, const C3dGround15* ground) {
    if (mesh == nullptr) {
        return;
    }
    for (std::size_t f = 0; f < mesh->faces.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            const C3dVector p = m.TransformPoint(mesh->vertices[mesh->faces[f].vertex[k]]);
            // Without a ground the cell stays white and each sum below is capped at 255. With a
            // ground, a cell value of 60 and a lit value of 128 give 188.
            int cell[3] = {255, 255, 255};
            if (ground != nullptr) {
                ground->GetCellColor(p.x, p.y, p.z, cell);
            }
            const DWORD lit = faces[f].color[k];
            int* out = &groundLitColors[f * 9 + static_cast<std::size_t>(k) * 3];
            out[0] = std::min(cell[0] + static_cast<int>((lit >> 16) & 0xFF), 255);
            out[1] = std::min(cell[1] + static_cast<int>((lit >> 8) & 0xFF), 255);
            out[2] = std::min(cell[2] + static_cast<int>(lit & 0xFF), 255);
        }
    }
}

// The root receives world times view, so m takes mesh vertices straight to view space. Triangles
// are sorted out after projection and then queued, one primitive for each run of faces with the
// same texture index.
void C3dNode::Render(const C3dMatrix& parentMatrix, bool mirrored, bool clip) {
    C3dMatrix m;
    m.Multiply(localMatrix, parentMatrix);
    if (g_renderer != nullptr && mesh != nullptr && !mesh->faces.empty()) {
        CRenderer& renderer = *g_renderer;
        const std::vector<C3dVector>& vertices = mesh->vertices;
        // The buffer is shared by the nodes drawn on this thread. The children are drawn after
        // this node's faces are written out, so they may overwrite it.
        if (t_projected.size() < vertices.size()) {
            t_projected.resize(vertices.size());
        }
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            renderer.ProjectVertex(vertices[i], m, &t_projected[i]);
        }
        const int faceCount = static_cast<int>(mesh->faces.size());
        // Room for the case that no face is dropped. Kept corners are packed from the start, and
        // each primitive points at its own stretch of this block.
        CScreenVertex* out = renderer.AllocVertices(faceCount * 3);
        const int modelAlpha = model != nullptr ? model->GetAlpha() : 255;
        const float* light = g_Weather.result;
        const float* dark = g_Weather.ambient;
        int written = 0;
        int f = 0;
        while (f < faceCount) {
            const int runTexture = mesh->faces[static_cast<std::size_t>(f)].textureIndex;
            const int runStart = written;
            // A run ends at the first face with another index; if the index comes back later, it
            // starts a new primitive.
            for (; f < faceCount && mesh->faces[static_cast<std::size_t>(f)].textureIndex == runTexture; ++f) {
                const C3dFace& face = mesh->faces[static_cast<std::size_t>(f)];
                const CScreenVertex& p0 = t_projected[face.vertex[0]];
                const CScreenVertex& p1 = t_projected[face.vertex[1]];
                const CScreenVertex& p2 = t_projected[face.vertex[2]];
                if (clip && !OnScreen(p0, p1, p2, renderer)) {
                    continue;
                }
                // True for p0 (0, 0), p1 (10, 0), p2 (0, 10), since 0 <= 100; swapping p1 and p2
                // makes it false. An unmirrored model drops the true case and a mirrored one the
                // false case, because mirroring reverses the order on screen. Two-sided faces are
                // kept either way.
                const bool b = (p1.y - p0.y) * (p2.x - p0.x) <= (p2.y - p0.y) * (p1.x - p0.x);
                if (b != mirrored && face.twoSided == 0) {
                    continue;
                }
                const SNodeFace& data = faces[static_cast<std::size_t>(f)];
                const int* groundLit = &groundLitColors[static_cast<std::size_t>(f) * 9];
                for (int k = 0; k < 3; ++k) {
                    const DWORD lit = data.color[k];
                    DWORD color;
                    // The order decides: g_IgnoreOccluders comes before the occlusion mark, and
                    // the mark before the weather light. A marked node keeps its lit colour
                    // unscaled and takes a fixed alpha; the other cases use the model's alpha.
                    // None uses the alpha stored by ComputeLighting.
                    if (g_IgnoreOccluders != 0) {
                        color = ScaleColor(lit, dark, modelAlpha);
                    } else if (occluded != 0) {
                        color = (lit & 0x00FFFFFF) | kOccludedAlpha << 24;
                    } else if (g_Weather.useWeatherLight == 0) {
                        color = ScaleColor(lit, light, modelAlpha);
                    } else {
                        const DWORD ground = PackColor(0, groundLit[k * 3], groundLit[k * 3 + 1], groundLit[k * 3 + 2]);
                        color = ScaleColor(ground, light, modelAlpha);
                    }
                    const CScreenVertex& p = t_projected[face.vertex[k]];
                    out[written++].Set(p.x, p.y, p.z, p.rhw, color, kSpecular, data.uv[k].u, data.uv[k].v);
                }
            }
            // A run whose faces were all dropped queues nothing. With ten faces of which four were
            // dropped, the primitive has 18 vertices.
            if (written > runStart) {
                CTexture* texture = TextureFor(runTexture);
                CRenderPrim* prim = renderer.AllocPrimitive();
                prim->vertices = out + runStart;
                prim->vertexCount = written - runStart;
                prim->texture = texture;
                prim->primitiveType = 4;
                prim->blendMode = 0;
                prim->srcBlend = 0;
                prim->destBlend = 0;
                // A missing texture counts as opaque, so only the model's alpha can then send the
                // run to the blended list.
                const bool opaque =
                    modelAlpha == 255 && (texture == nullptr || texture->GetPixelKind() != kAlphaPixelKind);
                renderer.AddPrimitive(prim, opaque ? kOpaqueList : kBlendedList);
            }
        }
    }
    // Cleared even when the node has no mesh, so a mark counts for one drawing and has to be set
    // again before the next.
    occluded = 0;
    for (C3dNode* child : children) {
        child->Render(m, mirrored, clip);
    }
}

// Gathers the vertices of the whole tree in one box. UpdateBounds starts it with the identity, so
// the result is in model coordinates, before offset and placement.
void C3dNode::GrowLocalBounds(S3dBounds& box, const C3dMatrix& parentMatrix) const {
    C3dMatrix m;
    m.Multiply(localMatrix, parentMatrix);
    if (mesh != nullptr) {
        for (const C3dVector& v : mesh->vertices) {
            box.Grow(m.TransformPoint(v));
        }
    }
    for (const C3dNode* child : children) {
        child->GrowLocalBounds(box, m);
    }
}

// Unlike GrowLocalBounds, each node gets a box of its own vertices only. The world matrix travels
// separately from m, because the box is first taken in model coordinates.
void C3dNode::ComputeBounds(const C3dMatrix& parentMatrix, const C3dMatrix& world) {
    C3dMatrix m;
    m.Multiply(localMatrix, parentMatrix);
    S3dBounds local;
    if (mesh != nullptr) {
        for (const C3dVector& v : mesh->vertices) {
            local.Grow(m.TransformPoint(v));
        }
    }
    worldBox = S3dBounds{};
    for (int corner = 0; corner < 8; ++corner) {
        const C3dVector p{(corner & 1) != 0 ? local.max.x : local.min.x, (corner & 2) != 0 ? local.max.y : local.min.y,
                          (corner & 4) != 0 ? local.max.z : local.min.z};
        // The box encloses the turned corners, not the vertices themselves, so it can be looser
        // than the mesh: a square of side 2 turned by 45 degrees needs about 2.83.
        worldBox.Grow(world.TransformPoint(p));
    }
    for (C3dNode* child : children) {
        child->ComputeBounds(m, world);
    }
}

// Marks the whole tree without looking at node boxes; the caller has already tested the model's
// oriented box.
void C3dNode::MarkOccluded() {
    occluded = 1;
    for (C3dNode* child : children) {
        child->MarkOccluded();
    }
}

// Decides node by node from the boxes left by ComputeBounds, which must have run before. A miss
// clears an earlier mark, and a parent's miss does not spare its children the test, as its box
// does not include them.
void C3dNode::MarkByRay(const CQuadTreeRay& ray) {
    const float low[3] = {worldBox.min.x, worldBox.min.y, worldBox.min.z};
    const float high[3] = {worldBox.max.x, worldBox.max.y, worldBox.max.z};
    occluded = ray.HitsBox(low, high) ? 1 : 0;
    for (C3dNode* child : children) {
        child->MarkByRay(ray);
    }
}
