// The equipment window's paper doll on its back surface, from sprite files our writers
// made at the paths the sprite-path builder gives: the layers anchored on each other in
// the order of the script's priorities, the robe behind, the lifted head gears, the
// animated head gear, the remembered head offset and the rows cut above the window.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/dc_bitmap.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "support/window_picture.h"
#include "ui/framework/character_fixture.h"
#include "ui/windows/general/paper_doll.h"
#include "ui/windows/general/ui_equip_wnd.h"

namespace {

using charactertest::CharacterTest;
using charactertest::Clip;
using charactertest::Motion;

constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kGreen = 0x00FF00;
constexpr DWORD kBlue = 0x0000FF;
constexpr DWORD kYellow = 0xFFFF00;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kCyan = 0x00FFFF;

SItemRecord Worn(int index, int lookId, int slot) {
    SItemRecord item;
    item.Clear();
    item.index = index;
    item.SetItemId(2200 + index);
    item.type = 4;
    item.count = 1;
    item.identified = 1;
    item.location = 1u << slot;
    item.wearLocation = 1u << slot;
    item.lookId = static_cast<std::uint32_t>(lookId);
    return item;
}

class PaperDollTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        SharedHeadOffset() = POINT{0, 0};
        g_gameState.m_job = kJob;
        g_gameState.m_sex = kSex;
        g_gameState.m_headStyle = kHead;
        // A robe wider than the body, so that it shows beside it.
        m_robeLayer =
            charactertest::Layer{{{24, 20}}, charactertest::kCyan, {Motion({Clip(0, -12, -22, 24, 20)}, 0, 0)}, {}};
    }
    void TearDown() override {
        m_window.reset();
        CharacterTest::TearDown();
    }

    // The own equipment window wearing the three head gears and the robe, drawn once.
    UIEquipWnd& Draw(DWORD startTime = 0) {
        g_gameState.SetEquipSlots(Worn(1, m_figureGear[0], 0));
        g_gameState.SetEquipSlots(Worn(2, m_figureGear[1], 8));
        g_gameState.SetEquipSlots(Worn(3, m_figureGear[2], 9));
        g_gameState.SetEquipSlots(Worn(4, m_figureRobe, 2));
        if (m_window == nullptr || startTime != m_windowStart) {
            // The window's animations count from its making.
            platform::SetMillisecondClock([startTime] { return startTime; });
            m_window = std::make_unique<UIEquipWnd>();
            platform::SetMillisecondClock([] { return kClock; });
            m_windowStart = startTime;
            m_window->SetModeWord(0);
            m_window->Create(UIEquipWnd::kWidth, UIEquipWnd::kHeight);
        }
        m_window->InvalidateAll();
        m_window->UpdateSurface(1);
        return *m_window;
    }

    // The pixel with each channel read as on or off (textures keep 5 or 6 bits).
    DWORD At(int x, int y) const {
        const CDCBitmap* surface = m_window->GetSurface();
        const DWORD pixel = surface->GetPixels()[y * surface->GetWidth() + x];
        DWORD rgb = 0;
        for (int shift : {0, 8, 16}) {
            rgb |= ((pixel >> shift) & 0xFF) >= 0x80 ? 0xFFu << shift : 0;
        }
        return rgb;
    }

    std::unique_ptr<UIEquipWnd> m_window;
    DWORD m_windowStart = 0;
};

// The figure stands on (141, 149): the body 16 x 24 above it, the head 20 higher, the
// head gears on the head: the middle (white, 12 x 2), upper (yellow, 6 x 6) and lower
// (blue, 8 x 4) layers all cover (141, 128).
TEST_F(PaperDollTest, LayersStandOnEachOtherInTheOrderOfTheScriptsPriorities) {
    const struct {
        const char* priorities;
        DWORD top;
    } cases[] = {
        {"", kBlue}, // all equal: the layers keep the order middle, upper, lower
        {"priorities = {[11] = 1, [12] = 1, [13] = 1}", kBlue},
        {"priorities = {[11] = 0, [12] = 1, [13] = 2}", kWhite},
        {"priorities = {[11] = 0, [13] = 1, [12] = 2}", kYellow},
        {"priorities = {[11] = 5, [12] = 0, [13] = 0}", kBlue},
    };
    Write();
    for (const auto& c : cases) {
        UseScript("priorities = {}\n" + std::string(c.priorities));
        Draw();
        EXPECT_EQ(At(141, 128), c.top) << c.priorities;
        EXPECT_EQ(At(135, 127), kWhite) << "each head gear is drawn: " << c.priorities;
        EXPECT_EQ(At(138, 123), kYellow) << c.priorities;
        EXPECT_EQ(At(137, 125), kBlue) << c.priorities;
        EXPECT_EQ(At(141, 120), kGreen) << "the head on the body's attach point";
        EXPECT_EQ(At(141, 140), kRed) << "the body over the robe";
        EXPECT_EQ(At(130, 130), kCyan) << "the robe behind the body";
    }
}

TEST_F(PaperDollTest, TheLowerHeadGear331ReplacesTheHairOnce) {
    m_tables.accessory[331] = "_gear_low";
    m_figureGear[0] = 331;
    m_gear[0] = charactertest::Layer{
        {{10, 10}}, charactertest::kBlue, {Motion({charactertest::NoClip(), Clip(0, -5, -10, 10, 10)}, 0, 0)}, {}};
    Write();
    Draw();
    EXPECT_EQ(At(136, 119), kBlue) << "in the head's place, on the body's attach point";
    EXPECT_EQ(At(145, 120), kBlue);
    EXPECT_EQ(At(135, 127), kWhite) << "the other head gears stay";
    EXPECT_EQ(At(138, 123), kYellow);
}

TEST_F(PaperDollTest, TheUpperHeadGears181And197AreDrawnSevenPixelsHigher) {
    for (int id : {181, 197, 12}) {
        m_tables.accessory[id] = "_gear_top";
        m_figureGear[1] = id;
        Write();
        Draw();
        const bool lifted = id != 12;
        EXPECT_EQ(At(138, 116) == kYellow, lifted) << id;
        EXPECT_EQ(At(138, 123 + (lifted ? -7 : 0)), kYellow) << id;
    }
}

TEST_F(PaperDollTest, AHeadGearWithAWholeMultipleOfTheHeadsFramesIsAnimated) {
    m_headLayer.motions = {m_headLayer.motions[0], m_headLayer.motions[0]};
    const struct {
        int gearMotions;
        int framesAgo; // whole frames of 24 x 4 ms since the window's start
        int shownMotion;
    } cases[] = {{8, 2, 2}, {8, 5, 1}, {8, 0, 0}, {3, 2, 0}, {2, 1, 0}};
    for (const auto& c : cases) {
        m_gear[1].motions.clear();
        for (int k = 0; k < c.gearMotions; ++k) {
            m_gear[1].motions.push_back(Motion({Clip(0, -3 + 10 * k, -6, 6, 6)}, 0, 0));
        }
        Write();
        Draw(kClock - static_cast<DWORD>(c.framesAgo * 24 * 4));
        EXPECT_EQ(At(139 + 10 * c.shownMotion, 124), kYellow) << c.gearMotions << " motions, " << c.framesAgo;
    }
}

TEST_F(PaperDollTest, HeadGearsUseTheRememberedHeadOffsetWhenTheHeadHasNoAttachPoint) {
    charactertest::Layer anchorless = m_headLayer;
    anchorless.motions[0].anchors.clear();
    m_headLayer = anchorless;
    Write();
    Draw();
    EXPECT_EQ(At(135, 147), kWhite) << "before any drawing the offset is (0, 0)";

    DefaultFigure();
    m_robeLayer =
        charactertest::Layer{{{24, 20}}, charactertest::kCyan, {Motion({Clip(0, -12, -22, 24, 20)}, 0, 0)}, {}};
    Write();
    Draw();
    EXPECT_EQ(SharedHeadOffset().y, -20);
    m_headLayer = anchorless;
    Write();
    Draw();
    EXPECT_EQ(At(135, 127), kWhite) << "the offset of the earlier drawing";
    EXPECT_EQ(At(141, 140), kGreen) << "the head itself sits on the anchor";
}

TEST_F(PaperDollTest, FelidHeadGearsAreShiftedByTheScriptsOffsets) {
    // The felid head lies elsewhere, so the gears stand on the remembered offset (0, 0).
    m_figureJob = 4218;
    g_gameState.m_job = 4218;
    Write();
    UseScript("function OffsetItemPos_GetOffsetForFelid(id, dir, sex) if id == 0 then return 0, 0 end "
              "return 5, -3 end");
    Draw();
    EXPECT_EQ(At(150, 144), kWhite) << "the middle gear 5 right and 3 up";
    EXPECT_NE(At(135, 147), kWhite);
    UseScript("function OffsetItemPos_GetOffsetForFelid(id, dir, sex) return 0, 0 end");
    Draw();
    EXPECT_EQ(At(135, 147), kWhite) << "without offsets";
}

TEST_F(PaperDollTest, RowsAboveTheWindowAreCut) {
    m_body = charactertest::Layer{{{16, 170}}, charactertest::kRed, {Motion({Clip(0, -8, -170, 16, 170)}, 0, -20)}, {}};
    Write();
    Draw();
    // Column 134 is the body's alone (the tab strip covers rows 17 to 33).
    for (int y : {0, 5, 16, 40, 100, 148}) {
        EXPECT_EQ(At(134, y), kRed) << y;
    }
}

TEST_F(PaperDollTest, TheDressedFigureWithItsRobeLooksAsItDid) {
    UseScript("priorities = {[11] = 0, [12] = 1, [13] = 2}");
    Write();
    UIEquipWnd& window = Draw();
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(window),
                                           TESSARAN_FIXTURE_DIR "/ui/equipment_paper_doll.png", {3, 60, false}));
}

TEST(PaperDollRules, TheListedMiddleHeadGearsStandOnTheBaseBody) {
    const struct {
        int layer, id;
        bool uses;
    } cases[] = {{2, 1582, true},  {2, 1818, true},  {2, 1741, true},
                 {2, 1583, false}, {3, 1582, false}, {4, 1656, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(UsesBaseBodyOffset(c.layer, c.id), c.uses) << c.layer << " " << c.id;
    }
}

} // namespace
