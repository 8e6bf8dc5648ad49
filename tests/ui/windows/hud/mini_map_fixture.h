// The map window and minimap strip tests' fixture: the route guide's fixture (the window
// manager, generated maps, navigation tables and the real game mode) with a working
// folder holding a "memo" folder, town records of our own for the map "alpha", the
// bitmaps of the marks and buttons, and a fake game mode that answers message boxes.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "gamedata/town_info_mgr.h"
#include "locale/ui_path.h"
#include "navi_fixture.h"
#include "platform/win32/path_map.h"
#include "support/child_windows.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/hud/ui_editctrl_wnd.h"
#include "ui/windows/hud/ui_mini_map_wnd.h"

namespace minimaptest {

inline std::vector<DWORD> Fill(int width, int height, DWORD colour) {
    return std::vector<DWORD>(static_cast<std::size_t>(width * height), colour);
}

class MiniMapTest : public navitest::NaviTest {
protected:
    void SetUp() override {
        NaviTest::SetUp();
        SetScreen(1024, 768);
        g_programFolder = std::filesystem::current_path().string();
        std::filesystem::create_directory("memo");
        platform::ClearPathCache();
        g_gameState.SetCurrentMap("alpha", 5);
        g_memoPosX = g_memoPosY = 0;
        g_windowMgr.m_minimapZoom = 1.0f;
        g_windowMgr.m_townInfoShown = 0;
        ASSERT_TRUE(CTownInfoMgr::CreateInstance());
        CTownInfoMgr* towns = CTownInfoMgr::GetInstance();
        towns->AddTownInfo("alpha", "Tool Shop", 15, 12, 0);
        towns->AddTownInfo("alpha", "East Gate", 30, 20, 8);
        towns->AddTownInfo("alpha", "Inn", 25, 8, 5);
        testsupport::LoadNaviMessages(m_env, {{2751, "Delete this memo?"}, {2767, "No map here"}});
        WriteBitmaps();
    }
    void TearDown() override {
        testsupport::ClearFakeModes();
        CTownInfoMgr::DestroyInstance();
        g_programFolder.clear();
        g_gameState.m_exceptionMinimapNames.clear();
        g_windowMgr.m_minimapZoom = 4.0f;
        g_windowMgr.m_townInfoShown = 0;
        NaviTest::TearDown();
    }

    void WriteBitmaps() {
        const std::string ui = kUIFolder;
        WriteBitmap(ui + "Information\\Store.bmp", 10, 10, Fill(10, 10, 0xFF2060C0));
        WriteBitmap(ui + "Information\\Inn.bmp", 10, 10, Fill(10, 10, 0xFFC06020));
        WriteBitmap(ui + "minimap\\warp.bmp", 8, 8, Fill(8, 8, 0xFF8020A0));
        WriteBitmap(ui + "minimap\\Party.bmp", 6, 6, Fill(6, 6, 0xFF20C040));
        WriteBitmap(ui + "minimap\\guild.bmp", 6, 6, Fill(6, 6, 0xFFE0C020));
        WriteBitmap(ui + "minimap\\Quest_1_2.bmp", 8, 8, Fill(8, 8, 0xFFF0F000));
        WriteBitmap(ui + "map\\alpha.bmp", 64, 64, Fill(64, 64, 0xFF60A060));
        for (const char* state : {"_1", "_2", "_3"}) {
            WriteBitmap(ui + "minimap\\memopoint" + state + ".bmp", 6, 6, Fill(6, 6, 0xFFFF4040));
            WriteBitmap(ui + "minimap\\boss" + state + ".bmp", 10, 10, Fill(10, 10, 0xFF101010));
            WriteBitmap(ui + "minimap\\memo_ready" + state + ".bmp", 16, 12, Fill(16, 12, 0xFFD0D0F0));
        }
    }

    static UIMiniMapWnd* Open() { return dynamic_cast<UIMiniMapWnd*>(g_windowMgr.MakeWindow(WID_MINIMAPWND)); }
    static UIMiniMapWnd* Map() { return dynamic_cast<UIMiniMapWnd*>(g_windowMgr.GetWindow(WID_MINIMAPWND)); }
    static UIEditctrlWnd* Editor() { return dynamic_cast<UIEditctrlWnd*>(g_windowMgr.GetWindow(WID_EDITCTRLWND)); }

    // The memo file of "alpha" (in the "memo" folder made at start-up).
    static std::string MemoFile() { return "memo/$$alpha.txt"; }
    static void WriteMemos(const std::string& text) { std::ofstream(MemoFile(), std::ios::binary) << text; }
    static std::string ReadMemos() {
        std::ifstream in(MemoFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The memo button of memo `index`, the child that sends its command.
    static UIBitmapButton* MemoButton(const UIMiniMapWnd& map, int index) {
        return testsupport::ChildWithId<UIBitmapButton>(map, UIMiniMapWnd::kFirstMemoId + index);
    }

    // Where a memo stands and what it says; "" for a free memo button.
    static std::string MemoAt(const UIMiniMapWnd& map, int index) {
        const UIBitmapButton* button = MemoButton(map, index);
        if (button->GetX() == UIMiniMapWnd::kOffScreen && button->GetToolTip().empty()) {
            return "";
        }
        std::ostringstream out;
        out << button->GetX() << "," << button->GetY() << ":" << button->GetToolTip();
        return out.str();
    }
    static std::vector<std::string> Memos(const UIMiniMapWnd& map) {
        std::vector<std::string> memos;
        for (int i = 0; i < UIMiniMapWnd::kMemoCount; ++i) {
            if (!MemoAt(map, i).empty()) {
                memos.push_back(MemoAt(map, i));
            }
        }
        return memos;
    }

    // Runs the body in a fake game mode that answers every message box with the answer;
    // the texts of the boxes asked.
    static std::vector<std::string> AnsweringBoxes(int answer, const std::function<void()>& body) {
        std::vector<std::string> asked;
        testsupport::FakeModeScript script;
        script.body = [&](testsupport::FakeMode&) { body(); };
        script.update = [&](testsupport::FakeMode&) {
            auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
            if (box != nullptr && g_windowMgr.GetModalWindow() == box) {
                asked.push_back(box->GetShownText());
                box->SendMsg(nullptr, UIM_COMMAND, answer, 0, 0, 0);
            }
            g_windowMgr.ProcessInput();
        };
        g_modeMgr.Reset();
        testsupport::UseFakeModes(script);
        g_modeMgr.Run(MODE_GAME, "alpha.rsw");
        testsupport::ClearFakeModes();
        return asked;
    }
};

} // namespace minimaptest
