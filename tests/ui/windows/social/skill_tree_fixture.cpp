/*
 * Feeds a small Lua skill tree into the global game state and drives the skill window over it.
 * SetUp loads the script functions and links their add calls to g_gameState; BuildTree then
 * overwrites the script's tables and has the game state rebuild its tree, so SetLevel and Open
 * belong after it. The window works on a copy of the tree, which CopyLevel reads, while SetLevel
 * writes the game state's own records. SkillUps runs a body inside the game mode and returns the
 * skill ids the window asked to raise. TearDown undoes the links, connection, registry path and
 * mode, since these are global and would reach the next test.
 */
#include "skill_tree_fixture.h"

#include <filesystem>

#include "app/mode_mgr.h"
#include "foundation/lua_host_links.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "platform/win32/win_registry.h"
#include "support/game_connection.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace skilltreetest {

namespace {

// The tree script reads the globals the test fills before the tree is built.
constexpr char kTreeScript[] = R"(
tree = {}
needs = {}
levelUse = {}
JobInheritTable = { [1] = 1 }
function GetInheritJob(job) return 1 end
function InitSkillTreeView(job, more)
    for _, s in ipairs(tree) do c_AddSkillList(s[1], s[2], s[3], s[4], s[5], s[6]) end
    for _, n in ipairs(needs) do c_AddNeedSkillList(n[1], n[2], n[3]) end
end
function IsLevelUseSkill(id) return levelUse[id] == true end
function GetSkillName(id) return "Skill" .. id end
function GetSkillIdName(id) return "SK_" .. id end
function GetLevelUseSpAmount(id, level) return 7 * level end
)";

// Joins rows into the text of a Lua table of tables: the rows "1,2" and "3,4" give
// "{{1,2},{3,4},}". Lua accepts the trailing comma, and no rows give "{}", over which ipairs runs
// zero times.
std::string LuaList(const std::vector<std::string>& rows) {
    std::string text = "{";
    for (const std::string& row : rows) {
        text += "{" + row + "},";
    }
    return text + "}";
}

} // namespace

void SkillTreeTest::SetUp() {
    WindowMgrTest::SetUp();
    // The old path is kept before it is replaced, because TearDown has to put it back.
    m_oldRegistry = platform::GetRegistryFile();
    platform::SetRegistryFile((std::filesystem::current_path() / "registry.ini").string());
    DestroyConnection();
    CPacketIdKey::Destroy();
    UseScript(kTreeScript);
    // The links start-up installs for the tree script.
    LuaHostLinks links = GetLuaHostLinks();
    // Starting from the links already installed and changing two of them leaves the other host
    // functions as they were.
    links.addSkill = [](int list, int skillId, const std::string& name, int a, int b, int c) {
        g_gameState.AddTreeSkill(list, skillId, name, a, b, c);
    };
    links.addNeedSkill = [](int skillId, int neededSkillId, int neededLevel) {
        g_gameState.AddTreeSkillRequirement(skillId, neededSkillId, neededLevel);
    };
    SetLuaHostLinks(links);
    LoadMessages({{283, "Skill Tree"},
                  {284, "Skill Point : %d"},
                  {286, "Passive"},
                  {1093, "Other"},
                  {1376, "Show info"},
                  {1377, "Apply the raised levels?"},
                  {1378, "1st"},
                  {1379, "2nd"},
                  {1395, "3rd"},
                  {3069, "Sp"},
                  {3070, "Lv"},
                  {3531, "%s cannot be raised"}});
}

// Clears the two tree links and restores the registry path while the base fixture is still up; the
// base's own TearDown comes last, mirroring SetUp.
void SkillTreeTest::TearDown() {
    LuaHostLinks links = GetLuaHostLinks();
    links.addSkill = nullptr;
    links.addNeedSkill = nullptr;
    SetLuaHostLinks(links);
    DestroyConnection();
    platform::SetRegistryFile(m_oldRegistry);
    g_modeMgr.Reset();
    WindowMgrTest::TearDown();
}

// Turns the skills and requirements into Lua source and runs it over the tables of the tree
// script. A skill {0, 10, "SK_10", 0, 5, 1} becomes the row 0,10,"SK_10",0,5,1, in the argument
// order of c_AddSkillList.
void SkillTreeTest::BuildTree(const std::vector<TreeSkill>& skills, const std::vector<Need>& needs,
                              const std::vector<int>& levelUse) {
    std::vector<std::string> treeRows;
    for (const TreeSkill& s : skills) {
        treeRows.push_back(std::to_string(s.list) + "," + std::to_string(s.id) + ",\"" + s.idName + "\"," +
                           std::to_string(s.cell) + "," + std::to_string(s.maxLevel) + "," +
                           std::to_string(s.raisable));
    }
    std::vector<std::string> needRows;
    for (const Need& n : needs) {
        needRows.push_back(std::to_string(n.id) + "," + std::to_string(n.neededId) + "," +
                           std::to_string(n.neededLevel));
    }
    std::string script = "tree = " + LuaList(treeRows) + "\nneeds = " + LuaList(needRows) + "\nlevelUse = {";
    for (int id : levelUse) {
        script += "[" + std::to_string(id) + "] = true,";
    }
    script += "}\n";
    // The tables must be assigned before InitSkillTree, as the script's functions read them when
    // they are called.
    UseScript(script);
    g_gameState.InitSkillTree();
}

// Needs a tree that already holds the skill. On a missing one the ASSERT leaves this function
// alone, so the test is marked failed but its body runs on. It also sets upgradable to 1, so a
// test that wants 0 must write that afterwards.
void SkillTreeTest::SetLevel(int skillId, int level) {
    SSkillRecord* record = g_gameState.FindTreeSkill(skillId);
    ASSERT_NE(record, nullptr) << skillId;
    record->level = level;
    record->upgradable = 1;
    record->cost = 10;
    record->kind = 1;
}

UINewSkillListWnd* SkillTreeTest::Open() {
    return dynamic_cast<UINewSkillListWnd*>(g_windowMgr.MakeWindow(WID_NEWSKILLLISTWND));
}

// The hover comes first so the window knows the cell under the mouse before the button is
// released. Cell 8 is column 1 of row 1, at x 68 + 80 = 148 and y 56 + 50 = 106.
void SkillTreeTest::ClickCell(UINewSkillListWnd& window, int cell) {
    window.OnMouseHover(CellX(cell), CellY(cell));
    window.OnLBtnUp(CellX(cell), CellY(cell));
}

std::vector<int> SkillTreeTest::SkillUps(const std::function<void(CGameMode&)>& body) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // Cleared inside the mode, so messages sent while the mode was starting are not counted as
        // the body's.
        gamemodetest::ModeMessages().clear();
        body(mode);
    });
    std::vector<int> ids;
    for (const gamemodetest::ModeMsg& m : gamemodetest::ModeMessages()) {
        if (m.message == MM_SKILL_UP) {
            ids.push_back(static_cast<int>(m.a));
        }
    }
    return ids;
}

// The -1 keeps a skill missing from the copy apart from one that is there at level 0.
int SkillTreeTest::CopyLevel(const UINewSkillListWnd& window, int skillId) {
    const SSkillRecord* record = window.FindCopy(skillId);
    return record != nullptr ? record->level : -1;
}

} // namespace skilltreetest
