// What the guild and clan window tests share: the window manager with the real window
// classes, the guild store and the clan record filled the way the packets fill them,
// message texts of our own, and the requests the windows make of a game mode (the real
// one, or a recording one that keeps the texts the requests carried).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/guild_info_store.h"
#include "ui/framework/window_mgr_fixture.h"

class UIGuild_Storage_Log;
class UIStaticText;

namespace guildtest {

// A storage log's label of a column and a row: the log adds them row by row.
UIStaticText* LogLabel(const UIGuild_Storage_Log& log, int column, int row);

// One request made of the game mode, with the texts it carried copied at once.
struct Request {
    int message;
    std::intptr_t a, b, c;
    std::vector<std::string> texts;
    std::vector<std::uint32_t> values; // the three ids of an expel request
};

// The player's character name, kept the way the game state keeps it.
void SetPlayerName(const char* name);

class GuildWindowTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The guild the information packets describe, with the player as its master or not.
    static void FillGuild(bool playerIsMaster);
    static SGuildMemberInfo Member(int accountId, int characterId, const std::string& name, int positionId, int online);
    static SGuildPositionInfo Position(int id, const std::string& name, int tax);
    // Opens a page the way the tab strip does.
    template <class T> static T* Open(int id) { return dynamic_cast<T*>(g_windowMgr.MakeWindow(id)); }
    // Runs the body in a recording game mode; the requests it received.
    static std::vector<Request> Requests(const std::function<void()>& body);
    static std::vector<Request> Only(const std::vector<Request>& requests, int message);
    // Draws the window's surface now.
    static void Draw(UIWindow& window);
};

} // namespace guildtest
