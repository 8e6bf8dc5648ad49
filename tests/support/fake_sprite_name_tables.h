// A recording stand-in for the game state's sprite-name tables: the words of the tables
// (code page 949) with the samples of the game data, settable per key, and a log of every
// call. A key outside its table fails the running test, as the real tables do not check.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sprites/sprite_name_tables.h"

namespace spritetest {

// A UTF-8 text as code-page-949 bytes.
std::string Cp949(const std::string& utf8);

class FakeSpriteNameTables : public CSpriteNameTables {
public:
    FakeSpriteNameTables();

    std::string GetJobSpriteName(int jobIndex) override;
    std::string GetJobPaletteName(int jobIndex) override;
    std::string GetImfJobName(int jobIndex) override;
    std::string GetJobWeaponName(int jobIndex) override;
    std::string GetSexName(int sex) override;
    std::string GetHeadName(int sex, int headStyle) override;
    std::string GetFelidHeadName(int sex, int headStyle) override;
    std::string GetAccessoryName(int accessoryId) override;
    std::string GetWeaponViewName(int realWeaponId) override;
    std::string GetShieldName(int shieldKind) override;
    bool IsJob4217To4221(int jobId) override;
    void ResolveDefaultHead(int& headStyle, int jobId) override;
    int GetSpecialJobSprite(int jobId) override;
    int GetRealWeaponId(int weaponId) override;
    std::string ReqWeaponNameByClassNum(int itemId) override;
    int GetShieldKind(int shieldItemId) override;
    bool CanShowShield(int jobId, int value) override;
    CLuaHost* GetLuaState() override;

    // Entries different from the tables' defaults, keyed as the accessors are (UTF-8 words).
    std::map<int, std::string> jobSprite, jobPalette, jobImf, jobWeapon, accessory, weapon;
    std::map<int, int> specialJob, realWeapon, shieldKind;
    std::map<int, std::string> weaponByItem;
    std::set<std::pair<int, int>> shownShields; // (job, value) pairs CanShowShield accepts
    CLuaHost* lua = nullptr;

    // "Name key" or "Name key1 key2" per call, in order.
    std::vector<std::string> calls;

private:
    std::string Word(const char* name, const std::map<int, std::string>& table, int key, int count,
                     const std::string& fallback);
    void Log(const char* name, int a);
    void Log(const char* name, int a, int b);
};

} // namespace spritetest
