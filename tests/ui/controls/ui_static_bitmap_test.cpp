// Pictures, slot pictures with their add button, the resize grip and the captcha picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "controls_fixture.h"
#include "graphics/dc.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_captcha_image.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"

namespace {

using controlstest::ControlsTest;

// Drops the top byte, so that colours compare equal whatever a surface keeps there.
DWORD Rgb(DWORD pixel) { return pixel & 0x00FFFFFF; }

// A parent that records messages and the mouse events passed on to it, and counts its
// snaps after a resize.
class Owner : public testsupport::RecordingParentWindow {
public:
    // The handlers only record, so an entry shows the coordinates exactly as the child passed them
    // on.
    void OnLBtnDown(int x, int y) override { Add("down", x, y); }
    void OnMouseMove(int x, int y) override { Add("move", x, y); }
    void OnMouseHover(int x, int y) override { Add("hover", x, y); }
    void OnRBtnUp(int x, int y) override { Add("rup", x, y); }
    void OnWheel(int delta) override { events.push_back("wheel " + std::to_string(delta)); }
    void OnMoved() override { ++moved; }
    void Add(const char* what, int x, int y) {
        events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    std::vector<std::string> events;
    int moved = 0;
};

class PictureTest : public ControlsTest {
protected:
    // The owner's place (40, 60) enters the tooltip positions checked below, and its 200 x 150
    // size is the start of each grip case.
    void SetUp() override {
        ControlsTest::SetUp();
        m_owner = new Owner();
        m_owner->Create(200, 150);
        m_owner->Move(40, 60);
        g_windowMgr.AddWindow(m_owner);
    }
    // Fills the picture with one colour. A 24-bit bitmap has no alpha, so the top byte of argb is
    // lost. The name may contain a folder below the UI folder.
    void WritePicture(const std::string& name, int width, int height, DWORD argb) {
        m_env.WriteData(std::string("texture\\") + kUIFolder + name,
                        WriteBmp24(width, height, std::vector<DWORD>(static_cast<std::size_t>(width * height), argb)));
    }
    static std::string UI(const std::string& name) { return std::string(kUIFolder) + name; }
    // Runs the body inside a running mode, which holds the balloon and the cursor type that the
    // tests read. An ASSERT that fails in the body leaves only the body; the test goes on after
    // InMode.
    template <class Body> void InMode(Body body) {
        testsupport::FakeModeScript script;
        script.body = [&](testsupport::FakeMode& mode) { body(mode); };
        testsupport::UseFakeModes(script);
        g_modeMgr.Run(MODE_LOGIN, "login.rsw");
        testsupport::ClearFakeModes();
    }
    Owner* m_owner = nullptr;
};

TEST_F(PictureTest, APictureTakesItsBitmapsSizeAndShowsItWhileItsStateIs0) {
    WritePicture("select_mark.bmp", 30, 20, 0xFF102030);
    auto* picture = new UIStaticBitmap();
    // The size is taken here, before there is a surface, so the caller can pass the picture's own
    // width and height to Create.
    picture->SetBitmap(UI("select_mark.bmp").c_str());
    EXPECT_EQ(picture->GetWidth(), 30);
    EXPECT_EQ(picture->GetHeight(), 20);
    EXPECT_EQ(picture->GetSurface(), nullptr) << "the owner makes the surface";
    picture->Create(picture->GetWidth(), picture->GetHeight());
    m_owner->AddChild(picture);
    Draw(*picture);
    // The last pixel of a 30 x 20 picture, so the bitmap fills the surface to its corner.
    EXPECT_EQ(Rgb(PixelAt(*picture, 29, 19)), 0x102030u);
    picture->SetState(1);
    Draw(*picture);
    EXPECT_EQ(CountDrawn(*picture), 0) << "state 1 blanks it";
    // The surface is still blank from state 1; had state 2 drawn the bitmap, the count would not
    // be 0.
    picture->SetState(2);
    Draw(*picture);
    EXPECT_EQ(CountDrawn(*picture), 0) << "other states leave the surface";

    // A missing picture draws nothing and keeps the size.
    UIStaticBitmap missing;
    missing.Create(8, 8);
    missing.SetBitmap(UI("nothing.bmp").c_str());
    EXPECT_EQ(missing.GetWidth(), 8);
    Draw(missing);
    EXPECT_EQ(CountDrawn(missing), 0);
}

TEST_F(PictureTest, APicturePassesTheMouseOnAndShowsItsTooltip) {
    auto* picture = new UIStaticBitmap();
    picture->Create(30, 20);
    picture->Move(5, 6);
    m_owner->AddChild(picture);
    picture->OnLBtnDown(1, 2);
    picture->OnMouseMove(3, 4);
    picture->OnRBtnUp(1, 1);
    picture->OnWheel(120);
    picture->m_hoverToParent = 1;
    picture->SetToolTip("Slot one");
    // A null tooltip leaves the text set before: the balloon below still shows "Slot one".
    picture->SetToolTip(nullptr);
    InMode([&](testsupport::FakeMode& mode) {
        picture->OnMouseHover(7, 8);
        ASSERT_NE(mode.m_balloon, nullptr);
        EXPECT_EQ(mode.m_balloon->GetLines()[0], "Slot one");
        EXPECT_EQ(mode.m_balloon->GetX(), 40 + 5 + 0);
        EXPECT_EQ(mode.m_balloon->GetY(), 60 + 6 - 20);
    });
    // Mouse events are moved by the picture's place: (1 + 5, 2 + 6) = (6, 8). The hover arrives
    // unmoved as (7, 8), and the wheel carries only its delta.
    EXPECT_EQ(m_owner->events,
              (std::vector<std::string>{"down 6,8", "move 8,10", "rup 6,7", "wheel 120", "hover 7,8"}));
}

// The three clicks give five messages. A left or right press first sends UIM_DRAG_BEGIN with the
// slot number 3, then a command with the id 193; the last value tells left (0) from right (215).
// The double click sends CMD_OK alone.
TEST_F(PictureTest, ASlotReportsThatItWasPicked) {
    auto* slot = new UISlotBitmap(3);
    slot->Create(40, 40);
    slot->SetId(193);
    m_owner->AddChild(slot);
    EXPECT_EQ(slot->GetAddButton(), nullptr) << "mode 0 has no button";
    slot->OnLBtnDown(1, 1);
    slot->OnRBtnDown(1, 1);
    slot->OnLBtnDblClk(1, 1);
    std::vector<std::vector<std::intptr_t>> sent;
    for (const auto& m : m_owner->Messages()) {
        sent.push_back({m.message, m.a, m.b});
    }
    EXPECT_EQ(sent, (std::vector<std::vector<std::intptr_t>>{{UIM_DRAG_BEGIN, 3, 0},
                                                             {UIM_COMMAND, 193, 0},
                                                             {UIM_DRAG_BEGIN, 3, 0},
                                                             {UIM_COMMAND, 193, 215},
                                                             {UIM_COMMAND, CMD_OK, 0}}));
    EXPECT_TRUE(m_owner->events.empty()) << "not passed on as mouse events";

    // The owner marks the picked slot: 1 blanks, 0 shows.
    WritePicture("mark.bmp", 40, 40, 0xFF0000FF);
    slot->SetBitmap(UI("mark.bmp").c_str());
    // The same message that the slot sends on a press works in the other direction as the owner's
    // order to set its state.
    slot->SendMsg(nullptr, UIM_DRAG_BEGIN, 1, 0, 0, 0);
    Draw(*slot);
    EXPECT_EQ(CountDrawn(*slot), 0);
    slot->SendMsg(nullptr, UIM_DRAG_BEGIN, 0, 0, 0, 0);
    Draw(*slot);
    EXPECT_EQ(Rgb(PixelAt(*slot, 20, 20)), 0x0000FFu);
    EXPECT_EQ(slot->SendMsg(nullptr, UIM_COMMAND, 5, 0, 0, 0), 0);
}

// The button is as large as the largest of its three pictures each way: width 22 from "over",
// height 12 from "press". Centred in 101 x 51 it stands at (101 - 22) / 2 = 39 and (51 - 12) / 2 =
// 19, both rounded down from a half.
TEST_F(PictureTest, ASlotOfMode1HasACentredAddButton) {
    WritePicture("select_character\\btn_add_out.bmp", 20, 10, 0xFF111111);
    WritePicture("select_character\\btn_add_over.bmp", 22, 10, 0xFF222222);
    WritePicture("select_character\\btn_add_press.bmp", 20, 12, 0xFF333333);
    auto* slot = new UISlotBitmap(2, 1);
    slot->Create(101, 51);
    m_owner->AddChild(slot);
    UIWindow* button = slot->GetAddButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), slot);
    EXPECT_EQ(button->GetId(), 192);
    EXPECT_EQ(button->GetWidth(), 22);
    EXPECT_EQ(button->GetHeight(), 12);
    EXPECT_EQ(button->GetX(), 39);
    EXPECT_EQ(button->GetY(), 19);
    // A click on the button reaches the slot's owner as a command with the button's id 192 and the
    // slot number 2, so the owner can tell which slot was meant.
    button->OnLBtnDown(3, 3);
    button->OnLBtnUp(3, 3);
    ASSERT_FALSE(m_owner->Messages().empty());
    const auto& m = m_owner->Messages().back();
    EXPECT_EQ(m.message, UIM_COMMAND);
    EXPECT_EQ(m.a, 192);
    EXPECT_EQ(m.b, 2);
}

TEST_F(PictureTest, AGripSendsTheNewSizeOfItsModeOnEveryMove) {
    // Each case starts from the owner's 200 x 150 and drags 30 right and 10 up. Mode 0 moves the
    // left edge, 200 - 30 = 170; mode 1 the right, 230; mode 2 the top, 150 + 10 = 160; mode 3 the
    // bottom, 140. Modes 4 to 7 join two edges, and the unknown mode 9 still sends a message, with
    // the size unchanged.
    const struct {
        int mode, width, height;
    } cases[] = {
        {0, 170, 150}, {1, 230, 150}, {2, 200, 160}, {3, 200, 140}, {4, 170, 160},
        {5, 230, 160}, {6, 170, 140}, {7, 230, 140}, {9, 200, 150},
    };
    for (const auto& c : cases) {
        auto* grip = new UIResizer();
        grip->Create(16, 16);
        grip->Move(185, 135);
        grip->SetMode(c.mode);
        m_owner->AddChild(grip);
        // The owner is shared by the cases, so the messages of the grip before must go for the
        // counts to hold. The owner records sizes without taking them, so it stays 200 x 150.
        m_owner->ClearMessages();
        grip->OnLBtnDown(5, 5);
        EXPECT_EQ(g_windowMgr.GetCapture(), grip);
        grip->OnMouseMove(35, -5); // 30 right, 10 up
        ASSERT_EQ(m_owner->Messages().size(), 1u) << c.mode;
        const auto& m = m_owner->Messages()[0];
        EXPECT_EQ(m.message, UIM_RESIZE_DRAG);
        EXPECT_EQ(m.a, c.mode);
        EXPECT_EQ(m.b, c.width) << c.mode;
        EXPECT_EQ(m.c, c.height) << c.mode;
        grip->OnMouseMove(35, -5);
        EXPECT_EQ(m_owner->Messages().size(), 2u) << "also when nothing changed";
        // The counter runs on over the cases, so the release is checked as a step of one and not
        // as a fixed value.
        const int moved = m_owner->moved;
        grip->OnLBtnUp(35, -5);
        EXPECT_EQ(m_owner->moved, moved + 1) << "the parent snaps";
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
        grip->OnMouseMove(50, 50);
        grip->OnLBtnUp(50, 50);
        EXPECT_EQ(m_owner->Messages().size(), 2u) << "nothing without the capture";
        EXPECT_EQ(m_owner->moved, moved + 1);
    }
}

TEST_F(PictureTest, AGripPointsWhileHeldOrUnderTheMouse) {
    auto* grip = new UIResizer();
    grip->Create(16, 16);
    m_owner->AddChild(grip);
    InMode([&](testsupport::FakeMode& mode) {
        // The edges differ: y = 16 still counts as inside the 16 high grip, x = 16 doesn't. While
        // the grip is held the position doesn't matter.
        grip->OnSetCursor(3, 16);
        EXPECT_EQ(mode.m_cursorType, 2) << "the bottom row counts";
        grip->OnSetCursor(16, 3);
        EXPECT_EQ(mode.m_cursorType, 0);
        grip->OnLBtnDown(3, 3);
        grip->OnSetCursor(50, 50);
        EXPECT_EQ(mode.m_cursorType, 2) << "while held";
        grip->OnLBtnUp(3, 3);
    });

    // Without a picture: the background and a 2-pixel bar.
    grip->SetColors(0x0000FF, 0x00FF00);
    Draw(*grip);
    EXPECT_EQ(Rgb(PixelAt(*grip, 8, 0)), 0xFF0000u);
    EXPECT_EQ(Rgb(PixelAt(*grip, 8, 1)), 0xFF0000u);
    EXPECT_EQ(Rgb(PixelAt(*grip, 8, 2)), 0x00FF00u);
    // Once a picture is set it covers the bar too, so row 0 changes colour.
    WritePicture("btn_resize.bmp", 16, 16, 0xFF445566);
    grip->SetBitmap(UI("btn_resize.bmp").c_str());
    Draw(*grip);
    EXPECT_EQ(Rgb(PixelAt(*grip, 8, 0)), 0x445566u);
}

TEST_F(PictureTest, ACaptchaPictureDrawsItsImageKeyedAndTipsItsText) {
    auto* captcha = new UICaptchaImage();
    captcha->Create(4, 2);
    captcha->Move(10, 10);
    m_owner->AddChild(captcha);
    captcha->m_image.Create(4, 2);
    // Eight pixels, row by row, to match the 4 x 2 image. Two of them have the key colour and are
    // left out, so 8 - 2 = 6 are drawn.
    captcha->m_image.m_data = {0xFF112233, kDCColorKey, 0xFF112233, 0xFF445566,
                               0xFF445566, 0xFF445566,  0xFF445566, kDCColorKey};
    Draw(*captcha);
    EXPECT_EQ(Rgb(PixelAt(*captcha, 0, 0)), 0x112233u);
    EXPECT_EQ(PixelAt(*captcha, 1, 0), kDCColorKey);
    EXPECT_EQ(CountDrawn(*captcha), 6);
    captcha->m_tooltip = "Type the letters";
    InMode([&](testsupport::FakeMode& mode) {
        captcha->OnMouseHover(1, 1);
        ASSERT_NE(mode.m_balloon, nullptr);
        // Owner and picture places added, then 20 up: 40 + 10 = 50 and 60 + 10 - 20 = 50. The
        // picture is only 2 high, so the 20 isn't its height.
        EXPECT_EQ(mode.m_balloon->GetX(), 50);
        EXPECT_EQ(mode.m_balloon->GetY(), 50);
    });
}

} // namespace
