// Pictures of the three drawn particle kinds on the OpenGL device, held against PNG
// fixtures under tests/fixtures/effects/: a billboard quad, a sprite particle and a
// layer of an effect animation.
#include <gtest/gtest.h>

#include <cstring>

#include "effects/particle_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ez2str_particle.h"
#include "effects/particles/particle.h"
#include "effects/particles/sprite_particle.h"
#include "graphics/3d_device.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/golden_image.h"
#include "world/view.h"

namespace {

using namespace testsupport;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr GoldenOptions kTolerance{3, 20, false};

// An 8 x 8 image: the left half orange, the right half blue, a white top row; shows
// orientation and mirroring.
std::vector<DWORD> Marked(int width, int height) {
    std::vector<DWORD> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(y == 0 ? 0xFFFFFFFF : (x < width / 2 ? 0xFFFF8000 : 0xFF2040FF));
        }
    }
    return pixels;
}

// Each body clears the target, queues one particle and calls Matches before freeing it. That order
// matters: the frame lists hold pointers to primitives inside the particle, and they are read when
// the frame is drawn.
class ParticlePictures : public fxtest::ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        StartDrawing(kWidth, kHeight);
    }

    void WriteMarked(const std::string& gamePath) {
        m_env.WriteData("texture\\" + gamePath, WriteBmp24(8, 8, Marked(8, 8)));
    }

    ::testing::AssertionResult Matches(const char* fixture) {
        // Rendering a particle merely queues it; this call turns the queue into the pixels that
        // are then compared.
        EXPECT_TRUE(g_renderer->DrawFrame());
        return SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(),
                                    std::string(TESSARAN_FIXTURE_DIR "/effects/") + fixture, kTolerance);
    }
};

TEST_F(ParticlePictures, ABillboardQuad) {
    WriteMarked("effect\\marked.bmp");
    RunInGame([&](CGameMode&) {
        g_3dDevice.ClearTarget(0xFF000000);
        CParticle* p = NewParticle(C3dVector{-6.0f, 0.0f, 0.0f}, 1);
        p->SetTexture("effect\\marked.bmp");
        // The corners lie at -1 and 1, so the scale gives a quad 16 units wide and 12 high,
        // centred on the particle's position.
        p->m_transform.MakeScale(8.0f, 6.0f, 1.0f);
        p->m_destBlend = 6;
        // World y grows downwards: the top corners take the image's bottom row.
        p->RenderQuad(0, 1.0f, 0.0f, 0.0f, 1.0f, 0, 1);
        EXPECT_TRUE(Matches("billboard_quad.png"));
        FreeParticle(p);
    });
}

TEST_F(ParticlePictures, ASpriteParticle) {
    CSprWriter spr;
    // With four bytes to an entry, byte 4 is the first component of index 1 and byte 9 (2 x 4 + 1)
    // the second component of index 2.
    RawPalette palette{};
    palette[4] = 0xFF; // index 1 red
    palette[9] = 0xFF; // index 2 green
    spr.SetPalette(palette);
    std::vector<BYTE> indices;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Eight red columns against sixteen green ones: the uneven split shows which end is
            // left once the sprite is rotated.
            indices.push_back(x < 8 ? 1 : 2);
        }
    }
    spr.AddPaletteImage(24, 12, indices);
    spr.Add32BitImage(8, 8, Marked(8, 8));
    CActWriterFile act;
    CActWriterMotion motion;
    CActClip body;
    body.spriteIndex = 0;
    CActClip mark;
    mark.spriteIndex = 0;
    // The index counts within a sprite type, so index 0 of type 1 is the 32-bit image although it
    // was added second.
    mark.spriteType = 1;
    // The image's halves differ in colour, so a lost mirror flag would show as orange and blue
    // changing sides.
    mark.mirror = 1;
    mark.y = -14;
    motion.clips = {CActWriterClip{body, 0, 0}, CActWriterClip{mark, 0, 0}};
    act.actions = {{motion}};
    WriteSprite("pic", spr, act);
    RunInGame([&](CGameMode&) {
        g_3dDevice.ClearTarget(0xFF000000);
        CSpriteParticle* p = NewSpriteParticle(C3dVector{0.0f, 0.0f, 0.0f}, 1);
        p->SetSprite("pic.spr");
        p->SetAction("pic.act");
        p->m_size = 4.0f;
        p->m_rotation = 20.0f;
        p->m_endMode = CSpriteParticle::END_FROZEN;
        p->Render();
        EXPECT_TRUE(Matches("sprite_particle.png"));
        FreeParticle(p);
    });
}

TEST_F(ParticlePictures, AnAnimationLayer) {
    // The layer names plain "ring.bmp" while the file goes to effect\pic: the image is looked up
    // in the folder of the animation itself.
    WriteMarked("effect\\pic\\ring.bmp");
    StrKey key;
    key.frame = 0;
    // Corner offsets around the key's position, going round the quad rather than row by row as a
    // particle's corners do; the result is 80 wide and 48 high.
    const float x[4] = {-40.0f, 40.0f, 40.0f, -40.0f};
    const float y[4] = {-24.0f, -24.0f, 24.0f, 24.0f};
    std::memcpy(key.xOffset, x, sizeof(x));
    std::memcpy(key.yOffset, y, sizeof(y));
    key.x = 300.0f;
    // A full turn is 1024 units, so 64 / 1024 x 360 gives the angle.
    key.angle = 64.0f; // 22.5 degrees
    key.color[3] = 255.0f;
    key.render[0] = 5;
    key.render[1] = 6;
    // The end key equals the first apart from its frame, so any point between frames 0 and 60
    // yields the same pose and the picture does not hang on timing.
    StrKey end = key;
    end.frame = 60;
    testsupport::StrFile file;
    testsupport::StrLayer hidden;
    hidden.textures = {"ring.bmp"};
    hidden.keys = {key, end};
    // An exact copy, so the two layers differ in nothing but their place in the file.
    testsupport::StrLayer shown = hidden;
    file.layers = {hidden, shown};
    WriteStr("pic\\ring.str", file);
    RunInGame([&](CGameMode& mode) {
        g_3dDevice.ClearTarget(0xFF000000);
        CEZ2STRParticle* p = NewStrParticle(C3dVector{0.0f, 0.0f, 0.0f}, 1);
        p->Load("pic\\ring.str");
        // On failure the ASSERT leaves the body here, before an animation that was not advanced
        // can be drawn.
        ASSERT_TRUE(p->Advance(0.0f, 0.0f, 0.0f));
        p->Render(mode.GetView()->viewMatrix);
        EXPECT_TRUE(Matches("str_layer.png"));
        FreeParticle(p);
    });
}

} // namespace
