// The character renderer: layers in the order of the layer-priority table, the head on
// the body's attach point, head gear on the head by script priority, the robe's passes,
// and the quads it hands to its window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character_fixture.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "platform/win32/win_time.h"
#include "sprites/ui_resource_mgr.h"
#include "ui/framework/character_render.h"

namespace {

using charactertest::CharacterTest;
using charactertest::Clip;
using charactertest::Layer;
using charactertest::Motion;
using charactertest::NoClip;
using charactertest::Placed;

// The renderer's anchor for a 200 x 160 area: ((200 + 0) / 2, (160 + 80) / 2).
constexpr float kOriginX = 100.0f;
constexpr float kOriginY = 120.0f;

class CharacterRenderTest : public CharacterTest {
protected:
    CCharacterRender Figure(int action = 0, int motion = 0) {
        CCharacterRender figure(200, 160);
        figure.m_job = kJob;
        figure.m_sex = kSex;
        figure.m_head = kHead;
        figure.m_action = action;
        figure.m_motion = motion;
        figure.m_accessory1 = kAccessory1;
        figure.m_accessory2 = kAccessory2;
        figure.m_accessory3 = kAccessory3;
        return figure;
    }

    // The layers of a composition, named by their picture's width, with their places.
    struct Named {
        std::string name;
        Placed place;
        const CRenderPrim* prim;
    };
    std::vector<Named> Layers(CCharacterRender& figure) {
        std::vector<Named> named;
        for (const CRenderPrim* prim : figure.Compose()) {
            const Placed place = charactertest::Place(prim, kOriginX, kOriginY, FigureScale());
            const int width = static_cast<int>(std::lround(place.width));
            const char* name = width == 16   ? "body"
                               : width == 10 ? "head"
                               : width == 8  ? "low"
                               : width == 6  ? "top"
                               : width == 12 ? "mid"
                               : width == 14 ? "robe"
                                             : "?";
            named.push_back({name, place, prim});
        }
        return named;
    }
    static std::string Names(const std::vector<Named>& layers) {
        std::string names;
        for (const Named& layer : layers) {
            names += (names.empty() ? "" : " ") + layer.name;
        }
        return names;
    }
    static const Named* Find(const std::vector<Named>& layers, const std::string& name) {
        for (const Named& layer : layers) {
            if (layer.name == name) {
                return &layer;
            }
        }
        return nullptr;
    }
    void Priorities(const std::string& table) { UseScript("priorities = " + table); }
};

TEST_F(CharacterRenderTest, BodyAndHeadFollowTheTableAndTheHeadSitsOnTheBodysAttachPoint) {
    Write();
    Priorities("{}"); // no head gear
    CCharacterRender figure = Figure();
    const auto layers = Layers(figure);
    ASSERT_EQ(Names(layers), "body head");
    EXPECT_NEAR(layers[0].place.left, -8.0f, 0.01f);
    EXPECT_NEAR(layers[0].place.top, -24.0f, 0.01f);
    EXPECT_NEAR(layers[0].place.height, 24.0f, 0.01f);
    // The head's attach point (its bottom centre) on the body's (0, -20).
    EXPECT_NEAR(layers[1].place.left, -5.0f, 0.01f);
    EXPECT_NEAR(layers[1].place.top, -30.0f, 0.01f);
    EXPECT_EQ(figure.GetLastHeadOffsetX(), 0);
    EXPECT_EQ(figure.GetLastHeadOffsetY(), -20);
    EXPECT_EQ(figure.m_bodyDrawnKind, 257);
    for (const auto& layer : layers) {
        EXPECT_EQ(layer.prim->primitiveType, 5);
        EXPECT_EQ(layer.prim->flag, 6);
        EXPECT_NE(layer.prim->texture, nullptr);
    }
}

TEST_F(CharacterRenderTest, HeadGearFollowsTheHeadAndComesLastInScriptPriorityOrder) {
    Write();
    Priorities("{[11] = 5, [12] = 1, [13] = 3}");
    CCharacterRender figure = Figure();
    const auto layers = Layers(figure);
    ASSERT_EQ(Names(layers), "body head top mid low");
    // Each on the head's attach point, which the head moved by (0, -20).
    EXPECT_NEAR(Find(layers, "low")->place.top, -24.0f, 0.01f);
    EXPECT_NEAR(Find(layers, "top")->place.top, -26.0f, 0.01f);
    EXPECT_NEAR(Find(layers, "mid")->place.left, -6.0f, 0.01f);
    // Later priorities are drawn nearer: each one step above the deepest of them.
    const float top0 = layers[2].prim->vertices[0].rhw;
    const float top1 = layers[3].prim->vertices[0].rhw;
    const float top2 = layers[4].prim->vertices[0].rhw;
    EXPECT_NEAR(top1 - top0, 0.000001f, 1e-8f);
    EXPECT_NEAR(top2 - top1, 0.000001f, 1e-8f);

    // A priority of -1 (or no answer) drops the layer; equal priorities keep the first met.
    Priorities("{[11] = 2, [12] = 2, [13] = -1}");
    CCharacterRender again = Figure();
    EXPECT_EQ(Names(Layers(again)), "body head top") << "the upper gear is met before the lower";
}

TEST_F(CharacterRenderTest, GearWithAWholeMultipleOfTheHeadsFramesShowsItsShareOfTheFrame) {
    // Body and head have 2 frames; the middle gear 6, each a picture of its own width.
    m_body.motions = {m_body.motions[0], m_body.motions[0]};
    m_headLayer.motions = {m_headLayer.motions[0], m_headLayer.motions[0]};
    m_gear[2].images = {{12, 2}, {13, 2}, {14, 2}, {15, 2}, {17, 2}, {18, 2}};
    m_gear[2].motions.clear();
    const int widths[6] = {12, 13, 14, 15, 17, 18};
    for (int i = 0; i < 6; ++i) {
        m_gear[2].motions.push_back(Motion({Clip(i, -6, -2, widths[i], 2)}, 0, 0));
    }
    Write();
    Priorities("{[13] = 1}");
    auto widthAt = [&](DWORD now) {
        platform::SetMillisecondClock([now] { return now; });
        CCharacterRender figure = Figure(0, 1);
        const auto prims = figure.Compose();
        EXPECT_EQ(prims.size(), 3u);
        return static_cast<int>(
            std::lround(charactertest::Place(prims.back(), kOriginX, kOriginY, FigureScale()).width));
    };
    EXPECT_EQ(widthAt(kClock), 15) << "frame 3 x 1";
    EXPECT_EQ(widthAt(kClock + 96), 17) << "then one step per 96 ms within its share";
    EXPECT_EQ(widthAt(kClock + 192), 18);
    EXPECT_EQ(widthAt(kClock + 288), 15);
}

TEST_F(CharacterRenderTest, AnEmptyHeadClipDropsTheGearDrawnAfterItButNotBefore) {
    m_headLayer.byAction[1] = {Motion({NoClip(), NoClip()}, 0, 0)};
    Write();
    Priorities("{[11] = 1, [12] = 2, [13] = 3}");
    // The table draws the body, the head, then the gear.
    CCharacterRender figure = Figure(1);
    EXPECT_EQ(Names(Layers(figure)), "body") << "every gear comes after the missing head";
    CCharacterRender shown = Figure(0);
    EXPECT_EQ(Names(Layers(shown)), "body head low top mid");

    // Layer 2 (drawn as the middle gear) first in the table, then the head.
    m_imfPriorities = {2, 0, 1, 3, 4};
    Write();
    CCharacterRender early = Figure(1);
    EXPECT_EQ(Names(Layers(early)), "mid") << "the gear before the missing head stays";
    CCharacterRender all = Figure(0);
    EXPECT_EQ(Names(Layers(all)), "head low top mid");
}

TEST_F(CharacterRenderTest, LiftedGearTakesTheBaseJobsBodyAttachPointInItsActions) {
    // Job 13's base job is 7; its body holds the attach point 10 higher.
    Layer baseBody = m_body;
    baseBody.motions = {Motion({Clip(0, -8, -24, 16, 24)}, 0, -30)};
    m_tables.accessory[1582] = "_lifted";
    m_tables.jobSprite[13] = "mounted";
    m_tables.jobSprite[7] = "base";
    Write();
    WriteBody(7, baseBody);
    CUIResourceMgr& paths = *CUIResourceMgr::GetInstance();
    WriteLayer(paths.GetBodyPath2(0, 13, kSex, 0, 0), paths.GetBodyPath2(1, 13, kSex, 0, 0), m_body);
    WriteLayer(paths.GetAccessoryPath(0, 13, kSex, kHead, 1582), paths.GetAccessoryPath(1, 13, kSex, kHead, 1582),
               m_gear[2]);
    Priorities("{[1582] = 1}");
    const struct {
        int action;
        float top;
    } cases[] = {
        {0, -2.0f - 30.0f},  {23, -2.0f - 30.0f}, {64, -2.0f - 30.0f}, // lifted: base body -30, head 0
        {24, -2.0f - 20.0f}, {63, -2.0f - 20.0f}, {65, -2.0f - 20.0f}, // the head's own offset
    };
    for (const auto& c : cases) {
        CCharacterRender figure = Figure(c.action);
        figure.m_job = 13;
        figure.m_accessory1 = 0;
        figure.m_accessory2 = 0;
        figure.m_accessory3 = 1582;
        const auto layers = Layers(figure);
        const Named* gear = Find(layers, "mid");
        ASSERT_NE(gear, nullptr) << c.action;
        EXPECT_NEAR(gear->place.top, c.top, 0.01f) << "action " << c.action;
    }
}

TEST_F(CharacterRenderTest, TheRobeShowsFromTheSecondCompositionAndKeepsOutOfActions64To71) {
    Write();
    Priorities("{}");
    UseScript("robeOnTop = false");
    CCharacterRender figure = Figure();
    figure.SetRobe(kRobe);
    EXPECT_EQ(Names(Layers(figure)), "body head") << "behind the body: no body drawn yet";
    EXPECT_EQ(Names(Layers(figure)), "robe body head");

    UseScript("robeOnTop = true");
    EXPECT_EQ(Names(Layers(figure)), "body robe head") << "in front: right after the body";

    for (int action : {64, 71}) {
        figure.m_action = action;
        EXPECT_EQ(Names(Layers(figure)), "body head") << action;
    }
    // Actions 58 to 61 lift the robe's depth.
    figure.m_action = 57;
    const auto plain = Layers(figure);
    figure.m_action = 58;
    const auto lifted = Layers(figure);
    ASSERT_EQ(Names(lifted), "body robe head");
    EXPECT_NEAR(lifted[1].prim->vertices[0].rhw - plain[1].prim->vertices[0].rhw, 0.0000065f, 1e-8f);
}

TEST_F(CharacterRenderTest, EveryCompositionStartsFromItsOwnHeadOffset) {
    Write();
    Priorities("{[13] = 1}");
    CCharacterRender figure = Figure();
    Layers(figure);
    ASSERT_EQ(figure.GetLastHeadOffsetY(), -20);
    // A body without an attach point: the head and the gear take no offset at all,
    // whatever the last composition left.
    m_body.motions = {[] {
        CActWriterMotion motion = Motion({Clip(0, -8, -24, 16, 24)}, 0, 0);
        motion.anchors.clear();
        return motion;
    }()};
    Write();
    const auto layers = Layers(figure);
    EXPECT_EQ(figure.GetLastHeadOffsetY(), 0);
    ASSERT_NE(Find(layers, "mid"), nullptr);
    EXPECT_NEAR(Find(layers, "mid")->place.top, -2.0f, 0.01f);
}

TEST_F(CharacterRenderTest, RotatedClipsTurnAboutTheirCentreAndNegativeAnglesStayUpright) {
    for (int angle : {-30, 90}) {
        m_body.motions = {Motion({Clip(0, -8, -24, 16, 24)}, 0, -20)};
        m_body.motions[0].clips[0].clip.angle = angle;
        Write();
        Priorities("{}");
        CCharacterRender figure = Figure();
        const auto prims = figure.Compose();
        ASSERT_FALSE(prims.empty());
        const CScreenVertex* v = prims.front()->vertices;
        if (angle < 0) {
            EXPECT_FLOAT_EQ(v[0].y, v[1].y) << "the top edge stays level";
            EXPECT_FLOAT_EQ(v[0].x, v[2].x);
        } else {
            // A quarter turn: the top-left corner goes to the top-right.
            EXPECT_GT(v[0].x, v[3].x);
            EXPECT_NEAR(v[0].x + v[3].x, v[1].x + v[2].x, 0.01f) << "about the same centre";
        }
    }
}

TEST_F(CharacterRenderTest, MissingFilesAndFramesPastTheActionDropTheirLayerOnly) {
    Write();
    Priorities("{[11] = 1, [12] = 2, [13] = 3}");
    CCharacterRender pastFrames = Figure(0, 3);
    EXPECT_TRUE(pastFrames.Compose().empty()) << "one frame per action";
    CCharacterRender pastActions = Figure(80);
    EXPECT_TRUE(pastActions.Compose().empty());
    CCharacterRender noGear = Figure();
    noGear.m_accessory2 = 99; // no files
    EXPECT_EQ(Names(Layers(noGear)), "body head low mid");
}

} // namespace
