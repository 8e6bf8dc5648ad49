// The client running headless on the demo map for the fuzz targets that feed the game mode:
// the demo game folder in the private folder, the client's start-up steps (game state,
// window classes, main window, singletons, device), and the mode manager running the real
// game mode with a player, on a thread of its own. Each input is one job handed to that
// thread: server bytes reach the connection's receive queue as a socket would deliver them
// (at most one receive chunk a frame) or a replay file feeds the dispatch, frames run until
// all is taken and a few more, and modal boxes are answered from the job's answer bits. The
// connection never holds a socket. The clock moves on by a frame's time at each frame and
// runs fast within a frame; each frame owes the next only the ticks of the time between them.
// The device draws nothing (TESSARAN_FUZZ_GL=1: OpenGL, much slower).
//
// Between inputs the queues are emptied and any playback or recording ends; the map is
// entered afresh (the inventory, party and buying-store lists forgotten as on a move to
// another map server) when an input left it or the mode, and every TESSARAN_FUZZ_RESET
// inputs (default 32). With TESSARAN_FUZZ_RESET=1 every input starts on a freshly entered
// map, so that a crash file that needs no earlier input replays alone (half the speed).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win_types.h"

class CGameMode;

namespace fuzzsupport {

class LiveGame {
public:
    // Server bytes of one input: each segment is delivered after the previous one has been
    // taken, with a second of game time between them when `pauseBefore` is set.
    struct Segment {
        std::vector<BYTE> bytes;
        bool pauseBefore = false;
    };

    // The running client; started on first use, stopped at exit.
    static LiveGame& Get();

    // Delivers the segments and runs frames until the dispatch has taken them, and three more.
    // Box answers: bit n of `answers` (n below 32) answers the n-th box OK, else Cancel.
    void Receive(std::vector<Segment> segments, std::uint32_t answers);
    // Plays the replay file (a game path) through the game mode's dispatch.
    void Play(const std::string& replayPath, std::uint32_t answers);

    // Frames run so far, over all jobs.
    std::uint64_t FramesRun() const { return m_framesRun; }

    // Ends the game on its thread and waits for it (at exit).
    void Stop();

    // Called by the game mode of the thread.
    bool Work(CGameMode& mode);
    void AfterFrame();
    const char* HomeWorld() const;
    // The client's millisecond clock.
    DWORD Now() const;

private:
    enum class Phase { Idle, Start, Feeding, Settling, Resetting };
    struct Job {
        std::vector<Segment> segments;
        std::string replayPath;
        std::uint32_t answers = 0;
    };

    LiveGame();
    void Submit(Job job);
    void Main();
    bool StartClient();
    void StopClient();
    void SetIdentity();
    void StartJob();
    void Feed();
    void EndJob(CGameMode& mode);
    void FinishJob();
    void RunFrame(CGameMode& mode);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_hasJob = false;
    bool m_quit = false;
    bool m_stopped = false;
    std::thread m_thread;

    // Game thread only.
    Job m_job;
    Phase m_phase = Phase::Idle;
    std::size_t m_segment = 0;
    std::size_t m_offset = 0;
    bool m_pausePending = false;
    int m_frames = 0;
    int m_settle = 0;
    int m_boxes = 0;
    int m_sinceReset = 0;
    int m_resetEvery = 1;
    bool m_recordingDevice = true;
    std::atomic<DWORD> m_frameTime{1000000};
    std::atomic<std::int64_t> m_frameStartMs{0};
    std::uint64_t m_framesRun = 0;
    std::uint64_t m_jobs = 0;
    std::uint64_t m_entries = 0;
};

} // namespace fuzzsupport
