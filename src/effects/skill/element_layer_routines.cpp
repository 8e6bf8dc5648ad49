// Element layers: primitives whose every layer carries up to four small elements (motes,
// sparks, lights) that drift around the effect, rise and are born again. The routines
// place the elements, draw their start heights and wander angles and pick the motion mode.
#include <cstdlib>
#include <string>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/band_layers.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/routine_frame.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

// Turns dispatch entries into element layers. A slot function reads the numbers and texture name
// out of an EffectCall, expanding a "for l = " loop where the entry has one, and calls a
// CTesEffect routine. The routine tests its start frame, launches one primitive and fills that
// primitive's scratch layers; from then on the layers' values drive the motion. Six routines
// follow the owner before the frame test, while the burst fan and the light swirl do not. Random
// draws are made in a fixed order, so moving one changes the values that later draws receive.
constexpr const char* kWhiteLight = "effect\\whitelight.tga";

// Element j of a layer keeps its position in this point of the layer.
constexpr int kElementPoint[4] = {2, 0, 3, 1};

// The index goes through kElementPoint, so element 0 is points[2], element 1 is points[0], element
// 2 is points[3] and element 3 is points[1]. Code that writes layer.points directly has to allow
// for this mapping.
C3dVector& Element(PrimScratch& layer, int j) { return layer.points[kElementPoint[j]]; }

// ---- The quad spark layers (primitive 29) by kind ----

struct QuadSparkRow {
    int kind;
    const char* texture;
    float size; // m_curSize
    // Layers from this index up get kind 0, though they are still filled with positions and
    // angles.
    int layers; // layers in use from layer 0
    float step; // maxHeight
    float radius;
    // Copied to flags[0] of the four layers, including those that are switched off.
    std::uint8_t mode;
};

// The rows are searched by kind, so their order carries no meaning. A new kind may also need a
// branch in PlaceQuadSpark, which chooses start positions by the kind and not by the row.
constexpr QuadSparkRow kQuadSparkRows[] = {
    {0, "effect\\freezing_circle.bmp", 0.0f, 4, 0.15f, 0.8f, 0},
    {1, kWhiteLight, 0.0f, 4, 0.15f, 2.4f, 1},
    {2, kWhiteLight, 7.0f, 4, 0.15f, 0.8f, 0},
    {3, "effect\\ghost.bmp", 0.0f, 1, 0.6f, 3.2f, 11},
    {4, kWhiteLight, 0.0f, 4, 0.15f, 2.4f, 14},
    {5, kWhiteLight, 0.0f, 4, 0.15f, 2.4f, 15},
    {6, kWhiteLight, 0.0f, 4, 0.15f, 2.4f, 16},
    {7, kWhiteLight, 0.0f, 2, 0.15f, 0.8f, 15},
    {8, kWhiteLight, 0.0f, 2, 0.15f, 2.4f, 15},
};
// Any other kind.
constexpr QuadSparkRow kQuadSparkOther = {-1, kWhiteLight, 0.0f, 4, 0.15f, 2.4f, 0};
// The mode whose kind goes into the sixth mode byte.
constexpr std::uint8_t kKindInByteFive = 15;

// Linear search that falls back to kQuadSparkOther, so the reference is valid for any kind. The -1
// in the fallback row is not written to a layer, because the caller goes on using the kind it was
// given.
const QuadSparkRow& QuadSparkRowOf(int kind) {
    for (const QuadSparkRow& row : kQuadSparkRows) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kQuadSparkOther;
}

// One element's start: x and z, then y, then its four angles (draws in that order).
void PlaceQuadSpark(PrimScratch& layer, int j, int kind) {
    C3dVector& at = Element(layer, j);
    at.x = 0.0f;
    at.z = 0.0f;
    if (kind == 3) {
        // Rand(15) gives 0 to 14, so x and z start between -8 and 6.
        at.x = static_cast<float>(fx::Rand(15) - 8);
        at.z = static_cast<float>(fx::Rand(15) - 8);
    } else if (kind == 6) {
        at.x = static_cast<float>(fx::Rand(35) - 17);
    }
    // For kind 4 the height depends on j alone: elements 0 to 3 start at -40, -50, -60 and -70.
    // Kind 6 draws from -40 down to -79, kinds 5 and 7 start at 0, and the remaining kinds draw 0
    // to 99.
    if (kind == 4) {
        at.y = -40.0f - 10.0f * static_cast<float>(j);
    } else if (kind == 5 || kind == 7) {
        at.y = 0.0f;
    } else if (kind == 6) {
        at.y = static_cast<float>(-40 - fx::Rand(40));
    } else {
        at.y = static_cast<float>(fx::Rand(100));
    }
    // The sixteen values are split into four per element: element 2, for example, owns values[8]
    // to values[11].
    for (int i = 0; i < 4; ++i) {
        layer.values[4 * j + i] = static_cast<float>(fx::Rand(360));
    }
}

// ---- The other element routines ----

constexpr float kOrbitSparkStep = 0.15f;
constexpr float kOrbitSparkRadius = 1.0f;

constexpr const char* kSuperTextures[5] = {"effect\\super1.bmp", "effect\\super2.bmp", "effect\\super3.bmp",
                                           "effect\\super4.bmp", "effect\\super5.bmp"};
constexpr float kSuperRadius = 3.5f;

constexpr int kLightElementsFrame = 30;
constexpr float kLightElementsTop = 230.0f;

// The target lights' last angle value by kind (kind 3 draws 1 + rand() % 3).
constexpr fx::KindValue kTargetLightLast[] = {{2, 4.0f}};
constexpr int kTargetLightDrawnKind = 3;

constexpr C3dVector kLightOrbitStart = {-30.0f, -40.0f, 0.0f};

// The burst fan's and light swirl's frame by flag: 35 for 0, 0 for 1, the flag otherwise.
int BurstFrame(int flag) {
    switch (flag) {
    case 0: return 35;
    case 1: return 0;
    default: return flag;
    }
}

// The light swirl's values: flag 1 against every other flag.
struct SwirlLook {
    int layers;
    fx::DrawnValue step;
    fx::DrawnValue radius;
    float ring;
    std::uint8_t mode;
};
// These two are named for their layer counts, not for the flag: flag 1 selects kSwirlFour and
// other flags select kSwirlOne.
constexpr SwirlLook kSwirlOne = {1, {0.1, 0.01, 16}, {3.0, 0.1, 11}, 2.5f, 1};
constexpr SwirlLook kSwirlFour = {4, {0.08, 0.005, 11}, {2.0, 0.05, 11}, 3.5f, 2};

constexpr fx::DrawnValue kFanRadius = {2.5, 0.2, 11};
constexpr float kFanStep = 0.03f;
constexpr float kFanReach = 4.0f;
constexpr float kFanLift = -4.0f;

// Fills values[0] up to values[count - 1] with whole degrees from 0 to 359. Callers choose a count
// that stops short of the slots they set by hand, so a larger count would overwrite those.
void DrawAngles(PrimScratch& layer, int count) {
    for (int i = 0; i < count; ++i) {
        layer.values[i] = static_cast<float>(fx::Rand(360));
    }
}

// The standard launch with m_curSize 0; null when nothing launched.
CEffectPrim* LaunchElements(CTesEffect& effect, int primId, const char* texture) {
    CEffectPrim* prim = fx::LaunchStandard(effect, primId, texture);
    if (prim != nullptr) {
        prim->m_curSize = 0.0f;
    }
    return prim;
}

// ---- Arguments of the dispatch's calls ----

using fx::CharArg;
using fx::TextArg;

// A whole-number argument (angles pass 270).
int IntArg(const EffectCall& call, std::size_t i) { return i < call.args.size() ? std::atoi(call.args[i].c_str()) : 0; }

// The looped calls of an entry: "for l = a, b, ...: call" and "then for l = ... the group:
// call; call" bind l in each call; the calls before the loop run as they are.
struct LoopedCalls {
    // One word list per call, already repeated as often as its "N times: " prefix asks.
    std::vector<std::vector<std::string>> before;
    std::vector<int> values;
    // The words are kept as written, so "l" is still a word here and LoopNumber replaces it for
    // each loop value.
    std::vector<std::vector<std::string>> group;
};

// Returns at least one word: an empty text gives a single empty word, and two separators in a row
// give an empty word between them. The separator must not be empty, since start would then never
// move forward.
std::vector<std::string> SplitWords(const std::string& text, const char* separator) {
    std::vector<std::string> words;
    const std::size_t width = std::string(separator).size();
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        words.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return words;
        }
        start = at + width;
    }
}

std::vector<std::string> CallWords(const std::string& call) {
    std::vector<std::string> words = SplitWords(call, ", ");
    for (std::string& word : words) {
        // The length test keeps a lone quote mark from counting as both the opening and the
        // closing one. Quotes are removed after the split, so a quoted word must not contain ", "
        // itself.
        if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
            word = word.substr(1, word.size() - 2);
        }
    }
    return words;
}

// Example: "2 times: a, 1; then for l = 0, 4: b, l" gives before = {a, 1} twice, values = 0 and 4,
// and group = one call {b, l}. Without a loop or its colon, values and group stay empty and the
// calls in before are still returned.
LoopedCalls ReadLoop(const std::string& text) {
    LoopedCalls loop;
    const std::size_t at = text.find("for l = ");
    const std::string head = text.substr(0, at == std::string::npos ? text.size() : at);
    for (const std::string& call : SplitWords(head, "; ")) {
        std::string part = call;
        // Splitting the head leaves the connecting "then " as a piece of its own, or an empty
        // piece when the text opens with the loop. Neither is a call.
        if (part.rfind("then ", 0) == 0 || part.empty()) {
            continue;
        }
        int repeat = 1;
        char* end = nullptr;
        const long count = std::strtol(part.c_str(), &end, 10);
        // A leading number is a repeat count only when " times: " follows it directly. Those eight
        // characters are what end + 8 skips; otherwise the number remains part of the call.
        if (end != part.c_str() && std::string(end).rfind(" times: ", 0) == 0) {
            repeat = static_cast<int>(count);
            part = std::string(end + 8);
        }
        for (int i = 0; i < repeat; ++i) {
            loop.before.push_back(CallWords(part));
        }
    }
    if (at == std::string::npos) {
        return loop;
    }
    const std::size_t colon = text.find(':', at);
    if (colon == std::string::npos) {
        return loop;
    }
    std::string values = text.substr(at + 8, colon - at - 8);
    // In the grouped form the text before the colon ends in " the group", which is cut off so that
    // the last value is a plain number.
    const std::size_t group = values.find(" the group");
    if (group != std::string::npos) {
        values.resize(group);
    }
    for (const std::string& value : SplitWords(values, ", ")) {
        loop.values.push_back(std::atoi(value.c_str()));
    }
    const std::size_t body = text.find_first_not_of(' ', colon + 1);
    if (body != std::string::npos) {
        for (const std::string& call : SplitWords(text.substr(body), "; ")) {
            loop.group.push_back(CallWords(call));
        }
    }
    return loop;
}

// The pointer refers to a string inside words, so it must not be used after that vector is gone.
// The slot functions keep their LoopedCalls alive during the call.
const char* Word(const std::vector<std::string>& words, std::size_t i) {
    return i < words.size() ? words[i].c_str() : "";
}

// A word of a looped call as a number: "l" is the loop's value.
int LoopNumber(const std::vector<std::string>& words, std::size_t i, int l) {
    const std::string word = Word(words, i);
    // Only a word that is exactly "l" takes the loop value; other text goes through atoi, which
    // yields 0 when it does not start with a number.
    return word == "l" ? l : std::atoi(word.c_str());
}

bool SlotQuadSparkLayers(CTesEffect& e, const EffectCall& c) {
    e.EffectQuadSparkLayers(CharArg(c, 0));
    return true;
}
bool SlotSuperSparks(CTesEffect& e, const EffectCall& c) {
    e.EffectSuperSparks(CharArg(c, 0), CharArg(c, 1));
    return true;
}
bool SlotLightElements(CTesEffect& e, const EffectCall& c) {
    e.EffectLightElements(TextArg(c, 0), CharArg(c, 1));
    return true;
}
bool SlotTargetLightElements(CTesEffect& e, const EffectCall& c) {
    e.EffectTargetLightElements(TextArg(c, 0), CharArg(c, 1));
    return true;
}
bool SlotLightOrbit(CTesEffect& e, const EffectCall& c) {
    e.EffectLightOrbit(TextArg(c, 0));
    return true;
}

// The orbit sparks run once per loop value (their entries loop over the height).
bool SlotOrbitSparks(CTesEffect& e, const EffectCall& c) {
    if (!c.args.empty() && c.text.find("for l = ") == std::string::npos) {
        e.EffectOrbitSparks(TextArg(c, 0), IntArg(c, 1), CharArg(c, 2));
        return true;
    }
    const LoopedCalls loop = ReadLoop(c.text);
    // Values are the outer loop, so the whole group runs for one value before the next begins. Two
    // values and a group of two calls make four routine calls.
    for (int l : loop.values) {
        for (const std::vector<std::string>& call : loop.group) {
            e.EffectOrbitSparks(Word(call, 0), LoopNumber(call, 1, l), LoopNumber(call, 2, l));
        }
    }
    return true;
}

// The swirls are the calls before the loop; the fans are the loop's group.
bool SlotLightSwirl(CTesEffect& e, const EffectCall& c) {
    if (c.text.find("for l = ") == std::string::npos) {
        e.EffectLightSwirl(TextArg(c, 0), CharArg(c, 1));
        return true;
    }
    // The range refers to a member of a temporary, which keeps the entire LoopedCalls alive until
    // the loop ends. Returning the list by reference from a helper would lose that guarantee.
    for (const std::vector<std::string>& call : ReadLoop(c.text).before) {
        e.EffectLightSwirl(Word(call, 0), LoopNumber(call, 1, 0));
    }
    return true;
}
bool SlotBurstFan(CTesEffect& e, const EffectCall& c) {
    if (c.text.find("for l = ") == std::string::npos) {
        e.EffectBurstFan(TextArg(c, 0), IntArg(c, 1), CharArg(c, 2));
        return true;
    }
    const LoopedCalls loop = ReadLoop(c.text);
    for (int l : loop.values) {
        for (const std::vector<std::string>& call : loop.group) {
            e.EffectBurstFan(Word(call, 0), LoopNumber(call, 1, l), LoopNumber(call, 2, l));
        }
    }
    return true;
}

} // namespace

void CTesEffect::EffectQuadSparkLayers(int kind) {
    // Comes before the frame test, so the effect keeps following its owner on later calls that
    // launch nothing.
    fx::FollowOwner(*this);
    fx::ApplyRestart(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    const QuadSparkRow& row = QuadSparkRowOf(kind);
    CEffectPrim* prim = LaunchElements(*this, 29, row.texture);
    if (prim == nullptr) {
        return;
    }
    // Replaces the 0 that LaunchElements has just stored; kind 2 is the one row with a size other
    // than 0.
    prim->m_curSize = row.size;
    for (int k = 0; k < 4; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = k < row.layers ? 1 : 0;
        layer.height = row.step;
        layer.radius = row.radius;
        for (int j = 0; j < 4; ++j) {
            PlaceQuadSpark(layer, j, kind);
        }
        layer.flags[0] = row.mode;
        // Kinds 5, 7 and 8 share mode 15, so the kind itself has to travel in flags[5] to tell
        // them apart. Flags 1 to 4 are cleared on the way.
        if (row.mode == kKindInByteFive) {
            for (int i = 1; i <= 4; ++i) {
                layer.flags[i] = 0;
            }
            layer.flags[5] = static_cast<std::uint8_t>(kind);
        }
    }
}

void CTesEffect::EffectOrbitSparks(const char* texture, int a, int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = LaunchElements(*this, 27, texture);
    if (prim == nullptr) {
        return;
    }
    for (PrimScratch& layer : prim->m_scratch) {
        layer.kind = 1;
        layer.height = kOrbitSparkStep;
        layer.radius = kOrbitSparkRadius;
        for (int j = 0; j < 4; ++j) {
            // The start height is -2 * a: a loop value of 5 puts the four elements at y = -10,
            // which is upwards.
            Element(layer, j) = C3dVector{0.0f, static_cast<float>(-2 * a), 0.0f};
        }
        DrawAngles(layer, 8);
        layer.flags[0] = 1;
        layer.flags[1] = flag == 2 ? 2 : 0;
    }
}

void CTesEffect::EffectSuperSparks(int n, int flag) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = fx::LaunchStandard(*this, 35, kSuperTextures[0]);
    if (prim == nullptr) {
        return;
    }
    fx::FillTextures(*prim,
                     {kSuperTextures[0], kSuperTextures[1], kSuperTextures[2], kSuperTextures[3], kSuperTextures[4]});
    // A primitive has four layers: a count outside 0..4 uses what there is.
    const int layers = n < 0 ? 0 : (n > 4 ? 4 : n);
    // A count of 6 fills four layers and a count of -1 fills none. SwitchOffLayers below gets the
    // same clamped number, so filled and unused layers always meet without a gap.
    for (int k = 0; k < layers; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        layer.radius = kSuperRadius;
        for (int j = 0; j < 4; ++j) {
            Element(layer, j).y = static_cast<float>(-fx::Rand(10));
            layer.values[4 * j] = 10.0f;
            // Spreads the elements at 70, 130, 190 and 250.
            layer.values[4 * j + 1] = 70.0f + 60.0f * static_cast<float>(j);
            layer.values[4 * j + 2] = static_cast<float>(fx::Rand(5));
            layer.values[4 * j + 3] = static_cast<float>(fx::Rand(360));
        }
        layer.flags[4] = static_cast<std::uint8_t>(flag);
    }
    fx::SwitchOffLayers(*prim, layers);
}

void CTesEffect::EffectLightElements(const char* texture, int /*flag: not read*/) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, kLightElementsFrame)) {
        return;
    }
    CEffectPrim* prim = LaunchElements(*this, 115, texture);
    if (prim == nullptr) {
        return;
    }
    for (PrimScratch& layer : prim->m_scratch) {
        layer.kind = 1;
        layer.tick = 0;
        layer.height = 1.0f;
        layer.radius = 2.5f + 0.1f * static_cast<float>(fx::Rand(6));
        for (int j = 0; j < 3; ++j) {
            Element(layer, j) = C3dVector{0.0f, 0.0f, 0.0f};
            layer.values[4 * j] = static_cast<float>(fx::Rand(360));
            layer.values[4 * j + 2] = static_cast<float>(fx::Rand(180));
        }
        // Only three elements are used, so the fourth element's group, values[12] to values[15],
        // is free for other data of the layer.
        layer.values[12] = kLightElementsTop;
        layer.values[13] = kLightElementsTop;
        layer.values[14] = kLightElementsTop;
        layer.values[15] = static_cast<float>(1 + fx::Rand(3));
    }
}

void CTesEffect::EffectTargetLightElements(const char* texture, int kind) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = LaunchElements(*this, 111, texture);
    if (prim == nullptr) {
        return;
    }
    for (int k = 0; k < 2; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        layer.height = 0.07f;
        layer.radius = 1.0f + 0.1f * static_cast<float>(fx::Rand(11));
        for (int j = 0; j < 3; ++j) {
            Element(layer, j) = m_targetPos;
        }
        layer.tick = 0;
        layer.values[12] = 0.0f;
        layer.values[13] = 0.0f;
        // Twelve draws cover values[0] to values[11], which leaves the zeros in 12 and 13 intact.
        DrawAngles(layer, 12);
        layer.values[14] = 0.0f;
        layer.values[15] = kind == kTargetLightDrawnKind ? static_cast<float>(1 + fx::Rand(3))
                                                         : fx::ByKind(kTargetLightLast, kind, 0.0f);
    }
    fx::SwitchOffLayers(*prim, 2);
}

void CTesEffect::EffectLightOrbit(const char* texture) {
    fx::FollowOwner(*this);
    if (!fx::AtFrame(*this, 0)) {
        return;
    }
    CEffectPrim* prim = LaunchElements(*this, 109, texture);
    if (prim == nullptr) {
        return;
    }
    PrimScratch& layer = prim->m_scratch[0];
    layer.kind = 1;
    layer.tick = 0;
    layer.radius = 2.5f;
    layer.values[10] = m_targetPos.y;
    layer.values[13] = 0.0f;
    layer.values[14] = 0.0f;
    layer.values[15] = 0.0f;
    DrawAngles(layer, 4);
    // points[1] is element 3's point, while the start position goes to element 0 in points[2].
    layer.points[1].x = 0.0f;
    Element(layer, 0) = kLightOrbitStart;
    fx::SwitchOffLayers(*prim, 1);
}

void CTesEffect::EffectBurstFan(const char* texture, int a, int flag) {
    if (!fx::AtFrame(*this, BurstFrame(flag))) {
        return;
    }
    CEffectPrim* prim = LaunchElements(*this, 94, texture);
    if (prim == nullptr) {
        return;
    }
    for (PrimScratch& layer : prim->m_scratch) {
        layer.kind = 1;
        layer.radius = fx::DrawValue(kFanRadius);
        layer.alpha = 0;
        // The start angle falls in the quarter turn from a: with a = 300 and a draw of 75, 375
        // wraps to 15. One subtraction is enough for a up to 630.
        int b = a + fx::Rand(90);
        if (b >= 360) {
            b -= 360;
        }
        layer.tick = -fx::Rand(11);
        layer.tilt = static_cast<std::int16_t>(b);
        layer.height = kFanStep;
        // Places the element on a circle of radius 4 around the centre. The next line stores the
        // lift in points[0], which is element 1's point, so it does not raise this element.
        Element(layer, 0) = C3dVector{kFanReach * CosDeg(b), 0.0f, kFanReach * SinDeg(b)};
        layer.points[0].y = kFanLift;
        DrawAngles(layer, 4);
    }
}

void CTesEffect::EffectLightSwirl(const char* texture, int flag) {
    if (!fx::AtFrame(*this, BurstFrame(flag))) {
        return;
    }
    CEffectPrim* prim = LaunchElements(*this, 96, texture);
    if (prim == nullptr) {
        return;
    }
    // Switches off the four layers first, so that the loop turns on just the one or four the look
    // asks for.
    fx::SwitchOffLayers(*prim, 0);
    const SwirlLook& look = flag == 1 ? kSwirlFour : kSwirlOne;
    for (int k = 0; k < look.layers; ++k) {
        PrimScratch& layer = prim->m_scratch[k];
        layer.kind = 1;
        layer.height = fx::DrawValue(look.step);
        layer.radius = fx::DrawValue(look.radius);
        layer.tick = -fx::Rand(26);
        layer.alpha = 0;
        // Angle and lift are drawn into variables because the cosine and sine must use the same
        // angle.
        const int e = fx::Rand(360);
        const int lift = fx::Rand(8);
        Element(layer, 0) = C3dVector{look.ring * CosDeg(e), static_cast<float>(-lift), look.ring * SinDeg(e)};
        DrawAngles(layer, 4);
        layer.flags[0] = look.mode;
    }
}

namespace fx {

void AddElementLayerSlots(std::vector<EffectSlotBinding>& bindings) {
    // The list keeps the name as a bare pointer, so it must be a literal or other text that lives
    // as long as the program.
    bindings.push_back({"routine 202", SlotQuadSparkLayers});
    bindings.push_back({"routine 651", SlotOrbitSparks});
    bindings.push_back({"routine 203", SlotSuperSparks});
    bindings.push_back({"routine 518", SlotLightElements});
    bindings.push_back({"routine 506", SlotTargetLightElements});
    bindings.push_back({"routine 503a", SlotLightOrbit});
    bindings.push_back({"routine 411a", SlotLightSwirl});
    bindings.push_back({"routine 411b", SlotBurstFan});
}

} // namespace fx
