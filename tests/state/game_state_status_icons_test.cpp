// The image of a status icon in its display group: the script first, then the built-in rows.
#include <gtest/gtest.h>

#include "state/recording_links.h"

namespace {

using statetest::ScriptedGameStateTest;

// "effect\프레임런쳐.tga", "effect\아쿠아상크.tga", "effect\토바4.tga"
const std::string kFlameLauncher = "effect\\\xC7\xC1\xB7\xB9\xC0\xD3\xB7\xB1\xC3\xC4.tga";
const std::string kAquaSanctus = "effect\\\xBE\xC6\xC4\xED\xBE\xC6\xBB\xF3\xC5\xA9.tga";
// The literal is split because a hex escape takes in all hex digits that follow; joined, the 4
// would become part of \xD9.
const std::string kToba4 = "effect\\\xC5\xE4\xB9\xD9"
                           "4.tga";

class StatusIcons : public ScriptedGameStateTest {};

TEST_F(StatusIcons, EachStatusHasItsImageOnlyInItsGroup) {
    // The same status is asked in its own group and in others: 762 has its image in group 0, 639
    // in group 3 and 723 in group 4. Different statuses may share an image, as 241 and 491 do.
    // Unknown ids, a negative id and group 6 must be answered without failing.
    const struct {
        int statusId;
        int group;
        std::string file;
    } cases[] = {
        {762, 0, "effect\\BLADEBAND.TGA"},
        {762, 1, ""},
        {765, 0, "effect\\BOWBAND.TGA"},
        {241, 1, "effect\\Str_gogi.tga"},
        {491, 1, "effect\\Str_gogi.tga"},
        {639, 3, "effect\\SETMDEF.TGA"},
        {641, 3, "effect\\SETMDEF.TGA"},
        {577, 4, kToba4},
        {723, 4, "effect\\KINGS_GRACE.tga"},
        {723, 5, ""},
        {0, 5, ""},
        {9999, 2, ""},
        {762, 6, ""},
        {639, 2, ""},
        {-1, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(State().GetStatusIconFile(c.statusId, c.group), c.file) << c.statusId << " in " << c.group;
    }
}

TEST_F(StatusIcons, ElementJobsSeeElementIcons) {
    const struct {
        int job;
        std::string fire;
        std::string saint;
    } cases[] = {
        {4047, "effect\\i_p_FIRE.tga", "effect\\i_p_SAINT.tga"},
        {4238, "effect\\i_p_FIRE.tga", "effect\\i_p_SAINT.tga"},
        {4050, kFlameLauncher, kAquaSanctus},
        {0, kFlameLauncher, kAquaSanctus},
    };
    for (const auto& c : cases) {
        // The job is written straight into the state, so the same object answers differently as
        // soon as it changes. Jobs 4047 and 4238 get the element images; 4050 and 0 get the plain
        // rows.
        State().m_job = c.job;
        EXPECT_EQ(State().GetStatusIconFile(90, 1), c.fire) << c.job;
        EXPECT_EQ(State().GetStatusIconFile(64, 4), c.saint) << c.job;
        EXPECT_EQ(State().GetStatusIconFile(17, 4), c.saint) << c.job;
    }
    State().m_job = 4047;
    EXPECT_EQ(State().GetStatusIconFile(90, 2), "") << "the rule keeps the row's group";
}

TEST_F(StatusIcons, TheScriptsAnswerWinsInEveryGroupAndIsKeptUntilTheScriptsLoadAgain) {
    // The counter shows how often the script is really asked. The first three look-ups, 762 in
    // groups 0 and 5 and 763 in group 0, cost one question each. The two repeats are answered from
    // the cache, even for 763, where the script had no image.
    UseScript("asked = 0\n"
              "function GetSTICImgFileName(id, group) asked = asked + 1 "
              "if id == 762 then return 'mine\\\\band.bmp' end return '' end\n");
    EXPECT_EQ(State().GetStatusIconFile(762, 0), "mine\\band.bmp");
    EXPECT_EQ(State().GetStatusIconFile(762, 5), "mine\\band.bmp");
    EXPECT_EQ(State().GetStatusIconFile(763, 0), "effect\\STAFFBAND.TGA") << "an empty answer leaves the rows";
    EXPECT_EQ(State().GetStatusIconFile(762, 0), "mine\\band.bmp");
    EXPECT_EQ(State().GetStatusIconFile(763, 0), "effect\\STAFFBAND.TGA");
    EXPECT_EQ(State().m_luaState->GetGlobalNumber("asked"), 3) << "one question per status and group";

    // Defining the function anew does not touch the cache, so the old answer stays until
    // ClearStatusIconCache is called.
    luaL_dostring(State().m_luaState->GetState(), "function GetSTICImgFileName(id, group) return 'new.bmp' end");
    EXPECT_EQ(State().GetStatusIconFile(762, 0), "mine\\band.bmp") << "kept";
    State().ClearStatusIconCache();
    EXPECT_EQ(State().GetStatusIconFile(762, 0), "new.bmp");
    EXPECT_EQ(State().GetStatusIconFile(763, 3), "new.bmp");
}

} // namespace
