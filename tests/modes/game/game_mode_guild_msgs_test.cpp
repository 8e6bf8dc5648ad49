// The guild requests: the packets as a scripted server receives them, the language
// marker in free texts, the whole-length check of the two lists, the emblem requests and
// the checks of a new guild's name.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_window.h"
#include "gamedata/guild_info_store.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_social_ids.h"
#include "request_wire.h"
#include "state/game_state.h"
#include "support/scripted_server.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"

using namespace gamemsg;

namespace {

using gamemodetest::Bytes;
using gamemodetest::Ptr;
using gamemodetest::RequestWireTest;
using Lines = std::vector<std::pair<std::string, DWORD>>;

// Received returns hex text, so expected bytes are converted the same way and a mismatch prints
// readably.
std::string Hex(const std::string& bytes) { return testsupport::ToHex(bytes); }
// Numbers go out low byte first: 0x14D becomes 4D 01.
std::string U16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
std::string U32(std::uint32_t v) {
    return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
}
// A fixed-size text field: "bye" in 40 bytes is 3 letters and 37 zeros. A longer text is cut at
// the size and then has no terminating zero, so expected texts must be short enough.
std::string Field(const std::string& text, std::size_t size) {
    std::string f = text;
    f.resize(size, '\0');
    return f;
}

class GuildMsgTest : public RequestWireTest {
protected:
    // The guild store is global, so a fresh one is assigned; without it a guild id or a right from
    // an earlier test would open checks that must refuse here.
    void SetUp() override {
        RequestWireTest::SetUp();
        g_guildInfoStore = CGuildInfoStore();
        LoadMessages({{366, "wrong name"}, {382, "%s invited"}, {531, "too long"}, {2427, "no spaces"}});
    }
    // CurrentLanguage may point to a CLanguage local to a test, so it is set to null rather than
    // left for the next test to follow.
    void TearDown() override {
        g_guildInfoStore = CGuildInfoStore();
        g_clientInfo.UseCharsetTags = false;
        g_clientInfo.CurrentLanguage = nullptr;
        RequestWireTest::TearDown();
    }
    // Returns the text of the message box that the call opened, or an empty string if it opened
    // none. g_sysQuit is raised just for the length of the call, so that a modal box does not wait
    // for an answer nobody gives.
    static std::string LastBox(const std::function<void()>& call) {
        UIWindow* before = g_windowMgr.GetLastMessageBox();
        g_sysQuit = 1;
        call();
        g_sysQuit = 0;
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
        // The same pointer as before the call means that the newest box is an older one, whose
        // text must not be taken for this call's result.
        return box != nullptr && box != before ? box->GetTextFormat() : "";
    }
};

TEST_F(GuildMsgTest, EachRequestGoesOutFieldByField) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_accountId = 0x11;
        g_gameState.m_charId = 0x22;
        g_guildInfoStore.m_guildId = 0x33;
        // Actor 500 is the one in sight for the invitation, alliance and antagonist cases; 501 is
        // not added, so inviting it must send nothing.
        AddActor(mode, 500, 0.0f, 0.0f);
        const std::uint32_t member[3] = {1, 2, 3};
        const std::string space = "\xA1\xA1";
        // Reading also empties what was received, so this drops the packets of map entry before
        // the first comparison.
        Received();
        // The cases run in order and share the guild store: a right granted in one holds for those
        // after it. A refused case, with empty bytes, therefore has to stand before the case that
        // grants its right.
        const struct {
            const char* what;
            std::function<void()> send;
            std::string bytes;
        } cases[] = {
            {"the guild menu", [&] { mode.SendMsg(MM_GUILD_MENU, 0, 0, 0, 0); }, U16(0x14D)},
            {"an information page", [&] { mode.SendMsg(MM_REQ_GUILD_INFO, 2, 0, 0, 0); }, U16(0x14F) + U32(2)},
            {"member information", [&] { mode.SendMsg(MM_GUILD_MEMBER_INFO, 4, 0, 0, 0); }, U16(0x157) + U32(4)},
            {"leaving", [&] { mode.SendMsg(MM_GUILD_LEAVE, Ptr("bye"), 0, 0, 0); },
             U16(0x159) + U32(0x33) + U32(0x11) + U32(0x22) + Field("bye", 40)},
            {"no expelling without the right", [&] { mode.SendMsg(MM_GUILD_EXPEL, Ptr(member), Ptr("r"), 0, 0); }, ""},
            {"expelling with the right",
             [&] {
                 // Granted inside the case and not up front, because the case before it sends the
                 // same request and must be refused.
                 g_guildInfoStore.m_right2 = 1;
                 mode.SendMsg(MM_GUILD_EXPEL, Ptr(member), Ptr("r"), 0, 0);
             },
             U16(0x15B) + U32(1) + U32(2) + U32(3) + Field("r", 40)},
            {"a name with a full-width space inside",
             [&] { mode.SendMsg(MM_GUILD_MAKE, Ptr(("ab" + space + "cd").c_str()), 0, 0, 0); },
             U16(0x165) + U32(0x22) + Field("ab" + space + "cd", 24)},
            {"a join answer", [&] { mode.SendMsg(MM_GUILD_JOIN_REPLY, 7, 1, 0, 0); }, U16(0x16B) + U32(7) + U32(1)},
            {"an invitation of an actor in sight", [&] { mode.SendMsg(MM_GUILD_INVITE, 500, 0, 0, 0); },
             U16(0x168) + U32(500) + U32(0x11) + U32(0x22)},
            {"no invitation of an actor out of sight", [&] { mode.SendMsg(MM_GUILD_INVITE, 501, 0, 0, 0); }, ""},
            {"the notice", [&] { mode.SendMsg(MM_GUILD_NOTICE, 0x33, Ptr("s"), Ptr("n"), 0); },
             U16(0x16E) + U32(0x33) + Field("s", 60) + Field("n", 120)},
            {"an alliance", [&] { mode.SendMsg(MM_GUILD_ALLY, 500, 0, 0, 0); },
             U16(0x170) + U32(500) + U32(0x11) + U32(0x22)},
            {"an alliance answer", [&] { mode.SendMsg(MM_GUILD_ALLY_REPLY, 8, 0, 0, 0); },
             U16(0x172) + U32(8) + U32(0)},
            {"an antagonist", [&] { mode.SendMsg(MM_GUILD_OPPOSE, 500, 0, 0, 0); }, U16(0x180) + U32(500)},
            {"a relation ended", [&] { mode.SendMsg(MM_GUILD_ALLY_DELETE, 5, 6, 0, 0); }, U16(0x183) + U32(5) + U32(6)},
            {"no emblem upload but by the master", [&] { mode.SendMsg(MM_GUILD_EMBLEM_UPLOAD, Ptr("EMB"), 3, 0, 0); },
             ""},
            {"the emblem upload",
             [&] {
                 // The length field counts the whole packet: 2 bytes of id, 2 of length and the 3
                 // of "EMB" make 7.
                 g_guildInfoStore.m_isMaster = 1;
                 mode.SendMsg(MM_GUILD_EMBLEM_UPLOAD, Ptr("EMB"), 3, 0, 0);
             },
             U16(0x153) + U16(7) + "EMB"},
            {"breaking the guild",
             [&] {
                 // The typed name has to equal the stored guild name before the request goes out.
                 g_guildInfoStore.m_guildName = "Owls";
                 mode.SendMsg(MM_GUILD_BREAK, Ptr("Owls"), 0, 0, 0);
             },
             U16(0x15D) + Field("Owls", 40)},
        };
        for (const auto& c : cases) {
            c.send();
            EXPECT_EQ(Received(), Hex(c.bytes)) << c.what;
        }
        // "owls" differs from "Owls" in one letter's case, which is enough for the refusal: a box
        // with message 366, and no packet.
        EXPECT_EQ(LastBox([&] { mode.SendMsg(MM_GUILD_BREAK, Ptr("owls"), 0, 0, 0); }), "wrong name");
        EXPECT_EQ(Received(), "") << "another letter case";
    });
}

TEST_F(GuildMsgTest, FreeTextsMakeRoomForTheLanguageMarker) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        CLanguage language;
        g_clientInfo.CurrentLanguage = &language;
        g_clientInfo.UseCharsetTags = true;
        // The account and guild ids are 0 after SetUp too, hence the three zero numbers in the
        // expected packets.
        g_gameState.m_charId = 0;
        const std::string marker = language.GetLangCodePrefix(false);
        ASSERT_EQ(marker.size(), 3u);
        std::string reason;
        // Forty letters fill the 40-byte field completely, so both a marker and the terminating
        // zero have to push letters out.
        for (int i = 0; i < 40; ++i) {
            reason += static_cast<char>('a' + i % 26);
        }
        Received();
        mode.SendMsg(MM_GUILD_LEAVE, Ptr(reason.c_str()), 0, 0, 0);
        // The marker comes out of the text's share and the field stays 40 bytes: 3 of marker, 36
        // letters and a zero.
        EXPECT_EQ(Received(), Hex(U16(0x159) + U32(0) + U32(0) + U32(0) + marker + reason.substr(0, 36) + Bytes({0})));
        g_clientInfo.UseCharsetTags = false;
        mode.SendMsg(MM_GUILD_LEAVE, Ptr(reason.c_str()), 0, 0, 0);
        // Without the marker 39 letters and the zero fill the same 40 bytes.
        EXPECT_EQ(Received(), Hex(U16(0x159) + U32(0) + U32(0) + U32(0) + reason.substr(0, 39) + Bytes({0})));
    });
}

TEST_F(GuildMsgTest, ListsAboveTheLimitAreKeptWhole) {
    struct Case {
        int records;
        bool sent;
    };
    // The packet takes 4 + 40 bytes per record: 51 records make 2044 bytes and go out, 171 make
    // 6844 and are refused. 820 make 32804, which no longer fits a signed 16-bit length, so a
    // length that wrapped negative must not slip past the check.
    for (const Case c : {Case{51, true}, Case{171, false}, Case{820, false}}) {
        gamemodetest::RunInGameMode([&](CGameMode& mode) {
            g_guildInfoStore.m_isMaster = 1;
            for (int i = 0; i < c.records; ++i) {
                SGuildPositionInfo p;
                p.positionId = i;
                p.numberA = 100 + i;
                p.numberB = 5;
                p.right1 = 1;
                // Alternates, so that the second record, which is compared in full, has both
                // right1 and right3 set; together they give the 0x101 expected there.
                p.right3 = i % 2;
                p.positionName = "rank" + std::to_string(i);
                g_guildInfoStore.m_pendingPositions[i] = p;
            }
            Received();
            mode.SendMsg(MM_GUILD_POSITION_INFO, 0, 0, 0, 0);
            const std::string got = Received();
            if (c.sent) {
                // Received gives two hex digits per byte, hence the factor 2.
                ASSERT_EQ(got.size(), 2u * (4 + 40 * c.records)) << c.records;
                EXPECT_EQ(got.substr(0, 8), Hex(U16(0x161) + U16(4 + 40 * c.records)));
                const std::string second = U32(1) + U32(0x101) + U32(101) + U32(5) + Field("rank1", 24);
                // The second record starts after the 4-byte header and one 40-byte record, at byte
                // 44 or digit 88; its 40 bytes are 80 digits. They are four numbers of 4 bytes and
                // a 24-byte name.
                EXPECT_EQ(got.substr(2 * 44, 80), Hex(second)) << "the second record";
                EXPECT_TRUE(g_guildInfoStore.m_pendingPositions.empty());
            } else {
                EXPECT_EQ(got, "") << c.records;
                // A list too long to send is neither cut nor split, and the pending changes stay
                // for the user to keep.
                EXPECT_EQ(g_guildInfoStore.m_pendingPositions.size(), static_cast<std::size_t>(c.records));
            }
            // The store is renewed in SetUp and not between the runs of this loop, so a refused
            // list would otherwise still be pending in the next case.
            g_guildInfoStore.m_pendingPositions.clear();
        });
    }
}

TEST_F(GuildMsgTest, ChangedMemberPositionsGoOnlyFromTheMaster) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // The refused first request must leave this change pending, since the same entry is what
        // goes out once the master flag is set.
        g_guildInfoStore.m_pendingMemberPositions[7] = SGuildMemberPositionChange{1, 7, 3};
        Received();
        mode.SendMsg(MM_GUILD_MEMBER_POSITIONS, 0, 0, 0, 0);
        EXPECT_EQ(Received(), "");
        g_guildInfoStore.m_isMaster = 1;
        mode.SendMsg(MM_GUILD_MEMBER_POSITIONS, 0, 0, 0, 0);
        // The length 16 is the 4-byte header and one record of three 4-byte numbers.
        EXPECT_EQ(Received(), Hex(U16(0x155) + U16(16) + U32(1) + U32(7) + U32(3)));
        EXPECT_TRUE(g_guildInfoStore.m_pendingMemberPositions.empty());
    });
}

TEST_F(GuildMsgTest, AnEmblemRequestIsForgottenAndSentWhileEmblemsAreShown) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // These calls only collect ids. The set merges the repeated 9, and 0 is not taken.
        mode.SendMsg(MM_REQUEST_EMBLEM, 9, 0, 0, 0);
        mode.SendMsg(MM_REQUEST_EMBLEM, 9, 0, 0, 0);
        mode.SendMsg(MM_REQUEST_EMBLEM, 4, 0, 0, 0);
        mode.SendMsg(MM_REQUEST_EMBLEM, 0, 0, 0, 0);
        EXPECT_EQ(mode.m_emblemRequests, (std::set<int>{4, 9})) << "no guild, no emblem";
        Received();
        // Takes the id out of the collection and sends the request for it, leaving 4 untouched.
        mode.SendMsg(MM_REQ_GUILD_EMBLEM, 9, 0, 0, 0);
        EXPECT_EQ(mode.m_emblemRequests, (std::set<int>{4}));
        EXPECT_EQ(Received(), Hex(U16(0x151) + U32(9)));
        g_gameState.m_optGuildEmblem = 0;
        // With emblems off the id is still forgotten, though no packet goes out, so the collection
        // does not keep ids that will not be asked for.
        mode.SendMsg(MM_REQ_GUILD_EMBLEM, 4, 0, 0, 0);
        EXPECT_TRUE(mode.m_emblemRequests.empty());
        EXPECT_EQ(Received(), "") << "emblems off";
    });
}

TEST_F(GuildMsgTest, ANewGuildNameIsChecked) {
    const std::string space = "\xA1\xA1";
    struct Case {
        const char* what;
        std::string name;
        DWORD service;
        const char* box;
        Lines lines;
    };
    // A refusal shows in one of two ways: as a chat line with its colour when a full-width space
    // is at either end, or as a box when the name is too long. The field in the packet has 24
    // bytes, so 24 letters leave no room for the terminating zero. A space inside the name is
    // accepted, as the first test shows.
    const Case cases[] = {
        {"a full-width space first", space + "owls", 0, "", {{"no spaces", 0x6E96FF}}},
        {"a full-width space last", "owls" + space, 0, "", {{"no spaces", 0x6E96FF}}},
        {"24 bytes", std::string(24, 'o'), 0, "too long", {}},
    };
    for (const Case& c : cases) {
        gamemodetest::RunInGameMode([&](CGameMode& mode) {
            g_clientInfo.ServiceType = c.service;
            Received();
            // Empties the chat lines as well, so that the comparison sees just what this request
            // added.
            TakeLines();
            EXPECT_EQ(LastBox([&] { mode.SendMsg(MM_GUILD_MAKE, Ptr(c.name.c_str()), 0, 0, 0); }), c.box) << c.what;
            EXPECT_EQ(Received(), "") << c.what;
            EXPECT_EQ(TakeLines(), c.lines) << c.what;
        });
    }
}

TEST_F(GuildMsgTest, InvitingByNameNeedsAGuildAndTheRight) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        Received();
        TakeLines();
        // At this point there is neither a guild id nor the right, and the request is dropped
        // without a packet.
        mode.SendMsg(MM_GUILD_INVITE_NAME, Ptr("kim"), 0, 0, 0);
        EXPECT_EQ(Received(), "");
        g_guildInfoStore.m_guildId = 3;
        g_guildInfoStore.m_right1 = 1;
        mode.SendMsg(MM_GUILD_INVITE_NAME, Ptr("kim"), 0, 0, 0);
        EXPECT_EQ(Received(), Hex(U16(0x916) + Field("kim", 24)));
        // The line is message 382 with the invited name filled in, so the player sees it along
        // with the request.
        EXPECT_EQ(TakeLines(), (Lines{{"kim invited", 0xFFFF00}}));
    });
}

} // namespace
