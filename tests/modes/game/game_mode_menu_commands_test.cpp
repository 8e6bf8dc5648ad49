// The context menus' picks: a picked line closes the menu and runs its command, which
// reaches its request, its window or its list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "request_wire.h"
#include "state/game_state.h"
#include "support/scripted_server.h"
#include "support/window_families.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/prompt_wnds.h"
#include "ui/windows/social/ui_normal_mb.h"
#include "world/world.h"

using namespace gamemsg;

namespace {

using gamemodetest::Bytes;
using gamemodetest::Ptr;
using gamemodetest::RequestWireTest;

std::string Hex(const std::string& bytes) { return testsupport::ToHex(bytes); }
// Low byte first, the order in which the bytes leave: 0x2D6 becomes D6 02.
std::string U16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
std::string U32(std::uint32_t v) {
    return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}
// A name fills a field of fixed size: "kim" in 24 bytes is three letters and 21 zero bytes. A
// longer text would be cut, with no zero at its end.
std::string Field(const std::string& text, std::size_t size) {
    std::string f = text;
    f.resize(size, '\0');
    return f;
}

// Pick stores this id as the menu's actor, so the requests that name their target by id carry 58
// 02 00 00.
constexpr int kTarget = 600;

// Drives the menu commands without a mouse: Pick hands the mode a command list and a line, and the
// tests compare the bytes sent with the expected ones. Of the loaded texts, 601 is the one the
// feeding question shows.
class MenuCommandTest : public RequestWireTest {
protected:
    void SetUp() override {
        RequestWireTest::SetUp();
        RegisterGameWindowFamilies();
        LoadMessages({{531, "too long"}, {601, "feed?"}});
    }
    void TearDown() override {
        // The administrator list is global and outlives the test. Left holding account 5, it could
        // open the mute prompt at a pick that expects none.
        g_clientInfo.AdminAids.clear();
        RequestWireTest::TearDown();
    }
    // Opens the menu window with the commands and picks the line.
    static void Pick(CGameMode& mode, std::vector<int> commands, int line) {
        // The window is made so that the tests can see it go. The list and the actor must be in
        // place before MM_MENU_PICK, which carries nothing but the line's index into the list.
        g_windowMgr.MakeWindow(WID_MENUWND);
        mode.m_menuCommands = std::move(commands);
        mode.m_menuActorId = kTarget;
        mode.SendMsg(MM_MENU_PICK, line, 0, 0, 0);
    }
};

// The rows share one mode and run in order: account 5 enters the administrator list only after the
// row that expects a refusal, and the unblock row undoes the block of the row before it.
TEST_F(MenuCommandTest, APickRunsItsCommandAndClosesTheMenu) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_accountId = 5;
        mode.GetNameCardHolder().SetName(kTarget, "kim");
        // Filled beforehand so that the homunculus row has something to show: it sends no request,
        // and the emptied list is the proof that its command ran.
        mode.GetWorld()->markedActorIds = {1, 2};
        const struct {
            const char* what;
            std::vector<int> commands;
            int line;
            std::function<void()> before;
            std::string bytes;
            std::function<bool()> after;
        } cases[] = {
            {"a pick beyond the list", {42}, 1, nullptr, "", nullptr},
            {"a negative pick", {42}, -1, nullptr, "", nullptr},
            {"the second line", {4, 42}, 1, nullptr, U16(0x2D6) + U32(kTarget), nullptr},
            {"an administrator's line of another account", {44}, 0, nullptr, "", nullptr},
            {"an administrator's line",
             {44},
             0,
             [] { g_clientInfo.AdminAids = {5}; },
             U16(0x7F5) + U32(kTarget),
             nullptr},
            {"a pick while the storage window is open",
             {42},
             0,
             [] { g_windowMgr.MakeWindow(WID_ITEMSTOREWND); },
             "",
             [] {
                 // Closes the storage window, which would otherwise still be open for the rows
                 // after this one; the check itself has nothing to test and returns true.
                 g_windowMgr.DeleteWindow(WID_ITEMSTOREWND);
                 return true;
             }},
            {"the reduced entry's line", {65}, 0, nullptr, U16(0xAF9) + U32(kTarget), nullptr},
            {"disconnect", {28}, 0, nullptr, U16(0xCC) + U32(kTarget), nullptr},
            {"the name check", {58}, 0, nullptr, U16(0xA08) + Field("kim", 24), nullptr},
            {"a party invitation", {5}, 0, nullptr, U16(0x2C4) + Field("kim", 24), nullptr},
            {"a friend", {10}, 0, nullptr, U16(0x202) + Field("kim", 24), nullptr},
            {"a pet trick", {31}, 0, nullptr, U16(0x1A1) + Bytes({3}), nullptr},
            {"the homunculus's AI command with no homunculus in sight",
             {39},
             0,
             nullptr,
             "",
             [&] { return mode.GetWorld()->markedActorIds.empty(); }},
            {"a whisper block",
             {12},
             0,
             nullptr,
             U16(0xCF) + Field("kim", 24) + Bytes({0}),
             [] { return g_gameState.IsExcludedId(kTarget) && g_gameState.IsExcludedName("kim"); }},
            {"a whisper unblock",
             {13},
             0,
             nullptr,
             U16(0xCF) + Field("kim", 24) + Bytes({1}),
             [] { return !g_gameState.IsExcludedId(kTarget) && !g_gameState.IsExcludedName("kim"); }},
        };
        Received();
        for (const auto& c : cases) {
            if (c.before) {
                c.before();
            }
            Pick(mode, c.commands, c.line);
            // The menu closes in every row, also when the pick lies outside the list or the
            // command is refused.
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr) << c.what;
            EXPECT_EQ(Received(), Hex(c.bytes)) << c.what;
            if (c.after) {
                EXPECT_TRUE(c.after()) << c.what;
            }
        }
    });
}

TEST_F(MenuCommandTest, ThePetCommandTogglesThePetWindow) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_petId = 700;
        Received();
        Pick(mode, {33}, 0);
        EXPECT_NE(g_windowMgr.GetWindow(WID_PETINFOWND), nullptr) << "the first pick opens it";
        Pick(mode, {33}, 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_PETINFOWND), nullptr) << "the second closes it";
        // Closing sends the same request as opening: 0x1A1 with a zero byte is expected twice,
        // once for each pick.
        EXPECT_EQ(Received(), Hex(U16(0x1A1) + Bytes({0}) + U16(0x1A1) + Bytes({0})));
    });
}

TEST_F(MenuCommandTest, TheFeedingLinesAskFirstAndFeedOnYes) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        UINormalMB* answered = nullptr;
        // An answered box may still be in the window list when the next command asks, so the
        // search skips the one remembered in answered. Otherwise the second round could find the
        // first question again.
        const auto box = [&answered] {
            for (UIWindow* window : g_windowMgr.GetZList()) {
                if (auto* normal = dynamic_cast<UINormalMB*>(window); normal != nullptr && normal != answered) {
                    return normal;
                }
            }
            return static_cast<UINormalMB*>(nullptr);
        };
        Received();
        for (const auto& [command, bytes] :
             {std::pair{29, U16(0x1A1) + Bytes({1})}, std::pair{38, U16(0x22D) + U16(0) + Bytes({1})}}) {
            Pick(mode, {command}, 0);
            UINormalMB* question = box();
            ASSERT_NE(question, nullptr) << command;
            EXPECT_EQ(question->GetMessage(), "feed?");
            EXPECT_EQ(Received(), "") << "nothing before the answer";
            // Takes the place of a click on the yes button; the request may leave only after this
            // answer.
            question->SendMsg(nullptr, UIM_COMMAND, CMD_YES, 0, 0, 0);
            EXPECT_EQ(Received(), Hex(bytes)) << command;
            answered = question;
        }
    });
}

TEST_F(MenuCommandTest, TheNameMenuOffersTheWhisperAndFriendLines) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        mode.SendMsg(MM_NAME_MENU, Ptr("ann"), 0, 0, 0);
        EXPECT_EQ(mode.m_menuCommands, (std::vector<int>{11, 21}));
        Received();
        mode.SendMsg(MM_MENU_PICK, 1, 0, 0, 0);
        EXPECT_EQ(Received(), Hex(U16(0x202) + Field("ann", 24)));
    });
}

TEST_F(MenuCommandTest, TheMutePromptIsForAdministratorsOnly) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_accountId = 5;
        auto prompt = [] {
            for (UIWindow* window : g_windowMgr.GetZList()) {
                if (auto* count = dynamic_cast<UICntWnd*>(window)) {
                    return count;
                }
            }
            return static_cast<UICntWnd*>(nullptr);
        };
        Pick(mode, {24}, 0);
        EXPECT_EQ(prompt(), nullptr);
        g_clientInfo.AdminAids = {5};
        Pick(mode, {24}, 0);
        ASSERT_NE(prompt(), nullptr) << "the number prompt";
        EXPECT_EQ(prompt()->GetResultMessage(), MM_MUTE_TARGET);
        Received();
        mode.SendMsg(MM_MUTE_TARGET, 15, 0, 0, 0);
        // MM_MUTE_TARGET carries the number but not the actor, which is still kTarget from the
        // earlier pick. The 15 follows the byte 1 as 0F 00.
        EXPECT_EQ(Received(), Hex(U16(0x149) + U32(kTarget) + Bytes({1}) + U16(15)));
    });
}

} // namespace
