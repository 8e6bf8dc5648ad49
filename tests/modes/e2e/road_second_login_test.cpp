// A second login in one run: the first character plays, the map server sends it back to
// the character server, and the player chooses another character. The second game starts
// without the first one's lists, and the skill-use levels that the first game's exit
// stored are read back with one script box where the scripts cannot answer. A quit
// request by signal during that box ends every loop and the run.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/player.h"
#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/shell_info.h"
#include "gamedata/clan_info_mgr.h"
#include "modes/login/login_requests.h"
#include "platform/win32/quit_request.h"
#include "platform/win32/win_registry.h"
#include "road_fixture.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace e2etest {
namespace {

using testsupport::LocalRequest;
using testsupport::LocalServerKind;
using testsupport::PacketBuilder;

constexpr int kSecondSlot = 2;
constexpr std::int32_t kSecondCharId = 150002;
// The scripts name every skill but do not say which ones take a chosen use level.
constexpr const char* kSkillNamesOnly = "function GetSkillIdName(id) return 'SK_' .. id end";

std::string AsString(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The party of two with the player as its leader, and one friend.
std::string PartyAndFriends(std::uint32_t accountId) {
    const auto member = [](PacketBuilder& packet, std::uint32_t id, const char* name, std::uint8_t role) {
        packet.U32(id).Fixed(name, 24).Fixed("testmap.gat", 16).U8(role).U8(0);
    };
    PacketBuilder party(0xFB, true);
    party.Fixed("rovers", 24);
    member(party, accountId, "tove", 0);
    member(party, 2000777, "brisk", 1);
    PacketBuilder friends(0x201, true);
    friends.U32(2000888).U32(160001).Fixed("amund", 24);
    return AsString(party.Build()) + AsString(friends.Build());
}

std::string Restart() { return AsString(PacketBuilder(0xB3).U8(1).Build()); }

// Status 651 on the player (another body, job 1002) and the clan information.
std::string BodyAndClan(std::uint32_t accountId) {
    const std::vector<BYTE> body =
        PacketBuilder(0x43F).I16(651).U32(accountId).U8(1).U32(9999).I32(1002).I32(0).I32(0).Build();
    const std::vector<BYTE> clan = PacketBuilder(0x98A, true)
                                       .U32(2)
                                       .Fixed("Wardens", 24)
                                       .Fixed("Iris", 24)
                                       .Fixed("lakeside.gat", 16)
                                       .U8(0)
                                       .U8(0)
                                       .Build();
    return AsString(body) + AsString(clan);
}

bool IsPlaying(CGameMode& mode) {
    return mode.IsMapLoaded() && mode.GetWorld() != nullptr && mode.GetWorld()->player != nullptr;
}

class SecondLogin : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        testsupport::LocalServerSettings settings = UsualSettings();
        CHARACTER_INFO ilse = settings.characters.front();
        ilse.charId = kSecondCharId;
        ilse.slot = kSecondSlot;
        ilse.name = "ilse";
        settings.characters.push_back(ilse);
        StartServers(settings);
        UseScript(kSkillNamesOnly);
    }
    void TearDown() override {
        platform::RemoveQuitSignals();
        platform::ClearQuitRequest();
        g_sysQuit = 0;
        RoadTest::TearDown();
    }

    // Both character choices: the first slot, then the second.
    void ChooseInTurn(CLoginMode& mode) {
        if (m_justEnteredState() && mode.m_subState == LS_CHAR_SELECT) {
            ++m_selections;
            g_gameState.m_loginSession.chosenSlot = m_selections == 1 ? kSlot : kSecondSlot;
            mode.SendMsg(LM_REQUEST, LMREQ_CHAR_CHOSEN, 0, 0, 0);
            return;
        }
        Drive(mode);
    }

    // The first game: the server's party and friend lists, then its restart to the
    // character server once the lists have arrived.
    void PlayFirstGame(CGameMode& mode) {
        if (!IsPlaying(mode)) {
            return;
        }
        if (!m_listsSent) {
            m_listsSent = true;
            m_servers->Push(LocalServerKind::Map, PartyAndFriends(g_gameState.m_accountId));
        } else if (!m_restartSent && !g_gameState.m_partyList.empty() && !g_gameState.m_friendList.empty()) {
            m_restartSent = true;
            m_firstPartySize = g_gameState.m_partyList.size();
            m_firstPartyName = g_gameState.m_partyName;
            m_firstPartyFlags = g_gameState.m_partyFlags;
            m_servers->Push(LocalServerKind::Map, Restart());
        }
    }

    std::size_t ScriptBoxes(const char* caption) const {
        const auto& boxes = m_env.Boxes().Boxes();
        return static_cast<std::size_t>(
            std::count_if(boxes.begin(), boxes.end(), [caption](const auto& box) { return box.caption == caption; }));
    }

    bool StoredLevelsExist() const {
        const std::string keyName = std::string(ShellRegistryRoot()) + "\\SkillUseLevelInfo";
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        DWORD level = 99;
        DWORD size = sizeof(level);
        // Stored under the script's name of the skill and the selected slot.
        const std::string name = "SK_1" + std::to_string(g_gameState.m_loginSession.chosenSlot);
        const bool found = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&level),
                                            &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found && level == 0;
    }

    int m_selections = 0;
    bool m_listsSent = false;
    bool m_restartSent = false;
    std::size_t m_firstPartySize = 0;
    std::string m_firstPartyName;
    int m_firstPartyFlags = 0;
    std::vector<std::string> m_boxCaptions;
};

TEST_F(SecondLogin, AnotherCharacterStartsWithoutThePreviousListsAndTheStoredLevelsCostOneBox) {
    bool secondGame = false;
    std::size_t partyInSecond = 99;
    std::size_t friendsInSecond = 99;
    std::string partyNameInSecond = "(not seen)";
    int partyFlagsInSecond = -1;
    Run([&](CLoginMode& mode) { ChooseInTurn(mode); },
        [&](CGameMode& mode) {
            if (g_gameState.m_charId != kSecondCharId) {
                PlayFirstGame(mode);
                return;
            }
            if (!IsPlaying(mode)) {
                return;
            }
            secondGame = true;
            partyInSecond = g_gameState.m_partyList.size();
            friendsInSecond = g_gameState.m_friendList.size();
            partyNameInSecond = g_gameState.m_partyName;
            partyFlagsInSecond = g_gameState.m_partyFlags;
            g_modeMgr.Quit();
        });
    ASSERT_LT(m_frames, kMaxFrames) << Trace();
    ASSERT_TRUE(m_restartSent) << Trace();
    EXPECT_EQ(m_firstPartySize, 2u);
    EXPECT_EQ(m_firstPartyName, "rovers");
    EXPECT_EQ(m_firstPartyFlags, 1);
    EXPECT_TRUE(StoredLevelsExist()) << "the first game's exit stores the skill-use levels";

    ASSERT_TRUE(secondGame) << Trace();
    EXPECT_EQ(partyInSecond, 0u);
    EXPECT_EQ(friendsInSecond, 0u);
    EXPECT_EQ(partyNameInSecond, "");
    EXPECT_EQ(partyFlagsInSecond, 0);
    EXPECT_EQ(m_selections, 2);
    const auto character = RequestsOf(LocalServerKind::Character);
    ASSERT_FALSE(character.empty());
    EXPECT_EQ(character.back().bytes, BuildSelectChar(kSecondSlot));

    EXPECT_EQ(ScriptBoxes("IsLevelUseSkill"), 1u) << "one box for the whole table, not one per skill";
    EXPECT_EQ(g_gameState.GetSkillUseLevel(1), 0);
}

// The first character takes another body (status 651) and joins a clan; after the restart
// the character list already knows neither, and the next character plays with its own
// body and outside any clan.
TEST_F(SecondLogin, TheNextCharacterKeepsNeitherTheBodyNorTheClanOfThePreviousOne) {
    const bool madeClanStore = CClanInfoMgr::CreateInstance();
    bool pushed = false;
    bool restarted = false;
    bool listSeen = false;
    int bodyAtList = -99;
    bool clanAtList = true;
    bool secondGame = false;
    int bodyInSecond = -99;
    bool clanInSecond = true;
    Run(
        [&](CLoginMode& mode) {
            if (restarted && !listSeen && m_justEnteredState() && mode.m_subState == LS_CHAR_SELECT) {
                listSeen = true;
                bodyAtList = g_gameState.GetBodyOverride();
                clanAtList = g_gameState.IsInClan();
            }
            ChooseInTurn(mode);
        },
        [&](CGameMode& mode) {
            if (!IsPlaying(mode)) {
                return;
            }
            if (g_gameState.m_charId != kSecondCharId) {
                if (!pushed) {
                    pushed = true;
                    m_servers->Push(LocalServerKind::Map,
                                    BodyAndClan(static_cast<std::uint32_t>(g_gameState.m_accountId)));
                } else if (!restarted && g_gameState.GetBodyOverride() == 1002 && g_gameState.IsInClan()) {
                    restarted = true;
                    m_servers->Push(LocalServerKind::Map, Restart());
                }
                return;
            }
            secondGame = true;
            bodyInSecond = mode.GetPlayer()->GetBodyOverride();
            clanInSecond = g_gameState.IsInClan();
            g_modeMgr.Quit();
        });
    if (madeClanStore) {
        CClanInfoMgr::DestroyInstance();
    }
    ASSERT_LT(m_frames, kMaxFrames) << Trace();
    ASSERT_TRUE(restarted) << "the first character took the body and the clan. " << Trace();
    ASSERT_TRUE(listSeen) << Trace();
    EXPECT_EQ(bodyAtList, -1) << "the login screen gives the body up";
    EXPECT_FALSE(clanAtList) << "the restart answer takes the clan away";
    ASSERT_TRUE(secondGame) << Trace();
    EXPECT_EQ(bodyInSecond, -1);
    EXPECT_FALSE(clanInSecond);
}

// The windows open when the first character leaves stay closed for the next one: the
// layout keeps their shown words for a map change, the character's entry clears them.
TEST_F(SecondLogin, WindowsLeftOpenByTheFirstCharacterDoNotReopenForTheNext) {
    const int reopening[] = {WID_ITEMWND, WID_STATUSWND, WID_EQUIPWND, WID_NEWSKILLLISTWND};
    bool opened = false;
    bool secondGame = false;
    std::vector<int> openInSecond;
    Run([&](CLoginMode& mode) { ChooseInTurn(mode); },
        [&](CGameMode& mode) {
            if (!IsPlaying(mode)) {
                return;
            }
            if (g_gameState.m_charId != kSecondCharId) {
                if (!opened) {
                    opened = true;
                    for (int id : reopening) {
                        g_windowMgr.MakeWindow(id);
                    }
                    m_servers->Push(LocalServerKind::Map, Restart());
                }
                return;
            }
            secondGame = true;
            for (int id : reopening) {
                if (g_windowMgr.GetWindow(id) != nullptr) {
                    openInSecond.push_back(id);
                }
            }
            g_modeMgr.Quit();
        });
    ASSERT_LT(m_frames, kMaxFrames) << Trace();
    ASSERT_TRUE(opened) << Trace();
    ASSERT_TRUE(secondGame) << Trace();
    EXPECT_EQ(openInSecond, std::vector<int>{}) << "none reopens by itself";
}

// SIGTERM while the script's box is up: the box's caller gets no further box, the login
// loop and the mode manager end, and the second game never starts.
TEST_F(SecondLogin, ASignalDuringTheScriptBoxEndsTheRun) {
    ASSERT_TRUE(platform::InstallQuitSignals());
    m_env.Boxes().SetAnswer(IDOK);
    const auto previous =
        platform::SetMessageBoxHandler([this](HWND, const std::string& text, const std::string& caption, UINT) {
            m_boxCaptions.push_back(caption);
            if (caption == "IsLevelUseSkill") {
                raise(SIGTERM);
            }
            (void)text;
            return IDOK;
        });
    bool secondGame = false;
    Run([&](CLoginMode& mode) { ChooseInTurn(mode); },
        [&](CGameMode& mode) {
            if (g_gameState.m_charId != kSecondCharId) {
                PlayFirstGame(mode);
                return;
            }
            secondGame = IsPlaying(mode) || secondGame;
        });
    platform::SetMessageBoxHandler(previous);
    ASSERT_LT(m_frames, kMaxFrames) << Trace();
    EXPECT_TRUE(platform::IsQuitRequested());
    EXPECT_EQ(g_sysQuit, 1);
    EXPECT_FALSE(secondGame);
    EXPECT_EQ(std::count(m_boxCaptions.begin(), m_boxCaptions.end(), "IsLevelUseSkill"), 1);
    ASSERT_FALSE(m_boxCaptions.empty());
    EXPECT_EQ(m_boxCaptions.back(), "IsLevelUseSkill") << "no box after the quit request";
    // Boxes asked for after it answer at once, as closed.
    EXPECT_EQ(MessageBoxA(nullptr, "later", "later", MB_YESNO), IDNO);
    EXPECT_EQ(m_boxCaptions.back(), "IsLevelUseSkill");
}

} // namespace
} // namespace e2etest
