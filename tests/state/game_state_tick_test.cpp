/*
 * Covers the parts of the game state that depend on time or on how values are stored: the server
 * tick, the digit code for numbers, and the vitals with the display refreshes they cause. The tick
 * tests replace the process-wide millisecond clock for their duration. The display tests run
 * ReshuffleVitals inside a fake mode and read the order of "bar" and "window" calls from the
 * recording links, so the sequence of stores is part of what they fix.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "platform/win32/win_time.h"
#include "state/recording_links.h"
#include "support/fake_mode.h"

namespace {

using statetest::GameStateTest;
using statetest::RecordingLinks;

// The clock function captures this object's address, so the object must stay where it is while
// installed, and a copy would not be the one that is read. The destructor passes null to take the
// function out again before the address becomes invalid.
class ScopedClock {
public:
    explicit ScopedClock(DWORD now) : m_now(now) {
        platform::SetMillisecondClock([this] { return m_now; });
    }
    ~ScopedClock() { platform::SetMillisecondClock(nullptr); }
    void Set(DWORD now) { m_now = now; }

private:
    DWORD m_now;
};

TEST_F(GameStateTest, TheServerTickIsTheLocalClockLessTheBaseLess72) {
    ScopedClock clock(5000);
    State().m_serverTickBase = 1000;
    // 5000 - 1000 - 72 = 3928.
    EXPECT_EQ(State().GetServerTick(), 3928u);
    State().m_serverTickBase = 6000;
    // 5000 - 6000 - 72 = -1072, which as an unsigned 32-bit tick is 4294966224. Callers that
    // compare ticks have to expect such large values.
    EXPECT_EQ(State().GetServerTick(), 0xFFFFFFFFu - 1072 + 1) << "wraps below zero";
    State().m_serverTickBase = -1000; // the server's clock ahead of ours
    EXPECT_EQ(State().GetServerTick(), 5928u);
}

TEST(GameStateGlyphs, TheDisplayCodeSubstitutesEveryDigitAndDashesTheLastThree) {
    // Zero gives no text at all, so the glyph for the digit 0 can only be taken from a longer
    // number; below it is the second character of 10.
    EXPECT_EQ(CGameState::NumberToGlyphString(0), "");
    std::set<char> glyphs;
    for (std::uint32_t digit = 1; digit <= 9; ++digit) {
        const std::string one = CGameState::NumberToGlyphString(digit);
        ASSERT_EQ(one.size(), 1u) << digit;
        glyphs.insert(one[0]);
    }
    const std::string tens = CGameState::NumberToGlyphString(10);
    ASSERT_EQ(tens.size(), 2u);
    glyphs.insert(tens[1]);
    // Ten different glyphs, each between '0' and '9', make the code a one-to-one exchange of the
    // decimal digits.
    EXPECT_EQ(glyphs.size(), 10u) << "ten digits, ten different glyphs";
    for (char glyph : glyphs) {
        EXPECT_TRUE(glyph >= '0' && glyph <= '9') << glyph;
    }

    const auto code = [](std::uint32_t n) { return CGameState::NumberToGlyphString(n); };
    // The expected texts are put together from the function's own single-digit results, so the
    // checks below concern digit order and the dash, whichever glyph stands for a digit.
    const std::string g1 = code(1), g2 = code(2), g3 = code(3), g4 = code(4), g5 = code(5), g6 = code(6);
    const std::string g0 = code(10).substr(1);
    EXPECT_EQ(code(123456), g1 + g2 + g3 + "-" + g4 + g5 + g6);
    EXPECT_EQ(code(999).find('-'), std::string::npos);
    EXPECT_EQ(code(1000), g1 + "-" + g0 + g0 + g0);
    EXPECT_EQ(code(100), g1 + g0 + g0) << "no dash below 1000";
    // Ten digits and one dash. The dash is not a thousands separator: however long the number,
    // there is just the one before the last three digits.
    EXPECT_EQ(code(4294967295u).size(), 11u);
    EXPECT_EQ(code(1000000001), g1 + g0 + g0 + g0 + g0 + g0 + g0 + "-" + g0 + g0 + g1);
}

TEST_F(GameStateTest, VitalsReadBackUnchangedAndAreNotKeptInPlainForm) {
    State().SetHp(123456);
    State().SetMaxHp(234567);
    State().SetSp(345);
    State().SetMaxSp(456);
    // Reshuffling may change the stored form but not what the getters return.
    State().ReshuffleVitals();
    EXPECT_EQ((std::vector<std::int32_t>{State().GetHp(), State().GetMaxHp(), State().GetSp(), State().GetMaxSp()}),
              (std::vector<std::int32_t>{123456, 234567, 345, 456}));
    // No 32-bit word of the store holds a value as it is.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&State().m_vitals);
    for (std::int32_t value : {123456, 234567}) {
        // Steps through the store one aligned word at a time; memcpy reads the word without
        // breaking the aliasing rules.
        for (std::size_t at = 0; at + 4 <= sizeof(State().m_vitals); at += 4) {
            std::int32_t word = 0;
            std::memcpy(&word, bytes + at, 4);
            EXPECT_NE(word, value) << "at byte " << at;
        }
    }
    // Negative values must survive the stored form as well; nothing is clamped to 0.
    State().SetHp(-7);
    EXPECT_EQ(State().GetHp(), -7);
}

TEST_F(GameStateTest, ClearingTheStatBonusesLeavesTheRest) {
    for (int i = 0; i < 6; ++i) {
        State().m_statBonuses[i] = i + 1;
    }
    State().m_baseLevel = 99;
    State().ClearStatBonuses();
    for (int bonus : State().m_statBonuses) {
        EXPECT_EQ(bonus, 0);
    }
    EXPECT_EQ(State().m_baseLevel, 99);
}

// The HP and SP display after each value other than 0 is stored anew: the four values
// go in the order HP, maximum HP, SP, maximum SP, so while HP is stored its maximum is
// still empty.
class VitalsDisplay : public GameStateTest {
protected:
    // SP is 0 on purpose: it is the one value whose store must not cause a refresh, which leaves
    // three stores that can.
    void SetUp() override {
        GameStateTest::SetUp();
        State().SetHp(10);
        State().SetMaxHp(20);
        State().SetSp(0);
        State().SetMaxSp(8);
    }
    // The fake modes go before the base fixture is torn down, so no later test finds a game mode
    // still active.
    void TearDown() override {
        testsupport::ClearFakeModes();
        GameStateTest::TearDown();
    }
    std::vector<std::string> ReshuffleInGame() {
        testsupport::RunInFakeMode(MODE_GAME, [](testsupport::FakeMode&) { g_gameState.ReshuffleVitals(); });
        return m_links.calls;
    }

    RecordingLinks m_links;
};

TEST_F(VitalsDisplay, NothingIsRefreshedWithoutAGameMode) {
    State().ReshuffleVitals();
    // A mode alone is not enough: under the login mode the values are stored anew without touching
    // the display.
    testsupport::RunInFakeMode(MODE_LOGIN, [](testsupport::FakeMode&) { g_gameState.ReshuffleVitals(); });
    EXPECT_TRUE(m_links.calls.empty());
}

TEST_F(VitalsDisplay, WithoutTheBasicInformationWindowTheBarFollowsEachStore) {
    // One call each for HP, maximum HP and maximum SP. Without the window nothing is compared, so
    // HP 10 refreshes the bar even while its maximum is empty.
    EXPECT_EQ(ReshuffleInGame(), (std::vector<std::string>{"bar", "bar", "bar"})) << "SP 0 refreshes nothing";
    EXPECT_EQ(State().GetMaxSp(), 8);
}

TEST_F(VitalsDisplay, TheWindowRefreshesOnlyWhileNoCurrentValueExceedsItsMaximum) {
    m_links.basicInfoWindow = true;
    // Storing maximum HP gives 10 of 20 with SP still 0 of 0, so window and bar refresh. SP 0 is
    // skipped, and maximum SP 8 brings the second pair.
    EXPECT_EQ(ReshuffleInGame(), (std::vector<std::string>{"window", "bar", "window", "bar"}))
        << "HP 10 over a maximum not yet stored refreshes nothing";
}

} // namespace
