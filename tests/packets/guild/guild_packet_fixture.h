// What the guild, clan, mail, achievement and quest packet tests share: the item packet
// fixture (the real game mode, packets through its dispatch, a recording chat window and
// recording windows), the windows these handlers reach recorded too, the guild refresh of
// the start-up wiring, the clan, mail and player-name singletons, and a recording player.
#pragma once

#include <string>
#include <vector>

#include "../../modes/game/game_mode_fixture.h"
#include "../items/item_packet_fixture.h"
#include "actors/player_name_dictionary.h"
#include "gamedata/clan_info_mgr.h"
#include "gamedata/guild_info_store.h"
#include "modes/game/game_mode_social_ids.h"
#include "ui/windows/social/tsdex_system_mgr.h"

namespace guildtest {

using testsupport::PacketBuilder;

// The player: every guild emblem and clan it is given is kept.
class EmblemPlayer : public noticetest::RecordingPlayer {
public:
    void SetGuildEmblem(int guildId, int version) override {
        emblems.push_back({guildId, version});
        noticetest::RecordingPlayer::SetGuildEmblem(guildId, version);
    }
    std::vector<std::pair<int, int>> emblems;
};

inline void RecordGuildWindowClasses() {
    using itemtest::RecordingWindow;
    ITEMTEST_RECORD("UIGuildInfoManageWnd");
    ITEMTEST_RECORD("UIGuildMemberManageWnd");
    ITEMTEST_RECORD("UIGuildPositionManageWnd");
    ITEMTEST_RECORD("UIGuildSkillWnd");
    ITEMTEST_RECORD("UIGuildBanishedMemberWnd");
    ITEMTEST_RECORD("UIGuildNoticeWnd");
    ITEMTEST_RECORD("UIGuildTotalInfoWnd");
    ITEMTEST_RECORD("UIJoinGuildAcceptWnd");
    ITEMTEST_RECORD("UIAllyGuildAcceptWnd");
    ITEMTEST_RECORD("UIClanInfoManageWnd");
    ITEMTEST_RECORD("UITsdexInboxWnd");
    ITEMTEST_RECORD("UITsdexContentsWnd");
    ITEMTEST_RECORD("UIAchievementWnd");
    ITEMTEST_RECORD("UIAchTracingWnd");
    ITEMTEST_RECORD("UINotifyQuestWnd");
    ITEMTEST_RECORD("UIQuestDisplay");
    ITEMTEST_RECORD("UINewQuestWnd");
}

// The number of messages of one kind among a window's.
inline int Count(const std::vector<itemtest::WndMsg>& msgs, int message) {
    int count = 0;
    for (const itemtest::WndMsg& msg : msgs) {
        count += msg.message == message ? 1 : 0;
    }
    return count;
}

// The messages the running game mode was sent of one number.
inline std::vector<gamemodetest::ModeMsg> ModeMsgs(int message) {
    std::vector<gamemodetest::ModeMsg> found;
    for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
        if (msg.message == message) {
            found.push_back(msg);
        }
    }
    return found;
}

class GuildPacketTest : public itemtest::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        RecordGuildWindowClasses();
        g_guildInfoStore = CGuildInfoStore();
        SetGuildWindowRefresh([] { g_windowMgr.UpdateGuildWindows(); });
        CClanInfoMgr::CreateInstance();
        CPlayerNameDictionary::CreateInstance();
    }
    void TearDown() override {
        SetGuildWindowRefresh(nullptr);
        g_guildInfoStore = CGuildInfoStore();
        CClanInfoMgr::DestroyInstance();
        CPlayerNameDictionary::DestroyInstance();
        ItemPacketTest::TearDown();
    }

    // The recording player, named, in the mode's world (replacing the plain one).
    static EmblemPlayer* PrepareNamedPlayer(CGameMode& mode, const std::string& name) {
        auto* player = new EmblemPlayer;
        mode.GetWorld()->player = player;
        mode.GetWorld()->objects.push_back(player);
        player->m_id = noticetest::kOwnId;
        g_gameState.StorePlayerName(name.c_str());
        if (Chat() == nullptr) {
            g_windowMgr.DeleteWindow(WID_NEWCHATWND);
        }
        g_windowMgr.MakeWindow(WID_NEWCHATWND);
        TakeLines();
        return player;
    }

    // The UIM_UPDATE messages the seven guild tab windows got since the last call.
    static int GuildRefreshes() {
        int count = 0;
        for (const char* name : {"UIGuildInfoManageWnd", "UIGuildMemberManageWnd"}) {
            count += Count(itemtest::TakeWindowMsgs(name), UIM_UPDATE);
        }
        return count;
    }
};

} // namespace guildtest
