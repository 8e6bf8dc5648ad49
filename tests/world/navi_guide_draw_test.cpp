// The route guide drawn in the game mode's frame on testmap: the arrows along the path and
// the location marker on the goal cell, put on the ground by the camera's drawing. The
// picture of a guide with arrows on two cells is held against tests/fixtures/world/navi_guide_frame.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/player.h"
#include "app/frame_timer.h"
#include "foundation/lua_host.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "support/golden_image.h"
#include "support/map_generator.h"
#include "support/navi_tables.h"
#include "world/ground_fixture.h"
#include "world/model_fixture.h"
#include "world/view.h"

namespace {

using namespace testsupport;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr GoldenOptions kTolerance{3, 40, false};
// 유저인터페이스\navigation_interface3\ (where the guide's pictures lie)
const std::string kFolder = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\navigation_interface3\\";
constexpr DWORD kArrowColor = 0x99FFFFFF;
constexpr DWORD kBlinkColor = 0xEEFFFFFF;

// A texture of one colour with an opaque border, so that its outline shows on the ground.
std::string FramedTga(DWORD fill, DWORD border) {
    constexpr int kSide = 16;
    std::vector<DWORD> pixels(kSide * kSide, fill);
    for (int i = 0; i < kSide; ++i) {
        pixels[i] = pixels[(kSide - 1) * kSide + i] = pixels[i * kSide] = pixels[i * kSide + kSide - 1] = border;
    }
    return WriteTga(kSide, kSide, pixels);
}

class NaviGuideDraw : public worldtest::GroundTest {
protected:
    void SetUp() override {
        GroundTest::SetUp();
        StartWithRenderer(kWidth, kHeight);
        for (const auto& [path, bytes] : MakeTestmap().Write()) {
            m_env.WriteData(path, bytes);
        }
        // Each arrow direction its own colour.
        for (int d = 0; d < 8; ++d) {
            const DWORD fill = 0xFF000000 | static_cast<DWORD>(0x20 * d) << 8 | 0xFF;
            m_env.WriteData("texture\\" + kFolder + "navi_grid1_" + std::to_string(d) + ".tga",
                            FramedTga(fill, 0xFFFFFFFF));
        }
        // The marker's frames look alike: the picture does not depend on the frame reached.
        for (int frame = 1; frame <= 4; ++frame) {
            m_env.WriteData("texture\\" + kFolder + "location" + std::to_string(frame) + ".tga",
                            FramedTga(0xFFC02020, 0xFFFFFF00));
        }
        platform::SetMillisecondClock([this] { return m_now; });
        SetFrameRate(60);
        LoadNaviMessages(m_env);
        NaviTables tables;
        tables.maps = "{'testmap', 'Test Field', 5001, 80, 80}, {'bare', 'Bare Field', 5001, 40, 40},"
                      "{'hall', 'Hall', 1, 40, 40}";
        ASSERT_TRUE(LoadNaviTables(m_env, m_host, tables.Script()));
        g_naviMgr.arrowSet = 1;
        g_naviMgr.LoadArrowTextureNames();
    }
    void TearDown() override {
        g_naviMgr.LoadTables(nullptr);
        g_naviMgr.Reset(true);
        g_naviMgr.guideStarted = 0;
        g_naviMgr.noWindow = false;
        platform::SetMillisecondClock(nullptr);
        GroundTest::TearDown();
    }

    // Runs frames until the camera has settled on the player.
    void Settle(CGameMode& mode) {
        for (int frame = 0; frame < 40; ++frame) {
            m_now += 16 * 3;
            mode.OnUpdate();
        }
    }

    // The camera's drawing of one frame, its lists kept for the test.
    static void RenderView(CGameMode& mode) {
        g_renderer->ClearLists();
        mode.GetView()->Render();
    }

    // The colours and texture names of the guide's pictures in the blended list.
    struct Drawn {
        DWORD color;
        std::string texture;
        bool operator==(const Drawn&) const = default;
    };
    static std::vector<Drawn> BlendedDrawn() {
        std::vector<Drawn> drawn;
        for (const auto& entry : g_renderer->GetLists()[CRenderer::kTranslucent]) {
            const CRenderPrim* prim = entry.prim;
            const std::string name = prim->texture != nullptr ? prim->texture->GetName() : "";
            if (name.compare(0, kFolder.size(), kFolder) == 0) {
                drawn.push_back({prim->vertices[0].diffuse, name});
            }
        }
        return drawn;
    }
    static std::string Arrow(int d) { return kFolder + "navi_grid1_" + std::to_string(d) + ".tga"; }
    static std::string Marker(int frame) { return kFolder + "location" + std::to_string(frame) + ".tga"; }
    static bool IsMarker(const std::string& name) {
        for (int frame = 1; frame <= 4; ++frame) {
            if (name == Marker(frame)) {
                return true;
            }
        }
        return false;
    }
    // The frame of the marker drawn last; 0 without one.
    static int DrawnMarkerFrame() {
        const std::vector<Drawn> drawn = BlendedDrawn();
        for (int frame = 1; frame <= 4; ++frame) {
            if (!drawn.empty() && drawn.back().texture == Marker(frame)) {
                return frame;
            }
        }
        return 0;
    }

    CLuaHost m_host;
    DWORD m_now = 900000;
};

// The guide reaches the frame through the camera: a path of five steps shows arrows on
// two cells, and the marker covers the goal and its neighbours.
TEST_F(NaviGuideDraw, AGuideIsDrawnOnTheGroundInTheFrame) {
    worldtest::RunInGameMode([this](CGameMode& mode) {
        Settle(mode);
        ASSERT_TRUE(g_naviMgr.StartGuide("testmap", 0, 0, true, 45, 40, 0));
        const auto& cells = g_naviMgr.cellPath.GetCells();
        ASSERT_EQ(cells.size(), 6u);
        // A blink phase (m_now / 100 mod 10) of neither arrow's index: the plain colour.
        m_now = 902000;
        g_3dDevice.ClearTarget(0xFF000000);
        RenderView(mode);
        const std::vector<Drawn> drawn = BlendedDrawn();
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_EQ(drawn[0], (Drawn{kArrowColor, Arrow(cells[1].dir & 7)}));
        EXPECT_EQ(drawn[1], (Drawn{kArrowColor, Arrow(cells[3].dir & 7)}));
        EXPECT_EQ(drawn[2].color, 0xFFFFFFFFu);
        EXPECT_TRUE(IsMarker(drawn[2].texture)) << drawn[2].texture;
        ASSERT_TRUE(g_renderer->DrawFrame());
        EXPECT_TRUE(SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(),
                                         TESSARAN_FIXTURE_DIR "/world/navi_guide_frame.png", kTolerance));
    });
}

// Every second inner cell near the player carries the arrow of its direction; the cell
// whose index matches the blink phase is brighter.
TEST_F(NaviGuideDraw, ArrowsMarkEverySecondInnerCellAndOneBlinks) {
    worldtest::RunInGameMode([this](CGameMode& mode) {
        ASSERT_TRUE(g_naviMgr.StartGuide("testmap", 0, 0, true, 46, 40, 0));
        const auto& cells = g_naviMgr.cellPath.GetCells();
        ASSERT_EQ(cells.size(), 7u);
        m_now = 900300; // phase 3
        RenderView(mode);
        const std::vector<Drawn> drawn = BlendedDrawn();
        ASSERT_EQ(drawn.size(), 4u);
        const int indices[] = {1, 3, 5};
        for (int k = 0; k < 3; ++k) {
            const int i = indices[k];
            EXPECT_EQ(drawn[k].texture, Arrow(cells[i].dir & 7)) << i;
            EXPECT_EQ(drawn[k].color, i == 3 ? kBlinkColor : kArrowColor) << i;
        }
        EXPECT_TRUE(IsMarker(drawn[3].texture)) << drawn[3].texture;
    });
}

// A path of fewer than three cells draws nothing, not even the marker.
TEST_F(NaviGuideDraw, AShortPathDrawsNothingThatFrame) {
    worldtest::RunInGameMode([this](CGameMode& mode) {
        ASSERT_TRUE(g_naviMgr.StartGuide("testmap", 0, 0, true, 42, 40, 0));
        RenderView(mode);
        EXPECT_EQ(BlendedDrawn().size(), 2u);
        g_naviMgr.cellPath.GetCells().resize(2);
        ASSERT_TRUE(g_naviMgr.markerShown);
        RenderView(mode);
        EXPECT_TRUE(BlendedDrawn().empty());
    });
}

// A player who left the path gets it laid again from where he stands.
TEST_F(NaviGuideDraw, APlayerOffThePathHasItLaidAgain) {
    worldtest::RunInGameMode([this](CGameMode& mode) {
        ASSERT_TRUE(g_naviMgr.StartGuide("testmap", 0, 0, true, 46, 40, 0));
        CPlayer* player = mode.GetPlayer();
        mode.CellToWorld(40, 60, &player->m_pos.x, &player->m_pos.z);
        RenderView(mode);
        // No arrow near him this frame, only the marker.
        ASSERT_EQ(BlendedDrawn().size(), 1u);
        const auto& cells = g_naviMgr.cellPath.GetCells();
        ASSERT_GE(cells.size(), 3u);
        EXPECT_EQ(std::make_pair(cells.front().x, cells.front().y), std::make_pair(40, 60));
        EXPECT_EQ(std::make_pair(cells.back().x, cells.back().y), std::make_pair(46, 40));
        // The next frame draws arrows along the new path.
        RenderView(mode);
        EXPECT_GT(BlendedDrawn().size(), 1u);
    });
}

// The game mode's own frame reaches the guide: a player who left the path finds it laid
// again from his cell after the next update.
TEST_F(NaviGuideDraw, TheGameModesFrameLaysThePathAgainForAPlayerWhoLeftIt) {
    worldtest::RunInGameMode([this](CGameMode& mode) {
        ASSERT_TRUE(g_naviMgr.StartGuide("testmap", 0, 0, true, 46, 40, 0));
        CPlayer* player = mode.GetPlayer();
        mode.CellToWorld(40, 60, &player->m_pos.x, &player->m_pos.z);
        ASSERT_EQ(g_naviMgr.cellPath.GetCells().front().y, 40);
        for (int frame = 0; frame < 3; ++frame) {
            m_now += 16 * 3;
            mode.OnUpdate();
        }
        const auto& cells = g_naviMgr.cellPath.GetCells();
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(std::make_pair(cells.front().x, cells.front().y), std::make_pair(40, 60));
        EXPECT_EQ(std::make_pair(cells.back().x, cells.back().y), std::make_pair(46, 40));
    });
}

// The marker steps through its four frames, one each 150 ms, and wraps from 4 to 1.
TEST_F(NaviGuideDraw, TheMarkerStepsThroughItsFramesEveryHundredFiftyMilliseconds) {
    worldtest::RunInGameMode([this](CGameMode& mode) {
        ASSERT_TRUE(g_naviMgr.StartGuide("testmap", 0, 0, true, 42, 40, 0));
        // Two frames 150 ms apart: the second advanced the marker, whatever came before.
        m_now += 1000;
        RenderView(mode);
        m_now += 150;
        RenderView(mode);
        const int first = DrawnMarkerFrame();
        ASSERT_NE(first, 0);
        struct Step {
            DWORD advance;
            int frames; // frames on from the first
        };
        const Step steps[] = {{149, 0}, {1, 1}, {150, 2}, {150, 3}, {200, 4}, {100, 4}, {50, 5}};
        for (const Step& step : steps) {
            m_now += step.advance;
            RenderView(mode);
            EXPECT_EQ(DrawnMarkerFrame(), (first - 1 + step.frames) % 4 + 1) << step.advance << " " << step.frames;
        }
    });
}

// The destination preview of a field map marks the cell on the map's picture when that
// picture loads; other maps show their stand-in picture without a mark.
TEST_F(NaviGuideDraw, AFieldMapPreviewMarksTheCellOnItsPicture) {
    // 유저인터페이스\map\testmap.bmp and 유저인터페이스\navigation_interface\Interior.bmp
    const std::string ui = "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\";
    m_env.WriteData("texture\\" + ui + "map\\testmap.bmp", WriteBmp24(8, 8, std::vector<DWORD>(64, 0xFF336699)));
    m_env.WriteData("texture\\" + ui + "navigation_interface\\Interior.bmp",
                    WriteBmp24(8, 8, std::vector<DWORD>(64, 0xFF996633)));
    const struct {
        const char* map;
        int x, y;
        std::pair<int, int> mark;
        const char* picture;
    } cases[] = {
        // 80 x 80 cells on 126 pixels: 1.575 a cell, y upwards.
        {"testmap", 12, 13, {18, 105}, "map\\testmap.bmp"},
        {"testmap", 79, 0, {124, 126}, "map\\testmap.bmp"},
        {"bare", 12, 13, {-1, -1}, "NoImage.bmp"},
        {"hall", 12, 13, {-1, -1}, "Interior.bmp"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(g_naviMgr.StartGuideToPosition(c.map, c.x, c.y)) << c.map;
        EXPECT_EQ(std::make_pair(g_naviMgr.previewMarkX, g_naviMgr.previewMarkY), c.mark) << c.map << " " << c.x;
        ASSERT_NE(g_naviMgr.previewPicture, nullptr);
        const std::string name = g_naviMgr.previewPicture->GetName();
        EXPECT_NE(name.find(c.picture), std::string::npos) << name;
    }
}

} // namespace
