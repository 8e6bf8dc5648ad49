// The sprite-path builder: turns the numbers that describe a character (job, sex, head
// style, palette, costume, accessory, robe, shield and weapon ids) into the relative file
// names of its sprite, action, palette and .imf resources. It holds nothing the paths
// depend on: the words come from the game state's name tables (CSpriteNameTables).
//
// Every builder returns a new string in the service code page; an empty string means
// there is nothing to draw for that layer. Ids outside the name tables, and an extension
// index other than 0 ("act") or 1 ("spr"), give an empty path.
#pragma once

#include <optional>
#include <string>

class CSpriteNameTables;

class CUIResourceMgr {
public:
    CUIResourceMgr();
    virtual ~CUIResourceMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CUIResourceMgr* GetInstance();

    bool IsOk() const { return m_ok; }

    // Headgear: empty for accessory 0 and for a word the tables leave empty. Accessory
    // 185 follows the hair and needs a head style of 0 to 27.
    std::string GetAccessoryPath(int ext, int job, int sex, int headStyle, int accessoryId) const;

    // Body palette; a palette below 2 without costume becomes 1 for jobs 4001 to 4007
    // and 0 for every other job. The last argument of some callers is not used.
    std::string GetBodyPalettePath(int job, int sex, int palette, int costume, int unused = 0) const;
    // Body of the word at jobIndex as given, in the race folder of raceJob.
    std::string GetBodyPath(int ext, int raceJob, int jobIndex, int sex, int costume) const;
    // Body of a job id.
    std::string GetBodyPath2(int ext, int job, int sex, int costume, int unused = 0) const;

    // Head; a style the race has no head for is corrected in the caller's variable.
    std::string GetHeadPath(int ext, int job, int sex, int& headStyle) const;
    std::string GetHeadPalettePath(int headStyle, int job, int sex, int palette) const;

    // The .imf file of a job and sex; the head style some callers pass is not used.
    std::string GetImfPath(int job, int sex) const;
    std::string GetImfPath(int job, int sex, int headStyle) const;

    // Robe; empty for robe ids of 0 or less and robes the scripts do not name. The
    // sprite file may be one shared by every job and sex.
    std::string GetRobePath(int ext, int job, int sex, int robeId, bool alternative = false) const;
    std::string& GetRobePath(std::string& out, int ext, int job, int sex, int robeId, bool alternative = false) const;
    // The robe's sprite name from the script function "ReqRobSprName"; empty on failure.
    std::string QueryRobeSprName(int robeId) const;

    // Shield; empty when the job cannot show it or its file does not exist.
    std::string GetShieldPath(int ext, int job, int sex, int shieldItemId) const;

    // Weapon glow layer (glow 0 "_검광", 1 "_발광") and the weapon itself. A display item
    // id of -1 takes the weapon word of the weapon id; any other the item's.
    std::string GetWeaponPath(int ext, int job, int sex, int weaponId, int displayItemId, int glow) const;
    std::string& GetWeaponPath(std::string& out, int ext, int job, int sex, int weaponId, int displayItemId,
                               int glow) const;
    std::string GetWeaponPath2(int ext, int job, int sex, int weaponId, int displayItemId) const;
    std::string& GetWeaponPath2(std::string& out, int ext, int job, int sex, int weaponId, int displayItemId) const;

private:
    // Words of the name tables; none when the key is outside its table.
    static std::optional<std::string> GetJobName(CSpriteNameTables& tables, int jobIndex);
    static std::optional<std::string> GetSexName(CSpriteNameTables& tables, int sex);
    static std::optional<std::string> GetAccessoryName(CSpriteNameTables& tables, int accessoryId);
    static std::optional<std::string> GetWeaponName(CSpriteNameTables& tables, int realWeaponId);
    static std::optional<std::string> GetShieldName(CSpriteNameTables& tables, int shieldKind);
    static std::optional<std::string> GetImfJobName(CSpriteNameTables& tables, int jobIndex);

    std::string& BuildWeaponPath(std::string& out, int ext, int job, int sex, int weaponId, int displayItemId,
                                 const char* glowSuffix, bool raceOfDisplayItem) const;

    bool m_ok = false;
};
