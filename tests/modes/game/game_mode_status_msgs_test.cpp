// The status family of game-mode requests: the log-in notice line and the removal of a
// member's mark.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modes/game/game_mode.h"
#include "request_wire.h"
#include "state/game_state.h"

namespace {

using gamemodetest::Bytes;
using gamemodetest::Ptr;
using gamemodetest::RequestWireTest;

// Supplies the two message formats behind the notice line; the name from the request fills the %s,
// so "tove" gives "tove arrives".
class StatusMsgTest : public RequestWireTest {
protected:
    void SetUp() override {
        RequestWireTest::SetUp();
        LoadMessages({{485, "%s arrives"}, {486, "%s leaves"}});
    }
};

// State 1 picks message 485 and state 0 message 486. Another state, here 2, writes nothing, and
// neither does state 1 while the switch is off.
TEST_F(StatusMsgTest, ALoginNoticeLineFollowsTheStateAndTheSwitch) {
    struct Case {
        int on;
        std::intptr_t state;
        std::vector<std::pair<std::string, DWORD>> lines;
    };
    const Case cases[] = {
        {1, 1, {{"tove arrives", 0x00FFFF00}}},
        {1, 0, {{"tove leaves", 0x00FFFF00}}},
        {1, 2, {}},
        {0, 1, {}},
    };
    for (const Case& c : cases) {
        gamemodetest::RunInGameMode([&](CGameMode& mode) {
            // Lines written while the mode was entered are thrown away, so the check sees only
            // this request's.
            TakeLines();
            g_gameState.m_friendStateNotice = c.on;
            mode.SendMsg(MM_SHOW_NOTICE_TEXT, Ptr("tove"), c.state, 0, 0);
            EXPECT_EQ(TakeLines(), c.lines) << c.on << " " << c.state;
        });
    }
    // The last case leaves the switch off, and it is global.
    g_gameState.m_friendStateNotice = 1;
}

TEST_F(StatusMsgTest, AMemberMarkIsRemovedByAccountId) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // Two marks, so that the test also catches a request that clears the whole map instead of
        // the entry with key 7.
        mode.m_minimapDotsA[7] = SMinimapDot{1, 2, 0xFF};
        mode.m_minimapDotsA[8] = SMinimapDot{3, 4, 0xFF};
        mode.SendMsg(MM_REMOVE_MEMBER_MARK, 7, 0, 0, 0);
        EXPECT_EQ(mode.m_minimapDotsA.count(7), 0u);
        EXPECT_EQ(mode.m_minimapDotsA.count(8), 1u);
    });
}

} // namespace
