/*
 * Ties the demo map world to real time. Entry, requests and polls first turn the time since the
 * last call into world ticks; what those ticks produce goes out ahead of a request's answer and is
 * dropped on entry. The world starts from the demo server's settings, takes its saved state from
 * the save file in the constructor, and writes it back on leaving. An empty file name switches
 * both off.
 */
#include "demo/demo_map_session.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "demo/demo_world.h"

namespace demo {

namespace {

DemoMapWorld WorldOfSettings(std::uint32_t seed) {
    const testsupport::LocalServerSettings settings = DemoServerSettings();
    const CHARACTER_INFO& character = settings.characters.front();
    return DemoMapWorld(seed, settings.accountId, static_cast<std::uint32_t>(character.charId), character.name,
                        DemoCell{settings.cellX, settings.cellY}, settings.serverTick);
}

} // namespace

std::unique_ptr<DemoMapWorld> MakeDemoMapWorld(std::uint32_t seed) {
    return std::make_unique<DemoMapWorld>(WorldOfSettings(seed));
}

DemoMapSession::DemoMapSession(std::uint32_t seed, std::string saveFile)
    : m_world(WorldOfSettings(seed)), m_last(Clock::now()), m_saveFile(std::move(saveFile)) {
    if (m_saveFile.empty()) {
        return;
    }
    std::ifstream in(m_saveFile, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing or foreign file leaves the world as new.
    m_world.RestoreState(saved);
}

std::string DemoMapSession::CatchUp() {
    const Clock::time_point now = Clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_last).count();
    // Whole ticks only: the rest waits for the next call.
    const auto ticks = elapsed / DemoMapWorld::kTickMs;
    // Moves by the time handed over, not up to now, so the remainder is not lost: if a tick were
    // 100 ms, 250 ms would move this by 200 and leave 50.
    m_last += std::chrono::milliseconds(ticks * DemoMapWorld::kTickMs);
    return m_world.Advance(static_cast<int>(ticks * DemoMapWorld::kTickMs));
}

void DemoMapSession::Enter() {
    CatchUp();
    m_world.Enter();
}

std::string DemoMapSession::Answer(const std::string& request) {
    std::string out = CatchUp();
    return out + m_world.Handle(request);
}

std::string DemoMapSession::Poll() { return CatchUp(); }

void DemoMapSession::Leave() {
    m_world.Leave();
    if (!m_saveFile.empty()) {
        std::ofstream out(m_saveFile, std::ios::binary | std::ios::trunc);
        out << m_world.SavedState();
    }
}

} // namespace demo
