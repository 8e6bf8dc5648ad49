// The guild information page with its emblem and relations, and the member page, over
// pictures of our own, held against tests/fixtures/ui/guild_info_page.png and
// guild_member_page.png.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "guild_window_fixture.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "support/window_picture.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_guild_info_manage_wnd.h"
#include "ui/windows/social/ui_guild_member_manage_wnd.h"

namespace {

using guildtest::GuildWindowTest;

// A 24 x 24 emblem: a blue field with a yellow cross.
std::vector<DWORD> EmblemPixels() {
    // The picture is stored row by row, so k * 24 + i paints the horizontal bar and i * 24 + k the
    // vertical one. With i = 0 and k = 10 these are index 240 (row 10, column 0) and index 10 (row
    // 0, column 10). Both bars are four pixels thick.
    std::vector<DWORD> pixels(24 * 24, 0xFF2050B0);
    for (int i = 0; i < 24; ++i) {
        for (int k = 10; k < 14; ++k) {
            pixels[static_cast<std::size_t>(k * 24 + i)] = 0xFFF0D020;
            pixels[static_cast<std::size_t>(i * 24 + k)] = 0xFFF0D020;
        }
    }
    return pixels;
}

// The skin's colour chip: two rows of eight 4 x 4 cells, light bodies, a blue selection
// and slate frames.
std::vector<DWORD> ColourChip() {
    constexpr DWORD kBody = 0xFFF4F0E4;
    constexpr DWORD kHighlight = 0xFFB4D2F0;
    constexpr DWORD kInk = 0xFF2C3C4C;
    constexpr DWORD kFrame = 0xFF46607A;
    constexpr DWORD cells[2][8] = {{kBody, kHighlight, kBody, kBody, kBody, kInk, kInk, kBody},
                                   {kFrame, kFrame, kFrame, kFrame, kFrame, kFrame, kFrame, kFrame}};
    std::vector<DWORD> chip;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Dividing by 4 turns a pixel into its cell: x = 9, y = 5 gives cells[1][2], a frame.
            // The loops yield 32 x 8 = 256 pixels, the size SetUp passes to WriteBitmap.
            chip.push_back(cells[y / 4][x / 4]);
        }
    }
    return chip;
}

class GuildGoldenTest : public GuildWindowTest {
protected:
    void SetUp() override {
        GuildWindowTest::SetUp();
        WriteBitmap(std::string(kUIFolder) + "colorchip.bmp", 32, 8, ColourChip());
        // Repeats the base fixture's labels that the pages share with the other tests and adds the
        // column and field captions, such as 407 and 503 to 507.
        LoadMessages(
            {{328, "Guild"},     {329, "Level"},       {330, "Master"},     {331, "Members"}, {332, "Average level"},
             {333, "Territory"}, {334, "Tendency"},    {335, "Experience"}, {336, "Emblem"},  {337, "Points"},
             {338, "Allies"},    {339, "Antagonists"}, {340, "Info"},       {341, "Members"}, {342, "Positions"},
             {343, "Skills"},    {344, "Expelled"},    {345, "Notice"},     {407, "Name"},    {408, "Level"},
             {503, "Position"},  {504, "Job"},         {505, "Memo"},       {506, "Share"},   {507, "Points"}});
    }
};

TEST_F(GuildGoldenTest, TheInformationPageWithItsEmblemAndRelationsLooksAsItDid) {
    FillGuild(true);
    // The folder, the guild id 77 from FillGuild and this version make up the emblem's file name
    // below, golden_77_1.ebm; change one and the file name must follow.
    g_gameState.m_emblemFolder = "golden";
    g_guildInfoStore.m_emblemVersion = 1;
    g_guildInfoStore.m_guildValue2 = 24;
    g_guildInfoStore.m_guildValue3 = 48210;
    g_guildInfoStore.m_guildValue5 = 340;
    g_guildInfoStore.m_markX = 60;
    g_guildInfoStore.m_markY = 35;
    g_guildInfoStore.m_thirdName = "Harbor Ward";
    // Two relations carry 0 and one carries 1 in the middle field, so the picture covers both
    // kinds.
    g_guildInfoStore.m_relations = {{11, 0, "Tidewatch"}, {12, 0, "Ember Vale"}, {13, 1, "Grey Fangs"}};
    const std::string bitmap = WriteBmp24(24, 24, EmblemPixels());
    // compressBound gives the largest size the result can have. compress then sets length to the
    // size really used, and substr drops the unused tail before the file is written.
    std::string packed(compressBound(static_cast<uLong>(bitmap.size())), '\0');
    uLongf length = static_cast<uLongf>(packed.size());
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(bitmap.data()),
                       static_cast<uLong>(bitmap.size())),
              Z_OK);
    // The emblem is on disk before the page opens, so the page can find it from the start.
    m_env.WriteFile("_tmpEmblem/golden_77_1.ebm", packed.substr(0, length));
    auto* info = Open<UIGuildInfoManageWnd>(WID_GUILDINFOMANAGEWND);
    ASSERT_NE(info, nullptr);
    // The right click is part of the pictured state; the menu window is deleted afterwards so that
    // it does not stay open over the page.
    info->OnRBtnUp(210, 174);
    g_windowMgr.DeleteWindow(WID_MENUWND);
    Draw(*info);
    // This pixel belongs to the blue field, not to the cross. It makes a missing emblem fail with
    // its own message, apart from the picture comparison.
    EXPECT_EQ(PixelAt(*info, 300, 65), 0xFF2050B0u) << "the emblem in its box";
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*info),
                                           TESSARAN_FIXTURE_DIR "/ui/guild_info_page.png", {3, 80, false}));
}

TEST_F(GuildGoldenTest, TheMemberPageLooksAsItDid) {
    FillGuild(true);
    g_gameState.m_jobNames = {"Novice", "Fighter", "Mage", "Archer"};
    g_guildInfoStore.m_positionNames = {{0, "Master"}, {1, "Captain"}, {2, "Member"}};
    // These are the account and character ids FillGuild gives the player, so one row is the
    // player's own.
    SGuildMemberInfo ada = Member(2000001, 150001, "Ada", 0, 1);
    ada.positionName = "Master";
    ada.listNumber = 30;
    ada.points = 5200;
    ada.memo = "Leads";
    SGuildMemberInfo wren = Member(2000002, 150002, "Wren", 1, 0);
    wren.positionName = "Captain";
    // Member gives job 1 to each record, so Wren's is changed to show two different jobs.
    wren.job = 3;
    wren.listNumber = 22;
    wren.points = 1800;
    wren.memo = "Scout";
    g_guildInfoStore.AddMember(ada);
    g_guildInfoStore.AddMember(wren);
    // Runs once both members are in the store, so that the update covers both rows.
    g_guildInfoStore.UpdateMemberShares();
    auto* members = Open<UIGuildMemberManageWnd>(WID_GUILDMEMBERMANAGEWND);
    ASSERT_NE(members, nullptr);
    // The player selects the second row (rows start at 81).
    members->OnLBtnDown(50, 81 + UIGuildMemberManageWnd::kRowHeight + 10);
    // Drawn after the click, so that the picture includes the selected row.
    Draw(*members);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*members),
                                           TESSARAN_FIXTURE_DIR "/ui/guild_member_page.png", {3, 80, false}));
}

} // namespace
