// The game mode on testmap with a player that records its requests, a main window that
// turns real SDL events into the mouse and key state, a renderer of 640 x 480 that
// records what the frame draws, and pick rectangles for the actors the test places.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "actors/player.h"
#include "game_mode_fixture.h"
#include "graphics/renderer.h"

class CGameMode;

namespace gamemodetest {

// The player's requests of the mouse step: (message, a1, a2, a3).
struct PlayerRequest {
    std::int64_t message, a1, a2, a3;
    bool operator==(const PlayerRequest& other) const {
        return message == other.message && a1 == other.a1 && a2 == other.a2 && a3 == other.a3;
    }
};

class RecordingPlayer : public CPlayer {
public:
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    // The recorded requests of one message number.
    std::vector<PlayerRequest> Of(std::int64_t message) const;
    std::vector<PlayerRequest> requests;
};

class MouseWorldTest : public GameModeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the body in the game mode on testmap, the stand-in windows of the map entry
    // hidden.
    void Run(const std::function<void(CGameMode&)>& body, const char* world = "testmap.rsw");
    // The recording player on the cell, as the world's player.
    RecordingPlayer* AddPlayer(CGameMode& mode, int cellX, int cellY);
    // An actor of the job on the cell that the pick tree finds in the rectangle (pick kind
    // 0 actor, 1 item, 2 ground skill, 3 no action, 4 other actors).
    CGameActor* AddPickable(CGameMode& mode, int id, int job, const RECT& box, int cellX = 44, int cellY = 44,
                            int kind = 0);
    // Only the pick rectangle (an item or a ground skill).
    void AddPick(int id, int job, int kind, const RECT& box);
    void ClearPicks() { m_picks.clear(); }
    // From now on in this run the pick tree is the one the drawn frame fills: the actors'
    // own picking records, not the test's rectangles.
    void UseDrawnPicks() { m_drawnPicks = true; }
    // One frame `ms` after the previous; the pick rectangles are put back after drawing.
    void Frame(CGameMode& mode, DWORD ms = 16);
    // Where the centre of a cell appears on the screen.
    POINT CellOnScreen(CGameMode& mode, int cellX, int cellY);

    // Real SDL events for the main window; they reach the game in the next frame.
    void Move(int x, int y);
    void Button(Uint8 button, bool down, int x, int y);
    void Key(SDL_Scancode scancode, SDL_Keycode keycode, bool down);

    CRenderer m_renderer;

private:
    // The drawn frame emptied the pick tree: the rectangles go back as the actors drew them.
    void PutPicks();
    struct Pick {
        int id, job, kind;
        RECT box;
    };
    std::vector<Pick> m_picks;
    bool m_drawnPicks = false;
};

} // namespace gamemodetest
