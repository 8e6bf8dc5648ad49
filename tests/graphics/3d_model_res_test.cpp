/*
 * Writes small RSM model files from structures in memory, loads them through C3dModelRes and
 * compares the resulting nodes, meshes, normals, boxes and texture locks with what went in. Most
 * tests start from Sample, change one thing and load the result, so a failure points at that
 * change. Damage is treated in two ways: a bad face is dropped and the rest of the model loads,
 * while a bad link, a bad texture name index or a short file fails the load. Several tests end by
 * checking that no message box was shown and that no texture lock is left. The last test loads
 * models through the shared resource manager from two threads at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "foundation/res_mgr.h"
#include "graphics/format_test_fixture.h"
#include "graphics/formats/3d_model_res.h"
#include "platform/win32/code_page.h"
#include "support/rsm_writer.h"
#include "world/3d_volume_box.h"

using formattest::FormatTest;
using testsupport::MakeGridRsm;
using testsupport::RsmBox;
using testsupport::RsmFace;
using testsupport::RsmFile;
using testsupport::RsmNode;
using testsupport::RsmTexVertex;
using testsupport::WriteRsm;

namespace {

// The boxes show their texts in code page 949.
std::string BadFormatText() { return platform::FromUtf8("잘못된 포맷의 모델파일임.", 949); }
// The source text is UTF-8 and is converted to the bytes the box receives, so the comparison in
// WrongMagicAndVersionsShowTheirBoxes is made on code page 949 strings.
std::string BadVersionText() {
    return platform::FromUtf8("지원되지 않는 버젼입니다. 내용물이 깨져있을 수 있습니다", 949);
}

// The same three indices serve as vertex and texture vertex indices, so a node needs at least as
// many texture vertices as vertices. The texture argument is a slot in the node's own texture
// list, not an index into the file's names.
RsmFace Face(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t texture = 0, std::int32_t group = 0) {
    RsmFace face;
    face.vertex[0] = face.texVertex[0] = a;
    face.vertex[1] = face.texVertex[1] = b;
    face.vertex[2] = face.texVertex[2] = c;
    face.textureIndex = texture;
    face.smoothGroup = group;
    return face;
}

// A node holding vertices of its own with matching texture vertices.
RsmNode Node(const std::string& name, const std::string& parent, std::vector<std::array<float, 3>> vertices,
             std::vector<RsmFace> faces) {
    RsmNode node;
    node.name = name;
    node.parentName = parent;
    node.textures = {0};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // The values encode the index, so a shifted or misread entry shows at once: entry 3 has
        // colour 3, u = 3 and v = -3.
        node.texVertices.push_back(RsmTexVertex{0x00000000u + std::uint32_t(i), float(i), -float(i)});
    }
    // The move has to come after the loop, which still needs the size of the vertex list.
    node.vertices = std::move(vertices);
    node.faces = std::move(faces);
    return node;
}

// Three nodes: root with two children, two textures, keys and boxes.
RsmFile Sample(std::uint8_t minor) {
    RsmFile file;
    file.minor = minor;
    file.animLen = 120;
    file.shading = 1;
    file.alpha = 200;
    file.textures = {"prop\\wood.bmp", "prop\\iron.bmp"};
    file.mainNode = "base";
    RsmNode base = Node("base", "", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {Face(0, 1, 2, 1), Face(1, 3, 2, 0)});
    // The slots are the reverse of the file's list: slot 0 is iron and slot 1 is wood. A loader
    // that mixed up slots and file indices would therefore give the wrong texture.
    base.textures = {1, 0};
    base.position[0] = 5.0f;
    base.rotAngle = 0.5f;
    base.rotAxis[0] = 1.0f;
    base.rotAxis[1] = 0.0f;
    base.scale[1] = 3.0f;
    base.rotKeys = {{0, 0.0f, 0.0f, 0.0f, 1.0f}, {10, 0.0f, 0.7071f, 0.0f, 0.7071f}};
    file.nodes.push_back(base);
    file.nodes.push_back(Node("arm", "base", {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {Face(0, 1, 2)}));
    // The nodes form a chain, with arm below base and lamp below arm, so links are tested over
    // more than one level.
    file.nodes.push_back(Node("lamp", "arm", {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {Face(0, 2, 1)}));
    file.mainPosKeys = {{0, 1.0f, 2.0f, 3.0f}, {20, 4.0f, 5.0f, 6.0f}};
    RsmBox standing;
    standing.size[0] = 1.0f;
    standing.size[1] = 2.0f;
    standing.size[2] = 3.0f;
    standing.position[1] = -4.0f;
    standing.rotation[2] = 45.0f;
    standing.flag = 0;
    RsmBox topOnly = standing;
    // The two boxes differ in the flag alone, which makes any difference between them after
    // loading the work of that flag.
    topOnly.flag = 1;
    file.boxes = {standing, topOnly};
    return file;
}

// Gives the tests one model and a way to fill it from a structure. LoadRsm may be called more than
// once in a test, so Load on a model that already has contents has to replace them.
class ModelTest : public FormatTest {
protected:
    bool LoadRsm(const RsmFile& file, const char* name = "test.rsm") {
        WriteData(name, WriteRsm(file));
        return m_model.Load(name);
    }

    C3dModelRes m_model;
};

TEST_F(ModelTest, EveryVersionRoundTripsWithItsOwnLayout) {
    for (std::uint8_t minor = 0; minor <= 5; ++minor) {
        SCOPED_TRACE(int(minor));
        // A fresh model for each version keeps values of an earlier round from hiding a field that
        // the current one fails to set.
        C3dModelRes model;
        WriteData("v.rsm", WriteRsm(Sample(minor)));
        ASSERT_TRUE(model.Load("v.rsm"));
        EXPECT_EQ(model.GetAnimLen(), 120);
        EXPECT_EQ(model.GetShading(), 1);
        // The alpha is stored in the file from 1.4 on. Older versions count as opaque, 255, even
        // though Sample asks for 200.
        EXPECT_EQ(model.GetAlpha(), minor >= 4 ? 200 : 255);
        ASSERT_EQ(model.GetNodes().size(), 3u);
        const C3dModelResNode& base = *model.GetNodes()[0];
        EXPECT_STREQ(base.name, "base");
        EXPECT_EQ(base.alpha, model.GetAlpha());
        EXPECT_EQ(base.model, &model);
        EXPECT_EQ(base.position.x, 5.0f);
        EXPECT_EQ(base.rotAngle, 0.5f);
        EXPECT_EQ(base.rotAxis.x, 1.0f);
        EXPECT_EQ(base.scale.y, 3.0f);
        ASSERT_EQ(base.rotKeys.GetKeys().size(), 2u);
        EXPECT_EQ(base.rotKeys.GetKeys()[1].frame, 10);
        EXPECT_EQ(base.rotKeys.GetKeys()[1].w, 0.7071f);
        // Version 1.1 has 8-byte texture vertices and 20-byte faces.
        const C3dMesh& mesh = *base.mesh;
        ASSERT_EQ(mesh.GetTexVertexCount(), 4);
        // The short layout of 1.1 has no colour, so white is filled in. The check is for exactly
        // 1, because 1.0 does keep the colour.
        EXPECT_EQ(mesh.texVertices[3].color, minor == 1 ? 0xFFFFFFFFu : 3u);
        EXPECT_EQ(mesh.texVertices[3].u, 3.0f);
        EXPECT_EQ(mesh.texVertices[3].v, -3.0f);
        // Position keys of the main node exist before 1.5.
        const auto& posKeys = base.posKeys.GetKeys();
        ASSERT_EQ(posKeys.size(), minor < 5 ? 2u : 0u);
        if (minor < 5) {
            EXPECT_EQ(posKeys[1].frame, 20);
            EXPECT_EQ(posKeys[1].z, 6.0f);
        }
        // The keys stored at file level belong to the main node alone; other nodes must not
        // receive a copy.
        EXPECT_TRUE(model.GetNodes()[1]->posKeys.GetKeys().empty());
        // Boxes from 1.2; from 1.3 a box with flag 0 grows by 3 in x and z.
        const auto& boxes = model.GetVolumeBoxes();
        ASSERT_EQ(boxes.size(), minor >= 2 ? 2u : 0u);
        if (minor >= 2) {
            // The first box has size 1, 2, 3 and becomes 4, 2, 6 when it grows. Version 1.2 stores
            // no flag, so both boxes read as flag 0 there, but they keep their size: the growth
            // depends on the version as well as on the flag.
            bool grows = minor >= 3;
            EXPECT_EQ(boxes[0]->size[0], grows ? 4.0f : 1.0f);
            EXPECT_EQ(boxes[0]->size[1], 2.0f);
            EXPECT_EQ(boxes[0]->size[2], grows ? 6.0f : 3.0f);
            EXPECT_EQ(boxes[0]->position[1], -4.0f);
            EXPECT_EQ(boxes[0]->rotation[2], 45.0f);
            EXPECT_EQ(boxes[0]->flag, 0u);
            EXPECT_EQ(boxes[1]->size[0], 1.0f);
            EXPECT_EQ(boxes[1]->flag, grows ? 1u : 0u);
        }
        EXPECT_EQ(model.GetRootNames(), std::vector<std::string>{"base"});
        EXPECT_STREQ(model.GetPath(), "v.rsm");
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(ModelTest, VersionOneOneFacesHaveSmoothingGroupZero) {
    RsmFile file = Sample(1);
    file.nodes[0].faces[0].smoothGroup = 7; // not written in 1.1
    ASSERT_TRUE(LoadRsm(file));
    for (const C3dFace& face : m_model.GetNodes()[0]->mesh->faces) {
        EXPECT_EQ(face.smoothGroup, 0);
    }
    file.minor = 2;
    ASSERT_TRUE(LoadRsm(file));
    // The same file in version 1.2 does store the group, so the single face now appears in the
    // list of group 7. This shows that the zeros above came from the layout and not from the
    // writer losing the value.
    EXPECT_EQ(m_model.GetNodes()[0]->mesh->normals.smoothGroups[7].size(), 1u);
}

TEST_F(ModelTest, TheMeshMatrixMovesTheVerticesAtLoad) {
    RsmFile file = Sample(5);
    // Scale by 2, then translate by (1, 2, 3); and a rotation row swap for the second node.
    float scaleMove[4][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 2, 3}};
    float swapXY[4][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}};
    std::memcpy(file.nodes[0].matrix, scaleMove, sizeof(scaleMove));
    std::memcpy(file.nodes[1].matrix, swapXY, sizeof(swapXY));
    file.nodes[0].vertices[3] = {1.0f, 1.0f, 1.0f};
    ASSERT_TRUE(LoadRsm(file));
    const C3dVector& v = m_model.GetNodes()[0]->mesh->vertices[3];
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(v.y, 4.0f);
    EXPECT_EQ(v.z, 5.0f);
    // With the swapped rows (0, 1, 0) picks out the second row, which is (1, 0, 0).
    const C3dVector& w = m_model.GetNodes()[1]->mesh->vertices[1]; // (0, 1, 0)
    EXPECT_EQ(w.x, 1.0f);
    EXPECT_EQ(w.y, 0.0f);
}

TEST_F(ModelTest, FacesAreSortedByTexture) {
    RsmFile file = Sample(5);
    RsmNode& base = file.nodes[0];
    // Slots 0 and 2 name the same file texture, but sorting goes by slot, so the faces of slot 2
    // are not merged with those of slot 0. The expected order of slots is 0, 0, 1, 2.
    base.textures = {0, 1, 0};
    base.faces = {Face(0, 1, 2, 2), Face(1, 3, 2, 0), Face(0, 2, 3, 1), Face(3, 1, 0, 0)};
    ASSERT_TRUE(LoadRsm(file));
    const auto& faces = m_model.GetNodes()[0]->mesh->faces;
    ASSERT_EQ(faces.size(), 4u);
    for (std::size_t i = 1; i < faces.size(); ++i) {
        EXPECT_LE(faces[i - 1].textureIndex, faces[i].textureIndex);
    }
    EXPECT_EQ(faces[3].vertex[0], 0); // the texture 2 face comes last
    EXPECT_EQ(faces[3].vertex[1], 1);
}

TEST_F(ModelTest, FaceNormalsFollowTheWindingFormula) {
    RsmFile file = Sample(5);
    // (P2 - P1) x (P2 - P0) for (0,0,0), (1,0,0), (0,0,1) is (0, 1, 0).
    file.nodes[0].faces = {Face(0, 1, 2)};
    // The fourth vertex lies far away and no face uses it, so it must not influence the normals.
    file.nodes[0].vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {9, 9, 9}};
    ASSERT_TRUE(LoadRsm(file));
    const C3dMesh& mesh = *m_model.GetNodes()[0]->mesh;
    ASSERT_EQ(mesh.GetFaceNormals().size(), 1u);
    EXPECT_FLOAT_EQ(mesh.GetFaceNormals()[0].y, 1.0f);
    EXPECT_FLOAT_EQ(mesh.GetFaceNormals()[0].x, 0.0f);
    // Corner normals are stored per face corner, not per vertex: one face gives three entries.
    ASSERT_EQ(mesh.GetCornerNormals().size(), 3u);
    for (const C3dVector& n : mesh.GetCornerNormals()) {
        EXPECT_FLOAT_EQ(n.y, 1.0f);
    }
}

TEST_F(ModelTest, CornersShareNormalsOnlyWithinTheirSmoothingGroup) {
    RsmFile file = Sample(5);
    RsmNode& base = file.nodes[0];
    // A roof ridge: two faces tilted apart share vertices 1 and 2; a third face in
    // another group also touches vertex 1.
    base.vertices = {{0, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 0, 0}, {1, 1, -1}};
    // Face uses vertex numbers for texture vertices as well, so the fifth vertex needs a fifth
    // texture vertex. Otherwise the face starting at vertex 4 would be dropped as invalid.
    base.texVertices.resize(5);
    base.faces = {Face(0, 1, 2, 0, 3), Face(1, 3, 2, 0, 3), Face(4, 1, 0, 0, 5)};
    ASSERT_TRUE(LoadRsm(file));
    const C3dMesh& mesh = *m_model.GetNodes()[0]->mesh;
    const auto& faceN = mesh.GetFaceNormals();
    const auto& cornerN = mesh.GetCornerNormals();
    // Faces keep their order here (one texture); find them by their first vertex.
    ASSERT_EQ(mesh.normals.smoothGroups[3].size(), 2u);
    ASSERT_EQ(mesh.normals.smoothGroups[5].size(), 1u);
    int left = mesh.normals.smoothGroups[3][0];
    int right = mesh.normals.smoothGroups[3][1];
    int other = mesh.normals.smoothGroups[5][0];
    // The shared normal is the sum of the unit normals of the group's faces at that vertex, scaled
    // to length 1. Here the left face gives (-0.707, 0.707, 0) and the right one (0.707, 0.707,
    // 0), so the ridge gets (0, 1, 0).
    C3dVector sum{faceN[left].x + faceN[right].x, faceN[left].y + faceN[right].y, faceN[left].z + faceN[right].z};
    float length = sum.Length();
    // Vertex 1 is corner 1 of the left face and corner 0 of the right one.
    const C3dVector& a = cornerN[left * 3 + 1];
    const C3dVector& b = cornerN[right * 3 + 0];
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
    EXPECT_NEAR(a.x, sum.x / length, 1e-6f);
    EXPECT_NEAR(a.y, sum.y / length, 1e-6f);
    // Vertex 0 is used by the left face only in group 3: its own normal there.
    EXPECT_NEAR(cornerN[left * 3 + 0].x, faceN[left].x, 1e-6f);
    // The face of group 5 keeps its own normal at vertex 1.
    const C3dVector& c = cornerN[other * 3 + 1];
    EXPECT_NEAR(c.x, faceN[other].x, 1e-6f);
    EXPECT_NEAR(c.y, faceN[other].y, 1e-6f);
    EXPECT_NEAR(c.z, faceN[other].z, 1e-6f);
}

// The cross product of a face without area is zero, and scaling it to length 1 would divide 0 by
// 0. One NaN would also spread into the corner normals of neighbours in the same group, so such
// faces must get a plain zero vector.
TEST_F(ModelTest, FacesWithoutAreaGetZeroNormals) {
    RsmFile file = Sample(5);
    RsmNode& base = file.nodes[0];
    base.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 0}};
    // A collinear face and a face that names one vertex twice, beside a good face.
    base.faces = {Face(0, 1, 3), Face(0, 2, 2), Face(0, 1, 2)};
    ASSERT_TRUE(LoadRsm(file));
    const C3dMesh& mesh = *m_model.GetNodes()[0]->mesh;
    for (const C3dVector& n : mesh.GetFaceNormals()) {
        EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
    }
    // Faces 0 and 1 are the collinear one and the one with the repeated vertex; they keep their
    // file order because all three use slot 0.
    EXPECT_EQ(mesh.GetFaceNormals()[0].Length(), 0.0f);
    EXPECT_EQ(mesh.GetFaceNormals()[1].Length(), 0.0f);
    for (const C3dVector& n : mesh.GetCornerNormals()) {
        EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
    }
    // The good face's corners still carry its normal.
    EXPECT_FLOAT_EQ(mesh.GetCornerNormals()[2 * 3 + 2].y, 1.0f);
}

TEST_F(ModelTest, ParentsChildrenAndNamesFollowFileOrder) {
    RsmFile file = Sample(5);
    // A second node named arm makes the name ambiguous. Links and FindNode take the first node of
    // that name, while the mesh map is overwritten by the later one.
    file.nodes.push_back(Node("arm", "base", {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {Face(0, 1, 2)}));
    file.nodes.push_back(Node("leaf", "arm", {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {Face(0, 1, 2)}));
    ASSERT_TRUE(LoadRsm(file));
    const auto& nodes = m_model.GetNodes();
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[0]->parent, nullptr);
    EXPECT_EQ(nodes[1]->parent, nodes[0].get());
    EXPECT_EQ(nodes[2]->parent, nodes[1].get());
    EXPECT_EQ(nodes[3]->parent, nodes[0].get());
    EXPECT_EQ(nodes[4]->parent, nodes[1].get()); // the first node named "arm"
    // Children are listed in file order, so a walk over the tree visits them in the same order on
    // each load.
    EXPECT_EQ(nodes[0]->children, (std::vector<C3dModelResNode*>{nodes[1].get(), nodes[3].get()}));
    EXPECT_EQ(nodes[1]->children, (std::vector<C3dModelResNode*>{nodes[2].get(), nodes[4].get()}));
    EXPECT_EQ(m_model.FindNode("arm"), nodes[1].get());
    EXPECT_EQ(m_model.FindNode("Arm"), nullptr);
    EXPECT_EQ(m_model.FindNode("none"), nullptr);
    // The mesh map keeps the last mesh entered under a name.
    EXPECT_EQ(m_model.GetMeshes().size(), 4u);
    EXPECT_EQ(m_model.GetMeshes().at("arm"), nodes[3]->mesh.get());
}

TEST_F(ModelTest, WrongMagicAndVersionsShowTheirBoxes) {
    RsmFile file = Sample(5);
    file.magic = "KWSN";
    EXPECT_FALSE(LoadRsm(file));
    // The versions lie above the known range in the major number, above it in the minor number,
    // and below it.
    for (auto version : {std::pair<int, int>{2, 0}, {1, 6}, {0, 5}}) {
        RsmFile versioned = Sample(5);
        versioned.major = std::uint8_t(version.first);
        versioned.minor = std::uint8_t(version.second);
        EXPECT_FALSE(LoadRsm(versioned));
    }
    // A file that cannot be found fails without a box, so the list below has one text for the
    // magic and three for the versions.
    EXPECT_FALSE(m_model.Load("missing.rsm"));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{BadFormatText(), BadVersionText(), BadVersionText(), BadVersionText()}));
}

// Each case spoils one field of one face with the first value outside its range or with an extreme
// one. The base node has 2 texture slots and 4 vertices, so 2 and 4 are just too large, and
// smoothing groups run from 0 to 31. The versions vary so that more than one face layout is
// covered.
TEST_F(ModelTest, AFaceNamingWhatItsNodeLacksIsLeftOut) {
    struct Case {
        const char* what;
        std::uint8_t minor;
        void (*spoil)(RsmFace&);
    } cases[] = {
        {"texture index past the node's textures", 4, [](RsmFace& f) { f.textureIndex = 2; }},
        {"texture index in the old layout", 1, [](RsmFace& f) { f.textureIndex = 0xFFFF; }},
        {"vertex index", 4, [](RsmFace& f) { f.vertex[2] = 4; }},
        {"texture vertex index", 3, [](RsmFace& f) { f.texVertex[1] = 4; }},
        {"smoothing group 32", 5, [](RsmFace& f) { f.smoothGroup = 32; }},
        {"negative smoothing group", 2, [](RsmFace& f) { f.smoothGroup = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RsmFile file = Sample(c.minor);
        c.spoil(file.nodes[0].faces[0]); // base: the first of its two faces
        C3dModelRes model;
        WriteData("bad.rsm", WriteRsm(file));
        ASSERT_TRUE(model.Load("bad.rsm"));
        ASSERT_EQ(model.GetNodes().size(), 3u);
        const C3dMesh& mesh = *model.GetNodes()[0]->mesh;
        ASSERT_EQ(mesh.GetFaceCount(), 1);
        // The surviving face identifies itself by its vertices. The normals must match the reduced
        // count, since corners are addressed as face * 3 + corner.
        EXPECT_EQ(mesh.faces[0].vertex[0], 1); // the other face, Face(1, 3, 2)
        EXPECT_EQ(mesh.faces[0].vertex[1], 3);
        EXPECT_EQ(mesh.GetFaceNormals().size(), 1u);
        EXPECT_EQ(mesh.GetCornerNormals().size(), 3u);
        // Dropping a face leaves the node's texture list as it was, so the slots of the remaining
        // faces stay valid.
        EXPECT_EQ(model.GetNodes()[0]->GetTextureCount(), 2);
        EXPECT_EQ(model.GetNodes()[1]->mesh->GetFaceCount(), 1);
        EXPECT_EQ(model.GetNodes()[2]->parent, model.GetNodes()[1].get());
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(m_textures.HeldLocks(), 0);
}

// Unlike a bad face, these errors concern the model's structure and fail the whole load. A loop
// such as arm below lamp below arm must be recognised, because none of its nodes can be reached
// from a root.
TEST_F(ModelTest, NodeTexturesAndLinksOutsideTheFileFailTheLoad) {
    struct Case {
        const char* what;
        void (*spoil)(RsmFile&);
    } cases[] = {
        {"texture name index", [](RsmFile& f) { f.nodes[1].textures = {2}; }},
        {"negative texture name index", [](RsmFile& f) { f.nodes[1].textures = {-1}; }},
        {"unknown parent", [](RsmFile& f) { f.nodes[2].parentName = "nobody"; }},
        {"own parent", [](RsmFile& f) { f.nodes[2].parentName = "lamp"; }},
        {"parent loop", [](RsmFile& f) { f.nodes[1].parentName = "lamp"; }},
        {"main node missing", [](RsmFile& f) { f.mainNode = "nobody"; }},
    };
    for (const Case& c : cases) {
        // Version 1.4 is used because the last case relies on the main node being required, which
        // no longer holds in 1.5.
        RsmFile file = Sample(4);
        c.spoil(file);
        C3dModelRes model;
        WriteData("bad.rsm", WriteRsm(file));
        EXPECT_FALSE(model.Load("bad.rsm")) << c.what;
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
    // Some cases fail after textures may already have been locked; those locks must be gone once
    // the models are.
    EXPECT_EQ(m_textures.HeldLocks(), 0);
}

TEST_F(ModelTest, VersionOneFiveNeedsNoMainNode) {
    RsmFile file = Sample(5);
    file.mainNode = "elsewhere";
    ASSERT_TRUE(LoadRsm(file));
    // The name from the file is kept as a root name even though no node bears it, so code that
    // looks up roots has to expect FindNode to return null.
    EXPECT_EQ(m_model.GetRootNames(), std::vector<std::string>{"elsewhere"});
}

TEST_F(ModelTest, FilesEndingEarlyFail) {
    for (std::uint8_t minor : {1, 3, 5}) {
        std::string bytes = WriteRsm(Sample(minor));
        // The cuts start with an empty file and go on in steps of 11 bytes. The cut of one byte
        // after the loop checks that even the very last field is needed.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 11) {
            WriteData("cut.rsm", bytes.substr(0, cut));
            C3dModelRes model;
            EXPECT_FALSE(model.Load("cut.rsm")) << int(minor) << " cut at " << cut;
        }
        WriteData("cut.rsm", bytes.substr(0, bytes.size() - 1));
        C3dModelRes model;
        EXPECT_FALSE(model.Load("cut.rsm"));
    }
    EXPECT_EQ(m_textures.HeldLocks(), 0);
}

TEST_F(ModelTest, NodesLockTheirTexturesUntilReset) {
    ASSERT_TRUE(LoadRsm(Sample(5)));
    // Locks count per node and not per file: base, arm and lamp each hold wood, which gives 3, and
    // iron is used by base alone.
    EXPECT_EQ(m_textures.Locks("prop\\wood.bmp"), 3);
    EXPECT_EQ(m_textures.Locks("prop\\iron.bmp"), 1);
    const C3dModelResNode& base = *m_model.GetNodes()[0];
    ASSERT_EQ(base.GetTextureCount(), 2);
    EXPECT_EQ(m_textures.NameOf(base.textures[0]), "prop\\iron.bmp");
    EXPECT_EQ(m_textures.NameOf(base.textures[1]), "prop\\wood.bmp");
    m_model.Reset();
    EXPECT_EQ(m_textures.HeldLocks(), 0);
    EXPECT_TRUE(m_model.GetNodes().empty());
    EXPECT_TRUE(m_model.GetMeshes().empty());
    EXPECT_TRUE(m_model.GetVolumeBoxes().empty());
}

TEST_F(ModelTest, LongPathsAreCutToTheirField) {
    std::string name = std::string(90, 'p') + ".rsm";
    WriteData(name, WriteRsm(Sample(5)));
    ASSERT_TRUE(m_model.Load(name.c_str()));
    // The name has 94 characters, and the stored path keeps the first 79. Opening the file must
    // use the full name, as the load would fail with the cut one.
    EXPECT_EQ(std::string(m_model.GetPath()), name.substr(0, 79));
}

// The two threads ask for different files at the same time, so what they share is the resource
// manager and whatever the loader uses behind it.
TEST_F(ModelTest, LoadsOnTheModelLoadingThreadAlongsideTheMainThread) {
    for (int i = 0; i < 16; ++i) {
        WriteData("model\\far" + std::to_string(i) + ".rsm", WriteRsm(MakeGridRsm(4 + i, 5)));
        WriteData("model\\near" + std::to_string(i) + ".rsm", WriteRsm(MakeGridRsm(4 + i, 3)));
    }
    // The list has its full size before the thread starts, so the loader fills existing elements
    // and never reallocates. Only the loader touches it until the join.
    std::vector<CRes*> far(16);
    std::thread loader([&far] {
        for (int i = 0; i < 16; ++i) {
            far[std::size_t(i)] = CResMgr::GetInstance().Get(("far" + std::to_string(i) + ".rsm").c_str());
        }
    });
    std::vector<CRes*> near(16);
    for (int i = 0; i < 16; ++i) {
        near[std::size_t(i)] = CResMgr::GetInstance().Get(("near" + std::to_string(i) + ".rsm").c_str());
    }
    // The results of the other thread may be read only after the join, which also makes its writes
    // visible here.
    loader.join();
    for (int i = 0; i < 16; ++i) {
        auto* a = dynamic_cast<C3dModelRes*>(far[std::size_t(i)]);
        auto* b = dynamic_cast<C3dModelRes*>(near[std::size_t(i)]);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // A grid with n cells per side has two triangles per cell: 32 faces for i = 0 and 722 for
        // i = 15. As the sizes differ, a model returned under a wrong name would show up.
        int faces = 2 * (4 + i) * (4 + i);
        EXPECT_EQ(a->GetNodes()[0]->mesh->GetFaceCount(), faces);
        EXPECT_EQ(b->GetNodes()[0]->mesh->GetFaceCount(), faces);
        EXPECT_EQ(b->GetVolumeBoxes().size(), 0u);
    }
}

} // namespace
