// Look-ups of jobs, hit sounds, items, maps and sprite paths, and a few text helpers.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/lua_host.h"
#include "foundation/res_mgr.h"
#include "gamedata/item_text_tables.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"

namespace {

// "아이템\" (item), "사과" (apple)
constexpr const char* kItemSpriteFolder = "\xBE\xC6\xC0\xCC\xC5\xDB\\";
constexpr const char* kDefaultItemSprite = "\xBB\xE7\xB0\xFA";

constexpr const char* kNormalHitSounds[] = {"_enemy_hit_normal1.wav", "_enemy_hit_normal2.wav",
                                            "_enemy_hit_normal3.wav", "_enemy_hit_normal4.wav"};
constexpr const char* kFistHitSounds[] = {"_hit_fist1.wav", "_hit_fist2.wav", "_hit_fist3.wav", "_hit_fist4.wav"};

constexpr int kMapNameMissing = 187;
constexpr std::size_t kFogValueCount = 4;
constexpr std::size_t kViewPointValueCount = 9;
constexpr std::size_t kLookAlikeField = 24;

std::string NormalHitSound() { return kNormalHitSounds[std::rand() % 4]; }

// An index outside the table, negative ones included, gives an empty string, so the getters built
// on this need no range checks of their own.
std::string TextAt(const std::vector<std::string>& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[index] : std::string();
}

// The entry of a table sorted by its first member, or null.
template <class Table> const typename Table::value_type* FindSorted(const Table& table, const std::string& key) {
    // The binary search needs the table in ascending `std::string` order; in an unsorted table an
    // existing key can be missed. Of duplicate keys the first is found.
    auto it = std::lower_bound(
        table.begin(), table.end(), key,
        [](const typename Table::value_type& entry, const std::string& value) { return entry.first < value; });
    // `lower_bound` stops at the first entry not below the key, which may be a different one,
    // hence the equality test. The pointer leads into the table itself and must not outlive a
    // change to it.
    return it != table.end() && it->first == key ? &*it : nullptr;
}

// The game state's Lua state when it defines the function, else null (a missing data
// script gives the default answer without an error box).
CLuaHost* LuaWith(CLuaHost* lua, const char* function) {
    return lua != nullptr && lua->IsGlobalFunction(function) ? lua : nullptr;
}

CUIResourceMgr* Paths() { return CUIResourceMgr::GetInstance(); }

bool LooksSame(char a, char b) { return a == b || ((a == 'I' || a == 'l') && (b == 'I' || b == 'l')); }

// Whether `count` characters of `name` from `start` on match the first of `other`.
bool MatchFrom(const std::string& name, std::size_t start, const std::string& other, std::size_t count) {
    // Both lengths are checked first so that the loop below cannot index past the end of either
    // name.
    if (start + count > name.size() || count > other.size()) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!LooksSame(name[start + i], other[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string CGameState::GetJobNameString(int job) const {
    return job >= 0 && static_cast<std::size_t>(job) < m_jobNames.size() ? m_jobNames[job] : "Zuruvi";
}

std::string CGameState::GetJobSpriteName(int index) const { return TextAt(m_jobSpriteNames, index); }
std::string CGameState::GetJobBodyName(int index) const { return TextAt(m_jobBodyNames, index); }
std::string CGameState::GetJobPaletteName(int index) const { return TextAt(m_jobPaletteNames, index); }
std::string CGameState::GetJobWeaponFolder(int index) const { return TextAt(m_jobWeaponFolders, index); }

std::string CGameState::GetHeadNumber(int sex, int headStyle) const {
    // Only sex 1 reads the male table; other values fall to the female one.
    return TextAt(sex == 1 ? m_headNumbersMale : m_headNumbersFemale, headStyle);
}

std::string CGameState::GetFelidHeadNumber(int sex, int headStyle) const {
    return TextAt(sex == 1 ? m_felidHeadNumbersMale : m_felidHeadNumbersFemale, headStyle);
}

std::string CGameState::GetSexFolderName(int sex) const { return TextAt(m_sexFolderNames, sex); }
std::string CGameState::GetAccessoryName(int accessoryId) const { return TextAt(m_accessoryNames, accessoryId); }
std::string CGameState::GetWeaponViewName(int weaponId) const { return TextAt(m_weaponNames, weaponId); }
std::string CGameState::GetShieldSuffix(int shieldKind) const { return TextAt(m_shieldSuffixes, shieldKind); }

std::string CGameState::GetJobHitWaveName(int job) const {
    // Jobs 31 to 999 have no sound of their own, nor do 1001 to 3998 and 20021 to 31999. The
    // folded index is still checked against the table, and a negative one fails that check too
    // because the cast makes it huge.
    const bool hasSound = (job >= 0 && job <= 30) || job == 1000 || (job >= 3999 && !(job >= 20021 && job <= 31999));
    const int index = FoldJobIndex(job);
    if (hasSound && static_cast<std::size_t>(index) < m_jobHitSounds.size()) {
        return m_jobHitSounds[index];
    }
    return GetHitWaveName(-1);
}

// The view id first goes through the script's GetRealWeaponId, and the tests below apply to its
// answer. Type -1 picks a random normal hit, other types outside the table give an empty string.
std::string CGameState::GetHitWaveName(int weaponViewId) const {
    const int type = GetRealWeaponId(weaponViewId);
    if (type == -1) {
        return NormalHitSound();
    }
    if (type < 0 || static_cast<std::size_t>(type) >= m_weaponHitSounds.size()) {
        return std::string();
    }
    const int job = GetDisplayJob();
    // Type 0 picks one of four fist sounds at random, except for display jobs 4046 and 4225, which
    // use entry 0 of the weapon table. The range check above runs first, so an empty table gives
    // no fist sound either.
    if (job != 4046 && job != 4225 && type == 0) {
        return kFistHitSounds[std::rand() % 4];
    }
    return m_weaponHitSounds[type];
}

std::string CGameState::GetElementHitSound(int kind) {
    if (kind == 3) {
        return std::rand() % 2 == 0 ? "_enemy_hit_fire1.wav" : "_enemy_hit_fire2.wav";
    }
    if (kind == 4) {
        return std::rand() % 2 == 0 ? "_enemy_hit_wind1.wav" : "_enemy_hit_wind2.wav";
    }
    return NormalHitSound();
}

int CGameState::GetRealWeaponId(int weaponViewId) const {
    int weaponId = weaponViewId;
    CLuaHost* lua = LuaWith(m_luaState, "GetRealWeaponId");
    // One integer goes in and one comes out. If the function is missing or the call fails, the
    // view id is returned unchanged rather than whatever `weaponId` holds by then.
    if (lua == nullptr || !lua->CallFunction("GetRealWeaponId", "d>d", weaponViewId, &weaponId)) {
        return weaponViewId;
    }
    return weaponId;
}

std::string CGameState::GetWeaponName(int itemId) const {
    std::string name;
    CLuaHost* lua = LuaWith(m_luaState, "ReqWeaponNameByClassNum");
    if (lua == nullptr || !lua->CallFunction("ReqWeaponNameByClassNum", "d>s", GetItemClass(itemId), &name)) {
        return std::string();
    }
    return name;
}

// The flag for the new layer tables decides which script function is asked, and the two differ in
// their results. `alternative` matters only with the new tables, where it swaps the job for its
// special sprite job. A missing function or a failed call answers true.
bool CGameState::IsRobeDrawnOnTop(int first, int second, bool alternative) const {
    const char* function = m_hasNew2DLayerTables != 0 ? "_New_DrawOnTop" : "DrawOnTop";
    CLuaHost* lua = LuaWith(m_luaState, function);
    if (lua == nullptr) {
        return true;
    }
    bool onTop = true;
    if (m_hasNew2DLayerTables != 0) {
        const int job = alternative ? GetSpecialJobSprite(m_job) : m_job;
        int unused = 0;
        // This function returns two values, so the format must name both; the second is received
        // and dropped.
        if (!lua->CallFunctionUntilFailure("_New_DrawOnTop", "ddddd>bd", m_robe, m_sex, job, first, second, &onTop,
                                           &unused)) {
            return true;
        }
        return onTop;
    }
    if (!lua->CallFunctionUntilFailure("DrawOnTop", "ddddd>b", m_robe, m_sex, m_job, first, second, &onTop)) {
        return true;
    }
    return onTop;
}

// Falls back to 6.0 unless a case below applies, so flags other than 0 and 1 give 6.0. With flag
// 1, job 12 and b 27 the result is 3.0; with b 20 it stays 6.0.
float CGameState::GetMotionValue(int job, int a, int b, int flag) {
    if (flag == 0) {
        if (job == 5) {
            return 5.85f;
        }
        if (job == 6) {
            return 5.75f;
        }
    } else if (flag == 1) {
        if ((job == 0 || job == 23 || job == 4045 || job == 4190 || job == 4191) && a == 1) {
            return 5.85f;
        }
        const bool dualWielder = job == 12 || job == 4013 || job == 4035 || job == 4059 || job == 4065 || job == 4101;
        if (dualWielder && (b == 16 || (b >= 25 && b <= 30))) {
            return 3.0f;
        }
    }
    return 6.0f;
}

// Only a style of 0 is replaced. Kinds 1 to 6 give the next number, so kind 3 becomes style 4;
// kinds outside that range give style 1.
void CGameState::DefaultHeadStyle(int& style, int kind) {
    if (style == 0) {
        style = kind >= 1 && kind <= 6 ? kind + 1 : 1;
    }
}

void CGameState::ResolveDefaultHead(int& headStyle, int job) { DefaultHeadStyle(headStyle, job); }

// The order sets the priority: an unidentified item is grey whatever its cards or binding, and a
// nonzero result of CountExtraCards is itself used as the colour before the bind state is looked
// at.
std::uint32_t CGameState::GetItemNameColor(const SItemRecord& record) {
    if (record.identified == 0) {
        return 0xFFAAAAAA;
    }
    if (const std::uint32_t cardColour = record.CountExtraCards(); cardColour != 0) {
        return cardColour;
    }
    return record.bindState == 2 ? 0xFFFFFF00 : 0xFFFFFFFF;
}

std::string CGameState::FormatItemBmpPath(const std::string& resourceName) {
    return std::string(kUIFolder) + "item\\" + resourceName + ".bmp";
}

std::string CGameState::GetItemSpriteName(const char* itemIdText, bool identified) const {
    // Null text and text without a leading number both become item id 0, which is then looked up
    // like any other id.
    const int itemId = itemIdText != nullptr ? static_cast<int>(std::strtol(itemIdText, nullptr, 10)) : 0;
    const ITEM_DESC& desc = GetItemDescById(itemId);
    const ItemText& name = identified ? desc.identifiedResourceName : desc.unidentifiedResourceName;
    return std::string(kItemSpriteFolder) + (name.has_value() ? *name : kDefaultItemSprite);
}

std::string CGameState::InstanceLookupName(const char* mapName) {
    const std::string name = mapName != nullptr ? mapName : "";
    const std::size_t at = name.find('@');
    // With fewer than four characters before the '@', `at - 4` would wrap around, so such names
    // are kept as they are.
    if (at == std::string::npos || at <= 3) {
        return name;
    }
    return name.substr(0, at - 4) + name.substr(at - 1);
}

std::string CGameState::GetMapDisplayName(const char* mapName) const {
    if (const auto* entry = FindSorted(m_mapNameTable, InstanceLookupName(mapName))) {
        return entry->second;
    }
    return MsgStr(kMapNameMissing);
}

std::string CGameState::GetMapBgm(const char* mapName) const {
    if (const auto* entry = FindSorted(m_mp3NameTable, InstanceLookupName(mapName))) {
        return entry->second;
    }
    return "bgm\\01.mp3";
}

// A missing map gives four empty strings, so the fixed positions can still be read; `found` tells
// this apart from a real row. A row that is found comes back at its stored length.
std::vector<std::string> CGameState::FindFogParameter(const char* mapName, bool& found) const {
    const auto* entry = FindSorted(m_fogParameterTable, InstanceLookupName(mapName));
    found = entry != nullptr;
    return found ? entry->second : std::vector<std::string>(kFogValueCount);
}

std::vector<std::string> CGameState::FindViewPoint(const char* mapName, bool& found) const {
    const auto* entry = FindSorted(m_viewPointTable, InstanceLookupName(mapName));
    found = entry != nullptr;
    return found ? entry->second : std::vector<std::string>(kViewPointValueCount);
}

// Overwrites the last three characters without checking for a dot: "prontera.gat" becomes
// "prontera.rsw". Text of four characters or fewer is returned unchanged.
std::string CGameState::MapNameToRsw(const std::string& text) {
    std::string out = text;
    if (out.size() > 4) {
        out.replace(out.size() - 3, 3, "rsw");
    }
    return out;
}

// Like the other path getters here, this gives an empty string while there is no resource manager.
std::string CGameState::GetResPathA(int variant, int job, int sex, int headStyle, int accessoryId) const {
    return Paths() != nullptr ? Paths()->GetAccessoryPath(variant, job, sex, headStyle, accessoryId) : std::string();
}

std::string CGameState::GetResPathB(int job, int sex, int palette, int costume, int unused) const {
    return Paths() != nullptr ? Paths()->GetBodyPalettePath(job, sex, palette, costume, unused) : std::string();
}

std::string CGameState::GetResPathC(int variant, int raceJob, int jobIndex, int sex, int costume) const {
    return Paths() != nullptr ? Paths()->GetBodyPath(variant, raceJob, jobIndex, sex, costume) : std::string();
}

std::string CGameState::GetResPathD(int variant, int job, int sex, int& headStyle) const {
    return Paths() != nullptr ? Paths()->GetHeadPath(variant, job, sex, headStyle) : std::string();
}

// Passes `m_headStyle` itself, not a copy, so a write through GetResPathD's reference parameter
// would change the stored style. That is why this getter is not const.
std::string CGameState::GetMyHeadPath(int variant) { return GetResPathD(variant, GetDisplayJob(), m_sex, m_headStyle); }

std::string CGameState::GetResPathE(int headStyle, int job, int sex, int palette) const {
    return Paths() != nullptr ? Paths()->GetHeadPalettePath(headStyle, job, sex, palette) : std::string();
}

std::string CGameState::GetResPathF(int job, int sex, int headStyle) const {
    return Paths() != nullptr ? Paths()->GetImfPath(job, sex, headStyle) : std::string();
}

std::string CGameState::GetResPathG(int variant, int job, int sex, int costume) const {
    return Paths() != nullptr ? Paths()->GetBodyPath2(variant, job, sex, costume) : std::string();
}

std::string CGameState::GetShieldPath(int variant, int job, int sex, int shieldItemId) const {
    return Paths() != nullptr ? Paths()->GetShieldPath(variant, job, sex, shieldItemId) : std::string();
}

// Returns false when the two names resemble each other and true when they are distinct. The tests
// run from extra characters around the name, through the length difference and place-by-place
// matches, to one shifted character. Swapping the arguments can change the answer, since extra
// leading characters are looked for in the first name only.
bool CGameState::IsLookAlikeName(const std::string& fullName, const std::string& fullOther) {
    // Both names are compared as their 24-byte fields hold them.
    const std::string name = fullName.substr(0, kLookAlikeField - 1);
    const std::string other = fullOther.substr(0, kLookAlikeField - 1);
    // This exit has to come first: zero compared characters count as a match, so an empty other
    // name would otherwise resemble a short one.
    if (other.empty()) {
        return true;
    }
    const std::size_t l1 = name.size();
    const std::size_t l2 = other.size();
    const std::size_t n = std::min(l1, l2);
    // Two extra characters in front and up to two behind: "xxBob" and "xxBobyy" both resemble
    // "Bob". The next test does the same for one in front and up to three behind.
    if (l1 >= l2 + 2 && l1 <= l2 + 4 && MatchFrom(name, 2, other, n)) {
        return false;
    }
    if (l1 >= l2 + 1 && l1 <= l2 + 4 && MatchFrom(name, 1, other, n)) {
        return false;
    }
    // The lengths are unsigned, so the smaller is taken from the larger to keep the difference
    // from wrapping.
    if ((l1 > l2 ? l1 - l2 : l2 - l1) > 2) {
        return true;
    }
    std::size_t same = 0;
    for (std::size_t i = 0; i < n; ++i) {
        same += LooksSame(name[i], other[i]) ? 1 : 0;
    }
    // Up to two differing places still count as alike; with n = 6, four matches are enough. Adding
    // 2 to `same` instead of taking it from `n` avoids a wrap for very short names.
    if (same + 2 >= n) {
        return false;
    }
    // One character of the other name may be missing: once the matches fall behind, the
    // other name is read one place back.
    std::size_t matches = 0;
    bool heldBack = false;
    for (std::size_t k = 0; k < n; ++k) {
        // `heldBack` is first set at the end of a round, so `k` is at least 1 here and `k - 1`
        // cannot wrap.
        const std::size_t j = heldBack ? k - 1 : k;
        if (j < l2 && LooksSame(name[k], other[j])) {
            ++matches;
        }
        if (!heldBack && matches < k + 1) {
            heldBack = true;
        }
    }
    // One miss is allowed. "abxcdefg" against "abcdefg" has n = 7: a and b match, x misses, then c
    // to f match one place back, making 6 matches and the result false. A full 7 cannot occur
    // here, as the place-by-place test would have returned already.
    return matches + 1 != n;
}

// Changes the caller's text even when the answer is false: each comma is removed and a space added
// at the end, so "1,234" becomes "1234 " and the length stays the same. Empty text counts as
// digits, while a sign or a decimal point does not.
bool CGameState::IsDigitString(std::string& text) {
    std::size_t comma = text.find(',');
    while (comma != std::string::npos) {
        text.erase(comma, 1);
        text.push_back(' ');
        // The search resumes at the same position because the erase moved the next character
        // there, so adjacent commas are caught as well.
        comma = text.find(',', comma);
    }
    return std::all_of(text.begin(), text.end(), [](char ch) { return (ch >= '0' && ch <= '9') || ch == ' '; });
}

// Jobs outside the table get 1.0, which leaves a size unchanged when used as a factor.
float CGameState::GetFloatTableValue(int job) const {
    return job >= 0 && static_cast<std::size_t>(job) < m_shadowScales.size() ? m_shadowScales[job] : 1.0f;
}
