// The map window's memos and the memo editor: the memo file of the current map read,
// rewritten and appended to, placing a memo with a click, deleting one, and the names
// and folders that allow no memo file.
#include <gtest/gtest.h>

#include "mini_map_fixture.h"
#include <cstring>

#include "ui/controls/ui_edit_ctrl.h"

namespace {

using minimaptest::MiniMapTest;

// Adds the user's way of placing a memo to the map fixture. A click is given in window pixels and
// the memo keeps that point less 6 on both axes, so a click at 106,106 is stored as 100,100.
class MemoTest : public MiniMapTest {
protected:
    // Places a memo the way the user does: the memo button, a click into the map, the
    // text typed and Enter in the editor.
    static void PlaceMemo(UIMiniMapWnd& map, int x, int y, const char* text) {
        map.SendMsg(nullptr, UIM_COMMAND, UIMiniMapWnd::kMemoCommand, 0, 0, 0);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes
        // on and its own checks fail too.
        ASSERT_TRUE(map.IsPlacing());
        map.OnLBtnDown(x, y);
        UIEditctrlWnd* editor = Editor();
        ASSERT_NE(editor, nullptr);
        editor->GetEdit()->SetText(text);
        // With the edit as sender, this is Enter typed in the editor; other tests send CMD_OK for
        // the button instead.
        editor->SendMsg(editor->GetEdit(), UIM_DEFAULT, 0, 0, 0, 0);
    }
};

TEST_F(MemoTest, ALineOfBlanksLoadsWithATextStartingWithABlankAndIsSavedBackWithTabs) {
    // Loading splits the line into tokens and puts a blank before each token of the text, so the
    // memo holds " hello world". Saving writes that blank after the second tab, and a reload does
    // not add another.
    WriteMemos("100 200 hello world\r\n");
    UIMiniMapWnd* map = Open();
    EXPECT_EQ(Memos(*map), std::vector<std::string>{"100,200: hello world"});
    EXPECT_EQ(map->SaveMemos(), 1);
    EXPECT_EQ(ReadMemos(), "100\t200\t hello world\r\n");
    EXPECT_EQ(map->LoadMemos(), 1) << "a saved file loads the same";
    EXPECT_EQ(Memos(*map), std::vector<std::string>{"100,200: hello world"});
}

TEST_F(MemoTest, TwentyMemosAtMostAndNothingAfterTheThirtyNinthRead) {
    struct Case {
        const char* what;
        std::string file;
        int placed;
        std::string last;
    };
    // The x values run from 11 to 35, so the last memo kept tells where loading stopped: the
    // twentieth has x 30.
    std::string twentyFive;
    for (int i = 1; i <= 25; ++i) {
        twentyFive += std::to_string(10 + i) + "\t50\tm" + std::to_string(i) + "\r\n";
    }
    // An empty line uses up a read like any other. After 38 of them the memo is read 39 and still
    // loads; one more line before it makes it read 40, which is not reached.
    std::string blanks38(38, '\n');
    // In the long text each ten-letter token adds 11 characters with its blank: 11, 22, 33. The
    // third passes 30 and is kept whole, and "dddd" is dropped. A line of one token gives no memo
    // but does not stop the next line.
    const Case cases[] = {
        {"25 memos", twentyFive, 20, "30,50: m20"},
        {"a memo on read 39", blanks38 + "40,60,late\r\n", 1, "40,60: late"},
        {"a memo on read 40", blanks38 + "x\n40,60,late\r\n", 0, ""},
        {"a text past 30 characters ends at the token that passed it", "9 9 aaaaaaaaaa bbbbbbbbbb cccccccccc dddd\r\n",
         1, "9,9: aaaaaaaaaa bbbbbbbbbb cccccccccc"},
        {"a line of one token", "77\r\n5 5 ok\r\n", 1, "5,5: ok"},
    };
    UIMiniMapWnd* map = Open();
    for (const Case& c : cases) {
        WriteMemos(c.file);
        // Loading replaces the memos of the case before, so one window serves all cases; the third
        // case must end with none.
        EXPECT_EQ(map->LoadMemos(), c.placed) << c.what;
        const std::vector<std::string> memos = Memos(*map);
        EXPECT_EQ(memos.empty() ? std::string() : memos.back(), c.last) << c.what;
    }
}

TEST_F(MemoTest, DeletingAMemoAsksAndRewritesTheFileWithTheOthersInOrder) {
    WriteMemos("10\t20\tfirst\r\n30\t40\tsecond\r\n50\t60\tthird\r\n");
    UIMiniMapWnd* map = Open();
    // Memo buttons are numbered from kFirstMemoId in list order, so + 1 is the second memo.
    // Answering no must leave all three in place.
    std::vector<std::string> asked = AnsweringBoxes(
        CMD_NO, [&] { map->SendMsg(MemoButton(*map, 1), UIM_COMMAND, UIMiniMapWnd::kFirstMemoId + 1, 0, 0, 0); });
    EXPECT_EQ(asked, std::vector<std::string>{"Delete this memo?"});
    EXPECT_EQ(Memos(*map).size(), 3u) << "cancelled";

    asked = AnsweringBoxes(
        CMD_YES, [&] { map->SendMsg(MemoButton(*map, 1), UIM_COMMAND, UIMiniMapWnd::kFirstMemoId + 1, 0, 0, 0); });
    EXPECT_EQ(asked.size(), 1u);
    // The others are written back from their loaded form, which is why a blank now stands before
    // each text that the file did not have.
    EXPECT_EQ(ReadMemos(), "10\t20\t first\r\n50\t60\t third\r\n");
    EXPECT_EQ(Memos(*map), (std::vector<std::string>{"10,20: first", "50,60: third"}));
}

TEST_F(MemoTest, AMemoPlacedAtTheLeftEdgeKeepsXOneAndStillLoads) {
    UIMiniMapWnd* map = Open();
    // The click at x 4 gives 4 - 6 = -2, which is raised to 1 and not to 0, because a line with x
    // 0 is passed over when the file is loaded.
    PlaceMemo(*map, 4, 100, "edge");
    EXPECT_EQ(Editor(), nullptr) << "the editor closes after writing";
    EXPECT_FALSE(map->IsPlacing());
    EXPECT_EQ(ReadMemos(), "1\t94\tedge\r\n");
    EXPECT_EQ(Memos(*map), std::vector<std::string>{"1,94: edge"});
    PlaceMemo(*map, 300, 200, "next");
    // The second memo is appended after the first: 300 - 6 = 294 and 200 - 6 = 194.
    EXPECT_EQ(Memos(*map), (std::vector<std::string>{"1,94: edge", "294,194: next"}));
}

TEST_F(MemoTest, TheEditorKeepsTwentyBytesWithoutSplittingADoubleByteCharacter) {
    UIMiniMapWnd* map = Open();
    // The single byte in front shifts the two-byte characters, so that the limit of 20 falls in
    // the middle of one.
    std::string text = "a";
    for (int i = 0; i < 10; ++i) {
        text += "\xB8\xDE"; // a Hangul syllable in code page 949
    }
    PlaceMemo(*map, 106, 106, text.c_str());
    // "a" and nine syllables are 19 bytes; the tenth would straddle the limit.
    EXPECT_EQ(ReadMemos(), "100\t100\t" + text.substr(0, 19) + " \r\n");
}

TEST_F(MemoTest, ALineOffTheWindowIsPassedOverAndTheLaterMemosLoad) {
    // The first line has x 0 and the third x 9000. Both are skipped one by one, so the good line
    // after each still loads.
    WriteMemos("0\t94\told edge\r\n120\t60\tlater\r\n9000\t60\tfar\r\n130\t70\tlast\r\n");
    UIMiniMapWnd* map = Open();
    EXPECT_EQ(Memos(*map), (std::vector<std::string>{"120,60: later", "130,70: last"}));
}

TEST_F(MemoTest, ClicksOutsideTheMapAreaOrWithoutTheMemoButtonPlaceNothing) {
    UIMiniMapWnd* map = Open();
    map->OnLBtnDown(100, 100);
    EXPECT_EQ(Editor(), nullptr) << "not placing";
    map->SendMsg(nullptr, UIM_COMMAND, UIMiniMapWnd::kMemoCommand, 0, 0, 0);
    // Each point is just past an edge. A refused click leaves placing on, so the user can click
    // again without pressing the memo button.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1, 100}, {515, 100}, {100, 559 - 18}}) {
        map->OnLBtnDown(x, y);
        EXPECT_EQ(Editor(), nullptr) << x << "," << y;
        EXPECT_TRUE(map->IsPlacing()) << x << "," << y;
    }
    // The last accepted point, one pixel inside the right and bottom limits. The position is kept
    // in globals as 514 - 6 = 508 and 540 - 6 = 534.
    map->OnLBtnDown(514, 559 - 19);
    EXPECT_NE(Editor(), nullptr);
    EXPECT_EQ(g_memoPosX, 508);
    EXPECT_EQ(g_memoPosY, 534);
}

TEST_F(MemoTest, AMapNameThatIsNoPlainFileNameReadsAndWritesNoMemoFile) {
    WriteMemos("10\t20\tfirst\r\n");
    // A parent step, a slash, a drive colon and an empty name: each would make the path something
    // other than one file in the memo folder, so MemoPath gives an empty path.
    for (const char* name : {"..\\alpha", "memo/x", "c:alpha", ""}) {
        g_gameState.SetCurrentMap(name, std::strlen(name));
        EXPECT_EQ(UIMiniMapWnd::MemoPath(), "") << name;
        UIMiniMapWnd* map = Open();
        EXPECT_TRUE(Memos(*map).empty()) << name;
        // Placing still works under such a name and the editor opens; it is the write that is
        // refused.
        map->SendMsg(nullptr, UIM_COMMAND, UIMiniMapWnd::kMemoCommand, 0, 0, 0);
        map->OnLBtnDown(50, 50);
        ASSERT_NE(Editor(), nullptr);
        Editor()->GetEdit()->SetText("escape");
        Editor()->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_NE(Editor(), nullptr) << "nothing written: the editor stays";
        EXPECT_EQ(map->SaveMemos(), 0) << name;
        // Both windows are closed and the manager runs once, so that the next name opens a new map
        // window.
        g_windowMgr.DeleteWindow(WID_EDITCTRLWND);
        g_windowMgr.DeleteWindow(WID_MINIMAPWND);
        g_windowMgr.ProcessInput();
    }
    // The file is unchanged to the byte. Even a load and save would have shown, as it puts a blank
    // before "first".
    EXPECT_EQ(ReadMemos(), "10\t20\tfirst\r\n");
    // No file anywhere below the working folder took the memo.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            // The extra parentheses keep this from being read as the declaration of a function.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(bytes.find("escape"), std::string::npos) << entry.path();
        }
    }
}

TEST_F(MemoTest, TheEditorWritesNothingForAnEmptyEditOrWithoutTheMemoFolder) {
    UIMiniMapWnd* map = Open();
    map->SendMsg(nullptr, UIM_COMMAND, UIMiniMapWnd::kMemoCommand, 0, 0, 0);
    map->OnLBtnDown(50, 50);
    UIEditctrlWnd* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetEdit()->GetText(), "M2753") << "the edit starts with its hint";
    // The hint counts as text, so it has to be cleared to reach the empty case.
    editor->GetEdit()->SetText("");
    editor->SendMsg(editor->GetEdit(), UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_EQ(Editor(), editor) << "Enter with an empty edit";
    EXPECT_FALSE(std::filesystem::exists(MemoFile()));

    // remove takes away a directory only when it is empty, which holds because no memo has been
    // written so far.
    std::filesystem::remove("memo");
    // The path cache may still know the folder from before, so it is cleared to make the write
    // look again.
    platform::ClearPathCache();
    editor->GetEdit()->SetText("lost");
    editor->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    EXPECT_EQ(Editor(), editor) << "no memo folder: the editor stays open";
    EXPECT_FALSE(std::filesystem::exists("memo"));

    editor->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(MemoTest, AMemoConfirmedWhileTheMapWindowIsClosedShowsAtTheNextOpening) {
    UIMiniMapWnd* map = Open();
    map->SendMsg(nullptr, UIM_COMMAND, UIMiniMapWnd::kMemoCommand, 0, 0, 0);
    map->OnLBtnDown(206, 106);
    // The editor outlives the map window. It can still write because the clicked point, 206 - 6 =
    // 200 and 106 - 6 = 100, is kept outside the map window.
    map->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    g_windowMgr.ProcessInput();
    ASSERT_EQ(Map(), nullptr);
    ASSERT_NE(Editor(), nullptr);
    Editor()->GetEdit()->SetText("later");
    Editor()->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(ReadMemos(), "200\t100\tlater\r\n");
    EXPECT_EQ(Memos(*Open()), std::vector<std::string>{"200,100: later"});
}

} // namespace
