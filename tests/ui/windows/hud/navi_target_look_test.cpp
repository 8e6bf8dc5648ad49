// The navigation window's look of a chosen character: the layered figure of the equipment
// window built from the nine look values of its navigation record, from sprite files our
// writers made at the paths the sprite-path builder gives.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/dc_bitmap.h"
#include "state/game_state.h"
#include "ui/framework/character_fixture.h"
#include "ui/windows/general/paper_doll.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/hud/navi_object.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"

namespace {

using charactertest::CharacterTest;

constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kGreen = 0x00FF00;
constexpr DWORD kBlue = 0x0000FF;
constexpr DWORD kYellow = 0xFFFF00;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kCyan = 0x00FFFF;
constexpr int kLookJob = 1;
// The look's box on the search page.
constexpr int kBoxX = 147;
constexpr int kBoxY = 45;
constexpr int kBoxSide = 116;

class NaviTargetLookTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        m_figureJob = kLookJob;
        // A robe wider than the body, so that it shows beside it.
        m_robeLayer = charactertest::Layer{{{24, 20}},
                                           charactertest::kCyan,
                                           {charactertest::Motion({charactertest::Clip(0, -12, -22, 24, 20)}, 0, 0)},
                                           {}};
        Write();
        g_naviMgr.Reset(true);
        g_naviMgr.windowFlag = false;
        g_naviMgr.windowPage = 0;
    }
    void TearDown() override {
        g_naviMgr.Reset(true);
        m_window.reset();
        CharacterTest::TearDown();
    }

    // The window's pixels for a character of these looks (none: nothing chosen).
    std::vector<DWORD> Draw(const int* look) {
        CNavi_ObjectList map(0, "gamma", "Gamma Hall", 40, 40, 1);
        CNavi_Object smith(100, 50, "Smith", "smith", 25, 25, &map);
        if (look != nullptr) {
            smith.SetPickValues(look);
            g_naviMgr.selected = SNaviSearchResult(2, &smith, 25, 25, "Smith");
        }
        if (m_window == nullptr) {
            m_window = std::make_unique<UINavigationV4Wnd>();
            m_window->Create(UINavigationV4Wnd::kFullWidth, UINavigationV4Wnd::kFullHeight);
        }
        m_window->InvalidateAll();
        m_window->UpdateSurface(1);
        g_naviMgr.selected = SNaviSearchResult();
        std::vector<DWORD> pixels;
        const CDCBitmap* surface = m_window->GetSurface();
        if (surface == nullptr) {
            ADD_FAILURE() << "no surface";
            return pixels;
        }
        m_width = surface->GetWidth();
        pixels.assign(surface->GetPixels(), surface->GetPixels() + surface->GetWidth() * surface->GetHeight());
        return pixels;
    }

    // A pixel with each channel read as on or off (textures keep 5 or 6 bits).
    static DWORD Colour(DWORD pixel) {
        DWORD rgb = 0;
        for (int shift : {0, 8, 16}) {
            rgb |= ((pixel >> shift) & 0xFF) >= 0x80 ? 0xFFu << shift : 0;
        }
        return rgb;
    }

    // The colours of the pixels that differ from `plain`, inside the look's box and
    // elsewhere.
    void Changed(const std::vector<DWORD>& plain, const std::vector<DWORD>& drawn, std::set<DWORD>& inside,
                 std::set<DWORD>& outside) const {
        ASSERT_EQ(plain.size(), drawn.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if ((drawn[i] & 0xFFFFFF) == (plain[i] & 0xFFFFFF)) {
                continue;
            }
            const int x = static_cast<int>(i) % m_width;
            const int y = static_cast<int>(i) / m_width;
            const bool inBox = x >= kBoxX && x < kBoxX + kBoxSide && y >= kBoxY && y < kBoxY + kBoxSide;
            (inBox ? inside : outside).insert(Colour(drawn[i]));
        }
    }

    int m_width = 0;
    std::unique_ptr<UINavigationV4Wnd> m_window;
};

TEST_F(NaviTargetLookTest, ACharacterIsDrawnAsTheLayeredFigureOfItsLook) {
    struct Case {
        const char* what;
        int look[CNavi_Object::kPickValueCount];
        std::set<DWORD> shown;
        std::set<DWORD> hidden;
    };
    // Look values: job, sex, body palette, head, head palette, top, middle, lower gear, garment.
    const Case cases[] = {
        {"every layer",
         {kLookJob, kSex, 0, kHead, 0, kAccessory2, kAccessory3, kAccessory1, kRobe},
         {kRed, kGreen, kBlue, kYellow, kWhite, kCyan},
         {}},
        {"no garment, no top gear",
         {kLookJob, kSex, 0, kHead, 0, 0, kAccessory3, kAccessory1, 0},
         {kRed, kGreen, kBlue, kWhite},
         {kYellow, kCyan}},
        {"job 0 has no figure",
         {0, kSex, 0, kHead, 0, kAccessory2, kAccessory3, kAccessory1, kRobe},
         {},
         {kRed, kGreen, kBlue, kYellow, kCyan}},
    };
    const std::vector<DWORD> plain = Draw(nullptr);
    for (const Case& c : cases) {
        std::set<DWORD> inside;
        std::set<DWORD> outside;
        Changed(plain, Draw(c.look), inside, outside);
        for (DWORD colour : c.shown) {
            EXPECT_EQ(inside.count(colour), 1u) << c.what << ": " << std::hex << colour;
        }
        for (DWORD colour : c.hidden) {
            EXPECT_EQ(inside.count(colour), 0u) << c.what << ": " << std::hex << colour;
        }
        EXPECT_TRUE(outside.empty()) << c.what << ": the figure stays in its box";
    }
}

TEST_F(NaviTargetLookTest, TheLookValuesNameTheFiguresLayersAndPalettes) {
    const int look[CNavi_Object::kPickValueCount] = {kLookJob,    kSex,        2,           kHead, 3,
                                                     kAccessory2, kAccessory3, kAccessory1, kRobe};
    const SPaperDollView view = UINavigationV4Wnd::MakeTargetLookView(look);
    int head = kHead;
    EXPECT_EQ(view.actionPaths[SPaperDollView::kBody], g_gameState.GetResPathG(0, kLookJob, kSex, 0));
    EXPECT_EQ(view.actionPaths[SPaperDollView::kHead], g_gameState.GetResPathD(0, kLookJob, kSex, head));
    // The record lists the top gear first; the figure's gear layers are middle, top, lower.
    EXPECT_EQ(view.gearIds[0], kAccessory3);
    EXPECT_EQ(view.gearIds[1], kAccessory2);
    EXPECT_EQ(view.gearIds[2], kAccessory1);
    head = kHead;
    EXPECT_EQ(view.spritePaths[SPaperDollView::kUpperGear],
              g_gameState.GetResPathA(1, kLookJob, kSex, head, kAccessory2));
    EXPECT_EQ(view.bodyPalette, 2);
    EXPECT_EQ(view.bodyPalettePath, g_gameState.GetResPathB(kLookJob, kSex, 2, 0, 0));
    EXPECT_EQ(view.headPalettePath, g_gameState.GetResPathE(kHead, kLookJob, kSex, 3));
    const int plain[CNavi_Object::kPickValueCount] = {kLookJob, kSex, 0, kHead, 0, 0, 0, 0, 0};
    const SPaperDollView bare = UINavigationV4Wnd::MakeTargetLookView(plain);
    EXPECT_TRUE(bare.bodyPalettePath.empty());
    EXPECT_TRUE(bare.actionPaths[SPaperDollView::kMiddleGear].empty());
}

} // namespace
