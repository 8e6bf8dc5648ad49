/*
 * Runs the effect manager on a recording device for the length of each test, with its lifetime
 * nested inside the base fixture's, and builds one-image sprite files for the effects to load.
 */
#include "effects/particle_effect_fixture.h"

#include <vector>

#include "sprite_writer.h"

namespace fxtest {

void ParticleEffectTest::SetUp() {
    EffectTest::SetUp();
    StartRecording();
    ASSERT_TRUE(CEffectMgr::CreateInstance());
}

void ParticleEffectTest::TearDown() {
    CEffectMgr::DestroyInstance();
    EffectTest::TearDown();
}

void ParticleEffectTest::WriteSpriteFiles(const std::string& sprPath, int motions, int actions) {
    CSprWriter spr;
    RawPalette palette{};
    // Entries take four bytes, so byte 4 is the first of index 1, the index used by all four
    // pixels.
    palette[4] = 0xFF;
    spr.SetPalette(palette);
    spr.AddPaletteImage(2, 2, std::vector<BYTE>(4, 1));
    CActWriterMotion motion;
    CActClip clip;
    clip.spriteType = 0;
    clip.spriteIndex = 0;
    motion.clips.push_back(CActWriterClip{clip, 0, 0});
    CActWriterFile act;
    act.actions.resize(static_cast<std::size_t>(actions));
    for (auto& action : act.actions) {
        action.assign(static_cast<std::size_t>(motions), motion);
    }
    // The path must end in a four-character extension, cut here because WriteSprite appends its
    // own.
    WriteSprite(sprPath.substr(0, sprPath.size() - 4), spr, act);
}

} // namespace fxtest
