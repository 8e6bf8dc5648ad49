// Particles in a running game mode: the pools made for each test, the device (recording
// or OpenGL) with its renderer, a small map loaded by the game mode and its camera held
// fixed, and writers for the textures, sprites, actions and animations the particles read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphics/renderer.h"
#include "sprite_writer.h"
#include "support/client_env.h"
#include "support/device_fixture.h"
#include "support/map_generator.h"
#include "support/str_writer.h"

class CGameMode;
class CView;

namespace fxtest {

// The fixed camera: world point (x, y, z) sits at view (x, y, z + kCameraDistance).
constexpr float kCameraDistance = 100.0f;

class ParticleTest : public testsupport::DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The device on the recording backend, or on OpenGL for pictures, with its renderer.
    void StartRecording(int width = 320, int height = 240);
    void StartDrawing(int width, int height);
    // Runs the body while a game mode is current: a 4 x 4 ground (8 x 8 attribute cells)
    // loaded, the camera fixed (longitude and latitude as given) and the frame lists empty.
    void RunInGame(const std::function<void(CGameMode&)>& body, float longitude = 0.0f, float latitude = 0.0f);
    // The same on a map of the test's own, entered by the world file name given (the
    // files are written first; the player starts on the attribute cell given).
    void RunOnMap(const testsupport::MapFiles& map, const std::string& worldName,
                  const std::function<void(CGameMode&)>& body, int startX = 4, int startY = 4);

    // Files under the data folder.
    void WriteTexture(const std::string& gamePath, int width, int height, DWORD color);
    void WriteSprite(const std::string& name, const CSprWriter& spr, const CActWriterFile& act);
    // A sprite of one 2 x 2 image whose act has `actions` actions of `motions` motions, each
    // motion showing that image.
    void WriteTinySprite(const std::string& name, int actions, int motions);
    void WriteStr(const std::string& name, const testsupport::StrFile& file);

    // Everything queued in the frame lists of single-texture records, list by list.
    std::vector<CRenderPrim*> Queued() const;

    testsupport::ClientEnv m_env;
    // Whether the map keeps its effect emitter (tests that count effects leave it out).
    bool m_mapEffectEmitter = true;
};

// Where the fixed camera puts a world point on the screen (x, y) and its rhw.
struct ScreenPoint {
    float x;
    float y;
    float rhw;
};
ScreenPoint Project(float x, float y, float z);

} // namespace fxtest
