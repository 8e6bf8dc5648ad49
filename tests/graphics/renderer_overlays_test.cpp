// The renderer's screen capture of a frame with text, and the frame overlays queued
// through the game mode with a fake local clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/scoped_time_zone.h"
#include "foundation/trig_tables.h"
#include "graphics/3d_device.h"
#include "graphics/draw_2d.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/frame_overlays.h"
#include "image_writer.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "platform/gdi/gdi_font.h"
#include "platform/win32/path_map.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"
#include "renderer_fixture.h"
#include "sprite_writer.h"
#include "state/game_state.h"
#include "support/client_env.h"
#include "support/fake_mode.h"
#include "support/packet_builder.h"
#include "support/temp_dir.h"
#include "world/map_property_mgr.h"

namespace {

// Runs a body inside a game mode of the mode manager.
void InGameMode(const std::function<void()>& body) {
    // The body gets no mode object, so tests that use this helper reach the renderer and the
    // overlays only through globals.
    testsupport::RunInFakeMode(
        MODE_GAME, [&](testsupport::FakeMode&) { body(); }, "arena.rsw");
}

// Milliseconds since 1970 of 2024-03-05 at the hour, minute and second (UTC).
std::int64_t At(int hour, int minute, int second) {
    // 1709596800 is midnight UTC of that day, so At(13, 0, 10) is (1709596800 + 46800 + 10) *
    // 1000. The LL suffixes keep the arithmetic in 64 bits.
    return (1709596800LL + hour * 3600LL + minute * 60LL + second) * 1000LL;
}

// The notice, the game state, the wall clock and the service type are process-wide, so the fixture
// resets or restores them around each test. Otherwise a notice left half faded by one test would
// change the alpha that the next one expects.
class RendererOverlays : public testsupport::RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        // The screen positions expected in the tests are worked out for this 800 by 600 size.
        StartRecording(800, 600);
        g_gameGradeNotice = CGameGradeNotice{};
        g_gameState.Reset();
        // Tests overwrite the service type freely; TearDown puts this value back.
        savedService = g_clientInfo.ServiceType;
    }
    void TearDown() override {
        // The installed clock captures this fixture, so it has to be taken out before the fixture
        // is destroyed.
        platform::SetWallClock(nullptr);
        g_gameGradeNotice = CGameGradeNotice{};
        g_gameState.Reset();
        g_clientInfo.ServiceType = savedService;
        platform::gdi::ResetGdi();
        RendererTest::TearDown();
    }

    // The clock stands still until the next call, so several frames can be drawn within one and
    // the same second. The callback reads the member through the captured fixture and must not
    // outlive it.
    void SetClock(std::int64_t ms) {
        clock = ms;
        platform::SetWallClock([this] { return clock; });
    }

    // This is a reference to the renderer's live list, not a copy: after ClearLists or another
    // DrawOverlays it shows the new contents.
    const std::vector<CRenderer::Entry>& Screen() const { return g_renderer->GetLists()[CRenderer::kScreen]; }

    // With the zone fixed to UTC for the fixture's lifetime, the hour given to At is also the
    // local hour, whatever zone the machine is set to.
    testsupport::ScopedTimeZone utc{"UTC"};
    std::int64_t clock = 0;
    DWORD savedService = 0;
};

TEST_F(RendererOverlays, TheNoticeStartsAtTheHourOnServiceZero) {
    g_clientInfo.ServiceType = 0;
    InGameMode([this] {
        SetClock(At(13, 0, 0));
        g_renderer->DrawOverlays();
        // This has to be an ASSERT, because the next lines index the first entry.
        ASSERT_EQ(Screen().size(), 1u);
        const CScreenVertex* v = Screen()[0].prim->vertices;
        // The top byte is the alpha: the first frame starts the fade at 1 of 255, with the colour
        // already white.
        EXPECT_EQ(v[0].diffuse, 0x01FFFFFFu);
        EXPECT_FLOAT_EQ(v[0].rhw, 0.0999f);
        // The rectangle ends 140 pixels left of the right edge, 45 from the top.
        EXPECT_FLOAT_EQ(v[3].x, 800.0f - 140.0f);
        EXPECT_FLOAT_EQ(v[0].y, 45.0f);
        g_renderer->ClearLists();
        // The fade moves by one step per frame and not with the clock, which stands still here:
        // after the first frame's alpha of 1, nine more frames give 10, or 0x0A.
        for (int frame = 0; frame < 9; ++frame) {
            g_renderer->DrawOverlays();
        }
        EXPECT_EQ(Screen().back().prim->vertices[0].diffuse, 0x0AFFFFFFu);
        g_renderer->ClearLists();
        // Ten seconds past the hour the direction turns: the next frame takes the alpha from 0x0A
        // down to 0x09, and the notice is in state 2.
        SetClock(At(13, 0, 10));
        g_renderer->DrawOverlays();
        EXPECT_EQ(Screen().back().prim->vertices[0].diffuse, 0x09FFFFFFu);
        EXPECT_EQ(g_gameGradeNotice.state, 2);
    });
}

TEST_F(RendererOverlays, AClientStartedMidFadeShowsNoNotice) {
    g_clientInfo.ServiceType = 0;
    InGameMode([this] {
        // The notice was reset in SetUp, so it has no fade under way. Five seconds past the hour
        // is within the time in which the test above is still fading in, yet no new fade may begin
        // here.
        SetClock(At(13, 0, 5));
        // Thirty frames give a fade of one step per frame ample time to show up if it had started
        // by mistake.
        for (int frame = 0; frame < 30; ++frame) {
            g_renderer->DrawOverlays();
        }
        EXPECT_TRUE(Screen().empty());
    });
}

TEST_F(RendererOverlays, OtherServicesHaveNoNotice) {
    g_clientInfo.ServiceType = 3;
    InGameMode([this] {
        SetClock(At(13, 0, 0));
        g_renderer->DrawOverlays();
        EXPECT_TRUE(Screen().empty());
        // The service type stops the notice before its state moves at all, unlike a missing game
        // mode, which only keeps it from being drawn.
        EXPECT_EQ(g_gameGradeNotice.state, 0);
    });
}

// The real game mode of the mode manager, with the test's body as its loop.
std::function<void(CGameMode&)> g_gameBody;

// Run replaces the game loop with a single call of the stored body. It then calls Quit so that the
// manager's Run comes back to InRealGameMode instead of going on to another mode.
class BodyGameMode : public CGameMode {
public:
    int Run() override {
        g_gameBody(*this);
        g_modeMgr.Quit();
        return 1;
    }
};

// The factory receives nothing but the mode type, which is why the body travels through
// g_gameBody. Any other type yields null. The manager receives the new object and the tests keep
// no pointer to it.
CMode* MakeBodyGameMode(int type) { return type == MODE_GAME ? new BodyGameMode() : nullptr; }

// "이팩트\RankFont", the digits of the score board.
constexpr const char kRankFontPath[] = "sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\RankFont";

// The score board of a game: the server's notices come through the game mode's dispatch and
// its frame queues the overlays after the frame's lists were drawn.
class TeamScoreBoard : public RendererOverlays {
protected:
    void SetUp() override {
        RendererOverlays::SetUp();
        // The old path must be read before the next line replaces it, as TearDown needs it to
        // restore the setting.
        m_oldRegistry = platform::GetRegistryFile();
        platform::SetRegistryFile((std::filesystem::current_path() / "registry.ini").string());
        InitTrigTables();
        WriteRankFont();
        // The result tells whether this call made the instance. TearDown destroys it only in that
        // case, so one that already existed is left alone.
        m_madeProperties = CMapPropertyMgr::CreateInstance();
        g_clientInfo.ServiceType = 3; // no hourly notice
    }
    void TearDown() override {
        if (m_madeProperties) {
            CMapPropertyMgr::DestroyInstance();
        }
        // Packets a test queued but did not consume must not reach the next test.
        GetConnection().ResetQueues();
        CResMgr::GetInstance().UnloadAll();
        platform::SetRegistryFile(m_oldRegistry);
        RendererOverlays::TearDown();
    }
    // The body has to be stored before Run, since the mode calls it from there. It is cleared
    // afterwards because it refers to locals of the calling test. A failed ASSERT inside the body
    // leaves only the body, so the clean-up below still runs.
    static void InRealGameMode(const std::function<void(CGameMode&)>& body) {
        g_gameBody = body;
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(MakeBodyGameMode);
        g_modeMgr.Run(MODE_GAME, "arena.rsw");
        g_modeMgr.Reset();
        g_modeMgr.SetModeFactory(nullptr);
        g_gameBody = nullptr;
    }
    static void Arrive(const std::vector<BYTE>& packet) {
        // Unreceive is given a writable buffer, so it works on a copy and the caller's packet can
        // be sent again, as the scores are for several cases.
        std::vector<BYTE> bytes = packet;
        GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
    }
    // Action d of the font shows digit d as an image 10 + d pixels wide, so each quad tells
    // its digit.
    void WriteRankFont() {
        CSprWriter sprite(0x201);
        CActWriterFile act;
        for (int digit = 0; digit <= 9; ++digit) {
            // Image index, action index and digit are all the same number. Digit 7, for example,
            // is image 7, 17 pixels wide and 8 high, filled with opaque white.
            sprite.Add32BitImage(10 + digit, 8,
                                 std::vector<DWORD>(static_cast<std::size_t>((10 + digit) * 8), 0xFFFFFFFF));
            CActClip clip;
            clip.spriteIndex = digit;
            clip.spriteType = 1;
            CActWriterMotion motion;
            motion.clips.push_back(CActWriterClip{clip, 10 + digit, 8});
            // Each action holds a single motion with a single clip, so one drawn digit gives one
            // quad.
            act.actions.push_back({motion});
        }
        m_env.WriteData(std::string(kRankFontPath) + ".spr", sprite.Write());
        m_env.WriteData(std::string(kRankFontPath) + ".act", WriteAct(act));
        // Lookups and resources cached before the files were written could hide them, so both
        // caches are emptied last.
        platform::ClearPathCache();
        CResMgr::GetInstance().UnloadAll();
    }

    testsupport::ClientEnv m_env;
    std::string m_oldRegistry;
    bool m_madeProperties = false;
};

// On a world of the two-team kind (map type 19, or map property 19) the emblems and the
// scores show once the server's scores have come; elsewhere nothing shows.
TEST_F(TeamScoreBoard, TheBoardShowsOnATwoTeamWorldOnceTheScoresArrive) {
    // The scores 7 and 12 differ in length and in every digit, so the quads show which score each
    // digit belongs to and in what order they are drawn.
    const std::vector<BYTE> scores = testsupport::PacketBuilder(0x2DE).I16(7).I16(12).Build();
    struct Case {
        const char* what;
        std::vector<BYTE> notice; // empty: none
        bool scored;
        std::size_t quads;
    };
    // Five quads are two emblems, one digit for 7 and two digits for 12. The cases with none show
    // that neither the scores alone nor the map type alone brings up the board.
    const Case cases[] = {
        {"an open map", {}, true, 0},
        {"map type 19", testsupport::PacketBuilder(0x1D6).I16(19).Build(), true, 5},
        {"map property 19", testsupport::PacketBuilder(0x99B).I16(30).U32(1u << 7).Build(), true, 5},
        {"a guild-war map", testsupport::PacketBuilder(0x1D6).I16(8).Build(), true, 0},
        {"map type 19 before the scores", testsupport::PacketBuilder(0x1D6).I16(19).Build(), false, 0},
    };
    // Every case builds a new game mode. The last one passes only if the scores of the earlier
    // cases do not carry over.
    for (const Case& c : cases) {
        InRealGameMode([&](CGameMode& mode) {
            if (!c.notice.empty()) {
                Arrive(c.notice);
            }
            if (c.scored) {
                Arrive(scores);
            }
            // One update takes in the queued packets and runs the frame. The overlays are queued
            // after that frame's lists were drawn, so they are still in the screen list here.
            mode.OnUpdate();
            ASSERT_EQ(Screen().size(), c.quads) << c.what;
            if (c.quads == 0) {
                return;
            }
            // The first two entries are the emblems, both 48 pixels high: the upper covers y 26 to
            // 74, the lower 84 to 132, which leaves a gap of 10.
            const CScreenVertex* a = Screen()[0].prim->vertices;
            const CScreenVertex* b = Screen()[1].prim->vertices;
            EXPECT_FLOAT_EQ(a[0].x, 520.0f) << c.what;
            EXPECT_FLOAT_EQ(a[0].y, 26.0f);
            EXPECT_FLOAT_EQ(a[3].x, 568.0f);
            EXPECT_FLOAT_EQ(a[3].y, 74.0f);
            EXPECT_FLOAT_EQ(b[0].y, 84.0f);
            EXPECT_FLOAT_EQ(b[3].y, 132.0f);
            EXPECT_EQ(a[0].diffuse, 0xCDFFFFFFu);
            std::vector<int> digits;
            for (std::size_t i = 2; i < Screen().size(); ++i) {
                const CScreenVertex* v = Screen()[i].prim->vertices;
                // The corners of a quad lie one pixel less than its width apart. For digit 7 they
                // are 16 apart; adding 1 gives the width 17, and taking off 10 gives 7.
                digits.push_back(static_cast<int>(v[1].x - v[0].x + 1.0f) - 10);
            }
            // A score is drawn from its last digit to its first, so 12 arrives as 2 and then 1.
            EXPECT_EQ(digits, (std::vector<int>{7, 2, 1})) << c.what;
        });
    }
}

// Service and time are those at which the notice does appear in a game mode, so the missing mode
// is the only reason for the empty list.
TEST_F(RendererOverlays, NothingWithoutAGameMode) {
    g_clientInfo.ServiceType = 0;
    SetClock(At(13, 0, 0));
    g_renderer->DrawOverlays();
    EXPECT_TRUE(Screen().empty());
    EXPECT_EQ(g_gameGradeNotice.state, 1); // the clock still steps the notice
}

// Pixels of the picture that ImageMagick reads from a file, as 0xRRGGBB; empty on failure.
std::vector<DWORD> ReadPicture(const std::string& path, int* width, int* height) {
    FILE* pipe = popen(("identify -format '%w %h' '" + path + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    // Both numbers must be read for the picture to count. The width and height may already be set
    // when the function later returns empty, so callers compare the pixel count too.
    const int fields = std::fscanf(pipe, "%d %d", width, height);
    pclose(pipe);
    if (fields != 2 ||
        std::system(("convert '" + path + "' -depth 8 'rgb:" + path + ".rgb' 2>/dev/null").c_str()) != 0) {
        return {};
    }
    // The converted file has no header: it is three bytes per pixel, row by row, written next to
    // the picture.
    std::ifstream in(path + ".rgb", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<DWORD> pixels;
    // The bound drops an incomplete pixel at the end. The casts to BYTE keep a char such as 0xFF
    // from being sign-extended and spilling into the other channels.
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        pixels.push_back(static_cast<DWORD>(static_cast<BYTE>(bytes[i])) << 16 |
                         static_cast<DWORD>(static_cast<BYTE>(bytes[i + 1])) << 8 | static_cast<BYTE>(bytes[i + 2]));
    }
    return pixels;
}

TEST_F(RendererOverlays, AFrameWithTextIsCapturedWithTheStamp) {
    IDirectDrawSurface7* back =
        g_3dDevice.GetBackBuffer() != nullptr ? g_3dDevice.GetBackBuffer() : g_3dDevice.GetRenderTarget();
    ASSERT_NE(back, nullptr);
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x00203040;
    // The fill covers the whole surface, so it has to come before the text.
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    DrawDebugText(10, 10, "Harbortown 2024/03/05", 0xFFFFFF);

    CBitmapRes stamp;
    // The stamp is expected in the lower right corner: 800 - 8 = 792 and 600 - 4 = 596 give the
    // place of its first pixel.
    stamp.Create(8, 4);              // white
    stamp.GetData()[0] = 0xFFFF00FF; // keyed

    testsupport::TempDir dir;
    const std::string bmp = dir.File("frame.bmp");
    const std::string jpg = dir.File("frame.jpg");
    ASSERT_TRUE(g_renderer->SaveScreenBmp(bmp, &stamp));
    ASSERT_TRUE(g_renderer->SaveScreenJpg(jpg, &stamp));

    int width = 0;
    int height = 0;
    const std::vector<DWORD> pixels = ReadPicture(bmp, &width, &height);
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    ASSERT_EQ(pixels.size(), 800u * 600u);
    // Only pure white counts, in a region around the text that the stamp does not reach. The limit
    // of 100 is loose so that the result does not hang on exact glyph shapes.
    int text = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 400; ++x) {
            text += pixels[y * 800 + x] == 0xFFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(text, 100);
    EXPECT_EQ(pixels[300 * 800 + 400], 0x203040u);
    EXPECT_EQ(pixels[596 * 800 + 792], 0x203040u); // the stamp's keyed pixel
    EXPECT_EQ(pixels[596 * 800 + 793], 0xFFFFFFu);
    EXPECT_EQ(pixels[599 * 800 + 799], 0xFFFFFFu);
    // This pixel lies one row above the stamp and must still show the background.
    EXPECT_EQ(pixels[595 * 800 + 799], 0x203040u);

    const std::vector<DWORD> photo = ReadPicture(jpg, &width, &height);
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    ASSERT_EQ(photo.size(), 800u * 600u);
    // JPEG is lossy, so each channel may be off by 6. The centre lies in a flat area away from the
    // text and the stamp, where the loss is small.
    const DWORD centre = photo[300 * 800 + 400];
    EXPECT_NEAR(static_cast<int>(centre >> 16), 0x20, 6);
    EXPECT_NEAR(static_cast<int>((centre >> 8) & 0xFF), 0x30, 6);
    EXPECT_NEAR(static_cast<int>(centre & 0xFF), 0x40, 6);
}

TEST_F(RendererOverlays, CaptureFailsWithoutAWritableFile) {
    testsupport::TempDir dir;
    // The parent folders do not exist, so the file cannot be opened and the capture has to report
    // failure.
    EXPECT_FALSE(g_renderer->SaveScreenBmp(dir.File("no/such/folder/frame.bmp"), nullptr));
    EXPECT_FALSE(g_renderer->SaveScreenJpg(dir.File("no/such/folder/frame.jpg"), nullptr));
    // The back buffer was unlocked again.
    IDirectDrawSurface7* back =
        g_3dDevice.GetBackBuffer() != nullptr ? g_3dDevice.GetBackBuffer() : g_3dDevice.GetRenderTarget();
    DDSURFACEDESC2 desc = {};
    // DirectDraw checks the size field, so it has to be set before Lock.
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    back->Unlock(nullptr);
}

} // namespace
