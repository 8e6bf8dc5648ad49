/*
 * Checks CLuaInstance, which copies Lua tables into plain C++ data and runs scripts, files and
 * global functions. ReadTable turns a global table into an image, a list of maps in which a nested
 * table is stored as the index of its own map; FindInImage and NextInImage then work on that copy
 * without touching Lua. Other tests read single fields, register functions, and check which
 * failures show a message box. The Lua stack is shared by the calls on an instance, so its height
 * is compared with 0 after many of them.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "foundation/lua_instance.h"
#include "platform/win32/path_map.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

namespace {

// The instance has a Lua state from construction on, so there is no SetUp that opens it. The
// recorder is declared first and therefore outlives the instance.
class LuaInstanceTest : public ::testing::Test {
protected:
    void Run(const char* script) {
        lua_State* state = m_lua.GetState();
        ASSERT_NE(state, nullptr);
        // luaL_dostring leaves its error message on top of the stack, where lua_tostring picks it
        // up. A failed ASSERT leaves only this helper, so the calling test goes on after it.
        ASSERT_EQ(luaL_dostring(state, script), 0) << lua_tostring(state, -1);
    }

    int Top() { return lua_gettop(m_lua.GetState()); }

    testsupport::MessageBoxRecorder m_boxes;
    CLuaInstance m_lua;
};

TEST_F(LuaInstanceTest, NestedTableImage) {
    Run("t = {10, 20, x = {y = 1}}");
    // Map 0 is the table itself. The value under "x" carries no content of its own, only index 1,
    // the place of the map that holds y.
    LuaTableImage image = m_lua.ReadTable("t");
    ASSERT_EQ(image.size(), 2u);
    ASSERT_EQ(image[0].size(), 3u);
    EXPECT_EQ(image[0].at(LuaKey(1)).number, 10);
    EXPECT_EQ(image[0].at(LuaKey(1)).type, LuaValue::kNumber);
    EXPECT_EQ(image[0].at(LuaKey(2)).number, 20);
    const LuaValue& x = image[0].at(LuaKey(std::string("x")));
    EXPECT_EQ(x.type, LuaValue::kTable);
    EXPECT_EQ(x.index, 1);
    ASSERT_EQ(image[1].size(), 1u);
    EXPECT_EQ(image[1].at(LuaKey(std::string("y"))).number, 1);
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaInstanceTest, MapsAreNumberedDepthFirst) {
    // Four tables give four maps: t, a, b and z. Lua does not define whether a or z is visited
    // first, so no fixed index can be expected for either.
    Run("t = {a = {b = {c = true}}, z = {w = 'text'}}");
    LuaTableImage image = m_lua.ReadTable("t");
    ASSERT_EQ(image.size(), 4u);
    // A default LuaValue stands for the outermost table, so a search starts there and each found
    // table value leads one level deeper.
    LuaValue a = CLuaInstance::FindInImage(image, LuaValue(), LuaKey(std::string("a")));
    LuaValue b = CLuaInstance::FindInImage(image, a, LuaKey(std::string("b")));
    LuaValue c = CLuaInstance::FindInImage(image, b, LuaKey(std::string("c")));
    // If a is visited first it gets 1 and b gets 2; if z comes first they get 2 and 3. Only the
    // distance between them is certain.
    EXPECT_EQ(b.index, a.index + 1) << "a nested table is numbered right after its parent";
    EXPECT_EQ(c.type, LuaValue::kBoolean);
    EXPECT_TRUE(c.Flag());
    LuaValue w = CLuaInstance::FindInImage(
        image, CLuaInstance::FindInImage(image, LuaValue(), LuaKey(std::string("z"))), LuaKey(std::string("w")));
    EXPECT_EQ(w.type, LuaValue::kString);
    EXPECT_EQ(w.text, "text");
}

TEST_F(LuaInstanceTest, InvalidKeysAndOtherValuesAreLeftOut) {
    Run("t = {[0] = 1, [-3] = 2, [''] = 3, [2.9] = 4, f = print, ok = false, [true] = 5}");
    LuaTableImage image = m_lua.ReadTable("t");
    ASSERT_EQ(image.size(), 1u);
    // Of the seven entries only two stay: 0, -3, the empty text and true are not accepted as keys,
    // and a function is not stored as a value. A false value is kept and differs from a missing
    // one.
    EXPECT_EQ(image[0].size(), 2u);
    EXPECT_EQ(image[0].at(LuaKey(2)).number, 4) << "2.9 is cut to 2";
    const LuaValue& ok = image[0].at(LuaKey(std::string("ok")));
    EXPECT_EQ(ok.type, LuaValue::kBoolean);
    EXPECT_FALSE(ok.Flag());
}

TEST_F(LuaInstanceTest, NumbersAreCutTowardZero) {
    // The fraction is dropped, so -2.9 becomes -2 and not -3. 1e300 does not fit 64 bits and ends
    // at the nearest limit.
    Run("t = {a = 2.9, b = -2.9, c = 1e300, d = -1e300}");
    LuaTableImage image = m_lua.ReadTable("t");
    EXPECT_EQ(image[0].at(LuaKey(std::string("a"))).number, 2);
    EXPECT_EQ(image[0].at(LuaKey(std::string("b"))).number, -2);
    EXPECT_EQ(image[0].at(LuaKey(std::string("c"))).number, INT64_MAX);
    EXPECT_EQ(image[0].at(LuaKey(std::string("d"))).number, INT64_MIN);
}

TEST_F(LuaInstanceTest, KeysCutToTheSameNumberShareOneEntry) {
    Run("t = {} t[1] = 'one' t[1.5] = 'one and a half'");
    LuaTableImage image = m_lua.ReadTable("t");
    ASSERT_EQ(image[0].size(), 1u);
    // The keys 1 and 1.5 both become 1. Which text is kept depends on the order in which Lua walks
    // the table, so either is accepted.
    std::string text = image[0].at(LuaKey(1)).text;
    EXPECT_TRUE(text == "one" || text == "one and a half");
}

TEST_F(LuaInstanceTest, NotATableGivesAnEmptyImage) {
    Run("n = 5 s = 'x'");
    EXPECT_TRUE(m_lua.ReadTable("n").empty());
    EXPECT_TRUE(m_lua.ReadTable("s").empty());
    EXPECT_TRUE(m_lua.ReadTable("missing").empty());
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaInstanceTest, TableThatHoldsItselfEnds) {
    // A table that was already met is not copied again: its value points to the existing map. Both
    // self and child.parent lead back to 0, so two tables give two maps.
    Run("t = {name = 'loop'} t.self = t t.child = {parent = t}");
    LuaTableImage image = m_lua.ReadTable("t");
    ASSERT_EQ(image.size(), 2u);
    const LuaValue& self = image[0].at(LuaKey(std::string("self")));
    EXPECT_EQ(self.type, LuaValue::kTable);
    EXPECT_EQ(self.index, 0);
    const LuaValue& child = image[0].at(LuaKey(std::string("child")));
    EXPECT_EQ(image[static_cast<std::size_t>(child.index)].at(LuaKey(std::string("parent"))).index, 0);
}

TEST_F(LuaInstanceTest, VeryDeepNestingIsCut) {
    // Each table holds exactly one other, so the number of maps equals the number of levels read:
    // the outermost one plus kMaxImageDepth below it.
    Run("t = {} local c = t for i = 1, 1000 do c.n = {} c = c.n end");
    LuaTableImage image = m_lua.ReadTable("t");
    EXPECT_EQ(image.size(), static_cast<std::size_t>(CLuaInstance::kMaxImageDepth) + 1);
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaInstanceTest, NextInImageWalksTextKeysFirst) {
    Run("t = {30, 10, zeta = 1, alpha = 2, [7] = 3}");
    LuaTableImage image = m_lua.ReadTable("t");
    std::vector<std::string> order;
    LuaKey key;
    while (true) {
        // A default key asks for the first entry, and each returned key is passed back in to get
        // the one after it. An invalid value marks the end.
        auto [next, value] = CLuaInstance::NextInImage(image, LuaValue(), key);
        if (!value.IsValid()) {
            break;
        }
        // An empty text is never a key in an image, so an empty text here means that the key is a
        // number.
        order.push_back(next.text.empty() ? std::to_string(next.number) : next.text);
        key = next;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"alpha", "zeta", "1", "2", "7"}));

    // A key that is absent ends the walk. It does not continue with the next larger key.
    EXPECT_FALSE(CLuaInstance::NextInImage(image, LuaValue(), LuaKey(99)).second.IsValid())
        << "a valid key that is not in the map";
    LuaValue number;
    number.type = LuaValue::kNumber;
    EXPECT_FALSE(CLuaInstance::NextInImage(image, number, LuaKey()).second.IsValid()) << "no map for a number";
    // The image has a single map, so index 5 points past its end. Both lookups must answer with an
    // invalid value instead of reading there.
    LuaValue outside;
    outside.type = LuaValue::kTable;
    outside.index = 5;
    EXPECT_FALSE(CLuaInstance::NextInImage(image, outside, LuaKey()).second.IsValid());
    EXPECT_FALSE(CLuaInstance::FindInImage(image, outside, LuaKey(1)).IsValid());
    EXPECT_FALSE(CLuaInstance::NextInImage(LuaTableImage(), LuaValue(), LuaKey()).second.IsValid());
}

TEST_F(LuaInstanceTest, GetTableValueLeavesTheStackAsItFoundIt) {
    Run("t = {5, name = 'n', flag = true}");
    LuaValue first = m_lua.GetTableValue("t", LuaKey(1));
    EXPECT_EQ(first.type, LuaValue::kNumber);
    EXPECT_EQ(first.number, 5);
    EXPECT_EQ(m_lua.GetTableValue("t", LuaKey(std::string("name"))).text, "n");
    EXPECT_TRUE(m_lua.GetTableValue("t", LuaKey(std::string("flag"))).Flag());
    // The table has only one numbered entry, so key 2 is well formed but absent and the type is
    // kNone.
    EXPECT_EQ(m_lua.GetTableValue("t", LuaKey(2)).type, LuaValue::kNone);
    EXPECT_FALSE(m_lua.GetTableValue("t", LuaKey()).IsValid()) << "an invalid key";
    EXPECT_FALSE(m_lua.GetTableValue("print", LuaKey(1)).IsValid()) << "not a table";
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaInstanceTest, GlobalsAndFunctions) {
    m_lua.SetGlobalBool("b", true);
    m_lua.SetGlobalNumber("n", 4.5);
    // The lambda captures nothing, so it can serve as a plain C function for Lua. The returned 1
    // is the number of results it left on the stack.
    m_lua.RegisterFunction("twice", [](lua_State* state) {
        lua_pushnumber(state, 2 * luaL_checknumber(state, 1));
        return 1;
    });
    // The script gathers the three values in one table so that ReadTable can fetch them together.
    // 4.5 arrives as 4, because images hold whole numbers.
    Run("r = {b, n, twice(21)}");
    LuaTableImage image = m_lua.ReadTable("r");
    EXPECT_TRUE(image[0].at(LuaKey(1)).Flag());
    EXPECT_EQ(image[0].at(LuaKey(2)).number, 4);
    EXPECT_EQ(image[0].at(LuaKey(3)).number, 42);
}

TEST_F(LuaInstanceTest, MessageBoxFunction) {
    Run("MessageBox('hello')");
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "hello");
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "CLuaInstance");
    EXPECT_EQ(m_boxes.Boxes()[0].owner, nullptr);
}

TEST_F(LuaInstanceTest, CallGlobalReportsErrorsAndPopsThem) {
    Run("function good() called = true end function bad() error('broken') end");
    EXPECT_TRUE(m_lua.CallGlobal("good"));
    // _G is Lua's own table of globals, so a single global can be read as one of its fields.
    EXPECT_TRUE(m_lua.GetTableValue("_G", LuaKey(std::string("called"))).Flag());
    EXPECT_FALSE(m_lua.CallGlobal("bad"));
    EXPECT_FALSE(m_lua.CallGlobal("missing"));
    // A function that raises an error and one that does not exist are each reported once, and both
    // return false.
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Lua Error");
    EXPECT_NE(m_boxes.Boxes()[0].text.find("broken"), std::string::npos);
    EXPECT_EQ(Top(), 0) << "error messages are popped";
}

TEST_F(LuaInstanceTest, RunFileAndRunDataFile) {
    testsupport::TempDir dir;
    testsupport::ScopedCurrentDir cwd(dir.Path());
    dir.Write("Script.lua", "fromfile = {1, 2, 3}");
    dir.Write("data/Scripts/Table.lua", "fromdata = {k = 'v'}");
    dir.Write("Broken.lua", "this is not lua");
    // The cache is cleared after the directory was changed and the files written, so that no
    // earlier lookup can answer for these names.
    platform::ClearPathCache();

    EXPECT_TRUE(m_lua.RunFile("script.lua")) << "names are matched ignoring case";
    EXPECT_EQ(m_lua.ReadTable("fromfile")[0].size(), 3u);
    // This form looks below the data directory and accepts backslashes and another letter case, so
    // it finds data/Scripts/Table.lua.
    EXPECT_TRUE(m_lua.RunDataFile("scripts\\table.lua"));
    EXPECT_EQ(m_lua.GetTableValue("fromdata", LuaKey(std::string("k"))).text, "v");
    EXPECT_TRUE(m_boxes.Boxes().empty());

    EXPECT_FALSE(m_lua.RunFile("Broken.lua"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Broken.lua");
    EXPECT_FALSE(m_lua.RunDataFile("missing.lua")) << "a missing file shows nothing";
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaInstanceTest, OpenAndClose) {
    Run("x = 1");
    // Open on an instance that is already open replaces its state, so x is gone afterwards.
    m_lua.Open();
    ASSERT_NE(m_lua.GetState(), nullptr);
    EXPECT_EQ(m_lua.GetTableValue("_G", LuaKey(std::string("x"))).type, LuaValue::kNone) << "a fresh state";
    m_lua.Close();
    EXPECT_EQ(m_lua.GetState(), nullptr);
    // An open state has print, so the false comes from the closed instance. Top() must not be used
    // from here on, because there is no state left to ask.
    EXPECT_FALSE(m_lua.CallGlobal("print"));
    EXPECT_TRUE(m_lua.ReadTable("t").empty());
}

} // namespace
