// What the item window tests share: the window manager fixture with the item classes
// registered (the others as recording placeholders), a message table, carried items, the
// real game mode run around a test body with the requests it was sent, real SDL key
// state for Shift, Ctrl and Alt, and the packets a scripted server receives.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "modes/game/game_mode_fixture.h"
#include "support/scripted_server.h"
#include "ui/framework/window_mgr_fixture.h"

class CGameMode;
class UIItemWnd;
class UIItemDropCntWnd;

namespace itemtest {

// A request the game mode was sent: message and its first two arguments.
struct Request {
    int message;
    std::intptr_t a, b;
    bool operator==(const Request&) const = default;
};
void PrintTo(const Request& r, std::ostream* out);

// An identified item of the type, carried at the index.
SItemRecord Carried(int index, int itemId, int type, int count);

class ItemWindowTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The inventory, made by the factory (bound to the manager's saved rectangle).
    UIItemWnd* OpenInventory();
    static UIItemDropCntWnd* Prompt();

    // Runs the body inside the real game mode; the requests it was sent, without the
    // drag's own cancels when `withCancels` is false.
    std::vector<Request> InGameMode(const std::function<void(CGameMode&)>& body, bool withCancels = true);

    // Presses (true) or releases a modifier through real SDL key events of the main window.
    void HoldKey(SDL_Scancode scancode, SDL_Keycode keycode, bool down);
    void ReleaseKeys();

    // The pointer moved to the screen point and the left button pressed there, each seen
    // by the window manager's input pass as a frame sees it.
    void PressAt(int x, int y);
    // The pointer moved to the screen point and the left button released there as the game
    // frame takes it: the manager's input pass, then the game mode lets go of what it holds
    // at that point (MM_DROP_HELD).
    void ReleaseAt(CGameMode& mode, int x, int y);
    // A press and a release on the screen point (a button clicked).
    void ClickAt(int x, int y);

    // The map's properties allow the cart window (call where the map is current).
    static void AllowCartWindow();

    // The chat lines the manager was given since the last call.
    std::vector<std::pair<std::string, DWORD>> TakeChatLines();

    // A scripted server the connection talks to; what it received since the last call, as hex.
    void ConnectServer();
    std::string Received();

    std::unique_ptr<testsupport::ScriptedServer> m_server;
    gamemodetest::FakeClock m_clock;

private:
    bool m_mainWindow = false;
    std::vector<std::pair<SDL_Scancode, SDL_Keycode>> m_held;
    std::string m_oldRegistry;
};

} // namespace itemtest
