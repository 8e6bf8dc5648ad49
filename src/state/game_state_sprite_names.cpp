/*
 * Answers the sprite-path builder's name questions by forwarding each one to the game state.
 * Nothing is cached or changed here, so an answer reflects the state's tables at the time of the
 * call, and they must be filled first. Most calls go through the held reference, while the rules
 * that need no instance use static CGameState functions.
 */
#include "state/game_state_sprite_names.h"

#include "state/game_state.h"

// The body and robe sprites take the body word; the .imf layer files the sprite word.
std::string CGameStateSpriteNames::GetJobSpriteName(int jobIndex) { return m_state.GetJobBodyName(jobIndex); }

std::string CGameStateSpriteNames::GetJobPaletteName(int jobIndex) { return m_state.GetJobPaletteName(jobIndex); }

// The names cross over here: the state's GetJobSpriteName serves the .imf files, while this
// class's own GetJobSpriteName returns the state's body name. Swapping them would mix the two
// words.
std::string CGameStateSpriteNames::GetImfJobName(int jobIndex) { return m_state.GetJobSpriteName(jobIndex); }

std::string CGameStateSpriteNames::GetJobWeaponName(int jobIndex) { return m_state.GetJobWeaponFolder(jobIndex); }

std::string CGameStateSpriteNames::GetSexName(int sex) { return m_state.GetSexFolderName(sex); }

std::string CGameStateSpriteNames::GetHeadName(int sex, int headStyle) { return m_state.GetHeadNumber(sex, headStyle); }

std::string CGameStateSpriteNames::GetFelidHeadName(int sex, int headStyle) {
    return m_state.GetFelidHeadNumber(sex, headStyle);
}

std::string CGameStateSpriteNames::GetAccessoryName(int accessoryId) { return m_state.GetAccessoryName(accessoryId); }

std::string CGameStateSpriteNames::GetWeaponViewName(int realWeaponId) {
    return m_state.GetWeaponViewName(realWeaponId);
}

std::string CGameStateSpriteNames::GetShieldName(int shieldKind) { return m_state.GetShieldSuffix(shieldKind); }

bool CGameStateSpriteNames::IsJob4217To4221(int jobId) { return CGameState::IsJob4217To4221(jobId); }

// The head style is passed by reference, so the state's rule can replace the caller's value.
void CGameStateSpriteNames::ResolveDefaultHead(int& headStyle, int jobId) {
    CGameState::ResolveDefaultHead(headStyle, jobId);
}

int CGameStateSpriteNames::GetSpecialJobSprite(int jobId) { return CGameState::GetSpecialJobSprite(jobId); }

int CGameStateSpriteNames::GetRealWeaponId(int weaponId) { return m_state.GetRealWeaponId(weaponId); }

std::string CGameStateSpriteNames::ReqWeaponNameByClassNum(int itemId) {
    return m_state.ReqWeaponNameByClassNum(itemId);
}

int CGameStateSpriteNames::GetShieldKind(int shieldItemId) { return CGameState::GetItemClass(shieldItemId); }

bool CGameStateSpriteNames::CanShowShield(int jobId, int value) {
    return CGameState::IsShieldShownForJob(jobId, value);
}

// Hands out the state's own pointer, which can be null, so callers must check it.
CLuaHost* CGameStateSpriteNames::GetLuaState() { return m_state.m_luaState; }
