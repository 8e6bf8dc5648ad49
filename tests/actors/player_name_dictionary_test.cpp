/*
 * Checks the cache of player names by id: what a read answers at once, and which requests go out
 * for names that are missing or stale. GetPlayerName answers from the store and queues the id when
 * a request is due, Update turns queued ids into packets, and Insert stores the answer and ends
 * the wait for it. The tests share one global dictionary that SetUp creates and TearDown destroys,
 * and they move the clock by hand. The last test sends the same requests through a game mode's own
 * frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "actors/actor_fixture.h"
#include "actors/name_request_wire.h"
#include "actors/player_name_dictionary.h"
#include "app/mode_mgr.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "support/client_env.h"

namespace {

using actorstest::WireRequest;
using Requests = std::vector<WireRequest>;

constexpr std::uint16_t kPlayerNameRequest = 0x369;
constexpr std::uint16_t kNameCardRequest = 0x368;
constexpr DWORD kTenMinutes = 600000;

class PlayerNameRequests : public actorstest::NameRequestTest {
protected:
    void SetUp() override {
        NameRequestTest::SetUp();
        std::string table;
        for (int id = 0; id < kMsgStrCount; ++id) {
            // The rows carry no number, so a text's position is its id: row 0 reads "M0#", and row
            // 581, counted from zero, holds the placeholder that an unknown name reads as.
            table += (id == 581 ? std::string("(unknown)") : "M" + std::to_string(id)) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
        ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    }
    void TearDown() override {
        // CreateInstance refuses while an instance exists, so one left behind would fail the
        // assertion in the next test's SetUp.
        CPlayerNameDictionary::DestroyInstance();
        NameRequestTest::TearDown();
    }

    static CPlayerNameDictionary& Names() { return *CPlayerNameDictionary::GetInstance(); }
    // Runs one update and returns only what is new: a second call right after it does not show the
    // first call's packets again.
    Requests Frame() {
        Names().Update();
        return Received();
    }
    static std::vector<std::uint32_t> Pending() {
        std::vector<std::uint32_t> ids;
        for (const PendingNameRequest& request : Names().GetRequests().GetPendingRequests()) {
            ids.push_back(request.id);
        }
        return ids;
    }

    testsupport::ClientEnv m_env;
};

TEST_F(PlayerNameRequests, AnUnknownIdReadsThePlaceholderAndIsAskedForOnce) {
    EXPECT_EQ(GetPlayerName(0xA0B0C0D0u), "(unknown)");
    EXPECT_EQ(Names().GetEntryCount(), 0u) << "reading makes no entry";
    EXPECT_EQ(Frame(), (Requests{{kPlayerNameRequest, 0xA0B0C0D0u}}));
    // A request blocks another for the same id while it is younger than 10000 ms: at 9999 the read
    // sends nothing, at 10000 it sends again.
    SetClock(Now() + 9999);
    EXPECT_EQ(GetPlayerName(0xA0B0C0D0u), "(unknown)");
    EXPECT_EQ(Frame(), Requests{}) << "the request is still pending";
    SetClock(Now() + 1);
    GetPlayerName(0xA0B0C0D0u);
    EXPECT_EQ(Frame(), (Requests{{kPlayerNameRequest, 0xA0B0C0D0u}}));
}

TEST_F(PlayerNameRequests, ANameHoldsForTenMinutesThenOneReadRefreshesIt) {
    Names().Insert(42, "Smith");
    EXPECT_EQ(GetPlayerName(42), "Smith");
    // A name is stale only above an age of 600000 ms, so it is still fresh here and turns stale
    // one millisecond later.
    SetClock(Now() + kTenMinutes);
    EXPECT_EQ(GetPlayerName(42), "Smith");
    EXPECT_EQ(Frame(), Requests{}) << "not stale at exactly ten minutes";
    SetClock(Now() + 1);
    EXPECT_EQ(GetPlayerName(42), "Smith") << "the old name answers until the new one comes";
    GetPlayerName(42);
    EXPECT_EQ(Frame(), (Requests{{kPlayerNameRequest, 42}}));
    EXPECT_EQ(Frame(), Requests{});
    Names().Insert(42, "Smythe");
    EXPECT_EQ(GetPlayerName(42), "Smythe");
    EXPECT_EQ(Frame(), Requests{});
}

TEST_F(PlayerNameRequests, AnAnswerRemovesOnlyItsOwnPendingRequest) {
    for (std::uint32_t id : {1u, 2u, 3u}) {
        // Each id gets its own frame because a frame sends one name request; reading all three
        // first would leave two of them queued, not pending.
        GetPlayerName(id);
        ASSERT_EQ(Frame().size(), 1u);
    }
    EXPECT_EQ(Pending(), (std::vector<std::uint32_t>{1, 2, 3}));
    Names().Insert(2, "Two");
    EXPECT_EQ(Pending(), (std::vector<std::uint32_t>{1, 3}));
    Names().Insert(9, "Nine");
    EXPECT_EQ(Pending(), (std::vector<std::uint32_t>{1, 3})) << "an unasked answer is stored like any other";
    EXPECT_EQ(GetPlayerName(9), "Nine");
}

// Reading id 5 looks the same as reading an unknown id; only the missing request shows that an
// entry exists.
TEST_F(PlayerNameRequests, ThePlaceholderStoredAsANameStopsRequestsForTenMinutes) {
    Names().Insert(5, MsgStr(581)); // the server knows no such character
    EXPECT_EQ(GetPlayerName(5), "(unknown)");
    SetClock(Now() + kTenMinutes);
    GetPlayerName(5);
    EXPECT_EQ(Frame(), Requests{});
}

TEST_F(PlayerNameRequests, ClearForgetsNamesAndRequests) {
    // Puts one id in each place Clear must empty: 1 is stored, 2 is sent and pending, 3 still
    // waits in the queue.
    Names().Insert(1, "One");
    GetPlayerName(2);
    GetPlayerName(3);
    ASSERT_EQ(Frame().size(), 1u);
    Names().Clear();
    EXPECT_EQ(Names().GetEntryCount(), 0u);
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(Names().GetRequests().GetRequestQueue().empty());
    EXPECT_EQ(GetPlayerName(1), "(unknown)");
    GetPlayerName(2);
    EXPECT_EQ(Frame(), (Requests{{kPlayerNameRequest, 1}}));
    EXPECT_EQ(Frame(), (Requests{{kPlayerNameRequest, 2}}));
}

TEST_F(PlayerNameRequests, IdZeroIsNeverAskedFor) {
    EXPECT_EQ(GetPlayerName(0), "(unknown)");
    EXPECT_EQ(Frame(), Requests{});
    EXPECT_TRUE(Names().GetRequests().GetRequestQueue().empty()) << "consumed";
}

TEST_F(PlayerNameRequests, ASecondInstanceIsRefusedAndTheFirstKept) {
    Names().Insert(1, "One");
    CPlayerNameDictionary* first = CPlayerNameDictionary::GetInstance();
    EXPECT_FALSE(CPlayerNameDictionary::CreateInstance());
    EXPECT_EQ(CPlayerNameDictionary::GetInstance(), first);
    EXPECT_TRUE(first->IsValid());
    EXPECT_EQ(GetPlayerName(1), "One");
    CPlayerNameDictionary::DestroyInstance();
    EXPECT_EQ(CPlayerNameDictionary::GetInstance(), nullptr);
    EXPECT_EQ(GetPlayerName(1), "") << "no dictionary, no name";
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
}

TEST_F(PlayerNameRequests, AFullDictionaryMakesRoomByDroppingTheOldestName) {
    SetClock(1000);
    Names().Insert(7, "Oldest");
    SetClock(2000);
    // Ids from 100 up leave 5, 6 and 7 free for the entries made by hand. With id 7 already
    // stored, the loop adds kMaxEntries - 1 names, all stamped 2000.
    for (std::uint32_t id = 100; Names().GetEntryCount() < CPlayerNameDictionary::kMaxEntries; ++id) {
        Names().Insert(id, "n");
    }
    SetClock(2500);
    Names().Insert(100, "renewed"); // a known id takes no room
    EXPECT_EQ(GetPlayerName(7), "Oldest");
    SetClock(3000);
    Names().Insert(5, "Newest");
    EXPECT_EQ(Names().GetEntryCount(), CPlayerNameDictionary::kMaxEntries);
    EXPECT_EQ(GetPlayerName(5), "Newest");
    EXPECT_EQ(GetPlayerName(7), "(unknown)") << "the oldest name went";
    SetClock(4000);
    // Id 100 was renewed at 2500, so the oldest stamp left is 2000; among the names that share it,
    // 101 goes first and 102 stays.
    Names().Insert(6, "Next");
    EXPECT_EQ(GetPlayerName(100), "renewed");
    EXPECT_EQ(GetPlayerName(101), "(unknown)") << "then the oldest of the rest";
    EXPECT_EQ(GetPlayerName(102), "n");
}

// The game mode's frame: the dictionary's request first, then the name card's; a map
// entry empties the cards. The map entry sends packets of its own, which are left out.
std::function<void(CGameMode&)> g_body;

// Runs the test's body in place of the game loop. g_body must be set before the manager starts the
// mode, as calling an empty std::function throws.
class BodyGameMode : public CGameMode {
public:
    // A card left from before: the map entry must empty the holder.
    BodyGameMode() { GetNameCardHolder().SetName(50, "from before"); }
    int Run() override {
        g_body(*this);
        g_modeMgr.Quit();
        return 1;
    }
};

CMode* MakeBodyMode(int type) { return type == MODE_GAME ? new BodyGameMode() : nullptr; }

TEST_F(PlayerNameRequests, TheGameModesFrameSendsOneRequestOfEachCache) {
    const actortest::ScopedSaveFolder saveFolder;
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(MakeBodyMode);
    Requests first;
    Requests second;
    bool emptiedOnEntry = false;
    // The lambda holds references to this test's locals, so g_body is cleared at the end, before
    // they go out of scope.
    g_body = [&](CGameMode& mode) {
        emptiedOnEntry = mode.GetNameCardHolder().GetCardCount() == 0;
        GetPlayerName(31);
        GetPlayerName(32);
        mode.GetNameCardHolder().GetNameCard(41);
        mode.OnUpdate();
        first = ReceivedNameRequests();
        mode.OnUpdate();
        second = ReceivedNameRequests();
    };
    g_modeMgr.Run(MODE_GAME, "plain.rsw");
    EXPECT_EQ(first, (Requests{{kPlayerNameRequest, 31}, {kNameCardRequest, 41}}));
    EXPECT_EQ(second, (Requests{{kPlayerNameRequest, 32}}));
    EXPECT_TRUE(emptiedOnEntry);
    g_modeMgr.Reset();
    g_body = nullptr;
}

} // namespace
