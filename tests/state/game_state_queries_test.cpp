// The game state's script queries (options, hot keys, pets, titles, emotions) with their
// answers for a missing or failing script function, and the short-cut clears.
#include <gtest/gtest.h>

#include <string>

#include "foundation/res_mgr.h"
#include "state/recording_links.h"
#include "support/client_env.h"
#include "support/message_box_recorder.h"

namespace {

using statetest::GameStateTest;
using statetest::ScriptedGameStateTest;

// "몬스터\chimpie_방독면.act"
const std::string kGasMask = "\xB8\xF3\xBD\xBA\xC5\xCD\\chimpie_\xB9\xE6\xB5\xB6\xB8\xE9.act";

class Queries : public ScriptedGameStateTest {};

// The script answers -1 for a key it does not know, so a stored -1 cannot be told from a missing
// value and also gives the caller's default. For texts the same holds for '-1'. A null key gives
// the default too.
TEST_F(Queries, OptionValuesComeFromTheScriptAndMinusOneMeansTheDefault) {
    UseScript("options = { WIDTH = 800, Gamma = 1.5, Skin = 'blue', Unset = -1, UnsetText = '-1' }\n"
              "function l_GetOptionValue(key) local v = options[key] if v == nil then return -1 end return v end\n");
    EXPECT_EQ(State().GetOptionValue("WIDTH", 640), 800);
    EXPECT_EQ(State().GetOptionValue("Missing", 640), 640);
    EXPECT_EQ(State().GetOptionValue("Unset", 7), 7) << "-1 is no value";
    EXPECT_FLOAT_EQ(State().GetOptionValueFloat("Gamma", 1.0f), 1.5f);
    EXPECT_FLOAT_EQ(State().GetOptionValueFloat("Missing", 2.5f), 2.5f);
    EXPECT_EQ(State().GetOptionValueText("Skin", "plain"), "blue");
    EXPECT_EQ(State().GetOptionValueText("UnsetText", "plain"), "plain");
    EXPECT_EQ(State().GetOptionValue(nullptr, 3), 3);
}

TEST_F(Queries, AMissingOrFailingOptionScriptGivesTheDefaultWithoutABox) {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(State().GetOptionValue("WIDTH", 640), 640) << "no Lua state";
    UseScript("x = 1\n");
    EXPECT_EQ(State().GetOptionValue("WIDTH", 640), 640) << "no l_GetOptionValue";
    EXPECT_TRUE(boxes.Boxes().empty());
    // Adds a function that raises an error to the Lua state already loaded, so the third kind of
    // failure is tested without a new script: first no state, then no function, now a failing one.
    luaL_dostring(State().m_luaState->GetState(), "function l_GetOptionValue(key) error('broken') end");
    EXPECT_EQ(State().GetOptionValue("WIDTH", 640), 640);
    EXPECT_EQ(State().GetOptionValueText("WIDTH", "a"), "a");
}

// A hot-key script whose list 1 (the script's 2, the general keys) has `size` entries and
// list 0 18; each key's code is 100 + its index.
class HotKeys : public ScriptedGameStateTest {
protected:
    // Builds the script with the wanted size written into it. GetHotKey returns four values, which
    // become key, enable, text and text2; since the second and fourth repeat the list number, a
    // test can see which number the script was given.
    void Use(int size) {
        UseScript(("function GetOriginalHotKeyListSize(list) if list == 2 then return " + std::to_string(size) +
                   " elseif list == 1 then return 18 end return 0 end\n"
                   "function GetHotKey(list, index) return 100 + index, list, 'key' .. index, 'list' .. list end\n")
                      .c_str());
    }
};

TEST_F(HotKeys, ListSizesLeaveOutTheHiddenPositions) {
    const struct {
        // Hidden positions count only when they lie inside the list. Size 61 holds all 14 and
        // leaves 47, size 37 holds 30 and 36 and leaves 35, and size 31 holds only 30 and leaves
        // 30.
        int scriptSize;
        int list1Size;
    } cases[] = {{61, 47}, {37, 35}, {30, 30}, {31, 30}, {0, 0}};
    for (const auto& c : cases) {
        Use(c.scriptSize);
        EXPECT_EQ(State().GetOriginalHotKeyListSize(1), c.list1Size) << c.scriptSize;
        // The Lua state is deleted and its pointer cleared, so the next Use starts without one and
        // no function of the old script remains.
        delete State().m_luaState;
        State().m_luaState = nullptr;
    }
    Use(61);
    EXPECT_EQ(State().GetOriginalHotKeyListSize(0), 18) << "list 0 keeps the script's size";
    EXPECT_EQ(CGameState::CountHiddenHotKeys(0, 61), 0);
    EXPECT_EQ(CGameState::CountHiddenHotKeys(1, 30), 0);
    EXPECT_EQ(CGameState::CountHiddenHotKeys(1, 61), 14);
}

TEST_F(HotKeys, VisibleIndicesStepOverTheHiddenPositions) {
    Use(40);
    // Of 40 positions 30 and 36 are hidden, which leaves the visible indices 0 to 37. Index 30
    // moves one step to 31, index 35 lies behind both gaps and moves two to 37, and 38 is past the
    // end, so the answer is -1.
    const std::pair<int, int> cases[] = {{29, 29}, {30, 31}, {34, 35}, {35, 37}, {37, 39}, {38, -1}};
    for (const auto& [visible, position] : cases) {
        EXPECT_EQ(State().VisibleToHotKeyIndex(1, visible), position) << visible;
    }
    EXPECT_EQ(State().VisibleToHotKeyIndex(0, 17), 17);
    EXPECT_EQ(State().VisibleToHotKeyIndex(0, 18), -1) << "past list 0's 18 entries";
}

TEST_F(HotKeys, DefinitionsAreAskedWithTheListNumberedFromOne) {
    Use(40);
    // List 2 of the state is list 3 of the script, which shows in enable and text2. The index is
    // passed on unchanged: 100 + 9 gives the key 109.
    const SHotKeyDef key = State().GetHotKey(2, 9);
    EXPECT_EQ(key.key, 109);
    EXPECT_EQ(key.enable, 3);
    EXPECT_EQ(key.text, "key9");
    EXPECT_EQ(key.text2, "list3");
    delete State().m_luaState;
    State().m_luaState = nullptr;
    // Without a Lua state the definition comes back zeroed and empty. The list size is then 0, so
    // even visible index 0 has no position.
    const SHotKeyDef none = State().GetHotKey(2, 9);
    EXPECT_EQ(none.key, 0);
    EXPECT_EQ(none.enable, 0);
    EXPECT_TRUE(none.text.empty() && none.text2.empty());
    EXPECT_EQ(State().GetOriginalHotKeyListSize(1), 0);
    EXPECT_EQ(State().VisibleToHotKeyIndex(1, 0), -1);
}

TEST_F(Queries, PetQueriesAnswerTheScriptOrTheirFixedFallbacks) {
    testsupport::ClientEnv env;
    CResMgr::GetInstance().UnloadAll();
    // The script names the file without its folder "sprite", and the returned name lacks it as
    // well; the folder is added only to check that the file exists.
    env.WriteData("sprite\\pet\\hat.act", "x");
    UseScript("function GetPetAccActName(id) if id == 1 then return 'pet\\\\hat.act' end return 'pet\\\\none.act' end\n"
              "function GetPetFood(job) return job + 1 end\n"
              "function GetPetIllustName_V3(id, flag) if flag then return 'illust' .. id end return 'no' end\n"
              "function GetPetJTID_by_PetEggITID(egg) return egg * 2 end\n"
              "function GetPetString(id) return 'pet' .. id end\n");
    EXPECT_EQ(State().GetPetAccActName(1), "pet\\hat.act");
    EXPECT_EQ(State().GetPetAccActName(2), kGasMask) << "a file that does not exist";
    EXPECT_EQ(State().GetPetFood(1002), 1003);
    // The script returns this name only when its second argument is true, so the call has to pass
    // that flag.
    EXPECT_EQ(State().GetPetIllustName(5), "illust5");
    EXPECT_EQ(State().GetPetJobByEgg(9001), 18002);
    EXPECT_EQ(State().GetPetString(4), "pet4");

    delete State().m_luaState;
    State().m_luaState = nullptr;
    // This script loads but defines none of the pet functions, so each query has to give its own
    // fallback: a fixed file name, -1 or an empty text.
    UseScript("x = 0\n");
    EXPECT_EQ(State().GetPetAccActName(1), kGasMask);
    EXPECT_EQ(State().GetPetFood(1002), -1);
    EXPECT_EQ(State().GetPetIllustName(5), "UserInterface\\illust\\PET_NOIMAGE.bmp");
    EXPECT_EQ(State().GetPetJobByEgg(9001), -1);
    EXPECT_EQ(State().GetPetString(4), "");
    EXPECT_EQ(State().GetTitleString(4), "");
}

TEST_F(Queries, EmotionsAskTheScriptWithTheFirstWordInLowerCase) {
    // The script notes each word it is asked about. That shows both the lower-case first word and
    // that null, empty and blank lines never reach it. An answer of -1 means there is no such
    // emotion.
    UseScript("asked = {}\n"
              "function ReqEmotionByMsgStr(word) asked[#asked + 1] = word if word == '/lv' then return 3 end "
              "return -1 end\n");
    EXPECT_TRUE(State().ReqEmotionByMsgStr("/LV  everyone"));
    EXPECT_FALSE(State().ReqEmotionByMsgStr("hello there"));
    EXPECT_FALSE(State().ReqEmotionByMsgStr(""));
    EXPECT_FALSE(State().ReqEmotionByMsgStr(" \t "));
    EXPECT_FALSE(State().ReqEmotionByMsgStr(nullptr));
    lua_State* lua = State().m_luaState->GetState();
    // The joined list is left on top of the Lua stack, where index -1 reads it.
    luaL_dostring(lua, "return table.concat(asked, ',')");
    EXPECT_STREQ(lua_tostring(lua, -1), "/lv,hello") << "blank lines ask nothing";
}

TEST_F(Queries, ShortCutClearsTouchOnlyTheirOwnSlots) {
    for (int i = 0; i < CGameState::kShortCutSlotCount; ++i) {
        // Each slot gets its index plus 1 as id, so slot 35 holds 36 and no slot looks cleared
        // before the calls.
        State().m_shortCutSlots[i] = SShortCutSlot{1, static_cast<std::uint32_t>(i + 1), 5};
    }
    for (int i = 0; i < CGameState::kShortCutNameCount; ++i) {
        State().m_shortCutUseLevels[i] = i + 1;
    }
    // The two clears divide the slots at 36: this one starts there and leaves slot 35 alone, while
    // ClearTriples36 empties the slots below.
    State().ClearSmallBlock();
    EXPECT_EQ(State().m_shortCutSlots[35].id, 36u);
    EXPECT_EQ(State().m_shortCutSlots[36], SShortCutSlot());
    EXPECT_EQ(State().m_shortCutSlots[37], SShortCutSlot());
    State().ClearTriples36();
    EXPECT_EQ(State().m_shortCutSlots[0], SShortCutSlot());
    EXPECT_EQ(State().m_shortCutSlots[35], SShortCutSlot());
    EXPECT_EQ(State().m_shortCutUseLevels[35], 36) << "the levels stay";
}

} // namespace
