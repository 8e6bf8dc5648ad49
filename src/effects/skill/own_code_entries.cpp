/*
 * Holds the step functions of numbered skill effects and publishes them as named slots. Each
 * function compares the effect's state count with fixed frames, then plays sounds, calls numbered
 * routines, or changes the owner's look through flags, tints and render parameters. The functions
 * keep nothing between calls, so all progress lives in the effect passed in. AddOwnCodeSlots first
 * registers the routine slots that entries call, without a function, and then one "entry N" slot
 * for every id in the main and high tables.
 */
#include "effects/skill/own_code_entries.h"

#include <deque>
#include <string>

#include "actors/game_actor.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"

namespace fx {

namespace {

using E = CTesEffect;
using C = EffectCall;

// The state count is the clock of every row below; a frame in these comments means this value.
int F(const E& e) { return e.m_stateCnt; }
// Both ends are included, so In(e, 30, 60) holds for 31 frames.
bool In(const E& e, int a, int b) { return F(e) >= a && F(e) <= b; }
std::string N(int value) { return std::to_string(value); }

const char* const kAlphaCenter = "effect\\alpha_center.tga";
const char* const kRingBlue = "effect\\ring_blue.tga";

// Routine 366 once for each i from 0 to count - 1 with the style.
void Ring366(E& e, int count, int style) {
    for (int i = 0; i < count; ++i) {
        Routine(e, "366", {kAlphaCenter, N(i), N(style)});
    }
}

// The storm step: the whirlwind with its variant and the two wind trails.
void Storm(E& e, int variant) {
    // Routine 389 is the cloud rings: kind 2 gives the tall, wide set and kind 3 the lower,
    // narrower one, so the pair reads as one funnel around the whirlwind.
    Routine(e, "435", {"effect\\storm2.tga", N(variant)});
    Routine(e, "389", {"2"});
    Routine(e, "389", {"3"});
}

// The owner's fixed kick motion, as an actor.
void SpecialMotion(E& e, int state, int frame) {
    // The cast gives null both for a missing owner and for an owner that is not a CGameActor, so
    // one test covers the two cases.
    auto* actor = dynamic_cast<CGameActor*>(e.m_owner);
    if (actor == nullptr) {
        return;
    }
    actor->m_state = state;
    actor->PlaySpecialMotion(96, frame, frame, 96, frame, 1, 25, 0);
}

// The ring positions of effect 343, in the order they are launched.
const char* const kRing343[20][2] = {
    {"0", "9.99"},      {"-3.51", "11.88"},  {"-7.83", "12.96"}, {"-12.42", "11.34"}, {"-15.12", "7.02"},
    {"-15.39", "1.62"}, {"-13.77", "-3.24"}, {"-10.8", "-7.02"}, {"-6.75", "-10.26"}, {"-2.7", "-12.69"},
    {"0", "-16.2"},     {"2.97", "-12.69"},  {"7.02", "-10.26"}, {"11.07", "-7.02"},  {"14.04", "-3.24"},
    {"15.66", "1.62"},  {"15.39", "7.02"},   {"12.69", "11.34"}, {"8.1", "12.96"},    {"3.78", "11.88"},
};

// The id text may hold single numbers, lists and ranges, and ParseIdList expands it when the slots
// are built. The functions capture nothing; they return either true or the result of the Str call
// they end with. The first row does nothing but return true, so its ids have an entry that shows
// nothing.
const std::vector<OwnCodeRow> kMainRows = {
    {"105, 161, 198, 443, 489, 490", [](E&, const C&) { return true; }},
    {"204 to 207, 210",
     [](E& e, const C&) {
         // The test for an exact frame is what makes this a single sound. The function runs again
         // as the count advances, and without the test the sound would start anew each time. The
         // other rows use the same pattern.
         if (F(e) == 0) {
             Sound(e, "_heal_effect.wav", -80.0f);
         }
         return Str(e);
     }},
    {"208, 209, 211",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xC8\xED\xB1\xE2.wav", -80.0f); // "effect\흡기.wav"
         }
         return Str(e);
     }},
    {"227",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\EF_Bash.wav");
         }
         if (F(e) == 35) {
             SoundWithoutCopy(e, "effect\\rog_intimidate.wav");
         }
         // Called on every run and not just once, because the routine decides for itself from the
         // frame what to do. Most rows treat their routines this way.
         Routine(e, "227", {"0"}, 20);
         return true;
     }},
    {"234", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"245",
     [](E& e, const C&) {
         if (F(e) == 0) {
             SoundAtListener("effect\\cru_holy cross.wav");
         }
         return Str(e);
     }},
    {"253",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xC8\xED\xB1\xE2.wav", -80.0f); // "effect\흡기.wav"
         }
         Routine(e, "253", {kRingBlue, "2"});
         return true;
     }},
    {"254",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\mon_\xB1\xDD\xB0\xAD\xBA\xD2\xB1\xAB.wav"); // "effect\mon_금강불괴.wav"
         }
         // An entry's number does not tell which routine it uses: entry 254 runs routine 203, and
         // 275 further down runs 264.
         Routine(e, "203", {"4", "0"});
         return true;
     }},
    {"255 to 258",
     [](E& e, const C&) {
         if (F(e) == 10) {
             Sound(e, "_enemy_hit_wind1.wav", -150.0f);
         }
         return Str(e);
     }},
    {"269 to 272", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"273", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"274",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\rog_steal coin.wav");
         }
         Routine(e, "274", {"effect\\coin_a.bmp"}, 30);
         return true;
     }},
    {"275",
     [](E& e, const C&) {
         if (F(e) == 20) {
             Sound(e, "effect\\rog_back stap.wav");
         }
         Routine(e, "264", {}, 20);
         return true;
     }},
    {"375",
     [](E& e, const C&) {
         Flag(e, 0x8);
         return true;
     }},
    {"376",
     [](E& e, const C&) {
         Routine(e, "330", {"2"});
         if (In(e, 10, 20)) {
             Flag(e, 0x8);
             Tint(e, 255, 120, 50);
         }
         return true;
     }},
    {"377",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, "effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav"); // "effect\mon_맹룡과강.wav"
         }
         // Passes indices 0 to 7 with style 2. The rows for 386, 399, 400 and 366 use the same
         // helper with other counts and styles.
         Ring366(e, 8, 2);
         if (In(e, 5, 35)) {
             Flag(e, 0x1);
         }
         return true;
     }},
    {"378",
     [](E& e, const C&) {
         Routine(e, "378");
         if (In(e, 55, 65)) {
             Flag(e, 0x1);
             Tint(e, 100, 100, 255);
         }
         return true;
     }},
    {"379",
     [](E& e, const C&) {
         // The upper limit keeps the tint in range: red and green fall from 205 at frame 0 to 5 at
         // frame 200 while blue stays full, so the colour deepens to blue.
         if (In(e, 0, 200)) {
             Tint(e, 205 - F(e), 205 - F(e), 255);
         }
         return true;
     }},
    {"380",
     [](E& e, const C&) {
         if (F(e) == 25) {
             Sound(e, "effect\\\xB8\xC5\xC1\xF7 \xC5\xA9\xB7\xA1\xBD\xAC.wav"); // "effect\매직 크래쉬.wav"
         }
         if (F(e) == 30) {
             Quake();
         }
         // RandomTint is called anew on each of these frames, so the colour flickers instead of
         // settling on one random value.
         if (In(e, 30, 60)) {
             Flag(e, 0x1);
             RandomTint(e);
         }
         return true;
     }},
    {"382",
     [](E& e, const C&) {
         Flag(e, 0x4);
         return true;
     }},
    {"383",
     [](E& e, const C&) {
         Routine(e, "383", {"0"});
         if (In(e, 50, 80)) {
             Flag(e, 0x8);
             // Red and green go from 150 at frame 50 to 90 at frame 80, with blue held at 250.
             Tint(e, 250 - 2 * F(e), 250 - 2 * F(e), 250);
         }
         return true;
     }},
    {"384",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xBC\xD2\xBF\xEF \xC3\xBC\xC0\xCE\xC1\xF6.wav"); // "effect\소울 체인지.wav"
         }
         Routine(e, "384");
         return true;
     }},
    {"385",
     [](E& e, const C&) {
         if (In(e, 40, 70)) {
             Flag(e, 0x1);
             Tint(e, 200, 150, 50);
         }
         return true;
     }},
    {"386",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\hunter_detecting.wav");
         }
         Ring366(e, 12, 3);
         return true;
     }},
    {"387",
     [](E& e, const C&) {
         if (F(e) == 30) {
             Quake();
         }
         // Turns by 30 on each frame from 30 to 54, which is 25 steps.
         if (In(e, 30, 54)) {
             Turn(e, 30);
         }
         // The remainder test makes the flag blink within the window: it is requested on frames 30
         // to 34, 40 to 44 and 50, and left alone in between.
         if (In(e, 30, 50) && F(e) % 10 <= 4) {
             Flag(e, 0x1);
         }
         return true;
     }},
    {"388",
     [](E& e, const C&) {
         if (F(e) == 30) {
             Sound(e, "effect\\\xBB\xFE\xC7\xC1\xBD\xB4\xC6\xC3.wav"); // "effect\샤프슈팅.wav"
         }
         Routine(e, "388");
         return true;
     }},
    {"389",
     [](E& e, const C&) {
         // Kind 0 of the cloud rings, which falls to the default branches for height and radius.
         // Entry 402 uses kind 1, the lower set with the larger size.
         Routine(e, "389", {"0"});
         if (F(e) == 0) {
             Sound(e, "effect\\\xC0\xA9\xB5\xE5\xBF\xF6\xC5\xA9.wav"); // "effect\윈드워크.wav"
         }
         if (In(e, 5, 25)) {
             Flag(e, 0x1);
             Tint(e, 220, 250, 220);
         }
         return true;
     }},
    {"390",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\black_overforce.wav");
         }
         // The result of Str is dropped and the row returns true in any case, unlike the rows for
         // 204 to 211, which pass it on. Swapping the two forms would change what the caller is
         // told.
         Str(e);
         return true;
     }},
    {"392",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\aegis_guard.wav");
         }
         if (In(e, 0, 29)) {
             Flag(e, 0x8);
             // A flicker with a period of six frames: remainders 0 to 2 give grey 100 and 3 to 5
             // give 250. Frames 0 to 29 hold exactly five periods.
             const int v = F(e) % 6 > 2 ? 250 : 100;
             Tint(e, v, v, v);
         }
         Str(e);
         return true;
     }},
    {"393",
     [](E& e, const C&) {
         if (F(e) == 30) {
             Sound(e, "effect\\\xBE\xD6\xB7\xCE\xBF\xEC \xB9\xDF\xC4\xAD.wav"); // "effect\애로우 발칸.wav"
         }
         Routine(e, "393");
         return true;
     }},
    {"395",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xBC\xD2\xBF\xEF \xC3\xBC\xC0\xCE\xC1\xF6.wav"); // "effect\소울 체인지.wav"
         }
         Routine(e, "395");
         return true;
     }},
    {"396",
     [](E& e, const C&) {
         // Neither call depends on the frame, so both flags and the tint are renewed for as long
         // as the entry runs.
         Flag(e, 0x1);
         Flag(e, 0x8);
         Tint(e, 255, 89, 182);
         return true;
     }},
    {"399",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xC7\xEC\xB5\xE5 \xC5\xA9\xB7\xAF\xBD\xAC.wav"); // "effect\헤드 크러쉬.wav"
         }
         Ring366(e, 6, 4);
         if (In(e, 20, 50)) {
             Flag(e, 0x8);
             Tint(e, 255, 255, 200);
         }
         return true;
     }},
    {"400",
     [](E& e, const C&) {
         if (F(e) == 22) {
             Sound(e, "effect\\\xBA\xF1\xC6\xAE \xC1\xB6\xC0\xCE\xC6\xAE.wav"); // "effect\비트 조인트.wav"
         }
         Ring366(e, 6, 5);
         if (In(e, 20, 50)) {
             Flag(e, 0x8);
             Tint(e, 255, 255, 255);
         }
         return true;
     }},
    {"401",
     [](E& e, const C&) {
         // The hit flash launches on its own tick 0 only, so these calls show nothing.
         if (In(e, 20, 60) && F(e) % 10 == 0) {
             Sound(e, "effect\\EF_MindBlast.wav");
             CallSlot(e, "ProcessHitFlash", {"0"});
         }
         return true;
     }},
    {"402",
     [](E& e, const C&) {
         Routine(e, "389", {"1"});
         if (In(e, 5, 65)) {
             Flag(e, 0x1);
             Tint(e, 250, 250, 200);
         }
         return true;
     }},
    {"403",
     [](E& e, const C&) {
         if (F(e) == 25) {
             Sound(e, "effect\\bladesman_provoke.wav");
         }
         // There is no Flag call with this tint, whereas most of the other tinted rows set one as
         // well.
         if (In(e, 0, 60)) {
             RandomTint(e);
         }
         return true;
     }},
    {"408",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\EF_Blessing.wav");
         }
         // Five calls, with offsets 0, 9, 18, 27 and 36.
         for (int o = 0; o <= 36; o += 9) {
             Routine(e, "408", {"effect\\fire_ivy.bmp", N(o), "0"});
         }
         return true;
     }},
    {"409",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xB8\xDE\xC5\xD7\xBF\xC0 \xBE\xEE\xBD\xE4\xC6\xAE.wav"); // "effect\메테오 어썰트.wav"
         }
         if (In(e, 0, 10)) {
             Flag(e, 0x1);
             Tint(e, 255, 0, 255);
         }
         // Eight calls, 45 apart, from 0 to 315. Going on to 360 would repeat the first direction.
         for (int o = 0; o <= 315; o += 45) {
             Routine(e, "409", {N(o)});
         }
         return true;
     }},
    {"413",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, "effect\\T_\xB3\xBB\xB7\xC1\xC2\xEF\xB1\xE2.wav"); // "effect\T_내려찍기.wav"
         }
         // The order of the two tests matters: outside frames 17 to 50 Flag is not called at all,
         // and the parameter is written only when Flag reports success. Subtracting 17 makes the
         // parameter start at 0 and end at 33.
         if (In(e, 17, 50) && Flag(e, 0x20)) {
             SetRenderParamTick(e, F(e) - 17);
         }
         return true;
     }},
    {"414",
     [](E& e, const C&) {
         // Doubling the frame runs the parameter through 0, 2, 4 up to 34 in 18 frames.
         if (F(e) < 18 && Flag(e, 0x40)) {
             SetRenderParamTick(e, 2 * F(e));
         }
         return true;
     }},
    {"415",
     [](E& e, const C&) {
         if (F(e) == 17) {
             Sound(e, "effect\\EF_hit2.wav");
         }
         if (F(e) == 25) {
             Sound(e, "effect\\EF_hit4.wav");
         }
         // A frame above 29 is a frame from 30 on, so the first value written is 0. There is no
         // upper limit; the parameter grows until the effect ends.
         if (F(e) > 29 && Flag(e, 0x80)) {
             SetRenderParamTick(e, F(e) - 30);
         }
         return true;
     }},
    {"417",
     [](E& e, const C&) {
         // Here Flag comes first, so it is called on every frame and only the parameter stops, at
         // 14. Moving the frame test to the front would also stop the flag from being renewed.
         if (Flag(e, 0x100) && F(e) < 15) {
             SetRenderParamTick(e, F(e));
         }
         return true;
     }},
    {"419",
     [](E& e, const C&) {
         Flag(e, 0x200);
         return true;
     }},
    {"420",
     [](E& e, const C&) {
         // Raises parameter 0 from 0 to 45 along with flag 0x10. After frame 45 the flag is still
         // renewed but the parameter is no longer written.
         if (Flag(e, 0x10) && F(e) <= 45) {
             SetRenderParam(e, 0, F(e));
         }
         return true;
     }},
    {"421",
     [](E& e, const C&) {
         // The steady counterpart of entry 420: the same flag and parameter, held at the 45 where
         // that one stops. The two values have to stay equal, or going from one entry to the other
         // shows a jump.
         if (Flag(e, 0x10)) {
             SetRenderParam(e, 0, 45);
         }
         return true;
     }},
    {"422",
     [](E& e, const C&) {
         // The same rise to 45 as entry 420, on flag 0x400 and parameter 1. Entry 423 holds its
         // end value.
         if (Flag(e, 0x400) && F(e) <= 45) {
             SetRenderParam(e, 1, F(e));
         }
         return true;
     }},
    {"423",
     [](E& e, const C&) {
         if (Flag(e, 0x400)) {
             SetRenderParam(e, 1, 45);
         }
         return true;
     }},
    {"424",
     [](E& e, const C&) {
         if (Flag(e, 0x800)) {
             // Follows the frame up to 200 and then keeps writing 200, so the value is renewed
             // instead of being left alone.
             SetRenderParam(e, 2, F(e) < 200 ? F(e) : 200);
         }
         return true;
     }},
    {"425",
     [](E& e, const C&) {
         // This row writes the owner's flags directly instead of through Flag, so it has to test
         // for a null owner itself. The parameter counts from 0 at frame 30.
         if (F(e) >= 30 && e.m_owner != nullptr) {
             e.m_owner->m_effectFlags |= 0x1000;
             SetRenderParamTick(e, F(e) - 30);
         }
         return true;
     }},
    {"426, 458",
     [](E& e, const C&) {
         if (Flag(e, 0x2000)) {
             SetRenderParamTick(e, F(e));
         }
         return true;
     }},
    {"427",
     [](E& e, const C&) {
         // Uses the same flag as entry 424, but runs the tick from 50 to 199 instead of starting
         // at 0.
         if (Flag(e, 0x800) && F(e) < 150) {
             SetRenderParamTick(e, F(e) + 50);
         }
         return true;
     }},
    {"432",
     [](E& e, const C&) {
         if (F(e) == 25) {
             Sound(e, "effect\\T_\xC0\xFC\xB1\xE2.wav"); // "effect\T_전기.wav"
         }
         // Two calls that differ only in the last argument, 0 and 180, so that the halves face
         // each other.
         Routine(e, "432", {"0", "0"});
         Routine(e, "432", {"0", "180"});
         return true;
     }},
    {"435",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, "effect\\T_\xC8\xB8\xBF\xC0\xB8\xAE\xC2\xF7\xB1\xE2.wav"); // "effect\T_회오리차기.wav"
         }
         Storm(e, 0);
         // The turning stops after frame 47, while the storm call above goes on.
         if (F(e) < 48) {
             Turn(e, 30);
         }
         return true;
     }},
    {"438",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\T_\xB8\xB6\xB9\xFD\xB9\xDD\xBB\xE7.wav"); // "effect\T_마법반사.wav"
         }
         Routine(e, "438", {"effect\\cloud11.tga"});
         return true;
     }},
    {"440",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xBE\xC6\xBC\xFB\xC7\xC1\xC6\xBC\xBF\xC0.wav"); // "effect\아숨프티오.wav"
         }
         Str(e);
         return true;
     }},
    {"442",
     [](E& e, const C&) {
         // The frame is passed on as it is, with no upper limit in this row.
         if (Flag(e, 0x8000)) {
             SetRenderParam(e, 7, F(e));
         }
         return true;
     }},
    {"444",
     [](E& e, const C&) {
         if (F(e) == 0) {
             // The literal is split because a hex escape takes in every hex digit that follows it.
             // Joined up, the 1 would become part of the escape before it and no longer be a
             // character of the file name. The sound of entry 445 is split for the same reason.
             Sound(e, "effect\\T_\xC8\xBF\xB0\xFA\xC0\xBD"
                      "1.wav"); // "effect\T_효과음1.wav"
         }
         Routine(e, "444", {"0"});
         Routine(e, "444", {"45"});
         return true;
     }},
    {"445",
     [](E& e, const C&) {
         if (F(e) == 30) {
             Sound(e, "effect\\T_\xC8\xB8\xC7\xC7"
                      "2.wav"); // "effect\T_회피2.wav"
         }
         // The first frame that passes is 36, so the parameter starts at 1, not 0.
         if (F(e) > 35 && Flag(e, 0x10000)) {
             SetRenderParamTick(e, F(e) - 35);
         }
         return true;
     }},
    {"446",
     [](E& e, const C&) {
         // Two independent effects on the owner: flag 0x20000 with parameter 6 follows the frame
         // throughout, while the second runs only through frame 24.
         if (Flag(e, 0x20000)) {
             SetRenderParam(e, 6, F(e));
         }
         if (F(e) < 25 && Flag(e, 0x40)) {
             // Starts part of the way in: the tick goes from 11 to 35, where entry 414 begins the
             // same flag at 0.
             SetRenderParamTick(e, F(e) + 11);
         }
         return true;
     }},
    {"449",
     [](E& e, const C&) {
         // Writes parameter 6, as entry 446 does, but under another flag and only up to 50.
         if (Flag(e, 0x4000) && F(e) <= 50) {
             SetRenderParam(e, 6, F(e));
         }
         return true;
     }},
    {"457",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, "effect\\T_\xB3\xAF\xB6\xF3\xC2\xF7\xB1\xE2.wav"); // "effect\T_날라차기.wav"
             // Puts the owner in state 27 when it is a CGameActor. The test at frame 35 below
             // looks for that same number, so the two have to be changed together.
             SpecialMotion(e, 27, 5);
         }
         // The state goes back to 2 only if it is still the 27 set at frame 5. If something else
         // has changed it in the meantime, the newer state is left as it is.
         if (F(e) == 35 && e.m_owner != nullptr && e.m_owner->m_state == 27) {
             e.m_owner->m_state = 2;
         }
         return true;
     }},
    {"459",
     [](E& e, const C&) {
         Storm(e, 1);
         // 51 smaller steps of 14, where entry 435 makes 48 steps of 30.
         if (F(e) < 51) {
             Turn(e, 14);
         }
         return true;
     }},
    {"460",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, "frost_giant_attack.wav");
         }
         Storm(e, 6);
         return true;
     }},
    {"461",
     [](E& e, const C&) {
         Storm(e, 3);
         return true;
     }},
    {"462",
     [](E& e, const C&) {
         if (F(e) == 15) {
             Sound(e, "effect\\T_\xC8\xB8\xC7\xC7.wav"); // "effect\T_회피.wav"
         }
         Routine(e, "411a", {"effect\\whitelight.tga", "1"}, 30);
         return true;
     }},
    {"463",
     [](E& e, const C&) {
         if (F(e) == 15) {
             Sound(e, "effect\\T_\xC8\xB8\xC7\xC7.wav"); // "effect\T_회피.wav"
             // The sound and the routine are those of entry 462; the motion, with state 37 and
             // frame 2, is what this row adds.
             SpecialMotion(e, 37, 2);
         }
         Routine(e, "411a", {"effect\\whitelight.tga", "1"}, 30);
         return true;
     }},
    {"464",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\REVERBERATION.wav");
         }
         Storm(e, 11);
         return true;
     }},
    {"465",
     [](E& e, const C&) {
         Storm(e, 2);
         return true;
     }},
    {"466",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, "effect\\T_\xB5\xB9\xB7\xC1\xC2\xF7\xB1\xE2.wav"); // "effect\T_돌려차기.wav"
         }
         // Frames 14 to 49 give ticks 0 to 35. Flag is tested second, so it is not touched outside
         // the window.
         if (In(e, 14, 49) && Flag(e, 0x40)) {
             SetRenderParamTick(e, F(e) - 14);
         }
         return true;
     }},
    {"474",
     [](E& e, const C&) {
         Flag(e, 0x2);
         return true;
     }},
    {"488",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, "effect\\T_\xBE\xC8\xB6\xF4\xC7\xD1\xB8\xB6\xB9\xFD.wav"); // "effect\T_안락한마법.wav"
         }
         // The flag is renewed on every frame, but from frame 400 on parameter 2 is no longer
         // written and keeps the last value it was given.
         if (Flag(e, 0x800)) {
             if (F(e) < 200) {
                 SetRenderParam(e, 2, F(e));
             } else if (F(e) < 400) {
                 // The mask turns the negative difference into a falling ramp: frame 200 gives -56
                 // & 0xFF = 200, which joins the rise above without a step, and frame 399 gives
                 // -255 & 0xFF = 1.
                 SetRenderParam(e, 2, (144 - F(e)) & 0xFF);
             }
         }
         // Both calls share texture and size, and the last argument tells the two apart.
         Routine(e, "488", {kRingBlue, "4", "0"});
         Routine(e, "488", {kRingBlue, "4", "1"});
         return true;
     }},
    // The middle table.
    {"300",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "doomgear_attack.wav");
         }
         Routine(e, "300", {"30"});
         Routine(e, "300", {"60"});
         return true;
     }},
    {"303",
     [](E& e, const C&) {
         Routine(e, "303", {"0"});
         Routine(e, "303", {"1"});
         // The quake and the sound fall on the same frame, inside the tint window from 20 to 120,
         // so the impact lands while the owner is already coloured.
         if (F(e) == 44) {
             Quake();
             Sound(e, "effect\\\xBF\xAC\xC1\xD6\xBA\xD8\xB0\xDD.wav"); // "effect\연주붕격.wav"
         }
         if (In(e, 20, 120)) {
             Flag(e, 0x8);
             Tint(e, 255, 255, 150);
         }
         return true;
     }},
    {"305", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"306", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"311", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"343",
     [](E& e, const C&) {
         // The whole effect is set up on frame 0, and later frames leave early. That fits routine
         // 343, the heart ring, which itself launches on frame 0 only.
         if (F(e) != 0) {
             return true;
         }
         Sound(e, "effect\\EF_BeginSpell.wav");
         // Twenty launches, one for each position. The coordinates are kept as text because
         // routine arguments are strings, and the heart ring's slot turns them back into floats.
         for (const auto& ring : kRing343) {
             Routine(e, "343", {"effect\\ring_red.tga", ring[0], ring[1]});
         }
         return true;
     }},
    {"361", [](E& e, const C&) { return EnergyBlast(e, 255, 0, 255, "0"); }},
    {"365",
     [](E& e, const C&) {
         if (F(e) == 3) {
             Sound(e, "effect\\\xC7\xC1\xB7\xB9\xBC\xC5.wav"); // "effect\프레셔.wav"
         }
         Routine(e, "365a", {"effect\\cross_old.bmp", "0"});
         Routine(e, "365b", {"effect\\explosive_1_128.bmp", "-28", "0"});
         return true;
     }},
    {"366",
     [](E& e, const C&) {
         if (F(e) == 22) {
             Sound(e, "effect\\\xBC\xBC\xC5\xA9\xB8\xAE\xC6\xC4\xC0\xCC\xBD\xBA.wav"); // "effect\세크리파이스.wav"
         }
         Ring366(e, 5, 0);
         if (In(e, 20, 40)) {
             Flag(e, 0x8);
             Tint(e, 255, 200, 200);
         }
         return true;
     }},
    {"368",
     [](E& e, const C&) {
         Flag(e, 0x1);
         Tint(e, 255, 100, 100);
         return true;
     }},
    {"369",
     [](E& e, const C&) {
         if (F(e) == 0) {
             SoundWithoutCopy(e, "effect\\knight_bladehaste.wav");
         }
         // No frame window: the tint is renewed on every run, and the result of Str below is
         // ignored.
         Tint(e, 255, 255, 160);
         Str(e);
         return true;
     }},
};

} // namespace

// Hands out a reference, so the table is not copied. The vector is filled during static
// initialization, so code running that early in another source file must not rely on it.
const std::vector<OwnCodeRow>& MainOwnCodeRows() { return kMainRows; }

// The slots of other routines the entries call, named so that they can be filled.
const char* const kCalledSlots[] = {
    "ProcessHitFlash", "ProcessPoisonCloud", "ProcessLightColumn", "routine 203",  "routine 223",  "routine 227",
    "routine 242",     "routine 253",        "routine 262",        "routine 264",  "routine 267",  "routine 274",
    "routine 300",     "routine 303",        "routine 307",        "routine 330",  "routine 331",  "routine 335",
    "routine 343",     "routine 348a",       "routine 361",        "routine 365a", "routine 365b", "routine 366",
    "routine 374",     "routine 378",        "routine 383",        "routine 384",  "routine 388",  "routine 389",
    "routine 393",     "routine 395",        "routine 408",        "routine 409",  "routine 411a", "routine 432",
    "routine 435",     "routine 438",        "routine 439",        "routine 444",  "routine 456",  "routine 488",
    "routine 495",     "routine 496",        "routine 503a",       "routine 503b", "routine 518",  "routine 537",
    "routine 543",     "routine 547",        "routine 551",        "routine 553",  "routine 570",  "routine 621",
    "routine 624",     "routine 726a",       "routine 726b",       "routine 757",  "routine 781",  "routine 791",
    "routine 794",     "routine 804a",       "routine 804b",       "routine 805",  "routine 813",  "routine 822",
    "routine 830",     "routine 832",        "routine 847",        "routine 857",  "routine 882",
};

void AddOwnCodeSlots(std::vector<EffectSlotBinding>& bindings) {
    for (const char* name : kCalledSlots) {
        // These bindings carry a null function and only reserve the name. The literals have static
        // storage, so the pointers stay good without the deque used below.
        bindings.push_back(EffectSlotBinding{name, nullptr});
    }
    // The names live as long as the program: the slot table keeps pointers to them.
    static std::deque<std::string> names;
    // Takes the addresses of the two tables to walk them without copying. The main rows come
    // first, so their bindings precede those of the high table.
    for (const std::vector<OwnCodeRow>* rows : {&MainOwnCodeRows(), &HighOwnCodeRows()}) {
        for (const OwnCodeRow& row : *rows) {
            std::vector<int> ids;
            ParseIdList(row.ids, ids);
            // Each id of a row gets its own name but the same function: "204 to 207, 210" yields
            // entry 204, 205, 206, 207 and 210.
            for (int id : ids) {
                // Appending to a deque does not move the strings already in it, so earlier c_str
                // pointers remain valid. A vector would move them when it grows, and short names
                // stored inside the string objects would leave dangling pointers in the bindings.
                names.push_back("entry " + std::to_string(id));
                bindings.push_back(EffectSlotBinding{names.back().c_str(), row.fn});
            }
        }
    }
}

} // namespace fx
