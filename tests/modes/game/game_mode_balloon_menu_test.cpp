// Name balloons (the name-colour rule, monster levels, warp portals, the placement by
// style and at the screen edge) and the right-click actor menu's lines and commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/actor_name_card_holder.h"
#include "actors/pc.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "mouse_world_fixture.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_name_balloon_text.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/general_windows.h"
#include "ui/windows/general/ui_menu_wnd.h"
#include "world/world.h"

namespace {

// Checks name balloons and the right-click actor menu by driving a game mode inside a world with
// chosen actors. The balloon tests call the mode's colour, show and place methods directly, while
// the menu tests send mouse events and run frames, then compare the mode's command list with the
// lines of the menu window. An actor needs a pick box before the mouse can hit it, and a name card
// before its balloon has text. Client info and game state are globals shared by the tests, so
// cases set them before entering the mode and reset them between rounds.
constexpr int kTargetId = 9001;
constexpr RECT kTargetBox{400, 100, 440, 160};

// The entries of the real menu in order: two equal slots each, separators skipped.
std::vector<std::string> EntryTexts(const UIMenuWnd& menu) {
    std::vector<std::string> texts;
    const std::vector<std::string>& slots = menu.GetSlots();
    // The step differs by slot kind: a separator takes one slot, an entry two. For example "A",
    // "A", "-", "B", "B" gives "A" and "B". Stepping by two over a separator would put the walk
    // out of phase and read the second half of later entries.
    for (std::size_t i = 0; i < slots.size();) {
        if (slots[i] == "-") {
            ++i;
            continue;
        }
        texts.push_back(slots[i]);
        i += 2;
    }
    return texts;
}

// Base for both test groups here. Several tests write lists into the global client info, so it is
// reset before the base fixture goes down and nothing carries over to the next test.
class GameModeBalloons : public gamemodetest::MouseWorldTest {
protected:
    void TearDown() override {
        ResetClientInfo();
        MouseWorldTest::TearDown();
    }
    // Stores a card that already counts as resolved, so a test has a name at once without a server
    // answer.
    static void GiveCard(CGameMode& mode, int id, const char* name) {
        CActorNameCard card;
        card.SetName(name);
        card.SetResolved(true);
        mode.GetNameCardHolder().SetNameCard(static_cast<std::uint32_t>(id), card);
    }
};

// Covers the order of the rules: a listed id wins over the job, so id 777 gets 0xFFFF even with
// job 100, which otherwise gives 0xF7B895. The job values sit on range borders: 3998 still has the
// colour of 1002, while 3999 is already white. With red in the low byte, as in a Windows COLORREF,
// 0xFFFF is yellow.
TEST_F(GameModeBalloons, NameColoursFollowTheListsThenTheJob) {
    g_clientInfo.YellowAids = {777};
    const struct {
        int job, id;
        DWORD colour;
    } cases[] = {
        {0, 777, 0xFFFF},     {100, 777, 0xFFFF},  {100, 5, 0xF7B895},  {45, 5, 0xF7B895},
        {1002, 5, 0xC3C3FF},  {3998, 5, 0xC3C3FF}, {3999, 5, 0xFFFFFF}, {20021, 5, 0xC3C3FF},
        {31999, 5, 0xC3C3FF}, {4001, 5, 0xFFFFFF}, {0, 5, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CGameMode::GetNameColor(c.job, c.id), c.colour) << c.job << " " << c.id;
    }
}

TEST_F(GameModeBalloons, AMonsterFarAboveOrBelowThePlayerChangesItsNameColour) {
    // With the player at level 50 the borders are strict: 60 is 10 above and keeps the normal
    // colour, 61 turns 0xFF; 35 is 15 below and keeps it, 34 turns 0x9B9B9B. Level 0 is 50 below
    // yet keeps the normal colour, so it does not count as a low level.
    const struct {
        int level;
        DWORD colour;
    } cases[] = {{60, 0xC3C3FF}, {61, 0xFF}, {35, 0xC3C3FF}, {34, 0x9B9B9B}, {0, 0xC3C3FF}};
    Run([&](CGameMode& mode) {
        CPlayer* player = AddPlayer(mode, 40, 40);
        player->m_level = 50;
        CGameActor* monster = AddPickable(mode, kTargetId, 1002, kTargetBox);
        GiveCard(mode, kTargetId, "Blobling");
        for (const auto& c : cases) {
            monster->m_level = c.level;
            // Shown again for the same actor after its level changed, so the colour has to follow
            // the new level even though the hovered id stays the same.
            mode.ShowHoverBalloon(kTargetId);
            auto* balloon = dynamic_cast<UINameBalloonText*>(mode.m_hoverBalloon);
            // A failed ASSERT leaves just the lambda, not the test body around Run. That is enough
            // here, as the lines after it would read through the null pointer.
            ASSERT_NE(balloon, nullptr);
            EXPECT_EQ(balloon->m_fontColor, c.colour) << c.level;
        }
    });
}

TEST_F(GameModeBalloons, AWarpPortalAndAnActorWithoutACardShowNoBalloon) {
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        AddPickable(mode, kTargetId, 45, kTargetBox);
        GiveCard(mode, kTargetId, "Portal");
        mode.ShowHoverBalloon(kTargetId);
        EXPECT_EQ(mode.m_hoverBalloon, nullptr);
        // The portal is still remembered as the hovered actor although it gets no window, so a
        // null balloon does not mean that no actor is under the mouse.
        EXPECT_EQ(mode.m_balloonActorId, static_cast<std::uint32_t>(kTargetId));
        // This actor has no card on purpose. Unlike the portal, it gets a balloon window, which
        // has no lines as long as the name is unknown.
        AddPickable(mode, kTargetId + 1, 0, kTargetBox);
        mode.ShowHoverBalloon(kTargetId + 1);
        auto* balloon = dynamic_cast<UINameBalloonText*>(mode.m_hoverBalloon);
        ASSERT_NE(balloon, nullptr) << "made, but left empty";
        EXPECT_TRUE(balloon->GetLines().empty());
    });
}

TEST_F(GameModeBalloons, BalloonsArePlacedByStyleAndKeptOnTheScreen) {
    // Offsets from the object at x 300, y 200: style 0 centres the balloon and puts it 20 below
    // (300 - 50, 200 + 20), style 1 centres it 100 above, styles 2 and 3 start 80 and 20 to the
    // left and 35 above. A flag of 0 makes style 1 fall back to the place of style 0. At the edges
    // the centred x of 580 becomes 543 and -40 becomes -3, so a balloon may hang three pixels past
    // the left border.
    const struct {
        int style;
        int screenX;
        BYTE flag;
        POINT place; // a 100 x 20 balloon over an object at (screenX, 200), scale 1
    } cases[] = {
        {0, 300, 1, {250, 220}}, {1, 300, 1, {250, 100}}, {2, 300, 1, {220, 165}}, {3, 300, 1, {280, 165}},
        {1, 300, 0, {250, 220}}, {0, 630, 1, {543, 220}}, {0, 10, 1, {-3, 220}},
    };
    Run([&](CGameMode& mode) {
        CGameActor* actor = AddPickable(mode, kTargetId, 0, kTargetBox);
        auto* balloon = new UINameBalloonText;
        balloon->Create(100, 20);
        // The window is handed to the manager and not deleted by the test; the same balloon is
        // moved again for each case.
        g_windowMgr.AddWindow(balloon);
        for (const auto& c : cases) {
            mode.m_nameBalloonStyle = c.style;
            actor->m_balloonFlag = c.flag;
            // The screen position is written straight into the actor, and no frame runs before the
            // placement that could work it out anew from the world position.
            actor->m_screenX = c.screenX;
            actor->m_screenY = 200;
            mode.PlaceBalloon(balloon, actor);
            EXPECT_EQ(balloon->GetX(), c.place.x) << c.style << " " << c.screenX;
            EXPECT_EQ(balloon->GetY(), c.place.y) << c.style << " " << c.screenX;
        }
    });
}

// Adds the registered window classes that the menu needs, plus helpers for a clickable second
// player and a full right click.
class GameModeActorMenu : public GameModeBalloons {
protected:
    // The real popup menu, as start-up registers it.
    void SetUp() override {
        GameModeBalloons::SetUp();
        RegisterGeneralWindowClasses();
    }
    void TearDown() override {
        // Undone in reverse order of the set-up: the open windows go first, then the classes they
        // were made from, then the base fixture.
        g_windowMgr.Reset();
        ClearWindowClasses();
        GameModeBalloons::TearDown();
    }
    // Another player's character at the target box, known by name.
    CPc* AddOtherPlayer(CGameMode& mode) {
        // Built by hand because the menu tests need a CPc. It has to be entered in both the object
        // and the actor list of the world, and it needs its own pick box for the mouse to find it.
        auto* pc = new CPc;
        pc->m_id = kTargetId;
        pc->m_job = 0;
        mode.CellToWorld(44, 44, &pc->m_pos.x, &pc->m_pos.z);
        mode.GetWorld()->objects.push_back(pc);
        mode.GetWorld()->actors.push_back(pc);
        AddPick(kTargetId, 0, 0, kTargetBox);
        GiveCard(mode, kTargetId, "Ria");
        return pc;
    }
    // Right press at the target and release `moved` pixels further.
    void RightClick(CGameMode& mode, int moved = 0) {
        // The point (420, 130) is the middle of the target box, which spans x 400 to 440. A move
        // of 5 pixels ends at 425, still on the target, so a menu that stays away is due to the
        // movement and not to a missed actor. Frames between the events let the mode see hover,
        // press and release one after another.
        Move(420, 130);
        Frame(mode);
        Button(SDL_BUTTON_RIGHT, true, 420, 130);
        Frame(mode);
        Move(420 + moved, 130);
        Button(SDL_BUTTON_RIGHT, false, 420 + moved, 130);
        Frame(mode);
    }
};

TEST_F(GameModeActorMenu, TheLinesFollowWhoIsClickedAndWhoClicks) {
    constexpr int kAccount = 2000001;
    // Read the rows against the first one. Hiding drops 42 and 4. A party whose member is someone
    // else adds 5, but not when the target is already a member. An administrator gets 28 in front
    // and 44, 23, 24, 35, 34 before the closing 57; server type 3 takes 10, 23, 24 and 35 away
    // again.
    const struct {
        const char* name;
        bool admin, hidden, inParty, otherParty;
        DWORD serverType;
        int moved;
        std::vector<int> commands;
    } cases[] = {
        {"another player", false, false, false, false, 0, 0, {42, 4, 20, 10, 58, 12, 57}},
        {"while hidden", false, true, false, false, 0, 0, {20, 10, 58, 12, 57}},
        {"in a party", false, false, false, true, 0, 0, {42, 4, 5, 20, 10, 58, 12, 57}},
        {"a party member", false, false, true, false, 0, 0, {42, 4, 20, 10, 58, 12, 57}},
        {"administrator", true, false, false, false, 0, 0, {28, 42, 4, 20, 10, 58, 12, 44, 23, 24, 35, 34, 57}},
        {"administrator, server type 3", true, false, false, false, 3, 0, {28, 42, 4, 20, 58, 12, 44, 34, 57}},
        {"a moved mouse", false, false, false, false, 0, 5, {}},
    };
    for (const auto& c : cases) {
        // Party, effect state and client info are global and would otherwise pile up from row to
        // row; they are set before the mode starts.
        g_gameState.Reset();
        g_gameState.m_accountId = kAccount;
        ResetClientInfo();
        g_clientInfo.ServerType = c.serverType;
        if (c.admin) {
            g_clientInfo.AdminAids = {kAccount};
        }
        g_gameState.m_effectState = c.hidden ? 0x2 : 0;
        if (c.inParty || c.otherParty) {
            SPartyMemberRecord member;
            member.accountId = c.inParty ? kTargetId : 123;
            member.name = c.inParty ? "Ria" : "Someone";
            g_gameState.AddPartyMember(member);
        }
        Run([&](CGameMode& mode) {
            AddPlayer(mode, 40, 40);
            AddOtherPlayer(mode);
            RightClick(mode, c.moved);
            EXPECT_EQ(mode.m_menuCommands, c.commands) << c.name;
            auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(WID_MENUWND));
            // An empty command list must also mean that no window was opened, as for the moved
            // mouse.
            EXPECT_EQ(menu != nullptr, !c.commands.empty()) << c.name;
            if (menu != nullptr) {
                const std::vector<std::string> texts = EntryTexts(*menu);
                EXPECT_EQ(texts.size(), c.commands.size()) << c.name;
                // A search with rfind from position 0 can match just at the start, so this is a
                // prefix test on the last line.
                EXPECT_EQ(texts.back().rfind("[C-Code] : ", 0), 0u) << c.name;
                EXPECT_EQ(mode.m_menuActorId, static_cast<std::uint32_t>(kTargetId));
                // One pixel right of the release point at x 420; the rows that open a menu do not
                // move the mouse.
                EXPECT_EQ(menu->GetX(), 421);
            }
        });
    }
}

// A character the server places with the restricted entry (0xA89) offers an administrator
// only the one line 65 and anyone else no menu.
TEST_F(GameModeActorMenu, ACharacterOfTheRestrictedEntryOffersOnlyAnAdministratorItsOneLine) {
    constexpr int kAccount = 2000001;
    for (const bool admin : {false, true}) {
        g_gameState.Reset();
        g_gameState.m_accountId = kAccount;
        ResetClientInfo();
        if (admin) {
            g_clientInfo.AdminAids = {kAccount};
        }
        Run([&](CGameMode& mode) {
            AddPlayer(mode, 40, 40);
            // The character comes in through the real packet path instead of being built by hand,
            // because the entry kind has to be recorded by the handler. The fields must keep the
            // order and widths of the packet, including the name padded to 24 bytes.
            testsupport::PacketBuilder entry(0xA89);
            entry.U32(kTargetId).U32(0).I16(44).I16(44).U8(1);
            entry.I16(12).U32(1201).U32(2101).I16(21).I16(22).I16(23).I16(6).I16(3).I16(9);
            entry.Fixed("Ria", 24);
            std::vector<BYTE> bytes = entry.Build();
            // Puts the bytes into the connection as if received, so the dispatch below reads them
            // like server data.
            GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
            mode.DispatchPackets();
            // Makes sure the packet was accepted. Without this the round without administrator
            // rights would pass even if no character existed.
            ASSERT_NE(mode.GetWorld()->FindActor(kTargetId), nullptr);
            AddPick(kTargetId, 0, 0, kTargetBox);
            RightClick(mode);
            EXPECT_EQ(mode.m_menuCommands, admin ? std::vector<int>{65} : std::vector<int>{}) << admin;
            auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(WID_MENUWND));
            ASSERT_EQ(menu != nullptr, admin);
            if (menu != nullptr) {
                EXPECT_EQ(EntryTexts(*menu).size(), 1u);
            }
        });
    }
}

TEST_F(GameModeActorMenu, TheOwnCharacterOpensNoMenuAndTheOwnPetItsOwn) {
    // Giving the account the id of the target makes the clicked character the player's own. It has
    // a name card and a pick box, so neither can be the reason for the missing menu.
    g_gameState.m_accountId = kTargetId;
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        AddPick(kTargetId, 0, 0, kTargetBox);
        GiveCard(mode, kTargetId, "Me");
        RightClick(mode);
        EXPECT_TRUE(mode.m_menuCommands.empty());
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr);
    });
    // Clears the account id; otherwise the same id would still count as the own character in the
    // pet half.
    g_gameState.Reset();
    g_gameState.m_petId = kTargetId;
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        CGameActor* pet = AddPickable(mode, kTargetId, 1002, kTargetBox);
        pet->m_objectType = 7;
        // Released 5 pixels further, which keeps the menu of another player closed but not that of
        // the pet.
        RightClick(mode, 5);
        EXPECT_EQ(mode.m_menuCommands, (std::vector<int>{33, 29, 30, 32, 31})) << "no mouse test for companions";
    });
}

TEST_F(GameModeActorMenu, AdministratorLinesCarryTheServerTheIdAndTheName) {
    g_gameState.m_accountId = 2000001;
    // A long server name: the line is kept whole, past the 127 characters of a fixed line.
    const std::string server = "Alba" + std::string(150, 'x');
    g_gameState.m_serverName = server;
    g_clientInfo.AdminAids = {2000001};
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        AddOtherPlayer(mode);
        RightClick(mode);
        auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(WID_MENUWND));
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string> texts = EntryTexts(*menu);
        // Guards the index below: size() is unsigned, so subtracting 2 from a shorter list would
        // wrap round.
        ASSERT_GE(texts.size(), 2u);
        // The last line is the "[C-Code]" one, so the administrator's id line is the one before
        // it.
        EXPECT_EQ(texts[texts.size() - 2], server + " : 9001 (GID) : Ria");
    });
}

} // namespace
