// What the notice tests share: the real game mode with a player whose actor records its
// messages, packets fed through the dispatch, a message table of the test's own texts and
// a chat window that keeps every line with its colour and kind.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "../world/world_packet_fixture.h"
#include "actors/player.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "support/test_chat_window.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "ui/windows/social/tsdex_system_mgr.h"
#include "world/world.h"

namespace noticetest {

constexpr std::int32_t kOwnId = 2000001;
constexpr std::uint32_t kMemberId = 2000007;
constexpr std::uint32_t kStrangerId = 2000009;

// The player's actor: every message it is sent is kept, then handled as usual.
class RecordingPlayer : public CPlayer {
public:
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override {
        messages.push_back(worldpackets::ActorMsg{message, a1, a2, a3, a4});
        return CPlayer::SendMsg(sender, message, a1, a2, a3, a4);
    }
    int Count(std::int64_t message) const {
        int count = 0;
        for (const worldpackets::ActorMsg& msg : messages) {
            count += msg.message == message ? 1 : 0;
        }
        return count;
    }
    std::vector<worldpackets::ActorMsg> messages;
};

struct Line {
    std::string text;
    DWORD colour;
    int kind;
    bool operator==(const Line& other) const {
        return text == other.text && colour == other.colour && kind == other.kind;
    }
};
inline void PrintTo(const Line& line, std::ostream* out) {
    *out << '"' << line.text << "\" colour " << std::hex << line.colour << std::dec << " kind " << line.kind;
}

class NoticeTest : public gamemodetest::GameModeTest {
protected:
    void SetUp() override {
        GameModeTest::SetUp();
        testsupport::RegisterTestChatWindow();
        g_gameState.m_accountId = kOwnId;
        g_statusIconList.clear();
        CCooltimerMgr::CreateInstance();
        CTsdexSystemMgr::CreateInstance();
    }
    void TearDown() override {
        g_statusIconList.clear();
        CCooltimerMgr::DestroyInstance();
        CTsdexSystemMgr::DestroyInstance();
        ResetMsgStringTable();
        GameModeTest::TearDown();
        // The test's chat window goes with its class.
        g_windowMgr.Reset();
        ClearWindowClasses();
    }

    // The message table: each listed id with its text, "-" for the others.
    void LoadMessages(const std::map<int, std::string>& texts) {
        std::string table;
        const int last = texts.empty() ? 0 : texts.rbegin()->first;
        for (int i = 0; i <= last; ++i) {
            auto it = texts.find(i);
            table += (it != texts.end() ? it->second : std::string("-")) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }

    // The recording player in the mode's world, and an open test chat window.
    static RecordingPlayer* PreparePlayer(CGameMode& mode) {
        auto* player = new RecordingPlayer;
        mode.GetWorld()->player = player;
        mode.GetWorld()->objects.push_back(player);
        player->m_id = kOwnId;
        // A chat window of another class (left by an earlier test) makes way for the test's.
        if (Chat() == nullptr) {
            g_windowMgr.DeleteWindow(WID_NEWCHATWND);
        }
        g_windowMgr.MakeWindow(WID_NEWCHATWND);
        TakeLines();
        return player;
    }

    static testsupport::TestChatWindow* Chat() {
        return dynamic_cast<testsupport::TestChatWindow*>(g_windowMgr.GetWindow(WID_NEWCHATWND));
    }

    // The chat lines added since the last call, in order.
    static std::vector<Line> TakeLines() {
        std::vector<Line> lines;
        if (testsupport::TestChatWindow* chat = Chat()) {
            for (const auto& message : chat->messages) {
                if (message.message == UIM_ADDCHATLINE) {
                    lines.push_back(Line{message.text, static_cast<DWORD>(message.b), static_cast<int>(message.c)});
                }
            }
            chat->messages.clear();
        }
        return lines;
    }

    // Every chat-window message since the last call: lines of both lists with their
    // speakers, and the show requests.
    static std::vector<testsupport::TestChatWindow::Message> TakeMessages() {
        std::vector<testsupport::TestChatWindow::Message> taken;
        if (testsupport::TestChatWindow* chat = Chat()) {
            taken.swap(chat->messages);
        }
        return taken;
    }

    static void Feed(CGameMode& mode, const std::vector<BYTE>& bytes) { worldpackets::Feed(mode, bytes); }
};

} // namespace noticetest
