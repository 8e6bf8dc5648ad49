// The demo world behind the demo server's map server: the map server hands it the
// requests after the map entry, and its clock follows real time between the server's polls.
// What the world keeps of the player between runs is read from the save file at the start
// and written to it whenever a client leaves.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "demo/demo_map_world.h"
#include "support/local_servers.h"

namespace demo {

class DemoMapSession : public testsupport::MapSessionHandler {
public:
    // `saveFile` empty: nothing is kept between runs.
    DemoMapSession(std::uint32_t seed, std::string saveFile);

    void Enter() override;
    std::string Answer(const std::string& request) override;
    std::string Poll() override;
    void Leave() override;

private:
    using Clock = std::chrono::steady_clock;
    std::string CatchUp();

    DemoMapWorld m_world;
    Clock::time_point m_last;
    std::string m_saveFile;
};

// The map world of the demo character with the demo server's settings.
std::unique_ptr<DemoMapWorld> MakeDemoMapWorld(std::uint32_t seed);

} // namespace demo
