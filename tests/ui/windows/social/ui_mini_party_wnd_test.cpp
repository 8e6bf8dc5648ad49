// The mini party windows as the window manager's grid makes them from the pins: their
// places on an 800 x 600 screen, moving them by the mouse (pushing occupants on, the last
// slot refused), the size kinds, HP updates, the menu by role and its unpin through the
// menu window, the rebuild that keeps pins and reopens a menu, the lock, and a skill aimed
// at a member by a click on the party list or a mini window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/player.h"
#include "party_window_fixture.h"
#include "ui/controls/ui_gage.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/windows/general/ui_menu_wnd.h"
#include "ui/windows/social/ui_drag_mini_party_wnd.h"
#include "ui/windows/social/ui_mini_party_wnd.h"

namespace {

using gamemodetest::RunInGameMode;
using namespace partytest;

// The fourth member, added after the fixture's party, so she stands in row 3 of the list.
constexpr int kDaraId = 2000004;

// Pins live in the game state, and the windows are made from them at each refresh. The tests
// therefore set pins, refresh, and look the windows up by account id. Input goes in as mouse
// events or as direct calls on a window.
class MiniPartyTest : public PartyWindowTest {
protected:
    void SetUp() override {
        PartyWindowTest::SetUp();
        FillParty();
        // Dara is online but gets no actor in any test, so she stands for a member who is out of
        // sight.
        g_gameState.AddPartyMember(Record(kDaraId, "Dara", 1, 0, 9, 44));
    }
    // The members' pins, then the refresh the party packets end with; the grid starts at
    // 0.3 of the screen height without the menu-icon bar the game mode opened.
    static void Pin(const std::vector<std::pair<int, int>>& pins) {
        // On the 600-pixel screen the grid then starts at 0.3 * 600 = 180, the number that the
        // coordinates in these tests are built on.
        g_windowMgr.DeleteWindow(WID_MENUICONWND);
        for (const auto& [id, slot] : pins) {
            // This only stores the pin. No window appears until the refresh below, which also
            // drops pins whose id is not in the party.
            g_gameState.AddMiniPartyInfo(id, slot);
        }
        g_gameState.RefreshFriendAndLists();
    }
    // Searches the manager's current windows on each call. A refresh makes all of them again, so a
    // pointer from here should not be kept across one.
    static UIMiniPartyWnd* MiniOf(int accountId) {
        for (UIWindow* window : g_windowMgr.GetMiniPartyWindows()) {
            auto* mini = dynamic_cast<UIMiniPartyWnd*>(window);
            if (mini != nullptr && mini->GetMiniPartyMemberId() == accountId) {
                return mini;
            }
        }
        return nullptr;
    }
    // The -1 for a member without a window lets a table state "not pinned" as a plain slot value.
    static int SlotOf(int accountId) {
        UIMiniPartyWnd* mini = MiniOf(accountId);
        return mini != nullptr ? mini->GetMiniPartySlot() : -1;
    }
    // Presses a window at (10, 10) inside it, drags to the screen point and lets go there.
    static void Drag(UIWindow& window, int toX, int toY) {
        // The start point is read before the press, because the window may move during the drag.
        // The grab stays 10 pixels in from its corner.
        const int x = window.GetX() + 10;
        const int y = window.GetY() + 10;
        // Starting from a reset mouse keeps the button state of an earlier drag out of this one.
        g_mouse.Reset();
        Mouse(x, y, WM_LBUTTONDOWN);
        Mouse(toX, toY);
        Mouse(toX, toY, WM_LBUTTONUP);
    }
    static std::vector<int> Commands(const UIMiniPartyInfoWnd& info) {
        std::vector<int> commands;
        for (const SMenuItem& item : info.GetMenuItems()) {
            commands.push_back(item.command);
        }
        return commands;
    }
};

TEST_F(MiniPartyTest, TheGridOfAnEightHundredScreenPlacesThePinnedMembers) {
    RunInGameMode([&](CGameMode&) {
        // Slots run down the columns, 7 to each. Slot 9 is column 1, row 2: x = 154 + 20 = 174 and
        // y = 2 * 40 + 180 = 260. Slot 27 is column 3, row 6: x = 482 and y = 420.
        Pin({{kOwnId, 0}, {kBramId, 9}, {kCleoId, 27}});
        ASSERT_EQ(g_windowMgr.GetMiniPartyWindows().size(), 3u);
        EXPECT_EQ(g_windowMgr.MiniPartyTop(), 180);
        EXPECT_EQ(g_windowMgr.MiniPartyRows(), 7);
        const struct {
            int id;
            int x;
            int y;
        } cases[] = {{kOwnId, 20, 180}, {kBramId, 174, 260}, {kCleoId, 3 * 154 + 20, 6 * 40 + 180}};
        for (const auto& c : cases) {
            UIMiniPartyWnd* mini = MiniOf(c.id);
            ASSERT_NE(mini, nullptr) << "the manager made the class it was asked by name, " << c.id;
            EXPECT_EQ(mini->GetX(), c.x) << c.id;
            EXPECT_EQ(mini->GetY(), c.y) << c.id;
            EXPECT_EQ(mini->GetWidth(), UIMiniPartyWnd::kWidth);
            EXPECT_EQ(mini->GetRecord().accountId, c.id) << "the record came with the refresh";
            EXPECT_EQ(mini->GetRenderMode(), 1) << "drawn through a texture";
        }
        EXPECT_EQ(MiniOf(kBramId)->GetRecord().name, "Bram");
        // Looking up this id yields the first mini window, whichever member it shows. That is why
        // a menu also has to carry the slot of its owner.
        EXPECT_EQ(g_windowMgr.GetWindow(UIMiniPartyWnd::kMenuOwner), g_windowMgr.GetMiniPartyWindows().front());
    });
}

TEST_F(MiniPartyTest, DroppingOnTakenSlotsPushesTheOccupantsOnAndStoresEveryPin) {
    RunInGameMode([&](CGameMode&) {
        // Slots 0, 1 and 2 are taken in a row and slot 3 is free, so a push from the top has a
        // chain to run through, with Dara beyond the gap.
        Pin({{kOwnId, 0}, {kBramId, 1}, {kCleoId, 2}, {kDaraId, 4}});
        UIMiniPartyWnd* cleo = MiniOf(kCleoId);
        ASSERT_NE(cleo, nullptr);
        // The point (30, 190) is in the first cell, slot 0. Cleo leaves slot 2 and takes 0, Ada
        // moves on to 1 and Bram to 2, the place Cleo left.
        Drag(*cleo, 30, 190);
        EXPECT_EQ(SlotOf(kCleoId), 0);
        EXPECT_EQ(SlotOf(kOwnId), 1);
        EXPECT_EQ(SlotOf(kBramId), 2);
        EXPECT_EQ(SlotOf(kDaraId), 4) << "slot 3 was free: the chain stops there";
        // The stored pins must match the windows, because the next refresh builds the windows from
        // the pins. A pin left behind would put its member back on the old slot.
        for (int id : {kOwnId, kBramId, kCleoId, kDaraId}) {
            EXPECT_EQ(g_gameState.GetMiniPartyInfo(id).slot, SlotOf(id)) << "pin of " << id;
        }
        EXPECT_EQ(cleo->GetX(), 20);
        EXPECT_EQ(cleo->GetY(), 180) << "laid out on its new slot";
        // Ada was pushed to slot 1, one row down: 180 + 40 = 220. The pushed windows are laid out
        // again, not just the dragged one.
        EXPECT_EQ(MiniOf(kOwnId)->GetY(), 220);
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
        // The top byte of the color is the alpha, and 255 is fully opaque.
        EXPECT_EQ(cleo->GetColor() >> 24, 255u) << "a mini window does not fade while it moves";
    });
}

TEST_F(MiniPartyTest, DropsOutsideTheGridOntoTheOwnSlotOrTheTakenLastSlotMoveNothing) {
    LoadMessages({{3145, "That place is taken."}});
    RunInGameMode([&](CGameMode&) {
        // Bram takes slot 27, the last of the 4 columns of 7. No slot follows it, so he cannot be
        // pushed on.
        Pin({{kOwnId, 0}, {kBramId, 27}});
        // The refused drop opens a message box, which the Answerer closes so that the next drag is
        // not held up by it.
        AnswerBoxes();
        UIMiniPartyWnd* ada = MiniOf(kOwnId);
        ASSERT_NE(ada, nullptr);
        // The last column spans x 482 to 636, so 790 is beyond it. At x 490, y 430 is row (430 -
        // 180) / 40 = 6, slot 27, and y 390 is row 5, slot 26. The box count is a running total:
        // the fourth case opens none and still expects 1.
        const struct {
            const char* what;
            int x;
            int y;
            int slot;
            std::size_t boxes;
        } cases[] = {
            {"the own slot", 40, 195, 0, 0},
            {"beyond the last column", 790, 300, 0, 0},
            {"the taken last slot", 490, 430, 0, 1},
            {"the free slot before it", 490, 390, 26, 1},
        };
        for (const auto& c : cases) {
            Drag(*MiniOf(kOwnId), c.x, c.y);
            EXPECT_EQ(SlotOf(kOwnId), c.slot) << c.what;
            EXPECT_EQ(SlotOf(kBramId), 27) << c.what;
            EXPECT_EQ(Answerer::Texts().size(), c.boxes) << c.what;
        }
        EXPECT_EQ(Answerer::Texts().front(), "That place is taken.");
        EXPECT_EQ(MiniOf(kOwnId)->GetX(), 3 * 154 + 20);
        EXPECT_EQ(MiniOf(kOwnId)->GetY(), 5 * 40 + 180);
        EXPECT_EQ(g_gameState.GetMiniPartyInfo(kOwnId).slot, 26);
    });
}

TEST_F(MiniPartyTest, SizeKindsFollowTheRequestedWidthForEveryPinnedMember) {
    RunInGameMode([&](CGameMode& mode) {
        Pin({{kOwnId, 0}, {kBramId, 1}});
        // Both members need an actor, since a gauge shows only for a member in sight. Otherwise
        // the gauge check below could not tell the full kind from the others.
        MakePlayer(mode);
        AddPc(mode, kBramId);
        // The windows were made before the actors existed, so they are made again here with both
        // in sight.
        g_gameState.RefreshFriendAndLists();
        // Kind 0 is the full window, 1 the small one and 2 the smallest. Each kind has one fixed
        // width, so a request only chooses among 174, 101 and 64: 100 becomes 101, 60 becomes 64
        // and 400 stays at 174.
        const struct {
            int requested;
            int kind;
            int width;
            const char* background;
        } cases[] = {
            {64, 2, 64, "img_partymini_bg_maxmini.tga"}, {100, 1, 101, "img_partymini_bg_mini.tga"},
            {174, 0, 174, "img_partymini_bg.tga"},       {400, 0, 174, "img_partymini_bg.tga"},
            {60, 2, 64, "img_partymini_bg_maxmini.tga"},
        };
        for (const auto& c : cases) {
            // Only Ada's window gets the message, while the loop below checks Bram's too. The size
            // kind is shared by all the pinned members.
            MiniOf(kOwnId)->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, c.requested, 52, 0);
            for (int id : {kOwnId, kBramId}) {
                UIMiniPartyWnd* mini = MiniOf(id);
                EXPECT_EQ(mini->GetSizeKind(), c.kind) << c.requested;
                EXPECT_EQ(mini->GetWidth(), c.width) << c.requested;
                EXPECT_EQ(mini->GetInfo()->GetWidth(), c.width) << c.requested;
                const std::string& back = mini->GetBackground();
                EXPECT_EQ(back.substr(back.rfind('\\') + 1), c.background) << c.requested;
                // The forced redraw comes before the check of the gauge, so its position belongs
                // to the kind just set.
                mini->InvalidateAll();
                mini->UpdateSurface(1);
                EXPECT_EQ(mini->GetInfo()->GetGauge()->GetX() >= 0, c.kind == 0) << "gauge only when full, " << id;
            }
        }
        // Unlike the resize message, this sets the kind on one window directly.
        MiniOf(kBramId)->SetSizeKind(1);
        // Starts as true so that the check for false proves ShownText wrote the flag.
        bool cut = true;
        EXPECT_EQ(MiniOf(kBramId)->GetInfo()->ShownText(&cut), "Bram") << "the small kind shows the name alone";
        EXPECT_FALSE(cut);
    });
}

TEST_F(MiniPartyTest, HpUpdatesReachOnlineMembersWithAnActor) {
    RunInGameMode([&](CGameMode& mode) {
        // The three members differ in one thing each: Bram gets an actor below, Cleo is offline,
        // and Dara is online without an actor.
        Pin({{kBramId, 0}, {kCleoId, 1}, {kDaraId, 2}});
        // Added after the windows were made and without a refresh, so the HP update itself must
        // find the actor and bring the gauge into the window.
        AddPc(mode, kBramId);
        const struct {
            int id;
            int gaugeX;
            int value;
        } cases[] = {
            {kBramId, 35, 40},  // online, in sight
            {kCleoId, -100, 0}, // offline: the window ignores it
            {kDaraId, -100, 0}, // online, not in sight
        };
        for (const auto& c : cases) {
            // The update is addressed by account id. All three get the same 40 of 80, so any
            // difference comes from the member's state.
            g_windowMgr.SendToMiniPartyWindow(c.id, 40, 80);
            UIPcGage* gauge = MiniOf(c.id)->GetInfo()->GetGauge();
            EXPECT_EQ(gauge->GetX(), c.gaugeX) << c.id;
            EXPECT_EQ(gauge->m_value1, c.value) << c.id;
        }
        EXPECT_EQ(MiniOf(kBramId)->GetInfo()->GetGauge()->m_max1, 80);
    });
}

TEST_F(MiniPartyTest, TheMenuByRoleAndItsUnpinThroughTheMenuWindow) {
    RunInGameMode([&](CGameMode&) {
        Pin({{kOwnId, 0}, {kBramId, 5}});
        // These are the party list's menus without command 60, as a member with a mini window is
        // pinned already. 61 is the unpin and stands last in each.
        const struct {
            int id;
            bool adaLeads;
            std::vector<int> commands;
        } cases[] = {
            {kOwnId, true, {58, 9, 61}},
            {kBramId, true, {58, 7, 0, 43, 61}},
            {kBramId, false, {58, 7, 61}},
        };
        for (const auto& c : cases) {
            // Role 0 leads and 1 does not. The menu is built at the right click, so the change
            // needs no refresh to show up in it.
            g_gameState.SetPartyMemberRole(kOwnId, c.adaLeads ? 0 : 1);
            UIMiniPartyInfoWnd* info = MiniOf(c.id)->GetInfo();
            info->OnRBtnUp(10, 10);
            EXPECT_EQ(Commands(*info), c.commands) << c.id << " " << c.adaLeads;
            auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(WID_MENUWND));
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->GetOwnerCode(), UIMiniPartyWnd::kMenuOwner);
            // The owner code is the same for all mini windows. The slot as key, 0 for Ada and 5
            // for Bram, says which of them gets the choice.
            EXPECT_EQ(menu->GetScriptKey(), MiniOf(c.id)->GetMiniPartySlot()) << "the menu knows its owner by slot";
        }
        // The last entry of Bram's menu is the unpin: chosen in the menu window.
        auto* menu = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(WID_MENUWND));
        // The menu still open is that of the last case, 58, 7, 61, so the unpin is at index 2. Two
        // slot pitches plus 3 pixels land in that entry.
        menu->OnLBtnUp(5, 2 * UIMenuWnd::kSlotPitch + 3);
        EXPECT_EQ(g_gameState.GetMiniPartyInfo(kBramId).shown, 0) << "the pin is dropped";
        // The pin goes at once, but the window stays until input is processed, so this pass has to
        // run before the window is looked up.
        g_windowMgr.ProcessInput();
        EXPECT_EQ(MiniOf(kBramId), nullptr) << "the window goes at the next input pass";
        EXPECT_NE(MiniOf(kOwnId), nullptr);
    });
}

TEST_F(MiniPartyTest, TheRebuildKeepsMembersPinsDropsOthersAndReopensAnOwnedMenu) {
    RunInGameMode([&](CGameMode&) {
        // 999 belongs to no party member and is there to show that a refresh removes such a pin
        // instead of making a window for it.
        Pin({{kBramId, 3}, {999, 1}});
        UIMiniPartyWnd* before = MiniOf(kBramId);
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(g_gameState.GetMiniPartyInfo(999).shown, 0) << "no such member: the pin went";
        before->GetInfo()->OnRBtnUp(10, 10);
        UIWindow* menu = g_windowMgr.GetWindow(WID_MENUWND);
        ASSERT_NE(menu, nullptr);
        // Moved to a place of the test's own choosing, so finding the menu at (300, 250)
        // afterwards shows that its position was carried over.
        menu->Move(300, 250);
        // Another party packet: every mini window is made again.
        g_gameState.RefreshFriendAndLists();
        // From here on the old pointer is only compared, never followed, because the refresh has
        // replaced the window behind it.
        UIMiniPartyWnd* after = MiniOf(kBramId);
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before);
        EXPECT_EQ(after->GetMiniPartySlot(), 3);
        EXPECT_EQ(g_gameState.GetMiniPartyInfo(kBramId).slot, 3);
        auto* reopened = dynamic_cast<UIMenuWnd*>(g_windowMgr.GetWindow(WID_MENUWND));
        ASSERT_NE(reopened, nullptr);
        // The key is still slot 3, so a choice in the reopened menu reaches Bram's new window.
        EXPECT_EQ(reopened->GetScriptKey(), 3);
        EXPECT_EQ(reopened->GetX(), 300);
        EXPECT_EQ(reopened->GetY(), 250);
        EXPECT_EQ(after->GetInfo()->GetMenuItems().size(), 5u) << "the new window owns the entries";
    });
}

TEST_F(MiniPartyTest, WhileLockedOnlyTargetingWorks) {
    RunInGameMode([&](CGameMode& mode) {
        Pin({{kBramId, 0}});
        MakePlayer(mode);
        AddPc(mode, kBramId);
        AnswerBoxes();
        // The mini windows obey the party list's lock, a static that works although no list is
        // open in this test.
        UIMessengerGroupWnd::s_partyWndLock = 1;
        UIMiniPartyWnd* bram = MiniOf(kBramId);
        // Kind 4 with skill 28 is a pending skill that may be aimed at an ally. It is set before
        // the drag, so the press has something to aim.
        mode.m_skillTargetKind = 4;
        mode.m_skillTargetSkillId = 28;
        // Without the lock this would carry the window to another place. Under it the press only
        // picks the target, and the window keeps x 20.
        Drag(*bram, 400, 400);
        EXPECT_EQ(bram->GetX(), 20) << "does not move";
        EXPECT_EQ(mode.GetPlayer()->m_commandTarget, kBramId) << "but still targets";
        bram->GetInfo()->OnRBtnUp(10, 10);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr);
        // Sent straight to the window, past the menu, to show that the lock holds for the commands
        // themselves and not only for opening the menu.
        for (int command : {221, 222, 224}) {
            bram->GetInfo()->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
        }
        EXPECT_TRUE(Answerer::Texts().empty());
        UIMessengerGroupWnd::s_partyWndLock = 0;
        // The same 224 that was ignored a moment ago now asks its question and sends one message,
        // so the lock was what held it back.
        bram->GetInfo()->SendMsg(nullptr, UIM_COMMAND, 224, 0, 0, 0);
        ASSERT_EQ(Answerer::Texts().size(), 1u);
        EXPECT_EQ(Answerer::Texts()[0], "Expel this member?");
        ASSERT_EQ(Sent(gamemsg::MM_PARTY_EXPEL).size(), 1u);
    });
}

TEST_F(MiniPartyTest, AClickOnAMemberAimsThePendingSkill) {
    RunInGameMode([&](CGameMode& mode) {
        Pin({{kBramId, 0}, {kOwnId, 1}});
        MakePlayer(mode);
        AddPc(mode, kBramId);
        // Cleo gets an actor although she is offline, so being offline is the only reason left for
        // refusing her. Dara has no actor and is refused for being out of sight.
        AddPc(mode, kCleoId);
        auto* list = dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.MakeWindow(WID_MESSENGERGROUPWND));
        ASSERT_NE(list, nullptr);
        // At x 500 the list is clear of the mini windows, which stand in the first column from x
        // 20, so a click can reach only one of them.
        list->Move(500, 100);
        // Rows: Ada, Bram, Cleo (offline), Dara; row k starts at y 17 + 34 k.
        const auto rowPoint = [&](int row) { return POINT{list->GetX() + 150, list->GetY() + 17 + 34 * row + 10}; };
        const auto miniPoint = [&](int id) { return POINT{MiniOf(id)->GetX() + 60, MiniOf(id)->GetY() + 30}; };
        // An ally skill may hit the player too, while an attack skill refuses the own row. On
        // another member the attack needs Shift or the no-Shift option. A target of 0 means that
        // the click gave no command.
        const struct {
            const char* what;
            int aim;
            int skill;
            int noShift;
            POINT at;
            int target;
        } cases[] = {
            {"no skill aimed", 0, 0, 0, rowPoint(1), 0},
            {"an ally skill at a row", 4, 28, 0, rowPoint(1), kBramId},
            {"an ally skill at a mini window", 4, 28, 0, miniPoint(kBramId), kBramId},
            {"an ally skill at the own mini window", 4, 28, 0, miniPoint(kOwnId), kOwnId},
            {"an attack skill at the own row", 2, 5, 1, rowPoint(0), 0},
            {"an attack skill without Shift", 2, 5, 0, rowPoint(1), 0},
            {"an attack skill with the no-Shift option", 2, 5, 1, rowPoint(1), kBramId},
            {"an offline member", 4, 28, 0, rowPoint(2), 0},
            {"a member out of sight", 4, 28, 0, rowPoint(3), 0},
        };
        CPlayer* player = mode.GetPlayer();
        for (const auto& c : cases) {
            // The command and target would otherwise stay from the case before, and a click that
            // does nothing could pass or fail by the old value.
            player->m_command = CPlayer::kNone;
            player->m_commandTarget = 0;
            mode.m_skillTargetKind = c.aim;
            mode.m_skillTargetSkillId = c.skill;
            g_gameState.m_optNoShift = c.noShift;
            Click(c.at.x, c.at.y);
            g_windowMgr.ProcessInput();
            EXPECT_EQ(player->m_commandTarget, c.target) << c.what;
            // Checked in both directions: the skill command is given exactly when a target is
            // expected, so a refused click must leave no command without a target.
            EXPECT_EQ(player->m_command == CPlayer::kSkillOnActor, c.target != 0) << c.what;
            if (c.target != 0) {
                EXPECT_EQ(player->m_skillId, c.skill) << c.what;
            }
        }
    });
}

TEST_F(MiniPartyTest, DraggingARowOutPinsItWhereItIsLetGo) {
    RunInGameMode([&](CGameMode& mode) {
        // Gives Ada an actor, which makes her the only member whose drag window may show a gauge.
        MakePlayer(mode);
        auto* list = dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.MakeWindow(WID_MESSENGERGROUPWND));
        ASSERT_NE(list, nullptr);
        list->Move(500, 100);
        // The top is asked for and not written as 180, because this test does not go through Pin
        // and so leaves the menu-icon bar as the game mode opened it.
        const int top = g_windowMgr.MiniPartyTop();
        // The cases build on each other. Dara is dropped 85 pixels below the top, 85 / 40 = row 2,
        // and takes slot 2. Bram, let go at (400, 40), gets the first free slot, 0. Ada is then
        // dropped on that same slot and still gets it.
        const struct {
            const char* what;
            int row;
            int id;
            POINT to;
            int slot; // -1: not pinned
        } cases[] = {
            {"back inside the list", 3, kDaraId, {600, 200}, -1},
            {"left of the cells, at a height", 3, kDaraId, {30, top + 2 * 40 + 5}, 2},
            {"anywhere else", 1, kBramId, {400, 40}, 0},
            {"the player's own row onto a first-column slot", 0, kOwnId, {30, top + 5}, 0},
        };
        for (const auto& c : cases) {
            g_mouse.Reset();
            Mouse(list->GetX() + 150, list->GetY() + 17 + 34 * c.row + 10, WM_LBUTTONDOWN);
            // The drag window must exist after the press alone, before the mouse moves.
            auto* drag = dynamic_cast<UIDragMiniPartyWnd*>(g_windowMgr.GetDragWindow());
            ASSERT_NE(drag, nullptr) << c.what;
            EXPECT_EQ(drag->GetRecord().accountId, c.id) << c.what;
            EXPECT_EQ(mode.m_drag.source, 29) << "the game mode keeps the pressed row, " << c.what;
            EXPECT_EQ(mode.m_drag.id, c.row) << c.what;
            EXPECT_EQ(drag->GetGauge() != nullptr, c.id == kOwnId) << "a gauge only for a member in sight, " << c.what;
            Mouse(c.to.x, c.to.y);
            // Subtracting the grab offset keeps the point that was pressed under the cursor.
            EXPECT_EQ(drag->GetX(), c.to.x - drag->GetGrabOffset().x) << "it follows the mouse, " << c.what;
            Mouse(c.to.x, c.to.y, WM_LBUTTONUP);
            // One more move after the release: by then the drag window must be gone.
            Mouse(c.to.x, c.to.y);
            EXPECT_EQ(g_windowMgr.GetDragWindow(), nullptr) << c.what;
            EXPECT_EQ(SlotOf(c.id), c.slot) << c.what;
            EXPECT_EQ(g_gameState.GetMiniPartyInfo(c.id).shown, c.slot >= 0 ? 1 : 0) << c.what;
        }
        EXPECT_EQ(SlotOf(kDaraId), 2) << "a taken first-column slot is taken all the same";
    });
}

TEST_F(MiniPartyTest, ANameCutByTheEllipsisShowsWholeInABalloon) {
    const std::string longName = "Mawwilmer Wombwell-Wynn";
    RunInGameMode([&](CGameMode& mode) {
        // Added last, after Dara, so this member is in row 4 of the list. The 99 and the map name
        // return in the balloon text expected below.
        g_gameState.AddPartyMember(Record(2000005, longName, 1, 0, 7, 99, "velmora.rsw"));
        Pin({{kBramId, 0}, {2000005, 1}});
        auto* list = dynamic_cast<UIMessengerGroupWnd*>(g_windowMgr.MakeWindow(WID_MESSENGERGROUPWND));
        ASSERT_NE(list, nullptr);
        // The compact layout: 243 wide, names cut to 114 pixels, rows of 27.
        list->SendMsg(nullptr, UIM_COMMAND, UIMessengerGroupWnd::CMD_COMPACT, 0, 0, 0);
        // A height of 300 leaves room for (300 - 58) / 27 = 8 whole rows, so row 4 is in view for
        // the hover.
        list->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, 243, 300, 0);
        ASSERT_EQ(list->GetRowHeight(), 27);
        // A long text may be spread over several lines, so they are joined before comparing.
        // Without a balloon the result is empty, not an error.
        const auto balloonText = [&mode] {
            std::string text;
            if (mode.m_balloon != nullptr) {
                for (const std::string& line : mode.m_balloon->GetLines()) {
                    text += line;
                }
            }
            return text;
        };
        // The list's balloon shows the name and the map, while the mini window's puts the level in
        // front. The table holds pointers to the mini windows' inner parts, which stay valid
        // because nothing refreshes the party before the loop ends.
        const struct {
            const char* what;
            UIWindow* window;
            int x, y;
            bool shown;
            std::string whole;
        } cases[] = {
            {"a short name in the list", list, 150, 17 + 27 + 10, false, ""},
            {"a long name in the list", list, 150, 17 + 4 * 27 + 10, true,
             longName + "(" + g_gameState.GetMapDisplayName("velmora.rsw") + ")"},
            {"a small mini window's name alone", MiniOf(kBramId)->GetInfo(), 30, 20, false, ""},
            {"a long name in a mini window", MiniOf(2000005)->GetInfo(), 60, 20, true,
             "Lv.99 " + longName + "(" + g_gameState.GetMapDisplayName("velmora.rsw") + ")"},
        };
        // In the small kind only the name "Bram" is shown and it fits, so hovering must bring up
        // no balloon. The other mini window keeps its full kind.
        MiniOf(kBramId)->SetSizeKind(1);
        for (const auto& c : cases) {
            // Hiding the balloon first keeps one from the previous case from counting as shown in
            // this one.
            mode.HideBalloonText();
            c.window->OnMouseHover(c.x, c.y);
            // The text is tested first: it is empty when there is no balloon, and the && then
            // keeps the null pointer from being followed.
            EXPECT_EQ(!balloonText().empty() && mode.m_balloon->GetShow() != 0, c.shown) << c.what;
            if (c.shown) {
                EXPECT_EQ(balloonText(), c.whole) << c.what;
            }
        }
        // The last hover over the list was at y 17 + 108 + 10 = 135, in row 4. The hovers over
        // mini windows that came later leave the selection alone.
        EXPECT_EQ(list->GetSelected(), 4) << "hovering selects the row";
    });
}

} // namespace
