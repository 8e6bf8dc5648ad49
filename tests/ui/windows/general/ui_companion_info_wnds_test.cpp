// The homunculus and pet windows made through the factory: their place, their texts by
// band, renaming, feeding through the non-blocking box, releasing, the pet's command list
// and the switches they send to the server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedata/pet_evolution_mgr.h"
#include "net/connection.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "support/game_connection.h"
#include "support/lua_answer_script.h"
#include "support/recording_placeholder_wnd.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/general/ui_combo_box_wnd.h"
#include "ui/windows/general/ui_homun_info_wnd.h"
#include "ui/windows/general/ui_pet_info_wnd.h"
#include "ui/windows/login_side_fixture.h"
#include "ui/windows/social/ui_normal_mb.h"
#include "ui/windows/social/ui_pet_evolution_wnd.h"

namespace {

// The id names the kind of item, while kEggIndex is its place in the inventory. The pet commands
// need both: the game state points to the egg by index, and the recipes are keyed by id.
constexpr int kPetEgg = 9001;
constexpr int kEggIndex = 5;

// Fixture with a homunculus and a pet already in the global game state, since both windows take
// their names and values from there. Questions are answered either in advance through PlanAnswers
// or by sending a command to the box itself.
class CompanionWndTest : public windowtest::LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        LoadMessages({{601, "Feed?"},
                      {682, "pet name too long"},
                      {683, "Call the pet %s?"},
                      {938, "homun name too long"},
                      {939, "Call the homunculus %s?"},
                      {955, "Release?"},
                      {2568, "Evolve into %s"},
                      {2576, "not close enough"},
                      {2577, "Auto feed"},
                      {2812, "no tags"},
                      {2985, "busy with mail"},
                      {3550, "pet: trading"},
                      {3551, "homun: trading"},
                      {592, "Feed"},
                      {593, "Perform"},
                      {594, "Return to egg"},
                      {595, "Unequip"}});
        CGameState& state = g_gameState;
        state.m_homunId = 7001;
        state.m_homunJob = 6001;
        state.m_homunPresent = 1;
        // The length is passed separately and leaves out the terminator: 4 for "Tove", 6 for
        // "Jellop".
        state.SetHomunName("Tove", 4);
        state.m_petId = 7002;
        state.m_petJob = 1002;
        state.SetPetName("Jellop", 6);
    }
    void TearDown() override {
        // The evolution manager is a single shared instance, so it is dropped before the base
        // fixture goes; otherwise recipes added by one test would be seen by the next.
        CPetEvolutionMgr::DestroyInstance();
        LoginSideTest::TearDown();
    }

    // Gives null when the factory returns a window of another type, which the callers can test
    // for.
    template <class T> T* Make(int id) { return dynamic_cast<T*>(g_windowMgr.MakeWindow(id)); }

    static std::vector<std::string> PendingChat() {
        std::vector<std::string> lines;
        for (const auto& line : g_windowMgr.m_chatLines) {
            // The colour is written into the text, so one string comparison covers both; red sits
            // in the low byte of the value.
            lines.push_back(line.text + (line.colour == 0x0000FF ? " (red)" : ""));
        }
        return lines;
    }
};

TEST_F(CompanionWndTest, TheFactoryMakesBothAndAnUnusableRectangleGetsTheDefaultPlace) {
    struct Case {
        int id, width, height, defaultHeight;
    };
    // The height of the new window and the height of the default rectangle differ on purpose: 208
    // against 180 for the homunculus, 160 against 200 for the pet.
    for (const Case& c : {Case{WID_HOMUNINFOWND, 280, 208, 180}, Case{WID_PETINFOWND, 280, 160, 200}}) {
        UIWindow* window = g_windowMgr.MakeWindow(c.id);
        ASSERT_NE(window, nullptr);
        // A null here means that the factory made the real window and not a recording placeholder.
        EXPECT_EQ(Placeholder(window), nullptr) << c.id;
        EXPECT_EQ(window->GetWidth(), c.width);
        EXPECT_EQ(window->GetHeight(), c.height);
        // A reference into the manager's own table, so the window's corrections and its stored
        // position can be read back through it.
        UIWindowRect& bad = g_windowMgr.GetRectInfo()[c.id == WID_HOMUNINFOWND ? RECT_HOMUNINFO : RECT_PETINFO];
        bad = UIWindowRect();
        bad.x = 10;
        // A height of -1 makes the rectangle unusable. It is then replaced as a whole: the x of 10
        // looks usable by itself but still becomes 150.
        bad.h = -1;
        window->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&bad), 0, 0, 0);
        EXPECT_EQ(bad.x, 150);
        EXPECT_EQ(bad.y, 100);
        EXPECT_EQ(bad.w, 280);
        EXPECT_EQ(bad.h, c.defaultHeight) << c.id;
        EXPECT_EQ(window->GetX(), 150);
        window->Move(170, 130);
        // Writes the moved position back into the bound rectangle, which is why the reference now
        // reads 170 and 130.
        window->StoreInfo();
        EXPECT_EQ(bad.x, 170);
        EXPECT_EQ(bad.y, 130);
        window->Invalidate();
        // Draws each window once in its bound state; the test asks only that this runs through.
        window->UpdateSurface(1);
    }
    EXPECT_NE(dynamic_cast<UIHomunInfoWnd*>(g_windowMgr.GetWindow(WID_HOMUNINFOWND)), nullptr);
    EXPECT_NE(dynamic_cast<UIPetInfoWnd*>(g_windowMgr.GetWindow(WID_PETINFOWND)), nullptr);
}

TEST_F(CompanionWndTest, IntimacyAndFullnessTextsFollowTheirBands) {
    struct Case {
        int value, message;
    };
    // The values sit on the edges of the bands: 3 still gives 1022 and 4 gives 1021, 10 gives 1021
    // and 11 gives 672, 910 gives 674 and 911 gives 675. Values below 0 or above 1000 fall to 676.
    for (const Case& c :
         {Case{0, 1022}, Case{3, 1022}, Case{4, 1021}, Case{10, 1021}, Case{11, 672}, Case{250, 673}, Case{751, 674},
          Case{910, 674}, Case{911, 675}, Case{1000, 675}, Case{1001, 676}, Case{-1, 676}}) {
        EXPECT_EQ(UIHomunInfoWnd::IntimacyMessage(c.value), c.message) << c.value;
    }
    // Fullness ends at 100, so 101 and -1 both give 676. The edge between 25 and 26 separates
    // messages 668 and 669.
    for (const Case& c : {Case{0, 667}, Case{10, 667}, Case{25, 668}, Case{26, 669}, Case{90, 670}, Case{100, 671},
                          Case{101, 676}, Case{-1, 676}}) {
        EXPECT_EQ(UIPetInfoWnd::FullnessMessage(c.value), c.message) << c.value;
    }
    struct PetCase {
        int intimacy, displayJob, message;
    };
    // For a pet the lowest band also depends on the displayed job: an intimacy of 40 gives 1021
    // with job 4051 but 672 with 4053 or 0. At 41 the job no longer matters for 4052. The range is
    // checked before the job, as -5 with 4050 gives 676 and not 1022. The step from 674 to 675
    // lies at 901 here, not at 911 as for the homunculus.
    for (const PetCase& c : {PetCase{40, 4051, 1021}, PetCase{20, 4050, 1022}, PetCase{41, 4052, 672},
                             PetCase{40, 4053, 672}, PetCase{40, 0, 672}, PetCase{900, 0, 674}, PetCase{901, 0, 675},
                             PetCase{1001, 0, 676}, PetCase{-5, 4050, 676}}) {
        EXPECT_EQ(UIPetInfoWnd::IntimacyMessage(c.intimacy, c.displayJob), c.message)
            << c.intimacy << " " << c.displayJob;
    }
}

TEST_F(CompanionWndTest, RenamingAsksOnceTakesNamesBelowTwentyFourBytesAndHidesTheInput) {
    struct Case {
        int id;
        std::string name;
        int answer;
        std::string box;
        bool renamed;
    };
    // The longest name that is accepted and the shortest that is refused: 23 bytes pass and 24 do
    // not.
    const std::string name23(23, 'n');
    const std::string name24(24, 'n');
    const Case cases[] = {
        {WID_HOMUNINFOWND, name23, CMD_YES, "Call the homunculus " + name23 + "?", true},
        {WID_HOMUNINFOWND, name24, CMD_YES, "homun name too long", false},
        {WID_HOMUNINFOWND, "<ITEM>x</ITEM>", CMD_YES, "no tags", false},
        {WID_HOMUNINFOWND, "Bob", CMD_NO, "Call the homunculus Bob?", false},
        {WID_PETINFOWND, name23, CMD_YES, "Call the pet " + name23 + "?", true},
        {WID_PETINFOWND, name24, CMD_YES, "pet name too long", false},
        {WID_PETINFOWND, "Bob", CMD_NO, "Call the pet Bob?", false},
    };
    for (const Case& c : cases) {
        const bool homun = c.id == WID_HOMUNINFOWND;
        // A successful pass changes the stored name and the flag and moves the input away, so each
        // pass resets the state first and then makes a new window that reads it.
        g_gameState.m_homunNameFlags = 0;
        g_gameState.m_petNameChanged = 0;
        g_gameState.SetHomunName("Tove", 4);
        g_gameState.SetPetName("Jellop", 6);
        g_windowMgr.DeleteWindow(c.id);
        UIWindow* window = g_windowMgr.MakeWindow(c.id);
        // The two window classes offer getters of the same name but are cast separately, so the id
        // decides which cast is used.
        UIEditCtrl2* input = homun ? dynamic_cast<UIHomunInfoWnd*>(window)->GetNameInput()
                                   : dynamic_cast<UIPetInfoWnd*>(window)->GetNameInput();
        UIBitmapButton* button = homun ? dynamic_cast<UIHomunInfoWnd*>(window)->GetRenameButton()
                                       : dynamic_cast<UIPetInfoWnd*>(window)->GetRenameButton();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->GetText(), homun ? "Tove" : "Jellop");
        input->SetText(c.name.c_str());
        ClearBoxTexts();
        // The answer has to be planned before the command, because the question is asked and
        // answered inside that one SendMsg call.
        PlanAnswers({c.answer});
        const auto requests = RunInMode([&] { window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0); }, MODE_GAME);
        // Exactly one box appears. A refused name shows its message in place of the question, so
        // the planned answer of yes cannot rename anything.
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box}) << c.name;
        const int request = homun ? MM_HOMUN_RENAME : MM_PET_RENAME;
        const std::string stored = homun ? g_gameState.m_homunName : g_gameState.m_petName;
        // The homunculus keeps this mark in bit 0 of a flag field, the pet in a value of its own,
        // hence the two tests.
        const bool flagged = homun ? (g_gameState.m_homunNameFlags & 1) != 0 : g_gameState.m_petNameChanged != 0;
        if (c.renamed) {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].message, request);
            EXPECT_EQ(requests[0].text, c.name);
            EXPECT_EQ(stored, c.name);
            EXPECT_TRUE(flagged);
            // The input and the button are not destroyed but moved to x -100, outside the window,
            // so they can still be reached through the getters.
            EXPECT_EQ(input->GetX(), -100);
            EXPECT_EQ(button->GetX(), -100);
        } else {
            EXPECT_TRUE(requests.empty()) << c.name;
            EXPECT_EQ(stored, homun ? "Tove" : "Jellop");
            EXPECT_FALSE(flagged);
            EXPECT_NE(input->GetX(), -100);
            // Only a declined question is checked for the old text; after a refused name the test
            // looks just at the stored name and at the place of the input.
            if (c.answer == CMD_NO) {
                EXPECT_EQ(input->GetText(), stored) << "Cancel gives the stored name back";
            }
        }
    }
}

TEST_F(CompanionWndTest, AFixedNameOrNoHomunculusHidesTheInputAndAnEmptyNameTakesTheJobName) {
    // Bit 0 set means that the name can no longer be changed, so the window starts with input and
    // button hidden, as it ends after a rename.
    g_gameState.m_homunNameFlags = 1;
    auto* fixed = Make<UIHomunInfoWnd>(WID_HOMUNINFOWND);
    EXPECT_EQ(fixed->GetNameInput()->GetX(), -100);
    EXPECT_EQ(fixed->GetRenameButton()->GetX(), -100);
    g_windowMgr.DeleteWindow(WID_HOMUNINFOWND);

    g_gameState.m_homunNameFlags = 0;
    // The table is indexed by job number, so it needs 6002 entries for index 6001 to exist.
    g_gameState.m_jobNames.assign(6002, "");
    g_gameState.m_jobNames[6001] = "Lif";
    g_gameState.SetHomunName("", 0);
    auto* fresh = Make<UIHomunInfoWnd>(WID_HOMUNINFOWND);
    EXPECT_EQ(fresh->GetNameInput()->GetText(), "Lif");
    // The job name goes into the game state too and not only into the input, so the two agree from
    // the start.
    EXPECT_EQ(std::string(g_gameState.m_homunName), "Lif");
    EXPECT_EQ(fresh->GetNameInput()->GetX(), 135);
    g_windowMgr.DeleteWindow(WID_HOMUNINFOWND);

    // A job of -1 stands for no homunculus. Only the input is moved away in that case; the button
    // stays at its usual x of 232, unlike with a fixed name.
    g_gameState.m_homunJob = -1;
    auto* none = Make<UIHomunInfoWnd>(WID_HOMUNINFOWND);
    EXPECT_EQ(none->GetNameInput()->GetX(), -100);
    EXPECT_EQ(none->GetRenameButton()->GetX(), 232);
}

TEST_F(CompanionWndTest, FeedingAsksInABoxThatHoldsTheWindowUntilItIsAnswered) {
    struct Case {
        // An openCommand of 0 marks the pet, whose feeding starts from its command list message
        // and not from a button command.
        int id, openCommand, request;
        std::string tradeRefusal;
    };
    for (const Case& c : {Case{WID_HOMUNINFOWND, 279, MM_HOMUN_COMMAND, "homun: trading (red)"},
                          Case{WID_PETINFOWND, 0, MM_PET_COMMAND, "pet: trading (red)"}}) {
        // Two answers with and without a trade make four passes for each window, and only yes
        // without a trade may feed.
        for (const int answer : {CMD_YES, CMD_NO}) {
            for (const bool trading : {false, true}) {
                g_windowMgr.m_chatLines.clear();
                if (trading) {
                    // An open exchange window is what counts as trading here.
                    g_windowMgr.MakeWindow(WID_EXCHANGEWND);
                }
                UIWindow* window = g_windowMgr.MakeWindow(c.id);
                const auto open = [&] {
                    if (c.openCommand != 0) {
                        window->SendMsg(nullptr, UIM_COMMAND, c.openCommand, 0, 0, 0);
                    } else {
                        window->SendMsg(nullptr, UIM_COMBO_SELCHANGE, UIPetInfoWnd::PETCMD_FEED, 0, 0, 0);
                    }
                };
                UINormalMB* box = nullptr;
                // The box is answered inside the same run, so the request it triggers is collected
                // with the others.
                const auto requests = RunInMode(
                    [&] {
                        open();
                        box = c.id == WID_HOMUNINFOWND ? dynamic_cast<UIHomunInfoWnd*>(window)->GetConfirmBox()
                                                       : dynamic_cast<UIPetInfoWnd*>(window)->GetConfirmBox();
                        // A failed ASSERT leaves only the lambda, not the whole test.
                        ASSERT_NE(box, nullptr);
                        EXPECT_EQ(box->GetOwner(), window);
                        EXPECT_EQ(box->GetMessage(), "Feed?");
                        // While the box is open the window must ignore its own close command,
                        // since the box still has to report to it.
                        window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
                        EXPECT_EQ(g_windowMgr.GetWindow(c.id), window) << "the close button waits for the box";
                        // The answer goes straight to the box. It does not block its caller, so no
                        // answer is planned beforehand.
                        box->SendMsg(nullptr, UIM_COMMAND, answer, 0, 0, 0);
                    },
                    MODE_GAME);
                // The box is only marked for deletion, so its pointer stays usable until
                // DeletePendingWindows runs at the end of the pass.
                EXPECT_TRUE(g_windowMgr.IsPendingDelete(box));
                // The trade is open before the question and the box still appears, so the refusal
                // comes with the answer. That is why a no during a trade leaves the chat empty.
                const bool fed = answer == CMD_YES && !trading;
                EXPECT_EQ(MessagesOf(requests), fed ? std::vector<int>{c.request} : std::vector<int>{})
                    << c.id << " " << answer << " " << trading;
                if (fed) {
                    // The first value of the request tells the commands apart; 1 is feeding for
                    // both windows.
                    EXPECT_EQ(requests[0].a, 1);
                }
                EXPECT_EQ(PendingChat(), answer == CMD_YES && trading ? std::vector<std::string>{c.tradeRefusal}
                                                                      : std::vector<std::string>{});
                window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
                EXPECT_EQ(g_windowMgr.GetWindow(c.id), nullptr) << "answered, the window listens again";
                g_windowMgr.DeleteWindow(WID_EXCHANGEWND);
                g_windowMgr.DeletePendingWindows();
            }
        }
    }
}

TEST_F(CompanionWndTest, AWindowClosedUnderItsBoxTakesTheBoxAlongAndHearsNothing) {
    for (const int id : {WID_HOMUNINFOWND, WID_PETINFOWND}) {
        UIWindow* window = g_windowMgr.MakeWindow(id);
        if (id == WID_HOMUNINFOWND) {
            window->SendMsg(nullptr, UIM_COMMAND, 279, 0, 0, 0);
        } else {
            window->SendMsg(nullptr, UIM_COMBO_SELCHANGE, UIPetInfoWnd::PETCMD_FEED, 0, 0, 0);
        }
        UINormalMB* box = id == WID_HOMUNINFOWND ? dynamic_cast<UIHomunInfoWnd*>(window)->GetConfirmBox()
                                                 : dynamic_cast<UIPetInfoWnd*>(window)->GetConfirmBox();
        ASSERT_NE(box, nullptr);
        // Closes the window while its question is still unanswered, so the box is left without
        // anyone to report to.
        g_windowMgr.DeleteAllWindows();
        EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr);
        // The box may already be gone. If it is still there, it must be pending deletion and must
        // have dropped its owner, and a late yes then reaches no deleted window.
        if (g_windowMgr.IsWindowOpen(box)) {
            EXPECT_TRUE(g_windowMgr.IsPendingDelete(box));
            EXPECT_EQ(box->GetOwner(), nullptr);
            box->SendMsg(nullptr, UIM_COMMAND, CMD_YES, 0, 0, 0);
        }
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(CompanionWndTest, ReleasingTheHomunculusNeedsOkAndThenClearsItsValues) {
    // The refusal comes first and leaves the homunculus in place. The state is set again in each
    // pass, because the accepted release clears part of it.
    for (const int answer : {CMD_NO, CMD_YES}) {
        g_gameState.m_homunPresent = 1;
        g_gameState.m_homunHp = 40;
        // Filled with values other than zero, so that the zeros found after the release show a
        // real change.
        g_gameState.m_homunCommand = {3005, 12, 13, 1, {0, 0}};
        UIWindow* window = g_windowMgr.MakeWindow(WID_HOMUNINFOWND);
        // Command 278 switches the skill window: it opens it here, and the same command closes it
        // in the refused branch.
        window->SendMsg(nullptr, UIM_COMMAND, 278, 0, 0, 0);
        ASSERT_NE(g_windowMgr.GetWindow(WID_SKILLLISTWND), nullptr) << "the skill button opens the skills";
        PlanAnswers({answer});
        ClearBoxTexts();
        const auto requests = RunInMode([&] { window->SendMsg(nullptr, UIM_COMMAND, 280, 0, 0, 0); }, MODE_GAME);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Release?"});
        if (answer == CMD_YES) {
            ASSERT_EQ(MessagesOf(requests), std::vector<int>{MM_HOMUN_COMMAND});
            // The release uses the same message as feeding and differs only in its value, 2 in
            // place of 1.
            EXPECT_EQ(requests[0].a, 2);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_HOMUNINFOWND), nullptr);
            // The skill window opened above belongs to the released homunculus, so it has to close
            // together with the information window.
            EXPECT_EQ(g_windowMgr.GetWindow(WID_SKILLLISTWND), nullptr);
            EXPECT_EQ(g_gameState.m_homunCommand.targetId, 0) << "the value group (its pending command) is cleared";
            EXPECT_EQ(g_gameState.m_homunCommand.moveFlag, 0);
            EXPECT_EQ(g_gameState.m_homunHp, 40) << "its hit points stay for the server to tell";
            EXPECT_EQ(g_gameState.m_homunPresent, 0);
        } else {
            EXPECT_TRUE(requests.empty());
            EXPECT_EQ(g_windowMgr.GetWindow(WID_HOMUNINFOWND), window);
            EXPECT_EQ(g_gameState.m_homunPresent, 1);
            window->SendMsg(nullptr, UIM_COMMAND, 278, 0, 0, 0);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_SKILLLISTWND), nullptr) << "and closes them again";
            // Makes room for a new window in the next pass; after a release the window has closed
            // itself.
            g_windowMgr.DeleteWindow(WID_HOMUNINFOWND);
        }
    }
}

// The pet's egg in the inventory, two evolutions of it (the second without a pet text)
// and auto-feeding allowed for it.
class PetCommandListTest : public CompanionWndTest {
protected:
    // The order matters: the egg, its index, the recipes and the names are all in place before the
    // window is made at the end, so the window and its list find complete data.
    void SetUp() override {
        CompanionWndTest::SetUp();
        SItemRecord egg;
        egg.SetItemId(kPetEgg);
        egg.index = kEggIndex;
        egg.count = 1;
        egg.identified = 1;
        g_gameState.AddInventoryItem(egg, false);
        g_gameState.m_petEggIndex = kEggIndex;
        // The script has to be written before CreateInstance, which is expected to succeed with
        // it.
        m_env.WriteFile("system/PetEvolutionCln.lub", testsupport::kAcceptAll);
        ASSERT_TRUE(CPetEvolutionMgr::CreateInstance());
        CPetEvolutionMgr& pets = *CPetEvolutionMgr::GetInstance();
        // The two recipes start from the same egg and lead to eggs 9101 and 9102, so the list gets
        // two evolution rows.
        ASSERT_TRUE(pets.InsertRecipe(kPetEgg, 9101, 501, 1).ok);
        ASSERT_TRUE(pets.InsertRecipe(kPetEgg, 9102, 501, 1).ok);
        ASSERT_TRUE(pets.InsertAutoFeedingPet(kPetEgg).ok);
        // The script turns an egg into a job by taking 8000 away: 9101 becomes 1101, which has the
        // text "Brightling", and 9102 becomes 1102, whose text is empty and so falls back to the
        // job name "Duskling".
        UseScript("function GetPetJTID_by_PetEggITID(egg) return egg - 8000 end\n"
                  "function GetPetString(job) if job == 1101 then return 'Brightling' end return '' end\n");
        // 1103 entries, so that index 1102 exists.
        g_gameState.m_jobNames.assign(1103, "");
        g_gameState.m_jobNames[1102] = "Duskling";
        m_pet = Make<UIPetInfoWnd>(WID_PETINFOWND);
        ASSERT_NE(m_pet, nullptr);
        // A known position, from which the place of the list is worked out below.
        m_pet->Move(100, 50);
    }

    // Sends the command that opens the list and looks the list up by id; the result is null if no
    // list was made.
    UIComboBoxIDWnd* OpenList() {
        m_pet->SendMsg(nullptr, UIM_COMMAND, 257, 0, 0, 0);
        return dynamic_cast<UIComboBoxIDWnd*>(g_windowMgr.GetWindow(WID_COMBOBOXIDWND));
    }

    UIPetInfoWnd* m_pet = nullptr;
};

TEST_F(PetCommandListTest, TheListHoldsTheCommandsTheEvolutionsAndAutoFeedingAndSitsUnderTheBox) {
    UIComboBoxIDWnd* list = OpenList();
    ASSERT_NE(list, nullptr);
    UIComboBoxID* rows = list->GetList();
    std::vector<std::string> shown;
    for (int row = 0; row < rows->GetRowCount(); ++row) {
        const std::int32_t* extra = rows->GetExtra(row);
        // Each row is flattened to text, id and value, with 0 standing for a row without a value.
        shown.push_back(rows->GetRows()[static_cast<std::size_t>(row)] + "|" + std::to_string(rows->GetRowId(row)) +
                        "|" + std::to_string(extra != nullptr ? *extra : 0));
    }
    // Both evolutions share the id 460, and only the value, the target egg, tells them apart. The
    // choice therefore has to carry the value along with the id.
    EXPECT_EQ(shown, (std::vector<std::string>{"Feed|456|0", "Perform|457|0", "Unequip|458|0", "Return to egg|459|0",
                                               "Evolve into Brightling|460|9101", "Evolve into Duskling|460|9102",
                                               "Auto feed|461|0"}));
    EXPECT_EQ(rows->GetSelected(), 0);
    EXPECT_EQ(rows->m_targetId, WID_PETINFOWND);
    EXPECT_EQ(list->GetWidth(), 110);
    // Seven rows of 16 pixels make the list 112 high, just enough to show them without scrolling.
    EXPECT_EQ(list->GetHeight(), 16 * 7);
    // The list is placed relative to the pet window, 160 to the right and 44 down: 260 and 94 for
    // a window at 100, 50.
    EXPECT_EQ(list->GetX(), 100 + 160);
    EXPECT_EQ(list->GetY(), 50 + 44);
}

TEST_F(PetCommandListTest, EachChoiceDoesItsOneThingAndTheListGoes) {
    struct Case {
        int id, value, intimacy;
        bool mailOpen;
        std::vector<int> requests;
        int requestValue;
        std::vector<std::string> chat;
        bool petClosed;
    };
    // The requests differ in their value: 2 performs, 3 returns the pet to its egg, 4 unequips.
    // Evolving needs an intimacy above 900, so 900 is refused and 901 goes on. The unknown id 999
    // does nothing except close the list.
    const Case cases[] = {
        {UIPetInfoWnd::PETCMD_PERFORM, 0, 0, false, {MM_PET_COMMAND}, 2, {}, false},
        {UIPetInfoWnd::PETCMD_UNEQUIP, 0, 0, false, {MM_PET_COMMAND}, 4, {}, false},
        {UIPetInfoWnd::PETCMD_RETURN, 0, 0, false, {MM_PET_COMMAND}, 3, {}, false},
        {UIPetInfoWnd::PETCMD_FEED, 0, 0, true, {}, 0, {"busy with mail (red)"}, false},
        {UIPetInfoWnd::PETCMD_EVOLVE, 9102, 900, false, {}, 0, {"not close enough (red)"}, false},
        {UIPetInfoWnd::PETCMD_EVOLVE, 9102, 901, false, {}, 0, {}, true},
        {999, 0, 0, false, {}, 0, {}, false},
    };
    for (const Case& c : cases) {
        g_windowMgr.m_chatLines.clear();
        g_gameState.m_petIntimacy = c.intimacy;
        if (c.mailOpen) {
            // An open mail window makes feeding refuse at once with a chat line, before any
            // question is asked.
            g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND);
        }
        // An accepted evolution closes the pet window and leaves m_pet pointing at a deleted one,
        // so the next pass has to make a new window before it opens the list.
        if (g_windowMgr.GetWindow(WID_PETINFOWND) == nullptr) {
            m_pet = Make<UIPetInfoWnd>(WID_PETINFOWND);
        }
        ASSERT_NE(OpenList(), nullptr);
        const auto requests = RunInMode(
            [&] {
                // The list reports the chosen entry's id and a pointer to its value.
                const std::int32_t value = c.value;
                // The value is passed by address, so the local variable has to live through the
                // call; 0 is sent when the entry has no value.
                m_pet->SendMsg(nullptr, UIM_COMBO_SELCHANGE, c.id,
                               c.value != 0 ? reinterpret_cast<std::intptr_t>(&value) : 0, 0, 0);
            },
            MODE_GAME);
        // The list closes for each choice, including the refused ones and the unknown id.
        EXPECT_EQ(g_windowMgr.GetWindow(WID_COMBOBOXIDWND), nullptr) << c.id;
        EXPECT_EQ(MessagesOf(requests), c.requests) << c.id;
        if (!c.requests.empty()) {
            EXPECT_EQ(requests[0].a, c.requestValue) << c.id;
        }
        EXPECT_EQ(PendingChat(), c.chat) << c.id;
        EXPECT_EQ(g_windowMgr.GetWindow(WID_PETINFOWND) == nullptr, c.petClosed) << c.id;
        auto* evolution = dynamic_cast<UIPetEvolutionWnd*>(g_windowMgr.GetWindow(WID_PETEVOLUTIONWND));
        if (c.petClosed) {
            ASSERT_NE(evolution, nullptr);
            EXPECT_EQ(evolution->GetSourceEggId(), kPetEgg);
            // Shows that the value behind the pointer arrived: the source egg comes from the
            // inventory and the target from the chosen row.
            EXPECT_EQ(evolution->GetTargetEggId(), c.value);
        } else {
            EXPECT_EQ(evolution, nullptr) << c.id;
        }
        // Closed here because an open mail window would block feeding in a later pass, and an old
        // evolution window would look like a new one.
        g_windowMgr.DeleteWindow(WID_TSDEXCOMPOSEWND);
        g_windowMgr.DeleteWindow(WID_PETEVOLUTIONWND);
    }
}

// The switches reach the server: request 0x2D8 with kind 3 (homunculus) or 2 (pet).
class CompanionSwitchTest : public CompanionWndTest {
protected:
    void SetUp() override {
        CompanionWndTest::SetUp();
        // Drops the packet key state of earlier tests before the network starts, since the test
        // compares the sent bytes exactly.
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        // Requests leave at once only once the handshake is done.
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    void TearDown() override {
        // Taken down in the reverse order of the setup: the connection goes before the server it
        // talks to, and the network last.
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        CompanionWndTest::TearDown();
    }
    std::string Sent() {
        // Queued bytes are pushed out first; without this the server might have nothing to receive
        // yet.
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }

    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(CompanionSwitchTest, TheAutoFeedSwitchesSendTheirKindAndTheNewState) {
    g_gameState.m_homunSelfFeeding = 0;
    auto* homun = Make<UIHomunInfoWnd>(WID_HOMUNINFOWND);
    ASSERT_NE(homun, nullptr);
    EXPECT_EQ(homun->GetAutoFeedBox()->GetCheck(), 0);
    // Changing the box is enough to send the request; no separate command is needed.
    homun->GetAutoFeedBox()->SetCheck(1);
    // The packet has 2 + 4 + 4 = 10 bytes, lowest byte first: D8 02 is 0x2D8, then the kind 3,
    // then the new state 1. The length is given explicitly because the text contains zero bytes.
    EXPECT_EQ(Sent(), std::string("\xD8\x02\x03\x00\x00\x00\x01\x00\x00\x00", 10));
    EXPECT_EQ(g_gameState.m_homunSelfFeeding, 0) << "the server's answer sets the switch";

    auto* pet = Make<UIPetInfoWnd>(WID_PETINFOWND);
    for (const int stored : {1, 0}) {
        // The pet's entry has no check box, so the new state is the opposite of the stored one: 1
        // sends 0 and 0 sends 1.
        g_gameState.m_petAutoFeeding = static_cast<std::uint8_t>(stored);
        pet->SendMsg(nullptr, UIM_COMBO_SELCHANGE, UIPetInfoWnd::PETCMD_AUTOFEED, 0, 0, 0);
        const char flag = stored == 1 ? '\x00' : '\x01';
        // The expected bytes are joined from six fixed ones, the flag and three zeros, again ten
        // in all, with kind 2 for the pet.
        EXPECT_EQ(Sent(), std::string("\xD8\x02\x02\x00\x00\x00", 6) + flag + std::string(3, '\0')) << stored;
    }
}

} // namespace
