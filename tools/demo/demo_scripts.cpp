/*
 * Writes the demo's Lua scripts and item tables as text and hands them over as pairs of path and
 * content. AddScripts appends the scripts, some as fixed text and some from the builders above it,
 * which turn the demo's actors, skills and hot keys into Lua tables followed by the functions that
 * query them. AddItemTables and ItemInfoScript do the same for the item list, but the latter
 * returns its text for the caller to place. No Lua runs here: calls in the scripts such as
 * c_AddSkillList or AddItem have to be supplied by the program that loads them. Nothing is kept
 * between calls, so each call builds its text anew from the shared tables.
 */
#include "demo/demo_scripts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "demo/demo_catalog.h"
#include "demo/demo_sprites.h"
#include "demo/demo_world.h"
#include "demo/demo_world_tables.h"

namespace demo {

namespace {

// A std::string, so that kFolder + "..." joins text instead of adding pointers. It is built during
// static initialisation, so AddScripts must not be called from another file's static initialiser.
const std::string kFolder = "LuaFiles514\\Lua Files\\";

// A Lua string literal of plain text.
std::string Quoted(const std::string& text) {
    // Puts a backslash before each quote and backslash, so a name like a"b comes out as "a\"b" and
    // cannot end the literal early. Line breaks pass through unchanged, and a Lua literal of this
    // kind cannot hold a raw one, so the text has to be a single line.
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// One line of each demo item's description.
const char* ItemDescription(std::uint16_t id) {
    // An item added to the catalogue without a case here still gets the default line, so the
    // result is never null and Quoted can take it directly.
    switch (id) {
    case 501: return "A red draught that heals a few wounds.";
    case 502: return "A golden draught that heals more wounds.";
    case 512: return "A crisp apple from the orchard; heals a little.";
    case 909: return "A clear drop a Slimeling left behind.";
    case 914: return "A tuft of a Burrower's fur.";
    case 1201: return "A short knife for close work.";
    case 2301: return "A plain shirt of linen.";
    case 2101: return "A light shield of pine boards.";
    case 5055: return "A wide hat of woven straw.";
    case 7033: return "A flower picked on the meadow.";
    default: return "An item of the demo.";
    }
}

// The route guide's tables of the demo map: the map, its characters and its monsters
// (a monster's job word carries its count in the high half), no links, and the query
// functions the guide reads them with.
std::string NavigationScript() {
    std::string npcs;
    std::string mobs;
    std::vector<std::int16_t> kinds;
    // One counter numbers characters and monsters alike, in the order the actors stand in the
    // world tables: a character, a new monster kind and another character get 1, 2 and 3.
    // Reordering the actors therefore changes the ids.
    int id = 1;
    for (const DemoActorRow& actor : GetDemoWorldTables().actors) {
        // These two roles get no entry and use up no id.
        if (actor.role == DemoActorRole::Player || actor.role == DemoActorRole::Pedlar) {
            continue;
        }
        if (actor.role != DemoActorRole::Monster) {
            // Characters are listed one by one with their own cell. The fields are positional,
            // because the script's row function unpacks them as plain return values, so their
            // order is part of the interface. Each entry ends in a comma, the last one too, which
            // a Lua table allows.
            npcs += "{'velmora', " + std::to_string(id++) + ", 101, " + std::to_string(actor.job) + ", " +
                    Quoted(actor.name) + ", '', " + std::to_string(actor.x) + ", " + std::to_string(actor.y) + "},";
            continue;
        }
        // Monsters are listed once per job, not once per actor: the first of a job writes the
        // entry, with its own name, and the later ones stop here.
        if (std::find(kinds.begin(), kinds.end(), actor.job) != kinds.end()) {
            continue;
        }
        kinds.push_back(actor.job);
        // A second pass over all actors is needed because the entry is written at the first
        // monster of the job, before the others have been reached.
        int count = 0;
        for (const DemoActorRow& other : GetDemoWorldTables().actors) {
            count += other.role == DemoActorRole::Monster && other.job == actor.job ? 1 : 0;
        }
        // The sum is left for Lua to work out: three monsters of job 1002 are written as 1002 +
        // 65536 * 3, which is 197610. The position stays 0, 0 since the entry stands for all
        // monsters of the job and not for one cell.
        mobs += "{'velmora', " + std::to_string(id++) + ", 300, " + std::to_string(actor.job) + " + 65536 * " +
                std::to_string(count) + ", " + Quoted(actor.name) + ", '', 0, 0},";
    }
    // The query functions count from 1, as Lua tables do. row hands back the fields of an entry as
    // separate values, eight for a character, and a single nil past the end. It uses the global
    // unpack of Lua 5.1, which later Lua versions moved to table.unpack. The link, pick, distance
    // and scroll queries ignore their arguments and give fixed answers.
    return "maps = {{'velmora', 'Velmora', 5001, 80, 80}}\n"
           "npcs = {" +
           npcs + "}\nmobs = {" + mobs +
           "}\n"
           "local function row(t, i) local r = t[i] if r == nil then return nil end return unpack(r) end\n"
           "function queryNavi_MapInfo(i) return row(maps, i) end\n"
           "function queryNavi_NpcInfo(i) return row(npcs, i) end\n"
           "function queryNavi_MobInfo(i) return row(mobs, i) end\n"
           "function queryNavi_LinkInfo(i) return nil end\n"
           "function queryNavi_PickNpc(i) return nil end\n"
           "function queryNavi_Distance_Map(k) return nil, 0 end\n"
           "function queryNavi_NpcDistance_Map(k) return nil, 0 end\n"
           "function queryNavi_Scroll(t) return 'NULL', 0, 0, 'NULL', 0, 0 end\n"
           "function queryNavi_Scroll_Pass(t, q) return 0, 0 end\n";
}

// The skills: id words, names, no level to choose, a cost per level.
std::string SkillScript() {
    // Builds the skill table first, then the lookup functions over it, then the tree. The table
    // and the tree both come from kDemoSkills, so a skill added there appears in both without a
    // change here.
    std::string script = "DemoSkills = {\n";
    for (const DemoSkillKind& skill : kDemoSkills) {
        // The first skill costs nothing; the others a few points more each level.
        const int cost = skill.id == kDemoSkills[0].id ? 0 : skill.id == 5 ? 8 : 13;
        // The number written is the cost at level 1; GetLevelUseSpAmount adds 2 for each level
        // above it, so a base of 13 costs 13 at level 1 and 17 at level 3.
        script += "  [" + std::to_string(skill.id) + "] = { idName = " + Quoted(SkillIdName(skill)) +
                  ", name = " + Quoted(skill.name) + ", sp = " + std::to_string(cost) + " },\n";
    }
    // This skill is not part of the kDemoSkills loops, so it is written by hand: it has a name and
    // a cost for the lookups but no cell in the tree.
    script += "  [" + std::to_string(kDemoGroundTextSkill.id) +
              "] = { idName = " + Quoted(SkillIdName(kDemoGroundTextSkill)) +
              ", name = " + Quoted(kDemoGroundTextSkill.name) + ", sp = 15 },\n";
    // The name lookups answer an unknown skill id with an empty string and the cost lookup with 0,
    // so a caller gets a value of the expected type instead of nil.
    script += "}\n"
              "function GetSkillIdName(skillId)\n"
              "  local skill = DemoSkills[skillId]\n"
              "  if skill == nil then return '' end\n"
              "  return skill.idName\n"
              "end\n"
              "function GetSkillName(skillId)\n"
              "  local skill = DemoSkills[skillId]\n"
              "  if skill == nil then return '' end\n"
              "  return skill.name\n"
              "end\n"
              "function IsLevelUseSkill(skillId)\n"
              "  return false\n"
              "end\n"
              "function GetLevelUseSpAmount(skillId, level)\n"
              "  local skill = DemoSkills[skillId]\n"
              "  if skill == nil then return 0 end\n"
              "  return skill.sp + (level - 1) * 2\n"
              "end\n"
              "function GetSkillAttackRange(skillId, level, maxLevel)\n"
              "  return 0, 0\n"
              "end\n";
    // The skill tree: one job whose skills stand in a row; each needs the one before at 1.
    script += "function GetInheritJob(job)\n"
              "  return 1\n"
              "end\n"
              "function InitSkillTreeView(job, more)\n";
    // Cells are handed out from 0 in table order, one for each skill, which puts the skills side
    // by side.
    int cell = 0;
    const DemoSkillKind* previous = nullptr;
    for (const DemoSkillKind& skill : kDemoSkills) {
        script += "  c_AddSkillList(0, " + std::to_string(skill.id) + ", " + Quoted(SkillIdName(skill)) + ", " +
                  std::to_string(cell++) + ", 10, 1)\n";
        // The first skill has none before it and so no requirement; three skills make three
        // c_AddSkillList calls and two c_AddNeedSkillList calls. Each requirement is written after
        // the skill it belongs to has been added.
        if (previous != nullptr) {
            script +=
                "  c_AddNeedSkillList(" + std::to_string(skill.id) + ", " + std::to_string(previous->id) + ", 1)\n";
        }
        // Keeps the address of the table element itself. That holds into the next round only
        // because the loop takes its elements by reference; with a copy the pointer would dangle.
        previous = &skill;
    }
    script += "end\n";
    return script;
}

// The sprite words of the NPC and monster jobs, and the NPC ids by name.
std::string JobNameScript() {
    // Maps the job number to the sprite word. A job that is not listed gives nil from ReqJobName,
    // not an empty string.
    std::string script = "JobNameTable = {\n";
    for (const DemoActorKind& kind : DemoActorKinds()) {
        script += "  [" + std::to_string(kind.job) + "] = " + Quoted(ActorSpriteName(kind)) + ",\n";
    }
    script += "}\n"
              "function ReqJobName(job)\n"
              "  return JobNameTable[job]\n"
              "end\n";
    return script;
}

std::string NpcIdentityScript() {
    std::string script = "jobtbl = {\n";
    for (const DemoActorKind& kind : DemoActorKinds()) {
        // The sprite name goes in without quotes, as part of a Lua field name, so it may hold only
        // letters, digits and underscores. A space or a hyphen in it would make the whole script
        // fail to load.
        script += "  JT_" + ActorSpriteName(kind) + " = " + std::to_string(kind.job) + ",\n";
    }
    return script + "}\n";
}

// The hot keys in three lists, as the hot-key window shows them (the scripts number the lists
// from 1): the short-cut slots on F1..F9; the windows on Alt with a letter and the general
// keys; the chat macros on Alt+1..Alt+0. Each entry is {key, modifier, description,
// behaviour}; the player's changes stand in UserHotKeys, which the user key file refills.
std::string HotKeyScript() {
    // Lists count from 1 but their entries from 0, and GetOriginalHotKeyListSize counts up to the
    // first gap, so entries must stay gapless. Slot 8 gets key 112 + 8 = 120, shown as F9; macro 9
    // gets the key 0, since (9 + 1) % 10 is 0. Current prefers the player's entry over the
    // original. ChangeUserHotKey ignores the description passed to it and keeps the original text
    // and behaviour, so a change moves only the key. SaveUserHotKeys writes SetUserHotKey calls,
    // which run as a script again. For a key used twice, GetBehaviorOfHotKey returns the first
    // match in list order.
    return "local VK_TAB, VK_RETURN, VK_CONTROL, VK_MENU, VK_SNAPSHOT, VK_INSERT, VK_F1 = 9, 13, 17, 18, 44, 45, 112\n"
           "local function A(letter) return string.byte(letter) end\n"
           "HotKeyLists = { {}, {}, {} }\n"
           "for slot = 0, 8 do HotKeyLists[1][slot] = {VK_F1 + slot, 0, 'Short-cut slot ' .. (slot + 1), slot} end\n"
           "local general = {\n"
           "  {A('V'), VK_MENU, 'Basic information', 100}, {A('Q'), VK_MENU, 'Equipment', 101},\n"
           "  {A('S'), VK_MENU, 'Skills', 102}, {A('U'), VK_MENU, 'Quests', 103},\n"
           "  {A('H'), VK_MENU, 'Friends', 104}, {A('Z'), VK_MENU, 'Party', 105},\n"
           "  {A('E'), VK_MENU, 'Items', 109}, {A('G'), VK_MENU, 'Guild', 110},\n"
           "  {A('L'), VK_MENU, 'Emotion list', 111}, {A('M'), VK_MENU, 'Chat macros', 114},\n"
           "  {A('Y'), VK_MENU, 'Command list', 115}, {A('A'), VK_MENU, 'Status', 147},\n"
           "  {0xC0, VK_CONTROL, 'World map', 108}, {VK_TAB, VK_CONTROL, 'Minimap', 113},\n"
           "  {A('M'), VK_CONTROL, 'Map window', 150}, {VK_RETURN, 0, 'Chat line', 131},\n"
           "  {VK_INSERT, 0, 'Sit or stand', 112}, {VK_SNAPSHOT, 0, 'Screenshot', 121},\n"
           "  {VK_F1 + 11, 0, 'Short-cut bar', 117},\n"
           "}\n"
           "for i, entry in ipairs(general) do HotKeyLists[2][i - 1] = entry end\n"
           "for n = 0, 9 do HotKeyLists[3][n] = {A(tostring((n + 1) % 10)), VK_MENU, 'Chat macro ' .. (n + 1), 200 + "
           "n} "
           "end\n"
           "UserHotKeys = { {}, {}, {} }\n"
           "local names = {[9] = 'Tab', [13] = 'Enter', [27] = 'Esc', [32] = 'Space', [44] = 'PrtSc', [45] = "
           "'Insert',\n"
           "  [46] = 'Delete', [0xC0] = '`'}\n"
           "local modifiers = {[16] = 'Shift+', [17] = 'Ctrl+', [18] = 'Alt+', [9] = 'Tab+'}\n"
           "function GetKeyDes(key, modifier)\n"
           "  local name = names[key]\n"
           "  if name == nil and key >= 112 and key <= 123 then name = 'F' .. (key - 111) end\n"
           "  if name == nil and key >= 48 and key <= 90 then name = string.char(key) end\n"
           "  if name == nil then name = '#' .. key end\n"
           "  return (modifiers[modifier] or '') .. name\n"
           "end\n"
           "local function Original(list, id) return (HotKeyLists[list] or {})[id] end\n"
           "local function Current(list, id)\n"
           "  local user = (UserHotKeys[list] or {})[id]\n"
           "  if user ~= nil then return user end\n"
           "  return Original(list, id)\n"
           "end\n"
           "local function Info(entry)\n"
           "  if entry == nil then return nil end\n"
           "  local text = ''\n"
           "  if entry[1] ~= 0 then text = GetKeyDes(entry[1], entry[2]) end\n"
           "  return entry[1], entry[2], text, entry[3]\n"
           "end\n"
           "function GetOriginalHotKeyListSize(list)\n"
           "  local size = 0\n"
           "  while (HotKeyLists[list] or {})[size] ~= nil do size = size + 1 end\n"
           "  return size\n"
           "end\n"
           "function GetHotKey(list, id) return Info(Current(list, id)) end\n"
           "function GetUserHotKeyInfo(list, id) return Info(Current(list, id)) end\n"
           "function GetOriginalHotKeyInfo(list, id) return Info(Original(list, id)) end\n"
           "function ChangeUserHotKey(list, id, description, key, modifier)\n"
           "  local original = Original(list, id)\n"
           "  if original == nil then return end\n"
           "  UserHotKeys[list][id] = {key, modifier, original[3], original[4]}\n"
           "end\n"
           "function SetUserHotKey(list, id, key, modifier) ChangeUserHotKey(list, id, '', key, modifier) end\n"
           "function SaveUserHotKeys(path)\n"
           "  local file = io.open((path:gsub('\\\\', '/'):gsub('^[Ss]ave[Dd]ata', 'savedata')), 'wb')\n"
           "  if file == nil then return end\n"
           "  for list = 1, 3 do\n"
           "    for id, entry in pairs(UserHotKeys[list]) do\n"
           "      file:write(string.format('SetUserHotKey(%d, %d, %d, %d)\\r\\n', list, id, entry[1], entry[2]))\n"
           "    end\n"
           "  end\n"
           "  file:close()\n"
           "end\n"
           "function GetBehaviorOfHotKey(key, modifier)\n"
           "  for list = 1, 3 do\n"
           "    for id = 0, GetOriginalHotKeyListSize(list) - 1 do\n"
           "      local entry = Current(list, id)\n"
           "      if entry[1] == key and entry[2] == modifier then return entry[4] end\n"
           "    end\n"
           "  end\n"
           "  return -1\n"
           "end\n";
}

// Eight actions of six frames each (the emotion list shows frame 5), every frame the one
// block.
std::string EmotionAct() {
    CActWriterFile file;
    for (int action = 0; action < 8; ++action) {
        // Six frames have the indexes 0 to 5, so frame 5 is the last one; with fewer frames it
        // would not exist.
        std::vector<CActWriterMotion> motions(6);
        for (CActWriterMotion& motion : motions) {
            CActWriterClip clip;
            // The size has to match the 24 x 24 block that AddScripts writes as emotion.spr;
            // change both together.
            clip.imageWidth = 24;
            clip.imageHeight = 24;
            clip.clip.spriteIndex = 0;
            motion.clips.push_back(clip);
        }
        // The same six frames are built anew for each action, so an action can be given its own
        // look without touching the others.
        file.actions.push_back(motions);
    }
    return WriteAct(file);
}

// The option table's demo values, which the player's saved option file overrides: the
// screen is 1024 x 768 so that the wide windows fit.
const char kOptionInfoScript[] = "OptionInfoList = OptionInfoList or {}\n"
                                 "OptionInfoList[\"WIDTH\"] = OptionInfoList[\"WIDTH\"] or 1024\n"
                                 "OptionInfoList[\"HEIGHT\"] = OptionInfoList[\"HEIGHT\"] or 768\n"
                                 "function l_GetOptionValue(key)\n"
                                 "  local value = OptionInfoList[key]\n"
                                 "  if value == nil then return -1 end\n"
                                 "  return value\n"
                                 "end\n";

// The command switches the command list (Alt+Y) shows with their lamps, each at its saved
// value or, the first time, at the value the client starts with; the option file's head
// keeps their values for the next start.
const char kCmdInfoScript[] = "CmdOnOff = CmdOnOff or {}\n"
                              "local commands = {'/bgm', '/sound', '/effect', '/snap', '/miss', '/camera', "
                              "'/noshift', '/skillfail'}\n"
                              "function SetCmdOnOffList()\n"
                              "  for _, command in ipairs(commands) do\n"
                              "    local value = CmdOnOff[command]\n"
                              "    if value == nil then value = c_GetCmdOnOffValue(command) end\n"
                              "    if value ~= nil and value >= 0 then c_SetCmdOnOffList(command, value) end\n"
                              "  end\n"
                              "end\n"
                              "function SaveToFileCmdOnOffValue()\n"
                              "  local file = io.open('savedata/OptionInfo.lua', 'wb')\n"
                              "  if file == nil then return end\n"
                              "  for _, command in ipairs(commands) do\n"
                              "    local value = c_GetCmdOnOffValue(command)\n"
                              "    if value ~= nil and value >= 0 then\n"
                              "      file:write(string.format('CmdOnOff[%q] = %d\\r\\n', command, value))\n"
                              "    end\n"
                              "  end\n"
                              "  file:close()\n"
                              "end\n"
                              "function l_GetCmdHelpMsg(command, value)\n"
                              "  if value == 1 then return command .. ' is on: click to turn it off.' end\n"
                              "  if value == 0 then return command .. ' is off: click to turn it on.' end\n"
                              "  return ''\n"
                              "end\n";

} // namespace

// Appends to `files` and leaves the entries already in it alone. Where the demo has nothing to
// show, a script still defines its functions and lets them return a fixed answer such as false, 0
// or an empty string, so a call to them finds a function and not nil.
void AddScripts(std::vector<DemoFile>& files) {
    // The level limits of the demo's service: the basic information window shows an
    // experience bar only below them.
    files.emplace_back(kFolder + "service_usa\\ExternalSettings_usa.lua",
                       "MaxLevelTable = {BaseLevel = 99, BaseLevel3rd = 175, BaseLevelExtend2 = 99,\n"
                       "  BaseLevelUpperJob = 99, BaseLevelHomun = 99, BaseLevelFelid = 99, JobLevelNovice = 10,\n"
                       "  JobLevelGrandNovice = 10, JobLevelBase = 50, JobLevel2nd = 50, JobLevel3rd = 60,\n"
                       "  JobLevelExtend2 = 50, JobLevelUpperJob = 70, JobLevelFelid = 50}\n"
                       "function GetTableIntValueForC(name, key)\n"
                       "  local t = _G[name]\n"
                       "  if t == nil or t[key] == nil then return 0 end\n"
                       "  return t[key]\n"
                       "end\n");
    // The effect id is ignored: the answer is false for all of them.
    files.emplace_back(kFolder + "EffectTool\\ForceRenderEffect.lua",
                       "function IsForceRenderEffect(effectId)\n  return false\nend\n");
    // No hat has an effect.
    files.emplace_back(kFolder + "HatEffectInfo\\HatEffectInfo.lua",
                       "hatEffectTable = {}\n"
                       "function GetTableSizeForC(name)\n  return #_G[name]\nend\n"
                       "function GetHatEffectID(hat)\n  return 0\nend\n"
                       "function GetHatEfResName(hat)\n  return ''\nend\n"
                       "function GetHatEfPos(hat)\n  return 0\nend\n"
                       "function IsRenderBeforeCharacter(hat)\n  return false\nend\n");
    // The script-placed windows: the main button bar, the store search, the hot-key window
    // (two columns of 18 rows under its tabs, its buttons below) and the two quick slots (a
    // size of 0 makes none); no tooltip on the frame buttons.
    files.emplace_back(kFolder + "wndInfo.lua", "function GetWindowInfo(id)\n"
                                                "  if id == 182 then return 220, 22, 0, 134 end\n"
                                                "  if id == 181 then return 440, 380, 300, 150 end\n"
                                                "  if id == 156 then return 436, 440, 294, 150 end\n"
                                                "  if id == 159 then return 64, 30, 230, 0 end\n"
                                                "  return 0, 0, 0, 0\nend\n"
                                                "function GetBeHaviorOfWindow(id)\n  return ''\nend\n");
    // The party booking regions and maps, and its help.
    files.emplace_back(kFolder + "seekparty\\party_booking_function.lua",
                       "local regions = {'Any place', 'Plains', 'Hills'}\n"
                       "local maps = {[2] = {'Demo field', 'East road'}, [3] = {'Old quarry'}}\n"
                       "function queryRegionInfo(r)\n  return r, regions[r]\nend\n"
                       "function queryMapInfo(r, m)\n  local list = maps[r] or {}\n"
                       "  return r, m, list[m], m, r, 0\nend\n"
                       "function GetPartyBookingHelp(n)\n"
                       "  return 'Pick a level, a place and a job, then press SEEK.'\nend\n");
    // The saved user keys are calls to SetUserHotKey, which this script defines, so it has to be
    // loaded before the user key file is run. Loading it again empties UserHotKeys, and the user
    // key file must then run once more.
    files.emplace_back(kFolder + "HotKey.lua", HotKeyScript());
    // The saved lines only assign into CmdOnOff, as in CmdOnOff["/bgm"] = 1, so the table must
    // exist before they run. Its "or {}" start keeps values that are already there when this
    // script loads later. A switch whose value is nil or negative is neither listed nor saved.
    // Saving opens the option file with 'wb', which drops its earlier content.
    files.emplace_back(kFolder + "OptionInfo\\CmdInfo.lua", kCmdInfoScript);
    // The "or" defaults fill in only what is missing, so a width or height already in
    // OptionInfoList survives the load. An option that is not in the table reads as -1, which a
    // caller can tell apart from a stored 0.
    files.emplace_back(kFolder + "OptionInfo\\OptionInfo_F.lua", kOptionInfoScript);
    // One file carries the skill lookups and InitSkillTreeView, so the tree and the names cannot
    // come from different skill lists.
    files.emplace_back(kFolder + "SkillData\\SkillInfo_F.lua", SkillScript());
    files.emplace_back(kFolder + "DataInfo\\jobName.lua", JobNameScript());
    // The reverse of jobName.lua: there the job number leads to the sprite word, here a JT_ name
    // leads to the number. Both are built from DemoActorKinds, which keeps them in step.
    files.emplace_back(kFolder + "DataInfo\\NPCIdentity.lua", NpcIdentityScript());
    // NPCs are found at their own cell; no weapon of the demo shoots arrows.
    files.emplace_back(kFolder + "DataInfo\\NpcLocationRadius_F.lua",
                       "function GetNpcLocationRadius(job)\n  return 0\nend\n");
    files.emplace_back(kFolder + "DataInfo\\WeaponTable_F.lua",
                       "function IsItemUsingArrow(kind)\n  return false\nend\n");
    // An emotion is shown by the action of its own number; the emotion list offers the
    // first eight, each with its chat text.
    files.emplace_back(kFolder + "Emotion\\EmotionList_F.lua",
                       "function GetEmotionAction(emotion)\n  return emotion\nend\n"
                       "local texts = {'/!', '/?', '/ho', '/lv', '/swt', '/ic', '/an', '/ag'}\n"
                       "function GetEmotionOrderListSize()\n  return #texts\nend\n"
                       "function GetEmotionActionByWndIdx(index)\n  return index\nend\n"
                       "function GetEmotionMsg(index)\n  return texts[index + 1] or ''\nend\n"
                       "function ReqEmotionByIndex(index)\n  c_ReqEmotion(index)\nend\n");
    // The emotions' figure over the character and on the list's buttons: one small block in
    // each of the eight actions. "이팩트\emotion" (effects) in the service code page.
    files.emplace_back("\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr", BlockSprite(24, 24, 0xFFF0C040, 0xFF806020));
    // Goes with the emotion.spr above it: its clips point at sprite 0 and have the size of that
    // block. It holds eight actions because GetEmotionAction uses the emotion's number as the
    // action and the list offers eight texts, numbered 0 to 7 by GetEmotionMsg.
    files.emplace_back("\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.act", EmotionAct());
    // Status icons: no time limit, no description.
    files.emplace_back(kFolder + "StateIcon\\StateIconInfo_F.lua",
                       "function GetTimeLimitInfo(status)\n  return 0, -1\nend\n"
                       "function GetStateIconDescript(status, line)\n  return nil\nend\n");
    // Head gear sits where it is drawn; robes are never drawn over the body; one priority for
    // every head-gear layer.
    files.emplace_back(kFolder + "OffsetItemPos\\OffsetItemPos_F.lua",
                       "function OffsetItemPos_GetOffsetForFelid(a, b, c)\n  return 0, 0\nend\n");
    files.emplace_back(kFolder + "SprEditInfo\\2DLayerDir_F.lua",
                       "function DrawOnTop(robe, sex, job, action, frame)\n  return false\nend\n");
    // Unlike DrawOnTop this one returns two values, the answer and a number, so the two functions
    // cannot stand in for each other.
    files.emplace_back(kFolder + "SprEditInfo\\_New_2DLayerDir_F.lua",
                       "function _New_DrawOnTop(robe, sex, job, action, frame)\n  return false, 0\nend\n");
    for (const char* name :
         {"_New_BigLayerDir_male", "_New_BigLayerDir_female", "_New_SmallLayerDir_male", "_New_SmallLayerDir_female"}) {
        // The content is a lone Lua comment: the file exists and loads without error, but defines
        // nothing. The path starts with the std::string kFolder, which is what lets the plain
        // character pointer `name` be joined with +.
        files.emplace_back(kFolder + "SprEditInfo\\" + name + ".lua", "-- no layer directions\n");
    }
    files.emplace_back(kFolder + "DataInfo\\SpriteRobeName_F.lua", "function ReqRobSprName(robe)\n  return ''\nend\n");
    // The chat tabs: "Main" shows every kind, "Party" the party and guild lines; the second
    // script hands every table to the chat window's callbacks.
    files.emplace_back(
        kFolder + "ChatWndInfo\\ChatWndInfo.lua",
        "CanDragWnd = 1\n"
        "ChatSubWnd_1 = { TabState = 'On', TabName = 'Main', XPos = 0, YPos = 0, Width = 0, Height = 0 }\n"
        "for k = 1, 22 do ChatSubWnd_1['option' .. k] = 1 end\n"
        "ChatSubWnd_2 = { TabState = 'On', TabName = 'Party', XPos = 0, YPos = 0, Width = 0, Height = 0,\n"
        "  option2 = 1, option4 = 1, option5 = 1 }\n");
    // The loop runs as the file loads, not inside a function, so ChatWndInfo.lua has to be loaded
    // before it and the two callbacks must already be registered. Ten tab names are tried and the
    // type test passes over the ones that do not exist, here 3 to 10. An option that a tab does
    // not name is sent as 0: "Main" sends 22 ones, "Party" sends 1 for options 2, 4 and 5 and 0
    // for the other 19.
    files.emplace_back(kFolder + "ChatWndInfo\\ChatWndInfo_F.lua",
                       "for i = 1, 10 do\n"
                       "  local t = _G['ChatSubWnd_' .. i]\n"
                       "  if type(t) == 'table' then\n"
                       "    local key = SetSubChatWndList(t.TabState, t.TabName, t.XPos, t.YPos, t.Width, t.Height)\n"
                       "    for k = 1, 22 do SetSubChatWndOption(t.TabState, key, k, t['option' .. k] or 0) end\n"
                       "  end\n"
                       "end\n");
    // The world map: one world whose picture shows the demo map as one area.
    for (const char* name :
         {"worldviewdata_Language", "worldviewdata_list", "worldviewdata_table", "worldviewdata_f"}) {
        // These files hold just a comment that points to the one script with the tables, so
        // loading them defines nothing.
        files.emplace_back(kFolder + "worldviewdata\\" + name + ".lua", "-- the tables are in worldviewdata_Info\n");
    }
    // The four numbers of kWorldMapBox are written into the script in array order, as the area of
    // the demo map. Past the first entry queryWorld_List returns nothing and querymaptable_load
    // returns -1 and nil. The picture's path goes through two rounds of escaping: four backslashes
    // here are two in the Lua text and one in the string Lua sees.
    files.emplace_back(
        kFolder + "worldviewdata\\worldviewdata_Info.lua",
        "function queryWorld_List(i)\n"
        "  if i == 1 then return 'Velmora', 'velmora_maps', '', 'worldview_interface\\\\wv_velmora.bmp' end\n"
        "end\n"
        "function querymaptable_load(t, i)\n"
        "  if i == 1 then return 101, 'velmora.rsw', " +
            std::to_string(kWorldMapBox[0]) + ", " + std::to_string(kWorldMapBox[1]) + ", " +
            std::to_string(kWorldMapBox[2]) + ", " + std::to_string(kWorldMapBox[3]) +
            ", 'Velmora Fields', 'Slimeling Lv 1' end\n"
            "  return -1, nil\n"
            "end\n"
            "function Get_Worldview_info_Dungeon() return 200, 60, 60, 200 end\n"
            "function Get_Worldview_info_Dungeon_FontColor() return 255, 255, 255, 0, 0, 0 end\n"
            "function Get_Worldview_info_Dungeon_FontSize() return 10, 11, 12, 13 end\n"
            "function Get_Worldview_info_Dungeon_SelectColor() return 255, 220, 80 end\n"
            "function Get_Worldview_info_Mob_Color() return 255, 255, 255, 0, 0, 0 end\n"
            "function Get_Worldview_info_Mob_font() return 10, 11, 12, 13 end\n"
            "function Get_Worldview_info_MobLv_Color() return 255, 230, 120, 0, 0, 0 end\n"
            "function Get_Worldview_info_MobLv_font() return 10, 11, 12, 13 end\n"
            "function Get_Worldview_info_BoxLine_Color() return 40, 40, 40 end\n"
            "function Get_Worldview_info_Sreach_Alpha() return 120, 120, 120, 120, 120, 120, 120 end\n"
            "function Get_Worldview_info_Sreach_Color(i) return 255, 200, 60 end\n"
            "function Get_Worldview_info_Run() return 60, 120, 255, 120 end\n"
            "function Get_Worldview_info_Run_fontColor() return 0, 0, 0, 255, 255, 255 end\n"
            "function Get_Worldview_info_Run_font() return 10, 11, 12, 13 end\n"
            "function Get_Worldview_info_SelectBox_Color() return 255, 255, 255, 60 end\n");
    files.emplace_back(kFolder + "DataInfo\\TB_Layer_Priority.lua",
                       "function GetLayerPriority(unused, kind, gearId)\n  return 0\nend\n");
    // The guide's tables are a snapshot of the actors at the moment of this call; a later change
    // to the world tables does not reach the script text.
    files.emplace_back(kFolder + "Navigation\\Navi_f.lua", NavigationScript());
}

// Writes one line for each item: the id, a #, the resource word, a closing # and a line end of
// \r\n. The resource word must not contain a # itself, since that sign ends the field.
void AddItemTables(std::vector<DemoFile>& files) {
    std::string names;
    for (const DemoItemKind& item : kDemoItems) {
        names += std::to_string(item.id) + "#" + ItemResourceName(item) + "#\r\n";
    }
    // Both tables get the same text, so an item has the same resource word whichever of the two is
    // read. It is also the word ItemInfoScript writes, as all of them ask ItemResourceName.
    files.emplace_back("IdNum2ItemResNameTable.txt", names);
    files.emplace_back("Num2ItemResNameTable.txt", names);
}

// Returns the script instead of adding it to a file list, so the caller chooses its path. The
// table comes first and main, which walks it, after it.
std::string ItemInfoScript() {
    std::string script = "tbl = {\n";
    for (const DemoItemKind& item : kDemoItems) {
        // Name, resource word and description are quoted once and each used twice below, so an
        // item looks the same before and after it is identified.
        const std::string name = Quoted(item.name);
        const std::string word = Quoted(ItemResourceName(item));
        const std::string line = Quoted(ItemDescription(item.id));
        script += "  [" + std::to_string(item.id) + "] = { unidentifiedDisplayName = " + name +
                  ", unidentifiedResourceName = " + word + ", unidentifiedDescriptionName = { " + line +
                  " }, identifiedDisplayName = " + name + ", identifiedResourceName = " + word +
                  ", identifiedDescriptionName = { " + line + " }, slotCount = 0, ClassNum = 0 },\n";
    }
    // main adds an item before its description lines. The first call that fails ends the run with
    // false and its reason, so the items after it are not added. pairs visits the ids in no fixed
    // order, so which items are already in at that point can differ. On success it returns true
    // and 'good'.
    script += "}\n"
              "function main()\n"
              "  for id, item in pairs(tbl) do\n"
              "    local ok, why = AddItem(id, item.unidentifiedDisplayName, item.unidentifiedResourceName,\n"
              "                            item.identifiedDisplayName, item.identifiedResourceName,\n"
              "                            item.slotCount, item.ClassNum)\n"
              "    if not ok then return false, why end\n"
              "    for _, line in ipairs(item.unidentifiedDescriptionName) do\n"
              "      ok, why = AddItemUnidentifiedDesc(id, line)\n"
              "      if not ok then return false, why end\n"
              "    end\n"
              "    for _, line in ipairs(item.identifiedDescriptionName) do\n"
              "      ok, why = AddItemIdentifiedDesc(id, line)\n"
              "      if not ok then return false, why end\n"
              "    end\n"
              "  end\n"
              "  return true, 'good'\n"
              "end\n";
    return script;
}

} // namespace demo
