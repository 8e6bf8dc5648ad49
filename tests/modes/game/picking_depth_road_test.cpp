// Which of two overlapping actors the pointer picks: a player character drawn over a
// monster on the same cell. The drawn frame fills the pick tree with the actors' own
// records, whose depth bonus follows the game mode's two picking flags (Shift held, a
// friendly skill aimed): with them equal the monster is picked, with them different the
// player character, so the press acts on the one the click can reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/player.h"
#include "foundation/res_mgr.h"
#include "modes/game/game_mode.h"
#include "mouse_world_fixture.h"
#include "net/tes_connection.h"
#include "platform/win32/path_map.h"
#include "sprite_writer.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "world/actor_pick_node.h"
#include "world/world.h"

namespace {

using gamemodetest::PlayerRequest;
using gamemodetest::RecordingPlayer;

constexpr int kOtherPlayerId = 2100005;
constexpr int kMonsterId = 9001;
constexpr int kMonsterJob = 1002;
constexpr int kHealSkill = 28;

class PickingDepthRoad : public gamemodetest::MouseWorldTest {
protected:
    void SetUp() override {
        MouseWorldTest::SetUp();
        // One 8 x 8 image for every action and direction of both actors.
        CSprWriter sprite;
        RawPalette palette{};
        palette[4] = 255;
        sprite.SetPalette(palette);
        sprite.AddPaletteImage(8, 8, std::vector<BYTE>(64, 1));
        CActWriterFile act;
        for (int action = 0; action < 104; ++action) {
            CActWriterMotion motion;
            CActWriterClip clip;
            clip.clip.spriteIndex = 0;
            clip.imageWidth = 8;
            clip.imageHeight = 8;
            motion.clips.push_back(clip);
            act.actions.push_back({motion});
            act.delays.push_back(4.0f);
        }
        m_env.WriteData("sprite\\figure.spr", sprite.Write());
        m_env.WriteData("sprite\\figure.act", WriteAct(act));
        platform::ClearPathCache();
        CResMgr::GetInstance().UnloadAll();
    }

    // An actor of the job standing on the cell, drawn with the small figure.
    CGameActor* Place(CGameMode& mode, int id, int job) {
        float x = 0.0f;
        float z = 0.0f;
        mode.CellToWorld(44, 42, &x, &z);
        CGameActor* actor = AddActor(mode, id, x, z);
        actor->m_pos.y = mode.GetWorld()->GetHeightAt(actor->m_pos);
        actor->SetJob(job);
        actor->SetSprite("figure.spr");
        actor->SetAction("figure.act");
        return actor;
    }

    // A point where the drawn frame's pick tree holds one of the two actors.
    static bool PointOnFigures(POINT* at) {
        for (int y = 0; y < 480; y += 2) {
            for (int x = 0; x < 640; x += 2) {
                const PickingInfo* pick = g_actorPickNode.Pick(static_cast<float>(x), static_cast<float>(y));
                if (pick != nullptr && (pick->id == kOtherPlayerId || pick->id == kMonsterId)) {
                    *at = POINT{x, y};
                    return true;
                }
            }
        }
        return false;
    }

    // The server grants the heal and the game aims it at an actor at once.
    void AimHeal(CGameMode& mode) {
        std::vector<BYTE> grant =
            testsupport::PacketBuilder(0x147).U16(kHealSkill).U32(1).I16(3).I16(13).I16(9).Fixed("", 24).U8(0).Build();
        GetConnection().Unreceive(static_cast<int>(grant.size()), grant.data());
        Frame(mode);
    }
};

TEST_F(PickingDepthRoad, ShiftOrAnAimedFriendlySkillPicksThePlayerCharacterOverTheMonster) {
    const struct {
        const char* what;
        bool shift;
        bool heal;
        int target;
    } cases[] = {
        {"nothing held", false, false, kMonsterId},
        {"Shift held", true, false, kOtherPlayerId},
        {"the heal aimed", false, true, kOtherPlayerId},
        {"the heal aimed with Shift held", true, true, kMonsterId},
    };
    for (const auto& c : cases) {
        Run([&](CGameMode& mode) {
            RecordingPlayer* player = AddPlayer(mode, 40, 40);
            Place(mode, kMonsterId, kMonsterJob);
            Place(mode, kOtherPlayerId, 1);
            UseDrawnPicks();
            Frame(mode);
            POINT at{};
            ASSERT_TRUE(PointOnFigures(&at)) << c.what << ": both are drawn and pickable";
            if (c.heal) {
                AimHeal(mode);
                ASSERT_EQ(mode.m_skillTargetSkillId, kHealSkill) << c.what;
            }
            if (c.shift) {
                Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
            }
            Move(at.x, at.y);
            Frame(mode);
            Frame(mode);
            Button(SDL_BUTTON_LEFT, true, at.x, at.y);
            Frame(mode);
            Button(SDL_BUTTON_LEFT, false, at.x, at.y);
            Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
            Frame(mode);
            const int request = c.heal ? static_cast<int>(AM_USE_SKILL_ON_ACTOR) : static_cast<int>(AM_ATTACK_ACTOR);
            const std::vector<PlayerRequest> sent = player->Of(request);
            ASSERT_EQ(sent.size(), 1u) << c.what;
            EXPECT_EQ(sent[0].a1, c.target) << c.what;
        });
    }
}

} // namespace
