// What the social packet tests share: the item tests' fixture (the real game mode, packets
// through its dispatch, a recording chat window, windows of chosen classes that record
// their messages and answer message boxes) with the social windows recording too.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../items/item_packet_fixture.h"
#include "../notices/chat_line_records.h"
#include "../world/world_packet_fixture.h"
#include "modes/game/game_mode.h"
#include "packets/world/world_packets.h"
#include "state/game_state.h"
#include "support/packet_builder.h"

namespace socialtest {

using itemtest::RecordingWindow;
using itemtest::TakeWindowMsgs;
using itemtest::WndMsg;
using noticetest::Line;
using noticetest::RecordingPlayer;
using testsupport::PacketBuilder;
using worldpackets::ActorMsg;

inline std::string Text(std::intptr_t pointer) { return reinterpret_cast<const char*>(pointer); }

class SocialTest : public itemtest::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        ITEMTEST_RECORD("UIChatRoomWnd");
        ITEMTEST_RECORD("UIChatRoomChangeWnd");
        ITEMTEST_RECORD("UIExchangeAcceptWnd");
        ITEMTEST_RECORD("UIMessengerGroupWnd");
        ITEMTEST_RECORD("UIJoinPartyAcceptWnd");
        ITEMTEST_RECORD("UIPartySettingWnd");
        ITEMTEST_RECORD("UICoupleAcceptWnd");
        ITEMTEST_RECORD("UIBabyAcceptWnd");
        ITEMTEST_RECORD("UIJoinFriendAcceptWnd");
        ITEMTEST_RECORD("UIStarPlaceAcceptWnd");
        ITEMTEST_RECORD("UISeekPartyWnd");
        ITEMTEST_RECORD("UISeekPartyMBWnd");
        ITEMTEST_RECORD("UISeekPartyListWnd");
        ITEMTEST_RECORD("UIMemorialDunWnd");
        char name[CGameState::kNameBufferSize] = "Tove";
        g_gameState.SetPlayerName(name);
        g_gameState.ClearParty();
        g_gameState.ClearFriendList();
    }
    void TearDown() override {
        g_gameState.ClearParty();
        g_gameState.ClearFriendList();
        ItemPacketTest::TearDown();
    }
    // The mode messages of a number, as (a, b, c) triples, taken from the record.
    static std::vector<WndMsg> TakeModeMsgs(int message) {
        std::vector<WndMsg> found;
        auto& all = gamemodetest::ModeMessages();
        for (auto it = all.begin(); it != all.end();) {
            if (it->message == message) {
                found.push_back({message, it->a, it->b, it->c});
                it = all.erase(it);
            } else {
                ++it;
            }
        }
        return found;
    }
    static SPartyMemberRecord Member(std::int32_t accountId, const std::string& name, std::int32_t role = 1) {
        SPartyMemberRecord record;
        record.accountId = accountId;
        record.name = name;
        record.role = role;
        return record;
    }
};

} // namespace socialtest
