/*
 * Checks the particle pools behind the four factories: a freed particle goes back to the pool of
 * its kind and is handed out again, oldest first, reset to its defaults. Dirty and ExpectClean
 * work as a pair, the first spoiling the members and the second demanding the defaults, for
 * recycled and new particles alike. The other tests cover double frees, a second creation or pool
 * setup, and calls made while no manager exists. Tests that look for recycling compare addresses,
 * so the order of frees and requests in them matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ez2str_particle.h"
#include "effects/particles/multi_tex_particle.h"
#include "effects/particles/particle.h"
#include "effects/particles/sprite_particle.h"
#include "graphics/texture.h"
#include "support/client_env.h"

namespace {

// Every test gets its own manager with empty pools, so free counts start from 0 and refused frees
// do not carry over.
class Pools : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CEffectMemoryMgr::CreateInstance()); }
    void TearDown() override { CEffectMemoryMgr::DestroyInstance(); }

    // Dereferences without a check, so it may be called only while the manager exists; the test
    // that destroys it uses GetInstance instead.
    CEffectMemoryMgr& Mgr() { return *CEffectMemoryMgr::GetInstance(); }

    testsupport::ClientEnv m_env;
};

const C3dVector kOrigin{0.0f, 0.0f, 0.0f};

// One factory per kind, typed as the base.
struct KindCase {
    const char* name;
    // Both the index into GetPools() and the value the factory must leave in m_kind.
    int kind;
    // Returning the base pointer lets factories of different particle classes share one table and
    // one loop.
    std::function<CParticle*(const C3dVector&, int)> make;
};

const KindCase kKinds[] = {
    {"quad", 0, [](const C3dVector& p, int f) { return NewParticle(p, f); }},
    {"sprite", 1, [](const C3dVector& p, int f) { return NewSpriteParticle(p, f); }},
    {"str", 2, [](const C3dVector& p, int f) { return NewStrParticle(p, f); }},
    {"multitex", 3, [](const C3dVector& p, int f) { return NewMultiTexParticle(p, f); }},
};

// Everything an effect may leave on a particle.
void Dirty(CParticle& p) {
    // Just a non-null address to be cleared later; nothing here dereferences it as a texture.
    CTexture* someTexture = reinterpret_cast<CTexture*>(&p);
    p.m_data[2] = 7;
    p.m_reserved = 3;
    p.m_texture = someTexture;
    p.m_size = 4.0f;
    p.m_velocity = C3dVector{1.0f, 2.0f, 3.0f};
    p.SetColor(1, 2, 3);
    p.m_alpha = 9;
    // Written as a float and checked through the integer member: 1.5f has non-zero bits, so a slot
    // that was not cleared shows up.
    p.m_work[29].f = 1.5f;
    p.m_speed = 2.0f;
    p.m_rotation = 45.0f;
    p.m_aux.i = 5;
    p.m_life = -1.0f;
    p.m_offset = C3dVector{4.0f, 4.0f, 4.0f};
    p.m_vec2 = C3dVector{5.0f, 5.0f, 5.0f};
    p.m_age = 99;
    p.m_flags = 0x200;
    p.m_matrix2.MakeScale(2.0f, 2.0f, 2.0f);
    p.m_transform.MakeTranslation(1.0f, 1.0f, 1.0f);
    // The default corners are not zero, so zeros are what spoils them.
    for (CScreenVertex& corner : p.m_corners) {
        corner.x = corner.y = corner.z = 0.0f;
    }
    p.m_cornerVec[1] = C3dVector{1.0f, 1.0f, 1.0f};
    p.m_srcBlend = 1;
    p.m_destBlend = 1;
    p.m_depthBias = 0.5f;
    p.m_renderHook = nullptr;
}

// Leaves out the kind, position and render flags, which depend on the factory call; callers check
// those themselves. A member added to the reset should be added to Dirty as well, or a recycled
// particle would pass without having been changed.
void ExpectClean(const CParticle& p) {
    EXPECT_EQ(p.m_data[2], 0);
    EXPECT_EQ(p.m_reserved, 0);
    EXPECT_EQ(p.m_texture, nullptr);
    EXPECT_EQ(p.m_size, 1.0f);
    EXPECT_EQ(p.m_velocity.x, 0.0f) << "cleared too, not left to the previous user";
    EXPECT_EQ(p.m_vec2.y, 0.0f);
    EXPECT_EQ(p.m_work[29].i, 0);
    EXPECT_TRUE(p.m_matrix2.IsIdentity());
    EXPECT_EQ(p.m_red, 255);
    EXPECT_EQ(p.m_green, 255);
    EXPECT_EQ(p.m_blue, 255);
    EXPECT_EQ(p.m_alpha, 255);
    EXPECT_EQ(p.m_speed, 0.0f);
    EXPECT_EQ(p.m_rotation, 0.0f);
    EXPECT_EQ(p.m_aux.i, 0);
    EXPECT_EQ(p.m_life, 0.0f);
    EXPECT_EQ(p.m_offset.x, 0.0f);
    EXPECT_EQ(p.m_age, 0);
    EXPECT_EQ(p.m_flags, 0u);
    EXPECT_TRUE(p.m_transform.IsIdentity());
    // The corners run in rows: (-1, 1), (1, 1), (-1, -1), (1, -1).
    const float x[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
    const float y[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.m_corners[i].x, x[i]) << i;
        EXPECT_EQ(p.m_corners[i].y, y[i]) << i;
        EXPECT_EQ(p.m_corners[i].z, 1.0f) << i;
        EXPECT_EQ(p.m_corners[i].specular, 0xFF000000u) << i;
    }
    EXPECT_EQ(p.m_cornerVec[1].x, 0.0f);
    EXPECT_EQ(p.m_srcBlend, 5);
    EXPECT_EQ(p.m_destBlend, 2);
    EXPECT_EQ(p.m_depthBias, 0.0f);
    EXPECT_TRUE(static_cast<bool>(p.m_renderHook)) << "the default sink again";
}

TEST_F(Pools, AnEmptyPoolMakesNewParticlesAndFreedOnesComeBackOldestFirst) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        CParticle* a = c.make(kOrigin, 1);
        CParticle* b = c.make(kOrigin, 1);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->m_kind, c.kind);
        EXPECT_EQ(Mgr().GetPools()[c.kind]->GetFreeCount(), 0u) << "made, not taken from the free list";
        FreeParticle(a);
        FreeParticle(b);
        EXPECT_EQ(Mgr().GetPools()[c.kind]->GetFreeCount(), 2u);
        EXPECT_EQ(c.make(kOrigin, 1), a);
        EXPECT_EQ(c.make(kOrigin, 1), b);
        EXPECT_EQ(Mgr().GetPools()[c.kind]->GetFreeCount(), 0u);
        // Freed in the opposite order this time, so the result must follow the order of the frees
        // and not the addresses or the order of creation.
        FreeParticle(b);
        FreeParticle(a);
        EXPECT_EQ(c.make(kOrigin, 1), b);
        EXPECT_EQ(c.make(kOrigin, 1), a);
        FreeParticle(a);
        FreeParticle(b);
    }
}

// Traces one queue through growth. Particles 0 to 9 are freed and 0 to 4 taken again, leaving 5 to
// 9. Then 10 to 39 go in, followed by 0 to 4, so 40 are waiting and must come out as 5 to 39 and
// then 0 to 4.
TEST_F(Pools, OrderHoldsWhileTheFreeListGrowsPastItsFirstRoom) {
    std::vector<CParticle*> out;
    for (int i = 0; i < 40; ++i) {
        out.push_back(NewParticle(kOrigin, 0));
    }
    // Take a few back out before the rest goes in, so the ring wraps.
    for (int i = 0; i < 10; ++i) {
        FreeParticle(out[i]);
    }
    for (int i = 0; i < 5; ++i) {
        // Taking from the front while five remain moves the start of the queue away from the start
        // of its storage, which a plain fill would never do.
        EXPECT_EQ(NewParticle(kOrigin, 0), out[i]);
    }
    for (int i = 10; i < 40; ++i) {
        FreeParticle(out[i]);
    }
    for (int i = 0; i < 5; ++i) {
        FreeParticle(out[i]);
    }
    std::vector<CParticle*> expected;
    for (int i = 5; i < 40; ++i) {
        expected.push_back(out[i]);
    }
    for (int i = 0; i < 5; ++i) {
        expected.push_back(out[i]);
    }
    for (CParticle* p : expected) {
        EXPECT_EQ(NewParticle(kOrigin, 0), p);
    }
    for (CParticle* p : out) {
        FreeParticle(p);
    }
}

TEST_F(Pools, ARecycledParticleIsCleanButCarriesTheNewKindPositionAndFlags) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        CParticle* p = c.make(C3dVector{1.0f, 2.0f, 3.0f}, 5);
        Dirty(*p);
        FreeParticle(p);
        // Position and flags differ from the first request, so values left from the earlier use
        // cannot pass for the new ones.
        CParticle* again = c.make(C3dVector{-4.0f, 5.0f, -6.0f}, 0x101);
        // Stops the case if another particle came back, as a newly made one would say nothing
        // about the reset.
        ASSERT_EQ(again, p);
        ExpectClean(*again);
        EXPECT_EQ(again->m_kind, c.kind);
        EXPECT_EQ(again->m_pos.x, -4.0f);
        EXPECT_EQ(again->m_pos.y, 5.0f);
        EXPECT_EQ(again->m_pos.z, -6.0f);
        EXPECT_EQ(again->m_renderFlags, 0x101);
        FreeParticle(again);
    }
}

TEST_F(Pools, EachSubclassResetsItsOwnMembers) {
    CSpriteParticle* sprite = NewSpriteParticle(kOrigin, 0);
    sprite->m_spriteVec[1] = 3.0f;
    sprite->m_spinStep = 2.0f;
    sprite->m_frameDelay = 4.0f;
    sprite->m_delayStep = 6.0f;
    sprite->m_action = 3;
    sprite->m_motion = 5;
    sprite->m_endMode = CSpriteParticle::END_HOLD;
    FreeParticle(sprite);
    // The pool holds only this one free particle, so the same address must return; the old pointer
    // can then be used to read the members after the reset.
    ASSERT_EQ(NewSpriteParticle(kOrigin, 0), sprite);
    EXPECT_EQ(sprite->m_spriteVec[1], 0.0f);
    EXPECT_EQ(sprite->m_spinStep, 0.0f);
    EXPECT_EQ(sprite->m_frameDelay, 0.0f);
    EXPECT_EQ(sprite->m_delayStep, 6.0f) << "the one member the reset leaves";
    EXPECT_EQ(sprite->m_action, 0);
    EXPECT_EQ(sprite->m_motion, 0);
    EXPECT_EQ(sprite->m_endMode, CSpriteParticle::END_LOOP);

    CEZ2STRParticle* str = NewStrParticle(kOrigin, 0);
    str->m_finishedLayers = 2;
    str->m_strFrame = 40;
    str->m_loop = 1;
    str->m_keyCursor[7] = -1;
    str->m_strName = "kept.str";
    FreeParticle(str);
    ASSERT_EQ(NewStrParticle(kOrigin, 0), str);
    EXPECT_EQ(str->m_res, nullptr);
    EXPECT_EQ(str->m_finishedLayers, 0);
    EXPECT_EQ(str->m_strFrame, 0);
    EXPECT_EQ(str->m_loop, 0);
    EXPECT_EQ(str->m_keyCursor[7], 0);
    // Unlike the members above, the name survives recycling, so it cannot tell whether a resource
    // is loaded; m_res is null at this point.
    EXPECT_EQ(str->m_strName, "kept.str") << "the names stay until the next load";

    CMultiTexParticle* multi = NewMultiTexParticle(kOrigin, 0);
    multi->m_tex0 = reinterpret_cast<CTexture*>(multi);
    multi->m_tex1 = reinterpret_cast<CTexture*>(multi);
    multi->m_scrollU = 0.25f;
    multi->m_scrollV = 0.5f;
    FreeParticle(multi);
    ASSERT_EQ(NewMultiTexParticle(kOrigin, 0), multi);
    EXPECT_EQ(multi->m_tex0, nullptr);
    EXPECT_EQ(multi->m_tex1, nullptr);
    EXPECT_EQ(multi->m_scrollU, 0.0f);
    EXPECT_EQ(multi->m_scrollV, 0.0f);

    FreeParticle(sprite);
    FreeParticle(str);
    FreeParticle(multi);
}

// The second free must leave the count at 1 and raise the refusals to 1. The next request then
// gets a and the one after it a different particle. Once handed out again, a may be freed
// normally: the count reaches 2 and the refusals stay at 1.
TEST_F(Pools, AParticleFreedTwiceIsRefusedAndNeverHandedOutTwice) {
    CParticle* a = NewParticle(kOrigin, 0);
    FreeParticle(a);
    FreeParticle(a);
    EXPECT_EQ(Mgr().GetPools()[0]->GetFreeCount(), 1u);
    EXPECT_EQ(Mgr().GetRefusedFrees(), 1);
    CParticle* first = NewParticle(kOrigin, 0);
    CParticle* second = NewParticle(kOrigin, 0);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a) << "a second effect would otherwise share the particle";
    FreeParticle(first);
    FreeParticle(second);
    EXPECT_EQ(Mgr().GetRefusedFrees(), 1);
    EXPECT_EQ(Mgr().GetPools()[0]->GetFreeCount(), 2u);
}

TEST_F(Pools, ASecondCreationFailsAndKeepsTheFirstManager) {
    CEffectMemoryMgr* first = CEffectMemoryMgr::GetInstance();
    CParticle* kept = NewParticle(kOrigin, 0);
    // Leaves one particle in the pool, so the count of 1 at the end shows that the failed creation
    // did not rebuild the pools.
    FreeParticle(kept);
    EXPECT_FALSE(CEffectMemoryMgr::CreateInstance());
    EXPECT_EQ(CEffectMemoryMgr::GetInstance(), first);
    EXPECT_TRUE(first->IsReady());
    EXPECT_EQ(Mgr().GetPools()[0]->GetFreeCount(), 1u);
}

TEST_F(Pools, WithoutTheManagerFactoriesGiveNullAndDestroyingAgainDoesNothing) {
    // Still in use when the manager goes, so it is not in a free list at that time.
    CParticle* held = NewSpriteParticle(kOrigin, 0);
    CEffectMemoryMgr::DestroyInstance();
    EXPECT_EQ(CEffectMemoryMgr::GetInstance(), nullptr);
    CEffectMemoryMgr::DestroyInstance();
    EXPECT_EQ(CEffectMemoryMgr::GetInstance(), nullptr);
    for (const KindCase& c : kKinds) {
        EXPECT_EQ(c.make(kOrigin, 0), nullptr) << c.name;
    }
    FreeParticle(held); // nowhere to go: left to its holder
    // FreeParticle had no pool to return it to, so the test still owns it.
    delete held;
    // Shows that a manager can be created again after being destroyed, and that the factories work
    // with the new one.
    ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    CParticle* fresh = NewParticle(kOrigin, 0);
    EXPECT_NE(fresh, nullptr);
    FreeParticle(fresh);
}

TEST_F(Pools, SettingUpThePoolsAgainFailsTheOrderCheckWithItsBox) {
    // Creating the manager in SetUp has already set up the pools, so this is the second setup: it
    // returns false and reports through one message box, which the test environment records.
    EXPECT_FALSE(Mgr().InitPools());
    ASSERT_EQ(m_env.Boxes().Boxes().size(), 1u);
    EXPECT_EQ(m_env.Boxes().Boxes()[0].caption, "CEffectMemoryMgr error");
    EXPECT_EQ(m_env.Boxes().Boxes()[0].text, "Input sequence is incorrect.");
    // The pools made before stay and still work.
    CParticle* p = NewMultiTexParticle(kOrigin, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_kind, 3);
    FreeParticle(p);
    EXPECT_EQ(Mgr().GetPools()[3]->GetFreeCount(), 1u);
}

// Holds newly constructed particles to the same defaults as recycled ones, so an effect cannot
// tell which of the two it was given.
TEST_F(Pools, ANewPoolParticleStartsFromTheDefaults) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        CParticle* p = c.make(C3dVector{7.0f, 8.0f, 9.0f}, 13);
        ExpectClean(*p);
        EXPECT_EQ(p->m_pos.y, 8.0f);
        EXPECT_EQ(p->m_renderFlags, 13);
        FreeParticle(p);
    }
}

} // namespace
