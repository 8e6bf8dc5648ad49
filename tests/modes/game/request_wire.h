// The game mode with its connection to a scripted server, the chat lines it adds and a
// message table of the test's own texts: what the request-message tests share.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_mode_fixture.h"
#include "support/scripted_server.h"

namespace gamemodetest {

std::string Bytes(std::initializer_list<int> values);
inline std::intptr_t Ptr(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

class RequestWireTest : public GameModeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the server receives of everything sent so far, as hex.
    std::string Received();
    // The message table: each listed id with its text, "-" for the others.
    void LoadMessages(const std::map<int, std::string>& texts);
    // The chat lines added so far (to the test chat window or waiting for one) with their
    // colours; the list is emptied and later lines are caught by the test's chat window.
    std::vector<std::pair<std::string, DWORD>> TakeLines();

    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

} // namespace gamemodetest
