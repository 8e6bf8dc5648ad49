/*
 * Answers sprite-name lookups from maps a test can edit and records the lookups in `calls`. Most
 * word accessors go through Word, which logs the key, checks its range, falls back to a default
 * for an unlisted key and converts the UTF-8 entry to code page 949. The head accessors do their
 * own range checks because they take two keys, and the id lookups have defaults in place of range
 * checks.
 */
#include "support/fake_sprite_name_tables.h"

#include <gtest/gtest.h>

#include "platform/win32/code_page.h"

namespace spritetest {

namespace {

// Head-style words of styles 0 to 12; from 13 on a style's word is its own number.
const char* const kMaleHeads[] = {"2", "2", "1", "7", "5", "4", "3", "6", "8", "9", "10", "12", "11"};
// The two sexes number the same style differently: style 4 is "5" for sex 1 and "1" for sex 0.
const char* const kFemaleHeads[] = {"2", "2", "4", "7", "1", "5", "3", "6", "12", "10", "9", "11", "8"};

} // namespace

std::string Cp949(const std::string& utf8) { return platform::FromUtf8(utf8, 949); }

FakeSpriteNameTables::FakeSpriteNameTables() {
    jobSprite = {{0, "초보자"},        {1, "검사"},       {2, "마법사"},
                 {23, "그랜드노비스"}, {268, "summoner"}, {269, "cart_summoner"}};
    // These are copies, so a test that later changes jobSprite leaves the palette and imf words as
    // they were. Job 23 then differs between jobSprite and jobImf, which shows which table a
    // caller read.
    jobPalette = jobSprite;
    jobImf = jobSprite;
    jobImf[23] = "초보자";
    jobWeapon = {
        {0, "초보자\\초보자"}, {1, "검사\\검사"}, {268, "summoner\\summoner"}, {269, "summoner\\cart_summoner"}};
}

void FakeSpriteNameTables::Log(const char* name, int a) {
    calls.push_back(std::string(name) + " " + std::to_string(a));
}

void FakeSpriteNameTables::Log(const char* name, int a, int b) {
    calls.push_back(std::string(name) + " " + std::to_string(a) + " " + std::to_string(b));
}

// The call is logged before the range check, so a refused key still shows up in `calls`. An
// in-range key missing from the table gets the fallback, converted like a listed word.
std::string FakeSpriteNameTables::Word(const char* name, const std::map<int, std::string>& table, int key, int count,
                                       const std::string& fallback) {
    Log(name, key);
    if (key < 0 || key >= count) {
        // ADD_FAILURE marks the test failed but does not stop it, so a value still has to be
        // returned.
        ADD_FAILURE() << name << " asked for key " << key << " outside its " << count << " entries";
        return std::string();
    }
    auto found = table.find(key);
    return Cp949(found != table.end() ? found->second : fallback);
}

std::string FakeSpriteNameTables::GetJobSpriteName(int jobIndex) {
    return Word("GetJobSpriteName", jobSprite, jobIndex, kJobWordCount, "초보자");
}

std::string FakeSpriteNameTables::GetJobPaletteName(int jobIndex) {
    return Word("GetJobPaletteName", jobPalette, jobIndex, kJobWordCount, "초보자");
}

std::string FakeSpriteNameTables::GetImfJobName(int jobIndex) {
    return Word("GetImfJobName", jobImf, jobIndex, kJobWordCount, "초보자");
}

std::string FakeSpriteNameTables::GetJobWeaponName(int jobIndex) {
    return Word("GetJobWeaponName", jobWeapon, jobIndex, kJobWordCount, "초보자\\초보자");
}

std::string FakeSpriteNameTables::GetSexName(int sex) {
    return Word("GetSexName", {{0, "여"}, {1, "남"}}, sex, kSexWordCount, "");
}

std::string FakeSpriteNameTables::GetHeadName(int sex, int headStyle) {
    Log("GetHeadName", sex, headStyle);
    if (sex < 0 || sex >= kSexWordCount || headStyle < 0 || headStyle >= kHeadWordCount) {
        ADD_FAILURE() << "GetHeadName asked for sex " << sex << " style " << headStyle;
        return std::string();
    }
    // The word arrays end at style 12, so higher styles must leave before the indexing below.
    if (headStyle >= 13) {
        return std::to_string(headStyle);
    }
    return sex == 1 ? kMaleHeads[headStyle] : kFemaleHeads[headStyle];
}

std::string FakeSpriteNameTables::GetFelidHeadName(int sex, int headStyle) {
    Log("GetFelidHeadName", sex, headStyle);
    if (sex < 0 || sex >= kSexWordCount || headStyle < 0 || headStyle >= kFelidHeadWordCount) {
        ADD_FAILURE() << "GetFelidHeadName asked for sex " << sex << " style " << headStyle;
        return std::string();
    }
    // Style 0 shares the word of style 1.
    return headStyle == 0 ? "1" : std::to_string(headStyle);
}

std::string FakeSpriteNameTables::GetAccessoryName(int accessoryId) {
    // Id 0 stands for an empty word unless the map says otherwise; other unlisted ids share one
    // default.
    return Word("GetAccessoryName", accessory, accessoryId, kAccessoryWordCount, accessoryId == 0 ? "" : "_병아리모자");
}

std::string FakeSpriteNameTables::GetWeaponViewName(int realWeaponId) {
    return Word("GetWeaponViewName", weapon, realWeaponId, kWeaponWordCount, "");
}

std::string FakeSpriteNameTables::GetShieldName(int shieldKind) {
    return Word("GetShieldName", {{1, "_가드"}, {2, "_버클러"}, {3, "_쉴드"}, {4, "_미러쉴드"}}, shieldKind,
                kShieldWordCount, "");
}

bool FakeSpriteNameTables::IsJob4217To4221(int jobId) { return jobId >= 4217 && jobId <= 4221; }

// The log keeps the style as it came in, before the change. Only style 0 is replaced: job 3 gives
// 4, while jobs 0 and 7 give 1.
void FakeSpriteNameTables::ResolveDefaultHead(int& headStyle, int jobId) {
    Log("ResolveDefaultHead", headStyle, jobId);
    if (headStyle == 0) {
        headStyle = jobId >= 1 && jobId <= 6 ? jobId + 1 : 1;
    }
}

// An unlisted job is its own sprite job, so an empty map changes nothing.
int FakeSpriteNameTables::GetSpecialJobSprite(int jobId) {
    Log("GetSpecialJobSprite", jobId);
    auto found = specialJob.find(jobId);
    return found != specialJob.end() ? found->second : jobId;
}

int FakeSpriteNameTables::GetRealWeaponId(int weaponId) {
    Log("GetRealWeaponId", weaponId);
    auto found = realWeapon.find(weaponId);
    return found != realWeapon.end() ? found->second : weaponId;
}

std::string FakeSpriteNameTables::ReqWeaponNameByClassNum(int itemId) {
    Log("ReqWeaponNameByClassNum", itemId);
    auto found = weaponByItem.find(itemId);
    return found != weaponByItem.end() ? Cp949(found->second) : std::string();
}

// An unlisted item has kind 0, for which GetShieldName finds no entry and returns its empty
// fallback.
int FakeSpriteNameTables::GetShieldKind(int shieldItemId) {
    Log("GetShieldKind", shieldItemId);
    auto found = shieldKind.find(shieldItemId);
    return found != shieldKind.end() ? found->second : 0;
}

// Both numbers must match a listed pair; with the set empty, no shield is shown.
bool FakeSpriteNameTables::CanShowShield(int jobId, int value) {
    Log("CanShowShield", jobId, value);
    return shownShields.count({jobId, value}) != 0;
}

CLuaHost* FakeSpriteNameTables::GetLuaState() { return lua; }

} // namespace spritetest
