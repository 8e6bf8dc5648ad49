// What the sprite-path builder reads of the game state: the name tables that hold the
// folder and file words of character sprites, and the few queries that choose among
// them. The game state provides them once its tables are filled and installs itself
// with SetSpriteNameTables; until then no path can be built and every path is empty.
#pragma once

#include <string>

class CLuaHost;

class CSpriteNameTables {
public:
    // Entries of each table. A key outside its table is never asked for: the builder
    // gives an empty path instead.
    static constexpr int kJobWordCount = 28051;      // keyed by job index
    static constexpr int kSexWordCount = 2;          // 0 female, 1 male
    static constexpr int kHeadWordCount = 43;        // human head styles
    static constexpr int kFelidHeadWordCount = 7;    // Felid head styles
    static constexpr int kAccessoryWordCount = 3000; // accessory ids
    static constexpr int kWeaponWordCount = 105;     // real weapon ids
    static constexpr int kShieldWordCount = 5;       // shield kinds

    virtual ~CSpriteNameTables() = default;

    // Job words by job index: body and robe sprites, body palettes, .imf files, and
    // shield and weapon folders ("folder\file").
    virtual std::string GetJobSpriteName(int jobIndex) = 0;
    virtual std::string GetJobPaletteName(int jobIndex) = 0;
    virtual std::string GetImfJobName(int jobIndex) = 0;
    virtual std::string GetJobWeaponName(int jobIndex) = 0;
    virtual std::string GetSexName(int sex) = 0;
    // Head-style file words of one sex, human and Felid.
    virtual std::string GetHeadName(int sex, int headStyle) = 0;
    virtual std::string GetFelidHeadName(int sex, int headStyle) = 0;
    virtual std::string GetAccessoryName(int accessoryId) = 0;
    // The weapon word of a real weapon id (the table filled from "ReqWeaponName").
    virtual std::string GetWeaponViewName(int realWeaponId) = 0;
    virtual std::string GetShieldName(int shieldKind) = 0;

    // True for the jobs of the Felid race.
    virtual bool IsJob4217To4221(int jobId) = 0;
    // A head style of 0 becomes the job's default style.
    virtual void ResolveDefaultHead(int& headStyle, int jobId) = 0;
    // The job of the alternative sprite set; the job itself when it has none.
    virtual int GetSpecialJobSprite(int jobId) = 0;
    // The real weapon id of a weapon id; the id itself when the script cannot tell.
    virtual int GetRealWeaponId(int weaponId) = 0;
    // The weapon word of an item's view number; empty when the script cannot tell.
    virtual std::string ReqWeaponNameByClassNum(int itemId) = 0;
    // The view number of a shield item.
    virtual int GetShieldKind(int shieldItemId) = 0;
    // Whether the job shows a shield sprite for a shield item id (2001 and up) or kind.
    virtual bool CanShowShield(int jobId, int value) = 0;
    // The script host the robe names come from; null when there is none.
    virtual CLuaHost* GetLuaState() = 0;
};

// Installs the tables the path builder reads (null: none). Each call starts a new
// generation, so that paths kept per character are built again.
void SetSpriteNameTables(CSpriteNameTables* tables);
CSpriteNameTables* GetSpriteNameTables();
unsigned GetSpriteNameTablesGeneration();
