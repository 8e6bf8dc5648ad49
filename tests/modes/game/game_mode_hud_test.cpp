// The HUD on the recording renderer: the minimap's texture rectangle, its marks (the
// worked positions, pinning, the notifications of each style), blinking marks, the town
// list, the countdown kinds, the illustration's place and the ranking digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/player.h"
#include "foundation/res_mgr.h"
#include "gamedata/town_info_mgr.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "mouse_world_fixture.h"
#include "net/tes_connection.h"
#include "platform/win32/path_map.h"
#include "sprite_writer.h"
#include "state/game_state.h"
#include "support/map_generator.h"
#include "support/packet_builder.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/map_property_mgr.h"
#include "world/world.h"

namespace {

// "이팩트\RankFont"
constexpr const char kRankFontPath[] = "sprite\\\xC0\xCC\xC6\xD1\xC6\xAE\\RankFont";
// The four floats are left, top, right and bottom of the shown part of the map picture, as
// fractions of it, so this one shows the picture unzoomed. Tests that call the mark functions
// directly pass it in place of a view from GetMinimapView.
constexpr float kWholeMap[4] = {0.0f, 0.0f, 1.0f, 1.0f};

// Fixture for the HUD tests. It writes maps and a rank font into the test environment, opens
// recording windows and reads back the quads in the renderer's screen list. A test either calls
// one draw function after ClearLists and looks at Screen(), or runs a whole Frame and counts quads
// through a frame listener.
class GameModeHud : public gamemodetest::MouseWorldTest {
protected:
    // The town list is a singleton, so it goes after each test, before the base class takes down
    // the world. Without this the towns added by one test would still be there for the next
    // minimap.
    void TearDown() override {
        CTownInfoMgr::DestroyInstance();
        MouseWorldTest::TearDown();
    }
    // A hill map of width x height attribute cells.
    void WriteMap(const char* name, int width, int height) {
        // MakeHillMap takes its size in ground cells, each two attribute cells wide and high,
        // hence the halving: 40 x 40 becomes 20 x 20 and loads with an attribute width of 40. An
        // odd size would lose one cell to the integer division.
        for (const auto& [path, bytes] : testsupport::MakeHillMap(name, width / 2, height / 2).Write()) {
            m_env.WriteData(path, bytes);
        }
    }
    const std::vector<CRenderer::Entry>& Screen() const { return m_renderer.GetLists()[CRenderer::kScreen]; }
    static UIRecordingPlaceholderWnd* Placeholder(int id) {
        // The cast gives null if the window made for this id is not a recording placeholder. The
        // tests use the result unchecked, so pass only ids that the placeholder class stands in
        // for.
        return dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(id));
    }
    // Frame f of the rank font is an image 10 + f pixels wide, so each quad tells its digit.
    void WriteRankFont() {
        CSprWriter sprite(0x201);
        CActWriterFile act;
        std::vector<CActWriterMotion> motions;
        // Eleven frames: 0 to 9 are the digits and 10 is the separator. Widths run from 10 to 20
        // pixels, so a quad's width identifies its frame, and each frame is one motion of the
        // single action written below.
        for (int frame = 0; frame <= 10; ++frame) {
            sprite.Add32BitImage(10 + frame, 8,
                                 std::vector<DWORD>(static_cast<std::size_t>((10 + frame) * 8), 0xFFFFFFFF));
            CActClip clip;
            clip.spriteIndex = frame;
            clip.spriteType = 1;
            CActWriterMotion motion;
            motion.clips.push_back(CActWriterClip{clip, 10 + frame, 8});
            motions.push_back(motion);
        }
        act.actions.push_back(motions);
        m_env.WriteData(std::string(kRankFontPath) + ".spr", sprite.Write());
        m_env.WriteData(std::string(kRankFontPath) + ".act", WriteAct(act));
        // Earlier path lookups and loaded resources are dropped, so that the next use of the rank
        // font reads the two files just written and not a remembered result.
        platform::ClearPathCache();
        CResMgr::GetInstance().UnloadAll();
    }
    // The quads a frame draws in the corner of the rank counters (the lower right).
    static void CountCornerQuads(const CRenderer& renderer, void* out) {
        // On a 640 x 480 screen the corner starts at (480, 420). The counters' leftmost digit is
        // drawn around W - 105 and the highest one around H - 50, so the 160 x 60 corner holds
        // them with room for half an image.
        const float left = static_cast<float>(renderer.GetWidth() - 160);
        const float top = static_cast<float>(renderer.GetHeight() - 60);
        int count = 0;
        for (const CRenderer::Entry& entry : renderer.GetLists()[CRenderer::kScreen]) {
            // Vertices 0 and 1 share the top edge and 0 and 2 the left edge. Taking the minimum
            // gives the left and top sides whichever way round the quad's corners are.
            const CScreenVertex* v = entry.prim->vertices;
            count += std::min(v[0].x, v[1].x) >= left && std::min(v[0].y, v[2].y) >= top ? 1 : 0;
        }
        *static_cast<int*>(out) = count;
    }
    // The left edges of the quads drawn since the lists were cleared.
    std::vector<float> QuadLefts() const {
        std::vector<float> lefts;
        for (const CRenderer::Entry& entry : Screen()) {
            lefts.push_back(std::min(entry.prim->vertices[0].x, entry.prim->vertices[1].x));
        }
        return lefts;
    }
};

// Message counts show what is sent once and what is sent per frame. Two frames with the zoom
// window open give one 470, because the player stays in the same cell, but 2 x 2 of message 473
// and, for the single dot, 2 x 2 of message 472.
TEST_F(GameModeHud, TheFrameDrawsTheMinimapWithThePlayersArrowWhileTheZoomWindowIsOpen) {
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        UIRecordingPlaceholderWnd* minimap = Placeholder(WID_MINIMAPWND);
        Frame(mode);
        EXPECT_EQ(minimap->CountMessages(470), 0) << "no zoom window: no minimap";
        Placeholder(WID_MINIMAPZOOMWND);
        mode.m_minimapDotsA[5] = SMinimapDot{41, 41, 0xFF00FF00};
        Frame(mode);
        Frame(mode);
        EXPECT_EQ(minimap->CountMessages(470), 1) << "the arrow's cell, told once";
        EXPECT_EQ(minimap->CountMessages(473), 4) << "the two dot counts, every frame";
        EXPECT_EQ(minimap->CountMessages(472), 4) << "the dot, as a mark and as an entry, every frame";
    });
}

// The view is 1/zoom wide and high, centred on the player and pushed back inside 0..1; v runs down
// while cell y runs up. For zoom 2 at cell (2, 20) of 40, the centre is (0.05, 0.5): x would be
// -0.2..0.3 and becomes 0..0.5, while y is 0.25..0.75.
TEST_F(GameModeHud, TheMinimapViewFollowsThePlayerWithinThePicture) {
    WriteMap("small", 40, 40);
    const struct {
        float zoom;
        int cellX, cellY;
        float view[4];
    } cases[] = {
        {1.0f, 10, 30, {0.0f, 0.0f, 1.0f, 1.0f}},
        {2.0f, 2, 20, {0.0f, 0.25f, 0.5f, 0.75f}},
        {2.0f, 38, 2, {0.5f, 0.5f, 1.0f, 1.0f}},
        {4.0f, 20, 20, {0.375f, 0.375f, 0.625f, 0.625f}},
    };
    Run(
        [&](CGameMode& mode) {
            ASSERT_EQ(mode.GetAttrWidth(), 40);
            for (const auto& c : cases) {
                AddPlayer(mode, c.cellX, c.cellY);
                g_windowMgr.m_minimapZoom = c.zoom;
                float view[4] = {};
                ASSERT_TRUE(mode.GetMinimapView(view));
                for (int i = 0; i < 4; ++i) {
                    EXPECT_FLOAT_EQ(view[i], c.view[i]) << c.zoom << " " << c.cellX << "," << c.cellY << " " << i;
                }
            }
            // The picture fills the 128-pixel square at the top right.
            Placeholder(WID_MINIMAPZOOMWND);
            // At zoom 1 the picture is shown whole. It is the first entry in the screen list
            // because it is drawn before the marks that lie on it, which is why the test looks at
            // Screen()[0].
            g_windowMgr.m_minimapZoom = 1.0f;
            m_renderer.ClearLists();
            mode.DrawMinimap();
            ASSERT_FALSE(Screen().empty());
            const CScreenVertex* v = Screen()[0].prim->vertices;
            EXPECT_FLOAT_EQ(v[0].x, 640 - 144);
            EXPECT_FLOAT_EQ(v[0].y, 36);
            EXPECT_FLOAT_EQ(v[3].x, 640 - 16);
            EXPECT_FLOAT_EQ(v[3].y, 164);
        },
        "small.rsw");
}

// Both minimap windows are open here, so the missing grid is what stops the drawing. The mark is
// also pinned and of style 2, which on a loaded map sends message 472 with every call; here not
// even that goes out.
TEST_F(GameModeHud, WithoutAGridTheMinimapAndItsMarksDrawNothing) {
    Run(
        [&](CGameMode& mode) {
            Placeholder(WID_MINIMAPZOOMWND);
            UIRecordingPlaceholderWnd* minimap = Placeholder(WID_MINIMAPWND);
            float view[4] = {};
            EXPECT_FALSE(mode.GetMinimapView(view));
            m_renderer.ClearLists();
            mode.DrawMinimap();
            mode.DrawMinimapMark(kWholeMap, 1, 1, 4, "", 2, 0xFFFFFFFF, 1);
            EXPECT_TRUE(Screen().empty());
            EXPECT_EQ(minimap->CountMessages(472), 0);
        },
        "nomap.rsw");
}

// At width 1024 the box spans x 880..1008 and y 36..164. The 400 x 200 map keeps its proportions:
// 128 / 400 = 0.32 pixels per cell makes it 128 x 64, centred at y 68..132. Cell (200, 100)
// therefore lands on (944, 100), and a half size of 4 gives 940..948 by 96..104.
TEST_F(GameModeHud, MarksSitWhereTheCellLiesOnTheBox) {
    WriteMap("wide", 400, 200);
    m_renderer.SetScreenSize(1024, 768);
    const struct {
        // The mark's quad reaches halfSize pixels to each side of the cell's point. With 0 it
        // shrinks to the point itself, which lets the first two cases check the map's corners
        // exactly.
        int x, y, halfSize;
        RECT quad;
    } cases[] = {
        {0, 0, 0, {880, 132, 880, 132}},
        {400, 200, 0, {1008, 68, 1008, 68}},
        {200, 100, 4, {940, 96, 948, 104}},
    };
    Run(
        [&](CGameMode& mode) {
            for (const auto& c : cases) {
                m_renderer.ClearLists();
                mode.DrawMinimapMark(kWholeMap, c.x, c.y, c.halfSize, "", 0, 0, 0);
                ASSERT_EQ(Screen().size(), 1u) << c.x;
                const CScreenVertex* v = Screen()[0].prim->vertices;
                EXPECT_FLOAT_EQ(v[0].x, c.quad.left) << c.x;
                EXPECT_FLOAT_EQ(v[0].y, c.quad.top) << c.x;
                EXPECT_FLOAT_EQ(v[3].x, c.quad.right) << c.x;
                EXPECT_FLOAT_EQ(v[3].y, c.quad.bottom) << c.x;
            }
            m_renderer.ClearLists();
            // Cell (0, 0) is at x 880, so a half size of 4 would start at 876, outside the box.
            // The mark is dropped whole, not clipped. The same cell with half size 0 was drawn
            // above, so touching the edge is still inside.
            mode.DrawMinimapMark(kWholeMap, 0, 0, 4, "", 0, 0, 0);
            EXPECT_TRUE(Screen().empty()) << "half of it beyond the left edge";
            // Zoomed into the right half: the cell (0, 0) lies left of the box.
            const float rightHalf[4] = {0.5f, 0.0f, 1.0f, 1.0f};
            m_renderer.ClearLists();
            mode.DrawMinimapMark(rightHalf, 0, 0, 4, "", 0, 0, 0);
            EXPECT_TRUE(Screen().empty()) << "not pinned: not drawn";
            mode.DrawMinimapMark(rightHalf, 0, 0, 4, "", 5, 0, 1);
            ASSERT_EQ(Screen().size(), 1u) << "pinned: at the left edge";
            EXPECT_FLOAT_EQ(Screen()[0].prim->vertices[0].x, 880);
            // The list was not cleared since the pinned mark, so a size of 1 means that this call
            // added nothing. Pinning does not rescue a negative coordinate, which is how a cell of
            // -1 can stand for no mark.
            mode.DrawMinimapMark(rightHalf, -1, 0, 4, "", 5, 0, 1);
            EXPECT_EQ(Screen().size(), 1u) << "a negative cell is never drawn";
        },
        "wide.rsw");
}

// With the box at 880..1008 by 36..164 and a half size of 4, a centre may lie in 884..1004 by
// 40..160. x and y are changed in place. The result is 0 inside, 1 left, 2 right, 3 above and 4
// below; beyond a corner both coordinates are clamped but the horizontal direction wins, as (870,
// 30) gives 1.
TEST_F(GameModeHud, APinnedMarkGoesToTheEdgeWithTheArrowOfItsDirection) {
    const float left = 880.0f;
    const struct {
        float x, y;
        float pinnedX, pinnedY;
        int direction;
    } cases[] = {
        {900, 100, 900, 100, 0}, {870, 100, 884, 100, 1}, {1010, 100, 1004, 100, 2}, {900, 30, 900, 40, 3},
        {900, 170, 900, 160, 4}, {870, 30, 884, 40, 1},   {1010, 170, 1004, 160, 2},
    };
    for (const auto& c : cases) {
        float x = c.x;
        float y = c.y;
        EXPECT_EQ(CGameMode::PinMinimapMark(x, y, 4.0f, left), c.direction) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(x, c.pinnedX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(y, c.pinnedY) << c.x << "," << c.y;
    }
}

// The loop draws each mark twice on purpose: style 5 reports its cell through message 471 and
// stays quiet while the cell is the same, whereas style 2 repeats message 472. Style 6 goes to the
// zoom window as message 6.
TEST_F(GameModeHud, StylesTellTheMinimapWindowsOnceOrEveryTimeAndStyleSevenNothing) {
    Run([&](CGameMode& mode) {
        UIRecordingPlaceholderWnd* minimap = Placeholder(WID_MINIMAPWND);
        UIRecordingPlaceholderWnd* zoom = Placeholder(WID_MINIMAPZOOMWND);
        m_renderer.ClearLists();
        for (int i = 0; i < 2; ++i) {
            mode.DrawMinimapMark(kWholeMap, 30, 30, 4, "", 5, 0, 1);
            mode.DrawMinimapMark(kWholeMap, 20, 20, 4, "", 2, 0xFF00FF00, 0);
        }
        EXPECT_EQ(minimap->CountMessages(471), 1) << "style 5: once per cell";
        EXPECT_EQ(minimap->CountMessages(472), 2) << "style 2: every call";
        mode.DrawMinimapMark(kWholeMap, 31, 30, 4, "", 5, 0, 1);
        EXPECT_EQ(minimap->CountMessages(471), 2) << "a new cell";
        mode.DrawMinimapMark(kWholeMap, 10, 10, 4, "", 6, 3, 1);
        EXPECT_EQ(zoom->CountMessages(6), 1);
        // Quads and messages are counted before the style 7 call, over both windows together, so
        // that neither a drawing nor a message to either of them can slip by.
        const std::size_t drawn = Screen().size();
        const std::size_t messages = minimap->Messages().size() + zoom->Messages().size();
        mode.DrawMinimapMark(kWholeMap, 10, 10, 4, "", 7, 0xFFFFFFFF, 1);
        EXPECT_EQ(Screen().size(), drawn);
        EXPECT_EQ(minimap->Messages().size() + zoom->Messages().size(), messages);
    });
}

TEST_F(GameModeHud, BlinkMarksLiveFifteenSecondsAndShowInTheFirstHalfOfEachSecond) {
    Run([&](CGameMode& mode) {
        const DWORD now = m_clock.Now();
        // The fields are cell x, cell y, permanent flag, colour and start time. Mark 1 is 14,999
        // ms old: it is kept, but at 999 ms into its second it is hidden, so it adds no quads to
        // the first count.
        mode.m_blinkMarks[1] = SBlinkMark{10, 10, 0, 0xFFFF0000, now - 14999};
        mode.m_blinkMarks[2] = SBlinkMark{12, 10, 0, 0xFFFF0000, now - 15001};
        mode.m_blinkMarks[3] = SBlinkMark{14, 10, 1, 0xFFFF0000, now - 15001};
        mode.m_blinkMarks[4] = SBlinkMark{16, 10, 0, 0xFFFF0000, now - 14200};
        m_renderer.ClearLists();
        mode.DrawMinimapBlinkMarks(kWholeMap);
        std::vector<int> kept;
        for (const auto& [id, mark] : mode.m_blinkMarks) {
            kept.push_back(id);
        }
        EXPECT_EQ(kept, (std::vector<int>{1, 3, 4})) << "only the old one that is not permanent goes";
        EXPECT_EQ(Screen().size(), 4u) << "marks 3 (1 ms into its second) and 4 (200 ms): two bars each";
        // The ages become 15,299 for mark 1, which is removed, 15,301 for mark 3, 301 ms into its
        // second and so shown, and 14,500 for mark 4. Exactly 500 ms already counts as the hidden
        // half.
        m_clock.Advance(300);
        m_renderer.ClearLists();
        mode.DrawMinimapBlinkMarks(kWholeMap);
        EXPECT_EQ(mode.m_blinkMarks.count(1), 0u) << "past 15,000 ms now";
        EXPECT_EQ(Screen().size(), 2u) << "mark 3 still in its first half, mark 4 in its second";
    });
}

// Entries are walked in the order they were added. Gate, of kind 8, ends the walk and is not
// marked itself, so Bank behind it is not reached either, although its own kind is an ordinary
// one. The map name has to match the map that Run loads by default.
TEST_F(GameModeHud, TheTownListEndsAtTheFirstEntryOfKindEight) {
    ASSERT_TRUE(CTownInfoMgr::CreateInstance());
    CTownInfoMgr* towns = CTownInfoMgr::GetInstance();
    towns->AddTownInfo("testmap", "Inn", 10, 10, 1);
    towns->AddTownInfo("testmap", "Smith", 20, 20, 2);
    towns->AddTownInfo("testmap", "Gate", 30, 30, 8);
    towns->AddTownInfo("testmap", "Bank", 40, 40, 3);
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        UIRecordingPlaceholderWnd* zoom = Placeholder(WID_MINIMAPZOOMWND);
        g_windowMgr.m_townInfoShown = 1;
        g_windowMgr.m_minimapZoom = 1.0f;
        mode.DrawMinimap();
        std::vector<std::intptr_t> indices;
        for (const auto& message : zoom->Messages()) {
            // The zoom window may receive other messages too, so the list is filtered by number.
            // In message 6 the first argument is the picture and the second the entry's index in
            // the town list.
            if (message.message == 6) {
                EXPECT_EQ(message.a, 442) << "no image: a plain mark";
                indices.push_back(message.b);
            }
        }
        EXPECT_EQ(indices, (std::vector<std::intptr_t>{0, 1}));
    });
}

// Kind 0 runs for 5,000 ms from the frame that first shows it, whatever its value; kind 2 holds an
// absolute end time; kinds 1 and 3 are counted in frames. The value 61 of kind 3 stays on for 32
// frames and ends in the 33rd.
TEST_F(GameModeHud, EachCountdownKindEndsInItsFrame) {
    const struct {
        int kind;
        int value; // for kind 2: ms from now
        int framesOn;
    } cases[] = {{0, 12345, 0}, {1, 0, 0}, {2, 1000, 0}, {3, 61, 32}};
    for (const auto& c : cases) {
        Run([&](CGameMode& mode) {
            AddPlayer(mode, 40, 40);
            g_countdownOn = 1;
            g_countdownKind = c.kind;
            g_countdownValue = c.kind == 2 ? static_cast<int>(m_clock.Now() + c.value) : c.value;
            int frames = 0;
            switch (c.kind) {
            case 0:
                // A frame with no time passing starts the five seconds. The clock moves before the
                // frame is processed, so the next two calls look at exactly 4,999 and 5,000 ms.
                Frame(mode, 0);
                Frame(mode, 4999);
                EXPECT_EQ(g_countdownOn, 1) << "4,999 ms after it was first shown";
                Frame(mode, 1);
                EXPECT_EQ(g_countdownOn, 0);
                break;
            case 2:
                Frame(mode, 999);
                EXPECT_EQ(g_countdownOn, 1);
                Frame(mode, 1);
                EXPECT_EQ(g_countdownOn, 0) << "the first frame at its end time";
                break;
            default:
                // The limit of 100 frames keeps a countdown that does not end from hanging the
                // test; the comparison after the loop then fails with 100.
                while (g_countdownOn != 0 && frames < 100) {
                    Frame(mode);
                    ++frames;
                }
                EXPECT_EQ(frames, c.framesOn + 1) << "kind " << c.kind;
                break;
            }
        });
    }
}

// Kinds 0 to 2 stand on the bottom edge (480 - 200 = 280), 100 pixels from the left, centred, and
// 100 pixels from the right (640 - 200 - 100 = 340). Kinds 3 and 4 are centred both ways: (640 -
// 200) / 2 = 220 and (480 - 200) / 2 = 140.
TEST_F(GameModeHud, TheIllustrationIsPlacedByItsKindAndOnlyAgainWhenItChanges) {
    const struct {
        int kind;
        POINT place; // for a 200 x 200 window on a 640 x 480 screen
    } cases[] = {{0, {100, 280}}, {1, {220, 280}}, {2, {340, 280}}, {3, {220, 140}}, {4, {220, 140}}};
    for (const auto& c : cases) {
        Run([&](CGameMode& mode) {
            mode.m_illustKind = c.kind;
            mode.m_illustName = "npc.bmp";
            mode.UpdateIllustration();
            UIWindow* window = g_windowMgr.GetWindow(WID_ILLUSTWND);
            ASSERT_NE(window, nullptr);
            window->Resize(200, 200);
            // The window exists only after the first update, so it was placed before it had its
            // test size. A new name forces a second placement, which uses the 200 x 200 just set.
            mode.m_illustName = "npc2.bmp";
            mode.UpdateIllustration();
            EXPECT_EQ(window->GetX(), c.place.x) << c.kind;
            EXPECT_EQ(window->GetY(), c.place.y) << c.kind;
            // The check after this move uses y because no kind is placed at y 100; kind 0 does
            // have x 100, so x could not show whether the window had been left alone.
            window->Move(100, 100);
            mode.UpdateIllustration();
            EXPECT_EQ(window->GetY(), 100) << "unchanged: not placed again";
            mode.m_illustKind = -1;
            mode.UpdateIllustration();
            EXPECT_FALSE(g_windowMgr.IsWindowOpen(window)) << "kind -1 removes it";
        });
    }
}

TEST_F(GameModeHud, KindsPastFourRemoveTheIllustrationAsKindMinusOneDoes) {
    for (const int kind : {5, 254}) {
        Run([&](CGameMode& mode) {
            mode.m_illustKind = 1;
            mode.m_illustName = "npc.bmp";
            mode.UpdateIllustration();
            UIWindow* window = g_windowMgr.GetWindow(WID_ILLUSTWND);
            ASSERT_NE(window, nullptr);
            mode.m_illustKind = kind;
            mode.UpdateIllustration();
            EXPECT_FALSE(g_windowMgr.IsWindowOpen(window)) << kind;
            // The kind stays out of range on the next update too. A second call shows that the
            // window is not closed in one frame and made again in the following one.
            mode.UpdateIllustration();
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ILLUSTWND), nullptr) << "and none is made again for " << kind;
        });
    }
}

TEST_F(GameModeHud, LongIllustrationNamesAreComparedWhole) {
    Run([&](CGameMode& mode) {
        std::string name(300, 'a');
        mode.m_illustKind = 4;
        mode.m_illustName = name;
        mode.UpdateIllustration();
        UIWindow* window = g_windowMgr.GetWindow(WID_ILLUSTWND);
        ASSERT_NE(window, nullptr);
        mode.UpdateIllustration();
        window->Move(100, 100);
        mode.UpdateIllustration();
        EXPECT_EQ(window->GetY(), 100) << "the same name: not placed again";
        // The two names agree in their first 290 bytes, so a comparison cut off at 255 would call
        // them equal and leave the window at y 100.
        name[290] = 'b';
        mode.m_illustName = name;
        mode.UpdateIllustration();
        EXPECT_NE(window->GetY(), 100) << "a difference past byte 255 places it again";
    });
}

// The value 123 and the rank 4 give three digits, one digit and the separator, five quads in all.
// Positions are compared relative to the separator, which keeps the expected numbers independent
// of the screen size.
TEST_F(GameModeHud, RankDigitsStandRightOfAndLeftOfTheSeparator) {
    WriteRankFont();
    Run([&](CGameMode& mode) {
        CPlayer* player = AddPlayer(mode, 40, 40);
        player->m_rankValues[0] = 123;
        player->m_rankValues[1] = 4;
        m_renderer.ClearLists();
        mode.DrawRankCounters();
        struct Drawn {
            float left, top;
            int digit;
        };
        std::vector<Drawn> drawn;
        for (const CRenderer::Entry& entry : Screen()) {
            // The image's place shifts with its width: its centre is where it was drawn.
            const CScreenVertex* v = entry.prim->vertices;
            // The quad's right vertex lies one pixel short of the image width, hence the + 1. For
            // digit 3 the image is 13 wide, the vertices are 12 apart, and 12 + 1 - 10 = 3. Adding
            // 0.5 before the floor rounds the centre to a whole pixel.
            drawn.push_back(Drawn{std::floor((v[0].x + v[1].x) / 2.0f + 0.5f), v[0].y,
                                  static_cast<int>(v[1].x - v[0].x + 1.0f) - 10});
        }
        ASSERT_EQ(drawn.size(), 5u);
        const auto separator = std::find_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.digit == 10; });
        ASSERT_NE(separator, drawn.end());
        // Relative to the separator at (W - 80, H - 40): the total's digits lowest first
        // 75, 50 and 25 pixels right and 10 lower; the rank's digit 25 left and 10 higher.
        std::vector<std::vector<int>> relative;
        for (const Drawn& d : drawn) {
            if (d.digit != 10) {
                relative.push_back(
                    {static_cast<int>(d.left - separator->left), static_cast<int>(d.top - separator->top), d.digit});
            }
        }
        EXPECT_EQ(relative, (std::vector<std::vector<int>>{{75, 10, 3}, {50, 10, 2}, {25, 10, 1}, {-25, -10, 4}}));
        player->m_rankValues[1] = 0;
        m_renderer.ClearLists();
        mode.DrawRankCounters();
        EXPECT_TRUE(Screen().empty()) << "nothing while either number is 0";
    });
}

// The server's packet through the game mode's dispatch in the next frame.
void Deliver(const std::vector<BYTE>& packet) {
    // Unreceive gets a pointer into a local, writable copy, so the packet in the caller's table
    // stays constant. The bytes wait in the connection until the next frame dispatches them.
    std::vector<BYTE> bytes = packet;
    GetConnection().Unreceive(static_cast<int>(bytes.size()), bytes.data());
}

TEST_F(GameModeHud, TheRankCountersShowOnRankingMapsAndWhereMapProperty17IsOn) {
    WriteRankFont();
    // The manager may already exist. The result records whether this test made it, and only then
    // is it destroyed at the end.
    const bool madeProperties = CMapPropertyMgr::CreateInstance();
    struct Case {
        const char* what;
        std::vector<BYTE> notice; // empty: none
        int quads;
    };
    const Case cases[] = {
        {"an open map", {}, 0},
        {"map type 5", testsupport::PacketBuilder(0x1D6).I16(5).Build(), 5},
        {"map kind 1", testsupport::PacketBuilder(0x199).U16(1).Build(), 5},
        {"a guild-war map", testsupport::PacketBuilder(0x1D6).I16(8).Build(), 0},
        {"map property 17", testsupport::PacketBuilder(0x99B).I16(30).U32(1u << 5).Build(), 5},
    };
    for (const Case& c : cases) {
        Run([&](CGameMode& mode) {
            CPlayer* player = AddPlayer(mode, 40, 40);
            player->m_rankValues[0] = 123;
            player->m_rankValues[1] = 4;
            if (!c.notice.empty()) {
                Deliver(c.notice);
            }
            // This frame dispatches the notice; the counters are measured in the next one. Five
            // quads are the three digits of 123, the separator and the 4.
            Frame(mode);
            // The count starts at -1, so a listener that is not called cannot pass for a frame
            // with 0 quads. It is unhooked right after the frame because it points at this local
            // variable.
            int quads = -1;
            CRenderer::SetFrameListener(CountCornerQuads, &quads);
            Frame(mode);
            CRenderer::SetFrameListener(nullptr, nullptr);
            EXPECT_EQ(quads, c.quads) << c.what;
        });
        // The flag lives in the global game state and would otherwise outlast the game mode of
        // this case.
        g_gameState.m_mapFlag17 = 0;
    }
    if (madeProperties) {
        CMapPropertyMgr::DestroyInstance();
    }
}

// "유저인터페이스\basic_interface\search_store.bmp"
constexpr const char kSearchStoreImage[] =
    "texture\\\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\basic_interface\\search_store.bmp";

// The quads a frame draws on the screen.
void CountScreenQuads(const CRenderer& renderer, void* out) {
    *static_cast<int*>(out) = static_cast<int>(renderer.GetLists()[CRenderer::kScreen].size());
}

TEST_F(GameModeHud, TheMinimapMarksTheShopTheStoreSearchFoundUntilTheSearchStateIsCleared) {
    m_env.WriteData(kSearchStoreImage, WriteBmp24(8, 8, std::vector<DWORD>(64, 0xFF20A040)));
    Run([&](CGameMode& mode) {
        AddPlayer(mode, 40, 40);
        Placeholder(WID_MINIMAPZOOMWND);
        // Draws one frame and returns its number of screen quads. The test compares these counts
        // with the unmarked frame, so the player, the zoom and the open windows must stay as they
        // are between calls.
        const auto quads = [&] {
            int count = -1;
            CRenderer::SetFrameListener(CountScreenQuads, &count);
            Frame(mode);
            CRenderer::SetFrameListener(nullptr, nullptr);
            return count;
        };
        Frame(mode);
        const int unmarked = quads();
        ASSERT_GT(unmarked, 0) << "the minimap is drawn";
        Deliver(testsupport::PacketBuilder(0x83D).I16(42).I16(44).Build());
        EXPECT_EQ(quads(), unmarked + 1) << "the found shop's mark";
        EXPECT_EQ((std::vector<int>{g_gameState.m_minimapMarkCell[0], g_gameState.m_minimapMarkCell[1]}),
                  (std::vector<int>{42, 44}));
        EXPECT_EQ(quads(), unmarked + 1) << "it stays";
        // Clearing the search state sets the marked cell back to (-1, -1), and a mark with a
        // negative cell is not drawn.
        g_gameState.ClearBuyingStoreState();
        EXPECT_EQ(quads(), unmarked) << "the cleared search state takes the mark";
        EXPECT_EQ((std::vector<int>{g_gameState.m_minimapMarkCell[0], g_gameState.m_minimapMarkCell[1]}),
                  (std::vector<int>{-1, -1}));
    });
}

} // namespace
