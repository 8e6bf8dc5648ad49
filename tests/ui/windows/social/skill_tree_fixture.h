// What the skill window tests share: the window manager with the real window classes, a
// skill-tree script of our own in the game state's host (its skills added through the
// start-up links), the player's points, and a run inside the real game mode that keeps
// the requests the window sent.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "modes/game/game_mode_fixture.h"
#include "state/game_state.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/social/ui_new_skill_list_wnd.h"

namespace skilltreetest {

// One skill of the tree script: job list, id, id name, cell, max level, raisable flag.
struct TreeSkill {
    int list;
    int id;
    const char* idName;
    int cell;
    int maxLevel;
    int raisable;
};

struct Need {
    int id;
    int neededId;
    int neededLevel;
};

class SkillTreeTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rebuilds the game state's tree from the script with these skills and requirements;
    // the level-use skills are `levelUse`.
    void BuildTree(const std::vector<TreeSkill>& skills, const std::vector<Need>& needs,
                   const std::vector<int>& levelUse = {});
    // The game state's record of a tree skill takes a level, upgradable, cost 10, active.
    static void SetLevel(int skillId, int level);
    static void SetPoints(int points) { g_gameState.m_params[CGameState::kSkillPointsParam] = points; }
    static UINewSkillListWnd* Open();
    // The point inside a tree cell.
    static int CellX(int cell) { return 68 * (cell % 7) + 80; }
    static int CellY(int cell) { return 56 * (cell / 7) + 50; }
    static void ClickCell(UINewSkillListWnd& window, int cell);
    // Runs the body in the real game mode; the skill-up requests it sent (skill ids).
    static std::vector<int> SkillUps(const std::function<void(CGameMode&)>& body);
    // The copy's level of a skill, -1 when the copy lacks it.
    static int CopyLevel(const UINewSkillListWnd& window, int skillId);

private:
    std::string m_oldRegistry;
};

} // namespace skilltreetest
