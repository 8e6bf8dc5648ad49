// The emblem and marker windows over actors, on a recording stand-in of the world.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "foundation/res_mgr.h"
#include "graphics/dc.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/actor_overlay_link.h"
#include "ui/controls/ui_emblem_wnd.h"
#include "ui/framework/ui_messages.h"

namespace {

using controlstest::ControlsTest;

// Only the low three bytes count in a comparison, so the top byte may hold anything.
DWORD Rgb(DWORD pixel) { return pixel & 0x00FFFFFF; }

// The world as these tests set it; every question is recorded.
class RecordingWorld : public UIActorOverlayLink {
public:
    bool FindActorPlace(int actorId, bool playerForOwnId, ActorScreenPlace& place) override {
        asked.push_back(std::to_string(actorId) + (playerForOwnId ? " player" : ""));
        if (playerForOwnId && hasPlayer) {
            place = player;
            return true;
        }
        auto found = actors.find(actorId);
        if (found == actors.end()) {
            return false;
        }
        place = found->second;
        return true;
    }
    bool GetMapKindFlag(int index) override { return index >= 0 && index < 4 && flags[index]; }
    std::string GetEmblemFileName(int guildId, int version) override {
        // Emblem questions go into the same list as actor questions, so a test can check the order
        // and that nothing else was asked.
        asked.push_back("emblem " + std::to_string(guildId) + " " + std::to_string(version));
        return "guild_" + std::to_string(guildId) + "_" + std::to_string(version) + ".ebm";
    }

    std::map<int, ActorScreenPlace> actors;
    ActorScreenPlace player;
    bool hasPlayer = false;
    // Index 1 set and index 2 clear is the one pair under which the tests below expect an emblem.
    bool flags[4] = {false, true, false, false};
    std::vector<std::string> asked;
};

// Puts the recording world behind the global overlay link for the length of one test. The link is
// a bare pointer to a member, so TearDown clears it before the fixture object goes.
class OverlayTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        SetActorOverlayLink(&m_world);
        // An id of 2000 is the player's own in these tests; 77 and 78 are other actors.
        g_gameState.m_accountId = 2000;
    }
    void TearDown() override {
        SetActorOverlayLink(nullptr);
        g_gameState.m_accountId = 0;
        ControlsTest::TearDown();
    }
    RecordingWorld m_world;
};

TEST_F(OverlayTest, TheSetUpMessageNamesTheActorAndTheEmblem) {
    auto* emblem = new UIEmblemWnd();
    g_windowMgr.AddWindow(emblem);
    EXPECT_EQ(emblem->GetWidth(), 24);
    EXPECT_EQ(emblem->GetHeight(), 24);
    // The first three values are the actor id, the guild id and the emblem version.
    EXPECT_EQ(emblem->SendMsg(nullptr, UIM_BINDRECTINFO, 77, 9, 3, 0), 0);
    EXPECT_EQ(emblem->GetActorId(), 77);
    EXPECT_EQ(emblem->GetEmblemFileName(), "guild_9_3.ebm");
    // Binding asks for the file name once and doesn't look up the actor; that waits for OnProcess.
    EXPECT_EQ(m_world.asked, std::vector<std::string>{"emblem 9 3"});
    // Every other message is answered 0 and goes nowhere.
    EXPECT_EQ(emblem->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0), 0);
    EXPECT_EQ(emblem->SendMsg(nullptr, UIM_CANCEL, 0, 0, 0, 0), 0);

    auto* marker = new UIWordDisplayWnd();
    g_windowMgr.AddWindow(marker);
    EXPECT_EQ(marker->SendMsg(nullptr, UIM_BINDRECTINFO, 78, 0, 0, 0), 0);
    EXPECT_EQ(marker->GetActorId(), 78);
}

TEST_F(OverlayTest, TheWindowsFollowTheirActorOnTheScreen) {
    // The offsets grow with screen size times scale: 1280 at 0.5 gives the same 5 and 100 as 640
    // at 1.0, and 800 at 2.0 counts as 1600, where 1600 * 5 / 640 = 12.5 is cut to 12.
    const struct {
        int screenWidth, screenHeight;
        float scale;
        int x, y;
    } cases[] = {
        {640, 480, 1.0f, 300 - 5, 200 - 100},
        {1280, 960, 0.5f, 300 - 5, 200 - 100},
        {1024, 768, 1.0f, 300 - 8, 200 - 160},
        {800, 600, 2.0f, 300 - 12, 200 - 250},
    };
    for (const auto& c : cases) {
        m_renderer.SetScreenSize(c.screenWidth, c.screenHeight);
        // Each row needs a new window: the actor stands at 300, 200 every time, and a window that
        // had already seen that place would not move.
        auto* emblem = new UIEmblemWnd();
        g_windowMgr.AddWindow(emblem);
        emblem->SendMsg(nullptr, UIM_BINDRECTINFO, 77, 1, 1, 0);
        m_world.actors[77] = ActorScreenPlace{300, 200, c.scale};
        emblem->OnProcess();
        EXPECT_EQ(emblem->GetX(), c.x) << c.screenWidth;
        EXPECT_EQ(emblem->GetY(), c.y) << c.screenWidth;
        // The last X is the actor's own 300, not the shifted X of the window.
        EXPECT_EQ(emblem->GetLastX(), 300);
        // An actor that did not move leaves the window where it is (away from the screen
        // edges, which a frame window's move snaps to).
        emblem->Move(100, 100);
        emblem->OnProcess();
        EXPECT_EQ(emblem->GetX(), 100);
        // Without the actor nothing happens.
        m_world.actors.clear();
        emblem->OnProcess();
        EXPECT_EQ(emblem->GetX(), 100);
    }
}

TEST_F(OverlayTest, TheMarkerOfThePlayersOwnIdFollowsTheWorldsPlayer) {
    auto* marker = new UIWordDisplayWnd();
    g_windowMgr.AddWindow(marker);
    marker->SendMsg(nullptr, UIM_BINDRECTINFO, 2000, 0, 0, 0);
    m_world.hasPlayer = true;
    // The map of actors stays empty, so a position can only come from the player: 100 - 5 and 150
    // - 100.
    m_world.player = ActorScreenPlace{100, 150, 1.0f};
    marker->OnProcess();
    EXPECT_EQ(marker->GetX(), 95);
    EXPECT_EQ(marker->GetY(), 50);
    EXPECT_EQ(m_world.asked.back(), "2000 player");

    auto* emblem = new UIEmblemWnd();
    g_windowMgr.AddWindow(emblem);
    emblem->SendMsg(nullptr, UIM_BINDRECTINFO, 2000, 1, 1, 0);
    // The lookup fails here, as no actor 2000 is in the map; only the recorded question matters.
    emblem->OnProcess();
    EXPECT_EQ(m_world.asked.back(), "2000") << "the emblem window always asks the game state";
}

TEST_F(OverlayTest, TheEmblemShowsOnlyOnMapsThatShowEmblems) {
    // A plain green picture with one colour key pixel in the corner, to tell copied pixels from
    // keyed ones.
    std::vector<DWORD> pixels(24 * 24, 0xFF00AA00);
    pixels[0] = kDCColorKey;
    m_env.WriteFile("_tmpEmblem/guild_9_3.ebm", WriteEbm(WriteBmp24(24, 24, pixels)));
    auto* emblem = new UIEmblemWnd();
    g_windowMgr.AddWindow(emblem);
    emblem->SendMsg(nullptr, UIM_BINDRECTINFO, 77, 9, 3, 0);
    // The flags at index 1 and index 2, then the result: the first must be set and the second
    // clear.
    const struct {
        bool second, third;
        bool shown;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        m_world.flags[1] = c.second;
        m_world.flags[2] = c.third;
        // A new window for each row starts without pixels from the row before.
        UIEmblemWnd fresh;
        fresh.SendMsg(nullptr, UIM_BINDRECTINFO, 77, 9, 3, 0);
        Draw(fresh);
        EXPECT_EQ(CountDrawn(fresh) > 0, c.shown) << c.second << c.third;
        if (c.shown) {
            EXPECT_EQ(Rgb(PixelAt(fresh, 5, 5)), 0x00AA00u);
            EXPECT_EQ(PixelAt(fresh, 0, 0), kDCColorKey) << "keyed";
        }
    }
    // A missing emblem file shows nothing.
    m_world.flags[1] = true;
    // Back to the pair that shows emblems, so that only the missing file can keep the window
    // empty.
    m_world.flags[2] = false;
    UIEmblemWnd other;
    other.SendMsg(nullptr, UIM_BINDRECTINFO, 77, 10, 1, 0);
    Draw(other);
    EXPECT_EQ(CountDrawn(other), 0);
}

TEST_F(OverlayTest, TheMarkerDrawsTheEnemyPicture) {
    // The escapes fix the bytes of the file name whatever encoding this source is read in.
    m_env.WriteData(std::string("texture\\") + kUIFolder + "\xC0\xFC\xC0\xE5\xC0\xFB\xC7\xA5\xBD\xC3.bmp",
                    WriteBmp24(24, 24, std::vector<DWORD>(24 * 24, 0xFFCC0000)));
    UIWordDisplayWnd marker;
    Draw(marker);
    EXPECT_EQ(Rgb(PixelAt(marker, 12, 12)), 0xCC0000u);
    SetActorOverlayLink(nullptr);
    marker.OnProcess(); // no world: nothing
    EXPECT_EQ(marker.GetX(), 0);
}

} // namespace
