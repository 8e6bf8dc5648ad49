// The sprites above actors (by kind, emotions, misses), the windows above actors, and the
// effects of used items.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/3d_granny_game_actor.h"
#include "actors/game_actor.h"
#include "actors/msg_effect.h"
#include "actors/npc.h"
#include "actors/player.h"
#include "effects/skill/tes_effect.h"
#include "foundation/lua_host.h"
#include "game_mode_fixture.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/item_use_effects.h"
#include "modes/game/sprite_effect_kinds.h"
#include "state/game_state.h"
#include "support/recording_effect.h"
#include "ui/controls/ui_emblem_wnd.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

using gamemodetest::GameModeTest;

// 이팩트\ and 몬스터\ in code page 949.
const std::string kFx = "\xC0\xCC\xC6\xD1\xC6\xAE\\";
const std::string kMon = "\xB8\xF3\xBD\xBA\xC5\xCD\\";

// A row holds the kind asked for and what GetSpriteEffectKind must give back. Several kinds may
// share one sheet: 2, 36, 41 and 67 all use the emotion files and differ in effect kind and action
// index, so both numbers are checked. Kinds 15, 53, 60, 66, 68 and -1 end in the default row, msg
// with 0 and 0, so a gap in the numbering or a negative kind still gives file names.
TEST(SpriteEffectKinds, RowsGiveSheetActionEffectKindAndAction) {
    const struct {
        int kind;
        std::string sprite;
        std::string action;
        int effectKind;
        int actionIndex;
    } cases[] = {
        {0, kFx + "elite.spr", kFx + "elite.act", 2, 0},
        {2, kFx + "emotion.spr", kFx + "emotion.act", 4, 8},
        {13, kFx + "msg.spr", kFx + "msg.act", 17, 3},
        // 손수레1 and the baby cart's act 베이비손수레1
        {16,
         kFx + "\xBC\xD5\xBC\xF6\xB7\xB9"
               "1.spr",
         kFx + "\xBC\xD5\xBC\xF6\xB7\xB9"
               "1.act",
         3, 0},
        {26,
         kFx + "\xBC\xD5\xBC\xF6\xB7\xB9"
               "1.spr",
         kFx + "\xBA\xA3\xC0\xCC\xBA\xF1\xBC\xD5\xBC\xF6\xB7\xB9"
               "1.act",
         3, 0},
        {22, kFx + "bluemsg.spr", kFx + "msg.act", 25, 2},
        {31, "cursors.spr", "cursors.act", 26, 10},
        // 워그 with the baby warg's act 베이비워그
        {42, kMon + "\xBF\xF6\xB1\xD7.spr", kMon + "\xBA\xA3\xC0\xCC\xBA\xF1\xBF\xF6\xB1\xD7.act", 31, 0},
        {36, kFx + "emotion.spr", kFx + "emotion.act", 28, 80},
        {41, kFx + "emotion.spr", kFx + "emotion.act", 30, 85},
        {67, kFx + "emotion.spr", kFx + "emotion.act", 37, 5},
        // the default row
        {15, kFx + "msg.spr", kFx + "msg.act", 0, 0},
        {53, kFx + "msg.spr", kFx + "msg.act", 0, 0},
        {60, kFx + "msg.spr", kFx + "msg.act", 0, 0},
        {66, kFx + "msg.spr", kFx + "msg.act", 0, 0},
        {68, kFx + "msg.spr", kFx + "msg.act", 0, 0},
        {-1, kFx + "msg.spr", kFx + "msg.act", 0, 0},
    };
    // EXPECT lets the loop run on after a mismatch, and the streamed kind tells which row failed.
    for (const auto& c : cases) {
        const SSpriteEffectKind row = GetSpriteEffectKind(c.kind);
        EXPECT_EQ(row.sprite, c.sprite) << c.kind;
        EXPECT_EQ(row.action, c.action) << c.kind;
        EXPECT_EQ(row.effectKind, c.effectKind) << c.kind;
        EXPECT_EQ(row.actionIndex, c.actionIndex) << c.kind;
    }
}

// The rows sit on both sides of the table's edges: 12041 has effect 593 while its neighbour 12040
// has no row, and 100148 has a pair of effects while 100151 has none. A found row may still have
// main effect 0, as 522 has a sound alone and 12218 only its two skill effects.
TEST(ItemUseEffects, RowsGiveEffectsSoundsAndSkillEffects) {
    const struct {
        int item;
        // When this is false the remaining columns are not compared.
        bool found;
        int mainEffect;
        int secondEffect;
        const char* sound;
        int skillA;
        int skillB;
    } cases[] = {
        {501, true, 204, 0, nullptr, 0, 0},
        {12041, true, 593, 0, nullptr, 0, 0},
        {12202, true, 593, 0, nullptr, 0, 0},
        {12250, true, 593, 0, nullptr, 0, 0},
        {12040, false, 0, 0, nullptr, 0, 0},
        {522, true, 0, 0, "_heal_effect.wav", 0, 0},
        {554, true, 491, 0, "_heal_effect.wav", 0, 0},
        {12030, true, 578, 0, nullptr, 0, 0},
        {14550, true, 686, 0, nullptr, 0, 0},
        {684, true, 220, 0, nullptr, 261, 0},
        {12218, true, 0, 0, nullptr, 375, 440},
        {100148, true, 1597, 1598, nullptr, 0, 0},
        {100151, false, 0, 0, nullptr, 0, 0},
        {12326, true, 709, 0, "effect\\pokjuk_jap.wav", 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh result for each row, so values from the item before cannot pass for this one's.
        SItemUseEffect use;
        ASSERT_EQ(FindItemUseEffect(c.item, &use), c.found) << c.item;
        if (!c.found) {
            continue;
        }
        EXPECT_EQ(use.mainEffect, c.mainEffect) << c.item;
        EXPECT_EQ(use.secondEffect, c.secondEffect) << c.item;
        // Null is turned into an empty text on both sides, because EXPECT_EQ on two char pointers
        // would compare addresses and a std::string must not be built from null. A missing sound
        // and an empty one therefore count as equal here.
        EXPECT_EQ(use.sound != nullptr ? std::string(use.sound) : "", c.sound != nullptr ? c.sound : "") << c.item;
        EXPECT_EQ(use.skillEffects[0], c.skillA) << c.item;
        EXPECT_EQ(use.skillEffects[1], c.skillB) << c.item;
    }
}

// Counts the entries with this id in the actor's own list, so a replaced effect gives 1 and a
// stacked one gives 2.
int CountEffects(const CAbleToMakeEffect& actor, int effectId) {
    return static_cast<int>(std::count_if(actor.m_effects.begin(), actor.m_effects.end(),
                                          [effectId](const CTesEffect* e) { return e->m_effectId == effectId; }));
}

// An actor that keeps its effects whatever it is told.
class StubbornActor : public CGameActor {
public:
    // The removal request stops here and never reaches CGameActor, so the effect stays in
    // m_effects. Other messages pass through unchanged, which lets effects still start on this
    // actor.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override {
        if (message == AM_REMOVE_EFFECT) {
            ++refused;
            return 0;
        }
        return CGameActor::SendMsg(sender, message, a1, a2, a3, a4);
    }
    // Number of removal requests turned down; it shows how often the caller tried.
    int refused = 0;
};

// Gives the tests a message table in which row i reads "M" and i. The text of a chat line then
// names the message number that was looked up: message 1249 shows as "M1249".
class SpriteEffects : public GameModeTest {
protected:
    void SetUp() override {
        GameModeTest::SetUp();
        std::string table;
        // The bound is inclusive because M1796 is the highest message these tests expect.
        for (int i = 0; i <= 1796; ++i) {
            table += "M" + std::to_string(i) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
        g_windowMgr.m_chatLines.clear();
    }
    void TearDown() override {
        // The script host is a local of the test that sets it and is gone by now. Clearing the
        // pointer here also covers a test that an ASSERT ended before its own reset.
        g_gameState.m_luaState = nullptr;
        g_windowMgr.m_chatLines.clear();
        GameModeTest::TearDown();
    }

    // Keeps the order of the world's object list, so back() is the sprite added last. The pointers
    // still belong to the world's list and must not be deleted by the caller.
    static std::vector<CMsgEffect*> Sprites(CGameMode& mode) {
        std::vector<CMsgEffect*> sprites;
        for (CGameObject* object : mode.GetWorld()->objects) {
            if (auto* sprite = dynamic_cast<CMsgEffect*>(object)) {
                sprites.push_back(sprite);
            }
        }
        return sprites;
    }
};

// The effect kind and action are those of the kind table, with 15 and 70 both taking the default 0
// and 0. The last argument must arrive unchanged in m_drawEnabled, so 41 is made with 0 and the
// others with 1.
TEST_F(SpriteEffects, AKindSpriteJoinsTheWorldWithItsOwnerKindFlagAndAction) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        const C3dVector at{1.0f, 2.0f, 3.0f};
        const struct {
            int kind, flag, effectKind, action;
        } cases[] = {{36, 1, 28, 80}, {41, 0, 30, 85}, {15, 1, 0, 0}, {70, 1, 0, 0}};
        for (const auto& c : cases) {
            CMsgEffect* sprite = mode.MakeMsgEffectByKind(c.kind, &at, 900, c.flag);
            ASSERT_NE(sprite, nullptr) << c.kind;
            EXPECT_EQ(Sprites(mode).back(), sprite) << "appended to the world";
            EXPECT_EQ(sprite->m_ownerId, 900);
            EXPECT_EQ(sprite->m_kind, c.effectKind) << c.kind;
            EXPECT_EQ(sprite->m_baseAction, c.action) << c.kind;
            EXPECT_EQ(sprite->m_drawEnabled, c.flag) << c.kind;
        }
    });
    // This mode was never entered and so has no world to put a sprite into; the call must answer
    // null.
    CGameMode none;
    const C3dVector at{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(none.MakeMsgEffectByKind(2, &at, 1, 1), nullptr) << "no world, no sprite";
}

// An actor shown an emotion (AM_EMOTION) gets its bubble from the game mode.
TEST_F(SpriteEffects, TheEmotionActionComesFromTheScriptAndMinusOneShowsActionZero) {
    CLuaHost lua;
    lua.Open();
    // Adding 100 makes the script's answer easy to tell from the emotion number itself: emotion 5
    // gives action 105. Emotion 7 answers -1, for which the bubble must show action 0.
    m_env.WriteFile("emotions.lua", "function GetEmotionAction(e) if e == 7 then return -1 end return e + 100 end\n");
    ASSERT_TRUE(lua.LoadScript("emotions", false, true));
    g_gameState.m_luaState = &lua;
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.GetWorld()->CreatePlayer();
        CPlayer* player = mode.GetPlayer();
        ASSERT_NE(player, nullptr);
        // Sends the emotion and returns the newest text attached to the player, or null when there
        // is none, so a bubble that was not made fails an ASSERT_NE instead of being read.
        auto emote = [player](int emotion) -> CMsgEffect* {
            player->SendMsg(nullptr, AM_EMOTION, emotion, 0, 0, 0);
            return player->GetAttachedTexts().empty() ? nullptr : player->GetAttachedTexts().back();
        };
        CMsgEffect* answered = emote(5);
        ASSERT_NE(answered, nullptr);
        EXPECT_EQ(answered->m_baseAction, 105);
        EXPECT_EQ(answered->m_kind, 1);
        CMsgEffect* minusOne = emote(7);
        // A different pointer shows that the second emotion made its own sprite and did not just
        // change the first one.
        ASSERT_NE(minusOne, answered);
        EXPECT_EQ(minusOne->m_baseAction, 0);
        // Emotion 34 gives kind 37 where the ordinary one gave kind 1, and the actor also holds it
        // in SLOT_EMOTION.
        CMsgEffect* lasting = emote(34);
        ASSERT_NE(lasting, minusOne);
        EXPECT_EQ(lasting->m_kind, 37) << "the lasting emotion";
        EXPECT_EQ(player->GetSlot(SLOT_EMOTION), lasting);
        // With no script host there is nobody to answer, and emotion 5, which gave 105 before, now
        // falls back to action 0.
        g_gameState.m_luaState = nullptr;
        EXPECT_EQ(emote(5)->m_baseAction, 0) << "no answer: action 0";

        const C3dVector at{0.0f, 0.0f, 0.0f};
        // The number passed in is not the kind that comes out: 31 gives m_kind 13, while the
        // colour is taken over as it is.
        CMsgEffect* miss = mode.MakeMsgEffect(&at, 0xFF00FF00, 31);
        EXPECT_EQ(miss->m_kind, 13);
        EXPECT_EQ(miss->m_color, 0xFF00FF00u);
    });
}

TEST_F(SpriteEffects, UsedItemsLaunchTheirEffectsOnTheActorAndReplaceTheOldOne) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        CGameActor* actor = AddActor(mode, 600, 0.0f, 0.0f);
        g_windowMgr.DeleteWindow(WID_NEWCHATWND); // lines would wait for the chat window
        // Item 12208 has a chat line when the player uses it. Used by actor 600 it must leave the
        // chat empty, which the last check of this test relies on.
        mode.ShowItemUseEffect(12208, 600);
        mode.ShowItemUseEffect(554, 600);
        EXPECT_EQ(CountEffects(*actor, 491), 1);
        mode.ShowItemUseEffect(554, 600);
        EXPECT_EQ(CountEffects(*actor, 491), 1) << "the first 491 went before the second started";

        // One item may start two skill effects, 375 and 440, and neither may push out the other.
        mode.ShowItemUseEffect(12218, 600);
        EXPECT_EQ(CountEffects(*actor, 375), 1);
        EXPECT_EQ(CountEffects(*actor, 440), 1);
        mode.ShowItemUseEffect(100150, 600);
        EXPECT_EQ(CountEffects(*actor, 1595), 1);
        EXPECT_EQ(CountEffects(*actor, 1596), 1) << "and the second effect";

        // Taken after all the launches above, so the two calls below must add nothing: 12040 has
        // no row, and actor 601 does not exist.
        const std::size_t effects = actor->m_effects.size();
        mode.ShowItemUseEffect(12040, 600);
        mode.ShowItemUseEffect(554, 601);
        EXPECT_EQ(actor->m_effects.size(), effects) << "no row, or no such actor";
        EXPECT_TRUE(g_windowMgr.m_chatLines.empty()) << "lines are for the player's own items";
    });
}

TEST_F(SpriteEffects, AnActorThatKeepsItsEffectEndsTheRemovalLoop) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // Built by hand because AddActor picks the class itself. It has to be put into the world's
        // object and actor lists here, or id 610 would not stand for an actor of this world.
        auto* actor = new StubbornActor;
        actor->m_id = 610;
        mode.GetWorld()->objects.push_back(actor);
        mode.GetWorld()->actors.push_back(actor);
        // The first use finds no 491 to remove and adds one. The second asks once for its removal,
        // sees that it is still there, gives up and adds its own, which makes two. A loop that
        // waited for the last 491 to go would never end with this actor.
        mode.ShowItemUseEffect(554, 610);
        mode.ShowItemUseEffect(554, 610);
        EXPECT_EQ(actor->refused, 1) << "one refused removal, then the loop ends";
        EXPECT_EQ(CountEffects(*actor, 491), 2);
    });
}

TEST_F(SpriteEffects, ParticleEffectsOfItemsAreOwnedByTheTarget) {
    // Effect 593 is replaced by a recording one while this object lives, so the launch can be read
    // back.
    testsupport::ScopedRecordingEffects particles({593});
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        CGameActor* actor = AddActor(mode, 620, 4.0f, 5.0f);
        mode.ShowItemUseEffect(12041, 620);
        const auto& launches = testsupport::RecordingEffect::Launched();
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches.back()->m_type, 593);
        EXPECT_EQ(launches.back()->m_ownerId, 620);
        // The actor is named as owner only; the target id stays 0.
        EXPECT_EQ(launches.back()->m_targetId, 0);
        EXPECT_EQ(launches.back()->m_param, -1);
        // The actor stands at x 4, yet the launch carries x 0: the effect is tied to the actor by
        // the owner id and not by a position.
        EXPECT_FLOAT_EQ(launches.back()->m_pos.x, 0.0f);
        EXPECT_EQ(CountEffects(*actor, 593), 0) << "no skill effect as well";
    });
}

TEST_F(SpriteEffects, ThePlayersOwnItemsShowTheirLineEvenWithoutAnEffect) {
    // Id 2000 now counts as the player's own, which decides whether a used item writes a line.
    g_gameState.m_accountId = 2000;
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_windowMgr.DeleteWindow(WID_NEWCHATWND); // the lines wait for the chat window
        mode.ShowItemUseEffect(12208, 2000);
        EXPECT_TRUE(g_windowMgr.m_chatLines.empty()) << "no player actor: nothing";
        mode.GetWorld()->CreatePlayer();
        CPlayer* player = mode.GetWorld()->player;
        player->m_id = 2000;
        // Item 12563 picks its line by job: 4054 and 4112 give M1796, 4113 gives M1795. The other
        // items are tried with job 0 only.
        const struct {
            int item;
            int job;
            const char* line;
        } cases[] = {{12208, 0, "M1249"},    {12312, 0, "M1386"},    {14532, 0, "M1384"},   {14533, 0, "M1385"},
                     {12563, 4054, "M1796"}, {12563, 4112, "M1796"}, {12563, 4113, "M1795"}};
        for (const auto& c : cases) {
            player->SetJob(c.job);
            // Each case starts from an empty chat, so the size check below counts the lines of
            // this one use.
            g_windowMgr.m_chatLines.clear();
            mode.ShowItemUseEffect(c.item, 2000);
            // Has to stop the test on failure, since entry 0 is read next.
            ASSERT_EQ(g_windowMgr.m_chatLines.size(), 1u) << c.item << " " << c.job;
            EXPECT_EQ(g_windowMgr.m_chatLines[0].text, c.line);
            EXPECT_EQ(g_windowMgr.m_chatLines[0].colour, 0xFFFF00u);
        }
        // Item 554 has an effect, and id 2000 must lead to the player object even though the test
        // never adds it as an ordinary actor.
        mode.ShowItemUseEffect(554, 2000);
        EXPECT_EQ(CountEffects(*player, 491), 1) << "the player is the target of its own id";
    });
}

// Emblem and word windows above actors.
class ActorWindows : public GameModeTest {
protected:
    void TearDown() override {
        // The admin list is global and would otherwise change which windows the next test's actors
        // get.
        g_clientInfo.AdminAids.clear();
        GameModeTest::TearDown();
    }
};

// The same calls are made twice, first with the own account 2000 outside the admin list and then
// inside it. Only the hidden actor's result may change; the actor that is itself an admin gets no
// emblem either time.
TEST_F(ActorWindows, HiddenActorsShowWindowsOnlyToAdminsAndAdminActorsToNobody) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        CGameActor* hidden = AddActor(mode, 700, 0.0f, 0.0f);
        CGameActor* admin = AddActor(mode, 701, 0.0f, 0.0f);
        CGameActor* plain = AddActor(mode, 702, 0.0f, 0.0f);
        // This bit is what makes the actor count as hidden.
        hidden->m_effectState = 0x2;
        g_clientInfo.AdminAids = {701};
        g_gameState.m_accountId = 2000;

        mode.MakeEmblemWnd(hidden, 9, 3);
        mode.MakeWordDisplayWnd(hidden);
        mode.MakeEmblemWnd(admin, 9, 3);
        mode.MakeEmblemWnd(plain, 0, 3);
        EXPECT_EQ(hidden->m_emblemWnd, nullptr);
        EXPECT_EQ(hidden->m_wordDisplayWnd, nullptr);
        EXPECT_EQ(admin->m_emblemWnd, nullptr);
        EXPECT_EQ(plain->m_emblemWnd, nullptr) << "guild 0";

        mode.MakeEmblemWnd(plain, 9, 3);
        auto* emblem = dynamic_cast<UIEmblemWnd*>(plain->m_emblemWnd);
        ASSERT_NE(emblem, nullptr);
        EXPECT_EQ(emblem->GetActorId(), 702);
        EXPECT_TRUE(g_windowMgr.IsInZList(emblem));
        // Another guild and emblem must not create a second window; the actor keeps the pointer it
        // has.
        mode.MakeEmblemWnd(plain, 10, 1);
        EXPECT_EQ(plain->m_emblemWnd, emblem) << "one emblem window per actor";

        // Now the player is an admin too, while 701 stays one.
        g_clientInfo.AdminAids = {701, 2000};
        mode.MakeEmblemWnd(hidden, 9, 3);
        mode.MakeWordDisplayWnd(hidden);
        mode.MakeEmblemWnd(admin, 9, 3);
        EXPECT_NE(hidden->m_emblemWnd, nullptr) << "an admin sees hidden actors' windows";
        ASSERT_NE(hidden->m_wordDisplayWnd, nullptr);
        EXPECT_EQ(static_cast<UIWordDisplayWnd*>(hidden->m_wordDisplayWnd)->GetActorId(), 700);
        EXPECT_EQ(admin->m_emblemWnd, nullptr) << "nobody sees an admin actor's emblem";
    });
}

// A model name is recognised by ".gr2" anywhere in it, so job 2 with a further ".bak" still gives
// a C3dGrannyGameActor. Job 3, a name without it, and job 4, an empty name, give a CNpc.
TEST_F(GameModeTest, NewNpcMakesAModelActorForAnyModelName) {
    // The job names are global; the copy is put back at the end.
    std::vector<std::string> saved = g_gameState.m_jobNames;
    g_gameState.m_jobNames.assign(10, "");
    g_gameState.m_jobNames[1] = "duskling.gr2";
    g_gameState.m_jobNames[2] = "models\\brightling.gr2.bak";
    g_gameState.m_jobNames[3] = "jellop";
    const struct {
        int job;
        bool model;
    } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        CGameActor* actor = CGameMode::NewNpc(c.job);
        ASSERT_NE(actor, nullptr);
        // Both casts are checked so that an actor can pass as one of the two classes but not as
        // both.
        EXPECT_EQ(dynamic_cast<C3dGrannyGameActor*>(actor) != nullptr, c.model) << c.job;
        EXPECT_EQ(dynamic_cast<CNpc*>(actor) != nullptr, !c.model) << c.job;
        // NewNpc adds the actor to no world here, so the caller has to free it.
        delete actor;
    }
    g_gameState.m_jobNames = saved;
}

} // namespace
