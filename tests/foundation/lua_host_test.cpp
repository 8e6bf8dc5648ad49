/*
 * Drives CLuaHost against a real Lua state: scripts are written into a temporary directory, loaded
 * by name, and then observed through the host's own calls and the raw Lua stack. The first tests
 * settle which file a name reaches and what a failing script reports. The next ones follow values
 * through the type string of CallFunction into Lua and back, and the table tests walk nested
 * tables by pushing them on the Lua stack. That stack is shared by these calls, so many tests
 * check its height afterwards. The last group covers CallRun and CallFunctionUntilFailure, which
 * limit how often one failure is shown.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <optional>
#include <string>
#include <vector>

#include "foundation/lua_host.h"
#include "foundation/lua_host_links.h"
#include "lua_chunk_fixture.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

namespace {

using testsupport::MessageBoxRecorder;
using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// Members are built in declaration order and destroyed in reverse. The host therefore goes first,
// while the recorder still exists, and m_cwd, which is built from m_dir's path, goes before m_dir.
class LuaHostTest : public ::testing::Test {
protected:
    void SetUp() override { m_host.Open(); }

    // Loads a source script from the disk (the user-file form of LoadScript).
    bool Run(const std::string& source) {
        // The file carries an extension but is loaded without one, so the host has to add it. A
        // second Run overwrites the file, yet globals of the first stay, because the Lua state is
        // the same.
        m_dir.Write("script.lua", source);
        return m_host.LoadScript("script", false, true);
    }

    // Height of the main Lua stack: 0 means nothing was left behind. Use it only while the host is
    // open, since lua_gettop needs a live state.
    int Top() { return lua_gettop(m_host.GetState()); }

    TempDir m_dir;
    ScopedCurrentDir m_cwd{m_dir.Path()};
    MessageBoxRecorder m_boxes;
    CLuaHost m_host;
};

// ---- Loading scripts.

TEST_F(LuaHostTest, DataScriptPrefersTheCompiledChunk) {
    // Both files set the same global, so its value tells which one ran. They are stored in lower
    // case with slashes while the request uses mixed case and backslashes, so the name matching is
    // covered too.
    m_dir.Write("data/luafiles514/lua files/datainfo/npcidentity.lub",
                testsupport::CompileLuaChunk("which = 'compiled'"));
    m_dir.Write("data/luafiles514/lua files/datainfo/npcidentity.lua", "which = 'source'");
    EXPECT_TRUE(m_host.LoadScript("Lua Files\\DataInfo\\NPCIdentity", true, false));
    EXPECT_EQ(m_host.GetGlobalString("which"), "compiled");
}

TEST_F(LuaHostTest, DataScriptFallsBackToTheSource) {
    m_dir.Write("data/LuaFiles514/Lua Files/DataInfo/JobName.lua", "which = 'source'");
    EXPECT_TRUE(m_host.LoadScript("Lua Files\\DataInfo\\JobName", true, false));
    EXPECT_EQ(m_host.GetGlobalString("which"), "source");
}

TEST_F(LuaHostTest, A32BitCompiledScriptIsConvertedAndRun) {
    // The chunk holds a string constant and a nested function, so the conversion has to get both
    // right: "loaded" checks the first, and calling Twice with 21 checks the second.
    std::string chunk = testsupport::CompileLuaChunk("function Twice(x) return x * 2 end\nloaded = 'lub32'");
    m_dir.Write("data/LuaFiles514/old.lub", testsupport::NarrowLuaChunkTo32Bit(chunk));
    EXPECT_TRUE(m_host.LoadScript("old", true, false));
    EXPECT_EQ(m_host.GetGlobalString("loaded"), "lub32");
    int twice = 0;
    EXPECT_TRUE(m_host.CallFunction("Twice", "d>d", 21, &twice));
    EXPECT_EQ(twice, 42);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(LuaHostTest, UserFilesAreReadFromTheNameItself) {
    // The same relative name exists in two places with different numbers. Reading 7 and not 99
    // shows that the user-file form does not look into the data tree when the name itself exists.
    m_dir.Write("SaveData/OptionInfo.lua", "option = 7");
    m_dir.Write("data/LuaFiles514/SaveData/OptionInfo.lua", "option = 99");
    EXPECT_TRUE(m_host.LoadScript("SaveData\\OptionInfo", false, true));
    EXPECT_EQ(m_host.GetGlobalNumber("option"), 7);
}

TEST_F(LuaHostTest, ARestrictedScriptSetsGlobalsButReachesNoFileProcessOrLoader) {
    // The "or" chain gives 'some' as soon as a single listed name is reachable, so 'none' proves
    // that each of them is nil. The "and" chain works the other way: one missing library is enough
    // for 'missing'.
    m_dir.Write("SaveData/UserKeys.lua", "keys = { up = 38 }\n"
                                         "function Twice(x) return x * 2 end\n"
                                         "hidden = (os or io or debug or require or dofile or loadfile or load or "
                                         "loadstring or getfenv or setfenv or _G) and 'some' or 'none'\n"
                                         "shown = (string and table and math and pairs) and 'all' or 'missing'\n");
    EXPECT_TRUE(m_host.LoadScript("SaveData\\UserKeys", false, true, CLuaHost::ScriptAccess::Restricted));
    // What a restricted script defines must still land where the ordinary getters and CallFunction
    // look, otherwise its settings could not be read back.
    EXPECT_EQ(m_host.GetGlobalString("hidden"), "none");
    EXPECT_EQ(m_host.GetGlobalString("shown"), "all");
    EXPECT_EQ(m_host.GetTableInt("keys", 1, "up"), 38);
    int twice = 0;
    EXPECT_TRUE(m_host.CallFunction("Twice", "d>d", 4, &twice));
    EXPECT_EQ(twice, 8);
    // The restriction belongs to one load and not to the state: a script loaded afterwards without
    // it sees os and io again.
    EXPECT_TRUE(Run("full = (os and io) and 'yes' or 'no'")) << "other scripts keep every library";
    EXPECT_EQ(m_host.GetGlobalString("full"), "yes");
}

TEST_F(LuaHostTest, ARestrictedScriptCanNeitherReplaceALibraryNorRunCompiledCode) {
    struct Case {
        const char* file;
        std::string bytes;
    };
    // Three ways to fail: assigning to a library name, using a library that is absent, and
    // precompiled bytes under a source extension. The last shows that the content counts and not
    // only the file name.
    const Case cases[] = {
        {"SaveData/a.lua", "os = { execute = print }"},
        {"SaveData/b.lua", "io.open('x', 'w')"},
        {"SaveData/c.lua", testsupport::CompileLuaChunk("compiled = 1")},
    };
    for (const Case& c : cases) {
        m_dir.Write(c.file, c.bytes);
        // "SaveData/" is nine characters long, so substr(9, 1) takes the single letter of the file
        // name: "SaveData/a.lua" is loaded as "SaveData\a".
        const std::string name = std::string("SaveData\\") + std::string(c.file).substr(9, 1);
        EXPECT_FALSE(m_host.LoadScript(name.c_str(), false, true, CLuaHost::ScriptAccess::Restricted)) << c.file;
    }
    // The three possible sources of this global use different numbers: 1 from c.lua, 2 from the
    // compiled file and 3 from the source beside it.
    m_dir.Write("SaveData/d.lub", testsupport::CompileLuaChunk("compiled = 2"));
    m_dir.Write("SaveData/d.lua", "compiled = 3");
    EXPECT_TRUE(m_host.LoadScript("SaveData\\d", false, true, CLuaHost::ScriptAccess::Restricted));
    EXPECT_EQ(m_host.GetGlobalNumber("compiled"), 3) << "the source, never the compiled form";
    EXPECT_TRUE(Run("ok = type(os.time) == 'function' and 1 or 0"));
    EXPECT_EQ(m_host.GetGlobalNumber("ok"), 1) << "the library is untouched";
}

TEST_F(LuaHostTest, MissingScriptFailsQuietly) {
    // A file that is not there returns false without a box, in the data form and in the user form
    // alike. Only a script that is found and then fails is reported.
    EXPECT_FALSE(m_host.LoadScript("Lua Files\\Nothing", true, false));
    EXPECT_FALSE(m_host.LoadScript("SaveData\\Nothing", false, true));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(LuaHostTest, ScriptErrorIsShownUnderTheScriptName) {
    m_dir.Write("data/LuaFiles514/Lua Files/broken.lua", "before = 1\nerror('bad data')\nafter = 1");
    EXPECT_FALSE(m_host.LoadScript("Lua Files\\broken", true, false));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Lua Files\\broken");
    // Lua puts the script position in front of the message, so the test searches for the text
    // instead of comparing the whole. The line break at the end is added to the message.
    EXPECT_NE(m_boxes.Boxes()[0].text.find("bad data"), std::string::npos);
    EXPECT_EQ(m_boxes.Boxes()[0].text.back(), '\n');
    EXPECT_EQ(m_boxes.Boxes()[0].owner, nullptr);
    EXPECT_EQ(m_host.GetGlobalNumber("before"), 1); // effects before the error stay
    // -1 is what an open host answers for a number that is not set, so the line after error() was
    // never reached.
    EXPECT_EQ(m_host.GetGlobalNumber("after"), -1);
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaHostTest, SyntaxErrorIsShownUnderTheScriptName) {
    // This text does not compile, so nothing of it runs. The caption is the name as passed to
    // LoadScript, without the extension.
    EXPECT_FALSE(Run("x = = 1"));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "script");
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaHostTest, ClosedHostDoesNothing) {
    // A separate host that was never opened. The fixture's own host is open and would hide a
    // missing check for a null state.
    CLuaHost closed;
    EXPECT_FALSE(closed.IsOpen());
    int result = 5;
    EXPECT_FALSE(closed.LoadScript("script", false, true));
    EXPECT_FALSE(closed.CallFunction("f", "d>d", 1, &result));
    // A closed host answers 0 here, while an open host answers -1 for a missing number.
    // GetTableInt below makes the same difference.
    EXPECT_EQ(closed.GetGlobalNumber("x"), 0);
    EXPECT_EQ(closed.GetGlobalString("x"), "");
    EXPECT_FALSE(closed.IsGlobalTable("x"));
    EXPECT_FALSE(closed.EnterSubTable(0, 1));
    EXPECT_EQ(closed.GetTableInt("t", 0, 1), 0);
    int reference = 0;
    EXPECT_EQ(closed.NewThread(&reference), nullptr);
    closed.ClearStack();
    // The result place keeps its preset 5, because a refused call writes nothing.
    EXPECT_EQ(result, 5);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(LuaHostTest, OpenAgainForgetsEverythingLoaded) {
    ASSERT_TRUE(Run("kept = 1"));
    // Opening an open host needs no Close before it: the old state is replaced and its globals are
    // gone.
    m_host.Open();
    EXPECT_TRUE(m_host.IsOpen());
    EXPECT_EQ(m_host.GetGlobalNumber("kept"), -1);
    m_host.Close();
    EXPECT_FALSE(m_host.IsOpen());
    m_host.Close(); // twice is harmless
}

// ---- Calling functions.

TEST_F(LuaHostTest, CallPassesEveryKindAndFetchesEveryKind) {
    // The function changes each value in its own way, so an argument that is swapped or passed
    // through unread would show: true becomes false, 21 becomes 42, 5.0 becomes 2.5 and "hi"
    // becomes "hi!".
    ASSERT_TRUE(Run(R"(
        function Mix(b, d, l, s)
            return not b, d * 2, l / 2, s .. "!"
        end)"));
    bool flag = true;
    int number = 0;
    double real = 0;
    std::string text;
    // Letters before '>' describe the arguments and letters after it the results: b is a bool, d
    // an int, l a double and s a text. The C++ values follow in the same order, arguments first,
    // then one pointer for each result.
    EXPECT_TRUE(m_host.CallFunction("Mix", "bdls>bdls", true, 21, 5.0, "hi", &flag, &number, &real, &text));
    EXPECT_FALSE(flag);
    EXPECT_EQ(number, 42);
    EXPECT_DOUBLE_EQ(real, 2.5);
    EXPECT_EQ(text, "hi!");
    EXPECT_EQ(Top(), 0);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(LuaHostTest, TextResultsOutliveTheLuaStack) {
    ASSERT_TRUE(Run("function Name(id) return 'item' .. id .. string.rep('x', 100) end"));
    std::string first;
    std::string second;
    ASSERT_TRUE(m_host.CallFunction("Name", "d>s", 1, &first));
    ASSERT_TRUE(m_host.CallFunction("Name", "d>s", 2, &second));
    // After the calls nothing in Lua refers to the returned strings, so a full collection may free
    // them. The texts stay right only if they were copied out, and the first must also survive the
    // second call.
    lua_gc(m_host.GetState(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(first, "item1" + std::string(100, 'x'));
    EXPECT_EQ(second, "item2" + std::string(100, 'x'));
}

// One Lua expression and what it must become when the same value is fetched as an int, as a bool
// and as a text.
struct ResultCase {
    const char* expression;
    int number;
    bool flag;
    const char* text;
};

TEST_F(LuaHostTest, ResultConversionsFollowLuaValues) {
    // Truth follows Lua: only nil and false are false, so 0 and {} are true. Numbers are cut
    // toward zero, -3.9 to -3, and held to the int range, so 1e20 gives 2147483647. The lower
    // limit is written as -2147483647 - 1 because 2147483648 does not fit an int.
    const ResultCase cases[] = {
        {"12", 12, true, "12"},
        {"'12'", 12, true, "12"},
        {"{}", 0, true, ""},
        {"nil", 0, false, ""},
        {"false", 0, false, ""},
        {"0", 0, true, "0"},
        {"-3.9", -3, true, "-3.9"},
        {"3.9", 3, true, "3.9"},
        {"'abc'", 0, true, "abc"},
        {"1e20", 2147483647, true, "1e+20"},
        {"-1e20", -2147483647 - 1, true, "-1e+20"},
        {"0/0", 0, true, "nan"},
    };
    for (const ResultCase& c : cases) {
        // The value is returned three times because each result letter consumes its own slot. R is
        // defined anew for each row and replaces the one before.
        ASSERT_TRUE(Run(std::string("function R() local v = ") + c.expression + " return v, v, v end"));
        int number = -99;
        // The places start with values that differ from the expected ones, so a conversion that
        // writes nothing fails the test.
        bool flag = !c.flag;
        std::string text = "stale";
        ASSERT_TRUE(m_host.CallFunction("R", ">dbs", &number, &flag, &text)) << c.expression;
        EXPECT_EQ(number, c.number) << c.expression;
        EXPECT_EQ(flag, c.flag) << c.expression;
        // How a NaN is printed depends on the C library, with or without a sign, so for that row
        // only the number and the flag are compared.
        if (std::string(c.text) != "nan") {
            EXPECT_EQ(text, c.text) << c.expression;
        }
    }
}

TEST_F(LuaHostTest, OptionalTextResultsTellNoTextFromAnEmptyText) {
    struct Case {
        const char* expression;
        std::optional<std::string> text;
    };
    // A number counts as text, so 7 gives "7". For nil, false and a table the plain std::string
    // form gives "", and only the optional form tells them from a real empty text.
    const Case cases[] = {
        {"''", std::string()}, {"'abc'", std::string("abc")}, {"7", std::string("7")},
        {"nil", std::nullopt}, {"false", std::nullopt},       {"{}", std::nullopt},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(std::string("function R() return ") + c.expression + " end"));
        // The preset must be replaced even when the answer is "no text": a successful call resets
        // the optional.
        std::optional<std::string> text = "stale";
        ASSERT_TRUE(m_host.CallFunction("R", ">s", &text)) << c.expression;
        EXPECT_EQ(text, c.text) << c.expression;
    }
    // A failed call leaves the place as the caller set it.
    std::optional<std::string> kept = "kept";
    EXPECT_FALSE(m_host.CallFunction("NoSuchFunction", ">s", &kept));
    EXPECT_EQ(kept, std::optional<std::string>("kept"));
    // Table fields are read into plain texts only.
    ASSERT_TRUE(Run("t = { name = 'x' }"));
    // IsGlobalTable leaves the table on the stack as the subject of the next read. That makes the
    // optional place the only thing wrong with the call below, and ClearStack removes the table
    // afterwards.
    ASSERT_TRUE(m_host.IsGlobalTable("t"));
    EXPECT_FALSE(m_host.ReadTableField("ss", "name", &kept));
    m_host.ClearStack();
}

TEST_F(LuaHostTest, NoResultsLeaveTheStackAsItWas) {
    // The third call passes no argument, so n is nil and "n or 0" keeps the sum valid: 1 + 2 + 0 =
    // 3.
    ASSERT_TRUE(Run("calls = 0 function Count(n) calls = calls + (n or 0) end t = {}"));
    // A table is left on the stack on purpose. With a height of 1 to begin with, a call that
    // popped too much would be noticed as well as one that popped too little.
    ASSERT_TRUE(m_host.IsGlobalTable("t"));
    EXPECT_EQ(Top(), 1);
    EXPECT_TRUE(m_host.CallFunction("Count", "d", 1));
    EXPECT_TRUE(m_host.CallFunction("Count", "d>", 2));
    EXPECT_TRUE(m_host.CallFunction("Count", ""));
    EXPECT_EQ(Top(), 1);
    EXPECT_EQ(m_host.GetGlobalNumber("calls"), 3);
}

TEST_F(LuaHostTest, InvalidLetterIsShownAndSkipped) {
    ASSERT_TRUE(Run("function Args(...) return select('#', ...), ... end"));
    int count = 0;
    int first = 0;
    // The unknown letter pushes nothing and takes no C++ value, so Args sees one argument and
    // returns 1 and 7. The call itself still succeeds.
    EXPECT_TRUE(m_host.CallFunction("Args", "dx>dd", 7, &count, &first));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "invalid option (x)");
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Args");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(first, 7);

    m_boxes.Clear();
    int second = -1;
    // Args(4, 5) returns 2, 4, 5. An unknown result letter uses up a Lua result but no C++ place,
    // which is why only two pointers are passed for three letters.
    EXPECT_TRUE(m_host.CallFunction("Args", "dd>dqd", 4, 5, &count, &second));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "invalid option (q)");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(second, 5); // the slot of 'q' (the first argument) is skipped
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaHostTest, BoolArgumentIsDecidedByItsLowByte) {
    ASSERT_TRUE(Run("function Same(b) return b end"));
    bool out = true;
    // 256 is 0x100, so its low byte is 0 and Lua receives false, although the int is not zero.
    EXPECT_TRUE(m_host.CallFunction("Same", "b>b", 256, &out));
    EXPECT_FALSE(out);
    EXPECT_TRUE(m_host.CallFunction("Same", "b>b", 1, &out));
    EXPECT_TRUE(out);
}

TEST_F(LuaHostTest, MissingFunctionOrRuntimeErrorIsShownAndEmptiesTheStack) {
    ASSERT_TRUE(Run("function Fail() error('broken') end t = {}"));
    // This table belongs to the caller, yet the failed call below removes it as well. After a
    // failure a table walk has to start again from its global, whereas a successful call leaves
    // the caller's entries alone.
    m_host.IsGlobalTable("t");
    int untouched = 9;
    EXPECT_FALSE(m_host.CallFunction("NoSuchFunction", "d>d", 1, &untouched));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "NoSuchFunction");
    EXPECT_NE(m_boxes.Boxes()[0].text.find("attempt to call a nil value"), std::string::npos);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(untouched, 9);

    EXPECT_FALSE(m_host.CallFunction("Fail", ">d", &untouched));
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_NE(m_boxes.Boxes()[1].text.find("broken"), std::string::npos);
    EXPECT_EQ(untouched, 9);
}

TEST_F(LuaHostTest, ValuesThatDoNotFitTheTypeStringAreRefusedBeforeTheCall) {
    // The counter tells a refusal before the call from a failure inside it: it must still be 0
    // after the seven bad calls.
    ASSERT_TRUE(Run("calls = 0 function F(...) calls = calls + 1 return 1 end"));
    int number = 0;
    std::string text;
    double real = 0;
    EXPECT_FALSE(m_host.CallFunction("F", "d>d", "text", &number)); // text for an int
    EXPECT_FALSE(m_host.CallFunction("F", "s>d", 1, &number));      // int for a text
    EXPECT_FALSE(m_host.CallFunction("F", "d>s", 1, &number));      // int place for a text
    EXPECT_FALSE(m_host.CallFunction("F", "d>d", 1));               // result place missing
    EXPECT_FALSE(m_host.CallFunction("F", "d", 1, 2));              // one value too many
    EXPECT_FALSE(m_host.CallFunction("F", "dd", 1));                // one value too few
    EXPECT_FALSE(m_host.CallFunction("F", "d>l", 1, &number));      // int place for a double
    // Each refusal shows a box of its own, so a mismatch between the letters and the values is not
    // silent.
    EXPECT_EQ(m_boxes.Boxes().size(), 7u);
    EXPECT_EQ(m_host.GetGlobalNumber("calls"), 0);
    // Widening an int to a double or a bool is fine.
    EXPECT_TRUE(m_host.CallFunction("F", "lb>l", 3, 1, &real));
    EXPECT_EQ(m_host.GetGlobalNumber("calls"), 1);
    std::string name = "as std::string";
    // A std::string works as a text argument just like a literal. F returns the number 1, which
    // arrives as "1" in a text place.
    EXPECT_TRUE(m_host.CallFunction("F", "s>s", name, &text));
    EXPECT_EQ(text, "1");
}

TEST_F(LuaHostTest, CallFunctionVCallsAFieldOfAGlobalTable) {
    ASSERT_TRUE(Run("Job = { Name = function(id) return 'job' .. id end }"));
    std::string text;
    EXPECT_TRUE(m_host.CallFunctionV("Job", "Name", "d>s", 4, &text));
    EXPECT_EQ(text, "job4");
    EXPECT_EQ(Top(), 0);
    // When the table itself is missing, the call fails with a box and the caption is still the
    // function's name, not the table's. The text keeps the result of the call before.
    EXPECT_FALSE(m_host.CallFunctionV("NoTable", "Name", "d>s", 4, &text));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Name");
    EXPECT_EQ(text, "job4");
}

TEST_F(LuaHostTest, LongErrorMessagesAreShownWhole) {
    std::string longText(2000, 'e');
    // Level 0 makes error() add no position, so the shown text can be compared exactly: the 2000
    // letters and the line break that is added to a script error.
    ASSERT_TRUE(Run("function Long() error('" + longText + "', 0) end"));
    EXPECT_FALSE(m_host.CallFunction("Long", ""));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, longText + "\n");
    // ShowError formats like printf and needs no host object. Unlike the script error above, its
    // text gets no line break.
    CLuaHost::ShowError("Caption", "%s-%d", longText.c_str(), 5);
    EXPECT_EQ(m_boxes.Boxes()[1].text, longText + "-5");
    EXPECT_EQ(m_boxes.Boxes()[1].caption, "Caption");
}

// ---- Globals and tables.

TEST_F(LuaHostTest, GlobalFunctionsAreToldFromOtherValues) {
    // Here c holds a C function, which counts as a function too, while s only holds the name of
    // one and does not.
    ASSERT_TRUE(Run("function F() end t = {} n = 1 s = 'F' c = print"));
    EXPECT_TRUE(m_host.IsGlobalFunction("F"));
    EXPECT_TRUE(m_host.IsGlobalFunction("c"));
    for (const char* name : {"t", "n", "s", "missing"}) {
        EXPECT_FALSE(m_host.IsGlobalFunction(name)) << name;
    }
    // Unlike IsGlobalTable, this question leaves nothing on the stack, so it can be asked in the
    // middle of a table walk.
    EXPECT_EQ(Top(), 0);
    CLuaHost closed;
    EXPECT_FALSE(closed.IsGlobalFunction("F"));
}

TEST_F(LuaHostTest, GlobalNumbersAndTexts) {
    // These values cover cutting (-2.7 to -2), a text that reads as a number ('42') and values
    // that are no number at all, which answer -1 just like a missing name. A global that really
    // holds -1 cannot be told from those.
    ASSERT_TRUE(Run("CanDragWnd = 1 cut = -2.7 numtext = '42' word = 'abc' t = {}"));
    EXPECT_EQ(m_host.GetGlobalNumber("CanDragWnd"), 1);
    EXPECT_EQ(m_host.GetGlobalNumber("cut"), -2);
    EXPECT_EQ(m_host.GetGlobalNumber("numtext"), 42);
    EXPECT_EQ(m_host.GetGlobalNumber("word"), -1);
    EXPECT_EQ(m_host.GetGlobalNumber("missing"), -1);
    EXPECT_EQ(m_host.GetGlobalNumber("t"), -1);
    EXPECT_EQ(m_host.GetGlobalString("word"), "abc");
    EXPECT_EQ(m_host.GetGlobalString("CanDragWnd"), "1");
    EXPECT_EQ(m_host.GetGlobalString("t"), "");
    EXPECT_EQ(m_host.GetGlobalString("missing"), "");
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaHostTest, WalkingNestedTables) {
    ASSERT_TRUE(Run(R"(
        Items = { [501] = { name = "Red Potion", weight = 7, rate = 0.5, slots = { 1, 2 } }, flat = 3 })"));
    ASSERT_TRUE(m_host.IsGlobalTable("Items"));
    // The first argument gives the kind of the key: 0 for a number, 1 for a text. A successful
    // step pushes the inner table above its parent, so the stack is now two high.
    ASSERT_TRUE(m_host.EnterSubTable(0, 501));
    std::string name;
    int weight = 0;
    double rate = 0;
    // The first letter is the kind of the key and the second the kind of the value. The read works
    // on the table at the top and pops what it fetched, so several fields can be read in a row.
    EXPECT_TRUE(m_host.ReadTableField("ss", "name", &name));
    EXPECT_TRUE(m_host.ReadTableField("sd", "weight", &weight));
    EXPECT_TRUE(m_host.ReadTableField("sl", "rate", &rate));
    EXPECT_EQ(name, "Red Potion");
    EXPECT_EQ(weight, 7);
    EXPECT_DOUBLE_EQ(rate, 0.5);
    EXPECT_EQ(Top(), 2);

    ASSERT_TRUE(m_host.EnterSubTable(1, "slots"));
    int slot = 0;
    EXPECT_TRUE(m_host.ReadTableField("dd", 2, &slot));
    EXPECT_EQ(slot, 2);

    // A value of the wrong kind leaves the place alone; the value is popped anyway.
    int untouched = 77;
    // slots has two entries, so key 3 gives nil. The read still returns true: the return value
    // does not say whether the field was there, only a preset place does.
    EXPECT_TRUE(m_host.ReadTableField("dd", 3, &untouched));
    EXPECT_EQ(untouched, 77);
    EXPECT_EQ(Top(), 3);

    // A first letter that is not a key kind reads the stack top itself (and pops it).
    EXPECT_TRUE(m_host.ReadTableField("xd", &untouched));
    EXPECT_EQ(untouched, 77);
    EXPECT_EQ(Top(), 2);

    EXPECT_FALSE(m_host.EnterSubTable(1, "name"));  // a string, not a table
    EXPECT_FALSE(m_host.EnterSubTable(1, "other")); // walking from a non-table is harmless
    m_host.ClearStack();
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaHostTest, TableReadsLeaveTheStackAsTheyFoundIt) {
    ASSERT_TRUE(Run("JobInheritTable = { [4001] = 1, Knight = 7 } JOB_INHERIT_LIST2 = { [1] = -1 } T = {name='n'}"));
    // One slot leaked per read would run into the stack limit long before 20000 rounds, so the
    // loop shows that each read restores the stack.
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(m_host.GetTableInt("JobInheritTable", 0, 4001), 1);
    }
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(m_host.GetTableInt("JobInheritTable", 1, "Knight"), 7);
    // Here -1 is the stored value, while in the lines below it means failure. The caller cannot
    // tell the two apart.
    EXPECT_EQ(m_host.GetTableInt("JOB_INHERIT_LIST2", 0, 1), -1);
    EXPECT_EQ(m_host.GetTableInt("JobInheritTable", 0, 9), -1);      // no such field
    EXPECT_EQ(m_host.GetTableInt("Missing", 0, 1), -1);              // not a table
    EXPECT_EQ(m_host.GetTableInt("JobInheritTable", 2, 4001), -1);   // bad key kind
    EXPECT_EQ(m_host.GetTableInt("JobInheritTable", 0, "4001"), -1); // key does not fit the kind
    EXPECT_EQ(m_host.GetTableString("T", 1, "name"), "n");
    EXPECT_EQ(m_host.GetTableString("T", 1, "none"), "");
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaHostTest, WalkingWithoutClearingStopsAtTheStackLimitInsteadOfCrashing) {
    ASSERT_TRUE(Run("t = {}"));
    bool failed = false;
    // Each successful IsGlobalTable pushes one more table. 20000 is only an upper bound: the loop
    // ends at the first refusal, and clearing the stack makes the host usable again.
    for (int i = 0; i < 20000 && !failed; ++i) {
        failed = !m_host.IsGlobalTable("t");
    }
    EXPECT_TRUE(failed);
    m_host.ClearStack();
    EXPECT_TRUE(m_host.IsGlobalTable("t"));
}

TEST_F(LuaHostTest, NewThreadIsAnchoredInTheRegistry) {
    int reference = -1;
    lua_State* thread = m_host.NewThread(&reference);
    ASSERT_NE(thread, nullptr);
    // luaL_ref hands out positive numbers for real entries, and its two special values are
    // negative. With the stack empty, the registry entry is what keeps the thread from being
    // collected.
    EXPECT_GT(reference, 0);
    EXPECT_EQ(Top(), 0);
    lua_rawgeti(m_host.GetState(), LUA_REGISTRYINDEX, reference);
    EXPECT_EQ(lua_tothread(m_host.GetState(), -1), thread);
    lua_settop(m_host.GetState(), 0);
}

} // namespace

// ---- Calls once per row.

// The first failed call of a run shows its box; every later call of the run fails at once,
// with no box and without running the script; the results keep their preset values.
TEST_F(LuaHostTest, ARunEndsAtItsFirstFailedCallWithOneBox) {
    // The counter goes up before the error is raised, so the failing call is included: ids 1, 2
    // and 3 give 3.
    ASSERT_TRUE(Run("calls = 0\n"
                    "function Level(id) calls = calls + 1; if id == 3 then error('no level for ' .. id) end "
                    "return id * 10 end"));
    std::vector<int> levels;
    {
        // The run lasts as long as this object, so the inner braces decide where it ends.
        const CLuaHost::CallRun run(&m_host);
        for (int id = 1; id <= 6; ++id) {
            int level = -1;
            const bool called = m_host.CallFunction("Level", "d>d", id, &level);
            // Ids 4 to 6 would succeed on their own, as the call with 4 further down shows. Here
            // they are refused because id 3 failed before them.
            EXPECT_EQ(called, id < 3) << id;
            EXPECT_EQ(run.Failed(), id >= 3) << id;
            levels.push_back(level);
        }
    }
    EXPECT_EQ(levels, (std::vector<int>{10, 20, -1, -1, -1, -1}));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Level");
    EXPECT_NE(m_boxes.Boxes()[0].text.find("no level for 3"), std::string::npos);
    EXPECT_EQ(m_host.GetGlobalNumber("calls"), 3) << "no call after the failure";
    EXPECT_EQ(Top(), 0);

    // Once the run has ended, calls go through again and a failure shows its box.
    int level = -1;
    EXPECT_TRUE(m_host.CallFunction("Level", "d>d", 4, &level));
    EXPECT_EQ(level, 40);
    EXPECT_FALSE(m_host.CallFunction("Level", "d>d", 3, &level));
    EXPECT_FALSE(m_host.CallFunction("Level", "d>d", 3, &level));
    EXPECT_EQ(m_boxes.Boxes().size(), 3u) << "outside a run every failure has its box";
}

// A missing function fails the same way: one box for the whole table.
TEST_F(LuaHostTest, ARunOverAMissingFunctionShowsOneBox) {
    const CLuaHost::CallRun run(&m_host);
    int failures = 0;
    for (int id = 1; id <= 500; ++id) {
        bool levelUse = false;
        // Counts the false returns. Only the first of the 500 calls can have shown a box; the
        // others are turned away by the run.
        failures += m_host.CallFunction("IsLevelUseSkill", "d>b", id, &levelUse) ? 0 : 1;
    }
    EXPECT_EQ(failures, 500);
    EXPECT_TRUE(run.Failed());
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "IsLevelUseSkill");
}

// Runs nest: a failure inside the inner run ends the outer one too, until the outermost
// run ends; a run without a host never fails.
TEST_F(LuaHostTest, NestedRunsShareTheFailureUntilTheOutermostEnds) {
    ASSERT_TRUE(Run("function Fine() return 1 end"));
    int value = 0;
    {
        const CLuaHost::CallRun outer(&m_host);
        {
            const CLuaHost::CallRun inner(&m_host);
            EXPECT_FALSE(m_host.CallFunction("Missing", "d", 1));
            EXPECT_TRUE(inner.Failed());
        }
        EXPECT_TRUE(outer.Failed());
        // Fine exists and would return 1, but the outer run is still active and already failed, so
        // the call is refused without a box.
        EXPECT_FALSE(m_host.CallFunction("Fine", ">d", &value));
    }
    EXPECT_TRUE(m_host.CallFunction("Fine", ">d", &value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);

    const CLuaHost::CallRun none(nullptr);
    EXPECT_FALSE(none.Failed());
}

// A function asked for every row of a list fails for one id: that call is not made again
// (one box), other ids are still answered. A call that a failed run refused was never made:
// another function is asked again once the run is over.
TEST_F(LuaHostTest, AFailedCallIsGivenUpForItsArgumentsAndARefusedOneIsNot) {
    ASSERT_TRUE(Run("function SkillName(id) if id > 9000 then error('no skill ' .. id) end return 'skill' .. id end\n"
                    "asked = 0\n"
                    "function IsLevelUse(id) asked = asked + 1 return id == 28 end"));
    std::string name;
    // Id 9999 raises an error in the first round only, and later rounds return false from memory
    // without a box. Id 28 uses the same function and is answered each time, so the memory covers
    // the arguments as well as the name.
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(m_host.CallFunctionUntilFailure("SkillName", "d>s", 9999, &name));
        EXPECT_TRUE(m_host.CallFunctionUntilFailure("SkillName", "d>s", 28, &name));
        EXPECT_EQ(name, "skill28");
    }
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);

    bool levelUse = false;
    {
        const CLuaHost::CallRun run(&m_host);
        // 9998 has not been asked before, so this call does reach the script. It shows the second
        // box and also marks the run as failed.
        EXPECT_FALSE(m_host.CallFunctionUntilFailure("SkillName", "d>s", 9998, &name));
        EXPECT_TRUE(run.Failed());
        EXPECT_FALSE(m_host.CallFunctionUntilFailure("IsLevelUse", "d>b", 28, &levelUse)) << "refused by the run";
    }
    EXPECT_EQ(m_boxes.Boxes().size(), 2u);
    // The refused call never ran the script and was not remembered as a failure, so the same call
    // goes through once the run is over.
    EXPECT_EQ(m_host.GetGlobalNumber("asked"), 0);
    EXPECT_TRUE(m_host.CallFunctionUntilFailure("IsLevelUse", "d>b", 28, &levelUse));
    EXPECT_TRUE(levelUse);
    EXPECT_FALSE(m_host.CallFunctionUntilFailure("SkillName", "d>s", 9998, &name));
    EXPECT_EQ(m_boxes.Boxes().size(), 2u) << "9998 failed once: no second box";
}

// A function asked once a key press shows its box once; a state opened again asks again.
TEST_F(LuaHostTest, AFunctionAskedAgainAndAgainIsGivenUpAfterItsFirstFailure) {
    // The function does not exist at first, so each press with the same two arguments fails, but
    // only the first shows a box. The preset -1 remains for the caller to act on.
    int behaviour = -1;
    for (int press = 0; press < 5; ++press) {
        EXPECT_FALSE(m_host.CallFunctionUntilFailure("GetBehaviorOfHotKey", "dd>d", 44, 0, &behaviour));
    }
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(behaviour, -1);

    m_host.Open();
    ASSERT_TRUE(Run("function GetBehaviorOfHotKey(key, modifier) return key + modifier end"));
    // After the function is defined in the new state, the answers are 44 + 1 = 45 and 44 + 2 = 46,
    // and the count of boxes stays at one.
    EXPECT_TRUE(m_host.CallFunctionUntilFailure("GetBehaviorOfHotKey", "dd>d", 44, 1, &behaviour));
    EXPECT_EQ(behaviour, 45);
    EXPECT_TRUE(m_host.CallFunctionUntilFailure("GetBehaviorOfHotKey", "dd>d", 44, 2, &behaviour));
    EXPECT_EQ(behaviour, 46);
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}
