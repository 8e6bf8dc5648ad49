// A player runs the demo three times in a row on the same demo folder and the same demo
// server, through the client's own WinMain, headless and driven by SDL input only: each run
// logs in, chooses Tove and reaches the demo map with no error box, though the later runs
// start on what the earlier ones saved. On the first run the player first presses Enter with
// empty fields: the box that answers is read off the client's own screenshot, and its text
// stands out from its background.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/win_main.h"
#include "demo/demo_texts.h"
#include "demo/demo_world.h"
#include "demo_file_misses.h"
#include "demo_process.h"
#include "foundation/file.h"
#include "modes/game/game_mode.h"
#include "modes/login/login_mode.h"
#include "net/tes_connection.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "support/golden_image.h"
#include "support/sdl_events.h"
#include "support/temp_dir.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/social/ui_login_wnd.h"
#include "world/world.h"

namespace demotest {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxFrames = 3000;
constexpr int kMaxSeconds = 120;
constexpr int kSettleFrames = 4;
constexpr int kMapFrames = 20;
// A mode's fade-in lasts 255 ms.
constexpr DWORD kFadeOverMs = 300;
// The login window's answer to fields too short.
constexpr int kTooShortMessage = 18;

// Where the box stood on the screen when its screenshot was taken.
struct BoxShot {
    std::string text;
    std::string caption;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // The text view inside it.
    int textLeft = 0;
    int textTop = 0;
    int textWidth = 0;
    int textHeight = 0;
};

using Input = std::function<bool()>;

// One run's player: the inputs each login step asks for; any box it did not ask for is
// written down and closed with Enter.
class RunPlayer {
public:
    static RunPlayer* s_current;

    explicit RunPlayer(bool readBox) : m_readBox(readBox) {}

    void EnterState(int subState) {
        m_states += " " + std::to_string(subState);
        m_inputs = InputsFor(subState);
        m_wait = kSettleFrames;
    }

    void LoginFrame() {
        if (!AnswerBox()) {
            Step();
        }
    }

    void GameFrame(CGameMode& mode) {
        if (AnswerBox() || Step()) {
            return;
        }
        if (!mode.IsMapLoaded() || mode.GetWorld() == nullptr || mode.GetWorld()->player == nullptr) {
            return;
        }
        if (++m_mapFrames == 1) {
            m_location = mode.GetLocationText();
        } else if (m_mapFrames == kMapFrames) {
            m_onMap = true;
            g_modeMgr.Quit();
        }
    }

    bool OnMap() const { return m_onMap; }
    // The login steps the run went through, and the inputs left of the last one.
    std::string Trail() const { return "steps" + m_states + ", inputs left " + std::to_string(m_inputs.size()); }
    const std::string& Location() const { return m_location; }
    const std::vector<BoxShot>& Shots() const { return m_shots; }
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_systemBoxes;

private:
    bool OutOfTime() {
        if (++m_frames > kMaxFrames || Clock::now() > m_deadline) {
            g_modeMgr.Quit();
            return true;
        }
        return false;
    }

    // A box the player did not ask for: kept, and Enter closes it.
    bool AnswerBox() {
        UIWindow* modal = g_windowMgr.GetModalWindow();
        if (modal == nullptr || m_expectBox) {
            m_answered = nullptr;
            return false;
        }
        if (OutOfTime()) {
            return true;
        }
        if (modal != m_answered) {
            m_answered = modal;
            auto* box = dynamic_cast<UIMessageBox*>(modal);
            m_boxes.push_back(box != nullptr ? box->GetShownText() : "(a modal window)");
            PressEnter();
        }
        return true;
    }

    bool Step() {
        if (OutOfTime()) {
            return true;
        }
        if (m_wait > 0) {
            --m_wait;
            return true;
        }
        if (m_inputs.empty()) {
            return false;
        }
        if (m_inputs.front()()) {
            m_inputs.erase(m_inputs.begin());
            m_wait = kSettleFrames;
        }
        return true;
    }

    static void PressEnter() {
        testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_RETURN, SDLK_RETURN, true);
        testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    }
    static Input Enter() {
        return [] {
            PressEnter();
            return true;
        };
    }
    static Input Ctrl(bool down) {
        return [down] {
            testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_LCTRL, SDLK_LCTRL, down, down ? KMOD_LCTRL : KMOD_NONE);
            return true;
        };
    }
    static Input Text(const char* text) {
        return [text] {
            testsupport::PushText(g_hMainWnd, text);
            return true;
        };
    }
    static Input Click(std::function<bool(int*, int*)> where) {
        return [where] {
            int x = 0;
            int y = 0;
            if (!where(&x, &y)) {
                return false;
            }
            testsupport::PushMotion(g_hMainWnd, x, y);
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, true, x, y);
            testsupport::PushButton(g_hMainWnd, SDL_BUTTON_LEFT, false, x, y);
            return true;
        };
    }
    // The middle of the login window's account (or password) field.
    static bool LoginField(bool password, int* x, int* y) {
        auto* login = dynamic_cast<UILoginWnd*>(g_windowMgr.GetWindow(WID_LOGINWND));
        UIEditCtrl* edit = login == nullptr ? nullptr : password ? login->GetPasswordEdit() : login->GetIdEdit();
        if (edit == nullptr) {
            return false;
        }
        *x = edit->GetWidth() / 2;
        *y = edit->GetHeight() / 2;
        edit->GetGlobalCoor(*x, *y);
        return true;
    }
    static bool FirstSlot(int* x, int* y) {
        UIWindow* select = g_windowMgr.GetWindow(WID_NEWSELECTCHARWND);
        if (select == nullptr) {
            return false;
        }
        *x = 56 + 60;
        *y = 30 + 60;
        select->GetGlobalCoor(*x, *y);
        return true;
    }

    // Once the box is up: where it stands is kept and the client takes its screenshot.
    bool ShootBox() {
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow());
        CMode* mode = g_modeMgr.GetCurMode();
        if (box == nullptr || mode == nullptr || box->GetTextView() == nullptr) {
            return false;
        }
        // The screen darkens while a mode fades in: the box is read once the fade is over.
        if (timeGetTime() - g_fadeStart < kFadeOverMs) {
            return false;
        }
        BoxShot shot;
        shot.text = box->GetShownText();
        shot.caption = box->GetCaption();
        box->GetGlobalCoor(shot.left, shot.top);
        shot.width = box->GetWidth();
        shot.height = box->GetHeight();
        UIWindow* view = box->GetTextView();
        view->GetGlobalCoor(shot.textLeft, shot.textTop);
        shot.textWidth = view->GetWidth();
        shot.textHeight = view->GetHeight();
        m_shots.push_back(shot);
        mode->SendMsg(MM_SCREENSHOT, 0, 0, 0, 0);
        return true;
    }

    std::vector<Input> InputsFor(int subState) {
        switch (subState) {
        case LS_SERVER_SELECT: return {Enter()};
        case LS_LOGIN_INPUT: {
            std::vector<Input> inputs;
            if (m_readBox) {
                m_readBox = false;
                // Enter with empty fields brings the box; Ctrl held makes the screenshot a bitmap.
                inputs = {[this] {
                              m_expectBox = true;
                              PressEnter();
                              return true;
                          },
                          Ctrl(true),
                          [this] { return ShootBox(); },
                          Ctrl(false),
                          Enter(),
                          [this] {
                              if (g_windowMgr.GetModalWindow() != nullptr) {
                                  return false;
                              }
                              m_expectBox = false;
                              return true;
                          }};
            }
            const auto account = [](int* x, int* y) { return LoginField(false, x, y); };
            const auto password = [](int* x, int* y) { return LoginField(true, x, y); };
            for (const Input& input : {Click(account), Text("tove"), Click(password), Text("pa55"), Enter()}) {
                inputs.push_back(input);
            }
            return inputs;
        }
        case LS_SERVER_LIST: return {Enter()};
        case LS_CHAR_SELECT: return {Click(FirstSlot), Enter()};
        default: return {};
        }
    }

    using Clock = std::chrono::steady_clock;
    Clock::time_point m_deadline = Clock::now() + std::chrono::seconds(kMaxSeconds);
    bool m_readBox;
    bool m_expectBox = false;
    UIWindow* m_answered = nullptr;
    std::vector<Input> m_inputs;
    std::vector<BoxShot> m_shots;
    int m_frames = 0;
    int m_wait = 0;
    int m_mapFrames = 0;
    bool m_onMap = false;
    std::string m_location;
    std::string m_states;
};

RunPlayer* RunPlayer::s_current = nullptr;

class RunLoginMode : public CLoginMode {
public:
    void OnChangeState(int subState) override {
        RunPlayer::s_current->EnterState(subState);
        CLoginMode::OnChangeState(subState);
    }
    void OnUpdate() override {
        CLoginMode::OnUpdate();
        RunPlayer::s_current->LoginFrame();
    }
};

class RunGameMode : public CGameMode {
public:
    void OnUpdate() override {
        CGameMode::OnUpdate();
        RunPlayer::s_current->GameFrame(*this);
    }
};

CMode* MakeRunMode(int type) {
    if (type == MODE_LOGIN) {
        return new RunLoginMode();
    }
    return type == MODE_GAME ? new RunGameMode() : nullptr;
}

double Luminance(DWORD colour) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour >> 16 & 0xFF) + 0.7152 * linear(colour >> 8 & 0xFF) + 0.0722 * linear(colour & 0xFF);
}

double Contrast(DWORD a, DWORD b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The most common colour of a part of the picture: its background.
DWORD Background(const testsupport::Picture& picture, int left, int top, int width, int height) {
    std::map<DWORD, int> counts;
    for (int y = std::max(top, 0); y < std::min(top + height, picture.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + width, picture.width); ++x) {
            ++counts[picture.At(x, y) | 0xFF000000];
        }
    }
    DWORD best = 0;
    int most = -1;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            best = colour;
            most = count;
        }
    }
    return best;
}

// Pixels of a part of the picture that stand out clearly from its background: the glyphs.
int CountInk(const testsupport::Picture& picture, int left, int top, int width, int height) {
    const DWORD back = Background(picture, left, top, width, height);
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(top + height, picture.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + width, picture.width); ++x) {
            count += Contrast(picture.At(x, y) | 0xFF000000, back) >= 3.0 ? 1 : 0;
        }
    }
    return count;
}

std::vector<std::string> Screenshots() {
    std::vector<std::string> shots;
    if (fs::is_directory("ScreenShot")) {
        for (const auto& entry : fs::directory_iterator("ScreenShot")) {
            shots.push_back(entry.path().string());
        }
    }
    std::sort(shots.begin(), shots.end());
    return shots;
}

class DemoRuns : public ::testing::Test {
protected:
    void TearDown() override {
        StopRecordingMisses();
        g_modeMgr.Reset();
        platform::SetMessageBoxHandler(nullptr);
        if (!m_oldRegistry.empty()) {
            platform::SetRegistryFile(m_oldRegistry);
        }
        RunPlayer::s_current = nullptr;
        if (m_server != nullptr) {
            m_server->Stop();
        }
    }

    std::unique_ptr<DemoServerProcess> m_server;
    std::string m_oldRegistry;
};

TEST_F(DemoRuns, ThreeRunsInARowReachTheMapWithNoErrorBoxAndTheBoxOfTheLoginReads) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir inside(dir.Path());
    std::string error;
    ASSERT_TRUE(demo::WriteDemoFolder(dir.Path(), &error)) << error;
    m_server = std::make_unique<DemoServerProcess>(TDEMO_SERVER_PATH, dir.Path());
    ASSERT_TRUE(m_server->WaitForClientInfo(10000)) << "the demo server wrote no client information";
    m_oldRegistry = platform::GetRegistryFile();
    platform::SetRegistryFile(dir.File("registry.ini"));
    platform::SetMessageBoxHandler([](HWND, const std::string& text, const std::string& caption, UINT) {
        RunPlayer::s_current->m_systemBoxes.push_back(caption + ": " + text);
        return IDOK;
    });

    std::vector<BoxShot> shots;
    for (int run = 1; run <= 3; ++run) {
        StartRecordingMisses();
        RunPlayer player(run == 1);
        RunPlayer::s_current = &player;
        // Each run is a process of its own: the mode manager and the connection start anew.
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(&MakeRunMode);
        DestroyConnection();
        char commandLine[] = "1tes1 id: pw:";
        const int code = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
        RunPlayer::s_current = nullptr;

        EXPECT_EQ(code, 0) << "run " << run;
        std::string boxes;
        for (const std::string& box : player.m_boxes) {
            boxes += " [" + box + "]";
        }
        ASSERT_TRUE(player.OnMap()) << "run " << run << " did not reach the map: " << player.Trail()
                                    << "; boxes:" << boxes;
        EXPECT_EQ(player.Location(), "Location: velmora ( 40 , 40 )") << "run " << run;
        for (const std::string& box : player.m_boxes) {
            ADD_FAILURE() << "run " << run << " showed a box: " << box;
        }
        for (const std::string& box : player.m_systemBoxes) {
            ADD_FAILURE() << "run " << run << " showed a system box: " << box;
        }
        for (const std::string& path : UnexpectedMisses()) {
            ADD_FAILURE() << "run " << run << " asked for a file the demo folder lacks: " << path;
        }
        for (int id : MissingTexts()) {
            ADD_FAILURE() << "run " << run << " asked for message " << id << ", which the demo's message table lacks";
        }
        for (const BoxShot& shot : player.Shots()) {
            shots.push_back(shot);
        }
    }

    // The box of the first run, on the client's screenshot.
    ASSERT_EQ(shots.size(), 1u);
    const BoxShot& box = shots[0];
    EXPECT_EQ(box.text, demo::MessageText(kTooShortMessage));
    const std::vector<std::string> files = Screenshots();
    ASSERT_EQ(files.size(), 1u);
    testsupport::Picture picture;
    ASSERT_TRUE(testsupport::ReadPictureFile(files[0], &picture)) << files[0];
    if (const char* keep = std::getenv("TESSARAN_DEMO_SCREENSHOT")) {
        std::error_code ignored;
        fs::copy_file(files[0], std::string(keep) + ".box.bmp", fs::copy_options::overwrite_existing, ignored);
    }
    // The text's first line: a sentence of glyphs that stand out from the view behind them.
    EXPECT_GT(CountInk(picture, box.textLeft, box.textTop, box.textWidth, 16), 150)
        << "the box's text does not stand out from its background";
    // The caption on the title bar.
    EXPECT_FALSE(box.caption.empty());
    EXPECT_GT(CountInk(picture, box.left + 16, box.top + 1, 80, 15), 40) << "the box's caption does not show";
}

} // namespace
} // namespace demotest
