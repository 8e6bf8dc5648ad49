/*
 * Checks what sprite and texture buttons draw, which sizes they report and where their mouse
 * events go. The fixture starts a 3D device on the recording backend and writes a small sprite,
 * its action file and a palette. The drawing tests then set a button's action or frame, redraw it
 * and read pixels back from the button's surface. The texture button leaves that surface empty, so
 * its test looks at the quad queued in the renderer's screen list. Device, renderer, texture
 * manager and resource manager are globals that outlive a test, so tear-down has to undo what
 * set-up did.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "button_fixture.h"
#include "device_window.h"
#include "foundation/res_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "locale/client_info.h"
#include "platform/d3d/d3d_layer.h"
#include "platform/win32/path_map.h"
#include "sprite_writer.h"
#include "support/message_box_recorder.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/controls/ui_texture_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using buttontest::ButtonFixture;

// Palette indices of the test sprite and the pixels they give on a surface (five bits a
// channel).
constexpr BYTE kRed = 1;
constexpr BYTE kGreen = 2;
constexpr BYTE kBlue = 3;
constexpr BYTE kYellow = 4;
// 255 cut to five bits is 31, and 31 * 8 = 248 = 0xF8, so a full channel reads back as F8 and not
// FF.
constexpr DWORD kRedPixel = 0xFFF80000;
constexpr DWORD kGreenPixel = 0xFF00F800;
constexpr DWORD kBluePixel = 0xFF0000F8;
constexpr DWORD kYellowPixel = 0xFFF8F800;
// The colour of surface pixels where nothing was drawn; no palette entry gives it, so it can't be
// mistaken for a sprite pixel.
constexpr DWORD kKeyPixel = 0xFFFF00FF;

// Entries are four bytes apart with the colour in the first three; the fourth byte stays 0. Blue
// of entry 3 is at 3 * 4 + 2 = 14.
RawPalette MakePalette(bool blueForRed = false) {
    RawPalette palette{};
    const BYTE colours[5][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int i = 0; i < 5; ++i) {
        for (int c = 0; c < 3; ++c) {
            palette[static_cast<std::size_t>(i * 4 + c)] = colours[i][c];
        }
    }
    // Entry 1 starts at byte 4, so clearing byte 4 and filling byte 6 turns (255, 0, 0) into (0,
    // 0, 255): pixels of index kRed then come out blue.
    if (blueForRed) {
        palette[4] = 0;
        palette[6] = 255;
    }
    return palette;
}

// An image of -1 makes a clip without a picture. The position counts for a later clip only as its
// distance from the first one.
CActWriterClip Clip(int image, int x, int y) {
    CActWriterClip clip;
    clip.clip.spriteIndex = image;
    clip.clip.x = x;
    clip.clip.y = y;
    return clip;
}

CActWriterMotion Motion(std::vector<CActWriterClip> clips) {
    CActWriterMotion motion;
    motion.clips = std::move(clips);
    return motion;
}

// The 3D device on the recording backend with a renderer whose sprite cache makes the
// textures the palette images are drawn from.
class SpriteButtonTest : public ButtonFixture {
protected:
    // The backend is chosen before anything of the device is made. A failed ASSERT leaves SetUp at
    // once, so the sprite isn't written; gtest then skips the test body but still runs TearDown.
    void SetUp() override {
        ButtonFixture::SetUp();
        platform::d3d::SetBackend(platform::d3d::Backend::Recording);
        m_deviceWindow = platform::d3d::DeviceWindow::Create(640, 480);
        ASSERT_NE(m_deviceWindow, nullptr);
        testsupport::MessageBoxRecorder boxes;
        ASSERT_EQ(g_3dDevice.Init(m_deviceWindow->Handle(), nullptr, &IID_IDirect3DHALDevice, nullptr, 6), 0);
        ASSERT_NE(g_3dDevice.CreateRenderer(), nullptr);
        WriteSprite();
    }
    // Goes from the dependent to what it depends on: renderer, textures and resources go while the
    // device is still up, and the window goes after the device that was started on its handle. The
    // globals are put back because they would carry over into the next test of the same process.
    void TearDown() override {
        g_3dDevice.DeleteRenderer(g_renderer);
        g_renderer = nullptr;
        g_TexMgr.ReleaseAll();
        CResMgr::GetInstance().UnloadAll();
        g_3dDevice.Shutdown();
        g_3dDevice.Reset();
        ResetTextureFormats();
        g_TexelOffset = {0.5f, 0.5f};
        g_TwoStageAdd = 1;
        platform::d3d::ResetLayer();
        m_deviceWindow.reset();
        ButtonFixture::TearDown();
    }

    // "sprite\mob.spr": image 0 red 10 x 8, 1 green 4 x 4, 2 blue 6 x 6, 3 yellow 6 x 6.
    // "sprite\mob.act": action 0 = the red image with the green one at (+8, -7) from it;
    // action 1 = no first image, the green one at (2, 3); action 2 = four frames of
    // single images red, green, blue, yellow; action 3 = the red image, the green head.
    void WriteSprite() {
        CSprWriter sprite(0x201);
        sprite.SetPalette(MakePalette());
        // One palette index per pixel, so the length has to be width times height: 10 * 8 = 80,
        // and below 4 * 4 = 16 and 6 * 6 = 36.
        sprite.AddPaletteImage(10, 8, std::vector<BYTE>(80, kRed));
        sprite.AddPaletteImage(4, 4, std::vector<BYTE>(16, kGreen));
        sprite.AddPaletteImage(6, 6, std::vector<BYTE>(36, kBlue));
        sprite.AddPaletteImage(6, 6, std::vector<BYTE>(36, kYellow));
        m_env.WriteData("sprite\\mob.spr", sprite.Write());
        CActWriterFile act;
        act.version = 0x101;
        // The green clip's offset is the difference of the two positions: 38 - 30 = 8 and 33 - 40
        // = -7.
        act.actions.push_back({Motion({Clip(0, 30, 40), Clip(1, 38, 33)})});
        act.actions.push_back({Motion({Clip(-1, 50, 50), Clip(1, 2, 3)})});
        act.actions.push_back(
            {Motion({Clip(0, 0, 0)}), Motion({Clip(1, 0, 0)}), Motion({Clip(2, 0, 0)}), Motion({Clip(3, 0, 0)})});
        act.actions.push_back({Motion({Clip(0, 0, 0), Clip(1, 0, 0)})});
        m_env.WriteData("sprite\\mob.act", WriteAct(act));
        m_env.WriteData("palette\\blue.pal", WritePal(MakePalette(true)));
        // Dropped after the files are written, so that neither a remembered path lookup nor a
        // resource loaded earlier can stand in for them.
        platform::ClearPathCache();
        CResMgr::GetInstance().UnloadAll();
    }

    // The pixel positions in the tests rest on the 20 x 20 default size. The name is given without
    // the "sprite" folder, which the button adds itself.
    UISpriteButton* MakeButton(int action, int width = 20, int height = 20) {
        auto* button = AddControl<UISpriteButton>(30, 40, width, height);
        button->SetSpriteName("mob.spr");
        button->m_action = action;
        return button;
    }

    // Holds the window the device is started on, so it must stay until the device has been shut
    // down.
    std::unique_ptr<platform::d3d::DeviceWindow> m_deviceWindow;
};

TEST_F(SpriteButtonTest, TheFirstClipIsCentredAndLaterClipsKeepTheirOffsetsCutByTheButton) {
    UISpriteButton* button = MakeButton(0);
    Redraw(*button);
    // Red: 20 / 2 - 10 / 2 = 5, 20 / 2 - 8 / 2 = 6; 10 x 8.
    EXPECT_EQ(PixelAt(*button, 5, 6), kRedPixel);
    // The last red pixel: 5 + 10 - 1 = 14 and 6 + 8 - 1 = 13. The two checks after it are one
    // column outside on either side.
    EXPECT_EQ(PixelAt(*button, 14, 13), kRedPixel);
    EXPECT_EQ(PixelAt(*button, 4, 6), kKeyPixel);
    EXPECT_EQ(PixelAt(*button, 15, 13), kKeyPixel);
    // Green: (5 + 8, 6 - 7) = (13, -1): its top row is cut off, rows 0 to 2 show.
    EXPECT_EQ(PixelAt(*button, 13, 0), kGreenPixel);
    // Green covers columns 13 to 16 and rows -1 to 2, so this is its last visible pixel.
    EXPECT_EQ(PixelAt(*button, 16, 2), kGreenPixel);
    EXPECT_EQ(PixelAt(*button, 13, 3), kKeyPixel);
    EXPECT_EQ(PixelAt(*button, 17, 0), kKeyPixel);
    EXPECT_EQ(button->m_frame, 0) << "no animation";
}

// An empty image has size 0, so its corner falls on the middle, 20 / 2 = 10. Green then lands at
// 10 + 2 = 12 and 10 + 3 = 13. The position (50, 50) of the clip without an image is ignored;
// subtracting it would push green off the button.
TEST_F(SpriteButtonTest, WithoutAFirstImageLaterClipsArePlacedAsIfItWereEmptyAtTheOrigin) {
    UISpriteButton* button = MakeButton(1);
    Redraw(*button);
    const RECT green = BoundsOf(*button, kGreenPixel);
    EXPECT_EQ(green.left, 12);
    EXPECT_EQ(green.top, 13);
    // Right and bottom lie one past the last pixel: 12 + 4 = 16, 13 + 4 = 17.
    EXPECT_EQ(green.right, 16);
    EXPECT_EQ(green.bottom, 17);
}

TEST_F(SpriteButtonTest, AnimationAdvancesOneFramePerDrawAndRestartsPastTheLast) {
    UISpriteButton* button = MakeButton(2);
    button->m_animate = 1;
    // Five draws over four frames, so the last one shows the restart. Pixel (10, 10) lies inside
    // each of the centred images, even the smallest, which covers 8 to 11.
    const DWORD expected[] = {kRedPixel, kGreenPixel, kBluePixel, kYellowPixel, kRedPixel};
    for (DWORD pixel : expected) {
        // Read before the draw, because drawing moves m_frame on and the failure message should
        // name the frame that was shown.
        const int frame = button->m_frame;
        button->ClearDC(kKeyPixel);
        Redraw(*button);
        EXPECT_EQ(PixelAt(*button, 10, 10), pixel) << "frame " << frame;
    }
    EXPECT_EQ(button->m_frame, 1);
}

TEST_F(SpriteButtonTest, AnActionOrFramePastTheFileDrawsNothingAndAnimationRestarts) {
    // The file has actions 0 to 3. With animation on, a draw that finds no motion sets both action
    // and frame back to 0.
    UISpriteButton* button = MakeButton(9);
    button->m_animate = 1;
    Redraw(*button);
    EXPECT_EQ(CountDrawn(*button), 0) << "no motion is asked for action 9";
    EXPECT_EQ(button->m_action, 0);
    EXPECT_EQ(button->m_frame, 0);

    button->m_action = 2;
    button->m_frame = 7;
    // With animation off a bad frame stays as it is and the button stays empty; the same frame 7
    // goes back to 0 once animation is on again.
    button->m_animate = 0;
    Redraw(*button);
    EXPECT_EQ(CountDrawn(*button), 0) << "frame 7 of four";
    button->m_frame = -1;
    Redraw(*button);
    EXPECT_EQ(CountDrawn(*button), 0);
    button->m_animate = 1;
    button->m_frame = 7;
    Redraw(*button);
    EXPECT_EQ(button->m_frame, 0);
    // Size queries answer 0 for a frame or an action outside the file, including a negative one.
    EXPECT_EQ(button->GetImageWidth(2, 7), 0);
    EXPECT_EQ(button->GetImageWidth(-1, 0), 0);
}

TEST_F(SpriteButtonTest, SpriteNamesMakeTheSpriteAndActionNamesAndImagesGiveTheButtonSize) {
    UISpriteButton button;
    // A name that is too short or too long is refused and the old name, here empty, stays.
    button.SetSpriteName("ab");
    EXPECT_EQ(button.GetSpriteName(), "");
    button.SetSpriteName(std::string(256, 'a').c_str());
    EXPECT_EQ(button.GetSpriteName(), "") << "longer than 255";
    // The extension is replaced whatever it was, and the action name is made from the same stem.
    // SetActName afterwards changes the action name alone.
    button.SetSpriteName("npc\\merchant.bmp");
    EXPECT_EQ(button.GetSpriteName(), "npc\\merchant.spr");
    EXPECT_EQ(button.GetActName(), "npc\\merchant.act");
    button.SetActName("other.act");
    EXPECT_EQ(button.GetActName(), "other.act");
    EXPECT_EQ(button.GetImageWidth(0, 0), 0) << "files missing";

    button.SetSpriteName("mob.spr");
    EXPECT_EQ(button.GetImageWidth(0, 0), 10);
    EXPECT_EQ(button.GetImageHeight(0, 0), 8);
    // Frame 2 of action 2 is the blue image, 6 wide. This comes from mob.act, so the new sprite
    // name has also replaced "other.act".
    EXPECT_EQ(button.GetImageWidth(2, 2), 6);
    EXPECT_EQ(button.GetImageWidth(1, 0), 0) << "the first clip has no image";
}

TEST_F(SpriteButtonTest, ANamedPaletteReplacesTheSpritesOwn) {
    UISpriteButton* button = MakeButton(2);
    button->SetPaletteName("blue.pal");
    Redraw(*button);
    EXPECT_EQ(PixelAt(*button, 10, 10), kBluePixel);
    // A palette that can't be found brings back the sprite's own colours; the blue one set before
    // doesn't linger. Frame 0 of action 2 is the red image.
    button->SetPaletteName("missing.pal");
    Redraw(*button);
    EXPECT_EQ(PixelAt(*button, 10, 10), kRedPixel);
}

// Notes what the top window is told.
class RootWindow : public testsupport::RecordingParentWindow {
public:
    // The overrides only log, so the order of the entries is the order in which the button
    // forwards.
    void OnLBtnDown(int x, int y) override { log.push_back("down " + Point(x, y)); }
    void OnLBtnDblClk(int x, int y) override { log.push_back("double " + Point(x, y)); }
    void OnMouseMove(int x, int y) override { log.push_back("move " + Point(x, y)); }
    void OnMouseHover(int x, int y) override { log.push_back("hover " + Point(x, y)); }
    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    std::vector<std::string> log;
};

// Only the button's own place (30, 40) is added: (2, 3) arrives as (32, 43). The panel's (50, 50)
// isn't part of the sum, although the event goes to the root and not to the panel.
TEST_F(SpriteButtonTest, MouseEventsAlsoReachTheTopWindowMovedByTheButtonsPlace) {
    RootWindow root;
    root.Create(300, 300);
    auto* panel = new UIWindow();
    panel->Create(200, 200);
    panel->Move(50, 50);
    root.AddChild(panel);
    auto* button = new UISpriteButton();
    button->Create(20, 20);
    button->Move(30, 40);
    panel->AddChild(button);
    button->SetToolTip("Talk");

    button->OnLBtnDown(2, 3);
    EXPECT_EQ(button->GetState(), 2);
    EXPECT_EQ(g_windowMgr.GetCapture(), button);
    button->OnMouseMove(50, 50);
    EXPECT_EQ(button->GetState(), 2) << "the state does not follow the pointer";
    button->OnLBtnUp(2, 3);
    // A double click runs the press step first, which is why the log has "down 34,45" before
    // "double 34,45". The release before it logs nothing.
    button->OnLBtnDblClk(4, 5);
    button->OnMouseHover(6, 7);
    // The hover runs the move step, which the sprite button only passes on.
    const std::vector<std::string> expected = {"down 32,43",   "move 80,90", "down 34,45",
                                               "double 34,45", "move 36,47", "hover 36,47"};
    EXPECT_EQ(root.log, expected);

    root.log.clear();
    // Drops any capture left from the clicks above, so that the null check below shows that a
    // disabled button takes none.
    g_windowMgr.SetCapture(nullptr);
    button->SetEnabled(false);
    button->OnLBtnDown(1, 1);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    EXPECT_EQ(root.log, std::vector<std::string>{"down 31,41"}) << "forwarded also while disabled";

    // Without a parent the button is its own top window, and forwarding to itself would call the
    // same handler over and over.
    UISpriteButton alone;
    alone.Create(10, 10);
    alone.OnLBtnDown(1, 1);
    alone.OnLBtnDblClk(1, 1);
    alone.OnMouseMove(1, 1);
    alone.OnMouseHover(1, 1);
    EXPECT_EQ(alone.GetState(), 2) << "its own top window: nothing to forward to";
    // The button is a local that ends with this scope, so the global manager must not go on naming
    // it as the capture.
    g_windowMgr.SetCapture(nullptr);
}

// The second clip goes to (0, 0) whatever its offset from the first, so the 4 x 4 green image ends
// at 4 both ways, and the red first clip isn't drawn.
TEST_F(SpriteButtonTest, TheHeadButtonDrawsTheSecondClipAtTheCorner) {
    auto* head = AddControl<UIHeadsprButton>(0, 0, 20, 20);
    head->SetSpriteName("mob.spr");
    head->m_action = 3;
    Redraw(*head);
    EXPECT_EQ(BoundsOf(*head, kGreenPixel).right, 4);
    EXPECT_EQ(BoundsOf(*head, kGreenPixel).bottom, 4);
    EXPECT_FALSE(Has(*head, kRedPixel));
    head->ClearDC(kKeyPixel);
    head->m_action = 2;
    Redraw(*head);
    EXPECT_EQ(CountDrawn(*head), 0) << "no second clip";
    // Action 1 does have a second clip, so an empty button here can only come from the missing
    // sprite.
    head->m_action = 1;
    head->SetSpriteName("gone.spr");
    Redraw(*head);
    EXPECT_EQ(CountDrawn(*head), 0);
}

class TextureButtonTest : public SpriteButtonTest {
protected:
    void SetUp() override {
        SpriteButtonTest::SetUp();
        // One texture is wider and the other higher, so the largest width and the largest height
        // must come from different textures: 40 from t_p, 16 from t_n.
        WriteUIBitmap("t_n.bmp", 32, 16, 0xFF0000);
        WriteUIBitmap("t_p.bmp", 40, 12, 0x00FF00);
    }
};

TEST_F(TextureButtonTest, TexturesOnlyForServiceZeroAndOnlyWhenTheyExist) {
    UITextureButton button;
    EXPECT_FALSE(button.SetTextureName(UIName("missing.bmp").c_str(), 0));
    EXPECT_TRUE(button.SetTextureName(UIName("t_n.bmp").c_str(), 0));
    EXPECT_TRUE(button.SetTextureName(UIName("t_p.bmp").c_str(), 2));
    EXPECT_EQ(button.GetLargestWidth(), 40);
    EXPECT_EQ(button.GetLargestHeight(), 16);
    EXPECT_EQ(button.GetTextureName(0), UIName("t_n.bmp"));
    // A global, put back at the end. The checks between are EXPECTs, which go on after a failure,
    // so the reset is still reached.
    g_clientInfo.ServiceType = 1;
    EXPECT_FALSE(button.SetTextureName(UIName("t_n.bmp").c_str(), 1));
    EXPECT_EQ(button.GetTextureName(1), "");
    g_clientInfo.ServiceType = 0;
}

TEST_F(TextureButtonTest, InToggleModeAnOddNumberOfClicksShowsThePressedTextureAtRest) {
    auto* button = AddControl<UITextureButton>(12, 34, 40, 16);
    button->SetTextureName(UIName("t_n.bmp").c_str(), 0);
    button->SetTextureName(UIName("t_p.bmp").c_str(), 2);
    button->m_toggleMode = 1;
    // SetState(0) puts the button at rest after each click, leaving only the click count to choose
    // the texture: pressed after 1, normal after 2, pressed after 3.
    for (int click = 1; click <= 3; ++click) {
        button->OnLBtnDown(1, 1);
        button->OnLBtnUp(1, 1);
        button->SetState(0);
        EXPECT_EQ(button->NameForState(), UIName(click % 2 == 1 ? "t_p.bmp" : "t_n.bmp")) << click;
    }
    button->OnLBtnDown(1, 1);
    // x = 100 is outside the 40 wide button, so this release neither toggles nor sends a command:
    // the count stays at the three real clicks.
    button->OnLBtnUp(100, 1);
    button->SetState(0);
    EXPECT_EQ(button->NameForState(), UIName("t_p.bmp")) << "a release outside does not toggle";
    EXPECT_EQ(MessagesOf(UIM_COMMAND).size(), 3u);

    Redraw(*button);
    EXPECT_EQ(CountDrawn(*button), 0) << "nothing in its surface";
    const std::size_t before = g_renderer->GetLists()[CRenderer::kScreen].size();
    // The quad is queued when the parent has been rendered, not when the button is drawn, so the
    // list size is taken just before this call.
    m_parent.OnPostRender();
    const auto& screen = g_renderer->GetLists()[CRenderer::kScreen];
    ASSERT_EQ(screen.size(), before + 1) << "drawn after its window";
    const CRenderPrim* quad = screen.back().prim;
    EXPECT_EQ(quad->texture, g_TexMgr.Find(UIName("t_p.bmp").c_str()));
    EXPECT_FLOAT_EQ(quad->vertices[0].x, 12.0f);
    EXPECT_FLOAT_EQ(quad->vertices[0].y, 34.0f);
    // The corner opposite (12, 34) follows the texture's own 40 x 12 size and not the button's
    // height of 16: 12 + 40 = 52, 34 + 12 = 46.
    EXPECT_FLOAT_EQ(quad->vertices[3].x, 52.0f);
    EXPECT_FLOAT_EQ(quad->vertices[3].y, 46.0f);
}

} // namespace
