// The clan window: the illustration and emblem of a clan id with their fall-backs, the
// home map's name, the number it shows, and the three relations of each kind it draws.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gamedata/clan_info_mgr.h"
#include "guild_window_fixture.h"
#include "locale/ui_path.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_clan_wnd.h"

namespace {

using guildtest::GuildWindowTest;
using Clan = UIClanInfoManageWnd;

// Checks the clan window's name helpers by themselves and then the window as drawn. The helpers
// turn a clan id into picture names, falling back when a file is absent, and a home map into its
// world file. The window tests fill the shared clan manager first, then make the window and read
// its pixels, so the clan data and pictures must be in place before it opens.
const std::string kFolder = std::string(kUIFolder) + "clan_system\\";

TEST_F(GuildWindowTest, AClanWithoutItsOwnPicturesFallsBack) {
    const std::vector<DWORD> pixels(16, 0xFF808080);
    WriteBitmap(kFolder + "clan_illust02.bmp", 4, 4, pixels);
    WriteBitmap(kFolder + "clan_emblem02.bmp", 4, 4, pixels);
    WriteBitmap(kFolder + "clan_emblem01.bmp", 4, 4, pixels);
    const std::string fallback = std::string(kUIFolder) + "illust\\\xC6\xEA_\xC6\xF7\xC1\xD6\xB7\xE7\xBA\xF1.bmp";
    const struct {
        // Only clan 2 has both pictures. Clans 5 and 0 have neither, so they get the common
        // illustration and the emblem of clan 1; this test checks the illustration's fall-back by
        // name alone.
        int clanId;
        std::string illust;
        std::string emblem;
    } cases[] = {
        {2, kFolder + "clan_illust02.bmp", kFolder + "clan_emblem02.bmp"},
        {5, fallback, kFolder + "clan_emblem01.bmp"},
        {0, fallback, kFolder + "clan_emblem01.bmp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Clan::IllustrationName(c.clanId), c.illust) << c.clanId;
        EXPECT_EQ(Clan::EmblemName(c.clanId), c.emblem) << c.clanId;
    }
}

TEST_F(GuildWindowTest, AHomeMapOfGroundFileNamesItsWorld) {
    // Only the extension changes, and only if a name stands before it.
    EXPECT_EQ(Clan::HomeMapName("lakeside.gat"), "lakeside.rsw");
    EXPECT_EQ(Clan::HomeMapName(".gat"), ".gat") << "four characters stay as they are";
    EXPECT_EQ(Clan::HomeMapName("hall.rsw"), "hall.rsw");
    EXPECT_EQ(Clan::HomeMapName(""), "");
}

class ClanWindowTest : public GuildWindowTest {
protected:
    // Opens the window with the given first relation list and returns the pixels of a 168 by 16
    // strip from `top` down, so two lists can be compared by what they draw. Without a window the
    // strip is empty.
    std::vector<DWORD> RelationBand(const std::vector<std::string_view>& first, int top) {
        CClanInfoMgr* clan = CClanInfoMgr::GetInstance();
        clan->SetClanInfo(3, "Wardens", "Iris", "lakeside.gat", first, {"B1"});
        auto* window = dynamic_cast<Clan*>(g_windowMgr.MakeWindow(WID_CLANINFOMANAGEWND));
        std::vector<DWORD> band;
        if (window != nullptr) {
            Draw(*window);
            for (int y = top; y < top + 16; ++y) {
                for (int x = 200; x < 368; ++x) {
                    band.push_back(PixelAt(*window, x, y));
                }
            }
        }
        // Deleting the window makes the next call build a new one from the next list.
        g_windowMgr.DeleteWindow(WID_CLANINFOMANAGEWND);
        return band;
    }
};

TEST_F(ClanWindowTest, TheClanWindowShowsOneForAMemberAndThreeRelationsOfEachKind) {
    CClanInfoMgr* clan = CClanInfoMgr::GetInstance();
    ASSERT_NE(clan, nullptr);
    clan->SetClanInfo(3, "Wardens", "Iris", "lakeside.gat", {"A1"}, {"B1"});
    // A start value other than 1 shows that making the window sets the number.
    clan->m_shownNumber = 9;
    // The file name carries the clan id in two digits, and one solid colour lets a single pixel
    // identify the emblem.
    WriteBitmap(kFolder + "clan_emblem03.bmp", 24, 24, std::vector<DWORD>(24 * 24, 0xFF2040A0));
    auto* window = dynamic_cast<Clan*>(g_windowMgr.MakeWindow(WID_CLANINFOMANAGEWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(clan->m_shownNumber, 1);
    EXPECT_EQ(window->GetEmblemName(), kFolder + "clan_emblem03.bmp");
    Draw(*window);
    EXPECT_EQ(PixelAt(*window, 290, 75), 0xFF2040A0u) << "the emblem in its box";
    window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_CLANINFOMANAGEWND), nullptr);
    // The third row is written, a fourth is not.
    EXPECT_NE(RelationBand({"A1", "A2"}, 189), RelationBand({"A1", "A2", "A3"}, 189));
    // Rows are 16 pixels apart, so a fourth would begin at 189 + 16 = 205. Equal strips there show
    // that "A4" drew nothing.
    EXPECT_EQ(RelationBand({"A1", "A2", "A3"}, 205), RelationBand({"A1", "A2", "A3", "A4"}, 205));
}

} // namespace
