/*
 * Answers questions about a skill id in two ways: by calling a function in the game state's Lua
 * host, or by searching fixed tables of id ranges. The script queries fetch the host on every call
 * and give a fall-back when there is no host or no usable answer. The table queries need no host
 * and work before any script is loaded.
 */
#include "gamedata/skill_queries.h"

#include <algorithm>
#include <iterator>

#include "foundation/lua_host.h"
#include "gamedata/skill_record.h"
#include "state/game_state.h"

namespace {

// Both ends belong to the range, so a single id is written twice, as in {4, 4}.
struct IdRange {
    std::int32_t first;
    std::int32_t last;
};

constexpr IdRange kFriendlyTargetSkills[] = {
    {4, 4},       {28, 29},     {34, 35},     {53, 54},     {66, 68},     {71, 73},     {108, 108},   {138, 139},
    {231, 231},   {234, 237},   {255, 256},   {262, 262},   {280, 283},   {361, 361},   {445, 458},   {460, 465},
    {479, 479},   {494, 494},   {564, 564},   {572, 575},   {577, 577},   {593, 593},   {621, 622},   {626, 626},
    {636, 637},   {641, 643},   {645, 646},   {688, 691},   {694, 694},   {729, 729},   {1015, 1015}, {2001, 2001},
    {2012, 2012}, {2026, 2026}, {2041, 2043}, {2050, 2053}, {2275, 2275}, {2287, 2287}, {2322, 2322}, {2341, 2341},
    {2345, 2345}, {2347, 2348}, {2383, 2383}, {2421, 2421}, {2425, 2425}, {2451, 2451}, {2482, 2482}, {2515, 2515},
    {2537, 2537}, {3025, 3027}, {3031, 3034}, {5035, 5035}, {5038, 5041}, {5064, 5064}, {8021, 8021}, {8226, 8231},
    {8238, 8240},
};

// Neither table contains the other: 28 is in this one and in kFriendlyTargetSkills, 30 only here,
// and 4 only there.
constexpr IdRange kShiftTargetSkills[] = {
    {28, 30},     {34, 35},     {53, 54},     {66, 68},     {71, 73},     {77, 78},     {138, 139},
    {231, 231},   {234, 237},   {255, 255},   {280, 283},   {286, 286},   {289, 289},   {374, 374},
    {402, 402},   {463, 472},   {479, 479},   {1015, 1015}, {2001, 2001}, {2020, 2020}, {2026, 2027},
    {2050, 2053}, {2341, 2341}, {2344, 2348}, {2451, 2451}, {2515, 2515}, {8221, 8221},
};

// The exceptions, not the rule: IsSkillEffectShownOnUse negates the search, so an id absent from
// here, even an unknown one, counts as shown.
constexpr IdRange kNoUseEffectSkills[] = {
    {11, 21},   {27, 27},   {29, 30},     {32, 33},     {77, 77},     {86, 86},     {340, 340},
    {690, 690}, {731, 731}, {2008, 2008}, {2533, 2534}, {2536, 2536}, {5004, 5004},
};

// The table size is deduced, so a table can grow without a count to update. Every range may be
// tried, so the ascending order helps the reader but is not needed for the result.
template <std::size_t N> bool InRanges(const IdRange (&ranges)[N], std::int32_t id) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [id](const IdRange& range) { return id >= range.first && id <= range.last; });
}

CLuaHost* ScriptHost() { return g_gameState.m_luaState; }

// The text a script function answers for a skill id; the fall-back when the call fails
// or the answer is no text (nil comes back empty). Windows ask these for every row they
// draw, so a function that failed once is not asked again: one box, not one per row and frame.
std::string AskSkillText(const char* function, std::int32_t skillId, const char* fallBack) {
    std::string text;
    CLuaHost* host = ScriptHost();
    // The host test comes first so that no call is made through a null pointer. An empty text is
    // treated as a failure, so callers always get something to display.
    if (host == nullptr || !host->CallFunctionUntilFailure(function, "d>s", skillId, &text) || text.empty()) {
        return fallBack;
    }
    return text;
}

} // namespace

std::string QuerySkillIdName(std::int32_t skillId) { return AskSkillText("GetSkillIdName", skillId, "Zero Skill"); }

std::string QuerySkillName(std::int32_t skillId) {
    // Uses the record's own constant instead of a second literal, so the two texts cannot drift
    // apart.
    return AskSkillText("GetSkillName", skillId, SSkillRecord::kUnknownName);
}

bool QueryIsLevelUseSkill(std::int32_t skillId) {
    bool levelUse = false;
    CLuaHost* host = ScriptHost();
    // On failure false is returned outright, without relying on what the call may have left in
    // levelUse.
    if (host == nullptr || !host->CallFunctionUntilFailure("IsLevelUseSkill", "d>b", skillId, &levelUse)) {
        return false;
    }
    return levelUse;
}

bool IsFriendlyTargetSkill(std::int32_t skillId) { return InRanges(kFriendlyTargetSkills, skillId); }

bool IsShiftTargetSkill(std::int32_t skillId) { return InRanges(kShiftTargetSkills, skillId); }

bool IsSkillEffectShownOnUse(std::int32_t skillId) { return !InRanges(kNoUseEffectSkills, skillId); }
