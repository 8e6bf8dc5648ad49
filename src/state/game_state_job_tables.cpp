// The job and weapon tables: names, sprite words, hit sounds and shadow scales by job,
// and the tests of how a job shows its weapon and shield.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "foundation/lua_host.h"
#include "gamedata/item_text_tables.h"
#include "locale/client_info.h"
#include "state/game_state.h"
#include "state/job_sprite_words.h"

namespace {

// Fills the tables that give a job its name, sprite words, hit sound and shadow scale, and answers
// from constant rules which weapons and shields a job shows. An Init method starts a table from a
// default and then overwrites entries from constant rows or script answers, so the order of the
// writes decides which source wins. Names and shadow scales are indexed by the plain job id,
// sprite words and hit sounds by the result of FoldJobIndex. The script functions are reached
// through m_luaState, which has to be set before the Init methods run for their answers to count.
struct JobNameRow {
    int first;
    int last;
    const char* name;
};

// One job's name under one service type. A job may have several rows as long as their types
// differ: 4011 has one for type 7 and one for type 1.
struct JobNameVariant {
    int job;
    int serviceType;
    const char* name;
};

// Both ends of a row are included, and the rows need not be sorted. An id that no source names,
// such as 22 or 4053, keeps kDefaultJobName.
constexpr JobNameRow kJobNameRows[] = {
    {0, 0, "Novice"},
    {1, 1, "Bladesman"},
    {2, 2, "Magician"},
    {3, 3, "Archer"},
    {4, 4, "Acolyte"},
    {5, 5, "Merchant"},
    {6, 6, "Thief"},
    {7, 7, "Knight"},
    {8, 8, "Priest"},
    {9, 9, "Wizard"},
    {10, 10, "Blacksmith"},
    {11, 11, "Hunter"},
    {12, 12, "Assassin"},
    {13, 13, "Knight"},
    {14, 14, "Crusader"},
    {15, 15, "Monk"},
    {16, 16, "Sage"},
    {17, 17, "Rogue"},
    {18, 18, "Alchemist"},
    {19, 19, "Bard"},
    {20, 20, "Dancer"},
    {21, 21, "Crusader"},
    {23, 23, "Grand Novice"},
    {24, 24, "Pistoleer"},
    {25, 25, "Ninja"},
    {4001, 4001, "Advanced Novice"},
    {4002, 4002, "Bladesman High"},
    {4003, 4003, "Magician High"},
    {4004, 4004, "Archer High"},
    {4005, 4005, "Acolyte High"},
    {4006, 4006, "Merchant High"},
    {4007, 4007, "Thief High"},
    {4008, 4008, "Lance Lord"},
    {4009, 4009, "High Priest"},
    {4010, 4010, "High Wizard"},
    {4011, 4011, "Forgemaster"},
    {4012, 4012, "Sniper"},
    {4013, 4013, "Night Blade"},
    {4014, 4014, "Lance Lord"},
    {4015, 4015, "Paladin"},
    {4016, 4016, "Champion"},
    {4017, 4017, "Professor"},
    {4018, 4018, "Stalker"},
    {4019, 4019, "Creator"},
    {4020, 4020, "Clown"},
    {4021, 4021, "Gypsy"},
    {4022, 4022, "Paladin"},
    {4023, 4023, "Baby"},
    {4024, 4024, "Baby Bladesman"},
    {4025, 4025, "Baby Magician"},
    {4026, 4026, "Baby Archer"},
    {4027, 4027, "Baby Acolyte"},
    {4028, 4028, "Baby Merchant"},
    {4029, 4029, "Baby Thief"},
    {4030, 4030, "Baby Knight"},
    {4031, 4031, "Baby Priest"},
    {4032, 4032, "Baby Wizard"},
    {4033, 4033, "Baby Blacksmith"},
    {4034, 4034, "Baby Hunter"},
    {4035, 4035, "Baby Assassin"},
    {4036, 4036, "Baby Knight"},
    {4037, 4037, "Baby Crusader"},
    {4038, 4038, "Baby Monk"},
    {4039, 4039, "Baby Sage"},
    {4040, 4040, "Baby Rogue"},
    {4041, 4041, "Baby Alchemist"},
    {4042, 4042, "Baby Bard"},
    {4043, 4043, "Baby Dancer"},
    {4044, 4044, "Baby Crusader"},
    {4045, 4045, "Grand Baby"},
    {4046, 4046, "Quanfa Boy"},
    {4047, 4047, "Star Warden"},
    {4048, 4048, "Star Warden"},
    {4049, 4049, "Spirit Binder"},
    {4050, 4050, "Ghoulmaid"},
    {4051, 4051, "Dread Knight"},
    {4052, 4052, "Grim Gatherer"},
    {4054, 4054, "Glyph Knight"},
    {4060, 4060, "Glyph Knight"},
    {4080, 4080, "Glyph Knight"},
    {4081, 4081, "Glyph Knight"},
    {4088, 4095, "Glyph Knight"},
    {4055, 4055, "Warlock"},
    {4061, 4061, "Warlock"},
    {4056, 4056, "Ranger"},
    {4062, 4062, "Ranger"},
    {4084, 4084, "Ranger"},
    {4085, 4085, "Ranger"},
    {4111, 4111, "Ranger"},
    {4057, 4057, "High Cleric"},
    {4063, 4063, "High Cleric"},
    {4058, 4058, "Mechanic"},
    {4064, 4064, "Mechanic"},
    {4086, 4086, "Mechanic"},
    {4087, 4087, "Mechanic"},
    {4059, 4059, "Bld. Shade"},
    {4065, 4065, "Bld. Shade"},
    {4066, 4066, "Crown Warden"},
    {4073, 4073, "Crown Warden"},
    {4082, 4082, "Crown Warden"},
    {4083, 4083, "Crown Warden"},
    {4067, 4067, "Sorcerer"},
    {4074, 4074, "Sorcerer"},
    {4068, 4068, "Minstrel"},
    {4075, 4075, "Minstrel"},
    {4069, 4069, "Wanderer"},
    {4076, 4076, "Wanderer"},
    {4070, 4070, "Ascetic"},
    {4077, 4077, "Ascetic"},
    {4071, 4071, "Alchemancer"},
    {4078, 4078, "Alchemancer"},
    {4072, 4072, "Dusk Stalker"},
    {4079, 4079, "Dusk Stalker"},
    {4096, 4096, "Baby Rune"},
    {4109, 4109, "Baby Rune"},
    {4097, 4097, "Baby Warlock"},
    {4098, 4098, "Baby Ranger"},
    {4099, 4099, "Baby Bishop"},
    {4100, 4100, "Baby Mechanic"},
    {4112, 4112, "Baby Mechanic"},
    {4101, 4101, "Baby Cross"},
    {4102, 4102, "Baby Guard"},
    {4110, 4110, "Baby Guard"},
    {4103, 4103, "Baby Sorcerer"},
    {4104, 4104, "Baby Minstrel"},
    {4105, 4105, "Baby Wanderer"},
    {4106, 4106, "Baby Ascetic"},
    {4107, 4107, "Baby Alchemancer"},
    {4108, 4108, "Baby Chaser"},
    {4190, 4190, "Grand Novice"},
    {4191, 4191, "Grand Baby"},
    {4211, 4211, "Shadehand"},
    {4212, 4212, "Veilhand"},
    {4215, 4215, "Renegade"},
    {4218, 4218, "Summoner"},
    {4220, 4220, "Baby Summoner"},
    {4222, 4222, "Baby Ninja"},
    {4223, 4223, "Baby Shadehand"},
    {4224, 4224, "Baby Veilhand"},
    {4225, 4225, "Baby Quanfa"},
    {4226, 4226, "Baby Star Warden"},
    {4238, 4238, "Baby Star Warden"},
    {4227, 4227, "Baby Spirit Binder"},
    {4228, 4228, "Baby Pistoleer"},
    {4229, 4229, "Baby Renegade"},
};
// Names that differ by service type.
constexpr JobNameVariant kJobNameVariants[] = {
    {14, 6, "Defender"},        {21, 6, "Defender"},
    {4011, 7, "Forgelord"},     {4017, 7, "Scholar"},
    {4018, 2, "Chaser"},        {4019, 7, "Lifealchemist"},
    {4020, 7, "Minstrel"},      {4037, 6, "Baby Defender"},
    {4044, 6, "Baby Defender"}, {2, 1, "Mage"},
    {4001, 1, "Novice Adept"},  {4002, 1, "High Bladesman"},
    {4003, 1, "High Mage"},     {4004, 1, "High Archer"},
    {4005, 1, "High Acolyte"},  {4006, 1, "High Merchant"},
    {4007, 1, "High Thief"},    {4011, 1, "Forgelord"},
    {4017, 1, "Scholar"},       {4019, 1, "Lifealchemist"},
    {4020, 1, "Minstrel"},      {4047, 1, "Quanfa Master"},
    {4048, 1, "Quanfa Master"},
};

constexpr const char* kDefaultJobName = "Zuruvi";
// "초보자" (novice), "초보자\초보자"
constexpr const char* kNoviceWord = "\xC3\xCA\xBA\xB8\xC0\xDA";
constexpr const char* kNoviceFolder = "\xC3\xCA\xBA\xB8\xC0\xDA\\\xC3\xCA\xBA\xB8\xC0\xDA";
// "_병아리모자" (chick hat)
constexpr const char* kDefaultAccessory = "_\xBA\xB4\xBE\xC6\xB8\xAE\xB8\xF0\xC0\xDA";
// "여" (female), "남" (male)
constexpr const char* kSexFolders[] = {"\xBF\xA9", "\xB3\xB2"};
// (none), "_가드" (guard), "_버클러" (buckler), "_쉴드" (shield), "_미러쉴드" (mirror shield)
constexpr const char* kShieldSuffixes[] = {"", "_\xB0\xA1\xB5\xE5", "_\xB9\xF6\xC5\xAC\xB7\xAF", "_\xBD\xAF\xB5\xE5",
                                           "_\xB9\xCC\xB7\xAF\xBD\xAF\xB5\xE5"};
// The position is the head style and the text its number. Style 2 gives "1" in the male table and
// "4" in the female one. Both tables must have the same length, because InitJobSpriteTables
// continues both from the size of the male one.
constexpr const char* kHeadNumbersMale[] = {"2", "2", "1", "7", "5", "4", "3", "6", "8", "9", "10", "12", "11"};
constexpr const char* kHeadNumbersFemale[] = {"2", "2", "4", "7", "1", "5", "3", "6", "12", "10", "9", "11", "8"};

// "여\활용병" (bow mercenary), "남\창용병" (spear mercenary), "남\검용병" (sword mercenary)
constexpr const char* kBowMercenary = "\xBF\xA9\\\xC8\xB0\xBF\xEB\xBA\xB4";
constexpr const char* kSpearMercenary = "\xB3\xB2\\\xC3\xA2\xBF\xEB\xBA\xB4";
constexpr const char* kSwordMercenary = "\xB3\xB2\\\xB0\xCB\xBF\xEB\xBA\xB4";
// Stored from id 6001 on, so the order fixes the id: "PIM_H" at position 8 belongs to 6009. The 16
// names end at 6016, right before the mercenaries; a longer list would have its extra names
// overwritten by them.
constexpr const char* kHomunculusNames[] = {"PIM",    "OSTREL",     "VESIR",    "MORVANITH",   "PIM2",    "OSTREL2",
                                            "VESIR2", "MORVANITH2", "PIM_H",    "OSTREL_H",    "VESIR_H", "MORVANITH_H",
                                            "PIM_H2", "OSTREL_H2",  "VESIR_H2", "MORVANITH_H2"};
// Stored from id 6048 on, so these five cover 6048 to 6052. Id 6047, between them and the earlier
// mercenaries, gets no name from these lists.
constexpr const char* kLateMercenaryNames[] = {"MER_AVRA", "MER_KALEMI", "MER_TOVA", "MER_HOLMER", "MER_MIRABEL"};

// Ids whose names the scripts give ("ReqJobName").
constexpr int kScriptJobRanges[][2] = {{45, 125}, {400, 999}, {1001, 3998}, {10000, 19998}, {20021, 31999}};

// Both ends belong to the range.
struct IdRange {
    int first;
    int last;
};

// A plain scan that stops at the first range holding the id. An empty list gives false. It serves
// the rules kept as initializer lists, while InList serves the constant arrays.
bool Lists(std::initializer_list<IdRange> ranges, int id) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [id](const IdRange& range) { return id >= range.first && id <= range.last; });
}

// Single ids written as one-id ranges.
constexpr IdRange One(int id) { return {id, id}; }

constexpr IdRange kMetalHitJobs[] = {One(1),    One(7),    One(14),   One(15),   One(4002), One(4008),
                                     One(4015), One(4016), One(4024), One(4030), One(4037), One(4038),
                                     One(4047), One(4048), One(4051), One(4054), One(4060), One(4066),
                                     One(4070), One(4073), One(4077), One(4226), One(4238)};
constexpr IdRange kWoodenHitJobs[] = {
    One(3),    One(6),    One(11),   One(12),   One(17),   One(19),   One(20),   One(24),      One(25),   One(4004),
    One(4007), One(4012), One(4013), One(4018), One(4020), One(4021), One(4026), One(4029),    One(4034), One(4035),
    One(4040), One(4042), One(4043), One(4046), One(4050), One(4056), One(4059), One(4062),    One(4065), One(4068),
    One(4069), One(4072), One(4075), One(4076), One(4079), One(4211), One(4212), {4222, 4225}, One(4228), One(4229)};

// Works on a pointer pair so that the template below can pass an array of any length with its size
// deduced.
bool InList(const IdRange* begin, const IdRange* end, int id) {
    return std::any_of(begin, end, [id](const IdRange& range) { return id >= range.first && id <= range.last; });
}

template <std::size_t N> bool InList(const IdRange (&ranges)[N], int id) { return InList(ranges, ranges + N, id); }

// The scale for a range of job ids, both ends included. It replaces the default of 1.0 that
// InitShadowScales sets and is not multiplied with it.
struct ShadowRow {
    int first;
    int last;
    float scale;
};

// The ranges do not overlap, so the order of the rows has no effect. If an overlapping row were
// added, the later one would win, since InitShadowScales writes them in turn.
constexpr ShadowRow kShadowScales[] = {
    {13, 13, 1.5f},      {21, 21, 1.5f},      {111, 111, 0.0f},    {1004, 1005, 0.5f},  {1007, 1007, 0.5f},
    {1008, 1008, 0.3f},  {1011, 1011, 0.5f},  {1025, 1025, 0.0f},  {1030, 1030, 0.0f},  {1035, 1035, 0.5f},
    {1037, 1037, 0.0f},  {1040, 1040, 2.0f},  {1042, 1042, 0.5f},  {1047, 1048, 0.2f},  {1049, 1051, 0.3f},
    {1070, 1070, 0.1f},  {1078, 1085, 0.0f},  {1091, 1091, 0.5f},  {1127, 1127, 0.0f},  {1167, 1167, 0.5f},
    {1174, 1175, 0.5f},  {1365, 1365, 2.0f},  {1401, 1401, 1.6f},  {1685, 1685, 0.0f},  {1686, 1686, 0.5f},
    {4014, 4014, 1.5f},  {4022, 4022, 1.5f},  {4023, 4029, 0.75f}, {4030, 4035, 0.82f}, {4037, 4038, 0.82f},
    {4040, 4043, 0.82f}, {4045, 4045, 0.75f}, {4080, 4083, 1.5f},  {4084, 4087, 2.0f},  {4096, 4108, 0.82f},
    {4111, 4112, 1.5f},  {4191, 4191, 0.75f},
};

// Groups of jobs with the same rule; a job is in at most one group of a table.
struct JobGroupRule {
    // An initializer_list refers to its elements without owning them. The rules here are
    // namespace-scope tables whose elements live as long as they do; a rule filled from a
    // temporary list would be left pointing at nothing.
    std::initializer_list<IdRange> jobs;
    std::initializer_list<IdRange> values;
};

// The weapon classes of the second attack action, by job group (the two sex-dependent
// groups are answered apart).
const JobGroupRule kSecondAttackRules[] = {
    {{One(1),    One(7),    One(13),   One(14),      One(21),      One(4002), One(4008), One(4014),
      One(4015), One(4022), One(4024), One(4030),    One(4036),    One(4037), One(4044), One(4054),
      One(4060), One(4066), One(4073), {4080, 4083}, {4088, 4096}, One(4102), One(4109), One(4110)},
     {{4, 5}}},
    {{One(2), One(5), One(4003), One(4006), One(4025), One(4028)}, {One(1)}},
    {{One(6),    One(11),   One(17),   One(19),   One(20),   One(4007), One(4012), One(4018), One(4020), One(4021),
      One(4029), One(4034), One(4040), One(4042), One(4043), One(4056), One(4062), One(4068), One(4069), One(4072),
      One(4075), One(4076), One(4079), One(4084), One(4085), One(4098), One(4104), One(4105), One(4108), One(4111)},
     {One(11)}},
    {{One(8), One(4009), One(4031), One(4057), One(4063), One(4099)}, {One(15)}},
    {{One(10), One(18), One(4011), One(4019), One(4033), One(4041), One(4058), One(4064), One(4071), One(4078),
      One(4086), One(4087), One(4100), One(4107), One(4112)},
     {One(2), {6, 8}}},
    {{One(12), One(4013), One(4035), One(4059), One(4065), One(4101)}, {One(16), {25, 30}}},
    {{One(15), One(4016), One(4038), One(4070), One(4077), One(4106)}, {One(0), One(12)}},
    {{One(16), One(4017), One(4039), One(4067), One(4074), One(4103)}, {One(5), One(10), One(15), One(23)}},
    {{One(24), One(4215), One(4228), One(4229)}, {{18, 21}}},
    {{One(25), One(4222)}, {One(22)}},
};

// Tested before kSecondAttackRules because the answer for these jobs also depends on the sex,
// which a list of weapon classes cannot express. The same goes for kWizardLine.
const std::initializer_list<IdRange> kNoviceLine = {One(0),    One(23),   One(4001), One(4023),
                                                    One(4045), One(4190), One(4191)};
// Kept apart because its rule is an exclusion: all classes but one give true, where a table row
// can only list those that do.
const std::initializer_list<IdRange> kArcherLine = {One(3), One(4004), One(4026)};
const std::initializer_list<IdRange> kWizardLine = {One(9),    One(4010), One(4032), One(4049),
                                                    One(4055), One(4061), One(4097), One(4227)};
// The only jobs for which UsesSecondAttackAction looks at the left-hand item. For others the right
// hand alone decides.
const std::initializer_list<IdRange> kDualWieldJobs = {One(12), One(4013), One(4035), One(4059), One(4065), One(4101)};

// The shield view ids each job group shows; item ids are answered apart.
const JobGroupRule kShieldRules[] = {
    {{One(0),    One(2),    One(3),       One(9),    One(11),   One(16),   One(19),      One(20),
      One(23),   One(4001), One(4003),    One(4004), One(4010), One(4012), One(4017),    One(4020),
      One(4021), One(4023), One(4025),    One(4026), One(4032), One(4034), One(4039),    One(4042),
      One(4043), One(4045), One(4055),    One(4056), One(4061), One(4062), {4067, 4069}, {4074, 4076},
      One(4097), One(4098), {4103, 4105}, One(4190), One(4191)},
     {One(1)}},
    {{One(1), One(7), One(14), One(4002), One(4008), One(4015), One(4024), One(4030), One(4037), One(4054), One(4060),
      One(4066), One(4073), One(4096), One(4102), One(4218), One(4220)},
     {{1, 4}}},
    {{{4, 6},       One(8),       One(10),   One(12),      One(17),   One(18),   {4005, 4007}, One(4009), One(4011),
      One(4013),    One(4018),    One(4019), {4027, 4029}, One(4031), One(4033), One(4035),    One(4040), One(4041),
      {4057, 4059}, {4063, 4065}, One(4071), One(4072),    One(4078), One(4079), {4099, 4101}, One(4107), One(4108)},
     {{1, 2}}},
};

// Jobs that never show a shield item.
const std::initializer_list<IdRange> kNoShieldItemJobs = {One(13),      One(21),      One(22),      {26, 30},
                                                          One(4014),    One(4022),    One(4036),    One(4044),
                                                          {4050, 4052}, {4080, 4095}, {4109, 4112}, One(4219)};

// The weapon classes a job group may hold, read by IsWeaponAllowedForJob. Class 0 is in no row, so
// it is refused for every job except 4050 to 4052, which are answered before the table is read.
const JobGroupRule kWeaponRules[] = {
    {{One(0), One(23), One(4001), One(4023), One(4045), One(4190), One(4191)},
     {One(1), One(2), One(6), One(8), One(10), One(23)}},
    {{One(1),
      One(7),
      One(13),
      One(4002),
      One(4008),
      One(4014),
      One(4024),
      One(4030),
      One(4036),
      One(4054),
      One(4060),
      One(4080),
      One(4081),
      {4088, 4096},
      One(4109)},
     {{1, 9}}},
    {{One(2), One(4003), One(4025), One(4049), One(4227)}, {One(1), One(10), One(23)}},
    {{One(3), One(4004), One(4026)}, {One(1), One(11)}},
    {{One(4), One(4005), One(4027)}, {One(8), One(10), One(23)}},
    {{One(5), One(10), One(4006), One(4011), One(4028), One(4033), One(4058), One(4064), One(4086), One(4087),
      One(4100), One(4112)},
     {One(1), One(2), {6, 8}}},
    {{One(6), One(17), One(4007), One(4018), One(4029), One(4040), One(4072), One(4079), One(4108)},
     {One(1), One(2), One(11)}},
    {{One(8), One(4009), One(4031), One(4057), One(4063), One(4099)}, {One(8), One(10), One(15), One(23)}},
    {{One(9), One(4010), One(4032), One(4055), One(4061), One(4097)}, {One(1), One(10), One(23)}},
    {{One(11), One(4012), One(4034), One(4056), One(4062), One(4084), One(4085), One(4098), One(4111)},
     {One(1), One(11)}},
    {{One(12), One(4013), One(4035), One(4059), One(4065), One(4101)}, {One(1), One(2), One(6), One(16), {25, 30}}},
    {{One(14), One(21), One(4015), One(4022), One(4037), One(4044), One(4066), One(4073), One(4082), One(4083),
      One(4102), One(4110)},
     {{1, 8}}},
    {{One(15), One(4016), One(4038), One(4070), One(4077), One(4106)}, {One(8), One(10), One(12), One(23)}},
    {{One(16), One(4017), One(4039), One(4067), One(4074), One(4103)}, {One(1), One(2), One(10), One(15), One(23)}},
    {{One(18), One(4019), One(4041), One(4071), One(4078), One(4107)}, {One(1), One(2), {6, 8}, One(10), One(23)}},
    {{One(19), One(4020), One(4042), One(4068), One(4075), One(4104)}, {One(1), One(11), One(13)}},
    {{One(24), One(4228)}, {{17, 21}}},
    {{One(25), One(4222)}, {One(22)}},
    {{One(4047), One(4048), One(4226), One(4238)}, {One(15)}},
};

// The group rule of a job, or null.
template <std::size_t N> const JobGroupRule* FindRule(const JobGroupRule (&rules)[N], int job) {
    // The first group that holds the job is used. The returned pointer leads into the constant
    // table, so it stays valid and must not be freed.
    for (const JobGroupRule& rule : rules) {
        if (Lists(rule.jobs, job)) {
            return &rule;
        }
    }
    return nullptr;
}

// Mounted jobs and the job they are stored as.
constexpr std::pair<int, int> kMountedJobs[] = {
    {13, 7},      {21, 14},     {4014, 4008}, {4022, 4015}, {4036, 4030}, {4044, 4037}, {4048, 4047},
    {4080, 4054}, {4088, 4054}, {4090, 4054}, {4092, 4054}, {4094, 4054}, {4081, 4060}, {4089, 4060},
    {4091, 4060}, {4093, 4060}, {4095, 4060}, {4082, 4066}, {4083, 4073}, {4084, 4056}, {4085, 4062},
    {4086, 4058}, {4087, 4064}, {4109, 4096}, {4110, 4102}, {4111, 4098}, {4112, 4100}, {4238, 4226},
};

// Job -> the job of its alternative sprite set.
constexpr std::pair<int, int> kSpecialJobSprites[] = {
    {0, 4124},    {1, 4116},    {2, 4130},    {3, 4122},    {4, 4126},    {5, 4119},    {6, 4141},    {7, 4199},
    {8, 4156},    {9, 4134},    {10, 4138},   {11, 4154},   {12, 4145},   {14, 4203},   {15, 4125},   {16, 4131},
    {17, 4142},   {18, 4137},   {19, 4149},   {20, 4147},   {23, 4128},   {24, 4115},   {25, 4114},   {4001, 4183},
    {4002, 4184}, {4003, 4185}, {4004, 4186}, {4005, 4187}, {4006, 4188}, {4007, 4189}, {4008, 4200}, {4009, 4157},
    {4010, 4136}, {4011, 4118}, {4012, 4150}, {4013, 4146}, {4015, 4204}, {4016, 4139}, {4017, 4135}, {4018, 4144},
    {4019, 4121}, {4020, 4153}, {4021, 4152}, {4023, 4158}, {4024, 4159}, {4025, 4160}, {4026, 4161}, {4027, 4162},
    {4028, 4163}, {4029, 4181}, {4030, 4207}, {4031, 4194}, {4032, 4195}, {4033, 4196}, {4034, 4164}, {4035, 4165},
    {4037, 4210}, {4038, 4166}, {4039, 4167}, {4040, 4168}, {4041, 4169}, {4042, 4170}, {4043, 4171}, {4045, 4172},
    {4046, 4155}, {4047, 4123}, {4048, 4123}, {4049, 4117}, {4054, 4202}, {4055, 4133}, {4056, 4198}, {4057, 4129},
    {4058, 4197}, {4059, 4140}, {4060, 4202}, {4061, 4133}, {4062, 4198}, {4063, 4129}, {4064, 4197}, {4065, 4140},
    {4066, 4201}, {4067, 4132}, {4068, 4148}, {4069, 4151}, {4070, 4127}, {4071, 4120}, {4072, 4143}, {4073, 4201},
    {4074, 4132}, {4075, 4148}, {4076, 4151}, {4077, 4127}, {4078, 4120}, {4079, 4143}, {4096, 4209}, {4097, 4173},
    {4098, 4206}, {4099, 4174}, {4100, 4205}, {4101, 4175}, {4102, 4208}, {4103, 4176}, {4104, 4177}, {4105, 4178},
    {4106, 4179}, {4107, 4180}, {4108, 4182}, {4190, 4192}, {4191, 4193}, {4211, 4213}, {4212, 4214}, {4215, 4216},
    {4218, 4219}, {4220, 4221}, {4222, 4230}, {4223, 4231}, {4224, 4232}, {4225, 4233}, {4226, 4234}, {4227, 4235},
    {4228, 4236}, {4229, 4237}, {4238, 4234},
};

// A key without a pair is returned unchanged, so a caller can pass any job without testing it
// first. With the mounted jobs, 13 gives 7 and 7 gives 7.
int PairLookup(const std::pair<int, int>* begin, const std::pair<int, int>* end, int key) {
    const auto* it = std::find_if(begin, end, [key](const std::pair<int, int>& pair) { return pair.first == key; });
    return it != end ? it->second : key;
}

// Whether the scripts define the function; a table is asked only then, so that missing
// data scripts do not raise one error box per entry.
bool HasFunction(CLuaHost* lua, const char* function) { return lua != nullptr && lua->IsGlobalFunction(function); }

// A text answer of a "d>s" script function, or nothing.
bool AskText(CLuaHost* lua, const char* function, int id, std::string& out) {
    // The host must not be null here; callers test HasFunction before the first call.
    return lua->CallFunction(function, "d>s", id, &out);
}

} // namespace

// Brings the ids above 3950 down so that the tables stay short: 4001 becomes 51 and 4238 becomes
// 288. Lower ids are kept, so 51 and 4001 share an entry. Code that reads a folded table must fold
// the job in the same way.
int CGameState::FoldJobIndex(int job) { return job > 3950 ? job - 3950 : job; }

// Builds the name table in layers: the default, the fixed rows, the service type's variants, the
// script names, then homunculi and mercenaries. Each layer overwrites the one before, so the order
// matters. The client info must already hold the service type, or the wrong variants are applied.
void CGameState::InitJobNames() {
    // Entries are written below without a bounds check, so kJobNameCount must be greater than
    // 31999, the highest id in kScriptJobRanges.
    m_jobNames.assign(kJobNameCount, kDefaultJobName);
    for (const JobNameRow& row : kJobNameRows) {
        for (int job = row.first; job <= row.last; ++job) {
            m_jobNames[job] = row.name;
        }
    }
    const int serviceType = static_cast<int>(g_clientInfo.ServiceType);
    for (const JobNameVariant& variant : kJobNameVariants) {
        // Runs after the fixed rows so that it can replace them: with service type 1, job 2
        // changes from "Magician" to "Mage".
        if (variant.serviceType == serviceType) {
            m_jobNames[variant.job] = variant.name;
        }
    }
    const bool ask = HasFunction(m_luaState, "ReqJobName");
    // The names end at the scripts' first failed answer; the rest keep their defaults.
    const CLuaHost::CallRun jobRun(m_luaState);
    for (const auto& range : kScriptJobRanges) {
        for (int job = range[0]; ask && !jobRun.Failed() && job <= range[1]; ++job) {
            // The answer goes into a local string first, so a failed call leaves the table entry
            // with the name it already had.
            std::string name;
            if (AskText(m_luaState, "ReqJobName", job, name)) {
                m_jobNames[job] = name;
            }
        }
    }
    for (int i = 0; i < static_cast<int>(std::size(kHomunculusNames)); ++i) {
        m_jobNames[6001 + i] = kHomunculusNames[i];
    }
    for (int job = 6017; job <= 6046; ++job) {
        // Three blocks of ten ids: 6017 to 6026 get the bow name, 6027 to 6036 the spear name and
        // 6037 to 6046 the sword name.
        m_jobNames[job] = job <= 6026 ? kBowMercenary : job <= 6036 ? kSpearMercenary : kSwordMercenary;
    }
    for (int i = 0; i < static_cast<int>(std::size(kLateMercenaryNames)); ++i) {
        m_jobNames[6048 + i] = kLateMercenaryNames[i];
    }
    SizeSkillUseLevelTables();
}

// Sets up the words that sprite, palette and weapon paths are built from, then the head numbers,
// accessory, weapon and shield names. The four job tables start with the novice word, so a job
// without a row still has a usable entry.
void CGameState::InitJobSpriteTables() {
    m_jobBodyNames.assign(kFoldedJobCount, kNoviceWord);
    m_jobSpriteNames.assign(kFoldedJobCount, kNoviceWord);
    m_jobPaletteNames.assign(kFoldedJobCount, kNoviceWord);
    m_jobWeaponFolders.assign(kFoldedJobCount, kNoviceFolder);
    for (const SJobWordRow& row : GetJobWordRows()) {
        // Row ids must fold to less than kFoldedJobCount, as the four writes below are not
        // checked.
        const int index = FoldJobIndex(row.job);
        m_jobBodyNames[index] = GetJobWord(row.body);
        m_jobSpriteNames[index] = GetJobWord(row.sprite);
        m_jobPaletteNames[index] = GetJobWord(row.palette);
        m_jobWeaponFolders[index] = GetJobWord(row.weaponFolder);
    }
    // Position 0 is the female folder and position 1 the male one.
    m_sexFolderNames.assign(std::begin(kSexFolders), std::end(kSexFolders));

    m_headNumbersMale.assign(std::begin(kHeadNumbersMale), std::end(kHeadNumbersMale));
    m_headNumbersFemale.assign(std::begin(kHeadNumbersFemale), std::end(kHeadNumbersFemale));
    // Continues behind the fixed entries, from where each style is its own number: style 13 gives
    // "13" in both tables.
    for (int style = static_cast<int>(std::size(kHeadNumbersMale)); style < kHeadNumberCount; ++style) {
        m_headNumbersMale.push_back(std::to_string(style));
        m_headNumbersFemale.push_back(std::to_string(style));
    }
    // Positions 0 and 1 both hold "1": the first is set here and the loop starts again at style 1.
    // From there on the number equals the style.
    m_felidHeadNumbersMale.assign(1, "1");
    for (int style = 1; style < kFelidHeadNumberCount; ++style) {
        m_felidHeadNumbersMale.push_back(std::to_string(style));
    }
    m_felidHeadNumbersFemale = m_felidHeadNumbersMale;

    m_accessoryNames.assign(kAccessoryNameCount, kDefaultAccessory);
    // The loop below starts at id 1, so id 0 stays empty instead of showing the default accessory.
    m_accessoryNames[0].clear();
    {
        // The block ends this run before the one for weapon names begins, so each loop watches a
        // run of its own for failure.
        const CLuaHost::CallRun accessoryRun(m_luaState);
        for (int id = 1; HasFunction(m_luaState, "ReqAccName") && !accessoryRun.Failed() && id < kAccessoryNameCount;
             ++id) {
            AskText(m_luaState, "ReqAccName", id, m_accessoryNames[id]);
        }
    }
    // Weapon names have no default word: an id the scripts give no name for has an empty one.
    m_weaponNames.assign(kWeaponNameCount, std::string());
    {
        const CLuaHost::CallRun weaponRun(m_luaState);
        for (int id = 0; HasFunction(m_luaState, "ReqWeaponName") && !weaponRun.Failed() && id < kWeaponNameCount;
             ++id) {
            AskText(m_luaState, "ReqWeaponName", id, m_weaponNames[id]);
        }
    }
    m_shieldSuffixes.assign(std::begin(kShieldSuffixes), std::end(kShieldSuffixes));
}

// Starts with the cloth sound for every entry and replaces it for the listed jobs.
void CGameState::InitJobHitSounds() {
    m_jobHitSounds.assign(kFoldedJobCount, "player_clothes.wav");
    // Walks the plain ids, because the lists hold plain ids, and folds only when writing. Folding
    // before the test would compare 51 with a list that says 4001.
    for (int job = 0; job <= 5999; ++job) {
        // Metal is tested first, so a job put in both lists would get the metal sound.
        if (InList(kMetalHitJobs, job)) {
            m_jobHitSounds[FoldJobIndex(job)] = "player_metal.wav";
        } else if (InList(kWoodenHitJobs, job)) {
            m_jobHitSounds[FoldJobIndex(job)] = "player_wooden_male.wav";
        }
    }
}

// Asks the scripts for a sound per weapon class and ends at the first failed answer. Without the
// script function every class keeps the mace sound.
void CGameState::InitWeaponHitSounds() {
    m_weaponHitSounds.assign(kWeaponNameCount, "_hit_mace.wav");
    const bool ask = HasFunction(m_luaState, "ReqWeaponHitWaveName");
    const CLuaHost::CallRun run(m_luaState);
    for (int weaponClass = 0; ask && !run.Failed() && weaponClass < kWeaponNameCount; ++weaponClass) {
        std::string sound;
        // An empty answer counts as no answer, so the class keeps its default instead of losing
        // its sound.
        if (AskText(m_luaState, "ReqWeaponHitWaveName", weaponClass, sound) && !sound.empty()) {
            m_weaponHitSounds[weaponClass] = sound;
        }
    }
}

void CGameState::InitShadowScales() {
    m_shadowScales.assign(kJobNameCount, 1.0f);
    for (const ShadowRow& row : kShadowScales) {
        // std::fill stops before its end position, so 1 is added to reach the last id: the row for
        // 1004 to 1005 fills both. The table uses plain ids, so row.last must stay below
        // kJobNameCount.
        std::fill(m_shadowScales.begin() + row.first, m_shadowScales.begin() + row.last + 1, row.scale);
    }
}

// All four bounds belong to their ranges. Ids from 1000 to 10000 are in neither, so 10000 itself
// gives false.
bool CGameState::IsNpcJob(int job) { return (job >= 45 && job <= 999) || (job >= 10001 && job <= 19998); }

// Covers jobs 4001 to 4022 together with the alternative sprite jobs that kSpecialJobSprites gives
// them: 4011 leads to 4118, and 4001 to 4007 lead to 4183 to 4189. A job gives the same answer
// before and after GetSpecialJobSprite, so a change to those pairs has to be repeated here.
bool CGameState::IsListedJobA(int job) {
    return Lists({{4001, 4022},
                  One(4118),
                  One(4121),
                  One(4135),
                  One(4136),
                  One(4139),
                  One(4144),
                  One(4146),
                  One(4150),
                  One(4152),
                  One(4153),
                  One(4157),
                  {4183, 4189},
                  One(4200),
                  One(4204)},
                 job);
}

// Takes the two hands as item ids or the right hand as a ready weapon class, reduces them to one
// class, and tests that class against the job's rule. The special lines come before the table, and
// a job with no rule gives false.
bool CGameState::UsesSecondAttackAction(int job, int sex, int right, int left) const {
    int weaponClass = right;
    // Joins the hands into one number with the left in the upper half, so a single comparison
    // tells classes from item ids. Right 2 with left 0 gives 2 and is taken as a class; right 1101
    // with left 0 gives 1101 and is looked up as an item. Any positive left value puts the number
    // far above 105. The casts through unsigned keep a negative right value from spilling into the
    // left half.
    const std::int64_t pair = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(left)) << 32) | static_cast<std::uint32_t>(right));
    if (pair >= 105) {
        // The left hand counts only if it holds a weapon. GetItemWeaponClass answers -1 for some
        // item ids, and those fail the test, leaving the right hand to decide.
        if (Lists(kDualWieldJobs, job) && GetItemWeaponClass(left) > 0) {
            weaponClass = GetDualWeaponClass(left, right);
        } else {
            weaponClass = GetItemWeaponClass(right);
        }
    }
    // The rules below are written for the id this returns, not for the class computed above.
    const int t = GetRealWeaponId(weaponClass);
    if (Lists(kNoviceLine, job)) {
        // Sex 0 uses the second action with class 1 alone. Sex 1 uses it with 2, 3, 6 to 10 and
        // 23, and not with class 1.
        return (sex == 0 && t == 1) || (sex == 1 && Lists({{2, 3}, {6, 10}, One(23)}, t));
    }
    if (Lists(kArcherLine, job)) {
        return t != 11;
    }
    if (Lists(kWizardLine, job)) {
        // Class 1 gives true for sex 1 here, the reverse of the novice line, while 10 and 23 give
        // true for sex 0.
        return (t == 1 && sex == 1) || ((t == 10 || t == 23) && sex == 0);
    }
    const JobGroupRule* rule = FindRule(kSecondAttackRules, job);
    return rule != nullptr && Lists(rule->values, t);
}

// Values above 2000 are item ids, shown unless the job is on the exclusion list. Lower ones are
// view ids, shown only if the job's rule has them: view id 3 is shown for job 7, whose row allows
// 1 to 4, but not for job 4, whose row ends at 2. View id 0 is in no row and gives false.
bool CGameState::IsShieldShownForJob(int job, int shield) {
    if (shield > 2000) {
        return !Lists(kNoShieldItemJobs, job);
    }
    const JobGroupRule* rule = FindRule(kShieldRules, job);
    return rule != nullptr && Lists(rule->values, shield);
}

bool CGameState::IsWeaponAllowedForJob(int job, int weaponClass, int flag) {
    // Answered before the flag is looked at, so these three jobs accept any class whatever the
    // flag says.
    if (job >= 4050 && job <= 4052) {
        return true;
    }
    // A flag other than 0 refuses the weapon for all the remaining jobs, without a look at the
    // table.
    if (flag != 0) {
        return false;
    }
    const JobGroupRule* rule = FindRule(kWeaponRules, job);
    // A job without a row may still hold class 1, and nothing else.
    return rule != nullptr ? Lists(rule->values, weaponClass) : weaponClass == 1;
}

void CGameState::SetCharacterBasics(int job, int sex, int value, const char* name) {
    // A mounted job is stored as its unmounted one, so 4088 is kept as 4054. Code that reads m_job
    // after this call cannot tell from it whether the character is mounted.
    m_job = PairLookup(std::begin(kMountedJobs), std::end(kMountedJobs), job);
    m_sex = sex;
    m_basicsValue = value;
    StorePlayerName(name);
}

// Jobs without an alternative set come back unchanged, as 13 does. The mapping cannot be reversed,
// since 4047 and 4048 both give 4123.
int CGameState::GetSpecialJobSprite(int job) {
    return PairLookup(std::begin(kSpecialJobSprites), std::end(kSpecialJobSprites), job);
}

int CGameState::GetItemClass(int itemId) { return GetItemDescById(itemId).viewId; }

// The item ids in these three ranges answer -1 instead of their view id, so that a test for a
// class above 0 does not take them for weapons. UsesSecondAttackAction relies on this for the left
// hand.
int CGameState::GetItemWeaponClass(int itemId) {
    if (Lists({{2101, 2199}, {28901, 28998}, {460000, 469999}}, itemId)) {
        return -1;
    }
    return GetItemClass(itemId);
}
