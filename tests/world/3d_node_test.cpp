// The node tree of a placed model on the recording device: the tree built from the
// resource, the key tracks, lighting, the ground's colours, and what a node queues:
// facing, clipping, colours, textures and lists.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/setup_settings.h"
#include "graphics/formats/3d_mesh.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/3d_node.h"
#include "world/model_fixture.h"
#include "world/quad_tree_ray.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

using testsupport::RsmFile;
using testsupport::RsmNode;
using worldtest::FlatGround;
using worldtest::Light;
using worldtest::LookAt;
using worldtest::ModelTest;
using worldtest::SquareRsm;

// Also the light direction used below. The square takes full diffuse light from it and only
// ambient light from the opposite direction (0, 1, 0).
const C3dVector kUp{0.0f, -1.0f, 0.0f}; // heights grow downwards

// A base with a lamp on top; the lamp turns a quarter about y by frame 50.
RsmFile BaseAndLamp() {
    // The lamp starts as a full copy of the base node, so both share size, faces and texture list.
    // Only its name, parent, height and keys differ, and y = -20 puts it above the base.
    RsmFile file = SquareRsm(10.0f);
    file.nodes[0].name = "base";
    file.mainNode = "base";
    RsmNode lamp = file.nodes[0];
    lamp.name = "lamp";
    lamp.parentName = "base";
    lamp.position[1] = -20.0f;
    const float s = std::sqrt(0.5f);
    // Each key is a frame and a quaternion x, y, z, w that holds the half angle. At frame 50, y =
    // w = sqrt(0.5) is the sine and cosine of 45 degrees, so the turn is 90. At frame 100, y = 1
    // and w = 0 make it 180.
    lamp.rotKeys = {{0, 0.0f, 0.0f, 0.0f, 1.0f}, {50, 0.0f, s, 0.0f, s}, {100, 0.0f, 1.0f, 0.0f, 0.0f}};
    file.nodes.push_back(lamp);
    return file;
}

class NodeTest : public ModelTest {
protected:
    // Every primitive of a list with its vertices.
    std::vector<const CRenderPrim*> Prims(CRenderer::List list) const {
        // The pointers come straight from the renderer's lists, so a test has to read them before
        // NextFrame clears those lists.
        std::vector<const CRenderPrim*> prims;
        for (const CRenderer::Entry& entry : g_renderer->GetLists()[list]) {
            prims.push_back(entry.prim);
        }
        return prims;
    }
    // The faces are queued as separate triangles with three vertices each, so callers divide this
    // count by 3 to get the number of faces drawn.
    int QueuedVertices(CRenderer::List list) const {
        int count = 0;
        for (const CRenderPrim* prim : Prims(list)) {
            count += prim->vertexCount;
        }
        return count;
    }
    // Entries pile up in the lists from one Render to the next. A test that draws more than once
    // calls this in between, or the next count would include the earlier faces.
    void NextFrame() {
        g_renderer->ClearLists();
        g_renderer->Present(false);
    }

    // The eye at y = -100 is above the model because heights grow downwards, and m_below mirrors
    // it at y = +100. Both look at the origin at a slant, so the flat square is never seen
    // edge-on.
    const C3dMatrix m_above = LookAt(C3dVector{0.0f, -100.0f, -100.0f}, C3dVector{0.0f, 0.0f, 0.0f});
    const C3dMatrix m_below = LookAt(C3dVector{0.0f, 100.0f, -100.0f}, C3dVector{0.0f, 0.0f, 0.0f});
};

TEST_F(NodeTest, TheTreeMirrorsTheResourcesNodes) {
    RsmFile file = BaseAndLamp();
    // The file holds alpha as a byte and the node holds it as a fraction: 51 / 255 = 0.2.
    file.alpha = 51;
    C3dModelRes* res = LoadModel(file);
    auto model = Place(res);
    C3dNode* root = model->root;
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->name, "base");
    EXPECT_EQ(root->model, model.get());
    EXPECT_FLOAT_EQ(root->alpha, 0.2f);
    EXPECT_EQ(root->textureCount, 1);
    EXPECT_EQ(root->faces.size(), 2u);
    // Three colour channels for each of three corners of two faces: 2 * 3 * 3 = 18.
    EXPECT_EQ(root->groundLitColors.size(), 18u);
    ASSERT_EQ(root->children.size(), 1u);
    C3dNode* lamp = root->children[0];
    EXPECT_STREQ(lamp->name, "lamp");
    EXPECT_EQ(lamp->parent, root);
    EXPECT_EQ(lamp->model, model.get());
}

TEST_F(NodeTest, AKeylessNodeHasOneKeyPerTrackAndTheSameMatrixAtEveryFrame) {
    RsmFile file = SquareRsm(10.0f);
    RsmNode& node = file.nodes[0];
    node.scale[0] = 2.0f;
    node.scale[1] = 3.0f;
    node.rotAxis[1] = 1.0f;
    node.rotAngle = 3.141592f / 2.0f;
    node.position[0] = 10.0f;
    auto model = Place(LoadModel(file));
    C3dNode* root = model->root;
    // The file gives this node no keys, yet each track gets one from the node's fixed position,
    // turn and scale. With a single key there is nothing to interpolate, so frame 1000 gives the
    // same matrix as frame 0.
    EXPECT_EQ(root->posKeys.GetKeys().size(), 1u);
    EXPECT_EQ(root->rotKeys.GetKeys().size(), 1u);
    EXPECT_EQ(root->scaleKeys.GetKeys().size(), 1u);
    for (int frame : {0, 50, 1000}) {
        SCOPED_TRACE(frame);
        root->SetFrame(frame);
        // Scale first, then the turn about y, then the move.
        const C3dVector onAxis = root->localMatrix.TransformPoint(C3dVector{0.0f, 1.0f, 0.0f});
        // (0, 1, 0) is scaled to (0, 3, 0), stays put in the turn because it lies on the axis, and
        // moves to (10, 3, 0). Were the move made before the scale, x would come out as 20.
        EXPECT_NEAR(onAxis.x, 10.0f, 1e-4f);
        EXPECT_NEAR(onAxis.y, 3.0f, 1e-4f);
        EXPECT_NEAR(onAxis.z, 0.0f, 1e-4f);
        const C3dVector across = root->localMatrix.TransformPoint(C3dVector{1.0f, 0.0f, 0.0f});
        EXPECT_NEAR(across.x, 10.0f, 1e-4f);
        // (1, 0, 0) is scaled to length 2 and turned onto the z axis, so only the move is left in
        // x. The absolute value leaves the sense of the turn open.
        EXPECT_NEAR(std::fabs(across.z), 2.0f, 1e-4f);
    }
}

TEST_F(NodeTest, TheChildTurnsWithItsKeysAndCarriesItsPosition) {
    auto model = Place(LoadModel(BaseAndLamp()));
    C3dNode* lamp = model->root->children[0];
    // Frame 25 has no key of its own. It lies halfway between the keys at 0 and 50, so it checks
    // the interpolation: half of 90 degrees is 45.
    const struct {
        int frame;
        float degrees;
    } cases[] = {{0, 0.0f}, {25, 45.0f}, {50, 90.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // The frame is set on the model, not on the lamp, so this also checks that it reaches the
        // children and marks the model dirty.
        model->SetFrame(c.frame);
        EXPECT_EQ(model->dirty, 1);
        const C3dVector p = lamp->localMatrix.TransformPoint(C3dVector{1.0f, 0.0f, 0.0f});
        // The lamp has rotation keys but takes its place from the node's position, so its height
        // must stay at -20 while it turns.
        EXPECT_NEAR(p.y, -20.0f, 1e-4f);
        // The angle is measured from the origin of x and z, which works because the lamp has no
        // sideways offset from its parent. The absolute value again ignores the sense of the turn.
        const float turned = std::atan2(std::fabs(p.z), p.x) * 180.0f / 3.141592f;
        EXPECT_NEAR(turned, c.degrees, 0.01f);
    }
}

TEST_F(NodeTest, FaceCornersAreLitByShadingLightAndTextureVertexColour) {
    // A channel is diffuse plus ambient, capped at 1, times 255 with the fraction dropped: 0.4 +
    // 0.1 gives 127 (7F), 0.2 + 0.1 gives 76 (4C), 0.1 + 0.1 gives 51 (33). Facing away leaves
    // ambient alone, 0.2 * 255 = 51. Shading 0 and the unknown 7 skip the light and give white,
    // even with a dim light or a texColor of 0xFFFFFFFF.
    const struct Case {
        const char* what;
        int shading;
        std::uint32_t texColor;
        C3dVector direction, diffuse, ambient;
        std::uint8_t alpha;
        // Alpha is in the top byte, so a model alpha of 128 shows up as 0x80 in front of the
        // colour.
        DWORD expected;
    } cases[] = {
        {"no shading", 0, 0, kUp, {1, 1, 1}, {0, 0, 0}, 255, 0xFFFFFFFF},
        {"no shading keeps the model's alpha", 0, 0, kUp, {1, 1, 1}, {0, 0, 0}, 128, 0x80FFFFFF},
        {"coloured texture vertices at half strength", 1, 0xFFFFFFFF, kUp, {1, 1, 1}, {0, 0, 0}, 255, 0xFF808080},
        {"white texture vertices at full strength", 1, 0, kUp, {1, 1, 1}, {0, 0, 0}, 255, 0xFFFFFFFF},
        {"diffuse plus ambient", 1, 0, kUp, {0.4f, 0.2f, 0.1f}, {0.1f, 0.1f, 0.1f}, 255, 0xFF7F4C33},
        {"turned away: ambient only", 1, 0, {0, 1, 0}, {1, 1, 1}, {0.2f, 0.2f, 0.2f}, 255, 0xFF333333},
        {"capped at full light", 1, 0, kUp, {2, 2, 2}, {0.5f, 0.5f, 0.5f}, 255, 0xFFFFFFFF},
        {"smooth normals", 2, 0, kUp, {0.4f, 0.4f, 0.4f}, {0, 0, 0}, 255, 0xFF666666},
        {"an unknown shading as none", 7, 0xFFFFFFFF, kUp, {0.4f, 0.4f, 0.4f}, {0, 0, 0}, 255, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RsmFile file = SquareRsm(10.0f, c.texColor, c.shading);
        file.alpha = c.alpha;
        // The colours are worked out when the model is placed and kept in its faces, so each case
        // needs a newly placed model.
        auto model = Place(LoadModel(file), {}, {}, {1, 1, 1}, Light{c.direction, c.diffuse, c.ambient});
        for (const SNodeFace& face : model->root->faces) {
            for (DWORD color : face.color) {
                EXPECT_EQ(color, c.expected) << std::hex << color;
            }
        }
    }
}

TEST_F(NodeTest, TextureCoordinatesCoverOnlyThePictureOfAPaddedTexture) {
    WriteTexture("model\\odd.bmp", 20, 12, 0xFF808080);
    RsmFile file = SquareRsm(10.0f);
    file.textures[0] = "model\\odd.bmp";
    auto model = Place(LoadModel(file));
    const CTexture* texture = model->root->textures[0];
    // Without padding both ratios below would be 1, and the test would pass even if the
    // coordinates were never scaled.
    ASSERT_NE(texture->GetWidth(), texture->GetImageWidth()) << "the picture is padded";
    // The share of the texture that the picture fills. On a 32 by 16 texture, for example, a 20 by
    // 12 picture would give 0.625 and 0.75.
    const float rw = static_cast<float>(texture->GetImageWidth()) / static_cast<float>(texture->GetWidth());
    const float rh = static_cast<float>(texture->GetImageHeight()) / static_cast<float>(texture->GetHeight());
    // Face 1 has corners 1, 2 and 3: (1, 0), (0, 1), (1, 1) in texture space.
    const SNodeFace& face = model->root->faces[1];
    // Corner 1 at (1, 0) becomes (rw, 0) and corner 3 at (1, 1) becomes (rw, rh), so the padding
    // never shows on the face.
    EXPECT_FLOAT_EQ(face.uv[0].u, rw);
    EXPECT_FLOAT_EQ(face.uv[0].v, 0.0f);
    EXPECT_FLOAT_EQ(face.uv[2].u, rw);
    EXPECT_FLOAT_EQ(face.uv[2].v, rh);
}

TEST_F(NodeTest, GroundLitColoursAddTheCurrentGroundsCellColour) {
    auto ground = Build(FlatGround(4, 4));
    // A cell colour per cell, so that the corners show which cell they took.
    for (int i = 0; i < 16; ++i) {
        // The first channel differs from cell to cell and tells which one was used. The second is
        // at least 240, so adding 25 passes 255 and tests the cap. The third is constant and tests
        // the plain sum, 7 + 25 = 32.
        SGroundCell& cell = ground->cells[static_cast<std::size_t>(i)];
        cell.color[0] = static_cast<BYTE>(10 * i);
        cell.color[1] = static_cast<BYTE>(240 + i);
        cell.color[2] = 7;
    }
    C3dModelRes* res = LoadModel(SquareRsm(10.0f));
    const Light dim{kUp, {0.1f, 0.1f, 0.1f}, {0, 0, 0}}; // lit 25, 25, 25
    // Kept because release() below empties the unique_ptr, while the checks still need the ground.
    C3dGround15* held = ground.get();
    // The current ground is found through the running game mode, so the model must be placed
    // inside it. The model is local to the lambda and is gone before the mode unloads the resource
    // it was built from.
    worldtest::RunInGameMode([&](CGameMode& mode) {
        mode.GetWorld()->ground = ground.release(); // the world's from now on
        EXPECT_EQ(GetCurrentGround(), held);
        // The square spans x and z -5..5 at (-15, 0, 5): cells (0, 2) and (1, 2), (0, 3), (1, 3).
        auto model = Place(res, {-15.0f, 0.0f, 5.0f}, {}, {1, 1, 1}, dim);
        const C3dNode& node = *model->root;
        for (std::size_t f = 0; f < node.faces.size(); ++f) {
            for (int k = 0; k < 3; ++k) {
                // The expected colour is looked up at the corner's world position, since the cell
                // depends on where the model stands and not on its local coordinates.
                const C3dVector p =
                    model->worldMatrix.TransformPoint(node.mesh->vertices[node.mesh->faces[f].vertex[k]]);
                int cellColor[3];
                held->GetCellColor(p.x, p.y, p.z, cellColor);
                // Nine values per face, three per corner: corner 2 of face 1 starts at 9 + 6 = 15,
                // and the last value of the square is at index 17.
                const int* lit = &node.groundLitColors[f * 9 + static_cast<std::size_t>(k) * 3];
                EXPECT_EQ(lit[0], cellColor[0] + 25);
                EXPECT_EQ(lit[1], 255) << "capped";
                EXPECT_EQ(lit[2], 7 + 25);
            }
        }
    });
    // Without a game mode there is no ground: the corners take 255. Leaving the mode unloaded
    // the map's models, this one among them.
    EXPECT_EQ(GetCurrentGround(), nullptr);
    res = LoadModel(SquareRsm(10.0f));
    auto model = Place(res, {}, {}, {1, 1, 1}, dim);
    for (int value : model->root->groundLitColors) {
        EXPECT_EQ(value, 255);
    }
}

TEST_F(NodeTest, ANodeDrawsTheFacesTurnedToTheEyeTheMirroredFlagTheOthersTwoSidedFacesAlways) {
    RsmFile twoSided = SquareRsm(10.0f);
    for (auto& face : twoSided.nodes[0].faces) {
        face.twoSided = 1;
    }
    C3dModelRes* plainRes = LoadModel(SquareRsm(10.0f));
    C3dModelRes* twoSidedRes = LoadModel(twoSided);
    // Calls the root node directly, so the test picks the mirrored flag itself. It reads
    // worldMatrix without updating it and so relies on Place having filled it in.
    auto faces = [this](C3dModel& model, const C3dMatrix& view, bool mirrored) {
        C3dMatrix m;
        m.Multiply(model.worldMatrix, view);
        model.root->Render(m, mirrored, false);
        const int count = QueuedVertices(CRenderer::kOpaque) / 3;
        NextFrame();
        return count;
    };
    auto plain = Place(plainRes);
    const int above = faces(*plain, m_above, false);
    const int below = faces(*plain, m_below, false);
    // Together with the next check this leaves only 2 and 0: both faces are seen from one side and
    // none from the other.
    EXPECT_EQ(above + below, 2) << "one side only";
    EXPECT_NE(above, below);
    // The flag reverses the facing test, so each view now shows what the opposite view showed
    // without it.
    EXPECT_EQ(faces(*plain, m_above, true), below);
    EXPECT_EQ(faces(*plain, m_below, true), above);

    auto both = Place(twoSidedRes);
    for (bool mirrored : {false, true}) {
        EXPECT_EQ(faces(*both, m_above, mirrored), 2);
        EXPECT_EQ(faces(*both, m_below, mirrored), 2);
    }

    // A model scaled by -1 along x turns its faces' winding on screen; being mirrored, it
    // still shows the side the plain model shows.
    auto flipped = Place(plainRes, {}, {}, {-1.0f, 1.0f, 1.0f});
    // Unlike the lambda above, this goes through the model, which works out the mirrored flag from
    // its own scale.
    auto drawn = [this](C3dModel& model, const C3dMatrix& view) {
        model.Render(view, false);
        const int count = QueuedVertices(CRenderer::kOpaque) / 3;
        NextFrame();
        return count;
    };
    EXPECT_EQ(drawn(*flipped, m_above), above);
    EXPECT_EQ(drawn(*flipped, m_below), below);
    EXPECT_EQ(faces(*flipped, m_above, false), below) << "its winding alone would show the other side";
}

TEST_F(NodeTest, ClippingDropsFacesOffTheScreenAndOutsideTheClipRectangleWhenAsked) {
    RsmFile file = SquareRsm(10.0f);
    // With two-sided faces the facing test drops nothing, so a missing face can only be the work
    // of the clipping.
    for (auto& face : file.nodes[0].faces) {
        face.twoSided = 1;
    }
    C3dModelRes* res = LoadModel(file);
    auto count = [this](C3dModel& model, bool clip) {
        model.Render(m_above, clip);
        const int faces = QueuedVertices(CRenderer::kOpaque) / 3;
        NextFrame();
        return faces;
    };
    auto offScreen = Place(res, {-400.0f, 0.0f, 0.0f});
    // Without clipping even a model far off the screen is queued in full. The check is made only
    // when the caller asks for it.
    EXPECT_EQ(count(*offScreen, false), 2);
    EXPECT_EQ(count(*offScreen, true), 0);

    // Across the left edge of the screen: kept, unless the device setting asks for faces
    // strictly inside the clip rectangle.
    auto acrossEdge = Place(res, {-26.0f, 0.0f, 0.0f});
    // The clip rectangle is set to the screen itself, with no margin, so a model across the left
    // edge is partly outside it.
    g_renderer->SetGuardBand(0.0f, 640.0f, 0.0f, 480.0f);
    EXPECT_EQ(count(*acrossEdge, true), 2);
    // A global setting that is read while drawing. It is put back to 0 straight after each use so
    // that it can't change the later counts.
    g_setup.isVoodoo = 1;
    const int strict = count(*acrossEdge, true);
    g_setup.isVoodoo = 0;
    // At least one of the two triangles reaches over the edge and is dropped whole. The other may
    // lie wholly inside, so the count is not fixed at 0.
    EXPECT_LT(strict, 2);
    auto middle = Place(res);
    g_setup.isVoodoo = 1;
    // The strict rule must not drop faces that are wholly inside the rectangle.
    EXPECT_EQ(count(*middle, true), 2);
    g_setup.isVoodoo = 0;
}

TEST_F(NodeTest, VertexColoursFollowOccludersTheWeatherLightAndTheModelsAlpha) {
    // The weather scales each channel: ground-lit 255 becomes 127, 63, 255 (7F3FFF) and lit 102
    // becomes 51, 25, 102 (331966). An occluded node keeps 102 (66) unscaled, with alpha 0x80.
    // With occluders ignored, 102 times the ambient 0.5 gives 51 (33), and the mark has no effect.
    g_Weather.result[0] = 0.5f;
    g_Weather.result[1] = 0.25f;
    g_Weather.result[2] = 1.0f;
    for (float& a : g_Weather.ambient) {
        a = 0.5f;
    }
    C3dModelRes* res = LoadModel(SquareRsm(10.0f));
    const Light light{kUp, {0.4f, 0.4f, 0.4f}, {0, 0, 0}}; // lit 102, ground-lit 255
    const struct Case {
        const char* what;
        int ignoreOccluders;
        bool occluded;
        BYTE useWeatherLight;
        BYTE alpha;
        DWORD expected;
    } cases[] = {
        {"ground-lit under the weather's light", 0, false, 1, 255, 0xFF7F3FFF},
        {"lit under the weather's light", 0, false, 0, 255, 0xFF331966},
        {"occluded: lit at half alpha", 0, true, 1, 255, 0x80666666},
        {"occluded ignores the model's alpha", 0, true, 0, 200, 0x80666666},
        {"occluders ignored: lit under the ambient light", 1, true, 1, 200, 0xC8333333},
        {"the model's alpha", 0, false, 1, 200, 0xC87F3FFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = Place(res, {}, {}, {1, 1, 1}, light);
        // Set after placing, because the model's alpha is read at drawing time: 200 shows up as C8
        // in the vertices.
        model->alpha = c.alpha;
        g_IgnoreOccluders = c.ignoreOccluders;
        g_Weather.useWeatherLight = c.useWeatherLight;
        if (c.occluded) {
            model->root->MarkOccluded();
        }
        // The square shows one side only, so drawing it from both views queues its two faces
        // exactly once, whichever side that is.
        model->Render(m_below, false);
        model->Render(m_above, false);
        // The list follows the model's alpha, not the vertex alpha. An occluded model of alpha 255
        // stays in the opaque list although its vertices carry 0x80.
        const CRenderer::List list = c.alpha == 255 ? CRenderer::kOpaque : CRenderer::kTranslucent;
        ASSERT_EQ(QueuedVertices(list), 6);
        for (const CRenderPrim* prim : Prims(list)) {
            for (int i = 0; i < prim->vertexCount; ++i) {
                EXPECT_EQ(prim->vertices[i].diffuse, c.expected) << std::hex << prim->vertices[i].diffuse;
                EXPECT_EQ(prim->vertices[i].specular, 0xFF000000u);
            }
        }
        // A mark lasts for one drawing, so whoever finds occluders has to set it again for each
        // frame.
        EXPECT_EQ(model->root->occluded, 0) << "cleared by the drawing";
        NextFrame();
    }
    g_IgnoreOccluders = 0;
}

TEST_F(NodeTest, FacesGoToTheOpaqueListUnlessTheModelOrTheTextureIsTranslucent) {
    C3dModelRes* res = LoadModel(SquareRsm(10.0f));
    // Made by the test itself, so the test deletes it at the end, when the models placed in the
    // loop are already gone.
    CTexture* fourBitAlpha = g_TexMgr.CreateTexture(4, 4, 1);
    const struct Case {
        const char* what;
        BYTE alpha;
        bool alphaTexture;
        // Alpha 254 is one step below full and is already enough for the translucent list.
        CRenderer::List list;
    } cases[] = {{"opaque", 255, false, CRenderer::kOpaque},
                 {"translucent model", 254, false, CRenderer::kTranslucent},
                 {"texture with alpha bits", 255, true, CRenderer::kTranslucent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = Place(res);
        // The square's own texture must not be of kind 1, or the first case would not be opaque at
        // all.
        ASSERT_NE(model->root->textures[0]->GetPixelKind(), 1);
        model->alpha = c.alpha;
        if (c.alphaTexture) {
            // Only this node's pointer is swapped. The resource keeps its own texture, so the
            // other cases are not touched.
            model->root->textures[0] = fourBitAlpha;
        }
        model->Render(m_below, false);
        model->Render(m_above, false);
        ASSERT_EQ(Prims(c.list).size(), 1u) << "one run of one texture";
        EXPECT_EQ(Prims(c.list)[0]->texture, model->root->textures[0]);
        // 4 is Direct3D's triangle list, where every three vertices form a face of their own.
        EXPECT_EQ(Prims(c.list)[0]->primitiveType, 4);
        NextFrame();
    }
    delete fourBitAlpha;
}

TEST_F(NodeTest, ARunOfATextureIndexBeyondTheNodesTexturesWrapsAndANodeWithoutTexturesDrawsUntextured) {
    WriteTexture("model\\b.bmp", 8, 8, 0xFF00FF00);
    WriteTexture("model\\c.bmp", 8, 8, 0xFF0000FF);
    RsmFile file = SquareRsm(10.0f);
    file.textures = {"model\\square.bmp", "model\\b.bmp", "model\\c.bmp"};
    file.nodes[0].textures = {0, 1, 2};
    for (auto& face : file.nodes[0].faces) {
        face.twoSided = 1;
    }
    C3dModelRes* res = LoadModel(file);
    C3dMesh& mesh = *res->GetNodes()[0]->mesh;
    for (C3dFace& face : mesh.faces) {
        // Written into the loaded mesh, past the node's three textures. The index wraps by their
        // count, 5 % 3 = 2, so the third texture is expected.
        face.textureIndex = 5;
    }
    auto model = Place(res);
    model->Render(m_above, false);
    ASSERT_EQ(Prims(CRenderer::kOpaque).size(), 1u);
    EXPECT_EQ(Prims(CRenderer::kOpaque)[0]->texture, res->GetNodes()[0]->textures[2]);
    NextFrame();

    // The resource's list is emptied only while the second model is placed and is restored right
    // after. The node still counts 0 textures afterwards, which shows that it took its list when
    // it was built.
    std::vector<CTexture*> saved = res->GetNodes()[0]->textures;
    res->GetNodes()[0]->textures.clear();
    auto bare = Place(res);
    res->GetNodes()[0]->textures = saved;
    EXPECT_EQ(bare->root->textureCount, 0);
    bare->Render(m_above, false);
    ASSERT_EQ(Prims(CRenderer::kOpaque).size(), 1u);
    // With no textures there is no count to wrap by, so the index 5 must not be used. The faces
    // are still queued, with a null texture.
    EXPECT_EQ(Prims(CRenderer::kOpaque)[0]->texture, nullptr);
    EXPECT_EQ(QueuedVertices(CRenderer::kOpaque), 6);
}

TEST_F(NodeTest, ANodeOfMoreThanThirtyThousandVerticesIsProjectedWhole) {
    // A grid of 180 cells has 181 corners along each side, and 181 * 181 = 32,761.
    constexpr int kCells = 180; // 32,761 vertices
    RsmFile file = testsupport::MakeGridRsm(kCells, 5);
    file.textures[0] = "model\\square.bmp";
    for (auto& face : file.nodes[0].faces) {
        face.twoSided = 1;
    }
    C3dModelRes* res = LoadModel(file);
    ASSERT_GT(res->GetNodes()[0]->mesh->GetVertexCount(), 30000);
    auto model = Place(res, {}, {}, {0.25f, 1.0f, 0.25f});
    const C3dMatrix view = LookAt(C3dVector{0.0f, -400.0f, -300.0f}, C3dVector{0.0f, 0.0f, 0.0f});
    model->Render(view, false);
    const auto prims = Prims(CRenderer::kOpaque);
    ASSERT_EQ(prims.size(), 1u);
    const C3dMesh& mesh = *model->root->mesh;
    ASSERT_EQ(prims[0]->vertexCount, mesh.GetFaceCount() * 3);
    // The last face's last corner is the grid's last vertex, beyond the 30,000th.
    const C3dFace& last = mesh.faces.back();
    // Makes sure the corner compared below really lies past the 30,000th vertex. With a smaller
    // grid the test would pass without showing anything.
    ASSERT_GE(last.vertex[2], 30000);
    C3dMatrix m;
    m.Multiply(model->worldMatrix, view);
    CScreenVertex expected{};
    // Projects the same vertex on its own with the same combined matrix, so the two results can
    // differ only if the node left out its last vertices.
    g_renderer->ProjectVertex(mesh.vertices[last.vertex[2]], m, &expected);
    // Corners are queued in face order, so the last queued vertex belongs to the last corner of
    // the last face.
    const CScreenVertex& got = prims[0]->vertices[prims[0]->vertexCount - 1];
    EXPECT_FLOAT_EQ(got.x, expected.x);
    EXPECT_FLOAT_EQ(got.y, expected.y);
    EXPECT_FLOAT_EQ(got.rhw, expected.rhw);
}

TEST_F(NodeTest, OccludedMarksReachEveryNodeOrFollowTheRayThroughEachNodesBox) {
    auto model = Place(LoadModel(BaseAndLamp()), {0.0f, 0.0f, 0.0f});
    C3dNode* root = model->root;
    C3dNode* lamp = root->children[0];
    root->MarkOccluded();
    EXPECT_EQ(root->occluded, 1);
    EXPECT_EQ(lamp->occluded, 1);

    // A level ray at the lamp's height meets the lamp's box and passes over the base.
    CQuadTreeRay ray;
    // The ray runs exactly along the upper edge of the lamp's box, so touching the border has to
    // count as a hit.
    ray.origin = C3dVector{-100.0f, lamp->worldBox.min.y, 0.0f};
    ray.direction = C3dVector{1.0f, 0.0f, 0.0f};
    // Smaller y is higher: the lamp's whole box must be above the base's, or the level ray could
    // meet both.
    ASSERT_LT(lamp->worldBox.max.y, root->worldBox.min.y);
    root->MarkByRay(ray);
    // Both nodes were marked before the call, so the ray test also clears the mark of a node that
    // it misses.
    EXPECT_EQ(root->occluded, 0);
    EXPECT_EQ(lamp->occluded, 1);
}

} // namespace
