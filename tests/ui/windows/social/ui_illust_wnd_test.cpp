// The illustration window: the picture from either folder sizes it, the game mode's frame
// places it by kind, the same request twice leaves it alone, and names that are not plain
// file names or kinds past 4 show no picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_fixture.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "platform/win32/win_registry.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/social/ui_illust_wnd.h"

namespace {

// The window takes its size from the picture, so these numbers come back as the expected width and
// height. With a title bar the height becomes 90 + 17 = 107.
constexpr int kPictureWidth = 120;
constexpr int kPictureHeight = 90;
constexpr int kTitleHeight = 17;

// The screen, the window manager, the snap manager and the registry path are globals that outlive
// a test, so whatever is changed here or in a test has to be put back in TearDown.
class IllustWndTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        m_oldRegistry = platform::GetRegistryFile();
        // The path is made absolute from the directory that is current once the base set-up has
        // run, so a later change of directory does not move the registry file.
        platform::SetRegistryFile((std::filesystem::current_path() / "registry.ini").string());
        // The places by kind, without the pull of the other windows' edges.
        g_snapMgr.SetEnabled(false);
    }
    void TearDown() override {
        g_snapMgr.SetEnabled(true);
        platform::SetRegistryFile(m_oldRegistry);
        DestroyConnection();
        WindowMgrTest::TearDown();
    }
    // A test calls this before its first request, since the window can only take the size of a
    // picture that exists. The two pictures differ in size, 120 by 90 against 40 by 50, so the
    // window's width tells which one was loaded.
    void WritePictures() {
        WriteBitmap(std::string(kUIFolder) + "Illust\\npc.bmp", kPictureWidth, kPictureHeight,
                    std::vector<DWORD>(kPictureWidth * kPictureHeight, 0xFF3366CC));
        WriteBitmap(std::string(kUIFolder) + "cardbmp\\card.bmp", 40, 50, std::vector<DWORD>(40 * 50, 0xFF00AA00));
        WriteBitmap(std::string(kUIFolder) + "basic_interface\\titlebar_left.bmp", 12, kTitleHeight,
                    std::vector<DWORD>(12 * kTitleHeight, 0xFF808080));
    }
    // Requests a picture through the game mode and runs one frame.
    static UIIllustWnd* Request(CGameMode& mode, const char* name, int kind) {
        // The name travels as a pointer inside an integer argument, so the string has to stay
        // valid. The callers pass literals, which also outlive the frame that follows.
        mode.SendMsg(MM_SET_ILLUST, reinterpret_cast<std::intptr_t>(name), kind, 0, 0);
        mode.OnUpdate();
        // The result is null when no illustration window is left after the frame, which is how the
        // test of undefined kinds sees that the picture went away.
        return dynamic_cast<UIIllustWnd*>(g_windowMgr.GetWindow(WID_ILLUSTWND));
    }

    gamemodetest::FakeClock m_clock;

private:
    std::string m_oldRegistry;
};

TEST_F(IllustWndTest, TheFramePlacesThePictureByKindOnTwoScreens) {
    WritePictures();
    // Kinds 3 and 4 share the centre of the screen and differ in the title alone, so both flags
    // are listed separately.
    const struct {
        int kind;
        bool title, movable;
    } kinds[] = {{0, false, false}, {1, false, false}, {2, false, false}, {3, true, true}, {4, false, true}};
    // Two widths tell a distance from an edge apart from a centred place. Kind 0 stays at x = 200
    // - 60 = 140 on both screens, while kind 2 goes from 640 - 200 - 60 = 380 to 1024 - 200 - 60 =
    // 764.
    for (const SIZE screen : {SIZE{640, 480}, SIZE{1024, 768}}) {
        SetScreen(screen.cx, screen.cy);
        const int W = screen.cx;
        const int H = screen.cy;
        for (const auto& k : kinds) {
            // The game mode is run anew for each kind, so no placement carries over. A failed
            // ASSERT inside the lambda leaves only the lambda, and the loop goes on with the next
            // kind.
            gamemodetest::RunInGameMode([&](CGameMode& mode) {
                UIIllustWnd* window = Request(mode, "npc", k.kind);
                ASSERT_NE(window, nullptr) << k.kind;
                const int w = kPictureWidth;
                const int h = kPictureHeight + (k.title ? kTitleHeight : 0);
                EXPECT_EQ(window->GetWidth(), w) << k.kind;
                EXPECT_EQ(window->GetHeight(), h) << k.kind;
                // The array is indexed by kind. The divisions are on integers: on 640 by 480, kind
                // 3 has y = 240 - 107 / 2 = 240 - 53 = 187, while kind 4 without the title has 240
                // - 45 = 195.
                const POINT places[] = {{200 - w / 2, H - h},
                                        {W / 2 - w / 2, H - h},
                                        {W - 200 - w / 2, H - h},
                                        {W / 2 - w / 2, H / 2 - h / 2},
                                        {W / 2 - w / 2, H / 2 - h / 2}};
                EXPECT_EQ(window->GetX(), places[k.kind].x) << k.kind << " on " << W;
                EXPECT_EQ(window->GetY(), places[k.kind].y) << k.kind << " on " << W;
                EXPECT_EQ(window->HasTitle(), k.title) << k.kind;
                EXPECT_EQ(window->IsMovable(), k.movable) << k.kind;
                EXPECT_EQ(window->IsHitTestable(), k.title || k.movable) << "kinds 0-2 let clicks through";
                g_windowMgr.RenderWindows();
                EXPECT_GT(CountDrawn(*window), 0) << k.kind;
            });
        }
    }
}

TEST_F(IllustWndTest, TheSameRequestTwiceLeavesTheWindowAndAnotherKindReplacesTheButtons) {
    WritePictures();
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        UIIllustWnd* window = Request(mode, "npc.bmp", 3);
        ASSERT_NE(window, nullptr);
        // An equal pointer alone would not rule out a new window at the same address, so the
        // serial number is compared as well.
        const int serial = window->GetSerial();
        // This moves the window off the centre where kind 3 is placed, so that a second placement
        // would show in the x checked below.
        window->Move(30, 30);
        EXPECT_EQ(Request(mode, "npc.bmp", 3), window);
        EXPECT_EQ(window->GetSerial(), serial);
        EXPECT_EQ(window->GetX(), 30) << "not placed again";
        EXPECT_EQ(window->GetChildren().size(), 1u) << "one close button";
        // Only the kind changes: reset, placed again without title or button.
        Request(mode, "npc.bmp", 1);
        EXPECT_EQ(window->GetSerial(), serial);
        EXPECT_FALSE(window->HasTitle());
        EXPECT_TRUE(window->GetChildren().empty());
        EXPECT_EQ(window->GetHeight(), kPictureHeight);
        // The close button of kind 4 clears the request; the next frame deletes the window.
        Request(mode, "npc.bmp", 4);
        ASSERT_EQ(window->GetChildren().size(), 1u);
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        mode.OnUpdate();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ILLUSTWND), nullptr);
    });
}

TEST_F(IllustWndTest, NamesThatAreNotPlainFileNamesAndUndefinedKindsShowNoPicture) {
    WritePictures();
    // A picture outside the two folders that a crafted name would reach.
    WriteBitmap(std::string(kUIFolder) + "secret.bmp", 30, 30, std::vector<DWORD>(900, 0xFFFFFFFF));
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        UIIllustWnd* window = Request(mode, "card.bmp", 0);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetWidth(), 40) << "found in the card folder";
        // The last name ends in a picture that does exist in the card folder, so it is the folder
        // part that gets it refused.
        for (const char* name : {"..\\secret.bmp", "a/../../secret.bmp", "..", "x\\card.bmp"}) {
            // The message goes straight to the window and not through the mode, so it is the
            // window's own check of the name that is tried here.
            window->SendMsg(nullptr, UIIllustWnd::UIM_SETPICTURE, reinterpret_cast<std::intptr_t>(name), 0, 0, 0);
            EXPECT_TRUE(window->GetPicturePath().empty()) << name;
            EXPECT_EQ(window->GetWidth(), 40) << name << ": the size stays";
        }
        for (const int kind : {5, 254}) {
            // A defined kind is requested first so that a window exists. The null after the next
            // request then means that the undefined kind took it away, not that it was never made.
            Request(mode, "npc.bmp", 1);
            ASSERT_NE(g_windowMgr.GetWindow(WID_ILLUSTWND), nullptr);
            EXPECT_EQ(Request(mode, "npc.bmp", kind), nullptr) << kind << " goes as -1 does";
        }
    });
}

} // namespace
