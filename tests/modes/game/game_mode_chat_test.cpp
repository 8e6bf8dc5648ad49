// Chat lines as the chat inputs send them: routing, the chat requests on a scripted
// server, the flood guard under a test clock, the slash settings, the chat log and the
// command switches the scripts read and set.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/player.h"
#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/shell_wiring.h"
#include "app/sound_mgr.h"
#include "foundation/lua_host.h"
#include "gamedata/clan_info_mgr.h"
#include "gamedata/forbidden_word_filter.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_chat_ids.h"
#include "request_wire.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "support/navi_tables.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/weather.h"
#include "world/world.h"

namespace {

using gamemodetest::Bytes;
using gamemodetest::ModeMessages;
using gamemodetest::RequestWireTest;
using gamemodetest::RunInGameMode;
using namespace gamechat;

std::string Hex(const std::string& bytes) { return testsupport::ToHex(bytes); }

// The low byte comes first and higher bits are dropped: 0x17E becomes the bytes 7E 01.
std::string U16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }

// A chat packet as the server receives it: id, total length, the text (with a zero when
// `terminated`).
std::string ChatPacket(int id, const std::string& text, bool terminated) {
    const std::string body = text + (terminated ? std::string(1, '\0') : std::string());
    // The length counts the 4 header bytes and, when present, the final zero. "tove : hello" has
    // 12 bytes and gives 16; the terminated "tove: all of you" has 16 and gives 21.
    return Hex(U16(id) + U16(static_cast<int>(body.size()) + 4) + body);
}

class ChatWire : public RequestWireTest {
protected:
    // The base fixture goes first, then the state a chat line depends on: the name that prefixes
    // it, the command table the parser looks words up in, and an empty pending text, since that
    // text is global and could come from an earlier test.
    void SetUp() override {
        RequestWireTest::SetUp();
        char name[CGameState::kNameBufferSize] = "tove";
        g_gameState.SetPlayerName(name);
        g_gameState.BuildChatCommands();
        g_windowMgr.ClearChatText();
    }
    // The client info and the clan manager are global and outlive a test. Service type 4 or a
    // leftover admin id, for instance, would change what "/who" or the flood guard does in the
    // next one.
    void TearDown() override {
        g_clientInfo.ServiceType = 0;
        g_clientInfo.ServerType = 0;
        g_clientInfo.AdminAids.clear();
        CClanInfoMgr::DestroyInstance();
        RequestWireTest::TearDown();
    }

    // What a chat input does with a typed line.
    static void Type(CGameMode& mode, const std::string& line) {
        int code = 0;
        std::string parts[3];
        // The parser returns where the rest of the line starts and fills the command code and the
        // split parts. Just one blank after the command word is skipped: "/gc  two  blanks" leaves
        // " two  blanks", with its own leading blank.
        const int position = g_gameState.ParseChatCommand(line.c_str(), code, parts);
        // At -1 the pending text stays as it was; otherwise the mode takes the text to send from
        // the window manager and not from the message.
        if (position != -1) {
            g_windowMgr.SetChatText(line.substr(static_cast<std::size_t>(position)));
        }
        // The address of the local array travels as an integer, so the receiver may use the parts
        // only until this call returns.
        mode.SendMsg(MM_CHAT_LINE, code, reinterpret_cast<std::intptr_t>(parts), 0, 0);
    }

    // The chat messages the mode sent itself since the last call.
    static std::vector<int> ChatMessagesSent() {
        // Type itself sends MM_CHAT_LINE, so that message is filtered out and what remains is the
        // mode's own reaction. The recorder is emptied afterwards, which makes a second call start
        // from nothing.
        std::vector<int> sent;
        for (const auto& m : ModeMessages()) {
            if (m.message != MM_CHAT_LINE) {
                sent.push_back(m.message);
            }
        }
        ModeMessages().clear();
        return sent;
    }
};

// A mark reverses the chat mode: "%hi" goes to the party in mode 0 and to everyone in mode 1, and
// "$" does the same for the guild with mode 2. Without a party, "%hi" and mode 1 fall back to
// public chat. The battle setting takes over lines that would have gone to the party or the guild.
// A mark with no text after it sends nothing.
TEST_F(ChatWire, PlainLinesAreRoutedByChatModeMarksAndTheBattleSetting) {
    struct Case {
        int chatMode;
        bool party;
        int battle;
        const char* line;
        std::vector<int> sent;
    } cases[] = {
        {0, false, 0, "hi", {MM_CHAT_SEND}},
        {0, true, 0, "%hi", {MM_PARTY_CHAT_SEND}},
        {0, false, 0, "%hi", {MM_CHAT_SEND}},
        {0, false, 0, "$hi", {MM_GUILD_CHAT_SEND}},
        {1, true, 0, "hi", {MM_PARTY_CHAT_SEND}},
        {1, true, 0, "%hi", {MM_CHAT_SEND}},
        {1, false, 0, "hi", {MM_CHAT_SEND}},
        {2, false, 0, "hi", {MM_GUILD_CHAT_SEND}},
        {2, false, 0, "$hi", {MM_CHAT_SEND}},
        {3, false, 0, "hi", {MM_CHAT_SEND}}, // not in a clan
        {0, true, 1, "%hi", {MM_BATTLE_CHAT_SEND}},
        {2, false, 1, "hi", {MM_BATTLE_CHAT_SEND}},
        {0, true, 0, "%", {}},
        {0, false, 0, "$", {}},
    };
    RunInGameMode([&](CGameMode& mode) {
        // The guild rows need a guild; it stays the same for the whole table, while party
        // membership changes from row to row.
        g_gameState.m_guildId = 7;
        for (const Case& c : cases) {
            g_gameState.m_chatMode = c.chatMode;
            g_gameState.m_isBattleChat = c.battle;
            // One blank record is enough to count as being in a party. The list is rebuilt for
            // each row so that no membership carries over.
            g_gameState.m_partyList.clear();
            if (c.party) {
                g_gameState.m_partyList.push_back(SPartyMemberRecord{});
            }
            // Messages from the map entry or from the row before would otherwise be counted as
            // this row's.
            ModeMessages().clear();
            Type(mode, c.line);
            EXPECT_EQ(ChatMessagesSent(), c.sent) << c.chatMode << " " << c.line;
        }
    });
}

TEST_F(ChatWire, EachChatKindReachesTheServerWithItsLayout) {
    // One of the texts that must not go out as a whisper: the packet stays unsent, yet the pending
    // text is used up all the same.
    const std::string text222(222, 'w');
    RunInGameMode([&](CGameMode& mode) {
        Received();
        g_gameState.m_guildId = 7;
        // An empty expected string means that nothing may be sent. Rows with usesText also demand
        // that the pending text is gone afterwards, even when the request was refused; the other
        // rows make no statement about it.
        struct Case {
            const char* what;
            std::function<void()> send;
            std::string expected;
            bool usesText = true;
        } cases[] = {
            {"public", [&] { Type(mode, "hello"); }, ChatPacket(0x8C, "tove : hello", false)},
            {"guild by command", [&] { Type(mode, "/gc  two  blanks"); },
             ChatPacket(0x17E, "tove :  two  blanks", false)},
            {"broadcast", [&] { Type(mode, "/b all of you"); }, ChatPacket(0x99, "tove: all of you", true)},
            {"blue map broadcast", [&] { Type(mode, "/mb sky"); }, ChatPacket(0x19C, "bluesky", true)},
            {"party",
             [&] {
                 // These rows skip the command parser: the text is put where a chat input would
                 // leave it, then the request message is sent directly.
                 g_windowMgr.SetChatText("team");
                 mode.SendMsg(MM_PARTY_CHAT_SEND, 0, 0, 0, 0);
             },
             ChatPacket(0x108, "tove : team", false)},
            {"battleground",
             [&] {
                 g_windowMgr.SetChatText("charge");
                 mode.SendMsg(MM_BATTLE_CHAT_SEND, 0, 0, 0, 0);
             },
             ChatPacket(0x2DB, "tove : charge", true)},
            {"whisper",
             [&] {
                 // The receiver's name travels as a pointer in the first argument. On the wire it
                 // fills 24 bytes, so the length is 4 + 24 + 4 = 32, and the whisper text has no
                 // final zero.
                 g_windowMgr.SetChatText("psst");
                 mode.SendMsg(MM_WHISPER_SEND, reinterpret_cast<std::intptr_t>("jellop"), 0, 0, 0);
             },
             Hex(U16(0x96) + U16(32) + "jellop" + std::string(18, '\0') + "psst")},
            {"whisper of 222 bytes",
             [&] {
                 g_windowMgr.SetChatText(text222);
                 mode.SendMsg(MM_WHISPER_SEND, reinterpret_cast<std::intptr_t>("jellop"), 0, 0, 0);
             },
             ""},
            {"whisper to oneself",
             [&] {
                 g_windowMgr.SetChatText("me");
                 mode.SendMsg(MM_WHISPER_SEND, reinterpret_cast<std::intptr_t>("tove"), 0, 0, 0);
             },
             ""},
            {"whisper to a 24-byte name",
             [&] {
                 // A name that fills all 24 bytes is refused for a whisper, while the block
                 // request further down accepts 24 and refuses 25.
                 g_windowMgr.SetChatText("long");
                 mode.SendMsg(MM_WHISPER_SEND, reinterpret_cast<std::intptr_t>("abcdefghijklmnopqrstuvwx"), 0, 0, 0);
             },
             ""},
            {"broadcast kind 6",
             [&] {
                 g_windowMgr.SetChatText("x");
                 mode.SendMsg(MM_BROADCAST, 6, 0, 0, 0);
             },
             ""},
            {"empty chat", [&] { mode.SendMsg(MM_EMPTY_CHAT, 0, 0, 0, 0); }, "8c000200", false},
            {"block by name", [&] { Type(mode, "/ex duskling"); },
             Hex(U16(0xCF) + "duskling" + std::string(16, '\0') + Bytes({0})), false},
            {"unblock a 24-byte name", [&] { Type(mode, "/in abcdefghijklmnopqrstuvwx"); },
             Hex(U16(0xCF) + "abcdefghijklmnopqrstuvwx" + Bytes({1})), false},
            {"block a 25-byte name", [&] { Type(mode, "/ex abcdefghijklmnopqrstuvwxy"); }, "", false},
            {"block list", [&] { Type(mode, "/ex"); }, "d300", false},
            {"refuse invitations", [&] { Type(mode, "/refuse"); }, "c80201", false},
            {"call switch", [&] { Type(mode, "/call"); }, Hex(U16(0x2D8) + Bytes({1, 0, 0, 0, 1, 0, 0, 0})), false},
            // Once the server reported calls refused (option 1), the switch asks for them back.
            {"call switch back",
             [&] {
                 // The two rows for "/call" belong together: the last four bytes hold the value
                 // asked for, 1 at first and 0 once the option already stands at 1. The request
                 // depends on this reported option, so the test sets it by hand as the server's
                 // answer would.
                 g_gameState.m_configOption1 = 1;
                 Type(mode, "/call");
             },
             Hex(U16(0x2D8) + Bytes({1, 0, 0, 0, 0, 0, 0, 0})), false},
        };
        for (const Case& c : cases) {
            c.send();
            // Received hands over what arrived since the last call and so also clears the way for
            // the next row.
            EXPECT_EQ(Received(), c.expected) << c.what;
            if (c.usesText) {
                EXPECT_EQ(g_windowMgr.GetChatText(), "") << c.what << ": the pending text is used up";
            }
            g_windowMgr.ClearChatText();
            // Without this the next row's line would be compared with the one just sent, and the
            // flood guard could count it as a repeat.
            mode.m_chatLastLine.clear();
        }
    });
}

TEST_F(ChatWire, ClanChatIsSentOnlyWithinItsLimit) {
    CClanInfoMgr::CreateInstance();
    // Membership is what opens clan chat; without it, chat mode 3 falls back to public chat, as
    // the routing table shows.
    CClanInfoMgr::GetInstance()->m_inClan = true;
    RunInGameMode([&](CGameMode& mode) {
        Received();
        g_windowMgr.SetChatText("kin");
        mode.SendMsg(MM_CLAN_CHAT_SEND, 0, 0, 0, 0);
        EXPECT_EQ(Received(), ChatPacket(0x98D, "tove : kin", true));
        // With the prefix "tove : " this makes 7 + 240 = 247 bytes, past the limit of 220.
        g_windowMgr.SetChatText(std::string(240, 'k'));
        mode.SendMsg(MM_CLAN_CHAT_SEND, 0, 0, 0, 0);
        EXPECT_EQ(Received(), "") << "a line past 220 bytes is not sent";
        // Party chat does not refuse an overlong text. Of the 600 bytes 246 are kept, so the
        // packet is 4 + 7 + 246 = 257 bytes long.
        g_windowMgr.SetChatText(std::string(600, 'p'));
        mode.SendMsg(MM_PARTY_CHAT_SEND, 0, 0, 0, 0);
        EXPECT_EQ(Received(), ChatPacket(0x108, "tove : " + std::string(246, 'p'), false))
            << "a pending text longer than the input is cut to what the input holds";
    });
}

TEST_F(ChatWire, TheFloodGuardRefusesRepeatsAndAsksForThePenalty) {
    g_gameState.m_accountId = 0x01020304;
    // The account id goes out low byte first, 0x01020304 as 4, 3, 2, 1, and is followed by the
    // bytes 2, 10 and 0.
    const std::string penalty = Hex(U16(0x149) + Bytes({4, 3, 2, 1, 2, 10, 0}));
    LoadMessages({{49, "the same line again"}});
    RunInGameMode([&](CGameMode& mode) {
        Received();
        TakeLines(); // the test's chat window from here on
        // The same line three times: the third is refused; another line starts again.
        for (int i = 0; i < 3; ++i) {
            // The 5 s steps keep the speed rule out of play, so the third line can only be refused
            // for being the same. The refusal shows message 49 and sends nothing, which is why two
            // packets arrive and not three.
            Type(mode, "again");
            m_clock.Advance(5000);
        }
        EXPECT_EQ(Received(), ChatPacket(0x8C, "tove : again", false) + ChatPacket(0x8C, "tove : again", false));
        const auto lines = TakeLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().first, "the same line again");
        EXPECT_EQ(lines.back().second, 0xFFu);
        // A different line in between ends the run of repeats, and "again" is accepted once more.
        Type(mode, "other");
        Type(mode, "again");
        EXPECT_EQ(Received(), ChatPacket(0x8C, "tove : other", false) + ChatPacket(0x8C, "tove : again", false));
    });
    // An account listed among the admin ids may chat as fast as it likes; the same eleven lines
    // are sent with and without that entry.
    struct Case {
        bool admin;
        std::string expectedPenalty;
    } cases[] = {{false, penalty}, {true, ""}};
    for (const Case& c : cases) {
        g_clientInfo.AdminAids.clear();
        if (c.admin) {
            g_clientInfo.AdminAids.push_back(0x01020304);
        }
        RunInGameMode([&](CGameMode& mode) {
            Received();
            // Eleven different short lines within 10 s: the eleventh goes out with the penalty.
            for (int i = 0; i < 11; ++i) {
                // The line numbers make the texts differ, so the repeat rule stays silent. The
                // eleventh line leaves 10 * 500 ms = 5 s after the first, well inside the 10 s.
                Type(mode, "l" + std::to_string(i));
                m_clock.Advance(500);
            }
            const std::string all = Received();
            // Only the tail is compared. Its length is that of the expected penalty plus the last
            // chat packet, both counted in hex digits, so for a player the penalty has to stand
            // directly before the eleventh line.
            EXPECT_EQ(all.substr(all.size() - ChatPacket(0x8C, "tove : l10", false).size() - c.expectedPenalty.size()),
                      c.expectedPenalty + ChatPacket(0x8C, "tove : l10", false))
                << (c.admin ? "admin" : "player");
        });
    }
}

TEST_F(ChatWire, LongLinesWithin30SecondsAreTooFastAndNearCopiesCountAsSimilar) {
    g_gameState.m_accountId = 9;
    RunInGameMode([&](CGameMode& mode) {
        Received();
        // At 2 s a step the eleventh line comes 20 s after the first: too late for the 10 s rule
        // for short lines, but still within the 30 s that hold for long ones.
        for (int i = 0; i < 11; ++i) {
            Type(mode, "a rather long line number " + std::to_string(i));
            m_clock.Advance(2000);
        }
        const std::string all = Received();
        EXPECT_NE(all.find(Hex(U16(0x149))), std::string::npos);
        bool tooFast = false;
        // The whole chat window is searched, since other lines may stand before or after the
        // warning.
        for (const auto& [text, colour] : TakeLines()) {
            tooFast = tooFast || (text == "TOO FAST CHATTING!" && colour == 0x6E96FFu);
        }
        EXPECT_TRUE(tooFast);
    });
    // Short lines never count as similar; the same eight letters after their longer
    // variant do: three similar lines within 30 s make one strike (no penalty yet).
    RunInGameMode([&](CGameMode& mode) {
        Received();
        // The first three lines are alike but too short to count. "abcdefghgh" and the two
        // "abcdefgh" are the three similar ones, and the short "x1" between them does not break
        // the run. At 1 s a step they lie well within 30 s.
        for (const char* line : {"abc", "abcd", "abc", "abcdefghgh", "abcdefgh", "x1", "abcdefgh"}) {
            Type(mode, line);
            m_clock.Advance(1000);
        }
        EXPECT_EQ(mode.m_chatStrikeCount, 1);
        // One strike must not bring the penalty request yet.
        EXPECT_EQ(Received().find(Hex(U16(0x149))), std::string::npos);
    });
}

TEST_F(ChatWire, SettingsSwitchTheirMemberShowTheirNoticeAndAct) {
    // Short texts replace the client's messages, so a notice tells which id was shown. The notices
    // of "/loading", "/emblem" and "/fog" are not in this table; those come without a message id
    // loaded here.
    LoadMessages({{23, "fx on"},     {24, "fx off"},        {27, "snd on"},   {28, "snd off"},   {711, "aura on"},
                  {712, "aura off"}, {2996, "aura2 is on"}, {1365, "bc on"},  {1366, "bc off"},  {95, "unknown"},
                  {730, "sf on"},    {731, "sf off"},       {722, "name on"}, {723, "name off"}, {717, "nc on"},
                  {718, "nc off"},   {765, "q1 on"},        {766, "q1 off"},  {768, "q2 on"},    {769, "q2 off"},
                  {850, "wi on"},    {851, "wi off"},       {805, "nt on"},   {806, "nt off"},   {734, "nm on"},
                  {733, "nm off"},   {909, "nm2 on"},       {908, "nm2 off"}});
    // "/tingonly" and "/sound" change switches inside the sound manager, so it has to exist before
    // the mode runs, and it is destroyed only after the mode has ended.
    CSoundMgr::CreateInstance();
    RunInGameMode([&](CGameMode& mode) {
        TakeLines();
        // The rows build on each other: the first "/effect" turns the setting off and the second
        // turns it on again, so their order matters. Each member is read through a function
        // because the value is wanted after the command. For "/lightmap" three switches are packed
        // into decimal digits: 0 means all three are off and 111 that all are on. "/autosavechat"
        // is answered with the unknown-command message and changes nothing, since this account is
        // no admin.
        struct Case {
            const char* line;
            std::function<int()> member;
            int expected;
            std::string notice;
        } cases[] = {
            {"/effect", [] { return g_gameState.m_isEffectOn; }, 0, "fx off"},
            {"/effect", [] { return g_gameState.m_isEffectOn; }, 1, "fx on"},
            {"/battlechat", [] { return g_gameState.m_isBattleChat; }, 1, "bc on"},
            {"/loading", [] { return int{g_gameState.m_fixedLoadingScreen}; }, 1, "RANDOM LOADING SCREEN OFF"},
            {"/loading", [] { return int{g_gameState.m_fixedLoadingScreen}; }, 0, "RANDOM LOADING SCREEN ON"},
            {"/emblem", [] { return int{g_gameState.m_optGuildEmblem}; }, 0, "Guild Emblem Off"},
            {"/fog", [] { return g_gameState.m_isFogOn; }, 1, "Fog On"},
            {"/aura", [] { return g_gameState.m_optAura; }, 1, "aura on"},
            {"/lightmap", [] { return g_optLightmap * 100 + g_LightmapOn * 10 + g_Weather.useWeatherLight; }, 0, ""},
            {"/lightmap", [] { return g_optLightmap * 100 + g_LightmapOn * 10 + g_Weather.useWeatherLight; }, 111, ""},
            {"/autosavechat", [] { return int{g_gameState.m_autoChatSave}; }, 0, "unknown"},
            {"/notrade", [] { return g_gameState.m_optNoTrade; }, 1, "nt on"},
            {"/nt", [] { return g_gameState.m_optNoTrade; }, 0, "nt off"},
            {"/notalkmsg", [] { return g_gameState.m_optNoTalkMsg; }, 1, "nm on"},
            {"/notalkmsg2", [] { return g_gameState.m_optNoTalkMsg2; }, 1, "nm2 on"},
        };
        for (const Case& c : cases) {
            Type(mode, c.line);
            EXPECT_EQ(c.member(), c.expected) << c.line;
            const auto lines = TakeLines();
            // An empty notice is a demand of its own: the command must stay silent.
            if (c.notice.empty()) {
                EXPECT_TRUE(lines.empty()) << c.line;
            } else {
                ASSERT_FALSE(lines.empty()) << c.line;
                // Only the last line counts; a command may show others before it.
                EXPECT_EQ(lines.back().first, c.notice) << c.line;
            }
        }
        // "/aura" while "/aura2" is on changes nothing.
        g_gameState.m_optAura2 = 1;
        // The aura setting is still 1 from the table above, so a plain switch would have brought
        // it to 0.
        Type(mode, "/aura");
        EXPECT_EQ(g_gameState.m_optAura, 1);
        EXPECT_EQ(TakeLines().back().first, "aura2 is on");
        // Sound on clears the button-sound-only setting; sound off keeps it.
        Type(mode, "/tingonly");
        EXPECT_EQ(*CSoundMgr::GetInstance()->ButtonSoundOnlySwitch(), 1);
        Type(mode, "/sound");
        EXPECT_EQ(*CSoundMgr::GetInstance()->EffectsOnSwitch(), 0);
        EXPECT_EQ(*CSoundMgr::GetInstance()->ButtonSoundOnlySwitch(), 1);
        Type(mode, "/sound");
        EXPECT_EQ(*CSoundMgr::GetInstance()->EffectsOnSwitch(), 1);
        EXPECT_EQ(*CSoundMgr::GetInstance()->ButtonSoundOnlySwitch(), 0);
        TakeLines();
        // "/set2" runs its six commands in order, each with its notice.
        Type(mode, "/set2");
        // Only the texts are kept, in the order shown, so the comparison also checks the order in
        // which the six commands ran.
        std::vector<std::string> notices;
        for (const auto& line : TakeLines()) {
            notices.push_back(line.first);
        }
        // Windows snap to each other from the start: "/window" among them switches it off.
        EXPECT_EQ(notices, (std::vector<std::string>{"sf on", "name on", "nc on", "q1 on", "q2 on", "wi off"}));
    });
    CSoundMgr::DestroyInstance();
}

// "/lightmap" off also takes the models off the ground's lightmap colours; every map starts
// with both on again.
TEST_F(ChatWire, EveryMapStartsWithTheLightmapsAndTheModelsGroundLightOn) {
    // Entering the map has switched the models' ground light on before the command is typed.
    RunInGameMode([&](CGameMode& mode) {
        EXPECT_EQ(g_Weather.useWeatherLight, 1);
        Type(mode, "/lightmap");
        ASSERT_EQ(g_LightmapOn, 0);
        EXPECT_EQ(g_Weather.useWeatherLight, 0);
    });
    // A second map entry after the command switched things off. The lightmap and the ground light
    // come back on, while the stored setting remains 0, so from here the setting and the two
    // switches disagree.
    RunInGameMode([&](CGameMode& mode) {
        EXPECT_EQ(g_LightmapOn, 1);
        EXPECT_EQ(g_Weather.useWeatherLight, 1);
        EXPECT_EQ(g_optLightmap, 0) << "the setting stays as the command left it";
        // The setting goes from 0 to 1 and the ground light follows it. If the command simply
        // flipped the light, it would now turn from 1 to 0.
        Type(mode, "/lightmap");
        EXPECT_EQ(g_Weather.useWeatherLight, 1);
    });
}

// "/window" switches whether a moved window snaps to the other windows' edges.
TEST_F(ChatWire, WindowSwitchesWhetherAMovedWindowSnapsToTheOthers) {
    LoadMessages({{850, "wi on"}, {851, "wi off"}});
    RunInGameMode([&](CGameMode& mode) {
        // The window manager is given the new window and the test never deletes it.
        const auto frame = [](int x, int y) {
            auto* window = new UIFrameWnd();
            window->Create(100, 100);
            g_windowMgr.AddWindow(window);
            window->Move(x, y);
            return window;
        };
        // The fixed window is 100 wide, so its right edge lies at 317 + 100 = 417. The moved
        // window aims at (423, 215), which is 6 to the right of that edge and 4 below the top at
        // 211. Both distances are small enough to snap, giving (417, 211); with snapping off it
        // stays where it was put.
        frame(317, 211);
        UIFrameWnd* moved = frame(20, 20);
        TakeLines();
        const struct {
            const char* line;
            const char* notice;
            POINT at;
        } cases[] = {
            {nullptr, nullptr, {417, 211}},
            {"/window", "wi off", {423, 215}},
            {"/window", "wi on", {417, 211}},
        };
        for (const auto& c : cases) {
            // The first row types nothing and so checks the state a fresh mode starts with.
            if (c.line != nullptr) {
                Type(mode, c.line);
                const auto lines = TakeLines();
                ASSERT_FALSE(lines.empty());
                EXPECT_EQ(lines.back().first, c.notice);
            }
            // Moving away first gives every row the same starting place, so the result does not
            // depend on where the row before left the window.
            moved->Move(20, 20);
            moved->Move(423, 215);
            EXPECT_EQ(moved->GetX(), c.at.x) << (c.notice != nullptr ? c.notice : "from the start");
            EXPECT_EQ(moved->GetY(), c.at.y) << (c.notice != nullptr ? c.notice : "from the start");
        }
    });
}

// The command always switches the setting itself, but the two name balloon switches follow it only
// for service types 0, 6, 10 and 12 of those tried here. For 4 and 11 they keep their value.
TEST_F(ChatWire, ShowNameMovesTheNameBalloonSwitchesOfSomeServiceTypes) {
    LoadMessages({{722, "name on"}, {723, "name off"}});
    const DWORD serviceType = g_clientInfo.ServiceType;
    RunInGameMode([&](CGameMode& mode) {
        struct Case {
            DWORD serviceType;
            bool follows;
        } cases[] = {{0, true}, {6, true}, {10, true}, {12, true}, {4, false}, {11, false}};
        for (const Case& c : cases) {
            g_clientInfo.ServiceType = c.serviceType;
            // The setting has to start at 0 for every row: rows that do not follow type the
            // command once and leave it at 1, the others type it twice.
            g_gameState.m_optShowName = 0;
            g_clientInfo.NameBalloonLayout = false;
            g_clientInfo.NameBalloonBold = false;
            Type(mode, "/showname");
            EXPECT_EQ(g_gameState.m_optShowName, 1);
            EXPECT_EQ(g_clientInfo.NameBalloonLayout, c.follows) << c.serviceType;
            EXPECT_EQ(g_clientInfo.NameBalloonBold, c.follows) << c.serviceType;
            if (c.follows) {
                Type(mode, "/showname");
                EXPECT_FALSE(g_clientInfo.NameBalloonLayout) << c.serviceType;
                EXPECT_FALSE(g_clientInfo.NameBalloonBold) << c.serviceType;
            }
        }
        TakeLines();
    });
    g_clientInfo.ServiceType = serviceType;
    g_gameState.m_optShowName = 0;
}

TEST_F(ChatWire, WhoIsUnknownForServiceFourAndHeadshakesCountOnlyInTime) {
    LoadMessages({{95, "unknown"}});
    // This service type makes "/who" answer like an unknown command; TearDown sets it back to 0.
    g_clientInfo.ServiceType = 4;
    RunInGameMode([&](CGameMode& mode) {
        TakeLines();
        Type(mode, "/who");
        const auto lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, "unknown");
        mode.GetWorld()->CreatePlayer();
        CPlayer* player = mode.GetPlayer();
        ASSERT_NE(player, nullptr);
        player->m_state = 6;
        // Types the command `count` times, `step` ms apart, and returns how often the mode asked
        // for the headshake. The time that counts runs from the first to the last of them, which
        // is count - 1 steps.
        auto shakes = [&](int count, DWORD step) {
            // A pause of 10 s moves the shakes of the previous call out of the time that counts.
            m_clock.Advance(10000);
            ModeMessages().clear();
            for (int i = 0; i < count; ++i) {
                Type(mode, "/headshake");
                m_clock.Advance(step);
            }
            int asked = 0;
            for (const auto& m : ModeMessages()) {
                asked += m.message == MM_REQ_1E7 ? 1 : 0;
            }
            return asked;
        };
        // Six shakes span five steps: 5 * 300 = 1500 ms just misses, 5 * 400 = 2000 ms is
        // accepted, 5 * 100 = 500 ms is too quick and 5 * 700 = 3500 ms too slow. Five shakes are
        // one too few.
        EXPECT_EQ(shakes(6, 300), 0) << "exactly 1.5 s is not enough";
        EXPECT_EQ(shakes(6, 400), 1) << "six within 1.5 to 3 s";
        EXPECT_EQ(shakes(5, 400), 0) << "the times were cleared";
        EXPECT_EQ(shakes(6, 100), 0) << "too quick";
        EXPECT_EQ(shakes(6, 700), 0) << "too slow";
    });
}

TEST_F(ChatWire, TheRouteGuideTakesValidCellsAndFlags) {
    // The route commands are checked against known maps, so "velmora" must be listed for as long
    // as the commands run.
    testsupport::ScopedNaviMaps maps({"velmora"});
    std::vector<std::string> starts;
    RunInGameMode([&](CGameMode& mode) {
        for (const char* line :
             {"/navi velmora 10/20", "/navi velmora 10/501", "/navi velmora -2/20", "/navi velmora 1x/20",
              "/navi2 velmora 3/4 1/1/0", "/navi2 velmora 3/4 1/2/0", "/navi2 velmora 3/4 1/1"}) {
            // A guide left running by the line before would show up in this line's description,
            // and a refused line could then not be told from an accepted one.
            g_naviMgr.Reset(true);
            Type(mode, line);
            // A refused line leaves an empty description. For "/navi2" the digits 110 repeat the
            // options 1/1/0; plain "/navi" gives 101.
            starts.push_back(testsupport::DescribeNaviStart());
        }
    });
    // A cell on a map, guided without the navigation window; the refused ones (a part past
    // 500, below 0 or not a number, an option other than 0 or 1, two options) start nothing.
    EXPECT_EQ(starts, (std::vector<std::string>{"guide 0 velmora 101 1", "", "", "", "guide 0 velmora 110 1", "", ""}));
}

// The whole way: the chat command starts the guide on one generated map, the player
// walks to the warp, the next map takes the guide on and the guide ends near the cell.
TEST_F(ChatWire, TheRouteGuideLeadsThePlayerAcrossTwoMaps) {
    for (const char* name : {"alpha", "beta"}) {
        for (const auto& [path, bytes] : testsupport::MakeHillMap(name, 20, 20).Write()) {
            m_env.WriteData(path, bytes);
        }
    }
    testsupport::LoadNaviMessages(m_env);
    testsupport::NaviTables tables;
    tables.maps = "{'alpha', 'Alpha Field', 5001, 40, 40}, {'beta', 'Beta Field', 5001, 40, 40}";
    // The only link leaves alpha at cell (30, 20) and arrives on beta at (5, 20), so a route
    // between the maps has exactly one step.
    tables.links = "{'alpha', 1, 200, 45, 'east gate', '', 30, 20, 'beta', 5, 20}";
    CLuaHost host;
    ASSERT_TRUE(testsupport::LoadNaviTables(m_env, host, tables.Script()));

    // The start cell is read while the mode enters the map, so it has to be set before the run.
    g_gameState.m_startCellX = 20;
    g_gameState.m_startCellY = 22;
    RunInGameMode(
        [&](CGameMode& mode) {
            Type(mode, "/navi beta 20/20");
            EXPECT_EQ(g_naviMgr.guideMode, 2);
            ASSERT_EQ(g_naviMgr.GetRouteLength(), 1);
            EXPECT_EQ(g_naviMgr.GetRouteLink(0)->GetName(), "east gate");
            EXPECT_EQ(g_naviMgr.GetCurrentStep(), 0);
            EXPECT_TRUE(g_naviMgr.pathShown);
            // The first leg ends at the warp and not at the destination, which lies on the other
            // map.
            EXPECT_EQ(g_naviMgr.cellPath.GetCells().back().x, 30);
            // Walking on leaves the guide going: the goal lies on the next map.
            CPlayer* player = mode.GetWorld()->player;
            // One cell short of the warp. Only the position is set here, so the guide has to be
            // told by hand; near the end of a leg that is not the last, it must keep running.
            mode.CellToWorld(29, 20, &player->m_pos.x, &player->m_pos.z);
            player->ReportCellToGuide();
            EXPECT_EQ(g_naviMgr.guideMode, 2);
        },
        "alpha.rsw");

    // Entering beta at the link's arrival cell stands for walking through the warp. The guide's
    // state is global and survives the change of mode.
    g_gameState.m_startCellX = 5;
    g_gameState.m_startCellY = 20;
    RunInGameMode(
        [&](CGameMode& mode) {
            // The map entry laid the last leg.
            EXPECT_TRUE(g_naviMgr.IsOnFinalLeg());
            EXPECT_EQ(g_naviMgr.GetDestinationCell(), std::make_pair(20, 20));
            EXPECT_EQ(g_naviMgr.cellPath.GetCells().back().x, 20);
            CPlayer* player = mode.GetWorld()->player;
            // At x = 14 the destination is 6 cells away and the guide goes on; at x = 15 it is 5
            // cells away and the guide ends and drops its route.
            mode.CellToWorld(14, 20, &player->m_pos.x, &player->m_pos.z);
            player->ReportCellToGuide();
            EXPECT_EQ(g_naviMgr.guideMode, 2);
            mode.CellToWorld(15, 20, &player->m_pos.x, &player->m_pos.z);
            player->ReportCellToGuide();
            EXPECT_EQ(g_naviMgr.guideMode, 0);
            EXPECT_EQ(g_naviMgr.GetRouteLength(), 0);
        },
        "beta.rsw");
    // The tables were read through the Lua host declared above, so this call comes while that host
    // still exists.
    g_naviMgr.LoadTables(nullptr);
}

TEST_F(ChatWire, TheChatLogAppendsToTheFirstFreeFile) {
    namespace fs = std::filesystem;
    g_gameState.m_accountId = 77;
    // "/autosavechat" is an unknown command for anyone but an admin, so the account has to be
    // listed first.
    g_clientInfo.AdminAids.push_back(77);
    const fs::path folder = fs::path(GetCurrentFolder()) / "Chat";
    // Files left from an earlier run would change which name is the first free one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // With Chat.txt and Chat001.txt taken, the log has to become Chat002.txt. The unnamed streams
    // close at the end of their statements, so both files exist before the mode looks for a name.
    std::ofstream(folder / "Chat.txt") << "old";
    std::ofstream(folder / "Chat001.txt") << "old";
    RunInGameMode([&](CGameMode& mode) {
        Type(mode, "/autosavechat");
        EXPECT_EQ(g_gameState.m_autoChatSave, 1);
        mode.WriteChatLog("first line");
        mode.WriteChatLog("second line");
    });
    // Opened as binary, so the \r\n that ends each line is compared as it was written and not
    // turned into \n.
    std::ifstream in(folder / "Chat002.txt", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "first line\r\nsecond line\r\n");
    // A "Chat" that is a file, not a folder: no log is chosen and nothing is written.
    fs::remove_all(folder);
    std::ofstream(folder.string()) << "not a folder";
    RunInGameMode([&](CGameMode& mode) {
        // With no folder to write into, the path stays empty and the later write must do nothing
        // instead of failing.
        mode.OpenAutoChatLog();
        EXPECT_EQ(g_chatLogPath, "");
        mode.WriteChatLog("lost");
    });
    // The folder's name is held by a plain file now, and the setting is global; both would disturb
    // later tests.
    fs::remove(folder);
    g_gameState.m_autoChatSave = 0;
}

TEST_F(ChatWire, TheScriptsReadAndListTheCommandSwitches) {
    // The script functions reach the command settings through these links, so they are installed
    // before the script runs and removed at the end.
    InstallStartupLinks();
    g_cmdOnOffList.clear();
    g_gameState.m_isEffectOn = 1;
    g_gameState.m_isFogOn = 1;
    CLuaHost host;
    host.Open();
    // The unnamed stream is closed at the end of this statement, so the script is completely on
    // disk when it is loaded.
    std::ofstream("switches.lua") << "effect = c_GetCmdOnOffValue('/effect') sit = c_GetCmdOnOffValue('/sit') "
                                     "empty = c_GetCmdOnOffValue('') c_SetCmdOnOffList('/fog', 0) "
                                     "c_SetCmdOnOffList('/fog', 0) c_SetCmdOnOffList('/sit', 1)";
    ASSERT_TRUE(host.LoadScript("switches", false, true));
    std::filesystem::remove("switches.lua");
    EXPECT_EQ(host.GetGlobalNumber("effect"), 1);
    // -1 marks a command without a value to read; the empty command gives the same.
    EXPECT_EQ(host.GetGlobalNumber("sit"), -1);
    EXPECT_EQ(host.GetGlobalNumber("empty"), -1);
    EXPECT_EQ(g_gameState.m_isFogOn, 0);
    // The two calls for "/fog" make two entries although the value is the same, and the call for
    // "/sit" adds none.
    ASSERT_EQ(g_cmdOnOffList.size(), 2u) << "each call appends an entry";
    EXPECT_EQ(g_cmdOnOffList[0].command, "/fog");
    EXPECT_EQ(g_cmdOnOffList[0].code, 60);
    RemoveStartupLinks();
    g_cmdOnOffList.clear();
}

TEST_F(ChatWire, AChatMacroLineReachesTheServerThroughTheCommandRoutine) {
    // The macros are reached by index, so the list gets its full size before two of them are
    // filled in.
    g_gameState.m_shortCutTexts.assign(CGameState::kShortCutTextCount, "");
    g_gameState.m_shortCutTexts[0] = "/ex \"dusk ling\"";
    g_gameState.m_shortCutTexts[1] = "/gc rally at the gate";
    g_gameState.m_guildId = 3;
    RunInGameMode([&](CGameMode&) {
        Received();
        g_windowMgr.UseChatMacro(0);
        // The quotes are part of the name here: "dusk ling" with its quotes takes 11 bytes, and 13
        // zeros fill it up to 24.
        EXPECT_EQ(Received(), Hex(U16(0xCF) + "\"dusk ling\"" + std::string(13, '\0') + Bytes({0})))
            << "the rest of the line after the command word, quotes included";
        g_windowMgr.UseChatMacro(1);
        EXPECT_EQ(Received(), ChatPacket(0x17E, "tove : rally at the gate", false));
    });
}

TEST_F(ChatWire, MapEntryBlocksTheListedNamesAgain) {
    // The list must be filled before the run, because the requests go out during the map entry.
    // For the same reason nothing is drained first.
    g_gameState.m_excludedNames = {"jellop", "tove2"};
    RunInGameMode([&](CGameMode&) {
        const std::string all = Received();
        for (const char* name : {"jellop", "tove2"}) {
            const std::string packet = Hex(U16(0xCF) + name + std::string(24 - std::strlen(name), '\0') + Bytes({0}));
            // Other packets of the map entry surround the requests, so each one is searched for
            // and not compared with the whole stream.
            EXPECT_NE(all.find(packet), std::string::npos) << name;
        }
    });
}

TEST_F(ChatWire, InAllAsksForEveryWhisperAndForgetsTheBlockedNamesAndIds) {
    RunInGameMode([&](CGameMode& mode) {
        g_gameState.AddExcludedName("jellop");
        g_gameState.AddExcludedId(77);
        // Discards what was sent so far, so that only the answer to "/inall" remains.
        Received();
        Type(mode, "/inall");
        EXPECT_EQ(Received(), Hex(U16(0xD0) + Bytes({1})));
        EXPECT_TRUE(g_gameState.GetExcludedNames().empty());
        EXPECT_TRUE(g_gameState.m_excludedIds.empty());
    });
}

TEST_F(ChatWire, WhereNamesTheMapAndTheCell) {
    // The second name has no extension and is shorter than ".rsw"; it must be shown whole.
    struct Case {
        const char* world;
        std::string expected;
    } cases[] = {
        {"velmora.rsw", "velmora"},
        {"abc", "abc"},
    };
    for (const Case& c : cases) {
        RunInGameMode(
            [&](CGameMode& mode) {
                mode.GetWorld()->CreatePlayer();
                TakeLines();
                Type(mode, "/where");
                const auto lines = TakeLines();
                ASSERT_FALSE(lines.empty()) << c.world;
                const std::string& text = lines.back().first;
                EXPECT_NE(text.find("(" + c.expected + ") : "), std::string::npos) << text;
            },
            c.world);
    }
}

TEST_F(ChatWire, AttackRangesComeFromTheRecordsOrAreFixed) {
    RunInGameMode([&](CGameMode& mode) {
        EXPECT_EQ(mode.GetSkillAttackRange(10000, 3), 5);
        EXPECT_EQ(mode.GetSkillAttackRange(987654, 1), 1) << "a skill in neither list";
    });
}

TEST_F(ChatWire, AJokeFileShorterThanTheChosenLineSaysAnEmptyLine) {
    // The file exists but holds no line. The mode still sends one, made of the name prefix alone:
    // 4 + 7 bytes and the final zero that typed public lines do not have.
    m_env.WriteData("DC_scream.txt", "");
    RunInGameMode([&](CGameMode& mode) {
        Received();
        g_windowMgr.SetChatText("pending");
        mode.SendMsg(MM_JOKE_LINE, 0, 0, 0, 0);
        EXPECT_EQ(Received(), ChatPacket(0x8C, "tove : ", true));
        EXPECT_EQ(g_windowMgr.GetChatText(), "");
        // The second kind reads another file, which was not written here; then not even an empty
        // line goes out.
        mode.SendMsg(MM_JOKE_LINE, 1, 0, 0, 0);
        EXPECT_EQ(Received(), "") << "no file, no line";
    });
}

TEST_F(ChatWire, WindowValuePairsPendingIdsAndTheHeldItemName) {
    struct Case {
        int window;
        int value;
        BYTE variant;
        bool match;
    } cases[] = {
        {22, 4, 0, true},   {22, 4, 1, false},  {160, 4, 1, true},  {8, 4, 0, false}, {8, 9, 0, true},
        {24, 3, 1, false},  {24, 3, 0, true},   {161, 3, 1, true},  {33, 1, 0, true}, {44, 22, 0, true},
        {178, 12, 0, true}, {184, 5, 0, false}, {999, 1, 0, false},
    };
    RunInGameMode([&](CGameMode& mode) {
        // The variant decides which window id is valid for a value: 4 belongs to window 22 in
        // variant 0 and to 160 in variant 1, and 3 moves from 24 to 161 in the same way. A window
        // id without an entry never matches.
        for (const Case& c : cases) {
            g_shopWindowVariant = c.variant;
            EXPECT_EQ(mode.IsWindowValueMatch(c.window, c.value), c.match) << c.window << "/" << c.value;
        }
        // The variant is global, so it is put back before the other checks and the tests that
        // follow.
        g_shopWindowVariant = 0;
        EXPECT_FALSE(mode.IsPendingId(42));
        mode.AddPendingId(42);
        EXPECT_TRUE(mode.IsPendingId(42));
        EXPECT_EQ(mode.GetHeldItemName(), "");
        mode.m_drag.source = 1;
        mode.m_drag.name = "brightling gem";
        EXPECT_EQ(mode.GetHeldItemName(), "brightling gem");
    });
}

TEST_F(ChatWire, EscapeItemsNeedAnItemAndAMapThatAllowsThem) {
    // Adds one identified item to the global inventory; the index tells the entries apart.
    const auto hold = [](int index, int itemId, int count) {
        SItemRecord record;
        record.index = index;
        record.SetItemId(itemId);
        record.count = count;
        record.identified = 1;
        g_gameState.AddInventoryItem(record, false);
    };
    RunInGameMode([&](CGameMode& mode) {
        g_gameState.ClearInventory();
        EXPECT_FALSE(mode.CanUseEscapeItems()) << "nothing held";
        // Holding something is not enough: item 501 does not count, while 6293 here and 7621
        // further down each do on their own.
        hold(3, 501, 5);
        EXPECT_FALSE(mode.CanUseEscapeItems()) << "not an escape item";
        hold(4, 6293, 1);
        EXPECT_TRUE(mode.CanUseEscapeItems());
        CWorld& world = *mode.GetWorld();
        // Pointers to the flags let the loop raise one at a time and lower it again, so each flag
        // is shown to forbid escaping without help from the others.
        int* const flags[] = {&world.mapKindFlag1, &world.mapKindFlag2, &world.mapKindFlag3};
        for (int* flag : flags) {
            *flag = 1;
            EXPECT_FALSE(mode.CanUseEscapeItems()) << "a map kind that forbids escaping";
            *flag = 0;
        }
        world.mapKindFlag4 = 1;
        EXPECT_TRUE(mode.CanUseEscapeItems()) << "the fourth map kind flag does not count";
        world.mapKindFlag4 = 0;
        // Item 6293 has to go first, otherwise it would still give the answer that 7621 is meant
        // to give.
        g_gameState.ClearInventory();
        hold(7, 7621, 2);
        EXPECT_TRUE(mode.CanUseEscapeItems());
        g_gameState.ClearInventory();
    });
}

TEST_F(ChatWire, TraceAiTellsWhetherItsFileWasMade) {
    namespace fs = std::filesystem;
    LoadMessages({{956, "trace on"}, {957, "trace off"}});
    const fs::path trace = fs::path(GetCurrentFolder()) / "TraceAI.txt";
    // Old content makes it visible that switching the trace on empties the file instead of adding
    // to it.
    std::ofstream(trace) << "old trace";
    RunInGameMode([&](CGameMode& mode) {
        TakeLines();
        Type(mode, "/traceai");
        EXPECT_EQ(g_gameState.m_isTraceAI, 1);
        EXPECT_EQ(TakeLines().back().first, "trace on");
        EXPECT_EQ(fs::file_size(trace), 0u) << "emptied";
        Type(mode, "/traceai");
        EXPECT_EQ(TakeLines().back().first, "trace off");
        // A folder in the file's place: the setting is on but the notice says so.
        fs::remove(trace);
        // A folder of that name makes creating the file fail, and the notice then reports the
        // failure in place of "trace on".
        fs::create_directory(trace);
        Type(mode, "/traceai");
        EXPECT_EQ(TakeLines().back().first, "TraceAI.txt could not be created");
    });
    // The path is a folder by now, and the setting would stay on for later tests.
    fs::remove_all(trace);
    g_gameState.m_isTraceAI = 0;
}

TEST_F(ChatWire, HiGreetsEveryFriendByWhisper) {
    SPartyMemberRecord friendRecord;
    friendRecord.name = "jellop";
    g_gameState.m_friendList.push_back(friendRecord);
    RunInGameMode([&](CGameMode& mode) {
        Received();
        TakeLines();
        // Without a text of its own "/hi" sends a fixed greeting. With one, the words are put
        // together again with a blank after each, which explains the blank at the end of "good day
        // ".
        struct Case {
            const char* typed;
            std::string whisper;
            std::string line;
        } cases[] = {
            {"/hi", "(Hi) *^_^*", "[ To Friends ] : (Hi) *^_^*"},
            {"/hi good day", "(Hi) good day ", "[ To Friends ] : (Hi) good day "},
        };
        for (const Case& c : cases) {
            g_greetingsAwaited = 0;
            Type(mode, c.typed);
            const std::string body = "jellop" + std::string(18, '\0') + c.whisper;
            // The length covers the header, the 24-byte name and the text: for the plain greeting
            // 4 + 24 + 10 = 38.
            EXPECT_EQ(Received(), Hex(U16(0x96) + U16(static_cast<int>(body.size()) + 4) + body)) << c.typed;
            const auto lines = TakeLines();
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), std::make_pair(c.line, DWORD{0x1EFFFF})) << c.typed;
        }
    });
    g_greetingsAwaited = 0;
}

TEST_F(ChatWire, ForbiddenWordsAreMaskedBeforeTheyGoOut) {
    // The word in the file ends at the "#", which is not part of what gets masked.
    m_env.WriteData("manner.txt", "grumble#\r\n");
    g_forbiddenWordFilter.Reset();
    ASSERT_TRUE(g_forbiddenWordFilter.Load("manner.txt"));
    g_gameState.m_guildId = 4;
    RunInGameMode([&](CGameMode& mode) {
        Received();
        Type(mode, "no GRUMBLE here");
        // Capital letters do not hide a word. Each of its 7 letters becomes one asterisk, so the
        // packet keeps its length; the whisper below is 4 + 24 + 9 = 37 bytes for the same reason.
        EXPECT_EQ(Received(), ChatPacket(0x8C, "tove : no ******* here", false));
        g_windowMgr.SetChatText("grumble");
        mode.SendMsg(MM_GUILD_CHAT_SEND, 0, 0, 0, 0);
        EXPECT_EQ(Received(), ChatPacket(0x17E, "tove : *******", false));
        g_windowMgr.SetChatText("a grumble");
        mode.SendMsg(MM_WHISPER_SEND, reinterpret_cast<std::intptr_t>("jellop"), 0, 0, 0);
        EXPECT_EQ(Received(), Hex(U16(0x96) + U16(37) + "jellop" + std::string(18, '\0') + "a *******"));
    });
    // The filter is global, and the word would be masked in later tests as well.
    g_forbiddenWordFilter.Reset();
}

TEST_F(ChatWire, AWhisperIsRecordedWhileAReplayRecordsChat) {
    std::vector<std::string> records;
    int chatOption = 1;
    ReplayUILink link;
    link.state = [] { return kReplayStateRecording; };
    // Index 6 is the chat option; the other options read as set, so this one alone decides whether
    // the whisper is recorded.
    link.optionByte = [&](int index) { return index == 6 ? chatOption : 1; };
    link.writeRecord = [&](int length, const BYTE* bytes, int, int) {
        // The bytes are copied because the record is examined only after the mode has ended.
        records.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
        return true;
    };
    RunInGameMode([&](CGameMode& mode) {
        // The replay manager of the mode installs its own link: this one stands in for it.
        SetReplayUILink(link);
        for (const int option : {1, 0}) {
            // The link holds this variable by reference, so the change takes effect without
            // installing the link again.
            chatOption = option;
            g_windowMgr.SetChatText(option == 1 ? "psst" : "again");
            mode.SendMsg(MM_WHISPER_SEND, reinterpret_cast<std::intptr_t>("jellop"), 0, 0, 0);
        }
        // The link's functions refer to locals of this test, so an empty link replaces it before
        // they go out of scope.
        SetReplayUILink(ReplayUILink{});
    });
    ASSERT_EQ(records.size(), 1u) << "only while the chat option is set";
    // The third number is the size of the whole record: 6 bytes of numbers, a name field of 25 and
    // a text field of 223 make 254. Both fields are filled up with zeros.
    const std::string expected =
        U16(0x8AE) + U16(906) + U16(254) + "jellop" + std::string(19, '\0') + "psst" + std::string(219, '\0');
    EXPECT_EQ(Hex(records[0]), Hex(expected));
}

} // namespace
