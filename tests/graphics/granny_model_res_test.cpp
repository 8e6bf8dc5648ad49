// C3dGrannyModelRes on files of our own writer: loading and refusing, the kind number,
// posing and deforming against hand-computed vertices, rigid meshes,
// rebinding to another skeleton, the triangle limit and the screen rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/res_mgr.h"
#include "granny_test_env.h"
#include "graphics/formats/3d_granny_model_res.h"
#include "graphics/renderer.h"
#include "skeletal_model_writer.h"
#include "support/skeletal_fixtures.h"

namespace {

using testsupport::BendAnimationFile;
using testsupport::ExpectPoint;
using testsupport::TwoBoneBar;

// Compares the first three numbers of a row. Vectors are rows here, so rows 0 to 2 show where the
// axes go and row 3 holds the translation.
void ExpectRow(const C3dMatrix& m, int row, float x, float y, float z) { ExpectPoint(m.m[row], x, y, z); }

// The actors end the controls they started; a test ends its own.
void StopControl(granny_control* control) {
    // Tests call this while their Instance is still in scope, so the control is gone before the
    // model instance it plays on is freed.
    GrannySetControlActive(control, false);
    GrannyFreeControl(control);
}

// Models are fetched by bare name through the global resource manager, while the animations come
// from the bank. The two meet through the kind number: a model named bar_3 plays the animations of
// row 3, so a test has to write both files with the same number.
class GrannyModelResTest : public ::testing::Test {
protected:
    C3dGrannyModelRes* Get(const char* name) {
        // The cast gives null both for a resource that did not load and for one of another type,
        // so callers assert the result before using it.
        return dynamic_cast<C3dGrannyModelRes*>(CResMgr::GetInstance().Get(name));
    }

    // A model file in the default folder and the bend animation as the bank's file of a cell.
    void WriteModel(const std::string& name, const skm::File& file) {
        env.WriteData("model/3dmob/" + name, skm::Write(file));
    }
    // The action word has to fit the number later given to PlayAnimation: "move" is 1 and "attack"
    // is 2. The file must exist before that call, which is when it is looked for.
    void WriteBendAnimation(int row, const char* action) {
        env.WriteData("model/3dmob_bone/" + std::to_string(row) + "_" + action + ".gr2",
                      skm::Write(BendAnimationFile()));
    }

    testsupport::GrannyTestEnv env;
};

// Model instances and the clock of one drawing, freed with the test.
struct Instance {
    // Takes the first model of the resource, which must be loaded and must outlive this object.
    explicit Instance(const C3dGrannyModelRes* res) : instance(GrannyInstantiateModel(res->GetFirstModel())) {}
    ~Instance() { GrannyFreeModelInstance(instance); }
    granny_model_instance* instance;
};

TEST_F(GrannyModelResTest, SkinnedModelIsPosedAndDeformedAsComputedByHand) {
    WriteModel("bar_3.gr2", TwoBoneBar());
    WriteBendAnimation(3, "move");
    C3dGrannyModelRes* res = Get("bar_3.gr2");
    ASSERT_NE(res, nullptr);
    EXPECT_STREQ(res->GetFileName(), "model\\3dmob\\bar_3.gr2");
    EXPECT_EQ(res->GetKindNumber(), 3);
    EXPECT_EQ(res->GetMeshCount(), 1);
    EXPECT_EQ(res->GetModelCount(), 1);
    EXPECT_EQ(res->GetBoneCount(), 2);
    // Three vertices of 32 bytes each: three floats for the position, three for the normal and two
    // for the texture coordinates.
    EXPECT_EQ(res->GetDeformSize(), 3 * 32);
    EXPECT_EQ(res->GetDeformFlag(), 4);
    EXPECT_FLOAT_EQ(res->GetExtent(), 1920.0f);
    EXPECT_FLOAT_EQ(res->GetRadius(), 10.0f);
    EXPECT_FLOAT_EQ(res->GetSideRadius(), 10.0f);
    EXPECT_EQ(res->GetVertexCount(0), 3);
    EXPECT_EQ(res->GetTriangleCount(0), 1);
    // Only rigid meshes keep a copy of their vertices; a skinned one is deformed into the caller's
    // buffer instead.
    EXPECT_EQ(res->GetRigidVertices(0), nullptr);

    Instance body(res);
    // Action 1 leads to row 3, column 1 of the bank, the file written above. The null asks for a
    // new control, and the last argument plays the animation once.
    granny_control* control = res->PlayAnimation(1, body.instance, nullptr, 1);
    ASSERT_NE(control, nullptr);
    const granny_world_pose* pose = res->SamplePose(1.0f, body.instance);
    ASSERT_NE(pose, nullptr);

    std::vector<granny_pnt332_vertex> buffer(3);
    res->SetDeformBuffer(buffer.data());
    // The texture pointer and the scaled matrix start with wrong values on purpose, so that null
    // and identity below prove that the call wrote them. The pointer is never followed.
    CTexture* texture = reinterpret_cast<CTexture*>(1);
    const WORD* indices = nullptr;
    int triangles = 0;
    C3dMatrix matrix;
    matrix.MakeScale(2.0f, 2.0f, 2.0f);
    const granny_pnt332_vertex* v = res->GetMeshData(0, &texture, &indices, &triangles, &matrix, nullptr);
    ASSERT_EQ(v, buffer.data());
    // The deformed vertices already stand in their posed place; any other matrix would move them a
    // second time.
    EXPECT_TRUE(matrix.IsIdentity());
    EXPECT_EQ(texture, nullptr);
    ASSERT_EQ(triangles, 1);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[2], 2);
    // Root moved to (0, 0, 3), tip turned 90 degrees about z around (1, 0, 3).
    ExpectPoint(v[0].Position, 0.0f, 0.0f, 3.0f);
    // This vertex rests at (1.5, 0, 0) with weight 128 on the root and 127 on the tip. The root
    // carries it to (1.5, 0, 3), the tip to (1, 0.5, 3). The weighted mean is x = 319 / 255, about
    // 1.251, and y = 63.5 / 255, about 0.249.
    ExpectPoint(v[1].Position, (128.0f * 1.5f + 127.0f) / 255.0f, 127.0f * 0.5f / 255.0f, 3.0f);
    ExpectPoint(v[2].Position, 1.0f, 1.0f, 3.0f);
    ExpectPoint(v[2].Normal, -1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(v[2].UV[0], 1.0f);

    // Half a second in, the tip is half way.
    res->SamplePose(0.5f, body.instance);
    v = res->GetMeshData(0, &texture, &indices, &triangles, &matrix, pose);
    const float r = std::sqrt(0.5f);
    // At 45 degrees the arm of length 1 from (1, 0) reaches (1.707, 0.707). The root already
    // stands at height 3.
    ExpectPoint(v[2].Position, 1.0f + r, r, 3.0f);

    // Without the caller's buffer there is nowhere to deform to.
    res->SetDeformBuffer(nullptr);
    // The vertices are missing, but the indices and the triangle count are still filled in, so the
    // returned pointer is what tells whether there is anything to draw.
    EXPECT_EQ(res->GetMeshData(0, &texture, &indices, &triangles, &matrix, nullptr), nullptr);
    EXPECT_EQ(triangles, 1);
    // Mesh 1 does not exist here, and the indices left from the call before must be cleared as
    // well.
    EXPECT_EQ(res->GetMeshData(1, &texture, &indices, &triangles, &matrix, nullptr), nullptr);
    EXPECT_EQ(indices, nullptr);

    StopControl(control);
    EXPECT_TRUE(env.Boxes().Boxes().empty());
}

TEST_F(GrannyModelResTest, RigidMeshGivesItsCopyAndItsBoneMatrix) {
    skm::File file = TwoBoneBar();
    file.meshes.push_back(testsupport::RigidTriangle("cap_hair_pivot", "tip"));
    // The model lists its meshes by index. Without this line the new mesh would be in the file but
    // not belong to the model.
    file.models[0].meshes = {0, 1};
    WriteModel("cap_4.gr2", file);
    WriteBendAnimation(4, "attack");
    C3dGrannyModelRes* res = Get("cap_4.gr2");
    ASSERT_NE(res, nullptr);
    const granny_pnt332_vertex* copied = res->GetRigidVertices(1);
    ASSERT_NE(copied, nullptr);
    ExpectPoint(copied[2].Position, 2.0f, 1.0f, 0.0f);
    ExpectPoint(copied[2].Normal, 0.0f, 0.0f, -1.0f);

    Instance body(res);
    granny_control* control = res->PlayAnimation(2, body.instance, nullptr, 1);
    ASSERT_NE(control, nullptr);
    res->SamplePose(1.0f, body.instance);
    CTexture* texture = nullptr;
    const WORD* indices = nullptr;
    int triangles = 0;
    C3dMatrix matrix;
    const granny_pnt332_vertex* v = res->GetMeshData(1, &texture, &indices, &triangles, &matrix, nullptr);
    // No deform buffer was set: a rigid mesh returns its unchanged copy and leaves the movement to
    // the matrix.
    EXPECT_EQ(v, copied);
    // Inverse rest of tip, the turn, then tip's place (1, 0, 0) under root's (0, 0, 3).
    ExpectRow(matrix, 0, 0.0f, 1.0f, 0.0f);
    ExpectRow(matrix, 1, -1.0f, 0.0f, 0.0f);
    ExpectRow(matrix, 2, 0.0f, 0.0f, 1.0f);
    // The copied vertex (2, 1, 0) shows the whole chain. Taking off the rest place of the tip
    // gives (1, 1, 0), the quarter turn (-1, 1, 0), and the places of tip and root (0, 1, 3). The
    // matrix gives the same: 2 * row 0 + 1 * row 1 + row 3.
    ExpectRow(matrix, 3, 1.0f, -1.0f, 3.0f);
    StopControl(control);
}

TEST_F(GrannyModelResTest, KindNumberIsTheDigitsAfterTheFirstUnderscore) {
    struct Case {
        const char* path;
        int kind;
    };
    // The first underscore of the whole path counts, folders included: in "3dmob_bone" it is
    // followed by a letter, so the 1 of "1_move" is never reached and the result is 0. At most
    // four digits are read, so 12345 gives 1234, and a minus sign is not a digit.
    const Case cases[] = {
        {"model\\3dmob\\guildflag90_1.gr2", 1},
        {"model\\3dmob_bone\\1_move.gr2", 0},
        {"model\\3dmob\\a_12345.gr2", 1234},
        {"model\\3dmob\\a_7x_9.gr2", 7},
        {"model\\3dmob\\a_.gr2", 0},
        {"model\\3dmob\\a_-3.gr2", 0},
        {"model\\3dmob\\golem_2.gr2", 2},
        {"a_b\\c_42.gr2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starting at -1 shows that a result of 0 was really written.
        int kind = -1;
        ASSERT_TRUE(ParseGrannyKindNumber(c.path, &kind));
        EXPECT_EQ(kind, c.kind);
    }
    int kind = 5;
    // Without any underscore there is no number at all, which is a failure and not kind 0.
    EXPECT_FALSE(ParseGrannyKindNumber("model\\3dmob\\plain.gr2", &kind));

    // Through a load: the resource's own path.
    WriteModel("guildflag90_1.gr2", TwoBoneBar());
    WriteModel("plain.gr2", TwoBoneBar());
    C3dGrannyModelRes* flag = Get("guildflag90_1.gr2");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetKindNumber(), 1);
    // A resource of its own, loaded directly, shows the return value of Load. The file is sound,
    // so only its name can be the reason for the refusal.
    C3dGrannyModelRes plain;
    EXPECT_FALSE(plain.Load("model\\3dmob\\plain.gr2"));
    EXPECT_TRUE(env.Boxes().Boxes().empty()); // refused without a message
}

TEST_F(GrannyModelResTest, DamagedOrMissingFilesAreRefusedWithTheirMessage) {
    std::string truncated = skm::Write(TwoBoneBar());
    // A single missing byte has to be enough for a refusal.
    truncated.resize(truncated.size() - 1);
    skm::File badIndex = TwoBoneBar();
    // The mesh has three vertices, so 2 is the highest index allowed.
    badIndex.meshes[0].indices[1] = 9;
    skm::File noModel = TwoBoneBar();
    noModel.models.clear();
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The messages tell the stages apart: no file, bytes that cannot be read as a model file, and
    // a readable file whose contents do not hold together. The empty text of the first case means
    // that no file is written.
    const Case cases[] = {
        {"missing_1.gr2", "", "Cannot find File : model\\3dmob\\missing_1.gr2"},
        {"cut_1.gr2", truncated, "Unable to load file .gr2 (C3dGrannyModelRes :: Load)"},
        {"noise_1.gr2", std::string(64, 'x'), "Unable to load file .gr2 (C3dGrannyModelRes :: Load)"},
        {"index_1.gr2", skm::Write(badIndex), "Unable to access file data .gr2"},
        {"empty_1.gr2", skm::Write(noModel), "Unable to access file data .gr2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.Boxes().Clear();
        if (!c.bytes.empty()) {
            env.WriteData(std::string("model/3dmob/") + c.name, c.bytes);
        }
        EXPECT_EQ(Get(c.name), nullptr);
        // One box exactly: a failure must not be reported again by a later stage of the load.
        ASSERT_EQ(env.Boxes().Boxes().size(), 1u);
        EXPECT_EQ(env.Boxes().Boxes()[0].text, c.message);
        EXPECT_EQ(env.Boxes().Boxes()[0].caption, "Error");
    }
}

TEST_F(GrannyModelResTest, MeshesOverTenThousandTrianglesAreReportedButLoad) {
    // The pair stands on both sides of the limit: exactly 10000 triangles still pass in silence.
    for (int triangles : {10000, 10001}) {
        SCOPED_TRACE(triangles);
        skm::File file = TwoBoneBar();
        skm::Mesh big = testsupport::RigidTriangle("big", "root");
        big.indices.clear();
        for (int t = 0; t < triangles; ++t) {
            // Every triangle uses the same three vertices, so only the index list grows, to 30003
            // entries for 10001 triangles, and the vertex count stays at 3.
            big.indices.insert(big.indices.end(), {0, 1, 2});
        }
        // The group carries a triangle count of its own and has to be renewed together with the
        // indices.
        big.groups = {{0, 0, static_cast<std::uint32_t>(triangles)}};
        file.meshes.push_back(big);
        file.models[0].meshes = {0, 1};
        // The name differs in each pass, so the resource manager cannot answer with the model of
        // the pass before. The "_1" is needed too, since a name without an underscore is refused.
        const std::string name = "big" + std::to_string(triangles) + "_1.gr2";
        WriteModel(name, file);
        env.Boxes().Clear();
        C3dGrannyModelRes* res = Get(name.c_str());
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(res->GetTriangleCount(1), triangles);
        if (triangles > C3dGrannyModelRes::kTriangleWarningLimit) {
            ASSERT_EQ(env.Boxes().Boxes().size(), 1u);
            EXPECT_EQ(env.Boxes().Boxes()[0].text, "too many vertex granny model!");
        } else {
            EXPECT_TRUE(env.Boxes().Boxes().empty());
        }
    }
}

TEST_F(GrannyModelResTest, AMeshWithoutAMatchingDeformerIsReportedAndGivesNoVertices) {
    skm::File file = TwoBoneBar();
    file.meshes[0].vertexType = 2; // weighted positions without normals
    WriteModel("bare_1.gr2", file);
    C3dGrannyModelRes* res = Get("bare_1.gr2");
    ASSERT_NE(res, nullptr);
    ASSERT_EQ(env.Boxes().Boxes().size(), 1u);
    EXPECT_EQ(env.Boxes().Boxes()[0].text, "Granny didn't find a matching deformer for the vertex format used by mesh");
    // The buffer is set, so the missing vertices below come from the missing deformer and not from
    // a missing place to write to.
    std::vector<granny_pnt332_vertex> buffer(3);
    res->SetDeformBuffer(buffer.data());
    CTexture* texture = nullptr;
    const WORD* indices = nullptr;
    int triangles = 0;
    C3dMatrix matrix;
    EXPECT_EQ(res->GetMeshData(0, &texture, &indices, &triangles, &matrix, nullptr), nullptr);
    EXPECT_NE(indices, nullptr);
    EXPECT_EQ(triangles, 1);
}

TEST_F(GrannyModelResTest, PlayAnimationReusesAGivenControlAndFindsNothingOutsideTheBank) {
    WriteModel("bar_3.gr2", TwoBoneBar());
    WriteModel("far_1234.gr2", TwoBoneBar());
    WriteBendAnimation(3, "move");
    C3dGrannyModelRes* res = Get("bar_3.gr2");
    ASSERT_NE(res, nullptr);
    Instance body(res);
    granny_control* control = res->PlayAnimation(1, body.instance, nullptr, 1);
    ASSERT_NE(control, nullptr);
    EXPECT_NEAR(GrannyGetControlDurationLeft(control), 1.0f, 1e-6f); // played once
    // Switched off here, so that the active state checked below must come from PlayAnimation.
    GrannySetControlActive(control, false);
    // No file was written for action 4 of row 3, and still the given control comes back active.
    // With a control in hand the call does not depend on the bank having an animation.
    EXPECT_EQ(res->PlayAnimation(4, body.instance, control, 0), control);
    EXPECT_TRUE(GrannyControlIsActive(control));
    EXPECT_EQ(res->PlayAnimation(2, body.instance, nullptr, 0), nullptr); // no such file
    // Action 12 is past the columns the bank loads on demand.
    EXPECT_EQ(res->PlayAnimation(12, body.instance, nullptr, 0), nullptr);
    StopControl(control);

    C3dGrannyModelRes* far = Get("far_1234.gr2");
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->GetKindNumber(), 1234);
    Instance other(far);
    // Kind 1234 is a valid number for a model but lies beyond the 100 rows of the bank, so the
    // look-up finds nothing and no box appears.
    EXPECT_EQ(far->PlayAnimation(1, other.instance, nullptr, 0), nullptr);
    EXPECT_TRUE(env.Boxes().Boxes().empty());
}

TEST_F(GrannyModelResTest, APartModelFollowsTheBodySkeletonAfterRebinding) {
    WriteModel("bar_3.gr2", TwoBoneBar());
    WriteBendAnimation(3, "move");
    // The part has a skeleton of its own with one bone; its meshes name the body's tip.
    skm::File part;
    part.skeletons.push_back({"part", {}});
    part.skeletons[0].bones.resize(1);
    part.skeletons[0].bones[0].name = "stem";
    skm::Mesh hood = testsupport::TwoBoneBarMesh();
    hood.name = "hood";
    // The only bone the mesh names is missing from the part's own skeleton, whose single bone is
    // "stem". The name can be resolved only against the body.
    hood.bones = {"tip"};
    for (skm::Vertex& v : hood.vertices) {
        // The weights are moved completely to the first bone of the mesh, keeping their sum at
        // 255. The second bone index is set to 0 because the mesh now lists a single bone and an
        // index of 1 would point past it.
        v.weights[0] = 255;
        v.weights[1] = 0;
        v.bones[1] = 0;
    }
    part.meshes.push_back(hood);
    part.meshes.push_back(testsupport::RigidTriangle("clasp", "tip"));
    part.models.push_back({"part", 0, {0, 1}});
    WriteModel("hood_3.gr2", part);

    C3dGrannyModelRes* body = Get("bar_3.gr2");
    C3dGrannyModelRes* hoodRes = Get("hood_3.gr2");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(hoodRes, nullptr);
    Instance bodyInstance(body);
    granny_control* control = body->PlayAnimation(1, bodyInstance.instance, nullptr, 1);
    const granny_world_pose* pose = body->SamplePose(1.0f, bodyInstance.instance);
    // From here on the bone names of the part's meshes stand for bones of the body, where the tip
    // is bone 1. The meshes then need a pose of the body, which is why it is passed to the calls
    // below.
    hoodRes->RebindMeshesTo(body);

    std::vector<granny_pnt332_vertex> buffer(3);
    hoodRes->SetDeformBuffer(buffer.data());
    CTexture* texture = nullptr;
    const WORD* indices = nullptr;
    int triangles = 0;
    C3dMatrix matrix;
    const granny_pnt332_vertex* v = hoodRes->GetMeshData(0, &texture, &indices, &triangles, &matrix, pose);
    ASSERT_EQ(v, buffer.data());
    // Measured from the tip's rest place (1, 0, 0) this vertex lies at (-1, 0, 0). The quarter
    // turn makes that (0, -1, 0), and the tip's new place (1, 0, 3) is added.
    ExpectPoint(v[0].Position, 1.0f, -1.0f, 3.0f); // (0, 0, 0) carried by the tip
    ExpectPoint(v[2].Position, 1.0f, 1.0f, 3.0f);
    hoodRes->GetMeshData(1, &texture, &indices, &triangles, &matrix, pose);
    ExpectRow(matrix, 3, 1.0f, -1.0f, 3.0f);

    // The part's own pose has one bone: the body's bone 1 is not in it, so nothing is deformed.
    EXPECT_EQ(hoodRes->GetMeshData(0, &texture, &indices, &triangles, &matrix, nullptr), nullptr);
    // The rigid mesh gets the identity when its bone is not in the pose, while the skinned mesh
    // above gets no vertices at all.
    hoodRes->GetMeshData(1, &texture, &indices, &triangles, &matrix, nullptr);
    EXPECT_TRUE(matrix.IsIdentity());
    StopControl(control);
}

TEST_F(GrannyModelResTest, ResetFreesEverythingAndALoadCanFollow) {
    WriteModel("bar_3.gr2", TwoBoneBar());
    skm::File two = TwoBoneBar();
    two.meshes.push_back(testsupport::RigidTriangle("cap", "tip"));
    two.models[0].meshes = {0, 1};
    WriteModel("cap_4.gr2", two);
    C3dGrannyModelRes res;
    ASSERT_TRUE(res.Load("model\\3dmob\\bar_3.gr2"));
    // The second load follows without a Reset in between. Two meshes and kind 4 show that it
    // replaced the first model instead of adding to it, which would have made three meshes.
    ASSERT_TRUE(res.Load("model\\3dmob\\cap_4.gr2"));
    EXPECT_EQ(res.GetMeshCount(), 2);
    EXPECT_EQ(res.GetKindNumber(), 4);
    res.Reset();
    EXPECT_EQ(res.GetMeshCount(), 0);
    EXPECT_EQ(res.GetFirstModel(), nullptr);
    // After Reset there is no model left to sample, so even a null instance must give null and not
    // be followed.
    EXPECT_EQ(res.SamplePose(0.0f, nullptr), nullptr);
    EXPECT_EQ(res.GetTriangleCount(0), 0);
}

class GrannyScreenRectTest : public GrannyModelResTest {
protected:
    void SetUp() override {
        // The code under test reads the global renderer. It is put aside here and put back in
        // TearDown, because the one that replaces it is a member and goes away with the fixture.
        m_previous = g_renderer;
        m_renderer.SetScreenSize(800, 600);
        g_renderer = &m_renderer;
        WriteModel("bar_3.gr2", TwoBoneBar());
        m_res = Get("bar_3.gr2");
        ASSERT_NE(m_res, nullptr);
        // The two radii differ clearly, so that the height of a rectangle shows which of them was
        // used.
        m_res->SetRadius(10.0f);
        m_res->SetSideRadius(30.0f);
        // With an identity view the z given to Rect is the depth itself.
        m_view.MakeIdentity();
    }
    void TearDown() override { g_renderer = m_previous; }

    // Places the model at (x, y, z). The eye only sets how steeply the model is looked at: its
    // height divided by its length gives k, from 0 at the side to 1 straight above. It does not
    // shift the rectangle.
    bool Rect(float x, float y, float z, const C3dVector& eye, C3dScreenRect* rect) {
        C3dMatrix world;
        world.MakeTranslation(x, y, z);
        return m_res->GetScreenRect(rect, m_view, world, eye);
    }

    // 300 / tan(7.5 degrees) / 100: the scale of a unit at depth 100 on an 800 x 600 screen.
    static constexpr float kScale = 300.0f / 0.1316525f / 100.0f;
    // sqrt(10 * 10 / 2) and sqrt(30 * 30 / 2).
    static constexpr float kHalf10 = 7.0710678f;
    static constexpr float kHalf30 = 21.213203f;

    CRenderer m_renderer;
    CRenderer* m_previous = nullptr;
    C3dGrannyModelRes* m_res = nullptr;
    C3dMatrix m_view;
};

TEST_F(GrannyScreenRectTest, SeenFromTheSideTheSideRadiusSetsTheHeight) {
    C3dScreenRect rect{};
    EXPECT_TRUE(Rect(0.0f, 0.0f, 100.0f, C3dVector{0.0f, 0.0f, -100.0f}, &rect));
    EXPECT_NEAR(rect.rhw, 0.01f, 1e-7f);
    // In numbers, kScale is about 22.79, so the rectangle reaches 161 pixels to either side of
    // 400, from 239 to 561. The height uses the side radius: 483 pixels up and down from 300, from
    // -183 to 783. Top and bottom are off screen, yet the result is true because left and right
    // are on it.
    EXPECT_NEAR(rect.left, 400.0f - kHalf10 * kScale, 1e-2f);
    EXPECT_NEAR(rect.right, 400.0f + kHalf10 * kScale, 1e-2f);
    EXPECT_NEAR(rect.top, 300.0f - kHalf30 * kScale, 1e-2f);
    EXPECT_NEAR(rect.bottom, 300.0f + kHalf30 * kScale, 1e-2f);
}

TEST_F(GrannyScreenRectTest, SeenFromStraightAboveTheRadiusSetsTheHeight) {
    C3dScreenRect rect{};
    EXPECT_TRUE(Rect(0.0f, 0.0f, 100.0f, C3dVector{0.0f, 100.0f, 0.0f}, &rect));
    EXPECT_NEAR(rect.top, 300.0f - kHalf10 * kScale, 1e-2f);
    EXPECT_NEAR(rect.bottom, 300.0f + kHalf10 * kScale, 1e-2f);
    // Half way up (45 degrees): k = sqrt(0.5), r = 30 - 20 k.
    const float r = 30.0f - 20.0f * std::sqrt(0.5f);
    // Here k is about 0.707, so r is about 15.86, between the two radii. Its half size of 11.21
    // times kScale gives 255.5 pixels, and the bottom edge lies near 555.5.
    EXPECT_TRUE(Rect(0.0f, 0.0f, 100.0f, C3dVector{0.0f, 100.0f, 100.0f}, &rect));
    EXPECT_NEAR(rect.bottom, 300.0f + std::sqrt(r * r * 0.5f) * kScale, 1e-2f);
}

TEST_F(GrannyScreenRectTest, OnlyARectangleWithAllFourEdgesOffScreenIsHidden) {
    C3dScreenRect rect{};
    // Far to the right, seen from the side: left and right beyond 800, top above 0, bottom below 600.
    EXPECT_FALSE(Rect(1000.0f, 0.0f, 100.0f, C3dVector{0.0f, 0.0f, -100.0f}, &rect));
    // The centre lies at about 400 + 1000 * 22.79 = 23187, and the side radius pushes top and
    // bottom past the screen as well, so no edge is left inside.
    EXPECT_GT(rect.left, 800.0f);
    EXPECT_LT(rect.top, 0.0f);
    EXPECT_GT(rect.bottom, 600.0f);
    // Left of the screen with top and bottom on it: still counts as on screen.
    EXPECT_TRUE(Rect(-1000.0f, 0.0f, 100.0f, C3dVector{0.0f, 100.0f, 0.0f}, &rect));
    // The whole rectangle lies left of the screen, but seen from above it runs only from about 139
    // to 461 in height. These two edges are within 0 to 600 and keep the result true, so true does
    // not promise that anything is visible.
    EXPECT_LT(rect.right, 0.0f);
    // Far above and to the left: nothing lies on screen.
    EXPECT_FALSE(Rect(-1000.0f, -1000.0f, 100.0f, C3dVector{0.0f, 100.0f, 0.0f}, &rect));
    // Behind the eye at depth 0: the edges are not numbers and count as off screen.
    EXPECT_FALSE(Rect(0.0f, 0.0f, 0.0f, C3dVector{0.0f, 100.0f, 0.0f}, &rect));
}

TEST_F(GrannyScreenRectTest, WithoutARendererNothingIsOnScreen) {
    g_renderer = nullptr;
    // The ones make sure that the 0 read below was written by the call: even without a renderer
    // the rectangle is not left with its old values.
    C3dScreenRect rect{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_FALSE(Rect(0.0f, 0.0f, 100.0f, C3dVector{0.0f, 0.0f, -100.0f}, &rect));
    EXPECT_EQ(rect.right, 0.0f);
}

} // namespace
