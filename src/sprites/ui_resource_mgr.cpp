/*
 * Builds the file names of character sprites, palettes and .imf files from numeric look values. A
 * path method checks its numbers, fetches words from the installed CSpriteNameTables and puts them
 * into a format string. When the tables are missing or a needed value cannot be used, the result
 * is an empty string, which callers must treat as no file. Robe and shield paths also ask CResMgr
 * whether a file exists, to choose between candidates; the other methods name a file without
 * looking for it.
 */
#include "sprites/ui_resource_mgr.h"

#include "foundation/lua_host.h"
#include "foundation/res_mgr.h"
#include "foundation/singleton_instance.h"
#include "foundation/text_utils.h"
#include "sprites/sprite_name_tables.h"

namespace {

CUIResourceMgr* g_instance = nullptr;

using Tables = CSpriteNameTables;

// Indexed by the ext argument of the path methods: 0 gives act, 1 gives spr.
const char* const kExtensions[] = {"act", "spr"};
constexpr int kExtensionCount = 2;

constexpr const char* kHumanFolder = "\xC0\xCE\xB0\xA3\xC1\xB7";         // 인간족
constexpr const char* kFelidFolder = "\xC6\xE7\xB8\xAE\xB5\xE5\xC1\xB7"; // 펠리드족

const char* const kGlowSuffixes[] = {
    "_\xB0\xCB\xB1\xA4", // _검광
    "_\xB9\xDF\xB1\xA4", // _발광
};
constexpr int kGlowCount = 2;

// The accessory that follows the hair, and the product word of its files.
constexpr int kHairAccessory = 185;
// The highest head style that gets this accessory, itself included: styles 0 to 27 pass.
constexpr int kHairAccessoryMaxStyle = 27;
constexpr const char* kHairAccessoryWord = "\xB0\xA1\xB9\xDF"; // 가발

// race, sex, job, sex, extension
constexpr const char* kBodyFormat = "%s\\\xB8\xF6\xC5\xEB\\%s\\%s_%s.%s"; // %s\몸통\%s\%s_%s.%s
// race, sex, costume, job, sex, costume, extension
constexpr const char* kCostumeBodyFormat =
    "%s\\\xB8\xF6\xC5\xEB\\%s\\costume_%d\\%s_%s_%d.%s"; // %s\몸통\%s\costume_%d\%s_%s_%d.%s
// job, sex, palette
constexpr const char* kBodyPaletteFormat = "\xB8\xF6\\%s_%s_%d.pal"; // 몸\%s_%s_%d.pal
// costume, job, sex, palette, costume
constexpr const char* kCostumeBodyPaletteFormat = "\xB8\xF6\\costume_%d\\%s_%s_%d_%d.pal"; // 몸\costume_%d\...
// race, sex, head, sex, extension
constexpr const char* kHeadFormat = "%s\\\xB8\xD3\xB8\xAE\xC5\xEB\\%s\\%s_%s.%s"; // %s\머리통\%s\%s_%s.%s
// race, head, sex, palette
constexpr const char* kFelidHeadPaletteFormat =
    "%s\\\xB8\xD3\xB8\xAE\\\xB8\xD3\xB8\xAE%s_%s_%d.pal"; // %s\머리\머리%s_%s_%d.pal
// head, sex, palette
constexpr const char* kHeadPaletteFormat = "\xB8\xD3\xB8\xAE\\\xB8\xD3\xB8\xAE%s_%s_%d.pal"; // 머리\머리%s_%s_%d.pal
// robe, robe, extension
constexpr const char* kSharedRobeFormat = "sprite\\\xB7\xCE\xBA\xEA\\%s\\%s.%s"; // sprite\로브\%s\%s.%s
// robe, sex, job, sex, extension
constexpr const char* kRobeFormat = "sprite\\\xB7\xCE\xBA\xEA\\%s\\%s\\%s_%s.%s"; // sprite\로브\%s\%s\%s_%s.%s
// job, sex, shield item, extension
constexpr const char* kItemShieldFormat = "\xB9\xE6\xC6\xD0\\%s_%s_%d_\xB9\xE6\xC6\xD0.%s"; // 방패\%s_%s_%d_방패.%s
// job, sex, shield word, extension
constexpr const char* kShieldFormat = "\xB9\xE6\xC6\xD0\\%s_%s%s.%s"; // 방패\%s_%s%s.%s
// sex, sex, accessory, extension
constexpr const char* kAccessoryFormat = "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE\\%s\\%s%s.%s"; // 악세사리\%s\%s%s.%s
// race, job, sex, weapon, glow, extension
constexpr const char* kWeaponGlowFormat = "%s\\%s_%s%s%s.%s";
// race, job, sex, weapon, extension
constexpr const char* kWeaponFormat = "%s\\%s_%s%s.%s";

// Ids above this are lowered by it before a table is indexed: 4001 becomes 51 and 4218 becomes
// 268, while 3950 and below stay as they are. With 28051 job entries, 32000 is the highest id that
// still fits (32000 - 3950 = 28050).
constexpr int kJobIndexBase = 3950;

// Zero is included and count is not: with a count of 43, 42 passes while 43 and -1 do not.
bool InRange(int value, int count) { return value >= 0 && value < count; }

// Job ids above 3950 share the tables' lower entries.
int JobIndexOf(int job) { return job > kJobIndexBase ? job - kJobIndexBase : job; }

const char* ExtensionWord(int ext) { return InRange(ext, kExtensionCount) ? kExtensions[ext] : nullptr; }

// The race question takes a job id rather than a lowered table index, which is why GetBodyPath2
// adds 3950 back before asking.
const char* RaceFolder(Tables& tables, int job) { return tables.IsJob4217To4221(job) ? kFelidFolder : kHumanFolder; }

// The installed tables and the extension word, or false (the path is then empty).
bool Prepare(int ext, Tables*& tables, const char*& extension) {
    // Both outputs are written even on failure, and either may then be null, so they can be used
    // only after a true result.
    tables = GetSpriteNameTables();
    extension = ExtensionWord(ext);
    return tables != nullptr && extension != nullptr;
}

} // namespace

CUIResourceMgr::CUIResourceMgr() : m_ok(true) {}

CUIResourceMgr::~CUIResourceMgr() = default;

bool CUIResourceMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CUIResourceMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

// Null until CreateInstance has made the object; CRobePathCache tests for this.
CUIResourceMgr* CUIResourceMgr::GetInstance() { return g_instance; }

// This and the word getters after it keep out-of-range numbers away from the tables. No value
// means the number was refused, whereas an empty string is the table's own answer.
std::optional<std::string> CUIResourceMgr::GetJobName(CSpriteNameTables& tables, int jobIndex) {
    if (!InRange(jobIndex, Tables::kJobWordCount)) {
        return std::nullopt;
    }
    return tables.GetJobSpriteName(jobIndex);
}

std::optional<std::string> CUIResourceMgr::GetSexName(CSpriteNameTables& tables, int sex) {
    if (!InRange(sex, Tables::kSexWordCount)) {
        return std::nullopt;
    }
    return tables.GetSexName(sex);
}

std::optional<std::string> CUIResourceMgr::GetAccessoryName(CSpriteNameTables& tables, int accessoryId) {
    if (!InRange(accessoryId, Tables::kAccessoryWordCount)) {
        return std::nullopt;
    }
    return tables.GetAccessoryName(accessoryId);
}

std::optional<std::string> CUIResourceMgr::GetWeaponName(CSpriteNameTables& tables, int realWeaponId) {
    if (!InRange(realWeaponId, Tables::kWeaponWordCount)) {
        return std::nullopt;
    }
    return tables.GetWeaponViewName(realWeaponId);
}

std::optional<std::string> CUIResourceMgr::GetShieldName(CSpriteNameTables& tables, int shieldKind) {
    if (!InRange(shieldKind, Tables::kShieldWordCount)) {
        return std::nullopt;
    }
    return tables.GetShieldName(shieldKind);
}

std::optional<std::string> CUIResourceMgr::GetImfJobName(CSpriteNameTables& tables, int jobIndex) {
    if (!InRange(jobIndex, Tables::kJobWordCount)) {
        return std::nullopt;
    }
    return tables.GetImfJobName(jobIndex);
}

std::string CUIResourceMgr::GetAccessoryPath(int ext, int, int sex, int headStyle, int accessoryId) const {
    std::string path;
    // Accessory 0 gives no path. Accessory 185 takes part of its file name from the head word and
    // needs a head style of 0 to 27; style 28 gives an empty path.
    if (accessoryId == 0 || (accessoryId == kHairAccessory && !InRange(headStyle, kHairAccessoryMaxStyle + 1))) {
        return path;
    }
    Tables* tables = nullptr;
    const char* extension = nullptr;
    if (!Prepare(ext, tables, extension)) {
        return path;
    }
    const std::optional<std::string> sexWord = GetSexName(*tables, sex);
    std::optional<std::string> word = GetAccessoryName(*tables, accessoryId);
    // An empty accessory word ends here too, since it would leave a file name made of the sex word
    // alone. Accessory 185 also needs a table word, although the next step replaces it.
    if (!sexWord || !word || word->empty()) {
        return path;
    }
    if (accessoryId == kHairAccessory) {
        // Sex and head style have both been range-checked by now, so the head table can be asked
        // directly.
        word = std::string("_") + kHairAccessoryWord + tables->GetHeadName(sex, headStyle);
    }
    return FormatString(path, kAccessoryFormat, sexWord->c_str(), sexWord->c_str(), word->c_str(), extension);
}

std::string CUIResourceMgr::GetBodyPalettePath(int job, int sex, int palette, int costume, int) const {
    std::string path;
    Tables* tables = GetSpriteNameTables();
    if (tables == nullptr) {
        return path;
    }
    // Without a costume, a palette below 2 is replaced by one that depends on the job: 4001 to
    // 4007 get 1, others get 0. Job 4003 with palette 0 ends up with 1, and job 7 with palette 1
    // ends up with 0. Palettes from 2 up, and those of a costume, stay as passed.
    if (palette < 2 && costume == 0) {
        palette = job >= 4001 && job <= 4007 ? 1 : 0;
    }
    const int jobIndex = JobIndexOf(job);
    if (!InRange(jobIndex, Tables::kJobWordCount)) {
        return path;
    }
    const std::string jobWord = tables->GetJobPaletteName(jobIndex);
    const std::optional<std::string> sexWord = GetSexName(*tables, sex);
    if (!sexWord) {
        return path;
    }
    if (costume > 0) {
        return FormatString(path, kCostumeBodyPaletteFormat, costume, jobWord.c_str(), sexWord->c_str(), palette,
                            costume);
    }
    return FormatString(path, kBodyPaletteFormat, jobWord.c_str(), sexWord->c_str(), palette);
}

// Race and body word come from separate arguments: raceJob is a job id used for the race folder,
// jobIndex an already lowered table index.
std::string CUIResourceMgr::GetBodyPath(int ext, int raceJob, int jobIndex, int sex, int costume) const {
    std::string path;
    Tables* tables = nullptr;
    const char* extension = nullptr;
    if (!Prepare(ext, tables, extension)) {
        return path;
    }
    const std::optional<std::string> jobWord = GetJobName(*tables, jobIndex);
    const std::optional<std::string> sexWord = GetSexName(*tables, sex);
    if (!jobWord || !sexWord) {
        return path;
    }
    const char* race = RaceFolder(*tables, raceJob);
    // The costume number goes in twice, as folder and as file ending: costume 2 gives the folder
    // costume_2 and a name ending in _2. Zero and negative numbers take the plain format.
    if (costume > 0) {
        return FormatString(path, kCostumeBodyFormat, race, sexWord->c_str(), costume, jobWord->c_str(),
                            sexWord->c_str(), costume, extension);
    }
    return FormatString(path, kBodyFormat, race, sexWord->c_str(), jobWord->c_str(), sexWord->c_str(), extension);
}

std::string CUIResourceMgr::GetBodyPath2(int ext, int job, int sex, int costume, int) const {
    // Job 4218 becomes index 268 and is lifted back to 4218 for the race; job 7 keeps index 7 and
    // the race is asked of 3957.
    const int jobIndex = JobIndexOf(job);
    // The race of the index lifted back above 3950: for job ids above it, the id itself.
    return GetBodyPath(ext, jobIndex + kJobIndexBase, jobIndex, sex, costume);
}

// headStyle is passed by reference and corrected in place, so the caller sees the style that was
// really used. A bad human style is replaced here, whereas GetHeadPalettePath gives an empty path
// for it.
std::string CUIResourceMgr::GetHeadPath(int ext, int job, int sex, int& headStyle) const {
    std::string path;
    Tables* tables = nullptr;
    const char* extension = nullptr;
    if (!Prepare(ext, tables, extension)) {
        return path;
    }
    // Folds every value other than 0 to 1, so the sex table can be asked below without a range
    // check.
    if (sex != 0) {
        sex = 1;
    }
    std::string headWord;
    if (tables->IsJob4217To4221(job)) {
        // Felid styles run from 1 to 6; 0, 7 and -1 all become 6.
        if (headStyle < 1 || headStyle > 6) {
            headStyle = 6;
        }
        headWord = tables->GetFelidHeadName(sex, headStyle);
    } else {
        // Style 0 is valid for humans and stays 0; 43 or -1 becomes 13.
        if (!InRange(headStyle, Tables::kHeadWordCount)) {
            headStyle = 13;
        }
        headWord = tables->GetHeadName(sex, headStyle);
    }
    const std::string sexWord = tables->GetSexName(sex);
    return FormatString(path, kHeadFormat, RaceFolder(*tables, job), sexWord.c_str(), headWord.c_str(), sexWord.c_str(),
                        extension);
}

std::string CUIResourceMgr::GetHeadPalettePath(int headStyle, int job, int sex, int palette) const {
    std::string path;
    Tables* tables = GetSpriteNameTables();
    if (tables == nullptr) {
        return path;
    }
    const std::optional<std::string> sexWord = GetSexName(*tables, sex);
    if (!sexWord) {
        return path;
    }
    if (tables->IsJob4217To4221(job)) {
        if (headStyle < 1 || headStyle > 6) {
            headStyle = 6;
        }
        const std::string headWord = tables->GetFelidHeadName(sex, headStyle);
        return FormatString(path, kFelidHeadPaletteFormat, kFelidFolder, headWord.c_str(), sexWord->c_str(), palette);
    }
    // Must run before the range check, because it may replace the style and the table is asked for
    // the new one.
    tables->ResolveDefaultHead(headStyle, job);
    if (!InRange(headStyle, Tables::kHeadWordCount)) {
        return path; // no head of that style
    }
    const std::string headWord = tables->GetHeadName(sex, headStyle);
    return FormatString(path, kHeadPaletteFormat, headWord.c_str(), sexWord->c_str(), palette);
}

std::string CUIResourceMgr::GetImfPath(int job, int sex) const {
    std::string path;
    Tables* tables = GetSpriteNameTables();
    if (tables == nullptr) {
        return path;
    }
    const std::optional<std::string> jobWord = GetImfJobName(*tables, JobIndexOf(job));
    const std::optional<std::string> sexWord = GetSexName(*tables, sex);
    if (!jobWord || !sexWord) {
        return path;
    }
    return FormatString(path, "%s_%s.imf", jobWord->c_str(), sexWord->c_str());
}

std::string CUIResourceMgr::GetImfPath(int job, int sex, int) const { return GetImfPath(job, sex); }

std::string CUIResourceMgr::GetRobePath(int ext, int job, int sex, int robeId, bool alternative) const {
    std::string path;
    return GetRobePath(path, ext, job, sex, robeId, alternative);
}

// Writes into the caller's string and returns that same string, which lets CRobePathCache reuse
// one buffer. Clearing it first means an early return leaves an empty path, not the one from the
// last call.
std::string& CUIResourceMgr::GetRobePath(std::string& out, int ext, int job, int sex, int robeId,
                                         bool alternative) const {
    out.clear();
    Tables* tables = nullptr;
    const char* extension = nullptr;
    if (robeId <= 0 || !Prepare(ext, tables, extension)) {
        return out;
    }
    // The swap has to come before the job word is read; the new id is then lowered like any other.
    if (alternative) {
        job = tables->GetSpecialJobSprite(job);
    }
    const std::optional<std::string> jobWord = GetJobName(*tables, JobIndexOf(job));
    const std::optional<std::string> sexWord = GetSexName(*tables, sex);
    if (!jobWord || !sexWord) {
        return out;
    }
    // Asked after the job and sex checks, so a look that fails them never costs a script call.
    const std::string robeName = QueryRobeSprName(robeId);
    if (robeName.empty()) {
        return out;
    }
    // Only spr files have a shared form, and it wins if the file exists. Otherwise the string is
    // formatted again with job and sex, and that second path is returned without looking for the
    // file.
    if (ext == 1) {
        // A robe may have one sprite file for every job and sex.
        FormatString(out, kSharedRobeFormat, robeName.c_str(), robeName.c_str(), "spr");
        if (CResMgr::GetInstance().IsExist(out)) {
            return out;
        }
    }
    return FormatString(out, kRobeFormat, robeName.c_str(), sexWord->c_str(), jobWord->c_str(), sexWord->c_str(),
                        extension);
}

// Missing tables, a missing script host and a failed call all give an empty name, which
// GetRobePath turns into an empty path.
std::string CUIResourceMgr::QueryRobeSprName(int robeId) const {
    std::string name;
    Tables* tables = GetSpriteNameTables();
    CLuaHost* lua = tables != nullptr ? tables->GetLuaState() : nullptr;
    if (lua == nullptr || !lua->CallFunction("ReqRobSprName", "d>s", robeId, &name)) {
        return std::string();
    }
    return name;
}

// Tries a file made for the exact item first and the general file of its kind second. Unlike body
// and weapon paths, the result is empty when neither file exists.
std::string CUIResourceMgr::GetShieldPath(int ext, int job, int sex, int shieldItemId) const {
    std::string path;
    Tables* tables = nullptr;
    const char* extension = nullptr;
    if (!Prepare(ext, tables, extension)) {
        return path;
    }
    const int jobIndex = JobIndexOf(job);
    const std::optional<std::string> sexWord = GetSexName(*tables, sex);
    if (!InRange(jobIndex, Tables::kJobWordCount) || !sexWord) {
        return path;
    }
    const std::string jobWord = tables->GetJobWeaponName(jobIndex);
    const int kind = tables->GetShieldKind(shieldItemId);
    // Numbers below 5 skip the item file and go straight to the kind. CanShowShield is asked about
    // the item here and separately about the kind below.
    if (shieldItemId >= 5 && tables->CanShowShield(job, shieldItemId)) {
        FormatString(path, kItemShieldFormat, jobWord.c_str(), sexWord->c_str(), shieldItemId, extension);
        if (CResMgr::GetInstance().IsExist(path)) {
            return path;
        }
    }
    // An item path whose file was not found must not be handed out by the exits that follow.
    path.clear();
    const std::optional<std::string> shieldWord = GetShieldName(*tables, kind);
    if (!shieldWord || !tables->CanShowShield(job, kind)) {
        return path;
    }
    FormatString(path, kShieldFormat, jobWord.c_str(), sexWord->c_str(), shieldWord->c_str(), extension);
    if (!CResMgr::GetInstance().IsExist(path)) {
        path.clear();
    }
    return path;
}

std::string CUIResourceMgr::GetWeaponPath(int ext, int job, int sex, int weaponId, int displayItemId, int glow) const {
    std::string path;
    return GetWeaponPath(path, ext, job, sex, weaponId, displayItemId, glow);
}

std::string& CUIResourceMgr::GetWeaponPath(std::string& out, int ext, int job, int sex, int weaponId, int displayItemId,
                                           int glow) const {
    // Checked before kGlowSuffixes is indexed; a glow other than 0 or 1 gives an empty path.
    if (!InRange(glow, kGlowCount)) {
        out.clear();
        return out;
    }
    return BuildWeaponPath(out, ext, job, sex, weaponId, displayItemId, kGlowSuffixes[glow], false);
}

std::string CUIResourceMgr::GetWeaponPath2(int ext, int job, int sex, int weaponId, int displayItemId) const {
    std::string path;
    return GetWeaponPath2(path, ext, job, sex, weaponId, displayItemId);
}

std::string& CUIResourceMgr::GetWeaponPath2(std::string& out, int ext, int job, int sex, int weaponId,
                                            int displayItemId) const {
    return BuildWeaponPath(out, ext, job, sex, weaponId, displayItemId, nullptr, displayItemId != -1);
}

std::string& CUIResourceMgr::BuildWeaponPath(std::string& out, int ext, int job, int sex, int weaponId,
                                             int displayItemId, const char* glowSuffix, bool raceOfDisplayItem) const {
    out.clear();
    Tables* tables = nullptr;
    const char* extension = nullptr;
    if (!Prepare(ext, tables, extension)) {
        return out;
    }
    // The job value indexes the folder table as passed.
    const std::optional<std::string> sexWord = GetSexName(*tables, sex);
    // No JobIndexOf step is made, so 4001 reads entry 4001 and not 51.
    if (!InRange(job, Tables::kJobWordCount) || !sexWord) {
        return out;
    }
    const std::string jobWord = tables->GetJobWeaponName(job);
    std::optional<std::string> weaponWord;
    // -1 stands for no display item: the weapon id is turned into a real id, and a real id outside
    // 0 to 104 gives no word. With another number the weapon id is not used.
    if (displayItemId == -1) {
        weaponWord = GetWeaponName(*tables, tables->GetRealWeaponId(weaponId));
    } else {
        weaponWord = tables->ReqWeaponNameByClassNum(displayItemId);
    }
    // Catches only a refused real id; the display-item branch always sets a value, even if the
    // word is empty.
    if (!weaponWord) {
        return out;
    }
    // With the flag set, index 268 asks for the race of 4218; without it the question is asked of
    // 268 itself.
    const char* race = RaceFolder(*tables, raceOfDisplayItem ? job + kJobIndexBase : job);
    if (glowSuffix != nullptr) {
        return FormatString(out, kWeaponGlowFormat, race, jobWord.c_str(), sexWord->c_str(), weaponWord->c_str(),
                            glowSuffix, extension);
    }
    return FormatString(out, kWeaponFormat, race, jobWord.c_str(), sexWord->c_str(), weaponWord->c_str(), extension);
}
