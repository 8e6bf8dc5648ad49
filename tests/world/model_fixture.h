// Models for the model, node and quadtree tests: small model files written by our
// writer, loaded through the resource manager and placed as the world places them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <vector>

#include "graphics/formats/3d_attr.h"
#include "graphics/formats/3d_model_res.h"
#include "graphics/formats/3d_world_res.h"
#include "graphics/formats/gnd_res.h"
#include "support/rsm_writer.h"
#include "world/3d_model.h"
#include "world/ground_fixture.h"

class CGameMode;

namespace worldtest {

// Runs the body inside a game mode that the mode manager runs as the current mode, on
// the map given with the player's start cell given (testmap's middle by default).
void RunInGameMode(const std::function<void(CGameMode&)>& body, const char* worldName = "testmap.rsw", int startX = 40,
                   int startY = 40);

// A square of side `size` on the x-z plane (y 0): two single-sided faces, texture index
// 0, every texture vertex of colour `texColor`; one node "square" with texture
// "model\\square.bmp".
testsupport::RsmFile SquareRsm(float size, std::uint32_t texColor = 0, std::int32_t shading = 1);

// testmap loaded as a map is: the world file, the attribute grid (5 units a cell), the
// ground with its attribute grid, light grid and water, and every model of the map lit
// with the map light.
struct TestmapScene {
    C3dWorldRes world;
    CGndRes gnd;
    C3dAttr attr;
    std::unique_ptr<C3dGround15> ground;
    std::vector<std::unique_ptr<C3dModel>> models;
    C3dVector lightDir{0.0f, 1.0f, 0.0f};
    C3dVector diffuse{1.0f, 1.0f, 1.0f};
    C3dVector ambient{0.0f, 0.0f, 0.0f};

    // The files must be in the data folder. False when one of them does not load.
    bool Load();
    std::vector<C3dModel*> ModelPointers() const;
    C3dModel* Find(const char* name) const;
};

class ModelTest : public GroundTest {
protected:
    // The recording device (640 x 480) and the square's texture.
    void SetUp() override;

    // Writes every file of testmap into the data folder.
    void WriteTestmap();
    // Writes the model under "model\" and loads it through the resource manager.
    C3dModelRes* LoadModel(const testsupport::RsmFile& file);
    // A model of the resource at a place, lit with the light.
    std::unique_ptr<C3dModel> Place(C3dModelRes* res, const C3dVector& position = {0.0f, 0.0f, 0.0f},
                                    const C3dVector& rotation = {0.0f, 0.0f, 0.0f},
                                    const C3dVector& scale = {1.0f, 1.0f, 1.0f}, const Light& light = {});

private:
    int m_modelCount = 0;
};

} // namespace worldtest
