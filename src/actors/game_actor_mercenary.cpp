// Mercenary figures: the thirty mercenary jobs drawn as human figures assembled from
// the body, a head, a weapon with its glow, headgear and, for the tenth of each group,
// extra accessories, each part placed by the attach points of its motion.
#include <algorithm>
#include <cstdio>
#include <string>

#include "actors/game_actor.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"

namespace {

constexpr int kFirstMercenary = 6017;
constexpr int kMercenaryCount = 30;
// Part 0 is the body, 1 the head, 2 the weapon, 3 its glow, 4 the headgear and 5 to 7 the extras.
// DrawMercenary draws them in this order.
constexpr int kPartCount = 8;

// Headgear of jobs 6017 to 6046, under the accessory folder.
const char* const kHeadgear[kMercenaryCount] = {
    "\xBF\xA9\\\xBF\xA9_\xC5\xD0\xB8\xF0\xC0\xDA",                         // 여\여_털모자
    "\xBF\xA9\\\xBF\xA9_\xB0\xF1\xB5\xE7\xC7\xEC\xB5\xE5\xB1\xE2\xBE\xEE", // 여\여_골든헤드기어
    "\xBF\xA9\\\xBF\xA9_\xB4\xEB\xC7\xFC\xB1\xDD\xB9\xE6\xBF\xEF",         // 여\여_대형금방울
    "\xBF\xA9\\\xBF\xA9_\xBF\xA4\xB8\xAE\xBD\xBA\xB8\xF0\xC0\xDA",         // 여\여_엘리스모자
    "\xBF\xA9\\\xBF\xA9_\xB0\xA1\xBA\xCE\xC5\xB0\xB0\xA1\xB8\xE9",         // 여\여_가부키가면
    "\xBF\xA9\\\xBF\xA9_\xBF\xA9\xBF\xD5\xC0\xC7\xC5\xF5\xB1\xB8",         // 여\여_여왕의투구
    "\xBF\xA9\\\xBF\xA9_\xB0\xA1\xB8\xE9\xB1\xAB\xB9\xB0\xB0\xA1\xB8\xE9", // 여\여_가면괴물가면
    "\xBF\xA9\\\xBF\xA9_\xBD\xC7\xB9\xF6\xC6\xBC\xBE\xC6\xB6\xF3",         // 여\여_실버티아라
    "\xBF\xA9\\\xBF\xA9_\xB0\xED\xBE\xE7\xC0\xCC\xB8\xF0\xC0\xDA",         // 여\여_고양이모자
    "\xBF\xA9\\\xBF\xA9_\xBF\xB9\xBB\xDB\xB8\xAE\xBA\xBB",                 // 여\여_예쁜리본
    "\xB3\xB2\\\xB3\xB2_\xB0\xA3\xC8\xA3\xB8\xF0",                         // 남\남_간호모
    "\xB3\xB2\\\xB3\xB2_\xB0\xCB\xC0\xBA\xB4\xAB\xB0\xA1\xB8\xAE\xB0\xB3", // 남\남_검은눈가리개
    "\xB3\xB2\\\xB3\xB2_\xB0\xED\xBA\xED\xB8\xB0\xB0\xA1\xB8\xE9"
    "4\xC8\xA3",                                                                   // 남\남_고블린가면4호
    "\xB3\xB2\\\xB3\xB2_\xBE\xE7\xB8\xF0\xC0\xDA",                                 // 남\남_양모자
    "\xB3\xB2\\\xB3\xB2_\xB1\xCD\xC2\xFA\xC0\xBA\xB3\xCA\xB1\xB8\xB8\xAE",         // 남\남_귀찮은너구리
    "\xB3\xB2\\\xB3\xB2_\xB5\xB7\xC0\xD2\xC0\xBA\xC0\xDA\xC0\xC7\xB8\xB6\xC0\xBD", // 남\남_돈잃은자의마음
    "\xB3\xB2\\\xB3\xB2_\xB8\xB6\xB8\xAE\xBF\xC0\xB3\xDD\xB8\xF0\xC0\xDA",         // 남\남_마리오넷모자
    "\xB3\xB2\\\xB3\xB2_\xB6\xF3\xC0\xCC\xBF\xC2\xB8\xB6\xBD\xBA\xC5\xA9",         // 남\남_라이온마스크
    "\xB3\xB2\\\xB3\xB2_\xC5\xAC\xB7\xCE\xBD\xBA\xC7\xEF\xB8\xE4",                 // 남\남_클로스헬멧
    "\xB3\xB2\\\xB3\xB2_\xBB\xD4\xB4\xEB\xC0\xE5\xC0\xC7\xBB\xD4",                 // 남\남_뿔대장의뿔
    "\xB3\xB2\\\xB3\xB2_\xB9\xDD\xC3\xA2\xB0\xED",                                 // 남\남_반창고
    "\xB3\xB2\\\xB3\xB2_\xBA\xD0\xB3\xEB\xC0\xD4",                                 // 남\남_분노입
    "\xB3\xB2\\\xB3\xB2_\xC4\xDA\xB3\xA2\xB8\xAE\xB8\xF0\xC0\xDA",                 // 남\남_코끼리모자
    "\xB3\xB2\\\xB3\xB2_\xBE\xDF\xB1\xB8\xB8\xF0\xC0\xDA",                         // 남\남_야구모자
    "\xB3\xB2\\\xB3\xB2_\xC0\xE5\xB7\xCA\xB0\xC7",                                 // 남\남_장례건
    "\xB3\xB2\\\xB3\xB2_\xBA\xCE\xBF\xEB",                                         // 남\남_부용
    "\xB3\xB2\\\xB3\xB2_\xC5\xB8\xC0\xCC\xB0\xC5\xB8\xB6\xBD\xBA\xC5\xA9",         // 남\남_타이거마스크
    "\xB3\xB2\\\xB3\xB2_\xC3\xCA\xBD\xC2\xB4\xDE\xC5\xF5\xB1\xB8",                 // 남\남_초승달투구
    "\xB3\xB2\\\xB3\xB2_\xB3\xAF\xB0\xB3\xB9\xE6\xBF\xEF\xB8\xF0\xC0\xDA",         // 남\남_날개방울모자
    "\xB3\xB2\\\xB3\xB2_\xC5\xC2\xBE\xE7\xBD\xC5\xC0\xC7\xB8\xF0\xC0\xDA",         // 남\남_태양신의모자
};

// Parts 5 to 7 of the tenth archer, lancer and swordsman (null: none).
const char* const kExtras[3][3] = {
    {"\xBF\xA9\\\xBF\xA9_\xB2\xC9\xC0\xD9" /* 여\여_꽃잎 */,
     "\xBF\xA9\\\xBF\xA9_\xBF\xE4\xC1\xA4\xC0\xC7\xB1\xCD" /* 여\여_요정의귀 */,
     "\xBF\xA9\\\xBF\xA9_\xB9\xCC\xBD\xBA\xC6\xBD\xB7\xCE\xC1\xEE" /* 여\여_미스틱로즈 */},
    {"\xB3\xB2\\\xB3\xB2_\xC5\xE4\xBD\xBA\xC6\xAE" /* 남\남_토스트 */,
     "\xB3\xB2\\\xB3\xB2_\xBF\xE4\xC1\xA4\xC0\xC7\xB1\xCD" /* 남\남_요정의귀 */, "\xB3\xB2\\\xB3\xB2_\xC5\xB8\xC5\xB0\xBF\xEC\xBD\xBA\xB4\xAB\xB0\xA1\xB8\xAE\xB0\xB3" /* 남\남_타키우스눈가리개 */},
    {nullptr, "\xB3\xB2\\\xB3\xB2_\xBF\xE4\xC1\xA4\xC0\xC7\xB1\xCD" /* 남\남_요정의귀 */,
     "\xB3\xB2\\\xB3\xB2_\xBB\xE7\xC0\xCC\xC5\xAC\xB7\xD3\xBD\xBA\xBE\xC6\xC0\xCC" /* 남\남_사이클롭스아이 */},
};

const char* const kFemaleHead =
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xD3\xB8\xAE\xC5\xEB\\\xBF\xA9\\%d_\xBF\xA9" /* 인간족\머리통\여\%d_여 */;
const char* const kMaleHead =
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xD3\xB8\xAE\xC5\xEB\\\xB3\xB2\\%d_\xB3\xB2" /* 인간족\머리통\남\%d_남 */;
// Indexed by group of ten jobs: 6017 to 6026, 6027 to 6036 and 6037 to 6046. kGlows and kExtras
// use the same order.
const char* const kWeapons[3] = {
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xBF\xEB\xBA\xB4\\\xC8\xB0\xBF\xEB\xBA\xB4_\xC8\xB0" /* 인간족\용병\활용병_활 */,
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xBF\xEB\xBA\xB4\\\xC3\xA2\xBF\xEB\xBA\xB4_\xC3\xA2" /* 인간족\용병\창용병_창 */,
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xBF\xEB\xBA\xB4\\\xB0\xCB\xBF\xEB\xBA\xB4_\xB0\xCB" /* 인간족\용병\검용병_검 */};
// The first group has no glow; PartName turns the null into an empty name, and the part is
// skipped.
const char* const kGlows[3] = {nullptr,
                               "\xC0\xCE\xB0\xA3\xC1\xB7\\\xBF\xEB\xBA\xB4\\\xC3\xA2\xBF\xEB\xBA\xB4_\xC3\xA2_"
                               "\xB0\xCB\xB1\xA4" /* 인간족\용병\창용병_창_검광 */,
                               "\xC0\xCE\xB0\xA3\xC1\xB7\\\xBF\xEB\xBA\xB4\\\xB0\xCB\xBF\xEB\xBA\xB4_\xB0\xCB_"
                               "\xB0\xCB\xB1\xA4" /* 인간족\용병\검용병_검_검광 */};
const char* const kAccessoryFolder = "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE\\" /* 악세사리\ */;

// Starts at zero, which leaves a part unshifted when no attach points match.
struct Offset {
    int x = 0;
    int y = 0;
};

// The file base (without extension) of a part of a job; empty when the job has none.
std::string PartName(int job, int part) {
    // Relies on the range checks of GetMercenaryPartName, since job and part index the tables
    // directly. Job 6036 has index 19: group 1, and as 19 % 10 is 9 it is the tenth of its group
    // and gets the extras.
    const int index = job - kFirstMercenary;
    const int group = index / 10;
    char buffer[128] = {};
    switch (part) {
    // Spreads the jobs over head numbers 1 to 23: 6017 % 23 is 14 and gives head 15, while 6026
    // wraps round to head 1.
    case 1: std::snprintf(buffer, sizeof buffer, group == 0 ? kFemaleHead : kMaleHead, job % 23 + 1); return buffer;
    case 2: return kWeapons[group];
    case 3: return kGlows[group] != nullptr ? kGlows[group] : "";
    case 4: return std::string(kAccessoryFolder) + kHeadgear[index];
    default: {
        // A null entry counts as no part, so job 6046 lacks part 5 but has parts 6 and 7.
        if (index % 10 != 9 || kExtras[group][part - 5] == nullptr) {
            return "";
        }
        return std::string(kAccessoryFolder) + kExtras[group][part - 5];
    }
    }
}

// The difference of two motions' first attach points when they are of the same kind.
bool AnchorDelta(const CActMotion& from, const CActMotion& to, Offset& delta) {
    // On failure delta is left untouched; DrawMercenary relies on that to keep the head's offset
    // at zero.
    if (from.anchors.empty() || to.anchors.empty() || from.anchors[0].attribute != to.anchors[0].attribute) {
        return false;
    }
    // From minus to is the shift that lays the second motion's point on the first's: a body point
    // at 10 and a head point at 4 move the head by 6.
    delta.x = from.anchors[0].x - to.anchors[0].x;
    delta.y = from.anchors[0].y - to.anchors[0].y;
    return true;
}

} // namespace

bool IsMercenaryFigureJob(int job) { return job >= kFirstMercenary && job < kFirstMercenary + kMercenaryCount; }

// Part 0 has no name here, because the body comes from the actor's own resources.
std::string GetMercenaryPartName(int job, int part) {
    if (!IsMercenaryFigureJob(job) || part < 1 || part >= kPartCount) {
        return "";
    }
    return PartName(job, part);
}

// Projects the actor's position once, then places and draws each part around that point. Later
// parts use the motions of earlier ones, so the body must come before the head and the head before
// the accessories.
void CGameActor::DrawMercenary(const C3dMatrix& view, int job) {
    if (g_renderer == nullptr || !IsMercenaryFigureJob(job)) {
        return;
    }
    const CSpriteCamera camera = GetSpriteCamera();
    float sx = 0.0f;
    float sy = 0.0f;
    const float rhw = g_renderer->ProjectPoint(m_pos, view, &sx, &sy);
    const C3dVector viewPos = view.TransformPoint(m_pos);
    const float scale = g_renderer->ScaleByFocal(rhw);
    // Without a reference scale the plain scale is taken, which avoids a division by zero.
    m_screenScale = camera.refScale != 0.0f ? scale / camera.refScale : scale;
    const float shift = camera.xScale * static_cast<float>(m_xOffset) * m_scale * m_screenScale;
    // Actions below 8 hold their first frame for every part; from 8 on the parts follow the
    // current frame.
    const int motionIndex = m_curAction < 8 ? 0 : m_curFrame;

    const CActMotion* bodyMotion = nullptr;
    const CActMotion* headMotion = nullptr;
    Offset headOffset;
    Offset lastAccessory;
    for (int part = 0; part < kPartCount; ++part) {
        const CActRes* act = m_actRes;
        const CSprRes* spr = m_sprRes;
        if (part > 0) {
            const std::string name = GetMercenaryPartName(job, part);
            if (name.empty()) {
                continue;
            }
            act = CResMgr::GetInstance().GetAs<CActRes>((name + ".act").c_str());
            spr = CResMgr::GetInstance().GetAs<CSprRes>((name + ".spr").c_str());
        }
        // A part whose files can't be loaded is left out and the rest is still drawn. If the head
        // is missing, headMotion stays null and the accessories get no offset.
        if (act == nullptr || spr == nullptr) {
            continue;
        }
        const CActMotion* motion = act->GetMotion(m_curAction, motionIndex);
        Offset offset;
        if (part == 0) {
            bodyMotion = motion;
        } else if (part == 1) {
            headMotion = motion;
            if (bodyMotion != nullptr) {
                // The result can be ignored: with no matching points headOffset stays zero and the
                // head sits at the body's origin.
                AnchorDelta(*bodyMotion, *motion, headOffset);
            }
            offset = headOffset;
        } else if (part >= 4) {
            Offset delta;
            // An accessory without a matching point takes over the shift of the accessory before
            // it. With a head offset of (2, -5) and a delta of (1, -3) it is drawn at (3, -8).
            if (headMotion != nullptr && AnchorDelta(*headMotion, *motion, delta)) {
                lastAccessory = delta;
            }
            offset = Offset{headOffset.x + lastAccessory.x, headOffset.y + lastAccessory.y};
        }

        CScreenBox box;
        box.Reset(camera.width, camera.height, rhw);
        const DWORD* palette = spr->m_palette;
        // The custom palette applies to each part, not just the body; if it can't be loaded, the
        // sprite's own palette stays in use.
        if (m_useCustomPalette != 0) {
            if (const auto* custom = CResMgr::GetInstance().GetAs<CPaletteRes>(m_paletteName.c_str())) {
                palette = custom->m_palette;
            }
        }
        bool drawn = false;
        // Takes the smaller of the stated and the stored clip count, so the loop can't run past
        // the clips that exist.
        const int clips = std::min<int>(motion->clipCount, static_cast<int>(motion->clips.size()));
        for (int i = 0; i < clips; ++i) {
            CSpriteQuad quad;
            if (!CalcClipQuad(i, scale, motion->GetClip(i), sx, sy, viewPos, shift, *spr, quad, nullptr, offset.x,
                              offset.y)) {
                continue;
            }
            drawn = true;
            int renderFlag = (quad.color >> 24) < 0xFF ? RF_TRANSLUCENT : RF_LAYER;
            if (part >= 4) {
                // Accessories are drawn as translucent even when fully opaque, and are raised in
                // depth step by step: 1e-4 for part 4, 1.4e-4 for part 5, up to 2.2e-4 for part 7.
                // Equal depths would leave their order against each other open. Both ends get the
                // same raise, so the quad's slant is kept.
                renderFlag = RF_TRANSLUCENT;
                const float raise = static_cast<float>(part - 4) * 4e-5f + 1e-4f;
                quad.bottomDepth += raise;
                quad.topDepth += raise;
            }
            if (m_collectBounds != 0) {
                box.Union(quad);
            }
            // Body and head alone pulse, and the copy is drawn before the quad itself.
            if (part <= 1 && (m_effectFlags & EF_PULSE) != 0) {
                DrawPulseCopy(quad, palette);
            }
            DrawSpriteQuad(quad, palette, renderFlag);
        }
        // Done per part, so each drawn part adds its own picking box. A part with no drawn clip
        // still sets the screen position, which keeps it current when nothing is visible.
        if (drawn) {
            AddPickingInfo(box, sx, sy);
        } else {
            SetScreenPos(sx, sy);
        }
    }
    // Set even if no clip was drawn; just the early return at the top leaves it alone.
    m_wasRendered = 1;
}
