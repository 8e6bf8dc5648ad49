// Sprite routines: a sprite animation shown as an effect primitive at the owner, at a
// fixed point or sinking around it, and the sparkle sprites drawn between the owner and
// its target. The sprite burst picks its sprite and look by kind from one table.
#include <array>
#include <cstdint>
#include <cstdlib>

#include "effects/particles/effect_camera.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/band_layers.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "world/view.h"

// "몬스터\", the folder of the monster sprites (code page 949).
#define FX_MONSTER_DIR "\xB8\xF3\xBD\xBA\xC5\xCD\\"

namespace {

constexpr std::uint32_t kActionColours = 0x200;
constexpr int kActRange = 16;
// Marks a row that leaves the render flags alone. Zero could not serve, since it would be a valid
// set of flags.
constexpr int kKeepFlags = -1;
constexpr int kBurstLateKind = 30;
// The tick on which kBurstLateKind launches; the other kinds launch on tick 0.
constexpr int kBurstLateFrame = 30;

// How a kind chooses its action.
enum class Act : std::uint8_t {
    // Unlike Fixed with action 0, this skips SetActIndex altogether, so the row's actRange has no
    // effect either.
    None,    // no call: the action stays 0
    Fixed,   // a
    Facing,  // by the quadrant of the facing angle
    CoinOne, // rand() % 2 == 1: a, else b
    Even,    // rand() even: a, else b
    Drawn8,  // a + rand() % 8
};

// Says where the row's wave is played. With None the wave is not played, even if one is given.
enum class Heard : std::uint8_t { None, AtOwner, AtListener };

// One kind of the sprite burst: what differs from the launch's defaults.
struct BurstKind {
    // The key for FindBurstKind, which stops at the first match, so a kind must appear only once
    // in the table.
    int kind;
    const char* sprite = nullptr; // base name without ".spr" / ".act"
    fx::DrawnValue delay{2.0, 1.0, 0};
    float offsetY = 0.0f;
    // Replaces the whole flag word and is not added to it, so a row that sets this also loses the
    // kActionColours bit given at launch.
    int renderFlags = kKeepFlags;
    std::uint8_t loop = 0;
    // Clears the m_flags of the primitive completely, including the bit set at launch.
    bool plainFlags = false;            // m_flags 0
    fx::DrawnValue alpha{-1.0, 1.0, 0}; // a negative base keeps the primitive's
    fx::DrawnValue scale{-1.0, 1.0, 0};
    // Only the first component is tested against -1, so a row must give all three or none.
    std::array<int, 3> colour{-1, -1, -1};
    Act act = Act::None;
    // The action for Fixed, the first choice for CoinOne and Even, and the lowest action for
    // Drawn8.
    int actA = 0;
    int actB = 0;
    // Read only for Facing: one action for each 90 degrees of the facing angle, starting at 0.
    std::array<int, 4> quadrants{};
    int actRange = kActRange;
    const char* wave = nullptr;
    Heard heard = Heard::None;
};

#define FX(name) FX_SPRITE_DIR name

// A random count of 0 leaves just the base, so Delay(4) is 4 frames every time.
constexpr fx::DrawnValue Delay(int frames) { return {static_cast<double>(frames), 1.0, 0}; }

// The monster kinds share their look.
constexpr BurstKind Monster(int kind, const char* sprite) {
    // Only the kind is given here; the other members take the defaults written in BurstKind. The
    // helpers below start from this row and change what differs.
    BurstKind row{kind};
    row.sprite = sprite;
    row.offsetY = -1.0f;
    row.renderFlags = 5;
    row.loop = 1;
    row.plainFlags = true;
    return row;
}

// Ranges by the draws: delay 8 to 10 frames, alpha 70 to 140, scale 0.4 to 0.8. The action is one
// of eight from firstAct on, so kind 62 with 32 shows 32 to 39.
constexpr BurstKind DrawnTree(int kind, const char* sprite, int firstAct) {
    BurstKind row = Monster(kind, sprite);
    row.delay = {8.0, 1.0, 3};
    row.alpha = {70.0, 1.0, 71};
    row.scale = {0.4, 0.04, 11};
    row.colour = {85, 255, 85};
    row.act = Act::Drawn8;
    row.actA = firstAct;
    return row;
}

// Nothing is random here. The two kinds built from it differ only in frame delay and action.
constexpr BurstKind Breeze(int kind, int delay, int act) {
    BurstKind row = Monster(kind, FX_MONSTER_DIR "breeze");
    row.delay = Delay(delay);
    row.alpha = {205.0, 1.0, 0};
    row.scale = {2.5, 1.0, 0};
    row.colour = {155, 155, 155};
    row.act = Act::Fixed;
    row.actA = act;
    return row;
}

// actA keeps its default of 0, so Drawn8 picks an action from 0 to 7.
constexpr BurstKind Bullet() {
    BurstKind row = Monster(63, FX_MONSTER_DIR "forestmaid_bullet");
    row.delay = Delay(6);
    row.alpha = {255.0, 1.0, 0};
    row.scale = {0.7, 1.0, 0};
    row.colour = {155, 255, 155};
    row.act = Act::Drawn8;
    return row;
}

constexpr const char* kPokjuk = "effect\\itempokjuk.wav";

// Kinds not listed load no sprite.
const BurstKind kBurstKinds[] = {
    {.kind = 0, .sprite = FX("\xC4\xB3\xBD\xBD\xB8\xB5")}, // 캐슬링
    {.kind = 1,
     .sprite = FX("\xBA\xED\xB7\xAF\xB5\xE5\xB7\xAF\xBD\xBA\xC6\xAE"), // 블러드러스트
     .wave = "effect\\h_blood_lust.wav",
     .heard = Heard::AtOwner},
    {.kind = 2, .sprite = FX("item_thunder")},
    {.kind = 3, .sprite = FX("item_cloud")},
    {.kind = 4, .sprite = FX("item_curse")},
    {.kind = 5, .sprite = FX("item_zzz")},
    {.kind = 6, .sprite = FX("item_rain")},
    {.kind = 7,
     .sprite = FX("m_ef01"),
     .delay = Delay(3),
     .plainFlags = true,
     .alpha = {220.0, 1.0, 0},
     .wave = "effect\\ef_firehit.wav",
     .heard = Heard::AtOwner},
    {.kind = 8, .sprite = FX("m_ef02"), .delay = Delay(4), .act = Act::Facing, .quadrants = {0, 3, 2, 1}},
    {.kind = 9, .sprite = FX("m_ef03"), .delay = Delay(4)},
    {.kind = 10, .sprite = FX("m_ef04"), .delay = Delay(4), .loop = 1},
    {.kind = 11, .sprite = FX("m_ef05"), .delay = Delay(4)},
    {.kind = 12, .sprite = FX("m_ef06"), .delay = Delay(4)},
    {.kind = 13, .sprite = FX("m_ef07"), .delay = Delay(4)},
    {.kind = 14, .sprite = FX("\xC7\xD5\xB0\xDD_")}, // 합격_
    {.kind = 15,
     .sprite = FX("\xB1\xD7\xB8\xB2\xC0\xDA\xBA\xA3\xB1\xE2"), // 그림자베기
     .delay = Delay(4),
     .act = Act::CoinOne,
     .actA = 0,
     .actB = 4},
    {.kind = 16,
     .sprite = FX("\xB4\xD9\xB4\xD9\xB9\xCC"), // 다다미
     .delay = Delay(6),
     .offsetY = -6.0f,
     .renderFlags = 1,
     .act = Act::Fixed},
    {.kind = 17,
     .sprite = FX("\xBE\xC8\xB0\xB3\xBA\xA3\xB1\xE2"), // 안개베기
     .delay = Delay(4),
     .act = Act::CoinOne,
     .actA = 0,
     .actB = 2},
    {.kind = 18, .sprite = FX("\xC0\xCF\xBC\xB6"), .offsetY = -6.0f, .act = Act::Fixed}, // 일섬
    {.kind = 19,
     .sprite = FX("\xC8\xAD\xBF\xB0\xC1\xF8"), // 화염진
     .delay = {3.0, 1.0, 5},
     .offsetY = -1.0f,
     .renderFlags = 1,
     .loop = 1,
     .act = Act::Fixed},
    {.kind = 20, .sprite = FX("\xB5\xA5\xBD\xBA\xC6\xE4\xB6\xF3\xB5\xB5"), .delay = Delay(4), .act = Act::Fixed},
    {.kind = 21,
     .sprite = FX("\xB6\xF3\xC0\xCC\xC6\xAE\xB4\xD7\xBD\xBA\xC7\xC7\xBE\xEE"), // 라이트닝스피어
     .offsetY = -1.0f,
     .renderFlags = 1,
     .loop = 1,
     .act = Act::Fixed},
    {.kind = 22,
     .sprite = FX("\xBA\xED\xB6\xF3\xC0\xCE\xB5\xE5\xBD\xBA\xC7\xC7\xBE\xEE"), // 블라인드스피어
     .offsetY = -1.0f,
     .renderFlags = 1,
     .loop = 1,
     .act = Act::Fixed},
    {.kind = 23,
     .sprite = FX("\xC6\xF7\xC0\xCC\xC1\xF0\xBD\xBA\xC7\xC7\xBE\xEE"), // 포이즌스피어
     .offsetY = -1.0f,
     .renderFlags = 1,
     .loop = 1,
     .act = Act::Fixed},
    {.kind = 24,
     .sprite = FX("\xC7\xC1\xB8\xAE\xC2\xA1\xBD\xBA\xC7\xC7\xBE\xEE"), // 프리징스피어
     .offsetY = -1.0f,
     .renderFlags = 1,
     .loop = 1,
     .act = Act::Fixed},
    {.kind = 25,
     .sprite = FX("\xC7\xC3\xB7\xB9\xBE\xEE\xBD\xBA\xC7\xC7\xBE\xEE"), // 플레어스피어
     .offsetY = -1.0f,
     .renderFlags = 1,
     .loop = 1,
     .act = Act::Fixed},
    {.kind = 26, .sprite = FX("\xB7\xA1\xC7\xC7\xB5\xE5\xBB\xFE\xBF\xF6"), .delay = Delay(4), .act = Act::Fixed},
    {.kind = 27, .sprite = FX("\xB8\xC5\xC1\xF6\xC4\xC3\xBA\xD2\xB8\xB4"), .act = Act::Fixed}, // 매지컬불릿
    {.kind = 28,
     .sprite = FX("\xBD\xBA\xC7\xC1\xB7\xB9\xB5\xE5"), // 스프레드
     .delay = Delay(4),
     .act = Act::Facing,
     .quadrants = {0, 6, 4, 2}},
    {.kind = 29, .sprite = FX("\xC6\xAE\xB7\xA1\xC5\xB7"), .act = Act::Fixed},                 // 트래킹
    {.kind = 30, .sprite = FX("\xC6\xAE\xB8\xAE\xC7\xC3\xBE\xD7\xBC\xC7"), .act = Act::Fixed}, // 트리플액션
    {.kind = 31, .sprite = FX("\xBE\xEE\xBD\xBA\xC4\xF9\xC0\xCC\xC5\xA9"), .delay = Delay(4), .act = Act::Fixed},
    {.kind = 32,
     .sprite = FX("\xC6\xF8\xC1\xD7_\xB7\xAF\xBA\xEA"), // 폭죽_러브
     .delay = Delay(4),
     .act = Act::Fixed,
     .wave = kPokjuk,
     .heard = Heard::AtListener},
    {.kind = 33,
     .sprite = FX("\xC6\xF8\xC1\xD7_\xC8\xAD\xC0\xCC\xC6\xAE\xB5\xA5\xC0\xCC"), // 폭죽_화이트데이
     .delay = Delay(4),
     .act = Act::Fixed,
     .wave = kPokjuk,
     .heard = Heard::AtListener},
    {.kind = 34,
     .sprite = FX("\xC6\xF8\xC1\xD7_\xB9\xDF\xB7\xBB\xC5\xB8\xC0\xCE"), // 폭죽_발렌타인
     .delay = Delay(4),
     .act = Act::Fixed,
     .wave = kPokjuk,
     .heard = Heard::AtListener},
    {.kind = 35,
     .sprite = FX("\xC6\xF8\xC1\xD7_\xBB\xFD\xC0\xCF"), // 폭죽_생일
     .delay = Delay(4),
     .act = Act::Fixed,
     .wave = kPokjuk,
     .heard = Heard::AtListener},
    {.kind = 36,
     .sprite = FX("\xC6\xF8\xC1\xD7_\xC5\xA9\xB8\xAE\xBD\xBA\xB8\xB6\xBD\xBA"), // 폭죽_크리스마스
     .delay = Delay(4),
     .act = Act::Fixed,
     .wave = kPokjuk,
     .heard = Heard::AtListener},
    {.kind = 37, .sprite = FX("mobile_ef04"), .delay = Delay(4), .act = Act::Fixed},
    {.kind = 38,
     .sprite = FX("mashofa"),
     .delay = Delay(4),
     .act = Act::Fixed,
     .wave = "effect\\t_\xBF\xA1\xB3\xCA\xC1\xF6\xB9\xE6\xC3\xE2.wav", // "effect\t_에너지방출.wav"
     .heard = Heard::AtListener},
    {.kind = 39,
     .sprite = FX("soule"),
     .delay = Delay(4),
     .act = Act::Fixed,
     .wave = "effect\\\xB8\xC5\xC1\xF7 \xC5\xA9\xB7\xA1\xBD\xAC.wav", // "effect\매직 크래쉬.wav"
     .heard = Heard::AtListener},
    {.kind = 50,
     .sprite = FX("\xB1\xE2\xBA\xBB\xC6\xAE\xB7\xA6"),
     .offsetY = -1.0f,
     .renderFlags = 1,
     .loop = 1,
     .act = Act::Fixed},
    {.kind = 51,
     .sprite = FX("\xB4\xE3\xC8\xB2\xBB\xF6\xC6\xAE\xB7\xA6"), // 담황색트랩
     .offsetY = -1.0f,
     .renderFlags = 1,
     .loop = 1,
     .act = Act::Fixed},
    {.kind = 52,
     .sprite = FX("\xBE\xCF\xC3\xBB\xBB\xF6\xC6\xAE\xB7\xA6"), // 암청색트랩
     .offsetY = -1.0f,
     .renderFlags = 1,
     .loop = 1,
     .act = Act::Fixed},
    {.kind = 53,
     .sprite = FX("\xC0\xDA\xC8\xAB\xBB\xF6\xC6\xAE\xB7\xA6"), // 자홍색트랩
     .offsetY = -1.0f,
     .renderFlags = 1,
     .loop = 1,
     .act = Act::Fixed},
    {.kind = 54,
     .sprite = FX("\xC3\xBB\xB7\xCF\xBB\xF6\xC6\xAE\xB7\xA6"), // 청록색트랩
     .offsetY = -1.0f,
     .renderFlags = 1,
     .loop = 1,
     .act = Act::Fixed},
    {.kind = 60,
     .sprite = FX_MONSTER_DIR "blocklet",
     .delay = Delay(4),
     .offsetY = -8.0f,
     .act = Act::Even,
     .actA = 0,
     .actB = 7},
    DrawnTree(61, FX_MONSTER_DIR "Ancient_tree", 0),
    DrawnTree(62, FX_MONSTER_DIR "ifrit", 32),
    Bullet(),
    Breeze(64, 3, 0),
    Breeze(65, 2, 4),
    {.kind = 70, .sprite = FX("\xB0\xC5\xBD\xBA\xC6\xAE"), .loop = 1},                         // 거스트
    {.kind = 71, .sprite = FX("\xBA\xED\xB7\xA1\xBD\xBA\xC6\xAE"), .loop = 1},                 // 블래스트
    {.kind = 72, .sprite = FX("\xBE\xC6\xC4\xED\xBE\xC6\xC7\xC3\xB7\xB9\xC0\xCC"), .loop = 1}, // 아쿠아플레이
    {.kind = 73, .sprite = FX("\xBE\xF7\xC8\xF7\xB9\xFA"), .loop = 1},                         // 업히벌
    {.kind = 74, .sprite = FX("\xBF\xCD\xC0\xCF\xB5\xE5\xBD\xBA\xC5\xE8"), .loop = 1},         // 와일드스톰
    {.kind = 75, .sprite = FX("\xC4\xA5\xB8\xAE\xBF\xA1\xBE\xEE"), .loop = 1},                 // 칠리에어
    {.kind = 76, .sprite = FX("\xC4\xBF\xC1\xEE\xB5\xE5\xBC\xD2\xC0\xCF"), .loop = 1},         // 커즈드소일
    {.kind = 77, .sprite = FX("\xC4\xF0\xB7\xAF"), .loop = 1},                                 // 쿨러
    {.kind = 78, .sprite = FX("\xC6\xAE\xB7\xCE\xC7\xC8"), .loop = 1},                         // 트로픽
    {.kind = 79, .sprite = FX("\xC6\xC4\xC0\xCC\xB7\xCE\xC5\xD7\xC5\xA9\xB4\xD0"), .loop = 1}, // 파이로테크닉
    {.kind = 80, .sprite = FX("\xC6\xE4\xC6\xAE\xB7\xD1\xB7\xCE\xC1\xF6"), .loop = 1},         // 페트롤로지
    {.kind = 81, .sprite = FX("\xC8\xF7\xC5\xCD"), .loop = 1},                                 // 히터
    {.kind = 82, .sprite = FX("silent_brz"), .delay = Delay(4), .loop = 1},
    {.kind = 83, .sprite = FX("magma_flow"), .delay = Delay(4)},
    {.kind = 84, .sprite = FX("icemine"), .delay = Delay(10), .offsetY = -1.0f, .renderFlags = 1, .loop = 1},
    {.kind = 85,
     .sprite = FX("icemine_"),
     .delay = Delay(10),
     .offsetY = -1.0f,
     .renderFlags = 1,
     .act = Act::Fixed,
     .actRange = 10},
    {.kind = 86, .sprite = FX("RK_DRAGONBREATH_WATER"), .delay = Delay(4)},
    {.kind = 87, .sprite = FX("wideweb"), .delay = Delay(4)},
    {.kind = 88, .sprite = FX("burnt"), .delay = Delay(4), .loop = 1},
};

#undef FX

// A plain search in table order. Gaps such as 40 to 49 give null, which the caller takes as
// leaving the launch defaults. The pointer refers to the static table, so it stays valid and is
// not to be freed.
const BurstKind* FindBurstKind(int kind) {
    for (const BurstKind& row : kBurstKinds) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

int ChooseAct(const CTesEffect& effect, const BurstKind& row) {
    switch (row.act) {
    case Act::Facing: return fx::FacingAct(effect, row.quadrants);
    // A draw of 1 selects actA here but actB in the Even case below. The two cannot be merged
    // without swapping the actions of the rows that use them.
    case Act::CoinOne: return fx::Rand(2) == 1 ? row.actA : row.actB;
    case Act::Even: return fx::Rand(2) == 0 ? row.actA : row.actB;
    case Act::Drawn8: return row.actA + fx::Rand(8);
    // Serves Fixed. None would land here too, but ApplyBurstKind does not call this function for
    // it.
    default: return row.actA;
    }
}

// The kind's sprite, look, sound and action; draws in the order delay, alpha, scale, act.
void ApplyBurstKind(CTesEffect& effect, CEffectPrim& prim, const BurstKind& row) {
    fx::SetSprite(prim, row.sprite);
    // The drawn value is cut to whole frames. Kind 19 has base 3, step 1 and count 5, so its delay
    // is 3 to 7.
    prim.m_frameDelay = static_cast<int>(fx::DrawValue(row.delay));
    prim.m_posOffset.y = row.offsetY;
    if (row.renderFlags != kKeepFlags) {
        prim.m_renderFlag = row.renderFlags;
    }
    prim.m_isLoop = row.loop;
    if (row.plainFlags) {
        prim.m_flags = 0;
    }
    // The marker is a negative base, so 0 remains usable as a real alpha. A row without an alpha
    // makes no draw, which matters for the sequence of the later ones.
    if (row.alpha.base >= 0.0) {
        prim.m_alpha = fx::DrawValue(row.alpha);
    }
    if (row.scale.base >= 0.0) {
        prim.m_curSize = fx::DrawValue(row.scale);
    }
    // Rows without a colour keep the one the primitive got at launch.
    if (row.colour[0] >= 0) {
        prim.m_red = row.colour[0];
        prim.m_green = row.colour[1];
        prim.m_blue = row.colour[2];
    }
    if (row.heard == Heard::AtOwner) {
        fx::SoundAtEffect(effect, row.wave);
    } else if (row.heard == Heard::AtListener) {
        fx::SoundAtListener(row.wave);
    }
    // The action is chosen after the sprite is set and after the other draws, so a random action
    // takes the last number of the row.
    if (row.act != Act::None) {
        prim.SetActIndex(ChooseAct(effect, row), row.actRange, 1);
    }
}

// ---- Sprites at a point ----

struct PointSprite {
    const char* sprite;
    float scale;
    // Subtracted from the effect's y, so a positive lift gives a smaller y.
    float lift;
    float alpha;
};

constexpr PointSprite kDemoSprite = {FX_SPRITE_DIR "\xB5\xA5\xB8\xF3\xBD\xBA\xC6\xAE\xB7\xB9\xC0\xCC\xBC\xC7", 1.2f,
                                     1.0f, 200.0f}; // 데몬스트레이션
constexpr PointSprite kRingSprite = {FX_SPRITE_DIR "ring", 1.5f, 5.0f, 250.0f};

// Shared by the demo and ring sprites. Callers must bring the effect to its owner first, because
// the position is read once here.
void LaunchPointSprite(CTesEffect& effect, const PointSprite& look) {
    CEffectPrim* prim = fx::Launch(effect, 51);
    if (prim == nullptr) {
        return;
    }
    prim->m_duration = effect.m_duration;
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.height = 0.0f;
    layer.flags[4] = 0;
    // The layer holds a copy of the position with the lift taken off; a later change of the
    // effect's m_pos does not reach this copy.
    layer.points[2] = C3dVector{effect.m_pos.x, effect.m_pos.y - look.lift, effect.m_pos.z};
    prim->m_curSize = look.scale;
    prim->m_alpha = look.alpha;
    fx::SetSprite(*prim, look.sprite);
    prim->m_frameDelay = 4;
    prim->SetActIndex(0, kActRange, 0);
    // Only layer 0 was filled above, so every layer from index 1 on is switched off.
    fx::SwitchOffLayers(*prim, 1);
    prim->InitParts();
}

// ---- Piercing sprites (primitive 46 at the target point) ----

struct PiercingKind {
    // Kind 0 has no row, as EffectPiercingSprite sets its sprite, alpha and sound directly.
    int kind;
    const char* sprite;
};

constexpr PiercingKind kPiercingKinds[] = {
    {1, FX_SPRITE_DIR "wink"},
    {2, FX_SPRITE_DIR "fvoice"},
    {12, FX_SPRITE_DIR "\xC7\xE5\xB5\xE5\xB7\xB9\xB5\xE5\xBD\xBA\xC7\xC7\xBE\xEE"}, // 헌드레드스피어
    {13, FX_SPRITE_DIR "\xC0\xA9\xB5\xE5\xC4\xBF\xC5\xCD"},                         // 윈드커터
};
// Actions by facing angle: 0..89 gives 2, 90..179 gives 1, 180..269 gives 0 and 270..359 gives 3.
constexpr std::array<int, 4> kPiercingQuadrants = {2, 1, 0, 3};

// ---- Ghosts and bats ----

constexpr const char* kGhost = FX_SPRITE_DIR "\xC0\xAF\xB7\xC9"; // 유령
constexpr const char* kBat = FX_SPRITE_DIR "\xB9\xDA\xC1\xE3";   // 박쥐
// One primitive is launched on each of the ticks 0 to 9.
constexpr int kGhostFrames = 10;
constexpr int kHighBatKind = 2;
// Takes the place of the usual start value of 30, for the first bat of kind 2 only.
constexpr float kHighBatStart = 250.0f;

// ---- Sparkles (primitive 8 between the owner and a point) ----

constexpr const char* kParticle1 = FX_SPRITE_DIR "particle1";
constexpr int kSparkleDuration = 60;
// Each round launches three sparkles, one for each of these angles.
constexpr float kSparkleAngles[] = {-90.0f, 0.0f, 90.0f};
constexpr int kRisingSparkleFrames = 5;

// The sparkle's path: kept `offset` from the effect, `reach` as the distance to
// `distancePoint`, turned to look at `lookPoint`, circling at `angle`.
void AimSparkle(CEffectPrim& p, const C3dVector& offset, const C3dVector& distancePoint, const C3dVector& lookPoint,
                float angle) {
    // The duration has to come first, since the speeds below are divided by it. With 60 ticks the
    // rise changes by about -0.067 a tick, going from 2 to -2 over the life.
    p.m_duration = kSparkleDuration;
    p.m_posOffset = offset;
    p.m_scale = p.DistanceTo(distancePoint.x, distancePoint.z);
    p.LookAt(lookPoint.x, lookPoint.z);
    // The angle that LookAt gave the base object is read through CRenderObject, because
    // CEffectPrim hides it with its own m_angle. The negated value then feeds Yaw below.
    p.m_angle = -p.CRenderObject::m_angle;
    const auto duration = static_cast<float>(p.m_duration);
    p.m_dist = p.m_scale / duration * 2.0f;
    p.m_riseSpeed = 2.0f;
    p.m_riseAccel = p.m_riseSpeed / duration * -2.0f;
    p.m_angle2Speed = -2.0f;
    p.m_angle2Accel = p.m_angle2Speed / duration * -2.0f;
    p.m_angle3 = angle;
    // The yaw must be set before Forward, so that drift and forward both follow the new heading.
    fx::Yaw(p, p.m_angle);
    p.m_drift = fx::Forward(p, 1.0f);
    p.m_forward = p.m_drift;
}

// The colour, then the size drawn as `smallest` + 0.1 x (rand() % 6).
void FinishSparkle(CEffectPrim& p, int red, int green, int blue, double smallest) {
    p.m_red = red;
    p.m_green = green;
    p.m_blue = blue;
    // The size is drawn here, after any colour draws the caller made. A smallest of 1.5 gives 1.5
    // to 2.0, and 1.0 gives 1.0 to 1.5.
    p.m_curSize = fx::DrawValue({smallest, 0.1, 6});
    fx::SetSprite(p, kParticle1);
    p.m_partCount = 7;
    p.InitParts();
}

// ---- Slots ----

int IntArg(const EffectCall& call, std::size_t i) { return i < call.args.size() ? std::atoi(call.args[i].c_str()) : 0; }

// Passes the first argument as the kind. IntArg gives 0 when it is missing, and atoi gives 0 for
// text that is no number, so both cases run kind 0.
template <void (CTesEffect::*Routine)(int)> bool KindSlot(CTesEffect& e, const EffectCall& call) {
    (e.*Routine)(IntArg(call, 0));
    return true;
}
template <void (CTesEffect::*Routine)()> bool PlainSlot(CTesEffect& e, const EffectCall&) {
    (e.*Routine)();
    return true;
}

} // namespace

void CTesEffect::EffectSpriteBurst(int kind) {
    fx::FollowOwner(*this);
    fx::ApplyRestart(*this, false);
    // Following the owner happens on every call, but the launch on one frame alone: frame 30 for
    // kind 30, frame 0 for the rest.
    if (!fx::AtFrame(*this, kind == kBurstLateKind ? kBurstLateFrame : 0)) {
        return;
    }
    CEffectPrim* prim = fx::Launch(*this, 5);
    if (prim == nullptr) {
        return;
    }
    // The defaults are written before the row is applied, because the row may overwrite them. The
    // other way round, the loop flag, frame delay and height of the row would be lost.
    prim->m_duration = m_duration;
    prim->m_posOffset.y = 0.0f;
    prim->m_renderFlag |= kActionColours;
    prim->m_flags |= kActionColours;
    prim->m_frameDelay = 2;
    prim->m_isLoop = 0;
    prim->m_alphaSpeed = 0.0f;
    // A kind without a row still launches its primitive, with the defaults above and no sprite
    // set.
    if (const BurstKind* row = FindBurstKind(kind)) {
        ApplyBurstKind(*this, *prim, *row);
    }
    prim->InitParts();
}

void CTesEffect::EffectPiercingSprite(int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // Played before the launch, so kind 0 sounds even when no primitive is made.
    if (kind == 0) {
        fx::SoundAtEffect(*this, "effect\\mon_\xC4\xA7\xC5\xF5\xB0\xE6.wav"); // "effect\mon_침투경.wav"
    }
    CEffectPrim* prim = fx::Launch(*this, 46);
    if (prim == nullptr) {
        return;
    }
    prim->m_duration = m_duration;
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.height = 0.0f;
    // The sprite's point is the target point as it is at launch; following the owner moves only
    // the effect.
    layer.points[2] = m_targetPos;
    if (kind == 0) {
        prim->m_alpha = 200.0f;
        fx::SetSprite(*prim, FX_SPRITE_DIR "\xC4\xA7\xC5\xF5\xB0\xE6_"); // 침투경_
        prim->m_frameDelay = 2;
        prim->m_curSize = 2.5f;
    }
    // The loop has no early exit, which is harmless while the kinds in the table differ. A kind
    // that is neither 0 nor listed gets no sprite here but still goes through the common steps
    // below.
    for (const PiercingKind& row : kPiercingKinds) {
        if (row.kind == kind) {
            fx::SetSprite(*prim, row.sprite);
            prim->m_frameDelay = 6;
            prim->m_curSize = 1.0f;
            prim->m_isLoop = 0;
            prim->m_flags |= kActionColours;
        }
    }
    prim->m_renderFlag |= kActionColours;
    // The action is fixed at launch from the camera and the line between effect and target; this
    // routine does not choose it again when the camera turns later.
    prim->SetActIndex(fx::FacingAct(*this, kPiercingQuadrants), kActRange, 1);
    fx::SwitchOffLayers(*prim, 1);
    prim->InitParts();
}

void CTesEffect::EffectDemoSprite() {
    // The frame test comes before FollowOwner, unlike in the routines above, so this routine takes
    // the owner's position once and does not follow afterwards.
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    LaunchPointSprite(*this, kDemoSprite);
}

void CTesEffect::EffectRingSprite() {
    // Same order as in the demo sprite: the ring takes its owner's place on frame 0 and this
    // routine does not move it later.
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    fx::FollowOwner(*this);
    LaunchPointSprite(*this, kRingSprite);
}

void CTesEffect::EffectGhostSprite(int kind) {
    fx::FollowOwner(*this);
    // Lets through ticks 0 to 9. The second test is needed because a negative counter is also
    // before frame 10.
    if (!fx::BeforeFrame(*this, kGhostFrames) || m_stateCnt < 0) {
        return;
    }
    CEffectPrim* prim = fx::Launch(*this, 84);
    if (prim == nullptr) {
        return;
    }
    prim->m_duration = m_duration;
    PrimScratch& layer = prim->m_scratch[0];
    layer.tick = 0;
    layer.kind = 1;
    layer.points[0] = m_pos;
    layer.angle = 0;
    layer.tilt = 0;
    // Later sprites start lower in value: 30 at tick 0, 27 at tick 1, down to 3 at tick 9.
    const float start = 30.0f - 3.0f * static_cast<float>(m_stateCnt);
    if (kind == kHighBatKind) {
        layer.flags[0] = 2;
        // Kind 2 thus runs 250, 27, 24 and so on, since only its first sprite uses the high start.
        layer.values[1] = m_stateCnt == 0 ? kHighBatStart : start;
    } else {
        layer.flags[0] = 1;
        layer.values[1] = start;
    }
    layer.flags[2] = static_cast<std::uint8_t>(kind);
    layer.radius = 16.0f;
    layer.height = 4.0f;
    prim->m_curSize = 1.5f;
    prim->m_alpha = 0.0f;
    // Every kind except 0 shows the bat.
    fx::SetSprite(*prim, kind == 0 ? kGhost : kBat);
    prim->m_frameDelay = 2;
    prim->m_renderFlag |= kActionColours;
    prim->SetActIndex(0, kActRange, 1);
    fx::SwitchOffLayers(*prim, 1);
    prim->InitParts();
}

void CTesEffect::EffectTargetSparkles() {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    // Added to the effect's position, this lands on the target in x and z, so the sparkles belong
    // at the target's end of the line.
    const C3dVector offset{m_targetPos.x - m_pos.x, -10.0f, m_targetPos.z - m_pos.z};
    const C3dVector middle{(m_pos.x + m_targetPos.x) / 2.0f, (m_pos.y + m_targetPos.y) / 2.0f,
                           (m_pos.z + m_targetPos.z) / 2.0f};
    // The target mirrored through the effect. On one axis, with the effect at 10 and the target at
    // 30, the offset is 20, the middle 20 and this point -10. All of them lie on one line, so
    // looking here means looking from the target past the effect.
    const C3dVector behind{2.0f * m_pos.x - m_targetPos.x, 2.0f * m_pos.y - m_targetPos.y,
                           2.0f * m_pos.z - m_targetPos.z};
    for (float angle : kSparkleAngles) {
        CEffectPrim* p = fx::Launch(*this, 8);
        if (p == nullptr) {
            continue;
        }
        AimSparkle(*p, offset, middle, behind, angle);
        // Red and green are 160 to 240 with blue full, a range of bluish to near white tints. They
        // are drawn in their own statements, ahead of the size draw in FinishSparkle.
        const int red = 160 + fx::Rand(81);
        const int green = 160 + fx::Rand(81);
        FinishSparkle(*p, red, green, 255, 1.5);
    }
}

void CTesEffect::EffectRisingSparkles(int kind) {
    fx::FollowOwner(*this);
    // Ticks 0 to 4 pass, with three sparkles each, so up to 15 in all. A negative counter is kept
    // out by the second test.
    if (!fx::BeforeFrame(*this, kRisingSparkleFrames) || m_stateCnt < 0) {
        return;
    }
    for (float angle : kSparkleAngles) {
        CEffectPrim* p = fx::Launch(*this, 8);
        if (p == nullptr) {
            continue;
        }
        C3dVector look = m_pos;
        // The look point is moved by -3 to 3 on x and z, so each sparkle gets its own random
        // heading. The distance is still measured to m_pos itself, so a primitive standing exactly
        // there gets a travel speed of 0.
        look.x += static_cast<float>(fx::Rand(7) - 3);
        look.z += static_cast<float>(fx::Rand(7) - 3);
        AimSparkle(*p, C3dVector{0.0f, -10.0f, 0.0f}, m_pos, look, angle);
        // White is the result for kinds other than 0, 1 and 2. Kind 0 draws red and blue from 160
        // to 240 and leaves green at 255.
        int rgb[3] = {255, 255, 255};
        if (kind == 0) {
            rgb[0] = 160 + fx::Rand(81);
            rgb[2] = 160 + fx::Rand(81);
        } else if (kind == 1) {
            // One draw is shared by the three channels, which makes a grey: 200 to 254 here, and a
            // dark 20 to 119 for kind 2.
            rgb[0] = rgb[1] = rgb[2] = 200 + fx::Rand(55);
        } else if (kind == 2) {
            rgb[0] = rgb[1] = rgb[2] = 20 + fx::Rand(100);
        }
        FinishSparkle(*p, rgb[0], rgb[1], rgb[2], 1.0);
    }
}

namespace fx {

// The facing rule: the camera's longitude plus the direction from the target to the
// effect, in 0..359.
int FacingAngle(const CTesEffect& effect) {
    // Starts at 0 so that the sum below has a defined value in any case.
    std::int16_t angle = 0;
    AngleFromVectorByTable(effect.m_pos.x - effect.m_targetPos.x, effect.m_pos.z - effect.m_targetPos.z, &angle);
    const CView* camera = GetEffectCamera();
    // Without a camera the direction from target to effect decides alone.
    const float longitude = camera != nullptr ? camera->longitude : 0.0f;
    // The remainder keeps the sign of the sum, so a negative one needs a full turn added: -450
    // gives -90 and then 270.
    int a = fx::ToInt(longitude + static_cast<float>(angle)) % 360;
    if (a < 0) {
        a += 360;
    }
    return a;
}

int FacingAct(const CTesEffect& effect, const std::array<int, 4>& quadrants) {
    // As the angle is 0..359, the division gives 0..3 and stays inside the array. With the
    // quadrants {0, 3, 2, 1} of burst kind 8, an angle of 100 gives index 1 and so action 3.
    return quadrants[static_cast<std::size_t>(FacingAngle(effect) / 90)];
}

// Routines that take a kind go through KindSlot and those without through PlainSlot; the wrong
// template would not compile, because the member pointer types differ.
void AddSpriteRoutineSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"routine 570", KindSlot<&CTesEffect::EffectSpriteBurst>});
    bindings.push_back({"routine 267", KindSlot<&CTesEffect::EffectPiercingSprite>});
    bindings.push_back({"routine 302", PlainSlot<&CTesEffect::EffectDemoSprite>});
    bindings.push_back({"routine 358", KindSlot<&CTesEffect::EffectGhostSprite>});
    bindings.push_back({"routine 378", PlainSlot<&CTesEffect::EffectTargetSparkles>});
    bindings.push_back({"routine 383", KindSlot<&CTesEffect::EffectRisingSparkles>});
}

} // namespace fx
