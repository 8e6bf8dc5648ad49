// The high table's entries with code of their own.
#include <string>
#include <utility>

#include "actors/blur_pc.h"
#include "actors/game_actor.h"
#include "actors/hallu_plant.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/own_code_entries.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "world/world.h"

namespace fx {

namespace {

using E = CTesEffect;
using C = EffectCall;

// The tick counter that times nearly the whole table. Rows compare it with exact values, so a tick
// that is skipped loses its sound or shake, and a tick that is run twice gives it twice. It is
// read afresh on each call, so a change to m_stateCnt, as in WrapBeforeDuration, shows in the rest
// of the same step.
int F(const E& e) { return e.m_stateCnt; }
// Both ends count: In(e, 10, 30) holds for 21 ticks, not 20.
bool In(const E& e, int a, int b) { return F(e) >= a && F(e) <= b; }
// Tick 0 is even, so an alternation that starts there opens with its even half.
bool Even(const E& e) { return F(e) % 2 == 0; }
// Routine takes its arguments as text, so computed numbers go through here: N(-6 - 4 * 1) gives
// "-10".
std::string N(int value) { return std::to_string(value); }

// Paths used by several rows. The Korean names are spelled as byte escapes, so the bytes stay the
// same whatever encoding the source is saved in; the readable name stands beside them.
const char* const kAlphaCenter = "effect\\alpha_center.tga";
const char* const kExplosive = "effect\\explosive_1_128.bmp";
const char* const kStrikeWave = "effect\\\xBA\xB9\xC8\xA3\xB0\xDD.wav"; // "effect\복호격.wav"
const char* const kBeginSpell = "effect\\EF_BeginSpell.wav";
const char* const kShakeWave = "effect\\\xBF\xAC\xC1\xD6\xBA\xD8\xB0\xDD.wav";      // "effect\연주붕격.wav"
const char* const kPressWave = "effect\\\xC7\xC1\xB7\xB9\xBC\xC5.wav";              // "effect\프레셔.wav"
const char* const kDragonWave = "effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav"; // "effect\mon_맹룡과강.wav"
// The doubled backslash ends before the digits, so 270 is plain text in the file name and not an
// octal escape.
const char* const kWind = "effect\\270\xB9\xD9\xB6\xF7.tga";                        // "effect\270바람.tga"

// Bits set whether or not they were set before.
void SetBits(E& e, DWORD bits) {
    // Without an owner this does nothing. The OR leaves the other bits alone, and no row here
    // takes a bit away again. Unlike Flag, there is no result to test, so the rows using SetBits
    // go on to write their render parameter in any case.
    if (e.m_owner != nullptr) {
        e.m_owner->m_effectFlags |= bits;
    }
}

// The -1 stands for "no owner". It matches neither 0 nor 2, the states that rows 501 and 775 ask
// for, so those rows need no null test of their own.
int OwnerState(const E& e) { return e.m_owner != nullptr ? e.m_owner->m_state : -1; }

// Passes the effect itself as the sender and fixes the last argument at 0. With no owner the
// message is dropped without a sign to the caller.
void SendOwner(E& e, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3) {
    if (e.m_owner != nullptr) {
        e.m_owner->SendMsg(&e, message, a1, a2, a3, 0);
    }
}

// The owner turns faster and faster.
void TurningStep(E& e) {
    // The speed comes from the tick alone: 12 on ticks 0 to 15, 18 on 16 to 30, 24 on 31 to 40,
    // then 48 with no upper end. Run on each tick from 0 to 40, that adds up to 192 + 270 + 240 =
    // 702. A row that skips some ticks doesn't restart the ramp; it joins at the speed of the
    // current tick.
    const int f = F(e);
    Turn(e, f < 16 ? 12 : f <= 30 ? 18 : f <= 40 ? 24 : 48);
}

// On ticks 1, 11, 21 and 31.
bool StrikeTick(const E& e) { return F(e) == 1 || F(e) == 11 || F(e) == 21 || F(e) == 31; }

// The kick sound of 553 on ticks 5, 20, 35, 50 and 65, higher up as it goes on.
void KickSound(E& e) {
    const int f = F(e);
    // Taking 5 off first makes the wanted ticks multiples of 15. The upper bound is needed because
    // tick 80 would pass the remainder test too.
    if (f < 5 || f > 65 || (f - 5) % 15 != 0) {
        return;
    }
    // Reached on the five sound ticks only, so rows that call KickSound don't follow the owner
    // through it on the ticks between.
    FollowOwner(e);
    // The last argument falls by 15 a kick and is held at -50: ticks 5, 20, 35 and 50 give 0, -15,
    // -30 and -45, while tick 65 would give -60 and gets -50.
    SoundAtListener("effect\\T_\xB3\xAF\xB6\xF3\xC2\xF7\xB1\xE2.wav",
                    static_cast<float>(f > 50 ? -50 : 5 - f)); // "effect\T_날라차기.wav"
}

// The flag-and-tint blink of 777 and its kin: even ticks blue-ish and bright, odd ticks `odd`.
void Blink(E& e, int red, int green, int blue, int odd) {
    // The tint is written on both halves, the 0x1 flag on even ticks only. `odd` is one grey level
    // for all three channels: 255 makes the odd ticks white, 50 makes them dark. The tick range
    // and the 0x8 flag are left to the caller.
    if (Even(e)) {
        Flag(e, 0x1);
        Tint(e, red, green, blue);
    } else {
        Tint(e, odd, odd, odd);
    }
}

// A counter that never reaches the duration: back to 0 one tick before.
void WrapBeforeDuration(E& e, int effectId) {
    // With a duration of 100, a count of 99 is set back to 0. The >= also catches a count that is
    // already past that point. The id comes from the caller, not from the effect, so it has to
    // match the row's own id. Call this first in a step, so that the code after it sees the
    // wrapped tick.
    if (e.m_stateCnt >= DurationOf(effectId) - 1) {
        e.m_stateCnt = 0;
    }
}

// The plant of the id at the effect's place, on the first tick only.
void PlantStep(E& e) {
    // Without the tick test each step would make one more plant. The id is handed on, so rows 1602
    // to 1606 can share this function.
    if (F(e) == 0) {
        MakeHalluPlant(e.m_effectId, e.m_pos);
    }
}

// The blinking ring entries (936 to 938).
void RingFlash(E& e, const char* ring, int red, int green, int blue) {
    // The bit, its parameter and the ring routine go on for as long as the effect runs; only the
    // flags and the tint below stop after tick 30. The parameter is the raw tick, so it keeps
    // growing.
    SetBits(e, 0x1000);
    SetRenderParamTick(e, F(e));
    Routine(e, "223", {ring, "4"});
    if (F(e) <= 30) {
        Flag(e, 0x1);
        Flag(e, 0x8);
        Tint(e, red, green, blue);
    }
}

// The afterimage of 1004: a copy of the owner a little behind it.
void Afterimage(E& e) {
    // A dynamic_cast of a null pointer gives null, so one test covers both a missing owner and an
    // owner that is not a CPc. Owner and world are both checked before the `new`, so an early
    // return leaves no copy behind.
    auto* pc = dynamic_cast<CPc*>(e.m_owner);
    CWorld* world = fx::World();
    if (pc == nullptr || world == nullptr) {
        return;
    }
    // One copy is made per call, and row 1004 has no tick test, so each of its steps adds another.
    // This function doesn't keep the pointer: once pushed below, the copy is reachable through the
    // world's object list.
    auto* copy = new CHalluPC2(*pc);
    // The angle loses its fraction here, so 90.7 is used as 90. The copy is set 5 units from the
    // owner on the ground plane: angle 0 moves it by +5 in z, angle 90 by -5 in x, and the height
    // is unchanged.
    const int d = static_cast<int>(pc->m_angle);
    copy->m_pos = C3dVector{pc->m_pos.x - 5.0f * SinDeg(d), pc->m_pos.y, pc->m_pos.z + 5.0f * CosDeg(d)};
    copy->SetColor(100, 192, 192, 192);
    // The push comes last, so the copy already has its place and colour when it enters the list.
    world->objects.push_back(copy);
}

// Each row joins an id text to the step run for those ids. No step here reads its EffectCall,
// hence the unnamed parameter; a row that serves several ids tells them apart by m_effectId. Steps
// return true or pass on the result of the routine that ends them. A row's further ids can lie far
// from its first, as 928 beside 791 does, so search the whole table before adding an id.
const std::vector<OwnCodeRow> kHighRows = {
    {"493",
     [](E& e, const C&) {
         // The cloud runs on each step, while the flash ends after tick 80.
         CallSlot(e, "ProcessPoisonCloud");
         if (F(e) <= 80) {
             Flash(e, 255, 0, 255);
         }
         return true;
     }},
    {"495",
     [](E& e, const C&) {
         if (StrikeTick(e)) {
             Sound(e, kStrikeWave);
         }
         // Eight calls a tick, with the same arguments on each pass. No index is handed over, so
         // nothing here tells the routine which pass it is in.
         for (int i = 0; i < 4; ++i) {
             Routine(e, "495", {"effect\\shield.bmp", "5", "0"});
             Routine(e, "495", {"effect\\sword.bmp", "9", "0"});
         }
         return true;
     }},
    {"496",
     [](E& e, const C&) {
         Routine(e, "496", {"effect\\a01.bmp"});
         if (In(e, 10, 30)) {
             Flash(e, 250, 250, 250);
         }
         return true;
     }},
    {"497",
     [](E& e, const C&) {
         // Rows 497 to 499 share this pair of routines and differ in the picture and the last
         // number. The routine name is a key of its own and need not match the row's id.
         Routine(e, "365a", {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\\xB7\xB9\xB5\xE5\xBD\xBD\xB8\xB2\xC6\xF7\xBC\xC7.bmp", "1"}); // "유저인터페이스\레드슬림포션.bmp"
         Routine(e, "365b", {"effect\\bbbb.bmp", "-16", "1"});
         return true;
     }},
    {"498",
     [](E& e, const C&) {
         Routine(e, "365a", {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\\xBF\xBB\xB7\xCE\xBF\xEC\xBD\xBD\xB8\xB2\xC6\xF7\xBC\xC7.bmp", "2"}); // "유저인터페이스\옐로우슬림포션.bmp"
         Routine(e, "365b", {"effect\\bbbb.bmp", "-16", "2"});
         return true;
     }},
    {"499",
     [](E& e, const C&) {
         Routine(e, "365a", {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\\xC8\xAD\xC0\xCC\xC6\xAE\xBD\xBD\xB8\xB2\xC6\xF7\xBC\xC7.bmp", "3"}); // "유저인터페이스\화이트슬림포션.bmp"
         // The two calls don't share a number in this row: the first gets "3" and this one "0",
         // whereas rows 497 and 498 use the same number in both.
         Routine(e, "365b", {"effect\\bbbb.bmp", "-16", "0"});
         return true;
     }},
    {"500",
     [](E& e, const C&) {
         if (F(e) <= 30) {
             Flag(e, 0x8);
             Flash(e, 0, 0, 255);
         }
         return true;
     }},
    {"501",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, kBeginSpell);
         }
         // The owner turns only while its state is 0. As the speed follows the effect's tick, an
         // owner that comes back to state 0 at tick 45 turns at 48 straight away.
         if (OwnerState(e) == 0) {
             TurningStep(e);
         }
         return true;
     }},
    {"502",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, kBeginSpell);
         }
         if (In(e, 0, 140)) {
             Flag(e, 0x8);
             Flash(e, 250, 250, 100);
         }
         return true;
     }},
    {"503",
     [](E& e, const C&) {
         // Follows the owner on each tick and before anything else, so both sounds and both
         // routines come after the update.
         FollowOwner(e);
         if (F(e) == 0) {
             Sound(e, "effect\\T_\xC4\xB3\xBD\xBA\xC6\xC3.wav"); // "effect\T_캐스팅.wav"
         }
         if (F(e) == 145) {
             Sound(e, "effect\\T_\xBF\xB5\xC8\xA5.wav", -50.0f); // "effect\T_영혼.wav"
         }
         Routine(e, "503a", {"effect\\whitelight.tga"});
         Routine(e, "503b", {"0"});
         return true;
     }},
    {"505",
     [](E& e, const C&) {
         if (F(e) == 0) {
             SoundWithoutCopy(e, "effect\\priest_swiftprayer.wav");
         }
         if (In(e, 10, 35)) {
             Flash(e, 250, 250, 100);
         }
         return true;
     }},
    {"512, 835",
     [](E& e, const C&) {
         for (int i = 0; i < 4; ++i) {
             Routine(e, "439", {"10"});
             Routine(e, "439", {"11"});
         }
         if (F(e) == 44) {
             Quake();
             // Both ids shake the view on tick 44, but only 512 has a sound with it.
             if (e.m_effectId == 512) {
                 Sound(e, kShakeWave);
             }
         }
         if (In(e, 20, 100)) {
             Flag(e, 0x8);
             Tint(e, 255, 255, 150);
         }
         return true;
     }},
    {"518",
     [](E& e, const C&) {
         if (F(e) == 30) {
             Sound(e, "effect\\wizard_fire_pillar_b.wav");
         }
         Routine(e, "518", {"effect\\whitelight.tga", "0"}, 4);
         return true;
     }},
    {"521",
     [](E& e, const C&) {
         if (In(e, 10, 50)) {
             Flag(e, 0x8);
             Flash(e, 255, 0, 0);
         }
         return true;
     }},
    {"537",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Quake();
         }
         Routine(e, "537", {"effect\\ring_black.tga", "33"});
         return true;
     }},
    {"538",
     [](E& e, const C&) {
         if (F(e) <= 30) {
             Flag(e, 0x8);
             Flash(e, 0, 255, 0);
         }
         return true;
     }},
    {"540",
     [](E& e, const C&) {
         // The tick is tested first, so Flag is not called at all after tick 15, and the parameter
         // is written only when Flag returns true. The value falls from 45 at tick 0 to 0 at tick
         // 15; one tick more would make it -3.
         if (F(e) <= 15 && Flag(e, 0x10)) {
             SetRenderParam(e, 0, 45 - 3 * F(e));
         }
         return true;
     }},
    {"542",
     [](E& e, const C&) {
         // Integer division holds each value for three ticks: ticks 0 to 2 give 0, tick 3 gives 1
         // and tick 150 gives 50.
         if (F(e) <= 150 && Flag(e, 0x4000)) {
             SetRenderParam(e, 6, F(e) / 3);
         }
         return true;
     }},
    {"544",
     [](E& e, const C&) {
         if (Flag(e, 0x40000)) {
             // Grows by one every eight ticks, with the fraction cut off: tick 7 gives 0, tick 8
             // gives 1 and tick 200 gives 25. The fixed 25 afterwards continues from there without
             // a jump.
             SetRenderParam(e, 6, F(e) > 200 ? 25 : static_cast<int>(F(e) * 0.125f));
         }
         return true;
     }},
    {"547",
     [](E& e, const C&) {
         if (F(e) == 10) {
             Sound(e, "effect\\T_\xB9\xD9\xB6\xF7\xB8\xB6\xB9\xFD.wav"); // "effect\T_바람마법.wav"
         }
         Routine(e, "547", {kWind});
         return true;
     }},
    {"548",
     [](E& e, const C&) {
         // The parameter climbs by 3 a tick, from 0 to 48 at tick 16. Nothing in this row writes
         // it after that.
         if (F(e) <= 16) {
             SetBits(e, 0x40000);
             SetRenderParam(e, 6, 3 * F(e));
         }
         return true;
     }},
    {"549",
     [](E& e, const C&) {
         if (F(e) <= 16) {
             // The same ramp as row 548, but with 0x4000 where that row has 0x40000. The two bits
             // differ by one zero and are easily mixed up; rows 625 and 626 form another such
             // pair.
             SetBits(e, 0x4000);
             SetRenderParam(e, 6, 3 * F(e));
         }
         return true;
     }},
    {"550",
     [](E& e, const C&) {
         // The parameter is the tick itself, so it starts at 31 and not at 0. Rows 1072 and 1224
         // take their starting tick off first.
         if (In(e, 31, 50)) {
             SetBits(e, 0x2000);
             SetRenderParamTick(e, F(e));
         }
         return true;
     }},
    {"553",
     [](E& e, const C&) {
         KickSound(e);
         Routine(e, "553", {kWind, "0"});
         Routine(e, "553", {kWind, "1"});
         return true;
     }},
    {"555",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\T_\xBF\xA1\xB3\xCA\xC1\xF6\xB9\xE6\xC3\xE2.wav"); // "effect\T_에너지방출.wav"
         }
         Routine(e, "551", {"1"});
         return true;
     }},
    {"563",
     [](E& e, const C&) {
         // Twenty shakes, on ticks 0, 5 and so on up to 95.
         if (F(e) <= 99 && F(e) % 5 == 0) {
             Quake();
         }
         return true;
     }},
    {"565", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"566", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"567", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"568", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"572",
     [](E& e, const C&) {
         if (F(e) == 10) {
             Sound(e, "effect\\T_\xB5\xFB\xB5\xED\xC7\xD1\xB8\xB6\xB9\xFD.wav"); // "effect\T_따듯한마법.wav"
         }
         Routine(e, "543", {"effect\\white02.bmp", "3"});
         return true;
     }},
    {"584",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, "effect\\\xC7\xAE\xB9\xF6\xBD\xBA\xC5\xCD.wav"); // "effect\풀버스터.wav"
         }
         // Many rows from here on call "570", and the number is what sets their calls apart. A new
         // row needs the number that belongs to its own picture.
         Routine(e, "570", {"8"});
         return true;
     }},
    {"593 to 598", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"599",
     [](E& e, const C&) {
         if (F(e) == 5) {
             SoundWithoutCopy(e, kBeginSpell);
         }
         if (In(e, 5, 25)) {
             Flash(e, 250, 250, 100);
         }
         return true;
     }},
    {"602",
     [](E& e, const C&) {
         if (F(e) == 20) {
             Sound(e, "effect\\ef_hit6.wav");
         }
         // Starts one tick after the sound. Tick 21 is odd, so the first tint is white and the
         // reddish one follows on tick 22. There is no upper bound, so the alternation lasts as
         // long as the effect runs.
         if (F(e) > 20) {
             SetBits(e, 0x2000);
             SetRenderParamTick(e, F(e));
             if (Even(e)) {
                 Tint(e, 250, 50, 50);
             } else {
                 Tint(e, 255, 255, 255);
             }
         }
         return true;
     }},
    {"605",
     [](E& e, const C&) {
         if (F(e) == 0) {
             // Asks the owner to drop effect 604 when this one begins. As it is sent on tick 0
             // only, a 604 started later is not touched by this row. The row has no sound or
             // picture of its own.
             SendOwner(e, AM_REMOVE_EFFECT, 604, 0, 0);
         }
         return true;
     }},
    {"608", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"609", [](E& e, const C&) { return e.ProcessStrWithSound(); }},
    {"610",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "_heal_effect.wav");
         }
         Routine(e, "348a", {"effect\\success.bmp", "3"});
         return true;
     }},
    {"611",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "quillpup_die.wav");
         }
         Routine(e, "348a", {"effect\\failed.bmp", "3"});
         return true;
     }},
    {"621",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xC7\xB3\xC0\xCE.wav"); // "effect\풍인.wav"
         }
         // The level sets the number of calls a tick, and the second argument alternates: level 3
         // gives "0", "1", "0". At level 0 the loop does nothing and only the sound on tick 0 is
         // left.
         for (int k = 0; k < e.m_level; ++k) {
             Routine(e, "621", {kWind, N(k % 2)});
         }
         return true;
     }},
    {"623",
     [](E& e, const C&) {
         if (F(e) == 28) {
             Sound(e, "effect\\\xC7\xC7\xBE\xEE\xBD\xCC\xBC\xA6.wav"); // "effect\피어싱샷.wav"
         }
         for (int i = 0; i < 4; ++i) {
             Routine(e, "439", {"20"});
             Routine(e, "439", {"21"});
         }
         return true;
     }},
    {"624",
     [](E& e, const C&) {
         if (F(e) == 1) {
             Sound(e, "effect\\t_\xB9\xD9\xB6\xF7\xB9\xE6\xC3\xE2.wav"); // "effect\t_바람방출.wav"
         }
         Routine(e, "624", {kWind});
         return true;
     }},
    {"625",
     [](E& e, const C&) {
         // Acts on ticks 0, 4, 8 and so on. On the ticks between, Flag is not even called, so this
         // row touches neither the bit nor the parameter.
         if (F(e) % 4 == 0 && Flag(e, 0x4000)) {
             SetRenderParam(e, 6, 20);
         }
         return true;
     }},
    {"626",
     [](E& e, const C&) {
         if (F(e) % 4 == 0 && Flag(e, 0x40000)) {
             SetRenderParam(e, 6, 20);
         }
         return true;
     }},
    {"627",
     [](E& e, const C&) {
         if (F(e) == 21) {
             Sound(e, "effect\\\xB5\xF0\xBD\xBA\xBE\xCF.wav"); // "effect\디스암.wav"
         }
         // Static, so the list is set up once and not on each tick.
         static const char* const kItems[] = {
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB0\xF1\xB5\xE5\xB7\xE8\xBD\xBA.bmp", // "유저인터페이스\item\골드룩스.bmp"
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB4\xF5\xB0\xB3\xB8\xAE\xBD\xBC.bmp", // "유저인터페이스\item\더개리슨.bmp"
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB4\xF5\xBA\xED\xBC\xA6\xB0\xC7.bmp", // "유저인터페이스\item\더블샷건.bmp"
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB4\xF5\xBD\xBA\xC5\xA9.bmp", // "유저인터페이스\item\더스크.bmp"
         };
         for (const char* item : kItems) {
             Routine(e, "495", {item, "5", "0"});
         }
         return true;
     }},
    {"628",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xB4\xF5\xBD\xBA\xC6\xAE\xBC\xA6.wav"); // "effect\더스트샷.wav"
         }
         // The upper end counts, so this makes six calls a tick, "0" to "5". Row 885 uses the same
         // routine with eight.
         for (int l = 0; l <= 5; ++l) {
             Routine(e, "366", {kAlphaCenter, N(l), "5"});
         }
         return true;
     }},
    {"630",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xB1\xD7\xB8\xB2\xC0\xDA\xBA\xA3\xB1\xE2.wav"); // "effect\그림자베기.wav"
         }
         Routine(e, "570", {"15"});
         return true;
     }},
    {"632",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xBE\xC8\xB0\xB3\xBA\xA3\xB1\xE2.wav"); // "effect\안개베기.wav"
         }
         Routine(e, "570", {"17"});
         return true;
     }},
    {"633",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xC0\xCF\xBC\xB6.wav"); // "effect\일섬.wav"
         }
         Routine(e, "570", {"18"});
         return true;
     }},
    {"635",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xC6\xF8\xBF\xB0\xB7\xE6.wav"); // "effect\폭염룡.wav"
         }
         Str(e);
         return true;
     }},
    {"636",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xBA\xF9\xC1\xA4\xB6\xF4.wav"); // "effect\빙정락.wav"
         }
         Str(e);
         return true;
     }},
    {"637",
     [](E& e, const C&) {
         if (F(e) == 10) {
             Sound(e, "effect\\\xB5\xA5\xBD\xBA\xC6\xE4\xB6\xF3\xB5\xB5.wav"); // "effect\데스페라도.wav"
         }
         Routine(e, "570", {"20"});
         return true;
     }},
    {"643",
     [](E& e, const C&) {
         if (F(e) == 20) {
             Sound(e, "effect\\\xB7\xA1\xC7\xC7\xB5\xE5\xBB\xFE\xBF\xF6.wav"); // "effect\래피드샤워.wav"
         }
         Routine(e, "570", {"26"});
         return true;
     }},
    {"644",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\\xB8\xC5\xC1\xF6\xC4\xC3\xBA\xED\xB8\xB4.wav"); // "effect\매지컬블릿.wav"
         }
         Routine(e, "570", {"27"});
         return true;
     }},
    {"648",
     [](E& e, const C&) {
         if (F(e) == 25) {
             // The owner is followed on this one tick only, just before the sound is asked for.
             FollowOwner(e);
             SoundAtListener("effect\\\xC6\xAE\xB8\xAE\xC7\xC3\xBE\xD7\xBC\xC7.wav"); // "effect\트리플액션.wav"
         }
         Routine(e, "570", {"30"});
         return true;
     }},
    {"652",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\EF_hit2.wav");
             // The hex literal is unsigned, so it widens to the positive 64-bit value 4294901760
             // and not to a negative one. Row 653 sends the same message without the sound, and
             // row 654 changes only this value.
             SendOwner(e, 88, 1, 0xFFFF0000, 114);
         }
         return true;
     }},
    {"653",
     [](E& e, const C&) {
         if (F(e) == 0) {
             SendOwner(e, 88, 1, 0xFFFF0000, 114);
         }
         return true;
     }},
    {"654",
     [](E& e, const C&) {
         if (F(e) == 0) {
             SendOwner(e, 88, 1, 0xFFFF00FF, 114);
         }
         return true;
     }},
    {"655",
     [](E& e, const C&) {
         if (Flag(e, 0x80000)) {
             // Climbs by one a tick and holds at 200. Tick 199 gives 199 and tick 200 gives 200,
             // so the ramp meets the limit without a jump.
             SetRenderParam(e, 2, F(e) < 200 ? F(e) : 200);
         }
         return true;
     }},
    {"656",
     [](E& e, const C&) {
         if (F(e) < 40 && Flag(e, 0x80000)) {
             // The mask brings the negative value into 0 to 255. Tick 0 gives -56, which becomes
             // 200, the level at which row 655 stops; each tick then takes off 5, down to 5 at
             // tick 39. The bound on the tick matters: at tick 41 the mask would wrap the value
             // round to 251.
             SetRenderParam(e, 2, (-5 * F(e) - 56) & 0xFF);
         }
         return true;
     }},
    {"666",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\earth_quake.wav");
         }
         Routine(e, "570", {"31"});
         if (F(e) == 0 || F(e) == 35 || F(e) == 70) {
             Quake();
         }
         return true;
     }},
    {"667",
     [](E& e, const C&) {
         if (Flag(e, 0x2)) {
             // Eight a tick: tick 24 gives 192, and from tick 25 on the value is 200, which is
             // also what 8 * 25 would give.
             SetRenderParam(e, 2, F(e) > 24 ? 200 : 8 * F(e));
         }
         return true;
     }},
    {"668",
     [](E& e, const C&) {
         if (F(e) == 1) {
             Sound(e, "effect\\dragonfear.wav");
             Quake();
         }
         Str(e);
         return true;
     }},
    {"669",
     [](E& e, const C&) {
         if (F(e) == 1) {
             Sound(e, "effect\\wideb.wav");
         }
         Routine(e, "335", {"1"});
         Str(e);
         return true;
     }},
    {"676",
     [](E& e, const C&) {
         Routine(e, "348a", {"effect\\blast_mine##clock.bmp", "4"});
         if (F(e) == 10) {
             Sound(e, "effect\\EF_DecAgility.wav");
         }
         return true;
     }},
    {"677",
     [](E& e, const C&) {
         if (F(e) == 1) {
             Sound(e, "effect\\wideb.wav");
         }
         Str(e);
         return true;
     }},
    {"708",
     [](E& e, const C&) {
         if (F(e) == 0) {
             SoundWithoutCopy(e, "effect\\wizard_frostgale.wav");
         }
         Str(e);
         return true;
     }},
    {"720",
     [](E& e, const C&) { return EnergyBlast(e, 205, 205, 0, "1"); }},
    {"723",
     [](E& e, const C&) {
         Sound(e, "hundred.wav");
         Routine(e, "267", {"12"});
         return true;
     }},
    {"724",
     [](E& e, const C&) {
         if (F(e) == 1) {
             Sound(e, "effect\\wl_stoneword.wav");
         }
         CallSlot(e, "ProcessLightColumn", {"8"});
         return true;
     }},
    {"726",
     [](E& e, const C&) {
         if (F(e) == 10) {
             Sound(e, "effect\\t_\xBF\xA1\xB3\xCA\xC1\xF6\xB9\xE6\xC3\xE2.wav"); // "effect\t_에너지방출.wav"
         }
         Routine(e, "726a", {"effect\\freeze_a.bmp"});
         Routine(e, "726b", {"", "1"});
         return true;
     }},
    {"727, 728, 734, 745, 746, 747, 748, 749",
     [](E& e, const C&) {
         FollowOwner(e);
         const char* wave = nullptr;
         // Only the sound depends on the id. 747 and 748 share one, and 749 has no case of its
         // own, so it falls to the default, keeps the null pointer and plays nothing. The null
         // test below is what makes that work.
         switch (e.m_effectId) {
         case 727: wave = "crimson_r.wav"; break;
         case 728: wave = "hell_in.wav"; break;
         case 734: wave = "chainlight.wav"; break;
         case 745: wave = "aimed.wav"; break;
         case 746: wave = "arrowstorm.wav"; break;
         case 747:
         case 748: wave = "praisehymn.wav"; break;
         default: break;
         }
         if (F(e) == 1 && wave != nullptr) {
             Sound(e, wave);
         }
         Str(e);
         return true;
     }},
    {"733",
     [](E& e, const C&) { return EnergyBlast(e, 155, 155, 255, "1"); }},
    {"750",
     [](E& e, const C&) {
         if (In(e, 10, 40)) {
             // Only the flag alternates here. The tint is written on each tick from 10 to 40, so
             // there are no white ticks between as there are with Blink.
             if (Even(e)) {
                 Flag(e, 0x1);
             }
             Tint(e, 155, 155, 255);
         }
         return e.ProcessStrWithSound();
     }},
    {"753",
     [](E& e, const C&) {
         if (F(e) == 1) {
             SoundWithoutCopy(e, "effect\\\xBB\xFE\xC7\xC1\xBD\xB4\xC6\xC3.wav"); // "effect\샤프슈팅.wav"
         }
         Routine(e, "331", {"effect\\white02.bmp", "1"});
         Routine(e, "435", {"effect\\storm2.tga", "8"});
         return true;
     }},
    {"768",
     [](E& e, const C&) {
         if (F(e) <= 30) {
             Flag(e, 0x8);
             Flash(e, 255, 0, 255);
         }
         return true;
     }},
    {"769",
     [](E& e, const C&) {
         // The same five kick ticks as row 553. Rows 553, 769 and 1206 share the routine and are
         // told apart by the picture and the number pairs "0" and "1", "2" and "3", "4" and "5".
         KickSound(e);
         Routine(e, "553", {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB8\xB6\xBB\xE7\xB9\xAB\xB3\xD7.bmp", "2"}); // "유저인터페이스\item\마사무네.bmp"
         Routine(e, "553", {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB8\xB6\xBB\xE7\xB9\xAB\xB3\xD7.bmp", "3"}); // "유저인터페이스\item\마사무네.bmp"
         return true;
     }},
    {"770",
     [](E& e, const C&) {
         if (StrikeTick(e)) {
             Sound(e, kStrikeWave);
         }
         static const char* const kItems[] = {
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB7\xE7\xB5\xE5\xB6\xF3\xC0\xC7\xC8\xB0.bmp",   "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB0\xC5\xBC\xF6\xC0\xC7\xC8\xE4\xB1\xE2.bmp", // "유저인터페이스\item\루드라의활.bmp", "유저인터페이스\item\거수의흉기.bmp"
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB8\xF0\xB4\xD7\xBD\xBA\xC5\xB8.bmp",     "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB9\xD9\xBD\xBA\xC5\xB8\xB5\xE5\xBC\xD2\xB5\xE5.bmp", // "유저인터페이스\item\모닝스타.bmp", "유저인터페이스\item\바스타드소드.bmp"
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB1\xDB\xB7\xB9\xC0\xCC\xBA\xEA.bmp",     "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xBA\xED\xB7\xB9\xC0\xCC\xB5\xE5\xC8\xDB.bmp", // "유저인터페이스\item\글레이브.bmp", "유저인터페이스\item\블레이드휩.bmp"
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB5\xE5\xB7\xA1\xB0\xEF\xBD\xBD\xB7\xB9\xC0\xCC\xBE\xEE.bmp", "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB9\xE8\xC6\xB2\xBE\xD7\xBD\xBA.bmp", // "유저인터페이스\item\드래곤슬레이어.bmp", "유저인터페이스\item\배틀액스.bmp"
         };
         for (const char* item : kItems) {
             Routine(e, "495", {item, "5", "0"});
         }
         return true;
     }},
    {"771",
     [](E& e, const C&) {
         if (F(e) == 1) {
             SoundAtListener("effect\\assasin_coatpoison.wav");
             SoundAtListener("effect\\EF_PoisonAttack.wav");
         }
         return true;
     }},
    {"775",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, kBeginSpell);
         }
         // Like row 501, but an owner in state 2 turns as well.
         if (OwnerState(e) == 0 || OwnerState(e) == 2) {
             TurningStep(e);
         }
         return true;
     }},
    {"776",
     [](E& e, const C&) {
         if (F(e) == 45) {
             SoundAtListener("effect\\\xB5\xA5\xBD\xBA\xC6\xE4\xB6\xF3\xB5\xB5.wav"); // "effect\데스페라도.wav"
         }
         return true;
     }},
    {"777, 779",
     [](E& e, const C&) {
         // Ticks 0 to 60. The 0x8 flag is set on each of them, while Blink adds 0x1 on the even
         // ones only. Both ids blink alike and differ only in the number given to "456".
         if (F(e) < 61) {
             Flag(e, 0x8);
             Blink(e, 155, 155, 255, 255);
         }
         Routine(e, "456", {e.m_effectId == 777 ? "2" : "3"});
         return true;
     }},
    {"781",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, "effect\\MAGNETICFIELD.wav");
         }
         // The two calls differ only in the last value, 0 and 180.
         Routine(e, "781", {"0", "0"});
         Routine(e, "781", {"0", "180"});
         return true;
     }},
    {"782",
     [](E& e, const C&) {
         Routine(e, "496", {"effect\\\xBC\xBA\xC3\xBC\xB0\xAD\xBA\xB9.tga"}); // "effect\성체강복.tga"
         if (In(e, 10, 30)) {
             Flash(e, 250, 250, 0);
         }
         return true;
     }},
    {"786",
     [](E& e, const C&) {
         if (In(e, 10, 90)) {
             Flash(e, 250, 250, 250);
         }
         CallSlot(e, "ProcessLightColumn", {"5"});
         Routine(e, "348a", {"effect\\target3.bmp", "21"});
         return true;
     }},
    {"791, 928",
     [](E& e, const C&) {
         // The id is tested as well, so 928 runs the same blink and routine as 791 without the
         // sound.
         if (e.m_effectId == 791 && F(e) == 0) {
             SoundAtListener("frost_giant_attack.wav");
         }
         if (In(e, 6, 40)) {
             Flag(e, 0x8);
             Blink(e, 0, 0, 255, 255);
         }
         Routine(e, "791", {"0"}, 3);
         return true;
     }},
    {"794",
     [](E& e, const C&) {
         if (F(e) == 0) {
             SoundAtListener("effect\\INFRAREDSCAN.wav");
         }
         Routine(e, "794", {"0", "0"});
         Routine(e, "794", {"0", "1"});
         return true;
     }},
    {"797",
     [](E& e, const C&) {
         if (F(e) == 0) {
             SoundAtListener("effect\\wl_stoneword.wav");
         }
         Routine(e, "570", {"60"});
         return true;
     }},
    {"799",
     [](E& e, const C&) {
         if (F(e) == 6) {
             SoundAtListener("effect\\wl_stasis.wav");
         }
         if (In(e, 6, 40)) {
             Flash(e, 0, 0, 255);
         }
         // Builds six file names, ending in 0001 to 0006, with a second argument that falls by 4
         // each time: -10 for the first and -30 for the last. The zeros are fixed text, so the
         // pattern holds for one-digit numbers only.
         for (int i = 1; i <= 6; ++i) {
             Routine(e, "365b", {"effect\\thunder_ball_000" + N(i) + ".bmp", N(-6 - 4 * i), "3"});
         }
         return true;
     }},
    {"802",
     [](E& e, const C&) {
         if (F(e) == 6) {
             SoundAtListener("effect\\wl_voidprison.wav");
         }
         Routine(e, "374", {"effect\\alpha_down.tga", "20"});
         Routine(e, "374", {"effect\\alpha_down.tga", "21"});
         return true;
     }},
    {"804, 970 to 973",
     [](E& e, const C&) {
         if (F(e) == 0 || F(e) == 40 || F(e) == 80) {
             Quake();
         }
         Routine(e, "804a", {"4"});
         Routine(e, "804b", {"effect\\ring_red.tga", "10"}, 7);
         return true;
     }},
    {"805",
     [](E& e, const C&) {
         if (F(e) == 0) {
             SoundAtListener(kBeginSpell);
         }
         // Two ticks in five: 0, 1, 5, 6, 10, 11 and so on. The random tint below is written on
         // each tick, flagged or not.
         if (F(e) % 5 <= 1) {
             Flag(e, 0x1);
         }
         // Three separate statements fix the order of the Rand calls; as arguments of Tint they
         // could be evaluated in any order. The mask keeps each value within 0 to 255.
         const int red = Rand() & 0xFF;
         const int green = Rand() & 0xFF;
         const int blue = Rand() & 0xFF;
         Tint(e, red, green, blue);
         Routine(e, "805", {"25", "effect\\ring_white.tga", "0"});
         Routine(e, "805", {"45", "effect\\ring_white.tga", "0"});
         return true;
     }},
    {"807",
     [](E& e, const C&) {
         if (F(e) == 0) {
             Sound(e, "effect\\EF_Bash.wav");
         }
         if (F(e) == 35) {
             SoundWithoutCopy(e, "effect\\rog_intimidate.wav");
         }
         Routine(e, "227", {"3"}, 20);
         return true;
     }},
    {"810",
     [](E& e, const C&) {
         if (F(e) == 25) {
             SoundWithoutCopy(e, "effect\\triangle.wav");
         }
         Routine(e, "227", {"4"}, 10);
         return true;
     }},
    {"812",
     [](E& e, const C&) {
         if (In(e, 6, 60)) {
             // Black on even ticks and white on odd ones, with no flag set.
             const int v = Even(e) ? 0 : 255;
             Tint(e, v, v, v);
         }
         CallSlot(e, "ProcessLightColumn", {"6"});
         return true;
     }},
    {"813 to 818",
     [](E& e, const C&) {
         // Turns the id into an index: 813 gives "0" and 818 gives "5". Row 864 passes "6" to the
         // same routine, so that number is already in use if the range is to grow.
         Routine(e, "813", {N(e.m_effectId - 813)});
         Str(e);
         return true;
     }},
    {"820",
     [](E& e, const C&) {
         if (StrikeTick(e)) {
             Sound(e, kStrikeWave);
         }
         // The box lies a little lower than the rings.
         static const std::pair<const char*, const char*> kItems[] = {
             {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB0\xA5\xBB\xF6\xB9\xDD\xC1\xF6.bmp", "5"},   {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB1\xDD\xB9\xDD\xC1\xF6.bmp", "5"}, // "유저인터페이스\item\갈색반지.bmp", "유저인터페이스\item\금반지.bmp"
             {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB1\xDD\xB9\xE6\xBF\xEF.bmp", "5"},     {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB2\xC9\xB9\xDD\xC1\xF6.bmp", "5"}, // "유저인터페이스\item\금방울.bmp", "유저인터페이스\item\꽃반지.bmp"
             {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB3\xB0\xC0\xBA\xC6\xE6\xB4\xF8\xC6\xAE.bmp", "5"}, {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB4\xAB\xB1\xB8\xBD\xBD\xB9\xDD\xC1\xF6.bmp", "5"}, // "유저인터페이스\item\낡은펜던트.bmp", "유저인터페이스\item\눈구슬반지.bmp"
             {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xBB\xF3\xC0\xDA.bmp", "4"},       {"\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xBC\xF6\xC1\xA6\xC3\xCA\xC4\xDD\xB7\xBF.bmp", "5"}, // "유저인터페이스\item\상자.bmp", "유저인터페이스\item\수제초콜렛.bmp"
         };
         for (const auto& [item, style] : kItems) {
             Routine(e, "495", {item, style, "1"});
         }
         return true;
     }},
    {"823",
     [](E& e, const C&) {
         Flag(e, 0x100000);
         return true;
     }},
    {"825",
     [](E& e, const C&) {
         if (F(e) == 1) {
             SoundAtListener("effect\\dimension.wav");
         }
         Routine(e, "307", {"effect\\cloud11.tga", "13"});
         // The literal is split on purpose. A hex escape takes in as many hex digits as follow it,
         // so without the break the 1 and 5 would become part of the last byte.
         Routine(e, "242", {"effect\\\xB1\xB8\xC3\xBC" "15.bmp", "4"}); // "effect\구체15.bmp"
         Routine(e, "822", {"0"});
         return true;
     }},
    {"830",
     [](E& e, const C&) {
         if (F(e) == 1) {
             SoundAtListener(kBeginSpell);
         }
         Routine(e, "830", {"45", "", "1"});
         Routine(e, "830", {"25", "", "0"});
         return true;
     }},
    {"832, 943",
     [](E& e, const C&) {
         if (In(e, 4, 52)) {
             // Even ticks get both flags and the colour of the id; odd ticks get white and no
             // flag. Tick 4 is even, so the coloured half comes first, and tick 52 ends on it.
             if (Even(e)) {
                 Flag(e, 0x8);
                 Flag(e, 0x1);
                 if (e.m_effectId == 832) {
                     Tint(e, 5, 5, 255);
                 } else {
                     Tint(e, 55, 255, 55);
                 }
             } else {
                 Tint(e, 255, 255, 255);
             }
         }
         Routine(e, "832", {"effect\\ring_white.tga", e.m_effectId == 832 ? "0" : "1"});
         return true;
     }},
    {"847",
     [](E& e, const C&) {
         if (In(e, 4, 90)) {
             Flash(e, 255, 89, 182);
         }
         Routine(e, "847", {"1"});
         return true;
     }},
    {"848, 864",
     [](E& e, const C&) {
         if (In(e, 4, 90)) {
             Flash(e, 182, 89, 255);
         }
         Routine(e, "847", {"2"});
         // 864 is 848 with one more routine on top; flash and "847" call are the same for both.
         if (e.m_effectId == 864) {
             Routine(e, "813", {"6"});
         }
         return true;
     }},
    {"869",
     [](E& e, const C&) {
         if (StrikeTick(e)) {
             Sound(e, kStrikeWave);
         }
         for (int i = 0; i < 2; ++i) {
             Routine(e, "495", {"effect\\melody_a.bmp", "6", "1"});
             Routine(e, "495", {"effect\\melody_b.bmp", "6", "1"});
         }
         return true;
     }},
    {"882, 909, 910",
     [](E& e, const C&) {
         const int id = e.m_effectId;
         // The last branch of both id chains stands for 910. An id added to this row without a
         // branch of its own would get 910's sound and its "3".
         if (F(e) == 10) {
             Sound(e, id == 882   ? "effect\\LG_PIERCEBREAK.wav"
                      : id == 909 ? "effect\\LG_BANDING.wav"
                                  : "effect\\LG_INSPIRATION.wav");
         }
         Routine(e, "882", {kAlphaCenter, id == 882 ? "0" : id == 909 ? "2" : "3", "0"}, 40);
         return true;
     }},
    {"885",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, kDragonWave);
         }
         for (int l = 0; l <= 7; ++l) {
             Routine(e, "366", {kAlphaCenter, N(l), "6"});
         }
         return true;
     }},
    {"886",
     [](E& e, const C&) {
         // The same steps as RingFlash, written out because this row passes "3" to the ring
         // routine where RingFlash has a fixed "4".
         SetBits(e, 0x1000);
         SetRenderParamTick(e, F(e));
         Routine(e, "223", {"effect\\ring_blue.tga", "3"});
         if (F(e) <= 30) {
             Flag(e, 0x1);
             Flag(e, 0x8);
             Tint(e, 0, 0, 255);
         }
         return true;
     }},
    {"889",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, kDragonWave);
         }
         Routine(e, "262", {kAlphaCenter, "2"}, 20);
         return true;
     }},
    {"890",
     [](E& e, const C&) {
         const int f = F(e);
         // Speeds up to 48 and slows down again; the first bound that fits wins, so the order of
         // the tests matters. Over ticks 0 to 45 the steps add up to 96 + 144 + 120 + 240 + 168 +
         // 90 + 96 = 954.
         const int turn = f <= 7    ? 12
                          : f <= 15 ? 18
                          : f <= 20 ? 24
                          : f <= 25 ? 48
                          : f <= 32 ? 24
                          : f <= 37 ? 18
                          : f <= 45 ? 12
                                    : 0;
         // From tick 46 on, Turn is not called at all, rather than called with 0.
         if (turn != 0) {
             Turn(e, turn);
         }
         return true;
     }},
    {"894, 905",
     [](E& e, const C&) {
         // The owner is followed once, on tick 3. This row doesn't update the place again, so an
         // owner who moves on later is not tracked by it.
         if (F(e) == 3) {
             FollowOwner(e);
         }
         Routine(e, "365b", {kExplosive, "0", e.m_effectId == 894 ? "4" : "10"});
         return true;
     }},
    {"906",
     [](E& e, const C&) {
         if (F(e) == 3) {
             Sound(e, kPressWave);
         }
         if (F(e) == 25) {
             Sound(e, "effect\\LG_SHIELDPRESS.wav");
         }
         Routine(e, "365a", {"effect\\shield.bmp", "0"});
         Routine(e, "365b", {kExplosive, "-28", "0"});
         return true;
     }},
    {"907",
     [](E& e, const C&) {
         if (F(e) == 26) {
             Sound(e, "effect\\LG_PINPOINTATTACK.wav");
         }
         // Two ticks in four: 0, 1, 4, 5 and so on, for as long as the effect runs.
         if (F(e) % 4 <= 1) {
             Flag(e, 0x2);
         }
         for (int i = 0; i < 4; ++i) {
             Routine(e, "495", {"effect\\shield.bmp", "5", "7"});
             Routine(e, "495", {"effect\\sword.bmp", "9", "7"});
         }
         return true;
     }},
    {"930",
     [](E& e, const C&) {
         if (F(e) == 3) {
             Sound(e, kPressWave);
         }
         if (F(e) == 22) {
             Sound(e, "effect\\S\xB9\xD9\xB6\xF7\xC3\xA2.wav"); // "effect\S바람창.wav"
         }
         static const char* const kItems[] = {
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xBD\xBA\xC7\xC7\xBE\xEE.bmp", // "유저인터페이스\item\스피어.bmp"
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xC6\xC4\xC0\xCC\xC5\xA9.bmp", // "유저인터페이스\item\파이크.bmp"
             "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB1\xC3\xB1\xD7\xB4\xD2.bmp", // "유저인터페이스\item\궁그닐.bmp"
         };
         for (const char* item : kItems) {
             Routine(e, "365a", {item, "4"});
         }
         Routine(e, "365b", {kExplosive, "-28", "0"});
         return true;
     }},
    {"934",
     [](E& e, const C&) {
         Routine(e, "223", {"effect\\ring_white.tga", "4"});
         // Ticks 10 and 11 leave remainders 2 and 3, so the first flagged pair is 12 and 13 and
         // the last is 32 and 33: twelve ticks in all. The ring above is outside the test and runs
         // throughout.
         if (In(e, 10, 34) && F(e) % 4 < 2) {
             Flag(e, 0x1);
             Flag(e, 0x8);
         }
         return true;
     }},
    {"936",
     [](E& e, const C&) {
         RingFlash(e, "effect\\ring_red.tga", 255, 0, 0);
         return true;
     }},
    {"937",
     [](E& e, const C&) {
         RingFlash(e, "effect\\ring_yellow.tga", 255, 255, 0);
         return true;
     }},
    {"938",
     [](E& e, const C&) {
         RingFlash(e, "effect\\ring_brown.tga", 80, 40, 0);
         return true;
     }},
    {"944",
     [](E& e, const C&) {
         if (F(e) == 1) {
             SoundAtListener("effect\\\xB8\xC5\xC1\xF7 \xC5\xA9\xB7\xA1\xBD\xAC.wav"); // "effect\매직 크래쉬.wav"
         }
         Routine(e, "857", {"effect\\stone_part.bmp", "0"});
         return true;
     }},
    {"963",
     [](E& e, const C&) {
         Tint(e, 105, 105, 105);
         return true;
     }},
    {"1003",
     [](E& e, const C&) {
         // No tick test: the flag is asked for on each step, and the fixed value 20 is written
         // whenever Flag returns true.
         if (Flag(e, 0x4000)) {
             SetRenderParam(e, 6, 20);
         }
         return true;
     }},
    {"1004",
     [](E& e, const C&) {
         Afterimage(e);
         return true;
     }},
    {"1037",
     [](E& e, const C&) {
         Tint(e, 251, 200, 4);
         return true;
     }},
    {"1040", [](E& e, const C&) { return e.ProcessStrAnim(0.0f, 40.0f, 0.0f); }},
    {"1050", [](E& e, const C&) { return e.ProcessStrAnim(0.0f, -25.0f, 0.0f); }},
    {"1057",
     [](E& e, const C&) {
         // An owner that is missing or is not a CGameActor counts as height 0, which gives an
         // offset of -5. A height of 30 gives -35, so the offset follows the owner's height.
         const auto* actor = dynamic_cast<const CGameActor*>(e.m_owner);
         const int height = actor != nullptr ? actor->GetEffectHeightOffset() : 0;
         return e.ProcessStrAnim(0.0f, static_cast<float>(-5 - height), 0.0f);
     }},
    {"1065",
     [](E& e, const C&) {
         Flag(e, 0x1);
         Tint(e, 255, 255, 255);
         return true;
     }},
    {"1072",
     [](E& e, const C&) {
         if (F(e) == 0) {
             // Split because the 2 is itself a hex digit and would otherwise be read as part of
             // the escape before it.
             Sound(e, "effect\\T_\xC8\xB8\xC7\xC7" "2.wav"); // "effect\T_회피2.wav"
         }
         // The 10 is taken off so that the parameter starts small: the first tick to pass is 11,
         // which gives 1.
         if (F(e) > 10 && Flag(e, 0x10000)) {
             SetRenderParamTick(e, F(e) - 10);
         }
         return true;
     }},
    {"1122",
     [](E& e, const C&) {
         // Comes before the routine, so on the tick that wraps the routine already runs with a
         // count of 0.
         WrapBeforeDuration(e, 1122);
         Routine(e, "757", {"effect\\emp shock.tga", "0"});
         return true;
     }},
    {"1131",
     [](E& e, const C&) {
         WrapBeforeDuration(e, 1131);
         Flag(e, 0x1);
         Tint(e, 255, 255, 255);
         return true;
     }},
    {"1148",
     [](E& e, const C&) {
         Tint(e, 220, 150, 0);
         return true;
     }},
    {"1206",
     [](E& e, const C&) {
         KickSound(e);
         Routine(e, "553", {kWind, "4"});
         Routine(e, "553", {kWind, "5"});
         return true;
     }},
    {"1207, 1208",
     [](E& e, const C&) {
         Routine(e, "383", {e.m_effectId == 1207 ? "1" : "2"});
         if (In(e, 50, 80)) {
             Flag(e, 0x8);
             // Red and green fall by 2 a tick while blue stays at 250: tick 50 gives 150 and tick
             // 80 gives 90. The tint therefore turns bluer, and the tick range keeps both values
             // well above zero.
             Tint(e, 250 - 2 * F(e), 250 - 2 * F(e), 250);
         }
         return true;
     }},
    {"1209",
     [](E& e, const C&) {
         if (F(e) < 61) {
             Flag(e, 0x8);
             // The odd ticks are dark grey here, 50 instead of the 255 that rows 777 and 779 use,
             // and no routine runs beside the blink.
             Blink(e, 155, 155, 255, 50);
         }
         return true;
     }},
    {"1224",
     [](E& e, const C&) {
         if (F(e) == 5) {
             Sound(e, "effect\\mon_\xC4\xA7\xC5\xF5\xB0\xE6.wav"); // "effect\mon_침투경.wav"
         }
         // The parameter starts at 0 on tick 14. The upper bound is read from the effect itself,
         // so a changed duration moves it. Both tick tests stand before Flag, which is therefore
         // not called outside the range.
         if (F(e) >= 14 && F(e) < e.GetDuration() && Flag(e, 0x40)) {
             SetRenderParamTick(e, F(e) - 14);
         }
         return true;
     }},
    {"1602 to 1606",
     [](E& e, const C&) {
         PlantStep(e);
         return true;
     }},
};

} // namespace

// Returns the file's own table by reference, without a copy; it lives until the program ends, so
// callers may hold on to rows. The table is filled during static initialisation, so call this only
// once that is done, not from another file's static initialiser.
const std::vector<OwnCodeRow>& HighOwnCodeRows() { return kHighRows; }

} // namespace fx
