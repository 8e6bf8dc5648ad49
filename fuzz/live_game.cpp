#include "live_game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/setup_settings.h"
#include "app/shell_wiring.h"
#include "app/singletons.h"
#include "app/sound_mgr.h"
#include "app/win_main.h"
#include "demo/demo_world.h"
#include "foundation/data_file_access.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "fuzz_support.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "modes/replay/replay_snapshot.h"
#include "net/connection.h"
#include "net/tes_connection.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/packet_buffer.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/win32/quit_request.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_shell.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"

namespace fuzzsupport {

namespace {

// One frame of game time at the client's 60 frames a second.
constexpr DWORD kFrameMs = 17;
constexpr DWORD kPauseMs = 1000;
// Inside a frame the clock runs this many times faster than real time.
constexpr std::int64_t kInFrameSpeed = 4;

std::int64_t RealMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
constexpr int kSettleFrames = 3;
// A job that is still running after this many frames ends (its bytes are dropped).
constexpr int kMaxJobFrames = 400;
constexpr const char* kHomeWorld = "velmora.rsw";

LiveGame* g_live = nullptr;

// The real game mode; the loop takes its work from the live game.
class FuzzGameMode : public CGameMode {
public:
    int Run() override {
        while (m_isRunning != 0 && g_sysQuit == 0) {
            if (!g_live->Work(*this)) {
                break;
            }
        }
        return 1;
    }
    void OnUpdate() override {
        CGameMode::OnUpdate();
        g_live->AfterFrame();
    }
};

// Stands in for the login mode: the next mode is the game on the home map again.
class BackToGameMode : public CMode {
public:
    int Run() override {
        g_modeMgr.Switch(MODE_GAME, g_live->HomeWorld());
        return 1;
    }
};

CMode* MakeMode(int type) {
    if (type == MODE_GAME) {
        return new FuzzGameMode();
    }
    return new BackToGameMode();
}

// Web pages are never opened.
bool OpenNothing(const std::string&) { return true; }

int ReadResetInterval() {
    const char* text = std::getenv("TESSARAN_FUZZ_RESET");
    const int every = text != nullptr ? std::atoi(text) : 32;
    return every >= 1 ? every : 1;
}

void StopAtExit() {
    if (g_live != nullptr) {
        g_live->Stop();
    }
}

} // namespace

LiveGame& LiveGame::Get() {
    if (g_live == nullptr) {
        // Never freed: the thread and the client stay until exit, which stops them first.
        new LiveGame();
        std::atexit(StopAtExit);
    }
    return *g_live;
}

LiveGame::LiveGame() : m_resetEvery(ReadResetInterval()) {
    g_live = this;
    // The private folder and the silent boxes.
    WriteInput("live.bin", nullptr, 0);
    m_thread = std::thread([this] { Main(); });
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_started; });
}

const char* LiveGame::HomeWorld() const { return kHomeWorld; }

DWORD LiveGame::Now() const { return m_frameTime + static_cast<DWORD>((RealMs() - m_frameStartMs) * kInFrameSpeed); }

void LiveGame::Receive(std::vector<Segment> segments, std::uint32_t answers) {
    Job job;
    job.segments = std::move(segments);
    job.answers = answers;
    Submit(std::move(job));
}

void LiveGame::Play(const std::string& replayPath, std::uint32_t answers) {
    Job job;
    job.replayPath = replayPath;
    job.answers = answers;
    Submit(std::move(job));
}

void LiveGame::Submit(Job job) {
    std::unique_lock lock(m_mutex);
    if (m_stopped) {
        return;
    }
    m_job = std::move(job);
    m_hasJob = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_hasJob || m_stopped; });
}

void LiveGame::Stop() {
    {
        std::unique_lock lock(m_mutex);
        if (m_stopped || !m_thread.joinable()) {
            return;
        }
        m_quit = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

void LiveGame::Main() {
    const bool started = StartClient();
    {
        std::lock_guard lock(m_mutex);
        m_started = true;
        m_changed.notify_all();
    }
    if (!started) {
        std::abort(); // the set-up itself is broken: no input could tell anything
    }
    while (true) {
        {
            std::lock_guard lock(m_mutex);
            if (m_quit) {
                break;
            }
        }
        // A packet may have quit the client: it starts again on the home map.
        g_sysQuit = 0;
        platform::ClearQuitRequest();
        SetIdentity();
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(&MakeMode);
        g_modeMgr.Run(MODE_GAME, kHomeWorld);
    }
    StopClient();
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_changed.notify_all();
}

bool LiveGame::StartClient() {
    const std::string folder = std::filesystem::current_path().string();
    std::string error;
    if (!demo::WriteDemoFolder(folder, &error) || !demo::WriteDemoClientInfo(folder, 1)) {
        return false;
    }
    platform::SetRegistryFile(folder + "/registry.ini");
    // Each frame moves the clock on by a frame's time; within a frame it runs a few times
    // faster than real time, so that a loop waiting for time (a fade) ends soon.
    m_frameStartMs = RealMs();
    platform::SetMillisecondClock([this] { return Now(); });
    platform::SetUrlOpener(&OpenNothing);

    // As the client's start-up, without the crash handler (the sanitizers report), the
    // network (no socket is ever opened) and the intro movie.
    // The device keeps its surfaces on the processor and draws nothing, unless
    // TESSARAN_FUZZ_GL asks for OpenGL (software rendering takes most of a frame's time).
    const char* gl = std::getenv("TESSARAN_FUZZ_GL");
    m_recordingDevice = gl == nullptr || gl[0] == '\0' || gl[0] == '0';
    if (m_recordingDevice) {
        platform::d3d::SetBackend(platform::d3d::Backend::Recording);
    }
    AddDataArchive(demo::kArchiveName);
    InstallStartupLinks();
    LoadClientInfo(demo::kClientInfoName);
    if (GetClientInfoRoot() == nullptr) {
        return false;
    }
    g_gameState.CreateManagers();
    g_gameState.ResetValues();
    EnsureSetupSettings();
    CreateFolderOnce("savedata");
    ResetFrameTimer();
    if (!CSoundMgr::CreateInstance()) {
        return false;
    }
    g_gameState.Init();
    CResMgr::GetInstance().LoadNameTable();
    RegisterWindowClasses();
    if (!CreateMainWindow(nullptr, SW_SHOW) || !CreateSingletons().ok || !InitDevice3D()) {
        return false;
    }
    SetFrameRate(60);
    g_windowMgr.SetScreenSize(ModeScreenWidth(), ModeScreenHeight());
    g_windowMgr.LoadUIRectInfo();
    g_skinMgr.RefreshSkinList();
    InitTrigTables();
    CreateFolderOnce("memo");
    CreateFolderOnce("Replay");
    GetReplayMgr()->SetState(REPLAY_IDLE);
    return true;
}

void LiveGame::StopClient() {
    // The figures of the run, on standard output (the fuzz script keeps standard error closed).
    std::printf("live game: %llu inputs, %llu frames, %llu map entries, %llu packets routed, %llu without entry\n",
                static_cast<unsigned long long>(m_jobs), static_cast<unsigned long long>(m_framesRun),
                static_cast<unsigned long long>(m_entries),
                static_cast<unsigned long long>(g_gameDispatchCounters.routed),
                static_cast<unsigned long long>(g_gameDispatchCounters.noEntry));
    std::fflush(stdout);
    GetConnection().Disconnect();
    GetConnection().ResetQueues();
    g_windowMgr.DeleteAllWindows();
    CResMgr::GetInstance().UnloadAll();
    g_TexMgr.ReleaseAll();
    g_3dDevice.DeleteRenderer(g_renderer);
    g_3dDevice.Shutdown();
    DestroyMainWindow();
    ReleaseSingletons();
    CSoundMgr::DestroyInstance();
    g_gameState.Release();
    RemoveStartupLinks();
    DestroyReplayMgr();
}

// What the login leaves behind for the game mode: the demo character on the demo map.
void LiveGame::SetIdentity() {
    CGameState& state = g_gameState;
    state.StorePlayerName(demo::kCharName);
    state.m_accountId = 2000001;
    state.m_charId = demo::kCharId;
    state.SetSex(demo::kCharSex);
    state.SetJob(demo::kCharJob);
    state.m_headStyle = demo::kCharHead;
    state.m_baseLevel = 7;
    state.m_jobLevel = 3;
    state.SetMaxHp(120);
    state.SetHp(120);
    state.SetMaxSp(40);
    state.SetSp(40);
    state.SetCurrentMap(demo::kMapName, std::strlen(demo::kMapName));
    state.m_startCellX = demo::kStartX;
    state.m_startCellY = demo::kStartY;
}

bool LiveGame::Work(CGameMode& mode) {
    {
        std::unique_lock lock(m_mutex);
        if (m_phase == Phase::Idle) {
            m_changed.wait(lock, [this] { return m_hasJob || m_quit; });
            if (m_quit) {
                g_modeMgr.Quit();
                return false;
            }
            m_phase = Phase::Start;
        }
    }
    switch (m_phase) {
    case Phase::Start: StartJob(); break;
    case Phase::Resetting:
        // The map has been entered afresh for the next input.
        ++m_entries;
        FinishJob();
        return true;
    default: break;
    }
    if (m_phase == Phase::Feeding) {
        Feed();
    }
    RunFrame(mode);
    // A replay's records are all due at once: one frame takes them.
    if (m_phase == Phase::Feeding && (!m_job.replayPath.empty() || m_segment >= m_job.segments.size())) {
        m_phase = Phase::Settling;
    }
    if (m_phase == Phase::Settling && ++m_settle > kSettleFrames) {
        EndJob(mode);
    } else if (m_frames >= kMaxJobFrames) {
        EndJob(mode);
    }
    return true;
}

void LiveGame::StartJob() {
    ++m_jobs;
    CTesConnection& connection = GetConnection();
    connection.ResetQueues();
    g_awaitAccountGreeting = 0;
    m_segment = 0;
    m_offset = 0;
    m_pausePending = false;
    m_frames = 0;
    m_settle = 0;
    m_boxes = 0;
    m_phase = Phase::Feeding;
    if (m_job.replayPath.empty()) {
        return;
    }
    // As the replay's start: the manager opens the file, the snapshot's options come first.
    DestroyReplayMgr();
    CReplayMgr& replay = *GetReplayMgr();
    if (!replay.Open(m_job.replayPath, REPLAY_OPEN_READ)) {
        m_phase = Phase::Settling;
        return;
    }
    CReplaySnapshot::ResetForPlayback();
    CReplaySnapshot::ReadChunk3(replay.ReadChunk(3));
    replay.SetState(REPLAY_PLAY);
    g_isReplayPlayback = 1;
    replay.Rewind();
    replay.m_playClock = 0xFFFFFFFF;
}

// Delivers what a socket would in one receive: at most one chunk of the current segment.
void LiveGame::Feed() {
    if (m_pausePending) {
        m_frameTime += kPauseMs;
        m_pausePending = false;
        return;
    }
    if (m_segment >= m_job.segments.size()) {
        return;
    }
    const std::vector<BYTE>& bytes = m_job.segments[m_segment].bytes;
    const std::size_t count = std::min<std::size_t>(CConnection::kReceiveChunk, bytes.size() - m_offset);
    CTesConnection& connection = GetConnection();
    // Behind the bytes still waiting, as the connection's receive step appends them.
    std::vector<BYTE> all(static_cast<std::size_t>(connection.GetReceiveQueue().GetSize()));
    if (!all.empty()) {
        connection.Recv(all.data(), static_cast<int>(all.size()), true);
    }
    all.insert(all.end(), bytes.begin() + static_cast<std::ptrdiff_t>(m_offset),
               bytes.begin() + static_cast<std::ptrdiff_t>(m_offset + count));
    connection.Unreceive(static_cast<int>(all.size()), all.data());
    m_offset += count;
    if (m_offset >= bytes.size()) {
        ++m_segment;
        m_offset = 0;
        m_pausePending = m_segment < m_job.segments.size() && m_job.segments[m_segment].pauseBefore;
    }
}

void LiveGame::RunFrame(CGameMode& mode) {
    mode.ApplyPendingState();
    mode.OnUpdate();
    ++m_frames;
}

void LiveGame::AfterFrame() {
    // The ticks owed to the next frame count from here: the time a slow frame took is not
    // owed again as ticks, or each frame would be slower than the one before.
    ResetFrameTimer();
    m_frameTime = Now() + kFrameMs;
    m_frameStartMs = RealMs();
    ++m_framesRun;
    if (m_recordingDevice) {
        platform::d3d::ClearRecordedCalls(g_3dDevice.GetDevice());
    }
    // A box waits for the player: answered after the frame that showed it.
    if (UIWindow* modal = g_windowMgr.GetModalWindow()) {
        const bool ok = m_boxes < 32 && (m_job.answers >> m_boxes & 1u) != 0;
        ++m_boxes;
        if (auto* box = dynamic_cast<UIMessageBox*>(modal)) {
            box->SendMsg(nullptr, UIM_COMMAND, ok ? CMD_OK : CMD_CANCEL, 0, 0, 0);
        } else {
            g_windowMgr.SetModalResult(ok ? CMD_OK : CMD_CANCEL);
        }
    }
}

void LiveGame::EndJob(CGameMode& mode) {
    // Neither a playback nor a recording a packet started outlives the input.
    if (g_isReplayPlayback != 0 || GetReplayMgr()->GetState() != REPLAY_IDLE) {
        g_isReplayPlayback = 0;
        DestroyReplayMgr();
        GetReplayMgr()->SetState(REPLAY_IDLE);
    }
    CTesConnection& connection = GetConnection();
    connection.Disconnect();
    connection.ResetQueues();
    const bool away = std::strcmp(g_modeMgr.GetWorldName(), kHomeWorld) != 0 || mode.m_isRunning == 0;
    if (away || ++m_sinceReset >= m_resetEvery) {
        m_sinceReset = 0;
        // What a move to another map server forgets, so that no list grows from input to input.
        g_gameState.ClearBuyingStoreState();
        g_gameState.ClearInventoryAndEquipment();
        g_gameState.ClearParty();
        SetIdentity();
        g_modeMgr.Switch(MODE_GAME, kHomeWorld);
        m_phase = Phase::Resetting;
        return;
    }
    FinishJob();
}

void LiveGame::FinishJob() {
    m_phase = Phase::Idle;
    m_job = Job();
    std::lock_guard lock(m_mutex);
    m_hasJob = false;
    m_changed.notify_all();
}

} // namespace fuzzsupport
