/*
 * Gives the model tests their material: a game mode that runs a test body, a flat square model,
 * the whole testmap scene and single placed models. A square from SquareRsm goes through
 * LoadModel, which writes and loads it, and then through Place, which turns the resource into a
 * lit model. TestmapScene::Load reads files that WriteTestmap, or the test itself, must have
 * written before.
 */
#include "world/model_fixture.h"

#include <cstring>
#include <string>

#include "app/mode_mgr.h"
#include "foundation/res_mgr.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"

namespace worldtest {

namespace {

// MakeBodyMode is told only the mode type, so the body and the start cell reach the new mode
// through these globals.
std::function<void(CGameMode&)> g_body;
int g_startX = 0;
int g_startY = 0;

class BodyGameMode : public CGameMode {
public:
    BodyGameMode() {
        m_startCellX = g_startX;
        m_startCellY = g_startY;
    }
    int Run() override {
        g_body(*this);
        // The body runs once; Quit then ends the manager's run so that RunInGameMode can return.
        g_modeMgr.Quit();
        return 1;
    }
};

CMode* MakeBodyMode(int type) { return type == MODE_GAME ? new BodyGameMode() : nullptr; }

} // namespace

void RunInGameMode(const std::function<void(CGameMode&)>& body, const char* worldName, int startX, int startY) {
    // The globals must be set before Run, which creates the mode that reads them.
    g_body = body;
    g_startX = startX;
    g_startY = startY;
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(MakeBodyMode);
    g_modeMgr.Run(MODE_GAME, worldName);
    g_modeMgr.Reset();
    // Drops the copied body, whose captures may refer to the test that is about to end.
    g_body = nullptr;
}

testsupport::RsmFile SquareRsm(float size, std::uint32_t texColor, std::int32_t shading) {
    testsupport::RsmFile file;
    file.shading = shading;
    file.textures.push_back("model\\square.bmp");
    file.mainNode = "square";
    testsupport::RsmNode node;
    node.name = "square";
    node.textures.push_back(0);
    node.vertices = {{0.0f, 0.0f, 0.0f}, {size, 0.0f, 0.0f}, {0.0f, 0.0f, size}, {size, 0.0f, size}};
    // Bit 0 of the index selects x and bit 1 selects z, as in the vertex list: corner 2 is (0,
    // size) and gets texture position (0, 1).
    for (int i = 0; i < 4; ++i) {
        node.texVertices.push_back(
            testsupport::RsmTexVertex{texColor, static_cast<float>(i & 1), static_cast<float>(i >> 1)});
    }
    // Both triangles share the edge 1-2 and wind the same way round, so the single-sided faces
    // look to the same side.
    const std::uint16_t corners[2][3] = {{0, 2, 1}, {1, 2, 3}};
    for (const auto& face : corners) {
        testsupport::RsmFace record;
        for (int k = 0; k < 3; ++k) {
            record.vertex[k] = record.texVertex[k] = face[k];
        }
        node.faces.push_back(record);
    }
    file.nodes.push_back(node);
    return file;
}

bool TestmapScene::Load() {
    // The world file comes first because it names the other two; a failure leaves before any
    // ground is built.
    if (!world.Load("testmap.rsw") || !gnd.Load(world.GetGroundName().c_str()) ||
        !attr.Load(world.GetAttrName().c_str())) {
        return false;
    }
    attr.SetCellSize(5);
    lightDir = world.GetLightDir();
    const float* d = world.GetDiffuseCol();
    const float* a = world.GetAmbientCol();
    diffuse = C3dVector{d[0], d[1], d[2]};
    ambient = C3dVector{a[0], a[1], a[2]};
    ground = std::make_unique<C3dGround15>();
    ground->BuildFromGnd(&gnd, lightDir, diffuse, ambient);
    ground->SetAttr(&attr);
    ground->BuildLightGrid();
    // The casts cut off fractions of pitch and speed, so 2.9 would become 2.
    ground->SetWater(world.GetWaterLevel(), world.GetWaterType(), world.GetWaterAnimSpeed(),
                     static_cast<int>(world.GetWavePitch()), static_cast<int>(world.GetWaveSpeed()),
                     world.GetWaveHeight());
    for (const auto& entry : world.GetModels()) {
        // An entry that gives no model is skipped without failing the load, so models can be
        // shorter than the world's list.
        if (auto model = C3dModel::CreateFromEntry(*entry, lightDir, diffuse, ambient)) {
            models.push_back(std::move(model));
        }
    }
    return true;
}

// The scene keeps ownership; the pointers hold only as long as its models do.
std::vector<C3dModel*> TestmapScene::ModelPointers() const {
    std::vector<C3dModel*> pointers;
    for (const auto& model : models) {
        pointers.push_back(model.get());
    }
    return pointers;
}

C3dModel* TestmapScene::Find(const char* name) const {
    for (const auto& model : models) {
        if (std::strcmp(model->name, name) == 0) {
            return model.get();
        }
    }
    return nullptr;
}

void ModelTest::WriteTestmap() {
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        m_env.WriteData(path, bytes);
    }
}

void ModelTest::SetUp() {
    GroundTest::SetUp();
    StartRecording(640, 480);
    WriteTexture("model\\square.bmp", 32, 32, 0xFF808080);
}

C3dModelRes* ModelTest::LoadModel(const testsupport::RsmFile& file) {
    // The counter gives each file of a test its own name, m0.rsm, m1.rsm and so on, so a later
    // model does not replace an earlier one.
    const std::string name = "m" + std::to_string(m_modelCount++) + ".rsm";
    m_env.WriteData("model\\" + name, testsupport::WriteRsm(file));
    C3dModelRes* res = CResMgr::GetInstance().GetAs<C3dModelRes>(name.c_str());
    EXPECT_NE(res, nullptr) << name;
    return res;
}

std::unique_ptr<C3dModel> ModelTest::Place(C3dModelRes* res, const C3dVector& position, const C3dVector& rotation,
                                           const C3dVector& scale, const Light& light) {
    auto model = std::make_unique<C3dModel>();
    model->AddVolumeBoxes(res->GetVolumeBoxes());
    model->SetPosition(position.x, position.y, position.z);
    model->SetRotation(rotation.x, rotation.y, rotation.z);
    model->SetScale(scale.x, scale.y, scale.z);
    model->SetResource(res);
    // Comes last, since it works from the position, rotation, scale and resource set above.
    model->UpdateTransform(light.direction, light.diffuse, light.ambient);
    return model;
}

} // namespace worldtest
