// The status balloon beside the status icons, the hunting balloon and the small
// operations around them.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>

#include "actors/player.h"
#include "app/mouse.h"
#include "effects/skill/tes_effect.h"
#include "foundation/lua_host.h"
#include "game_mode_fixture.h"
#include "gamedata/quest_mgr.h"
#include "graphics/renderer.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/status_balloon.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/quest_hunt_slots.h"
#include "state/status_icon_list.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/social/ui_normal_mb.h"
#include "world/world.h"

namespace {

using gamemodetest::GameModeTest;

// Each status id exercises one path. Status 10 has two lines, and its time limit info names the
// second, whose %s takes the remaining time. Status 12 raises an error on its second line, 13
// never returns an empty line, and 373 is tested before the s >= 20 branch, so it gets one line
// instead of four.
const char* const kStatusScript = R"(
function GetTimeLimitInfo(s)
  if s == 10 then return 1, 2 end
  return 0, -1
end
function GetStateIconDescript(s, i)
  if s == 10 then
    if i == 1 then return "brightling ward", 255, 0, 0 end
    if i == 2 then return "left:%s", 0, 255, 0 end
  elseif s == 12 then
    if i == 1 then return "duskling mark", 0, 0, 0 end
    error("no second line")
  elseif s == 13 then
    return "again", 0, 0, 0
  elseif s == 373 then
    if i == 1 then return "tove count", 0, 0, 0 end
  elseif s >= 20 then
    if i <= 4 then return "line " .. i, 0, 0, 0 end
  end
  return "", 0, 0, 0
end
)";

// Fixture with a 1024 x 768 screen, a message table and a script that describes the statuses. The
// window manager, the status lists and the renderer are globals, so what SetUp and ShowStatuses
// put there must be taken out again in TearDown.
class StatusBalloon : public GameModeTest {
protected:
    void SetUp() override {
        GameModeTest::SetUp();
        std::string table;
        // Each text names its own id, so an expected string such as "5 M1808" also proves which
        // message was used. Only 3026 is a real format, because the counter line fills it in.
        for (int i = 0; i <= 3026; ++i) {
            table += (i == 3026 ? std::string("%d of %s") : "M" + std::to_string(i)) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
        m_lua.Open();
        // The script has to exist on disk before LoadScript looks for it by its name without the
        // extension.
        m_env.WriteFile("status.lua", kStatusScript);
        ASSERT_TRUE(m_lua.LoadScript("status", false, true));
        g_gameState.m_luaState = &m_lua;
        m_renderer.SetScreenSize(1024, 768);
        g_renderer = &m_renderer;
    }
    void TearDown() override {
        // Both globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        g_renderer = nullptr;
        g_gameState.m_luaState = nullptr;
        g_statusIconList.clear();
        g_shownStatusIds.clear();
        GameModeTest::TearDown();
    }

    // Statuses at the icon positions in order, each ending at `end`.
    static void ShowStatuses(const std::vector<int>& ids, std::int32_t end) {
        // The two lists run in parallel: the same index in both is the icon position. A test that
        // changes only one of them creates a position without a matching status.
        g_statusIconList.clear();
        g_shownStatusIds.clear();
        for (const int id : ids) {
            SStatusIconEntry entry;
            entry.statusId = id;
            // The end is a time on the test clock in milliseconds. The value 999999 is one for
            // which no remaining time is shown.
            entry.values[0] = end;
            g_statusIconList.push_back(entry);
            g_shownStatusIds.push_back(id);
        }
    }

    // The screen point of an icon position (column c from the right, row r) plus an offset.
    static int IconX(int column, int dx = 5) { return 1006 - column * 45 - dx; }
    // Rows are 35 px apart from y 168, so row 16 gives 168 + 560 + 2 = 730. A negative dy reaches
    // into the end of the row above: row 1 with -1 is y 202. Columns are 45 px apart to the left
    // of x 1006, so column 1 gives 1006 - 45 - 5 = 956.
    static int IconY(int row, int dy = 2) { return 168 + row * 35 + dy; }

    CLuaHost m_lua;
    CRenderer m_renderer;
};

TEST_F(StatusBalloon, RowsAndColumnsOnA768PixelScreenPickTheStatus) {
    // 17 rows on 768 px: 18 statuses take two columns.
    std::vector<int> ids;
    // The id is 20 plus the position. Positions fill a column downwards before the next one
    // starts, so row 16 of column 0 is id 36 and row 0 of column 1 is position 17, id 37.
    for (int i = 0; i < 18; ++i) {
        ids.push_back(20 + i);
    }
    ShowStatuses(ids, 999999);
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // Two results must be told apart: outside the icon area the hovered id becomes -1, while a
        // place inside the area without a status leaves it as it was. The seventeen rows end at
        // 168 + 17 * 35 = 763, so y 764 is outside. The x of 930 lies 31 px into the last column,
        // which already counts as outside.
        const struct {
            int x, y;
            int hovered; // -1 none, 99 unchanged
        } cases[] = {
            {IconX(0), IconY(0), 20},
            {IconX(0), IconY(16), 36},
            {IconX(1), IconY(0), 37},
            {IconX(1), IconY(1), 99},       // position 18: past the last status
            {IconX(0), 764, -1},            // below the last row (y 763 is the last inside)
            {1006 - 90 + 14, IconY(0), -1}, // left of the two columns
            {1007, IconY(0), -1},           // right of the edge
            {IconX(0), 167, -1},            // above the first row
        };
        for (const auto& c : cases) {
            // The marker is set again for each case, so that an untouched id cannot be mistaken
            // for the result of the previous case.
            mode.m_hoveredStatusId = 99;
            mode.UpdateStatusInfoBalloon(c.x, c.y);
            EXPECT_EQ(mode.m_hoveredStatusId, c.hovered) << c.x << "," << c.y;
        }
    });
}

TEST_F(StatusBalloon, TheFrameFollowsTheMouseWhileTheStateInfoSwitchIsOn) {
    g_renderer = nullptr; // the frame draws nothing; the screen is the shell's 640 x 480
    ShowStatuses({20}, 999999);
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // The right edge of the icons is 18 px from the screen's edge: 1006 on 1024 px, 622 here.
        // The point is thus 5 px into the first column and 2 px into the first row.
        g_mouse.SetRawPosition(640 - 18 - 5, 170);
        // The mouse stays on the icon in both halves, so the switch alone makes the difference.
        // The off case comes first because the balloon pointer is still null then.
        g_gameState.m_optStateInfo = 0;
        mode.OnUpdate();
        EXPECT_EQ(mode.m_statusInfoBalloon, nullptr) << "switched off";
        g_gameState.m_optStateInfo = 1;
        mode.OnUpdate();
        EXPECT_EQ(mode.m_hoveredStatusId, 20);
        ASSERT_NE(mode.m_statusInfoBalloon, nullptr);
        EXPECT_EQ(mode.m_statusInfoBalloon->GetLine(0), "line 1");
    });
    // The switch and the mouse are globals that this fixture's TearDown does not restore.
    g_gameState.m_optStateInfo = 0;
    g_mouse.Reset();
}

TEST_F(StatusBalloon, TheDeadZonesChangeNothing) {
    // Two columns, so that the first column's dead band lies inside the icons.
    std::vector<int> ids;
    for (int i = 0; i < 18; ++i) {
        ids.push_back(20 + i);
    }
    ShowStatuses(ids, 999999);
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.UpdateStatusInfoBalloon(IconX(0), IconY(0));
        ASSERT_EQ(mode.m_hoveredStatusId, 20);
        UITransBalloonText* balloon = mode.m_statusInfoBalloon;
        ASSERT_NE(balloon, nullptr);
        EXPECT_TRUE(balloon->GetShow() != 0);
        // Of a row's 35 px the first 31 are live and the last 4 dead, so y 199 and 202 are dead.
        // Of a column's 45 px, counted leftwards, 31 to 44 are dead.
        const struct {
            int x, y;
        } dead[] = {
            {IconX(0), IconY(1, -1)}, {IconX(0), IconY(1, -4)}, {IconX(0, 31), IconY(0)}, {IconX(0, 44), IconY(0)}};
        for (const auto& d : dead) {
            mode.UpdateStatusInfoBalloon(d.x, d.y);
            // The id survives while the balloon is hidden, so a hovered id alone does not tell
            // whether a balloon is visible.
            EXPECT_EQ(mode.m_hoveredStatusId, 20) << d.x << "," << d.y;
            EXPECT_FALSE(balloon->GetShow() != 0) << "hidden first, then nothing";
        }
        // y 198 is offset 30 of row 0. The id has not changed since the dead zone, yet the balloon
        // has to be shown again.
        mode.UpdateStatusInfoBalloon(IconX(0), IconY(1, -5));
        EXPECT_EQ(mode.m_hoveredStatusId, 20) << "the row's last live pixel";
        EXPECT_TRUE(balloon->GetShow() != 0);
        mode.UpdateStatusInfoBalloon(IconX(0), IconY(1, 0));
        EXPECT_EQ(mode.m_hoveredStatusId, 21) << "the next row starts on the boundary";
    });
}

TEST_F(StatusBalloon, TheBalloonStandsBesideItsColumnAndIsPulledUpAtTheBottom) {
    std::vector<int> ids;
    for (int i = 0; i < 18; ++i) {
        ids.push_back(20 + i);
    }
    ShowStatuses(ids, 999999);
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.UpdateStatusInfoBalloon(IconX(1), IconY(0));
        UITransBalloonText* balloon = mode.m_statusInfoBalloon;
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->GetLines(), (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4"}));
        EXPECT_EQ(balloon->m_fontColor, 0xC0C0C0u);
        // The balloon's right end lies 30 px left of its column's right edge: 961 - 30 = 931 for
        // column 1.
        EXPECT_EQ(balloon->GetX(), 1006 - 45 - balloon->GetWidth() - 30);
        EXPECT_EQ(balloon->GetY(), 171);

        mode.UpdateStatusInfoBalloon(IconX(0), IconY(16));
        EXPECT_EQ(mode.m_statusInfoBalloon, balloon) << "one balloon, reused";
        // Row 16 would put the top at 731, so the pull-up is only exercised when the balloon is
        // taller than 37 px. Otherwise the check below would prove nothing.
        ASSERT_GT(16 * 35 + 171 + balloon->GetHeight(), 768) << "the fixture's balloon must reach past the edge";
        EXPECT_EQ(balloon->GetY(), 768 - balloon->GetHeight());
        EXPECT_EQ(balloon->GetX(), 1006 - balloon->GetWidth() - 30);
    });
}

TEST_F(StatusBalloon, TheTimeLineIsFormattedAndKeptCurrent) {
    // 65,000 ms are 1 minute and 5 seconds.
    ShowStatuses({10}, static_cast<std::int32_t>(m_clock.Now() + 65000));
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.UpdateStatusInfoBalloon(IconX(0), IconY(0));
        UITransBalloonText* balloon = mode.m_statusInfoBalloon;
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->GetLines(), (std::vector<std::string>{"brightling ward", "left: 1 M1807 5 M1808"}));
        // The script gives red, green, blue, while a COLORREF holds red in its low byte: 255, 0, 0
        // becomes 0x0000FF.
        EXPECT_EQ(balloon->GetLineColors(), (std::vector<COLORREF>{0x0000FF, 0x00FF00}));
        // The mouse stays on the same icon, so the text must be renewed even though the hovered id
        // does not change. 64 seconds remain.
        m_clock.Advance(1000);
        mode.UpdateStatusInfoBalloon(IconX(0), IconY(0));
        EXPECT_TRUE(balloon->GetShow() != 0);
        EXPECT_EQ(balloon->GetLine(1), "left: 1 M1807 4 M1808") << "refreshed for the same status";
    });
}

TEST_F(StatusBalloon, AFailedLineEndsTheLinesAndAnEndlessScriptIsCut) {
    ShowStatuses({12, 13}, 999999);
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.UpdateStatusInfoBalloon(IconX(0), IconY(0));
        ASSERT_NE(mode.m_statusInfoBalloon, nullptr);
        // The line read before the script error is kept.
        EXPECT_EQ(mode.m_statusInfoBalloon->GetLines(), std::vector<std::string>{"duskling mark"});
        mode.UpdateStatusInfoBalloon(IconX(0), IconY(1));
        EXPECT_EQ(mode.m_hoveredStatusId, 13);
        // Status 13 always has another line, so only the limit of 100 ends the loop.
        EXPECT_EQ(mode.m_statusInfoBalloon->GetLines().size(), 100u);
    });
}

TEST_F(StatusBalloon, AnIconWithoutADescribableStatusBlanksTheBalloon) {
    ShowStatuses({20, 21}, 999999);
    // The list still holds two entries, so position 1 stays inside the icon area but has no status
    // id to describe.
    g_shownStatusIds[1] = -1;
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // The first status creates the balloon, so that there is one to blank.
        mode.UpdateStatusInfoBalloon(IconX(0), IconY(0));
        ASSERT_NE(mode.m_statusInfoBalloon, nullptr);
        mode.UpdateStatusInfoBalloon(IconX(0), IconY(1));
        EXPECT_EQ(mode.m_hoveredStatusId, -1);
        EXPECT_EQ(mode.m_statusInfoBalloon->GetLines(), std::vector<std::string>{" "});
        EXPECT_FALSE(mode.m_statusInfoBalloon->GetShow() != 0);
    });
}

TEST_F(StatusBalloon, TheCounterStatusAddsItsLineForTenSeconds) {
    ShowStatuses({373}, 999999);
    g_gameState.m_status373Count = 4;
    g_gameState.m_status373Time = m_clock.Now();
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // Exactly 10,000 ms still counts as within the period; the next millisecond ends it.
        m_clock.Advance(10000);
        mode.UpdateStatusInfoBalloon(IconX(0), IconY(0));
        ASSERT_NE(mode.m_statusInfoBalloon, nullptr);
        EXPECT_EQ(mode.m_statusInfoBalloon->GetLines(), (std::vector<std::string>{"tove count", "4 of "}))
            << "message 3026 with the one value given; the second placeholder reads nothing";
        m_clock.Advance(1);
        mode.UpdateStatusInfoBalloon(IconX(0), IconY(0));
        EXPECT_EQ(mode.m_statusInfoBalloon->GetLines(), std::vector<std::string>{"tove count"})
            << "rebuilt every frame: after 10,001 ms the counter is gone";
        // Building the lines after the period also resets the stored count, so hovering has an
        // effect on the game state.
        EXPECT_EQ(g_gameState.m_status373Count, 0);
    });
    std::string text;
    COLORREF colour = 1;
    EXPECT_FALSE(GetStatusCounterText(372, &text, &colour));
    // True says that the status is of this kind, not that there is a text: the text may be empty.
    EXPECT_TRUE(GetAmmoStatusText(695, &text, &colour));
    EXPECT_EQ(text, "") << "no swap ammunition";
    EXPECT_FALSE(GetAmmoStatusText(373, &text, &colour));
    EXPECT_TRUE(IsSelfTextStatus(373));
    EXPECT_TRUE(IsSelfTextStatus(695));
    EXPECT_FALSE(IsSelfTextStatus(10));
}

TEST_F(StatusBalloon, RemainingTimesReadAsHoursMinutesAndSeconds) {
    // 3,725,000 ms are 1 h 2 min 5 s. Units that are zero are left out, so a full hour has no
    // minutes or seconds. Without hours the text starts with a space, which is what separates it
    // from "left:" in the script's format.
    const DWORD now = m_clock.Now();
    const struct {
        std::int32_t end;
        const char* text;
    } cases[] = {
        {static_cast<std::int32_t>(now + 3725000), "1 M1697 2 M1807 5 M1808"},
        {static_cast<std::int32_t>(now + 3600000), "1 M1697"},
        {static_cast<std::int32_t>(now + 90000), " 1 M1807 30 M1808"},
        {999999, ""},
        {0, ""},
    };
    // The mode is used without entering a map: the text depends only on the status lists, the
    // messages and the clock.
    CGameMode mode;
    for (const auto& c : cases) {
        ShowStatuses({10}, c.end);
        int kind = 0;
        EXPECT_EQ(mode.GetStatusRemainingText(10, &kind), c.text) << c.end;
        EXPECT_EQ(kind, 10);
    }
    ShowStatuses({42}, static_cast<std::int32_t>(now + 5000));
    int kind = 0;
    // The second argument reports the id found in the list, here 42, not the one asked for. If
    // nothing is found it reports the id asked for, as with 7 below.
    EXPECT_EQ(mode.GetStatusRemainingText(12, &kind), " 5 M1808") << "42 counts as 12";
    EXPECT_EQ(kind, 42);
    EXPECT_EQ(mode.GetStatusRemainingText(7, &kind), "");
    EXPECT_EQ(kind, 7);

    // All three are listed, but 40 and 42 are still reported as having no icon; 51 is refused
    // because it is not listed.
    ShowStatuses({40, 42, 50}, 0);
    EXPECT_FALSE(CGameMode::HasStatusIcon(40));
    EXPECT_FALSE(CGameMode::HasStatusIcon(42));
    EXPECT_TRUE(CGameMode::HasStatusIcon(50));
    EXPECT_FALSE(CGameMode::HasStatusIcon(51));
}

// The hunting balloon.
class HuntBalloon : public GameModeTest {
protected:
    // The table reaches 2030 because that message is the word for a finished hunt.
    void SetUp() override {
        GameModeTest::SetUp();
        std::string table;
        for (int i = 0; i <= 2030; ++i) {
            table += "M" + std::to_string(i) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
        m_renderer.SetScreenSize(800, 600);
        g_renderer = &m_renderer;
    }
    void TearDown() override {
        g_renderer = nullptr;
        GameModeTest::TearDown();
    }

    // Only slot 1 is filled, so the tests must ask for index 1. strncpy writes no terminator when
    // the name fills the whole field.
    static SQuestHuntEntry Quest(const char* name, int count, int goal) {
        SQuestHuntEntry quest;
        std::strncpy(quest.slots[1].monsterName, name, sizeof(quest.slots[1].monsterName));
        quest.slots[1].count = static_cast<std::int16_t>(count);
        quest.slots[1].goal = static_cast<std::int16_t>(goal);
        return quest;
    }

    CRenderer m_renderer;
};

TEST_F(HuntBalloon, TheLineShowsTheCountOrTheDoneWord) {
    EXPECT_EQ(CGameMode::GetHuntProgressText(Quest("jellop", 3, 10), 1), "jellop [ 3 / 10 ]");
    EXPECT_EQ(CGameMode::GetHuntProgressText(Quest("jellop", 10, 10), 1), "jellop [ M2030 ]");
    SQuestHuntEntry byKind = Quest("", 1, 5);
    // With the name empty and a condition flag set, the line takes its subject from the condition
    // text for levels 10 to 20.
    byKind.slots[1].condFlags = 1;
    byKind.slots[1].condMinLevel = 10;
    byKind.slots[1].condMaxLevel = 20;
    EXPECT_EQ(CGameMode::FormatHuntProgress(byKind, 1), CQuestMgr::GetQuestCondText(1, 10, 20) + " [ 1 / 5 ]");

    SQuestHuntEntry unterminated = Quest("", 0, 1);
    // Every byte of the name is filled, so the reader has to stop at the field's size by itself.
    std::memset(unterminated.slots[1].monsterName, 'a', sizeof(unterminated.slots[1].monsterName));
    EXPECT_EQ(CGameMode::GetHuntProgressText(unterminated, 1), std::string(50, 'a') + " [ 0 / 1 ]")
        << "at most 50 bytes of a name without its terminator";
    EXPECT_EQ(CGameMode::GetHuntProgressText(unterminated, 3), "");
}

TEST_F(HuntBalloon, TheBalloonStandsInTheUpperMiddleAndIsReusedWithinItsFiveSeconds) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.ShowHuntProgress(Quest("jellop", 3, 10), 1);
        UITransBalloonText* balloon = mode.m_timedWindowA;
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->GetLines(), std::vector<std::string>{"jellop [ 3 / 10 ]"});
        // A 640 px area is centred on the screen and the balloon centred in it: 80 + 320 = 400,
        // less half the balloon's width.
        EXPECT_EQ(balloon->GetX(), (800 - 640) / 2 - balloon->GetWidth() / 2 + 320);
        EXPECT_EQ(balloon->GetY(), 160);
        EXPECT_EQ(balloon->m_fontColor, 0xFFFFu);
        EXPECT_EQ(balloon->m_bgFontColor, 0u);
        // The stamp is not the moment of showing but 15,000 ms before it. Code that compares it
        // with the clock must allow for that.
        EXPECT_EQ(mode.m_timedWindowATime, m_clock.Now() - 15000);
        EXPECT_EQ(g_windowMgr.GetZList().front(), balloon) << "at the bottom of the window list";

        // Three seconds are within the balloon's five, so the same window must take the new lines.
        // Its x is worked out again because the lines may change its width.
        m_clock.Advance(3000);
        mode.ShowHuntProgressLines({"jellop [ 4 / 10 ]", "tove [ 1 / 2 ]"});
        EXPECT_EQ(mode.m_timedWindowA, balloon);
        EXPECT_EQ(balloon->GetLines(), (std::vector<std::string>{"jellop [ 4 / 10 ]", "tove [ 1 / 2 ]"}));
        EXPECT_EQ(mode.m_timedWindowATime, m_clock.Now() - 15000) << "its five seconds start again";
        EXPECT_EQ(balloon->GetX(), 400 - balloon->GetWidth() / 2);
    });
}

TEST_F(GameModeTest, SmallOperationsOfTheMode) {
    // The ids sit on both sides of each boundary: 990 to 993 and 994 to 997 are inclusive and do
    // not overlap.
    const struct {
        int id;
        bool low, high;
    } items[] = {{989, false, false}, {990, true, false},  {993, true, false}, {994, false, true},
                 {997, false, true},  {998, false, false}, {-5, false, false}};
    for (const auto& c : items) {
        EXPECT_EQ(IsItemId990To993(c.id), c.low) << c.id;
        EXPECT_EQ(IsItemId994To997(c.id), c.high) << c.id;
    }
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.m_npcQuestIcons[5].icon = 3;
        ASSERT_NE(mode.FindNpcQuestIcon(5), nullptr);
        EXPECT_EQ(mode.FindNpcQuestIcon(5)->icon, 3);
        EXPECT_EQ(mode.FindNpcQuestIcon(6), nullptr);

        auto* box = new UINormalMB();
        g_windowMgr.AddWindow(box);
        int called = 0;
        // The two callbacks add different amounts, so the sum shows what ran: 1 the first, 10 the
        // second, 11 both.
        CGameMode::BindMessageBoxAnswer(box, 176, [&called] { ++called; });
        CGameMode::BindMessageBoxAnswer(box, 176, [&called] { called += 10; });
        box->SendMsg(nullptr, UIM_COMMAND, 176, 0, 0, 0);
        EXPECT_EQ(called, 10) << "the later binding replaces the earlier";

        g_gameState.m_accountId = 2000;
        EXPECT_EQ(mode.NotifyOwnAttachment(1234), 1234) << "another account: the id";
        // The account matches, but the world has no player yet, so the null player must be
        // handled.
        EXPECT_EQ(mode.NotifyOwnAttachment(2000), 0) << "no player: nothing answers";
        mode.GetWorld()->CreatePlayer();
        mode.GetWorld()->player->m_id = 2000;
        CTesEffect* status = mode.GetWorld()->player->GetStatusEffect();
        ASSERT_NE(status, nullptr);
        // The level is set to 0 before each call, so that a 1 can only come from that call's
        // refresh.
        status->m_level = 0;
        mode.NotifyOwnAttachment(2000);
        EXPECT_EQ(status->m_level, 1) << "the player's status effect is refreshed with 1";
        status->m_level = 0;
        mode.RefreshPlayerStatusEffect(1234);
        EXPECT_EQ(status->m_level, 0) << "not for another account";
    });
}

} // namespace
