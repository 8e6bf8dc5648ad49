#include "app/win_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "actors/render_object.h"
#include "app/command_line.h"
#include "app/crash_dump.h"
#include "app/frame_timer.h"
#include "app/intro_movie.h"
#include "app/launcher_update.h"
#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/setup_settings.h"
#include "app/shell_wiring.h"
#include "app/singletons.h"
#include "app/sound_mgr.h"
#include "foundation/data_file_access.h"
#include "foundation/error_msg.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/3d_device.h"
#include "graphics/formats/3d_granny_anim_bank.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "locale/client_info.h"
#include "modes/replay/replay_mgr.h"
#include "net/network.h"
#include "net/tes_connection.h"
#include "platform/win32/message_box.h"
#include "platform/win32/quit_request.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/controls/control_windows.h"
#include "ui/framework/framework_windows.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/general_windows.h"
#include "ui/windows/hud/hud_windows.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/items/item_windows.h"
#include "ui/windows/social/social_windows.h"

const char* const kRunLauncherText = "Please start the game with its launcher.";

UINT g_timerPeriod = 0;

namespace {

constexpr int kContinue = -1;
constexpr int kReplayLoginState = 29;

// What start-up got as far as, so that an early end releases exactly that.
struct Started {
    bool crashHandler = false;
    bool resources = false;
    bool gameState = false;
    bool sound = false;
    bool window = false;
    bool singletons = false;
    bool device = false;
    bool network = false;
};

// A plain line on standard error for a run without a desktop to show boxes on.
void ReportStop(const std::string& reason) {
    std::fprintf(stderr, "Start-up stopped: %s\n", reason.c_str());
    std::fflush(stderr);
}

std::string CurrentFolder() {
    std::string folder = GetCurrentFolder();
    return folder.empty() ? "." : folder;
}

void StartTimerPeriod() {
    TIMECAPS caps{};
    if (timeGetDevCaps(&caps, sizeof(caps)) != TIMERR_NOERROR) {
        return;
    }
    UINT period = caps.wPeriodMin > 1 ? caps.wPeriodMin : 1;
    if (period > caps.wPeriodMax) {
        period = caps.wPeriodMax;
    }
    timeBeginPeriod(period);
    g_timerPeriod = period;
}

// Start-up installs the crash handler with an empty callback.
void NoCrashCallback() {}

// The shared guild-flag model of the animation bank.
void LoadGuildFlagModel() {
    g_grannyAnimBank.Init();
    g_grannyAnimBank.Load("model\\3dmob\\guildflag90_1.gr2", 5, 0);
}

// The program's message boxes are the platform's own: a handler installed before start-up
// (a test's recorder) stays. The render objects' decorations draw from the shared rand()
// sequence.
void InstallPlatformDefaults() {
    platform::MessageBoxHandler earlier = platform::SetMessageBoxHandler(platform::ShowPlatformMessageBox);
    if (earlier) {
        platform::SetMessageBoxHandler(std::move(earlier));
    }
    CRenderObject::SetRandomSource([] { return std::rand(); });
}

// The renderer goes first, then the device.
void ReleaseDevice() {
    g_3dDevice.DeleteRenderer(g_renderer);
    g_3dDevice.Shutdown();
}

// From the command line to the client information.
int ReadCommandLine(char* commandLine, Started& started) {
    if (!InstallCrashHandler(NoCrashCallback)) {
        ErrorMsg("minidump install fail", MB_OK);
        return kExitFailed;
    }
    started.crashHandler = true;
    g_isReplayMode = std::strstr(commandLine, "Replay") != nullptr ? 1 : 0;
    // The replay switch only picks the login mode's first state: the manager starts idle.
    GetReplayMgr()->SetState(REPLAY_IDLE);
    g_cmdLineLoginPending = 1;
    const bool loginFields = ParseLoginFields(commandLine);
    WipePasswordArgument(commandLine);
    if (!loginFields) {
        ErrorMsg("bad excute", MB_OK);
        ReportStop("the command line needs \"id:<account>\" and \"pw:<password>\".");
        return kExitFailed;
    }
    if (FindEditionSwitch(commandLine) == nullptr) {
        ErrorMsg(kRunLauncherText, MB_OK);
        ReportStop("the command line names no edition (such as \"1tes1\").");
        return kExitFailed;
    }

    // A missing archive is not an error here: the files may lie in the data folder.
    AddDataArchive("data.tpa");
    const EditionRow& edition = SelectEdition(commandLine);
    if (edition.archive != nullptr) {
        AddDataArchive(edition.archive);
    }
    if (edition.serverType >= 0) {
        g_clientInfo.ServerType = static_cast<DWORD>(edition.serverType);
    }
    std::string clientInfoFile = edition.clientInfoFile;
    g_isRegionalPublisher = std::strstr(commandLine, "1wen1") != nullptr ? 1 : 0;
    GetAccountFileName(commandLine, clientInfoFile);

    // Before the client information: reading it also reads "etcinfo.txt", whose weather
    // pairs go to the weather table.
    InstallStartupLinks();
    LoadClientInfo(clientInfoFile.c_str());
    if (GetClientInfoRoot() == nullptr) {
        // Its box has been shown. Without it there is no server to reach, and since it is read
        // from the archives or the data folder, its absence means the game data is missing.
        ReportStop("the client information \"" + clientInfoFile +
                   "\" is neither in the data archives nor in the \"data\" folder of " + CurrentFolder() +
                   "; start the client in its game folder.");
        return kExitFailed;
    }
    if (ApplyLauncherUpdate(g_clientInfo.LauncherName.c_str(), g_clientInfo.LauncherUpdateName.c_str())) {
        return kExitNormal;
    }
    return kContinue;
}

// The process, sound, the game state, the window and the managers.
int StartProcess(HINSTANCE instance, const char* commandLine, int showCommand, Started& started) {
    started.resources = true;
    // The game state's managers read their data files, so they are made once the
    // archives and the client information are open.
    g_gameState.CreateManagers();
    g_gameState.ResetValues();
    started.gameState = true;
    // There is no separate settings program to wait for: missing values get their defaults.
    EnsureSetupSettings();
    CreateFolderOnce("savedata");
    StartTimerPeriod();
    ResetFrameTimer();

    if (!CSoundMgr::CreateInstance()) {
        ErrorMsg("Audio System Init Failed", MB_OK);
        return kExitFailed;
    }
    started.sound = true;
    SetTestServerFlag(commandLine);
    g_gameState.Init();
    g_naviMgr.LoadTables(g_gameState.m_luaState);
    CResMgr::GetInstance().LoadNameTable();
    RegisterWindowClasses();

    if (!CreateMainWindow(instance, showCommand)) {
        return kExitFailed;
    }
    started.window = true;
    started.singletons = true;
    const SingletonResult singletons = CreateSingletons();
    if (!singletons.ok) {
        MessageBoxA(nullptr, singletons.text.c_str(), "ERROR", MB_OK);
        return kExitFailed;
    }
    return kContinue;
}

// The device, the network, the window layout and the folders.
int StartDevice(Started& started) {
    if (!InitDevice3D()) {
        return kExitFailed;
    }
    started.device = true;
    if (!g_isReplayMode) {
        if (!InitNetwork()) {
            return kExitFailed;
        }
        started.network = true;
    }
    SetFrameRate(60);
    SetFocus(g_hMainWnd);
    g_windowMgr.SetScreenSize(ModeScreenWidth(), ModeScreenHeight());
    g_windowMgr.LoadUIRectInfo();
    LoadGuildFlagModel();
    g_skinMgr.RefreshSkinList();
    InitTrigTables();
    g_firstLoginState = GetFirstLoginState();
    CreateFolderOnce("memo");
    if (g_isReplayMode) {
        g_firstLoginState = kReplayLoginState;
    }
    MoveMusicIntoBgmFolder();
    CreateFolderOnce("Replay");
    CreateFolderOnce("Navigationdata");
    PlayIntroMovie(1);
    return kContinue;
}

// Shut-down in its fixed order. After a start-up failure only what was started is
// released, and nothing is saved: the layout and the options were never read.
void TakeDown(const Started& started, bool afterMainLoop) {
    if (afterMainLoop) {
        g_windowMgr.SetCenterImage(nullptr);
    }
    if (afterMainLoop || started.network) {
        GetConnection().Disconnect();
        ShutdownNetwork();
    }
    if (afterMainLoop) {
        g_windowMgr.DeleteAllWindows();
        g_windowMgr.SaveUIRectInfo();
        g_gameState.SaveOptionInfo();
    }
    if (started.resources) {
        CResMgr::GetInstance().Reset();
        g_TexMgr.ReleaseAll();
    }
    if (started.device) {
        ReleaseDevice();
    }
    if (started.window) {
        DestroyMainWindow();
    }
    if (started.singletons) {
        ReleaseSingletons();
    }
    if (started.sound) {
        CSoundMgr::DestroyInstance();
    }
    if (started.gameState) {
        g_gameState.Release();
    }
    if (g_timerPeriod != 0) {
        timeEndPeriod(g_timerPeriod);
        g_timerPeriod = 0;
    }
    // Unpacked skins are made again in the next run.
    g_skinMgr.DeleteTempSkins();
    if (started.crashHandler) {
        RemoveCrashHandler();
    }
    RemoveStartupLinks();
    ClearCommandLinePassword();
    platform::RemoveQuitSignals();
}

} // namespace

void RegisterWindowClasses() {
    RegisterFrameworkWindowClasses();
    RegisterControlWindowClasses();
    RegisterGeneralWindowClasses();
    RegisterHudWindowClasses();
    RegisterSocialWindowClasses();
    RegisterItemWindowClasses();
}

int WinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int showCommand) {
    char empty[1] = {'\0'};
    if (commandLine == nullptr) {
        commandLine = empty;
    }
    InstallPlatformDefaults();
    Started started;
    // SIGTERM and SIGINT end the program the way closing its window does, even while a
    // box or a long step keeps the window's messages waiting.
    platform::ClearQuitRequest();
    platform::InstallQuitSignals();
    int code = ReadCommandLine(commandLine, started);
    if (code == kContinue) {
        code = StartProcess(instance, commandLine, showCommand, started);
    }
    if (code == kContinue) {
        code = StartDevice(started);
    }
    if (code != kContinue) {
        TakeDown(started, false);
        return code;
    }
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    TakeDown(started, true);
    return kExitNormal;
}

int GetFirstLoginState() {
    const DWORD service = g_clientInfo.ServiceType;
    const DWORD server = g_clientInfo.ServerType;
    if (service == 0) {
        return 3;
    }
    if (service == 4 || service == 8 || service == 9 || service == 12) {
        return 1;
    }
    if (service == 6 && server == 0) {
        return 1;
    }
    if (server == 0 || server == 5 || service == 2 || service == 3 || service == 19) {
        return 2;
    }
    return 0;
}

void CreateFolderOnce(const char* name) {
    if (GetFileAttributesA(name) == INVALID_FILE_ATTRIBUTES) {
        CreateDirectoryA(name, nullptr);
    }
}

void MoveMusicIntoBgmFolder() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA("*.mp3", &found);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.emplace_back(found.cFileName);
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
    for (const std::string& name : names) {
        MoveFileExA(name.c_str(), ("BGM\\" + name).c_str(), MOVEFILE_REPLACE_EXISTING);
    }
}
