// The sprite-path builder's view of the game state's job, head, accessory, weapon and
// shield name tables. LoadDataTables installs it once the tables are filled.
#pragma once

#include "sprites/sprite_name_tables.h"

class CGameState;

// Lets sprite code ask for names through the CSpriteNameTables interface without depending on the
// game state's full definition; the forward declaration above is enough because only a reference
// is held.
class CGameStateSpriteNames : public CSpriteNameTables {
public:
    // Only binds the reference and reads nothing, so the object may be built before the tables are
    // filled.
    explicit CGameStateSpriteNames(CGameState& state) : m_state(state) {}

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

private:
    // Not owned: the game state must outlive this object, and a reference cannot be pointed at
    // another state later.
    CGameState& m_state;
};
