/*
 * Checks the yes-or-no questions the game state answers about names, item indexes, the sell list,
 * listed accounts and option bits. Guild members come from a global store, while friends,
 * exclusions, items and slots live in the state itself. The tests fill these by hand and pair
 * accepted input with near misses, so that each condition of an answer is shown to matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "gamedata/guild_info_store.h"
#include "locale/client_info.h"
#include "state/recording_links.h"
#include "support/client_env.h"

namespace {

using statetest::GameStateTest;

class NameChecks : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // The guild store is global and would carry members from one test into the next, so it is
        // replaced by an empty one before and after each test.
        g_guildInfoStore = CGuildInfoStore();
    }
    void TearDown() override {
        g_guildInfoStore = CGuildInfoStore();
        GameStateTest::TearDown();
    }

    void AddGuildMember(const char* name) {
        SGuildMemberInfo member;
        member.characterName = name;
        // Numbers the members 1, 2, 3 by the current size, so that no two added by a test share an
        // account id.
        member.accountId = static_cast<int>(g_guildInfoStore.m_members.size()) + 1;
        g_guildInfoStore.AddMember(member);
    }
    void AddFriendNamed(const char* name) {
        SPartyMemberRecord record;
        record.name = name;
        record.charId = static_cast<int>(State().GetFriendCount()) + 1;
        State().AddFriend(record);
    }

    testsupport::ClientEnv m_env;
};

TEST_F(NameChecks, BlanksAndAscii) {
    // An empty name counts as having an edge blank, so this check also rejects empty input. Blanks
    // inside a name are accepted.
    EXPECT_TRUE(CGameState::HasEdgeBlank(""));
    EXPECT_FALSE(CGameState::HasEdgeBlank("a b"));
    EXPECT_TRUE(CGameState::HasEdgeBlank(" ab"));
    EXPECT_TRUE(CGameState::HasEdgeBlank("ab "));
    EXPECT_TRUE(CGameState::IsAsciiText(""));
    EXPECT_FALSE(CGameState::IsAsciiText("a\xB0\xA1")); // one Hangul character
}

TEST_F(NameChecks, GuildFriendAndExclusionNames) {
    g_guildInfoStore.m_masterName = "Master";
    EXPECT_TRUE(State().IsGuildMemberName("Master")) << "an empty member list answers by the master alone";
    EXPECT_FALSE(State().IsGuildMemberName("Mast"));
    AddGuildMember("Ilona");
    EXPECT_TRUE(State().IsGuildMemberName("Ilona"));
    EXPECT_TRUE(State().IsLookAlikeGuildMember("llona"));
    EXPECT_FALSE(State().IsLookAlikeGuildMember("Zed"));

    AddFriendNamed("Bianca");
    EXPECT_TRUE(State().IsFriendName("Bianca"));
    // Friend names are compared with their case, unlike chat commands.
    EXPECT_FALSE(State().IsFriendName("bianca"));
    EXPECT_TRUE(State().IsLookAlikeFriend("Bianka"));
    EXPECT_FALSE(State().IsLookAlikeFriend("Otto"));

    State().AddExcludedName("Spam");
    State().AddExcludedId(77);
    EXPECT_TRUE(State().IsExcludedName("Spam"));
    EXPECT_FALSE(State().IsExcludedName("Spa"));
    EXPECT_TRUE(State().IsExcludedId(77));
    EXPECT_FALSE(State().IsExcludedId(78));
}

TEST_F(NameChecks, KnownNames) {
    State().SetCharacterBasics(0, 0, 0, "Me");
    AddFriendNamed("Pal");
    AddGuildMember("Mate");
    // The last text belongs to nobody: containing "</MSG>" is enough to be treated as known. The
    // other three come from the character, the friend list and the guild.
    for (const char* known : {"Me", "Pal", "Mate", "x</MSG>y"}) {
        EXPECT_TRUE(State().IsKnownName(known)) << known;
    }
    EXPECT_FALSE(State().IsKnownName("Stranger"));
    EXPECT_FALSE(State().IsInUnusedNameVector("Me"));
}

TEST_F(NameChecks, ItemIndexPredicates) {
    SItemRecord potion;
    potion.index = 4;
    potion.count = 3;
    potion.itemIdText = "501";
    State().AddInventoryItem(potion, false);
    EXPECT_TRUE(State().HasInventoryIndex(4));
    EXPECT_FALSE(State().HasInventoryIndex(5));

    State().m_ammoIndex = 9;
    EXPECT_TRUE(State().IsEquippedIndex(9)) << "the ammunition needs no slot";
    EXPECT_FALSE(State().IsEquippedIndex(0)) << "no used slot holds index 0";
    // A slot counts as used only with a nonzero count, so setting the index alone changes nothing.
    // The trade slots below follow the same rule.
    State().m_equipSlots[2].index = 12;
    EXPECT_FALSE(State().IsEquippedIndex(12)) << "the slot is not in use";
    State().m_equipSlots[2].count = 1;
    EXPECT_TRUE(State().IsEquippedIndex(12));

    State().m_myTradeSlots[0].index = 4;
    EXPECT_FALSE(State().IsInMyTradeSlots(4));
    State().m_myTradeSlots[0].count = 2;
    EXPECT_TRUE(State().IsInMyTradeSlots(4));
    EXPECT_FALSE(State().IsMyTradeFull());

    SItemRecord offer;
    offer.itemIdText = "12345";
    // The check searches list 8. The id is stored as text but asked for as a number, and 1234 must
    // not match the start of 12345.
    State().m_cashShopTabLists[8].push_back(offer);
    EXPECT_TRUE(State().IsInLastCashShopTab(12345));
    EXPECT_FALSE(State().IsInLastCashShopTab(1234));
}

TEST_F(NameChecks, TheSellListIsValidWhileTheInventoryCoversIt) {
    EXPECT_TRUE(State().IsSellListValid()) << "an empty sell list";
    SItemRecord potion;
    potion.index = 4;
    potion.count = 3;
    potion.itemIdText = "501";
    State().AddInventoryItem(potion, false);
    SItemRecord sold = potion;
    // Selling all 3 is still valid; the limit is the count held under the same inventory index.
    sold.count = 3;
    State().m_sellList.push_back(sold);
    EXPECT_TRUE(State().IsSellListValid());
    State().m_sellList.back().count = 4;
    EXPECT_FALSE(State().IsSellListValid()) << "more than the inventory holds";
    // The count is made valid again, so the unknown index 6 is the sole reason for the refusal.
    State().m_sellList.back().count = 1;
    State().m_sellList.back().index = 6;
    EXPECT_FALSE(State().IsSellListValid()) << "no inventory entry";
}

TEST_F(NameChecks, ServicePredicates) {
    g_clientInfo.AdminAids = {1001};
    State().m_accountId = 1001;
    EXPECT_TRUE(State().IsListedAccountKind7(7));
    // Both conditions are needed: the account must be listed and the kind must be 7.
    EXPECT_FALSE(State().IsListedAccountKind7(6));
    State().m_accountId = 1002;
    EXPECT_FALSE(State().IsListedAccountKind7(7));
}

TEST_F(NameChecks, OptionBits) {
    EXPECT_TRUE(CGameState::OptionBitChanged5(0x20, 0x00));
    // 0x20 is bit 5. The values 0x20 and 0x21 differ in bit 0 alone, so bit 5 has not changed.
    EXPECT_FALSE(CGameState::OptionBitChanged5(0x20, 0x21));
    EXPECT_TRUE(CGameState::OptionBit27(1u << 27));
    EXPECT_FALSE(CGameState::OptionBit26(1u << 27));
    EXPECT_TRUE(CGameState::OptionBit0(1));
    EXPECT_TRUE(CGameState::OptionBitChanged26(0, 1u << 26));
}

} // namespace
