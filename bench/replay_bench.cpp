// Replay playback: a recording of 100,000 packet records fed through NextPacket from start
// to end, and one forward seek across the whole of it.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_data_folder.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_time.h"

namespace {

// Times playback of a long recorded session in two ways: feeding its records one after another
// through NextPacket, and a single seek close to its end. RecordingFolder builds the recording on
// its first call, under a clock it moves by hand. Both benchmarks go through InRecordingFolder,
// which makes that folder current, because the recording is opened by a relative path.
constexpr int kRecords = 100000;

// The recording, written once into a folder of its own: records 10 ms apart, every
// thousandth a map change.
const std::string& RecordingFolder() {
    // Built once, on the first call. The path comes back even when a chdir fails, so callers learn
    // of a missing recording only when their own chdir or Open fails.
    static const std::string folder = [] {
        const std::string made = benchdata::MakeTempFolder("replay");
        std::filesystem::create_directories(made + "/Replay");
        const std::string previous = std::filesystem::current_path().string();
        if (chdir(made.c_str()) != 0) {
            return made;
        }
        DWORD now = 1000;
        // The clock reads the local variable by reference, so 100,000 records 10 ms apart span
        // 1,000,000 ms without any waiting.
        platform::SetMillisecondClock([&now] { return now; });
        {
            CReplayMgr mgr;
            char name[SReplayHeader::kNameSize] = "Bench";
            char map[SReplayHeader::kMapSize] = "lakeside.gat";
            mgr.SetSessionInfo(2026 | 12 << 16 | 14u << 24, 10 << 8, name, map, 0, 0, 0, 0, 1, 1, 0);
            mgr.Open("Replay\\long.rrf", REPLAY_OPEN_WRITE);
            mgr.WriteChunk(3, std::vector<BYTE>(64, 1), REPLAY_CHUNK_APPEND);
            mgr.WriteHeader(REPLAY_HEADER_START);
            mgr.BeginRecords();
            mgr.StartClock();
            std::vector<BYTE> event = {0xAE, 0x08, 0x84, 0x03, 40, 0};
            // Only the added bytes are filled: the six written above stay and 34 sevens follow.
            event.resize(40, 7);
            std::vector<BYTE> mapChange = {0x91, 0x00};
            mapChange.resize(22, 0);
            for (int i = 0; i < kRecords; ++i) {
                now += 10;
                // The clock has already moved, so the first record falls 10 ms after StartClock.
                // Map changes land on i = 999, 1999 and so on up to 99999, which makes 100 of
                // them, the last record included.
                mgr.WriteRecord(i % 1000 == 999 ? mapChange : event, '*');
            }
            mgr.StampTotalTime();
            mgr.Close();
        }
        // The clock function refers to a local of this lambda, so it has to be removed before the
        // return. The manager that used it has already gone with the inner scope.
        platform::SetMillisecondClock(nullptr);
        if (chdir(previous.c_str()) != 0) {
            return made;
        }
        return made;
    }();
    return folder;
}

template <class Body> void InRecordingFolder(benchmark::State& state, Body body) {
    const std::string previous = std::filesystem::current_path().string();
    if (chdir(RecordingFolder().c_str()) != 0) {
        state.SkipWithError("no recording");
        return;
    }
    // An early return inside the body leaves only the body, so the working folder is still
    // restored below.
    body();
    if (chdir(previous.c_str()) != 0) {
        state.SkipWithError("cannot return to the working folder");
    }
}

void BM_ReplayFeedWholeRecording(benchmark::State& state) {
    InRecordingFolder(state, [&] {
        CReplayMgr mgr;
        if (!mgr.Open("Replay\\long.rrf", REPLAY_OPEN_READ)) {
            state.SkipWithError("the recording does not open");
            return;
        }
        std::vector<BYTE> packet;
        // Reserved once outside the timed loop, so that growth of the buffer does not count as
        // playback.
        packet.reserve(65536);
        WORD id = 0;
        for (auto _ : state) {
            mgr.SetState(REPLAY_PLAY);
            mgr.Rewind();
            // The play clock is put at the recording's total time up front, since the loop below
            // calls NextPacket until it returns false and never moves the clock itself.
            mgr.m_playClock = mgr.m_header.totalTime;
            int fed = 0;
            while (mgr.NextPacket(packet, id)) {
                ++fed;
            }
            benchmark::DoNotOptimize(fed);
        }
        state.counters["records"] = kRecords;
        mgr.SetState(REPLAY_IDLE);
    });
}
BENCHMARK(BM_ReplayFeedWholeRecording)->Unit(benchmark::kMillisecond);

void BM_ReplaySeekAcrossRecording(benchmark::State& state) {
    InRecordingFolder(state, [&] {
        CReplayMgr mgr;
        if (!mgr.Open("Replay\\long.rrf", REPLAY_OPEN_READ)) {
            state.SkipWithError("the recording does not open");
            return;
        }
        for (auto _ : state) {
            // Without this, the second iteration would start from where the first seek ended.
            mgr.Rewind();
            // Divides first to keep the intermediate value small: a total of 1,000,000 ms gives
            // 1000, then a target of 990,000.
            benchmark::DoNotOptimize(mgr.Seek(mgr.m_header.totalTime / 1000 * 990));
        }
        mgr.SetState(REPLAY_IDLE);
    });
}
BENCHMARK(BM_ReplaySeekAcrossRecording)->Unit(benchmark::kMillisecond);

} // namespace
