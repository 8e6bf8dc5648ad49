// A small player character for the character-renderer tests: body, head, three head-gear
// layers and a robe written by our sprite writers at the paths the sprite-path builder
// makes from recording name tables, a layer-priority table, and a script that answers
// the head-gear priorities and the robe's order; the 3D device with its renderer runs
// on the offscreen OpenGL context.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/lua_host.h"
#include "graphics/formats/act_res.h"
#include "sprite_writer.h"
#include "support/client_env.h"
#include "support/device_fixture.h"
#include "support/fake_sprite_name_tables.h"

struct CRenderPrim;

namespace charactertest {

// Palette indices of the layers' colours.
enum Colour : BYTE { kRed = 1, kGreen = 2, kBlue = 3, kYellow = 4, kWhite = 5, kCyan = 6, kMagenta = 7 };

// One clip given by its image's top-left corner (as the reader leaves it) and size.
CActWriterClip Clip(int image, int left, int top, int width, int height);
CActWriterClip NoClip();

// A motion of clips with one attach point.
CActWriterMotion Motion(std::vector<CActWriterClip> clips, int anchorX, int anchorY, int attribute = 0);

// The figure's parts; each test may change them before Write().
struct Layer {
    std::vector<std::pair<int, int>> images; // sizes of its images, all in the layer's colour
    Colour colour = kRed;
    // Motions of every action (the same for all actions unless `byAction` has one).
    std::vector<CActWriterMotion> motions;
    std::map<int, std::vector<CActWriterMotion>> byAction;
};

class CharacterTest : public testsupport::DeviceTest {
public:
    static constexpr int kActions = 72;
    static constexpr int kJob = 0;
    static constexpr int kSex = 1;
    static constexpr int kHead = 2;
    static constexpr int kAccessory1 = 11;
    static constexpr int kAccessory2 = 12;
    static constexpr int kAccessory3 = 13;
    static constexpr int kRobe = 3;
    static constexpr DWORD kClock = 115200;

protected:
    void SetUp() override;
    void TearDown() override;

    // The default figure: body 16 x 24 with its attach point 20 above its feet, the head
    // 10 x 10 (its clip 1) attached by its bottom, head gear of 8 x 4, 6 x 6 and 12 x 2
    // attached at their origin, a robe of 14 x 20.
    void DefaultFigure();
    // Writes every layer of the job, the base job of `baseJob` when given, the robe and
    // the layer-priority table (body priority 1, head 0 for each action).
    void Write();
    void WriteLayer(const std::string& actPath, const std::string& sprPath, const Layer& layer);
    // The body files of another job.
    void WriteBody(int job, const Layer& layer);

    // Runs `script` on the game state's script host.
    void UseScript(const std::string& script);

    // The on-screen scale of the figure: the focal scale at the camera's distance times
    // the job's sprite scale.
    static float FigureScale();

    testsupport::ClientEnv m_env;
    spritetest::FakeSpriteNameTables m_tables;
    CLuaHost m_lua;
    Layer m_body, m_headLayer, m_gear[3], m_robeLayer;
    // The ids Write() writes the figure for.
    int m_figureJob = kJob;
    int m_figureHead = kHead;
    int m_figureGear[3] = {kAccessory1, kAccessory2, kAccessory3};
    int m_figureRobe = kRobe;
    // The table's priority of layers 0 to 4 (body, head, then the gear layers).
    std::vector<int> m_imfPriorities{1, 0, 2, 3, 4};
};

// A composed primitive as a rectangle, in units of the figure's scale from the anchor.
struct Placed {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
Placed Place(const CRenderPrim* prim, float originX, float originY, float scale);

} // namespace charactertest
