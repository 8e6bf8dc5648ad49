/*
 * Turns an effect id into the name of the ".str" file it plays. StrFileOf looks in kChoices first,
 * where a row can offer a smaller file, random variants or extra plays, and then in kFixed, which
 * maps one id to one name. The first match ends the search, so an id placed in both tables would
 * use its kChoices row. Variants are drawn anew on each call, so a caller that needs the same name
 * twice must keep the result.
 */
#include "effects/skill/str_file_table.h"

#include <cstdio>

#include "effects/skill/effect_env.h"

namespace fx {

namespace {

// Ids with a smaller file while fewer effects are asked for, or numbered variants
// ("%d" replaced by 1 to `variants`), or extra plays.
struct StrChoice {
    // Either id selects the row. -1 fills the second place when the row serves one id; it is
    // compared like any other value, so no effect may be numbered -1.
    int ids[2];
    // When present and fewer effects are asked for, it is used instead of `name`, and `variants`
    // is not looked at.
    const char* reduced; // null: no smaller file
    // With variants this is a printf format and must hold exactly one "%d"; with 0 variants it is
    // returned without formatting.
    const char* name;
    // Also the divisor of the random draw, which is why 0 has to be handled before the draw.
    int variants; // 0: the name is used as it is
    // Counts plays after the first: 0 plays the file once, 10 plays it eleven times.
    int maxRepeat;
};

// A file shared by more than two ids needs more than one row, as TwoHand.str does for 130, 250 and
// 369. A row that uses none of the options, such as 29, gives the same answer as a kFixed entry
// would.
const StrChoice kChoices[] = {
    {{10, -1}, "memor_min.str", "Maemor.str", 0, 0},
    {{13, 315}, nullptr, "SafetyWall.str", 0, 0},
    {{23, 195}, nullptr, "StoneCurse.str", 0, 0},
    {{25, -1}, nullptr, "Firewall%d.str", 2, 0},
    {{29, -1}, nullptr, "Lightning.str", 0, 0},
    {{30, -1}, nullptr, "ThunderStorm.str", 0, 0},
    {{40, -1}, nullptr, "Cross.str", 0, 0},
    {{41, 717}, "jong_mini.str", "Angelus.str", 0, 0},
    {{49, 603}, nullptr, "FireHit%d.str", 3, 0},
    {{52, -1}, nullptr, "WindHit%d.str", 3, 0},
    {{66, -1}, "cure_min.str", "Cure.str", 0, 0},
    {{75, -1}, "gloria_min.str", "Gloria.str", 0, 0},
    {{76, -1}, "magnificat_min.str", "Magnificat.str", 0, 0},
    {{77, -1}, "resurrection_min.str", "Resurrection.str", 0, 0},
    {{85, -1}, "doommark_min.str", "DoomMark.str", 0, 0},
    {{88, -1}, "swiftprayer_min.str", "Swiftprayer.str", 0, 0},
    {{92, -1}, nullptr, "Meteor%d.str", 3, 0},
    {{103, -1}, "WeaponMastery_min.str", "WeaponMastery.str", 0, 0},
    {{104, -1}, "maximize_min.str", "FullForce.str", 0, 0},
    {{109, -1}, nullptr, "Bubble%d.str", 4, 0},
    {{112, -1}, "aegis_min.str", "Aegis.str", 0, 0},
    {{130, 250}, nullptr, "TwoHand.str", 0, 0},
    {{369, -1}, nullptr, "TwoHand.str", 0, 0},
    {{141, -1}, nullptr, "Pneuma%d.str", 3, 0},
    {{153, 750}, nullptr, "Concentration.str", 0, 0},
    {{158, 337}, nullptr, "JobLvUP.str", 0, 0},
    {{199, -1}, nullptr, "Pong%d.str", 3, 0},
    {{220, 756}, nullptr, "\xB9\xF6\xBC\xAD\xC5\xA9.str", 0, 0}, // "버서크.str"
    {{372, 1033}, nullptr, "devil.str", 0, 0},
    {{508, 612}, nullptr, "itempokjuk.str", 0, 0},
    {{668, 670}, nullptr, "dfear.str", 0, 0},
    {{1020, -1}, nullptr, "bubble%d_1.str", 4, 0},
    {{1021, -1}, nullptr, "dust.str", 0, 10},
    {{1040, -1}, nullptr, "gc_nightraven.str", 0, 9999},
    {{1048, -1}, nullptr, "WL_TELEKINESIS_INTENSE.str", 0, 9999},
    {{1050, -1}, nullptr, "NC_MAGMA_ERUPTION.str", 0, 9999},
    {{1055, -1}, nullptr, "chill.str", 0, 9999},
    {{1057, -1}, nullptr, "AB_OBLATIO_ring.str", 0, 9999},
};

// The plain case: one name, no smaller file and no extra plays.
struct StrFixed {
    int id;
    const char* name;
};

// The search is linear and does not depend on the order of the ids, but a second row for an id
// would not be reached. The escaped names are Korean text as CP949 bytes. A hex escape swallows
// the hex digits that follow it, so a name that goes on with 0-9 or a-f right after one must be
// split into two literals.
const StrFixed kFixed[] = {
    {64, "ArrowShot.str"},
    {65, "Envenom.str"},
    {67, "Provoke.str"},
    {68, "Elite.str"},
    {69, "SlipTrap.str"},
    {70, "LanceArc.str"},
    {78, "Recovery.str"},
    {83, "Sanctuary.str"},
    {84, "Manusgift.str"},
    {86, "Aquasanct.str"},
    {87, "SealWord.str"},
    {89, "FrostGale.str"},
    {90, "Lord.str"},
    {91, "Crossbless.str"},
    {95, "Quagmire.str"},
    {96, "FirePillar.str"},
    {97, "FirePillarBomb.str"},
    {101, "RepairWeapon.str"},
    {102, "CrashEarth.str"},
    {106, "BurstMine.str"},
    {107, "ShrapTrap.str"},
    {108, "Freezing.str"},
    {110, "GasPush.str"},
    {111, "Spring.str"},
    {113, "Exorcis.str"},
    {124, "VenomDust.str"},
    {126, "ToxicCounter_1st.str"},
    {127, "ToxicCounter.str"},
    {129, "VenomBurst.str"},
    {131, "Riposte.str"},
    {133, "Freeze.str"},
    {134, "Freezed.str"},
    {135, "IceCrash.str"},
    {136, "slowp.str"},
    {139, "SandMan.str"},
    {143, "RapidStab.str"},
    {144, "LanceArc2.str"},
    {145, "ShockWave.str"},
    {146, "ShockWaveHit.str"},
    {147, "EarthHit.str"},
    {148, "Pierce.str"},
    {149, "Bowling.str"},
    {150, "SpearStab.str"},
    {151, "SpearToss.str"},
    {152, "HolyHit.str"},
    {154, "bs_RefineSuccess.str"},
    {155, "bs_RefineFailed.str"},
    {156, "JobChange.str"},
    {157, "LevelUP.str"},
    {167, "TamingSuccess.str"},
    {168, "TamingFailed.str"},
    {169, "EnergyCoat.str"},
    {170, "CartSwing.str"},
    {181, "MentalBreak.str"},
    {182, "magical.str"},
    {183, "sui_explosion.str"},
    {185, "suicide.str"},
    {186, "yunta_1.str"},
    {187, "yunta_2.str"},
    {188, "yunta_3.str"},
    {189, "yunta_4.str"},
    {190, "yunta_5.str"},
    {191, "homing.str"},
    {192, "poison.str"},
    {193, "silence.str"},
    {194, "stun.str"},
    {197, "sleep.str"},
    {204, "\xBB\xA1\xB0\xA3\xC6\xF7\xBC\xC7.str"}, // "빨간포션.str"
    {205, "\xC1\xD6\xC8\xAB\xC6\xF7\xBC\xC7.str"}, // "주홍포션.str"
    {206, "\xB3\xEB\xB6\xF5\xC6\xF7\xBC\xC7.str"}, // "노란포션.str"
    {207, "\xC7\xCF\xBE\xE1\xC6\xF7\xBC\xC7.str"}, // "하얀포션.str"
    {208, "\xC6\xC4\xB6\xF5\xC6\xF7\xBC\xC7.str"}, // "파란포션.str"
    {209, "\xC3\xCA\xB7\xCF\xC6\xF7\xBC\xC7.str"}, // "초록포션.str"
    {210, "fruit.str"},
    {211, "fruit_.str"},
    {213, "Deffender.str"},
    {214, "Keeping.str"},
    {218, "\xC1\xFD\xC1\xDF.str"}, // "집중.str"
    {219, "\xB0\xA2\xBC\xBA.str"}, // "각성.str"
    {234, "spell.str"},
    {235, "\xB5\xF0\xBD\xBA\xC6\xE7.str"},         // "디스펠.str"
    {244, "\xB8\xC5\xC1\xF7\xB7\xCE\xB5\xE5.str"}, // "매직로드.str"
    {245, "holy_cross.str"},
    {246, "shield_charge.str"},
    {248, "providence.str"},
    {251, "devotion.str"},
    {255, "enc_fire.str"},
    {256, "enc_ice.str"},
    {257, "enc_wind.str"},
    {258, "enc_earth.str"},
    {268, "steal_coin.str"},
    {269, "strip_weapon.str"},
    {270, "strip_shield.str"},
    {271, "strip_armor.str"},
    {272, "strip_helm.str"},
    {273, "\xBF\xAC\xC8\xAF.str"}, // "연환.str"
    {305, "p_success.str"},
    {306, "p_failed.str"},
    {311, "loud.str"},
    {371, "angel.str"},
    {390, "melt.str"},
    {391, "cart.str"},
    {392, "sword.str"},
    {406, "\xBC\xD2\xBF\xEF\xB9\xF8.str"},         // "소울번.str"
    {407, "\xBB\xE7\xB6\xF7\xC8\xBF\xB0\xFA.str"}, // "사람효과.str"
    {440, "asum.str"},
    {491, "\xC2\xFD\xBD\xD2\xB6\xB1.str"}, // "찹쌀떡.str"
    {492, "fastday.str"},
    {507, "mapae.str"},
    {565, "moonlight_1.str"},
    {566, "moonlight_2.str"},
    {567, "moonlight_3.str"},
    {568, "h_levelup.str"},
    {569, "defense.str"},
    {593, "food_str.str"},
    {594, "food_int.str"},
    {595, "food_vit.str"},
    {596, "food_agi.str"},
    {597, "food_dex.str"},
    {598, "food_luk.str"},
    {608, "cook_suc.str"},
    {609, "cook_fail.str"},
    {635, "fire dragon.str"},
    {636, "icy.str"},
    {646, "\xC6\xAE\xB7\xA2\xC5\xB7.str"},         // "트랙킹.str"
    {649, "\xBA\xD2\xBD\xBA\xBE\xC6\xC0\xCC.str"}, // "불스아이.str"
    {669, "wideb.str"},
    {677, "cwound.str"},
    {699, "flower_leaf.str"},
    {704, "mobile_ef02.str"},
    {705, "mobile_ef01.str"},
    {706, "mobile_ef03.str"},
    {708, "storm_min.str"},
    {709, "pokjuk_jap.str"},
    {721, "ado.str"},
    {722, "\xC0\xCC\xB1\xD7\xB4\xCF\xBC\xC7\xBA\xEA\xB7\xB9\xC0\xCC\xC5\xA9.str"}, // "이그니션브레이크.str"
    {727, "crimson_r.str"},
    {728, "hell_in.str"},
    {731, "dragon_h.str"},
    {734, "chainlight.str"},
    {745, "aimed.str"},
    {746, "arrowstorm.str"},
    {747, "praisebough.str"},
    {748, "praisehymn.str"},
    {749, "mil_shield.str"},
    {795, "powerswing.str"},
    {813, "enervation.str"},
    {814, "dreary.str"},
    {815, "ignorance.str"},
    {816, "laziness.str"},
    {817, "unlucky.str"},
    {818, "weakness.str"},
    {920, "Firewall_per.str"},
    {926, "hunter_shockwave_blue.str"},
    {959, "poison_mist.str"},
    {960, "eraser_cutter.str"},
    {964, "lava_slide.str"},
    {965, "sonic_claw.str"},
    {966, "tinder.str"},
    {967, "mid_frenzy.str"},
    {975, "vash00.str"},
    {987, "evt2011.str"},
    {988, "evt2011_2.str"},
    {1006, "100.str"},
    {1019, "Guardian.str"},
    {1029, "dancingblade.str"},
    {1031, "INVINCIBLEOFF2.str"},
    {1042, "all_full_throttle.str"},
    {1043, "sr_flashcombo.str"},
    {1044, "rk_lightsoul.str"},
    {1046, "so_elemental_shield.str"},
    {1047, "AB_OBLATIO.str"},
    {1049, "GN_ILLUSIONDOPING.str"},
};

} // namespace

// Walks kChoices and then kFixed, and returns the name by value, so nothing has to be freed. An
// empty result is harmless to CTesEffect::LoadStrFile, which returns early on an empty name and
// keeps the animation it has.
std::string StrFileOf(int effectId, int* maxRepeat) {
    // Cleared up front so that kFixed matches and unknown ids report 0 instead of leaving the
    // caller's old value. The pointer may be null when the caller does not need the limit.
    if (maxRepeat != nullptr) {
        *maxRepeat = 0;
    }
    for (const StrChoice& choice : kChoices) {
        // Both places are checked: 315, for example, finds SafetyWall.str through the second id of
        // the row for 13.
        if (choice.ids[0] != effectId && choice.ids[1] != effectId) {
            continue;
        }
        // Set before the file is picked, so the limit is the same whether the smaller or the full
        // file is returned.
        if (maxRepeat != nullptr) {
            *maxRepeat = choice.maxRepeat;
        }
        // Comes before the variants, so a smaller file would win over a random draw.
        // ReducedEffects is asked only for rows that have such a file.
        if (choice.reduced != nullptr && ReducedEffects() != 0) {
            return choice.reduced;
        }
        // Leaving here keeps a variant count of 0 away from the modulo below, and no random number
        // is drawn for a name without variants.
        if (choice.variants == 0) {
            return choice.name;
        }
        // The longest names formed from the table have 13 characters, such as Firewall2.str;
        // snprintf would cut a longer one at 63 rather than write past the buffer.
        char name[64];
        // The remainder counts from 0 and the files from 1, hence the +1. For FireHit%d.str with 3
        // variants, a draw of 7 leaves 1 and gives FireHit2.str.
        std::snprintf(name, sizeof(name), choice.name, Rand() % choice.variants + 1);
        // The return type is std::string, so the characters are copied out before the local buffer
        // goes away.
        return name;
    }
    // Reached only when no kChoices row matched, so the repeat limit is still the 0 set at the
    // top.
    for (const StrFixed& fixed : kFixed) {
        if (fixed.id == effectId) {
            return fixed.name;
        }
    }
    // The id has no animation file; this is an ordinary answer and not an error.
    return std::string();
}

} // namespace fx
