// The guild information page: the online count's place by service, the experience of a
// top-level guild, the relation rows and their menu, and the emblem upload from the
// emblem folder beside the data folder.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "guild_window_fixture.h"
#include "image_writer.h"
#include "locale/client_info.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_social_ids.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_menu_wnd.h"
#include "ui/windows/social/ui_guild_info_manage_wnd.h"

namespace {

using guildtest::GuildWindowTest;

// An opaque colour for a substituted bitmap, so that finding it at a pixel of the drawn page tells
// that the bitmap was drawn there.
constexpr DWORD kMarker = 0xFF10C020;

// Adds emblem files and pixel counting to the guild window fixture. The tests prepare the guild
// store and files first and open the page afterwards, since the page shows what it finds there.
class GuildInfoTest : public GuildWindowTest {
protected:
    void WriteEmblem(const std::string& name, int width, int height, const std::vector<DWORD>& pixels) {
        m_env.WriteFile("emblem/" + name, WriteBmp24(width, height, pixels));
    }
    static std::vector<DWORD> Plain(int width, int height) {
        return std::vector<DWORD>(static_cast<std::size_t>(width * height), 0xFF3060A0);
    }
    UIGuildInfoManageWnd* OpenInfo() { return Open<UIGuildInfoManageWnd>(WID_GUILDINFOMANAGEWND); }
    // The right and bottom edges are excluded, so 200, 49, 298, 63 covers 98 by 14 pixels. The
    // mask drops the alpha byte, which makes black count whatever its alpha is.
    static int CountBlack(const UIWindow& window, int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                count += (PixelAt(window, x, y) & 0xFFFFFF) == 0 ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(GuildInfoTest, TheOnlineMarkStandsAfterTheMemberLineOutsideTheFirstService) {
    FillGuild(true);
    // The online mark is replaced by a 6 by 6 block of the marker colour, so one pixel read is
    // enough to locate it.
    WriteBitmap(std::string(kUIFolder) + "basic_interface\\grp_online.bmp", 6, 6, std::vector<DWORD>(36, kMarker));
    const struct {
        DWORD service;
        bool fixedPlace;
    } cases[] = {{0, true}, {1, false}, {12, false}};
    for (const auto& c : cases) {
        g_clientInfo.ServiceType = c.service;
        UIGuildInfoManageWnd* info = OpenInfo();
        ASSERT_NE(info, nullptr);
        Draw(*info);
        // Service 0 has the mark at the fixed x 128. For services 1 and 12 it follows the drawn
        // width of the member line with a gap of 16, so the text here must match the guild's 3 of
        // 16 members.
        const int x = c.fixedPlace ? 128 : UIWindow::GetColorTextWidth("Members : 3 / 16", 0, 0, 12) + 16;
        // Two pixels in from the left edge still lies within the mark's width of 6, while a mark
        // at a clearly different place would miss this point.
        EXPECT_EQ(PixelAt(*info, x + 2, 97), kMarker) << c.service;
        g_windowMgr.DeleteWindow(WID_GUILDWND);
    }
}

TEST_F(GuildInfoTest, AGuildOfLevelFiftyShowsNoExperienceInRed) {
    FillGuild(false);
    // The experience is the same nonzero number in all three rows, so the level alone decides the
    // colour: 49 is drawn in black, 50 and 51 in red.
    g_guildInfoStore.m_guildValue3 = 4321;
    const struct {
        int level;
        bool red;
    } cases[] = {{49, false}, {50, true}, {51, true}};
    for (const auto& c : cases) {
        g_guildInfoStore.m_guildValue1 = c.level;
        UIGuildInfoManageWnd* info = OpenInfo();
        ASSERT_NE(info, nullptr);
        Draw(*info);
        // Without a skin the body is red itself: a red line shows as no black glyph pixel.
        EXPECT_EQ(CountBlack(*info, 200, 49, 298, 63) == 0, c.red) << c.level;
        g_windowMgr.DeleteWindow(WID_GUILDWND);
    }
}

TEST_F(GuildInfoTest, ARightClickOnARelationOffersItsRemovalToTheMasterOnly) {
    // The second field separates the two lists: 0 for the allies 901 to 904, 1 for the antagonist
    // 950. Four allies are one more than the box shows.
    for (int ally = 1; ally <= 4; ++ally) {
        g_guildInfoStore.m_relations.push_back({900 + ally, 0, "Ally" + std::to_string(ally)});
    }
    g_guildInfoStore.m_relations.push_back({950, 1, "Rival"});
    // A copy is kept because the guild is filled anew for each role, and both roles have to meet
    // the same relations.
    const auto relations = g_guildInfoStore.m_relations;
    for (bool master : {true, false}) {
        FillGuild(master);
        g_guildInfoStore.m_relations = relations;
        const auto requests = Requests([&] {
            UIGuildInfoManageWnd* info = OpenInfo();
            ASSERT_NE(info, nullptr);
            // Rows are 16 high and the allies start at 158, so 174 falls on row 1, which is Ally2
            // with the id 902.
            info->OnRBtnUp(210, 158 + 16);
            EXPECT_EQ(info->GetAllySelection(), 1);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND) != nullptr, master);
            EXPECT_EQ(info->GetMenuItems().size(), master ? 1u : 0u);
            // The command goes straight to the page even when no menu opened. For a plain member
            // it must still send no removal, so the rule is checked in the handler as well as in
            // the menu.
            info->SendMsg(nullptr, UIM_MENUCOMMAND, 0, 0, 0, 0);
            // The fourth ally lies below the box; the second antagonist row is empty.
            g_windowMgr.DeleteWindow(WID_MENUWND);
            // The offset 206 - 158 = 48 would be row 3, just past the three visible rows that end
            // at 205. The click leaves the earlier selection 1 as it was.
            info->OnRBtnUp(210, 206);
            EXPECT_EQ(info->GetAllySelection(), 1) << "y 206 selects nothing";
            info->OnRBtnUp(210, 250);
            // Selecting in the antagonist box clears the ally selection, so one list at a time
            // holds a selected row. The empty row is selected too, but offers no menu.
            EXPECT_EQ(info->GetAllySelection(), -1);
            EXPECT_EQ(info->GetEnemySelection(), 1);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr) << "an empty row opens no menu";
            g_windowMgr.DeleteWindow(WID_GUILDWND);
        });
        const auto removals = Only(requests, gamemsg::MM_GUILD_ALLY_DELETE);
        if (master) {
            ASSERT_EQ(removals.size(), 1u);
            EXPECT_EQ(removals[0].a, 902);
            EXPECT_EQ(removals[0].b, 0);
        } else {
            EXPECT_TRUE(removals.empty());
        }
    }
}

TEST_F(GuildInfoTest, TheEmblemListIsAsHighAsItsFilesUpToTen) {
    FillGuild(true);
    UIGuildInfoManageWnd* info = OpenInfo();
    ASSERT_NE(info, nullptr);
    info->SendMsg(nullptr, UIM_COMMAND, UIGuildInfoManageWnd::CMD_EMBLEM, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_COMBOBOXWND), nullptr) << "no bitmap, no list";
    for (int i = 0; i < 3; ++i) {
        WriteEmblem("e" + std::to_string(i) + ".bmp", 24, 24, Plain(24, 24));
    }
    // A file that is not a bitmap lies in the same folder and must not raise the count above 3.
    m_env.WriteFile("emblem/notes.txt", "x");
    info->SendMsg(nullptr, UIM_COMMAND, UIGuildInfoManageWnd::CMD_EMBLEM, 0, 0, 0);
    UIWindow* list = g_windowMgr.GetWindow(WID_COMBOBOXWND);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(info->GetEmblemFiles().size(), 3u);
    EXPECT_EQ(list->GetWidth(), 160);
    // Three files at 16 pixels a row give 48. With twelve files the height stops at ten rows, 160,
    // while the page still keeps all twelve names.
    EXPECT_EQ(list->GetHeight(), 48);
    for (int i = 3; i < 12; ++i) {
        WriteEmblem("e" + std::to_string(i) + ".bmp", 24, 24, Plain(24, 24));
    }
    info->SendMsg(nullptr, UIM_COMMAND, UIGuildInfoManageWnd::CMD_EMBLEM, 0, 0, 0);
    list = g_windowMgr.GetWindow(WID_COMBOBOXWND);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(info->GetEmblemFiles().size(), 12u);
    EXPECT_EQ(list->GetHeight(), 160);
}

TEST_F(GuildInfoTest, AChosenEmblemIsCompressedWholeAndUploadedThenAskedFor) {
    FillGuild(true);
    // The fixed seed gives the same noise on each run. Random pixels hardly compress, so this
    // emblem's packed data stays far larger than that of the plain one.
    std::mt19937 random(7);
    std::vector<DWORD> noise(24 * 24);
    for (DWORD& pixel : noise) {
        pixel = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    const struct {
        const char* name;
        int width;
        std::vector<DWORD> pixels;
        bool sent;
    } cases[] = {
        {"plain.bmp", 24, Plain(24, 24), true},
        {"noise.bmp", 24, noise, true},
        {"wide.bmp", 25, Plain(25, 24), false},
    };
    for (const auto& c : cases) {
        WriteEmblem(c.name, c.width, 24, c.pixels);
        // The same bytes as the file on disk, kept for comparison with what the page packed.
        const std::string file = WriteBmp24(c.width, 24, c.pixels);
        std::string inflated;
        const auto requests = Requests([&] {
            UIGuildInfoManageWnd* info = OpenInfo();
            ASSERT_NE(info, nullptr);
            info->SendMsg(nullptr, UIM_COMMAND, UIGuildInfoManageWnd::CMD_EMBLEM, 0, 0, 0);
            // The row is found by name because emblems of earlier rounds are still in the folder:
            // in the second round both plain.bmp and noise.bmp are listed. Their order is not
            // assumed.
            int row = -1;
            for (std::size_t i = 0; i < info->GetEmblemFiles().size(); ++i) {
                row = info->GetEmblemFiles()[i] == c.name ? static_cast<int>(i) : row;
            }
            // An assertion inside the lambda leaves the lambda alone, so the checks on the
            // recorded requests below still run after a failure here.
            ASSERT_GE(row, 0);
            info->SendMsg(nullptr, UIM_COMBO_SELCHANGE, row, 0, 0, 0);
            const std::vector<unsigned char>& data = info->GetEmblemData();
            if (!data.empty()) {
                // The buffer has exactly the file's size. Longer data would make uncompress fail,
                // and shorter data is cut to its real length and then differs in the comparison.
                std::string out(file.size(), '\0');
                uLongf length = static_cast<uLongf>(out.size());
                ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length, data.data(), data.size()), Z_OK);
                inflated = out.substr(0, length);
            }
            g_windowMgr.DeleteWindow(WID_GUILDWND);
        });
        const auto uploads = Only(requests, gamemsg::MM_GUILD_EMBLEM_UPLOAD);
        ASSERT_EQ(uploads.size(), c.sent ? 1u : 0u) << c.name;
        const auto asks = Only(requests, gamemsg::MM_REQ_GUILD_EMBLEM);
        if (c.sent) {
            EXPECT_EQ(inflated, file) << c.name;
            EXPECT_EQ(uploads[0].c, 77);
            // Opening the page may already have asked for an emblem, so the last request is the
            // one compared.
            ASSERT_FALSE(asks.empty());
            EXPECT_EQ(asks.back().a, 77) << "the new emblem is asked back";
        }
    }
}

} // namespace
