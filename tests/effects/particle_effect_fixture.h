// Particle effects launched through the effect manager in a running game mode: the
// manager made for each test, launch helpers and writers for the small sprites the
// sprite effects hold.
#pragma once

#include <string>

#include "effects/effect_fixture.h"
#include "effects/particles/effect_mgr.h"

namespace fxtest {

class ParticleEffectTest : public EffectTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The effect the manager launched, as the class expected (null otherwise).
    template <class T>
    static T* Launch(int owner, int type, const C3dVector& at = C3dVector{0.0f, 0.0f, 0.0f}, int target = 0,
                     int param = -1) {
        return dynamic_cast<T*>(CEffectMgr::GetInstance()->LaunchEffect(owner, type, at.x, at.y, at.z, target, param));
    }
    // A sprite of one 2 x 2 image and its action file with `actions` actions of `motions`
    // motions each; the game path names the ".spr" file, the ".act" file goes beside it.
    void WriteSpriteFiles(const std::string& sprPath, int motions, int actions = 1);
};

} // namespace fxtest
