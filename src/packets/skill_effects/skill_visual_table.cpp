// The skill visuals of the skill effect notice as data: one step list per skill id or
// group of ids, run by the step runner (skill_visual_steps.cpp). Skills whose only step
// is one effect on the source or on the target are the two short lists at the end.
// clang-format off
#include "packets/skill_effects/skill_visual_steps.h"

namespace skillvisuals {
namespace {

// A list is named after the first skill id that uses it, and kRows binds it to ids, so a list
// without a row plays nothing. Here the amount is Level, which makes the number shown above the
// target the level of the notice; the second argument goes to arg as the colour. Compare k335,
// which shows the value instead.
constexpr SVisualStep k9[] = {NumberLevel(T, 0xFF0000FF)};
// WaveAt stores its actor in other and leaves actor at kNone, since the actor field of a step
// names who carries an effect. Wave names further down are written as bytes: a hex escape in C++
// has no length limit, so a letter from a to f or a digit right after one would be swallowed by
// it. The names here follow an escape with another escape, a dot, a space or an underscore; keep
// it so when adding one.
constexpr SVisualStep k16[] = {Fx(T, 23), WaveAt(T, "_stonecurse.wav")};
// Relaunch takes away one attached effect 130 before it launches a new one, so a repeated skill
// replaces its effect where a plain Fx would add another. Skill 495 runs this same list, so a
// change here reaches both ids.
constexpr SVisualStep k60[] = {Relaunch(S, 130)};
// Shared by skills 113 and 486; give one of them its own list before changing it for that skill
// alone.
constexpr SVisualStep k113[] = {Relaunch(S, 128)};
// The effect sits on the ground skill object found by the target id, not on the target actor. The
// row needs kG, so nothing plays while that object does not exist.
constexpr SVisualStep k124[] = {Fx(G, 100)};
// The effect is carried by the world's player and pointed at the source, so it is the player's end
// that launches. The row asks for kS alone; with no player the one step is skipped and the row has
// no other.
constexpr SVisualStep k175[] = {FxTo(P, 185, S)};
// BetweenLevel marks the amount as Level and leaves arg at 0, while Between in k446 carries a
// fixed parameter in arg. Its row has no needs, so a missing actor is dealt with by the step and
// not by the row.
constexpr SVisualStep k231[] = {BetweenLevel(299)};
// This list launches nothing itself: it sends the source a message with argument 0, and what is
// seen is up to the actor. Skills 249, 356, 8204 and 8220 share it.
constexpr SVisualStep k249[] = {Tell(S, AM_DODGE_EFFECT, 0)};
constexpr SVisualStep k258[] = {Relaunch(S, 250)};
// effect\mon_맹룡과강.wav
constexpr SVisualStep k268[] = {Wave("effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav"), Quake(), Relaunch(S, 254), Fx(S, 261), Motion(S, 96, 0, 0, 96, 0, 1, 20, 0)};
// The Motion numbers are act, first frame, last frame, end act, end frame, timed flag,
// milliseconds and loop flag, stored in that order in n[0] to n[7]. Here first, last and end frame
// are all 3 of act 96, so the source holds one frame for 3000 ms and is still on it when the
// motion ends.
constexpr SVisualStep k269[] = {Motion(S, 96, 3, 3, 96, 3, 1, 3000, 0)};
// effect\mon_폭기.wav
constexpr SVisualStep k270[] = {Quake(), Wave("effect\\mon_\xC6\xF8\xB1\xE2.wav"), Relaunch(S, 203), Fx(S, 261), FrameTicks(S, 30), Motion(S, 96, 1, 2, 96, 2, 1, 1000, 0)};
// effect\자장가.wav
constexpr SVisualStep k306[] = {Wave("effect\\\xC0\xDA\xC0\xE5\xB0\xA1.wav"), Fx(S, 845)};
// effect\김서방돈.wav
constexpr SVisualStep k307[] = {Wave("effect\\\xB1\xE8\xBC\xAD\xB9\xE6\xB5\xB7.wav"), Fx(S, 842)};
// effect\영원의 혼돈.wav
constexpr SVisualStep k308[] = {Wave("effect\\\xBF\xB5\xBF\xF8\xC0\xC7 \xC8\xA5\xB5\xB7.wav"), Fx(S, 844)};
// effect\전장의.wav
constexpr SVisualStep k309[] = {Wave("effect\\\xC0\xFC\xC0\xE5\xC0\xC7.wav"), Fx(S, 842)};
// effect\니벨룽겐의 반지.wav
constexpr SVisualStep k310[] = {Wave("effect\\\xB4\xCF\xBA\xA7\xB7\xEE\xB0\xD5\xC0\xC7 \xB9\xDD\xC1\xF6.wav"), Fx(S, 842)};
// effect\로키.wav
constexpr SVisualStep k311[] = {Wave("effect\\\xB7\xCE\xC5\xB0.wav"), Fx(S, 845)};
// effect\심연속으로.wav
constexpr SVisualStep k312[] = {Wave("effect\\\xBD\xC9\xBF\xAC\xBC\xD3\xC0\xB8\xB7\xCE.wav"), Fx(S, 842)};
// effect\불사신.wav
constexpr SVisualStep k313[] = {Wave("effect\\\xBA\xD2\xBB\xE7\xBD\xC5.wav"), Fx(S, 842)};
// effect\석양의 어쌔신.wav
constexpr SVisualStep k320[] = {Wave("effect\\\xBC\xAE\xBE\xE7\xC0\xC7 \xBE\xEE\xBD\xD8\xBD\xC5.wav"), Fx(S, 840)};
// effect\브라기의 시.wav
constexpr SVisualStep k321[] = {Wave("effect\\\xBA\xEA\xB6\xF3\xB1\xE2\xC0\xC7 \xBD\xC3.wav"), Fx(S, 843)};
// effect\이둔의 사과.wav
constexpr SVisualStep k322[] = {Wave("effect\\\xC0\xCC\xB5\xD0\xC0\xC7 \xBB\xE7\xB0\xFA.wav"), Fx(S, 841)};
// effect\흥얼거림.wav
constexpr SVisualStep k327[] = {Wave("effect\\\xC8\xEF\xBE\xF3\xB0\xC5\xB8\xB2.wav"), Fx(S, 844)};
// effect\나를잊지말아요.wav
constexpr SVisualStep k328[] = {Wave("effect\\\xB3\xAA\xB8\xA6\xC0\xD8\xC1\xF6\xB8\xBB\xBE\xC6\xBF\xE4.wav"), Fx(S, 844)};
// effect\행운의.wav
constexpr SVisualStep k329[] = {Wave("effect\\\xC7\xE0\xBF\xEE\xC0\xC7.wav"), Fx(S, 840)};
// effect\당신을 위한 서비스.wav
constexpr SVisualStep k330[] = {Wave("effect\\\xB4\xE7\xBD\xC5\xC0\xBB \xC0\xA7\xC7\xD1 \xBC\xAD\xBA\xF1\xBD\xBA.wav"), Fx(S, 840)};
// The number is the value of the notice, not its level as in k9, in the same colour. The row needs
// the target, so the effect and the number appear together or not at all.
constexpr SVisualStep k335[] = {Fx(T, 253), NumberValue(T, 0xFF0000FF)};
// effect\mon_폭기.wav
constexpr SVisualStep k349[] = {Wave("effect\\mon_\xC6\xF8\xB1\xE2.wav"), Fx(S, 455)};
// effect\오라 블레이드.wav
constexpr SVisualStep k355[] = {Relaunch(S, 367), Relaunch(S, 474), Motion(S, 32, 0, 5, 32, 5, 1, 1000, 0), Wave("effect\\\xBF\xC0\xB6\xF3 \xBA\xED\xB7\xB9\xC0\xCC\xB5\xE5.wav")};
// One removal before the launch keeps a repeated skill from adding a second effect 369 to the one
// already carried.
constexpr SVisualStep k357[] = {Relaunch(S, 369)};
// effect\버서크.wav
constexpr SVisualStep k359to360[] = {Relaunch(S, 368), Quake(), Wave("effect\\\xB9\xF6\xBC\xAD\xC5\xA9.wav")};
// Two independent effects on the target, used by skills 361 and 691.
constexpr SVisualStep k361[] = {Fx(T, 375), Fx(T, 440)};
// The source plays frames 0 to 3 of act 88 within a timed motion of 1000 ms and ends on frame 3
// without looping. Effect 378 starts at the source and is pointed at the target, while 379 is
// carried by the target itself. The row needs both actors, so the motion does not play without a
// target.
constexpr SVisualStep k364[] = {Motion(S, 88, 0, 3, 88, 3, 1, 1000, 0), FxTo(S, 378, T), Fx(T, 379)};
// effect\마법력 증폭.wav
constexpr SVisualStep k366[] = {Relaunch(T, 382), Wave("effect\\\xB8\xB6\xB9\xFD\xB7\xC2 \xC1\xF5\xC6\xF8.wav")};
// FxToId points the effect through the target's id, where FxTo points it through the actor; the
// two aims are different cases in EVisualAim and are not interchangeable by name alone. Effects
// 385 and 407 are then launched on both ends, so the pair has to be edited for source and target
// alike.
constexpr SVisualStep k374[] = {FxToId(S, 384, T), Fx(S, 385), Fx(T, 385), Fx(S, 407), Fx(T, 407)};
// Both effects are plain launches, so nothing carried from an earlier use is removed first.
constexpr SVisualStep k375[] = {Fx(T, 406), Fx(T, 380)};
// The wave names no actor, yet the row needs the source, so without a source the sound is dropped
// along with the effect. k487 has the same shape with no needs and keeps its sound.
constexpr SVisualStep k387[] = {Wave("effect\\EF_IncAgility.wav"), Fx(S, 391)};
// The same message goes to both actors in k555; here the source alone gets it.
constexpr SVisualStep k389[] = {Tell(S, AM_SMOKE_EFFECT, 0)};
// effect\달빛.wav
constexpr SVisualStep k395[] = {FxIfAbsent(S, 394), Wave("effect\\\xB4\xDE\xBA\xFB.wav")};
// The same pattern as k374: one effect aimed from source to target by id, then effect 396 on both
// ends.
constexpr SVisualStep k396[] = {FxToId(S, 395, T), Fx(S, 396), Fx(T, 396)};
// effect\T_낙법.wav
constexpr SVisualStep k420[] = {WaveAtPoint(0, -150, 0, "effect\\T_\xB3\xAB\xB9\xFD.wav")};
// effect\T_바람방출.wav
constexpr SVisualStep k425[] = {Wave("effect\\T_\xB9\xD9\xB6\xF7\xB9\xE6\xC3\xE2.wav"), Clear(S, 461), Fx(S, 461), ClearPlusLevel(S, 466), FxPlusLevel(S, 466)};
// Clear removes every attached 445 from the source, not just one as Relaunch would. The ids
// differ, so clearing after the launch does not touch the new 446; with equal ids this order would
// remove what was just launched.
constexpr SVisualStep k426[] = {Fx(S, 446), Clear(S, 445)};
// All three steps act on the source, but the row needs kS and kT, so a notice without a target
// plays none of them. Effects 418 and 544 are replaced on repeat, while 572 is launched afresh
// without a removal. Skills 428, 429 and 430 run it unchanged.
constexpr SVisualStep k428to430[] = {Relaunch(S, 418), Relaunch(S, 544), Fx(S, 572)};
// Skills 431 to 433 replace effect 488 on the source; unlike k428to430 the row asks for no target.
constexpr SVisualStep k431to433[] = {Relaunch(S, 488), Fx(S, 543)};
// effect\T_등록.wav
constexpr SVisualStep k434[] = {Wave("effect\\T_\xB5\xEE\xB7\xCF.wav"), Relaunch(T, 543)};
// effect\T_변신.wav
constexpr SVisualStep k444[] = {Wave("effect\\T_\xBA\xAF\xBD\xC5.wav"), Quake()};
// The target is both carrier and aim of effect 503, so the source plays no part and the row needs
// kT alone. This is the most shared list: 445, 447 to 458, 460, 461, 494 and 572 to 575 use it.
// The gaps matter, since 446 has its own list and 459 is a source-only effect.
constexpr SVisualStep k445[] = {FxToId(T, 503, T), Relaunch(T, 424)};
// Between fixes the source as its start and the target as its end, so the notation takes no
// actors; 541 is the effect id and 4 goes to arg as the fixed parameter. The row needs both ends.
constexpr SVisualStep k446[] = {Between(541, 4), Fx(T, 220)};
// With no target the row stops before the wave, so the sound is not heard without the two effects.
constexpr SVisualStep k462[] = {Wave("effect\\priest_resurrection.wav"), Fx(T, 543), Fx(T, 590)};
// effect\T_보조마법.wav
constexpr SVisualStep k463[] = {Wave("effect\\T_\xBA\xB8\xC1\xB6\xB8\xB6\xB9\xFD.wav"), Fx(T, 543)};
// effect\T_치잉.wav
constexpr SVisualStep k464[] = {Wave("effect\\T_\xC4\xA1\xC0\xD7.wav"), Fx(T, 542)};
// effect\T_마법반사.wav
constexpr SVisualStep k465[] = {Wave("effect\\T_\xB8\xB6\xB9\xFD\xB9\xDD\xBB\xE7.wav"), Relaunch(T, 419), Fx(T, 542)};
// effect\T_슈웃.wav
constexpr SVisualStep k470[] = {WaveAtPoint(0, -50, 0, "effect\\T_\xBD\xB4\xBF\xF4.wav"), Relaunch(T, 420), Fx(T, 589)};
// effect\T_공격력.wav
constexpr SVisualStep k471[] = {Wave("effect\\T_\xB0\xF8\xB0\xDD\xB7\xC2.wav"), Relaunch(T, 427)};
// effect\T_방어형.wav
constexpr SVisualStep k472[] = {Wave("effect\\T_\xB9\xE6\xBE\xEE\xC7\xFC.wav"), Quake(), Relaunch(T, 254), Fx(T, 261)};
// Carrier and aim are both the target, so the effect is pointed at the actor that bears it and the
// source may be missing.
constexpr SVisualStep k476[] = {FxTo(T, 495, T)};
// Effect 500 is also launched by k489 and k2274, so replacing that id in one list leaves the
// others as they are.
constexpr SVisualStep k479[] = {Fx(T, 300), Fx(T, 500)};
// effect\마법력 증폭.wav
constexpr SVisualStep k482[] = {Fx(T, 521), Wave("effect\\\xB8\xB6\xB9\xFD\xB7\xC2 \xC1\xF5\xC6\xF8.wav")};
// The row has no needs: with a missing source the wave is still played and only effect 843 is
// skipped.
constexpr SVisualStep k487[] = {Wave("effect\\ac_concentration.wav"), Fx(S, 843)};
// effect\헤르모드의 지팡이.wav
constexpr SVisualStep k488[] = {Wave("effect\\\xC7\xEC\xB8\xA3\xB8\xF0\xB5\xE5\xC0\xC7 \xC1\xF6\xC6\xCE\xC0\xCC.wav")};
// Unlike k487, the row needs the actor of its effect, so a missing target silences the wave too.
constexpr SVisualStep k489[] = {Wave("effect\\priest_slowpoison.wav"), Fx(T, 500)};
// effect\T_피링.wav
constexpr SVisualStep k493[] = {WaveAtPoint(0, -100, 0, "effect\\T_\xC7\xC7\xB8\xB5.wav")};
// effect\플립.wav
constexpr SVisualStep k500[] = {Wave("effect\\\xC7\xC3\xB8\xB3.wav")};
// effect\크래커.wav
constexpr SVisualStep k508[] = {Wave("effect\\\xC5\xA9\xB7\xA1\xC4\xBF.wav")};
// Aimed at its own carrier, as in k476.
constexpr SVisualStep k513[] = {FxTo(T, 627, T)};
// effect\다다미뒤집기.wav
constexpr SVisualStep k527[] = {Wave("effect\\\xB4\xD9\xB4\xD9\xB9\xCC\xB5\xDA\xC1\xFD\xB1\xE2.wav")};
// The row has no needs, so the steps stand on their own: with no target the source still gets its
// message, and with no source the target still gets its message and effect 344.
constexpr SVisualStep k555[] = {Tell(S, AM_SMOKE_EFFECT, 0), Tell(T, AM_SMOKE_EFFECT, 0), Fx(T, 344)};
// The wave has no actor of its own, but the row needs the source, so the sound depends on the
// source being present.
constexpr SVisualStep k692[] = {Wave("effect\\2008cat.wav")};
// This name has no effect folder in front, unlike most waves here; the string is given in full to
// the step, so the prefix must not be added for the sake of uniformity.
constexpr SVisualStep k695[] = {Wave("dream_device_edq.wav")};
constexpr SVisualStep k698[] = {Wave("effect\\wewish.wav"), Fx(S, 717)};
// Skill 2011 shares this list. Both effects come as plain launches ahead of the wave.
constexpr SVisualStep k707[] = {Fx(S, 441), Fx(S, 749), Wave("effect\\ef_spiritbolt.wav")};
// The direction is reversed against k364: the target carries the effect and it is pointed back at
// the source. The row needs both ends.
constexpr SVisualStep k722[] = {FxTo(T, 1052, S)};
// The same effect and wave appear in k2334, which adds a held motion of the source between them.
constexpr SVisualStep k730[] = {Fx(S, 886), Wave("effect\\SR_CURSEDCIRCLE.wav")};
// effect\G하울링오브만드라고라.wav
constexpr SVisualStep k735[] = {Fx(S, 886), Quake(), Wave("effect\\G\xC7\xCF\xBF\xEF\xB8\xB5\xBF\xC0\xBA\xEA\xB8\xB8\xB5\xE5\xB6\xF3\xB0\xED\xB6\xF3.wav")};
// effect\수둔.wav
constexpr SVisualStep k738[] = {Fx(T, 768), Wave("effect\\\xBC\xF6\xB5\xD0.wav")};
// k2006 holds the same steps in a list of its own, so a change here does not reach skill 2006.
// Neither row needs an actor, so the wave plays even without a source.
constexpr SVisualStep k740[] = {Wave("effect\\wl_jackfrost.wav"), Fx(S, 722)};
// Both actors get the same pair of effects, and the row needs both, so it does not play on one
// side alone. Skill 2020 shares it.
constexpr SVisualStep k741[] = {Fx(S, 538), Fx(S, 441), Fx(T, 538), Fx(T, 441)};
constexpr SVisualStep k743[] = {Wave("effect\\PHANTOMSTEP.wav")};
// The particles are created as owned by the actor they are placed at, which plain Particle leaves
// off. The row has no needs, so if one of the two actors is gone the other still gets its
// particle. One row covers skills 747 and 748.
constexpr SVisualStep k747to748[] = {ParticleOwned(1113, T), ParticleOwned(1113, S)};
// The source moves between frames 4 and 5 of act 96 with the loop flag set, for 1800 ms, and ends
// on frame 4. Compare k269, where first and last frame are equal and the loop flag is 0. Effect
// 606 then goes from the source towards the target.
constexpr SVisualStep k1010[] = {Motion(S, 96, 4, 5, 96, 4, 1, 1800, 1), Wave("sun_pharaoh_die01.wav"), FxTo(S, 606, T)};
// The source is told to show an emotion, with 30 as the message's one argument, before effect 607
// is aimed at the target. Tell keeps the message in id and the argument in arg.
constexpr SVisualStep k1011[] = {Tell(S, AM_EMOTION, 30), Wave("effect\\heartday.wav"), FxTo(S, 607, T)};
constexpr SVisualStep k1013[] = {Wave("effect\\ef_entry.wav")};
// effect\닌자_던지기.wav
constexpr SVisualStep k2001[] = {Fx(S, 756), Wave("effect\\\xB4\xD1\xC0\xDA_\xB4\xF8\xC1\xF6\xB1\xE2.wav")};
constexpr SVisualStep k2006[] = {Wave("effect\\wl_jackfrost.wav"), Fx(S, 722)};
// The view shakes through the game mode, so Quake takes no actor; the row still needs the source
// because effect 731 is on it.
constexpr SVisualStep k2009[] = {Quake(), Fx(S, 731), Wave("dragon_h.wav")};
constexpr SVisualStep k2013[] = {Fx(S, 538), Wave("_heal_effect.wav")};
// effect\닌자_던지기.wav
constexpr SVisualStep k2014[] = {Fx(S, 756), Wave("effect\\\xB4\xD1\xC0\xDA_\xB4\xF8\xC1\xF6\xB1\xE2.wav")};
// Used by skills 2015 and 2018.
constexpr SVisualStep k2015[] = {Fx(S, 756), Fx(S, 441)};
// effect\흡기.wav
constexpr SVisualStep k2019[] = {Fx(S, 538), Wave("effect\\\xC8\xED\xB1\xE2.wav")};
constexpr SVisualStep k2026[] = {Fx(T, 21), Fx(T, 768)};
// effect\t_낙법.wav
constexpr SVisualStep k2028[] = {Fx(S, 768), Wave("effect\\t_\xB3\xAB\xB9\xFD.wav")};
// effect\mon_맹룡과강.wav
constexpr SVisualStep k2029[] = {Quake(), Wave("effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav"), Fx(S, 263), Fx(S, 330)};
constexpr SVisualStep k2039[] = {Wave("effect\\Ab_servula.wav"), Fx(T, 441)};
// One row covers skills 2047 and 2048, both ends of the range included.
constexpr SVisualStep k2047to2048[] = {Fx(T, 66), Wave("praisehymn.wav")};
constexpr SVisualStep k2050[] = {Wave("effect\\AB_restoratio.wav"), Fx(T, 719)};
// effect\바실리카.wav
constexpr SVisualStep k2053[] = {Wave("effect\\\xB9\xD9\xBD\xC7\xB8\xAE\xC4\xAB.wav")};
// The launch happens only while the target does not already carry effect 833, so repeats do not
// pile it up; unlike Relaunch, the running effect is left in place. The effect is pointed at the
// fixed point 2, 0, 0 from n[0] to n[2] instead of at an actor. The wave is not tied to that test
// and plays on each use.
constexpr SVisualStep k2054[] = {Wave("effect\\AB_duplelight.wav"), FxIfAbsentToPoint(T, 833, 2, 0, 0)};
constexpr SVisualStep k2205[] = {Fx(T, 729), Fx(T, 466)};
constexpr SVisualStep k2206[] = {Wave("effect\\wl_surespell.wav")};
// The row has no needs, although the step names both actors; k2230 has the same shape but its row
// demands source and target.
constexpr SVisualStep k2217[] = {FxTo(S, 804, T)};
// Skills 2218 to 2221 use effects 970 to 973, one apart in step with the id. They stay four lists
// because a row hands one list with fixed effect ids to its whole range: a single row 2218 to 2221
// would play 970 for all four.
constexpr SVisualStep k2218[] = {FxTo(T, 970, T)};
constexpr SVisualStep k2219[] = {FxTo(T, 971, T)};
constexpr SVisualStep k2220[] = {FxTo(T, 972, T)};
constexpr SVisualStep k2221[] = {FxTo(T, 973, T)};
constexpr SVisualStep k2230[] = {FxTo(S, 751, T)};
// No actor is named and the row needs none, so the wave plays for any notice of this skill.
constexpr SVisualStep k2240[] = {Wave("wolf_attack.wav")};
constexpr SVisualStep k2241[] = {Wave("wolf_stand.wav")};
// Plain launches: 543 and 778 are both added on each use, with no removal of an earlier one.
constexpr SVisualStep k2263[] = {Wave("effect\\HOVERING.wav"), Fx(S, 543), Fx(S, 778)};
constexpr SVisualStep k2264[] = {Wave("effect\\F_SIDESLIDE.wav"), Fx(S, 778)};
constexpr SVisualStep k2265[] = {Wave("effect\\B_SIDESLIDE.wav"), Fx(S, 778)};
constexpr SVisualStep k2269[] = {Wave("effect\\ef_decagility.wav"), Fx(S, 543)};
// effect\mon_금강불괴.wav
constexpr SVisualStep k2273[] = {Wave("effect\\mon_\xB1\xDD\xB0\xAD\xBA\xD2\xB1\xAB.wav"), Fx(S, 782)};
// effect\t_등록.wav
constexpr SVisualStep k2274[] = {Wave("effect\\t_\xB5\xEE\xB7\xCF.wav"), Fx(S, 500)};
constexpr SVisualStep k2285[] = {Wave("effect\\reproduce.wav")};
constexpr SVisualStep k2286[] = {Wave("effect\\autoshadow.wav")};
constexpr SVisualStep k2289[] = {Wave("effect\\bodypaint.wav"), Fx(S, 811)};
constexpr SVisualStep k2290[] = {Wave("effect\\invisibility.wav")};
// This effect is on the source, while k2292 to k2297 put theirs on the target; the needs column of
// the rows changes with it, from kS to kT.
constexpr SVisualStep k2291[] = {Wave("effect\\deadlyinfect.wav"), Fx(S, 812)};
// From here to k2297 the effect id rises with the skill id, 2292 with 813 up to 2297 with 818, but
// the waves differ, so a shared row is not possible.
constexpr SVisualStep k2292[] = {Wave("effect\\enervation.wav"), Fx(T, 813)};
constexpr SVisualStep k2293[] = {Wave("effect\\dreary.wav"), Fx(T, 814)};
constexpr SVisualStep k2294[] = {Wave("effect\\ignorance.wav"), Fx(T, 815)};
constexpr SVisualStep k2295[] = {Wave("effect\\laziness.wav"), Fx(T, 816)};
constexpr SVisualStep k2296[] = {Wave("effect\\unlucky.wav"), Fx(T, 817)};
constexpr SVisualStep k2297[] = {Wave("effect\\weakness.wav"), Fx(T, 818)};
// Breaks the run of k2292 to k2297: the effect id is 820, it is pointed at its own carrier, and
// there is no wave.
constexpr SVisualStep k2298[] = {FxTo(T, 820, T)};
constexpr SVisualStep k2311[] = {Fx(S, 886), Wave("effect\\LG_REFLECTDAMAGE.wav")};
constexpr SVisualStep k2315[] = {Fx(S, 886), Wave("effect\\LG_SHIELDSPELL.wav")};
constexpr SVisualStep k2318[] = {Fx(S, 908), Wave("effect\\LG_PRESTIGE.wav")};
constexpr SVisualStep k2333[] = {Fx(S, 886), Wave("effect\\SR_CRESCENTELBOW.wav")};
// The motion uses the numbers of k269: frame 3 of act 96 held for 3000 ms. The two lists are
// separate, so a new duration has to be set in both if they are to stay alike.
constexpr SVisualStep k2334[] = {Fx(S, 886), Motion(S, 96, 3, 3, 96, 3, 1, 3000, 0), Wave("effect\\SR_CURSEDCIRCLE.wav")};
constexpr SVisualStep k2335[] = {Fx(S, 886), Wave("effect\\SR_LIGHTNINGWALK.wav")};
constexpr SVisualStep k2337[] = {Fx(S, 435), Fx(S, 886), Wave("effect\\SR_WINDMILL.wav")};
constexpr SVisualStep k2338[] = {Fx(S, 886), Wave("effect\\SR_RAISINGDRAGON.wav")};
constexpr SVisualStep k2341[] = {Fx(S, 886), Fx(T, 886), Wave("effect\\SR_POWERVELOCITY.wav")};
// Two effects leave from the source, but just 892 is pointed at the target. The row needs both
// actors, so effect 886 is also withheld when there is no target.
constexpr SVisualStep k2342[] = {Fx(S, 886), FxTo(S, 892, T), Wave("effect\\SR_CRESCENTELBOW.wav")};
constexpr SVisualStep k2345[] = {Fx(S, 886), Fx(T, 886), Wave("_heal_effect.wav")};
// effect\세크리파이스.wav
constexpr SVisualStep k2346[] = {Fx(S, 886), Fx(T, 886), Wave("effect\\\xBC\xBC\xC5\xA9\xB8\xAE\xC6\xC4\xC0\xCC\xBD\xBA.wav")};
// effect\샤프슈팅.wav
constexpr SVisualStep k2347[] = {Fx(S, 886), Wave("effect\\\xBB\xFE\xC7\xC1\xBD\xB4\xC6\xC3.wav")};
// effect\mon_탄지신통.wav
constexpr SVisualStep k2348[] = {Fx(S, 886), Wave("effect\\mon_\xC5\xBA\xC1\xF6\xBD\xC5\xC5\xEB.wav")};
// effect\스윙댄스.wav
constexpr SVisualStep k2350[] = {Fx(T, 847), Wave("effect\\\xBD\xBA\xC0\xAE\xB4\xED\xBD\xBA.wav")};
// effect\연인들을위한심포니.wav
constexpr SVisualStep k2351[] = {Fx(T, 847), Wave("effect\\\xBF\xAC\xC0\xCE\xB5\xE9\xC0\xBB\xC0\xA7\xC7\xD1\xBD\xC9\xC6\xF7\xB4\xCF.wav")};
constexpr SVisualStep k2352[] = {Fx(T, 847), Wave("effect\\Ab_verdix.wav")};
// effect\풍차를향해돌격.wav
constexpr SVisualStep k2381[] = {Fx(T, 848), Wave("effect\\\xC7\xB3\xC2\xF7\xB8\xA6\xC7\xE2\xC7\xD8\xB5\xB9\xB0\xDD.wav")};
// effect\메아리의노래.wav
constexpr SVisualStep k2382[] = {Fx(T, 848), Wave("effect\\\xB8\xDE\xBE\xC6\xB8\xAE\xC0\xC7\xB3\xEB\xB7\xA1.wav")};
// effect\하모나이즈.wav
constexpr SVisualStep k2383[] = {FxToId(T, 849, T), FxToId(S, 849, S), Wave("effect\\\xC7\xCF\xB8\xF0\xB3\xAA\xC0\xCC\xC1\xEE.wav")};
// effect\세이렌의목소리.wav
constexpr SVisualStep k2420[] = {Wave("effect\\\xBC\xBC\xC0\xCC\xB7\xBB\xC0\xC7\xB8\xF1\xBC\xD2\xB8\xAE.wav")};
// effect\사망의골짜기에서.wav
constexpr SVisualStep k2421[] = {Fx(T, 861), Fx(T, 853), Wave("effect\\\xBB\xE7\xB8\xC1\xC0\xC7\xB0\xF1\xC2\xA5\xB1\xE2\xBF\xA1\xBC\xAD.wav")};
// effect\안식의자장가.wav
constexpr SVisualStep k2422[] = {Fx(T, 969), Wave("effect\\\xBE\xC8\xBD\xC4\xC0\xC7\xC0\xDA\xC0\xE5\xB0\xA1.wav")};
// effect\순환하는자연의소리.wav
constexpr SVisualStep k2423[] = {Fx(T, 861), Wave("effect\\\xBC\xF8\xC8\xAF\xC7\xCF\xB4\xC2\xC0\xDA\xBF\xAC\xC0\xC7\xBC\xD2\xB8\xAE.wav")};
constexpr SVisualStep k2424[] = {Fx(T, 862), Wave("effect\\Ab_servula.wav")};
constexpr SVisualStep k2425[] = {Fx(T, 864), Wave("effect\\AB_restoratio.wav")};
// effect\마나의노래.wav
constexpr SVisualStep k2427[] = {Fx(T, 868), Wave("effect\\\xB8\xB6\xB3\xAA\xC0\xC7\xB3\xEB\xB7\xA1.wav")};
// effect\워그와함께춤을.wav
constexpr SVisualStep k2428[] = {Fx(T, 866), Wave("effect\\\xBF\xF6\xB1\xD7\xBF\xCD\xC7\xD4\xB2\xB2\xC3\xE3\xC0\xBB.wav")};
// effect\새터데이나이트피버.wav
constexpr SVisualStep k2430[] = {Fx(T, 870), Wave("effect\\\xBB\xF5\xC5\xCD\xB5\xA5\xC0\xCC\xB3\xAA\xC0\xCC\xC6\xAE\xC7\xC7\xB9\xF6.wav")};
constexpr SVisualStep k2431[] = {Fx(T, 872), Wave("effect\\SR_LIGHTNINGWALK.wav")};
// effect\멜로디오브싱크.wav
constexpr SVisualStep k2432[] = {Fx(T, 874), Wave("effect\\\xB8\xE1\xB7\xCE\xB5\xF0\xBF\xC0\xBA\xEA\xBD\xCC\xC5\xA9.wav")};
// effect\비욘드오브워크라이.wav
constexpr SVisualStep k2433[] = {Fx(T, 876), Wave("effect\\\xBA\xF1\xBF\xE6\xB5\xE5\xBF\xC0\xBA\xEA\xBF\xF6\xC5\xA9\xB6\xF3\xC0\xCC.wav")};
// effect\언리미티드허밍보이스.wav
constexpr SVisualStep k2434[] = {Fx(T, 878), Wave("effect\\\xBE\xF0\xB8\xAE\xB9\xCC\xC6\xBC\xB5\xE5\xC7\xE3\xB9\xD6\xBA\xB8\xC0\xCC\xBD\xBA.wav")};
// effect\S스펠피스트.wav
// effect\S파이어워크.wav
// effect\S일렉트릭워크.wav
constexpr SVisualStep k2445[] = {Fx(S, 886), Fx(S, 441), Wave("effect\\S\xBD\xBA\xC6\xE7\xC7\xC7\xBD\xBA\xC6\xAE.wav"), Wave("effect\\S\xC6\xC4\xC0\xCC\xBE\xEE\xBF\xF6\xC5\xA9.wav"), Wave("effect\\S\xC0\xCF\xB7\xBA\xC6\xAE\xB8\xAF\xBF\xF6\xC5\xA9.wav")};
// effect\S스트라이킹.wav
constexpr SVisualStep k2451[] = {Wave("effect\\S\xBD\xBA\xC6\xAE\xB6\xF3\xC0\xCC\xC5\xB7.wav"), Fx(S, 886), Fx(S, 441)};
// effect\S포이즌버스터.wav
constexpr SVisualStep k2455[] = {Fx(T, 886), Fx(T, 441), Wave("effect\\S\xC6\xF7\xC0\xCC\xC1\xF0\xB9\xF6\xBD\xBA\xC5\xCD.wav"), FxToId(T, 931, T)};
// The numbers here are skill effect ids; the 435 in k2565 is a particle type, though both are kept
// in the same id field of the step.
constexpr SVisualStep k2476[] = {Fx(S, 435), Fx(S, 886)};
// effect\G카트캐논.wav
constexpr SVisualStep k2477[] = {Fx(S, 886), FxTo(S, 913, T), FxTo(S, 439, T), Wave("effect\\G\xC4\xAB\xC6\xAE\xC4\xB3\xB3\xED.wav")};
// effect\G카트부스트.wav
constexpr SVisualStep k2478[] = {Wave("effect\\G\xC4\xAB\xC6\xAE\xBA\xCE\xBD\xBA\xC6\xAE.wav"), Fx(S, 391)};
// effect\S바큠익스트림.wav
constexpr SVisualStep k2480[] = {Wave("effect\\S\xB9\xD9\xC5\xA8\xC0\xCD\xBD\xBA\xC6\xAE\xB8\xB2.wav"), FxTo(T, 216, S)};
// As in k446, source and target are implied and 4 is the fixed parameter. This row has no needs,
// so it does not guard against a missing end itself.
constexpr SVisualStep k2481[] = {Between(914, 4)};
// effect\G가시나무덫.wav
constexpr SVisualStep k2482[] = {Wave("effect\\G\xB0\xA1\xBD\xC3\xB3\xAA\xB9\xAB\xB5\xA3.wav")};
// effect\G하울링오브만드라고라.wav
constexpr SVisualStep k2492[] = {Fx(S, 886), Quake(), Wave("effect\\G\xC7\xCF\xBF\xEF\xB8\xB5\xBF\xC0\xBA\xEA\xB8\xB8\xB5\xE5\xB6\xF3\xB0\xED\xB6\xF3.wav")};
// effect\G스포어익스플로젼.wav
constexpr SVisualStep k2493[] = {Fx(S, 886), FxTo(S, 439, T), Wave("effect\\G\xBD\xBA\xC6\xF7\xBE\xEE\xC0\xCD\xBD\xBA\xC7\xC3\xB7\xCE\xC1\xAF.wav")};
constexpr SVisualStep k2515[] = {Fx(T, 859), Fx(T, 88)};
constexpr SVisualStep k2517[] = {Fx(S, 886), Fx(S, 894), Wave("effect\\SR_HOWLINGOFLION.wav")};
// A particle step keeps its particle type in id and is placed at the actor's position. It is not
// marked as owned, unlike the ParticleOwned steps below.
constexpr SVisualStep k2553[] = {Particle(1063, T)};
constexpr SVisualStep k2559[] = {Particle(1076, T)};
constexpr SVisualStep k2563[] = {Particle(1077, S)};
// The same order as k426 with another id to clear: 446 is launched and every attached 1072 is
// removed, which leaves the new effect alone because the ids differ.
constexpr SVisualStep k2564[] = {Fx(S, 446), Clear(S, 1072)};
// The first step launches a skill effect and the second creates a particle of type 435; the op
// decides how the id is read.
constexpr SVisualStep k2565[] = {Fx(S, 637), Particle(435, S)};
// Placed at the ground skill object of the target id, hence the row's kG.
constexpr SVisualStep k2573[] = {Particle(1074, G)};
// The source is the place the sound comes from, so the row needs it even though no effect is
// launched.
constexpr SVisualStep k5002[] = {WaveAt(S, "effect\\rd_unlimit.wav")};
// The three numbers go to n[0], n[1] and n[2] as 65535, 1058 and 50, and the LevelMsg aim uses
// them. They are not a point like those of FxIfAbsentToPoint, though both notations fill the same
// array; the aim tells them apart.
constexpr SVisualStep k5010[] = {FxLevelMsg(S, 792, 65535, 1058, 50)};
constexpr SVisualStep k5019[] = {ParticleOwned(1105, T)};
constexpr SVisualStep k5021[] = {ParticleOwned(1103, T)};
// k426 plus a third effect on the source. The list is a copy, so a change to the first two steps
// has to be made in both.
constexpr SVisualStep k5023[] = {Fx(S, 446), Clear(S, 445), Fx(S, 411)};
constexpr SVisualStep k5032[] = {ParticleOwned(1107, T)};
constexpr SVisualStep k5033[] = {ParticleOwned(1109, T)};
constexpr SVisualStep k5035[] = {ParticleOwned(1108, T)};
// The amount is Value, so this particle takes the notice's value along, and it is not marked as
// owned. k5043 is the other list of this kind.
constexpr SVisualStep k5036[] = {ParticleForValue(1099, T)};
constexpr SVisualStep k5038[] = {ParticleOwned(1102, T)};
constexpr SVisualStep k5040[] = {ParticleOwned(1116, S)};
constexpr SVisualStep k5041[] = {ParticleOwned(1098, T)};
constexpr SVisualStep k5043[] = {ParticleForValue(1111, T)};
constexpr SVisualStep k5045[] = {ParticleOwned(1127, T)};
constexpr SVisualStep k5047[] = {ParticleOwned(1126, T)};
constexpr SVisualStep k5049[] = {ParticleOwned(1123, T)};
constexpr SVisualStep k5055[] = {ParticleOwned(1124, T)};
// The same shape as k747to748: an owned particle at each of the two actors, either of which may be
// missing.
constexpr SVisualStep k5064[] = {ParticleOwned(1141, T), ParticleOwned(1141, S)};
// The effect belongs to the target and the particle to the source; with no needs on the row, one
// can play without the other.
constexpr SVisualStep k5065[] = {Fx(T, 408), ParticleOwned(1142, S)};
// The row has no needs, so the effect shows on whichever of the two actors exists.
constexpr SVisualStep k8002[] = {Fx(S, 456), Fx(T, 456)};
// The wave plays even when neither actor exists; the two effects depend on their own actors.
constexpr SVisualStep k8005[] = {Wave("effect\\h_castling.wav"), Fx(S, 570), Fx(T, 570)};
constexpr SVisualStep k8006[] = {Wave("effect\\h_defence.wav"), Fx(S, 569), Fx(T, 569)};

// Binds skill ids to step lists; first and last are both included. The rows are not in id order
// (495 follows 60, 8204 precedes 258), so a search must not rely on sorting. Ids do not overlap
// here or with the two short lists below; keep it so, or the order of the search decides what
// plays. needs is a mask: kS | kT is 1 | 2 = 3, and 0 lets the steps run whatever is missing. Set
// it to 0 only if the remaining steps make sense alone.
constexpr SVisualRow kRows[] = {
    {9, 9, kT, Steps(k9)},
    {16, 16, kT, Steps(k16)},
    {60, 60, kS, Steps(k60)},
    {495, 495, kS, Steps(k60)},
    {113, 113, kS, Steps(k113)},
    {486, 486, kS, Steps(k113)},
    {124, 124, kG, Steps(k124)},
    {175, 175, kS, Steps(k175)},
    {231, 231, 0, Steps(k231)},
    {249, 249, kS, Steps(k249)},
    {356, 356, kS, Steps(k249)},
    {8204, 8204, kS, Steps(k249)},
    {8220, 8220, kS, Steps(k249)},
    {258, 258, kS, Steps(k258)},
    {268, 268, kS, Steps(k268)},
    {269, 269, kS, Steps(k269)},
    {270, 270, kS, Steps(k270)},
    {306, 306, 0, Steps(k306)},
    {307, 307, 0, Steps(k307)},
    {308, 308, 0, Steps(k308)},
    {309, 309, 0, Steps(k309)},
    {310, 310, 0, Steps(k310)},
    {311, 311, 0, Steps(k311)},
    {312, 312, 0, Steps(k312)},
    {313, 313, 0, Steps(k313)},
    {320, 320, 0, Steps(k320)},
    {321, 321, 0, Steps(k321)},
    {322, 322, 0, Steps(k322)},
    {327, 327, 0, Steps(k327)},
    {328, 328, 0, Steps(k328)},
    {329, 329, 0, Steps(k329)},
    {330, 330, 0, Steps(k330)},
    {335, 335, kT, Steps(k335)},
    {349, 349, kS, Steps(k349)},
    {355, 355, kS, Steps(k355)},
    {357, 357, kS, Steps(k357)},
    {359, 360, kS, Steps(k359to360)},
    {8206, 8206, kS, Steps(k359to360)},
    {361, 361, kT, Steps(k361)},
    {691, 691, kT, Steps(k361)},
    {364, 364, kS | kT, Steps(k364)},
    {366, 366, kT, Steps(k366)},
    {374, 374, kS | kT, Steps(k374)},
    {375, 375, kT, Steps(k375)},
    {387, 387, kS, Steps(k387)},
    {389, 389, kS, Steps(k389)},
    {395, 395, 0, Steps(k395)},
    {396, 396, kS | kT, Steps(k396)},
    {420, 420, 0, Steps(k420)},
    {425, 425, kS, Steps(k425)},
    {426, 426, kS, Steps(k426)},
    {428, 430, kS | kT, Steps(k428to430)},
    {431, 433, kS, Steps(k431to433)},
    {434, 434, kT, Steps(k434)},
    {444, 444, kS, Steps(k444)},
    {445, 445, kT, Steps(k445)},
    {447, 458, kT, Steps(k445)},
    {460, 461, kT, Steps(k445)},
    {494, 494, kT, Steps(k445)},
    {572, 575, kT, Steps(k445)},
    {446, 446, kS | kT, Steps(k446)},
    {462, 462, kT, Steps(k462)},
    {463, 463, kT, Steps(k463)},
    {464, 464, kT, Steps(k464)},
    {465, 465, kT, Steps(k465)},
    {470, 470, kT, Steps(k470)},
    {471, 471, kT, Steps(k471)},
    {472, 472, kT, Steps(k472)},
    {476, 476, kT, Steps(k476)},
    {479, 479, kT, Steps(k479)},
    {482, 482, kT, Steps(k482)},
    {487, 487, 0, Steps(k487)},
    {488, 488, 0, Steps(k488)},
    {489, 489, kT, Steps(k489)},
    {493, 493, 0, Steps(k493)},
    {500, 500, 0, Steps(k500)},
    {508, 508, 0, Steps(k508)},
    {513, 513, kT, Steps(k513)},
    {527, 527, 0, Steps(k527)},
    {555, 555, 0, Steps(k555)},
    {692, 692, kS, Steps(k692)},
    {695, 695, kS, Steps(k695)},
    {698, 698, kS, Steps(k698)},
    {707, 707, kS, Steps(k707)},
    {2011, 2011, kS, Steps(k707)},
    {722, 722, kS | kT, Steps(k722)},
    {730, 730, kS, Steps(k730)},
    {735, 735, kS, Steps(k735)},
    {738, 738, kT, Steps(k738)},
    {2021, 2021, kT, Steps(k738)},
    {740, 740, 0, Steps(k740)},
    {741, 741, kS | kT, Steps(k741)},
    {2020, 2020, kS | kT, Steps(k741)},
    {743, 743, kS, Steps(k743)},
    {2035, 2035, kS, Steps(k743)},
    {747, 748, 0, Steps(k747to748)},
    {1010, 1010, kS | kT, Steps(k1010)},
    {1011, 1011, kS | kT, Steps(k1011)},
    {1013, 1013, kS, Steps(k1013)},
    {2001, 2001, kS, Steps(k2001)},
    {2006, 2006, 0, Steps(k2006)},
    {2009, 2009, kS, Steps(k2009)},
    {2013, 2013, kS, Steps(k2013)},
    {2014, 2014, kS, Steps(k2014)},
    {2015, 2015, kS, Steps(k2015)},
    {2018, 2018, kS, Steps(k2015)},
    {2019, 2019, kS, Steps(k2019)},
    {2026, 2026, kT, Steps(k2026)},
    {2028, 2028, kS, Steps(k2028)},
    {2029, 2029, kS, Steps(k2029)},
    {2039, 2039, kT, Steps(k2039)},
    {2047, 2048, kT, Steps(k2047to2048)},
    {2050, 2050, kT, Steps(k2050)},
    {2053, 2053, kS, Steps(k2053)},
    {2054, 2054, kT, Steps(k2054)},
    {2205, 2205, kT, Steps(k2205)},
    {2206, 2206, kS, Steps(k2206)},
    {2217, 2217, 0, Steps(k2217)},
    {2218, 2218, 0, Steps(k2218)},
    {2219, 2219, 0, Steps(k2219)},
    {2220, 2220, 0, Steps(k2220)},
    {2221, 2221, 0, Steps(k2221)},
    {2230, 2230, kS | kT, Steps(k2230)},
    {2240, 2240, 0, Steps(k2240)},
    {2241, 2241, 0, Steps(k2241)},
    {2263, 2263, kS, Steps(k2263)},
    {2264, 2264, kS, Steps(k2264)},
    {2265, 2265, kS, Steps(k2265)},
    {2269, 2269, kS, Steps(k2269)},
    {2273, 2273, kS, Steps(k2273)},
    {2274, 2274, kS, Steps(k2274)},
    {2285, 2285, 0, Steps(k2285)},
    {2286, 2286, 0, Steps(k2286)},
    {2289, 2289, kS, Steps(k2289)},
    {2290, 2290, 0, Steps(k2290)},
    {2291, 2291, kS, Steps(k2291)},
    {2292, 2292, kT, Steps(k2292)},
    {2293, 2293, kT, Steps(k2293)},
    {2294, 2294, kT, Steps(k2294)},
    {2295, 2295, kT, Steps(k2295)},
    {2296, 2296, kT, Steps(k2296)},
    {2297, 2297, kT, Steps(k2297)},
    {2298, 2298, kT, Steps(k2298)},
    {2311, 2311, kS, Steps(k2311)},
    {2313, 2313, kS, Steps(k2311)},
    {2315, 2315, kS, Steps(k2315)},
    {2318, 2318, kS, Steps(k2318)},
    {2333, 2333, kS, Steps(k2333)},
    {2334, 2334, kS, Steps(k2334)},
    {2335, 2335, kS, Steps(k2335)},
    {2337, 2337, kS, Steps(k2337)},
    {2338, 2338, kS, Steps(k2338)},
    {2341, 2341, kS | kT, Steps(k2341)},
    {2342, 2342, kS | kT, Steps(k2342)},
    {2345, 2345, kS | kT, Steps(k2345)},
    {2346, 2346, kS | kT, Steps(k2346)},
    {2347, 2347, kS, Steps(k2347)},
    {2348, 2348, kS, Steps(k2348)},
    {2350, 2350, kT, Steps(k2350)},
    {2351, 2351, kT, Steps(k2351)},
    {2352, 2352, kT, Steps(k2352)},
    {2381, 2381, kT, Steps(k2381)},
    {2382, 2382, kT, Steps(k2382)},
    {2383, 2383, kS | kT, Steps(k2383)},
    {2420, 2420, kT, Steps(k2420)},
    {2421, 2421, kT, Steps(k2421)},
    {2422, 2422, 0, Steps(k2422)},
    {2423, 2423, kT, Steps(k2423)},
    {2424, 2424, kT, Steps(k2424)},
    {2425, 2425, kT, Steps(k2425)},
    {2427, 2427, kT, Steps(k2427)},
    {2428, 2428, kT, Steps(k2428)},
    {2430, 2430, kT, Steps(k2430)},
    {2431, 2431, kT, Steps(k2431)},
    {2432, 2432, kT, Steps(k2432)},
    {2433, 2433, kT, Steps(k2433)},
    {2434, 2434, kT, Steps(k2434)},
    {2445, 2445, kS, Steps(k2445)},
    {2451, 2451, kS, Steps(k2451)},
    {2455, 2455, kT, Steps(k2455)},
    {2476, 2476, kS, Steps(k2476)},
    {2477, 2477, kS | kT, Steps(k2477)},
    {2478, 2478, kS, Steps(k2478)},
    {2480, 2480, kS | kT, Steps(k2480)},
    {2481, 2481, 0, Steps(k2481)},
    {2482, 2482, 0, Steps(k2482)},
    {2492, 2492, kS, Steps(k2492)},
    {2493, 2493, kS | kT, Steps(k2493)},
    {2515, 2515, kT, Steps(k2515)},
    {2517, 2517, kS, Steps(k2517)},
    {2553, 2553, kT, Steps(k2553)},
    {2559, 2559, kT, Steps(k2559)},
    {2563, 2563, kS, Steps(k2563)},
    {2564, 2564, kS, Steps(k2564)},
    {2565, 2565, kS, Steps(k2565)},
    {2573, 2573, kG, Steps(k2573)},
    {5002, 5002, kS, Steps(k5002)},
    {5010, 5010, kS, Steps(k5010)},
    {5019, 5019, kT, Steps(k5019)},
    {5021, 5021, kT, Steps(k5021)},
    {5023, 5023, kS, Steps(k5023)},
    {5032, 5032, kT, Steps(k5032)},
    {5033, 5033, kT, Steps(k5033)},
    {5035, 5035, kT, Steps(k5035)},
    {5036, 5036, kT, Steps(k5036)},
    {5038, 5038, kT, Steps(k5038)},
    {5040, 5040, kS, Steps(k5040)},
    {5041, 5041, kT, Steps(k5041)},
    {5043, 5043, kT, Steps(k5043)},
    {5045, 5045, kT, Steps(k5045)},
    {5047, 5047, kT, Steps(k5047)},
    {5049, 5049, kT, Steps(k5049)},
    {5055, 5055, kT, Steps(k5055)},
    {5064, 5064, 0, Steps(k5064)},
    {5065, 5065, 0, Steps(k5065)},
    {8002, 8002, 0, Steps(k8002)},
    {8005, 8005, 0, Steps(k8005)},
    {8006, 8006, 0, Steps(k8006)},
};

// The row does not say who carries the effect; being in this list means the source. Ranges include
// both ends: {2494, 2497, 911} gives 911 to four skills. There is no room for a wave, an aim or a
// level, so a skill that gains one has to move to kRows, and its entry here must go so the id is
// not found twice.
constexpr SSingleEffectRow kSourceOnly[] = {
    {7, 7, 17}, {8, 8, 11}, {31, 31, 39}, {32, 32, 40}, {33, 33, 41}, {45, 45, 153}, {73, 73, 112}, {8238, 8238, 112},
    {74, 74, 76}, {8222, 8222, 76}, {75, 75, 75}, {81, 81, 62}, {111, 111, 98}, {459, 459, 98}, {114, 114, 104}, {142, 142, 309},
    {2016, 2016, 309}, {155, 155, 311}, {157, 157, 169}, {162, 162, 174}, {163, 163, 177}, {164, 164, 173}, {165, 165, 175}, {166, 166, 179},
    {167, 167, 178}, {168, 168, 172}, {169, 169, 176}, {173, 173, 183}, {724, 724, 183}, {2267, 2267, 183}, {8016, 8016, 183}, {196, 196, 215},
    {201, 201, 214}, {205, 205, 213}, {214, 214, 276}, {252, 252, 252}, {255, 255, 251}, {257, 257, 222}, {8219, 8219, 222}, {262, 262, 253},
    {276, 276, 244}, {304, 304, 848}, {5068, 5068, 848}, {317, 317, 843}, {325, 325, 843}, {319, 319, 844}, {350, 350, 456}, {506, 506, 456},
    {373, 373, 383}, {378, 378, 493}, {380, 380, 386}, {383, 383, 389}, {384, 384, 390}, {390, 390, 392}, {403, 403, 505}, {406, 406, 409},
    {413, 413, 435}, {475, 475, 496}, {504, 504, 625}, {505, 505, 626}, {517, 517, 626}, {516, 516, 637}, {539, 539, 636}, {541, 541, 622},
    {578, 578, 220}, {716, 717, 1032}, {718, 718, 1033}, {719, 719, 25}, {721, 721, 1053}, {1002, 1002, 599}, {2003, 2003, 441}, {2027, 2027, 771},
    {2036, 2036, 837}, {2046, 2046, 725}, {2209, 2209, 799}, {2262, 2262, 777}, {2268, 2268, 779}, {2325, 2325, 910}, {2461, 2461, 934}, {2494, 2497, 911},
    {5005, 5005, 1044}, {5008, 5008, 1046}, {5011, 5011, 1047}, {5014, 5014, 1042}, {8004, 8004, 505}, {8008, 8008, 571}, {8010, 8011, 564}, {8026, 8026, 961},
    {8039, 8039, 962},
};
// The same layout as kSourceOnly with the target as carrier: {234, 237, 300} launches 300 on the
// target for skills 234 to 237. An effect id may appear in both lists, as 112 does for skill 73 on
// the source and 2045 on the target; the skill ids may not.
constexpr SSingleEffectRow kTargetOnly[] = {
    {6, 6, 67}, {29, 29, 37}, {690, 690, 37}, {8240, 8240, 37}, {30, 30, 38}, {34, 34, 42}, {689, 689, 42}, {8239, 8239, 42},
    {35, 35, 66}, {50, 50, 18}, {53, 53, 21}, {66, 66, 84}, {67, 67, 88}, {68, 68, 86}, {72, 72, 78}, {76, 76, 87},
    {78, 78, 85}, {727, 727, 85}, {88, 88, 28}, {108, 108, 101}, {112, 112, 103}, {138, 138, 125}, {141, 141, 125}, {139, 139, 126},
    {215, 215, 269}, {343, 343, 269}, {216, 216, 270}, {217, 217, 271}, {218, 218, 272}, {234, 237, 300}, {256, 256, 248}, {277, 277, 234},
    {280, 280, 255}, {1018, 1018, 255}, {281, 281, 256}, {1008, 1008, 256}, {282, 282, 257}, {1019, 1019, 257}, {283, 283, 258}, {1017, 1017, 258},
    {289, 289, 235}, {746, 746, 235}, {342, 342, 453}, {402, 402, 403}, {408, 408, 408}, {536, 536, 635}, {693, 693, 699}, {694, 694, 91},
    {771, 771, 1600}, {1005, 1005, 602}, {2041, 2041, 42}, {2042, 2042, 37}, {2045, 2045, 112}, {2052, 2052, 753}, {2057, 2057, 87}, {2201, 2201, 802},
    {2207, 2207, 797}, {2275, 2275, 785}, {5009, 5009, 1043},
};

} // namespace

// The span takes its length from the array, so a new row needs no count changed. It points into
// static storage, as do the step spans inside the rows, so callers may keep it for the whole run.
std::span<const SVisualRow> GetVisualRows() { return kRows; }
// Callers have to add the source themselves, since the rows hold just ids and an effect.
std::span<const SSingleEffectRow> GetSourceOnlyRows() { return kSourceOnly; }
// As above, but the carrier is the target; mixing up the two spans would compile, as they have the
// same type, and put the effects on the wrong actor.
std::span<const SSingleEffectRow> GetTargetOnlyRows() { return kTargetOnly; }

} // namespace skillvisuals
// clang-format on
