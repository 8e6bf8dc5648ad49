// The skill tree in its tree layout with two raisable skills, and the help note, over
// pictures of our own, held against tests/fixtures/ui/skill_tree_two_raisable.png and
// note_window.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locale/ui_path.h"
#include "skill_tree_fixture.h"
#include "support/window_picture.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_note_wnd.h"

namespace {

// A w x h picture of one colour with a one-pixel edge of another.
std::vector<DWORD> Framed(int w, int h, DWORD fill, DWORD edge) {
    // The whole picture starts in the fill colour and the loops then overwrite the outermost
    // pixels, in the row-by-row order y * w + x.
    std::vector<DWORD> pixels(static_cast<std::size_t>(w * h), fill);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                pixels[static_cast<std::size_t>(y * w + x)] = edge;
            }
        }
    }
    return pixels;
}

// Adds pictures to the skill tree fixture so the golden images depend on colours made here and not
// on game data.
class SocialWindowsGoldenTest : public skilltreetest::SkillTreeTest {
protected:
    void SetUp() override {
        SkillTreeTest::SetUp();
        const std::string ui = std::string(kUIFolder);
        const std::string parts = ui + "basic_interface\\";
        // The pixel vector has to hold width times height entries, here 12 * 18 = 216.
        WriteBitmap(parts + "skill_upbar_left.bmp", 12, 18, std::vector<DWORD>(12 * 18, 0xFF506890u));
        WriteBitmap(parts + "skill_upbar_mid.bmp", 5, 18, std::vector<DWORD>(5 * 18, 0xFF7088B0u));
        WriteBitmap(parts + "skill_upbar_right.bmp", 12, 18, std::vector<DWORD>(12 * 18, 0xFF506890u));
        WriteBitmap(parts + "skill_botbar_left.bmp", 12, 30, std::vector<DWORD>(12 * 30, 0xFFC8CCD8u));
        WriteBitmap(parts + "skill_botbar_mid.bmp", 5, 30, std::vector<DWORD>(5 * 30, 0xFFD8DCE8u));
        WriteBitmap(parts + "skill_botbar_right.bmp", 12, 30, std::vector<DWORD>(12 * 30, 0xFFC8CCD8u));
        WriteBitmap(parts + "no_skill.bmp", 24, 24, Framed(24, 24, 0xFFF0F0F0u, 0xFFC0C0C0u));
        // The icon files carry the id names that the tests give their skills in BuildTree; a skill
        // with another id name would not find its picture here.
        WriteBitmap(ui + "item\\SK_10.bmp", 24, 24, Framed(24, 24, 0xFFC08040u, 0xFF604020u));
        WriteBitmap(ui + "item\\SK_11.bmp", 24, 24, Framed(24, 24, 0xFF40A060u, 0xFF205030u));
        WriteBitmap(ui + "item\\SK_12.bmp", 24, 24, Framed(24, 24, 0xFF6060C0u, 0xFF303060u));
    }
};

TEST_F(SocialWindowsGoldenTest, TheSkillTreeWithTwoRaisableSkillsLooksAsItDid) {
    // Seven cells make a row, so skill 10 stands at the top left, skill 11 in cell 8 (row 1,
    // column 1) and skill 12 in cell 9 right beside it. Skill 11 needs skill 10 at level 3, which
    // the next line grants exactly.
    BuildTree({{0, 10, "SK_10", 0, 5, 1}, {0, 11, "SK_11", 8, 5, 1}, {0, 12, "SK_12", 9, 5, 1}}, {{11, 10, 3}});
    SetLevel(10, 3);
    SetLevel(11, 1);
    // Skill 12 is not learned and cannot be raised now.
    g_gameState.FindTreeSkill(12)->upgradable = 0;
    SetPoints(4);
    UINewSkillListWnd* tree = Open();
    ASSERT_NE(tree, nullptr);
    // The mouse rests on skill 12, at x 68 * 2 + 80 = 216 and y 56 + 50 = 106, so the picture is
    // taken with that cell hovered.
    tree->OnMouseHover(CellX(9), CellY(9));
    // Invalidating first makes the update repaint the window, so the picture shows the state after
    // the hover.
    tree->InvalidateAll();
    tree->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*tree),
                                           TESSARAN_FIXTURE_DIR "/ui/skill_tree_two_raisable.png", {3, 80, false}));
}

// The note's texts come from the message table, so both messages must be loaded before the window
// is made; the picture is compared with them in place.
TEST_F(SocialWindowsGoldenTest, TheNoteLooksAsItDid) {
    LoadMessages({{3045, "Close"},
                  {3221, "Set a title for your shop, drag the items you sell onto the list and give each a price."}});
    // The cast gives null both when no window was made and when the id made another class, and the
    // ASSERT stops the test in either case.
    auto* note = dynamic_cast<UINoteWnd*>(g_windowMgr.MakeWindow(WID_NOTEWND));
    ASSERT_NE(note, nullptr);
    note->InvalidateAll();
    note->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*note),
                                           TESSARAN_FIXTURE_DIR "/ui/note_window.png", {3, 80, false}));
}

} // namespace
