/*
 * Sets the guild store, the storage log and the clan record to a known state around each test, and
 * gives the tests ready-made guilds, members, positions and message texts. Requests runs a body
 * inside a fake game mode whose message callback passes each message through Copy, and Only then
 * picks one kind out of the recorded list. That state is global, so SetUp and TearDown both reset
 * it.
 */
#include "guild_window_fixture.h"

#include <cstdio>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "gamedata/clan_info_mgr.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/services/storage_window_state.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_static_text.h"
#include "ui/windows/social/ui_guild_storage_log.h"

namespace guildtest {

namespace {

// An argument of 0 becomes an empty string, so a std::string can be built from the result without
// a null pointer.
const char* Text(std::intptr_t value) { return value != 0 ? reinterpret_cast<const char*>(value) : ""; }

// The message decides which arguments are pointers, so texts are read just for the kinds listed
// here. They are copied during the callback because the sender's strings may be gone later; a, b
// and c stay raw numbers.
Request Copy(const testsupport::FakeMode::Message& m) {
    Request request{m.message, m.a, m.b, m.c, {}, {}};
    switch (m.message) {
    case gamemsg::MM_GUILD_NOTICE: request.texts = {Text(m.b), Text(m.c)}; break;
    case gamemsg::MM_GUILD_LEAVE:
    case gamemsg::MM_PARTY_INVITE_NAME: request.texts = {Text(m.a)}; break;
    case gamemsg::MM_GUILD_EXPEL:
        request.texts = {Text(m.b)};
        // The argument must point to three 32-bit ids in a row. With 0 the values stay empty, so
        // check their size before indexing.
        if (m.a != 0) {
            const auto* ids = reinterpret_cast<const std::uint32_t*>(m.a);
            request.values = {ids[0], ids[1], ids[2]};
        }
        break;
    default: break;
    }
    return request;
}

} // namespace

void SetPlayerName(const char* name) {
    // The zeroed buffer has the size of the game state's field: a longer name is cut to that size
    // less one and keeps its terminator.
    char field[sizeof(g_gameState.m_playerName)] = {};
    std::snprintf(field, sizeof(field), "%s", name);
    g_gameState.SetPlayerName(field);
}

void GuildWindowTest::SetUp() {
    WindowMgrTest::SetUp();
    g_guildInfoStore = CGuildInfoStore();
    g_guildStorageLog.Clear();
    CClanInfoMgr::DestroyInstance();
    CClanInfoMgr::CreateInstance();
    // Ids 331 and 341 share the text "Members", so that text alone does not tell which one a
    // window used.
    LoadMessages({{129, "Details"},
                  {284, "Guild points : %d"},
                  {286, "Passive"},
                  {322, "Describe"},
                  {328, "Guild"},
                  {329, "Level"},
                  {330, "Master"},
                  {331, "Members"},
                  {335, "Experience"},
                  {340, "Info"},
                  {341, "Members"},
                  {342, "Positions"},
                  {343, "Skills"},
                  {344, "Expelled"},
                  {345, "Notice"},
                  {351, "End relation"},
                  {508, "Leave"},
                  {509, "Expel"},
                  {523, "Why do you leave?"},
                  {524, "Why expel?"},
                  {1330, "Invite %s"},
                  {2547, "Storage log"},
                  {3486, "Tax is 0 to %d"}});
}

void GuildWindowTest::TearDown() {
    g_guildInfoStore = CGuildInfoStore();
    g_guildStorageLog.Clear();
    CClanInfoMgr::DestroyInstance();
    WindowMgrTest::TearDown();
}

// The master's name and the master flag must agree, so both follow the argument. The counts are
// plain numbers: no member records are added.
void GuildWindowTest::FillGuild(bool playerIsMaster) {
    g_gameState.m_accountId = 2000001;
    g_gameState.m_charId = 150001;
    SetPlayerName("Ada");
    CGuildInfoStore& store = g_guildInfoStore;
    store.SetGuildName("Lanterns");
    store.SetMasterName(playerIsMaster ? "Ada" : "Bram");
    store.m_isMaster = playerIsMaster ? 1 : 0;
    store.m_guildId = 77;
    store.m_guildValue1 = 12;
    store.m_memberCount = 3;
    store.m_maxMembers = 16;
    store.m_onlineCount = 2;
    // -1 sets every bit, so a test of any one tab's bit succeeds.
    store.m_tabMask = -1;
}

SGuildMemberInfo GuildWindowTest::Member(int accountId, int characterId, const std::string& name, int positionId,
                                         int online) {
    SGuildMemberInfo member;
    member.accountId = accountId;
    member.characterId = characterId;
    member.characterName = name;
    member.positionId = positionId;
    member.online = online;
    member.job = 1;
    member.sex = 1;
    return member;
}

SGuildPositionInfo GuildWindowTest::Position(int id, const std::string& name, int tax) {
    SGuildPositionInfo position;
    position.positionId = id;
    position.numberA = id;
    position.positionName = name;
    position.numberB = tax;
    return position;
}

std::vector<Request> GuildWindowTest::Requests(const std::function<void()>& body) {
    std::vector<Request> requests;
    testsupport::FakeModeScript script;
    script.body = [&](testsupport::FakeMode&) { body(); };
    script.onMessage = [&](testsupport::FakeMode&, const testsupport::FakeMode::Message& m) {
        requests.push_back(Copy(m));
    };
    g_modeMgr.Reset();
    // The fake modes must be in place before Run, or the real game mode would start and nothing
    // would be recorded.
    testsupport::UseFakeModes(script);
    g_modeMgr.Run(MODE_GAME, "test.rsw");
    testsupport::ClearFakeModes();
    return requests;
}

std::vector<Request> GuildWindowTest::Only(const std::vector<Request>& requests, int message) {
    std::vector<Request> found;
    for (const Request& request : requests) {
        if (request.message == message) {
            found.push_back(request);
        }
    }
    return found;
}

void GuildWindowTest::Draw(UIWindow& window) {
    window.InvalidateAll();
    window.UpdateSurface(1);
}

// The index counts the log's static texts, so the row labels must come before any others.
UIStaticText* LogLabel(const UIGuild_Storage_Log& log, int column, int row) {
    return testsupport::ChildrenOfType<UIStaticText>(log).at(
        static_cast<std::size_t>(row * UIGuild_Storage_Log::kColumns + column));
}

} // namespace guildtest
