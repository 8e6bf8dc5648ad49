// Effects in a running game mode: the particle fixture's device, generated map and fixed
// camera, plus a test clock that decides how many logic ticks a frame has, a scripted
// random source that fails on a draw it was not given (or one left over), a recording
// message box, an actor on the map to launch effects on, and a text trace of what the
// primitives queued in a frame.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "effects/particle_fixture.h"
#include "graphics/screen_vertex.h"
#include "support/message_box_recorder.h"

class CEffectPrim;
class CGameActor;
class CGameMode;
class CTesEffect;
class CTexture;

namespace fxtest {

// The fixture runs the game's 60 frames a second, so one logic tick is 1000 / 60 = 16 ms.
inline constexpr int kFrameRate = 60;
inline constexpr unsigned kTickMs = 1000 / kFrameRate;

class EffectTest : public ParticleTest {
public:
    // What the last Frame handed to the renderer (its lists as DrawFrame found them),
    // or, after TakeQueued, what is queued now.
    struct DrawnPrim {
        const CScreenVertex* at; // where the record's vertices lived
        std::vector<CScreenVertex> vertices;
        const CTexture* texture;
        int srcBlend;
        int destBlend;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // An actor with the id at (x, 0, z), listed in the world.
    CGameActor& AddActor(CGameMode& mode, int id, float x = 0.0f, float z = 0.0f);
    // Gives the actor a small sprite body, so that the world's frame draws it.
    void GiveBody(CGameActor& actor);
    // One game-mode frame with `ticks` logic ticks (0: a frame that came too early):
    // the mode's own update steps and draws the world.
    void Frame(CGameMode& mode, int ticks);
    // The primitives and effects in the world's list.
    static std::vector<CEffectPrim*> Prims(const CGameMode& mode);
    static std::vector<CTesEffect*> Effects(const CGameMode& mode);
    void TakeQueued();
    // One line per triangle the primitives drew: the primitive id, the record index, the
    // blend factors and the three vertices.
    std::string Trace(const CGameMode& mode) const;
    // Drawn triangles that point into a primitive but outside its records.
    int StrayTriangles(const CGameMode& mode) const;
    // Drawn records whose vertices lie in no primitive.
    std::vector<const DrawnPrim*> DrawnOutsidePrims(const CGameMode& mode) const;

    // The texts of the boxes shown, leaving out missing-file reports of the harness's
    // sparse data folder.
    std::vector<std::string> BoxTexts() const;

    // The random draws the code under test is to make, in order.
    void ScriptRandom(std::vector<int> draws);
    // Draws not taken yet.
    std::size_t RandomLeft() const { return m_draws.size(); }
    // Draws past the scripted ones count up from 0 instead of failing the test (for tests
    // that run many effects at once).
    void AllowUnscriptedDraws() { m_freeDraws = true; }

    std::vector<DrawnPrim> m_drawn;
    testsupport::MessageBoxRecorder m_boxes;
    DWORD m_now = 100000;
    std::deque<int> m_draws;
    int m_unexpectedDraws = 0;
    bool m_freeDraws = false;
    int m_freeDrawCount = 0;
};

} // namespace fxtest
