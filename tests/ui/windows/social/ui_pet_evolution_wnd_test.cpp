// The pet evolution window: the recipe's buttons, the request built from the inventory,
// the refusals that keep the window open, a reload, and the pet information window's
// evolution choice that opens it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/res_mgr.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/pet_evolution_mgr.h"
#include "held_connection.h"
#include "locale/ui_path.h"
#include "support/lua_answer_script.h"
#include "support/window_picture.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/general/ui_pet_info_wnd.h"
#include "ui/windows/login_side_fixture.h"
#include "ui/windows/social/ui_pet_evolution_wnd.h"

namespace {

using Bytes = std::vector<BYTE>;
using Pairs = std::vector<UIPetEvolutionWnd::SRequestPair>;

// Checks the pet evolution window from recipe to request. The fixture sets up pet names by script,
// recipes in the evolution manager and a connection that holds sent bytes; Open then makes the
// window and loads a source and target egg into it. Confirming matches the recipe against the
// inventory in the shared game state and either sends a request and closes, or sends nothing and
// stays open. Tests therefore fill the inventory before they confirm, and read the result from the
// sent bytes, the chat lines and the window manager.
constexpr int kEgg = 9001;
constexpr int kEvolved = 9002;
constexpr int kOtherEvolved = 9003;
constexpr int kNoRecipe = 9004;
constexpr int kStarDust = 601;
constexpr int kAmberDrop = 602;
constexpr int kBrambleLeaf = 603;
constexpr int kMoonSap = 604;

// Builds one inventory entry. The index is the number that a request names the entry by, so tests
// give each entry its own; Clear comes first because it would wipe the values set after it.
SItemRecord Carried(int index, int itemId, int count, bool identified = true) {
    SItemRecord item;
    item.Clear();
    item.index = index;
    item.SetItemId(itemId);
    item.count = count;
    item.identified = identified ? 1 : 0;
    return item;
}

// Three eggs with invented pets, three recipes, named materials, and the client's
// connection holding what it sends.
class PetEvolutionTest : public windowtest::LoginSideTest {
protected:
    // The base fixture comes first, then messages, script and item names, all in place before a
    // window asks for them. The recipes go in once the manager exists.
    void SetUp() override {
        LoginSideTest::SetUp();
        LoadMessages({{218, "Cancel"},
                      {588, " ea"},
                      {2567, "Pet Evolution"},
                      {2568, "Evolve into %s"},
                      {2569, "Materials"},
                      {2570, "All materials are used up."},
                      {2574, "materials missing"},
                      {2576, "not close enough"},
                      {2607, "take off the accessory"},
                      {3384, "Evolve 100%%"}});
        // An egg's pet is its id less 8000, so 9001 gives 1001; ids outside 9001 to 9004 give -1.
        // Egg 9004 leads to 1004, which has no name, and that lets a test load a target without a
        // name button.
        UseScript("function GetPetJTID_by_PetEggITID(egg) if egg >= 9001 and egg <= 9004 then return egg - 8000 "
                  "end return -1 end\n"
                  "names = {[1001] = 'Pebbling', [1002] = 'Cindermoth', [1003] = 'Glowmoth'}\n"
                  "function GetPetString(job) return names[job] or '' end\n");
        g_itemDescTable[kStarDust].identifiedDisplayName = "Star Dust";
        g_itemDescTable[kAmberDrop].identifiedDisplayName = "Amber Drop";
        g_itemDescTable[kBrambleLeaf].identifiedDisplayName = "Bramble Leaf";
        g_itemDescTable[kMoonSap].identifiedDisplayName = "Moon Sap";
        m_env.WriteFile("system/PetEvolutionCln.lub", testsupport::kAcceptAll);
        ASSERT_TRUE(CPetEvolutionMgr::CreateInstance());
        CPetEvolutionMgr& pets = *CPetEvolutionMgr::GetInstance();
        // Each call adds one material to the recipe of an egg pair, so these three calls make a
        // single recipe of three materials, kept in this order. The fourth call belongs to another
        // pair.
        ASSERT_TRUE(pets.InsertRecipe(kEgg, kEvolved, kStarDust, 3).ok);
        ASSERT_TRUE(pets.InsertRecipe(kEgg, kEvolved, kAmberDrop, 1).ok);
        ASSERT_TRUE(pets.InsertRecipe(kEgg, kEvolved, kBrambleLeaf, 10).ok);
        ASSERT_TRUE(pets.InsertRecipe(kEvolved, kOtherEvolved, kMoonSap, 2).ok);
        m_connection = std::make_unique<socialtest::HeldConnection>();
        ASSERT_TRUE(m_connection->Connected());
    }
    // Takes down in the reverse order of SetUp: the connection, the recipes and the global item
    // table go before the base fixture. The table is global, so names left in it would reach later
    // tests.
    void TearDown() override {
        m_connection.reset();
        CPetEvolutionMgr::DestroyInstance();
        g_itemDescTable.clear();
        LoginSideTest::TearDown();
    }

    Bytes Sent() { return m_connection->Take(); }

    // Holds enough for the first recipe: 5 for 3, 1 for 1 and 12 for 10. The surplus shows that a
    // request carries the required amounts and not the held ones.
    static void CarryAllMaterials() {
        g_gameState.AddInventoryItem(Carried(4, kStarDust, 5), false);
        g_gameState.AddInventoryItem(Carried(7, kAmberDrop, 1), false);
        g_gameState.AddInventoryItem(Carried(9, kBrambleLeaf, 12), false);
    }

    // Making the window does not choose a recipe; the message with the two egg ids does. If a
    // window is already open the same one is loaded again. Returns null when the manager gives no
    // window of this type.
    static UIPetEvolutionWnd* Open(int source, int target) {
        auto* window = dynamic_cast<UIPetEvolutionWnd*>(g_windowMgr.MakeWindow(WID_PETEVOLUTIONWND));
        if (window != nullptr) {
            window->SendMsg(nullptr, UIPetEvolutionWnd::UIM_LOADRECIPE, source, target, 0, 0);
        }
        return window;
    }

    // Returns the chat lines printed since the last call and empties the list, so each check sees
    // its own lines. Red lines get a suffix, which lets one string comparison cover both text and
    // colour.
    static std::vector<std::string> Chat() {
        std::vector<std::string> lines;
        for (const auto& line : g_windowMgr.m_chatLines) {
            lines.push_back(line.text + (line.colour == 0x0000FF ? " (red)" : ""));
        }
        g_windowMgr.m_chatLines.clear();
        return lines;
    }

    // Every text button child: caption, id, x, y.
    static std::vector<std::string> TextButtons(const UIWindow& window) {
        std::vector<std::string> shown;
        for (const UIWindow* child : window.GetChildren()) {
            if (const auto* button = dynamic_cast<const UITextButton*>(child)) {
                shown.push_back(button->GetText() + "|" + std::to_string(button->GetId()) + "|" +
                                std::to_string(button->GetX()) + "," + std::to_string(button->GetY()));
            }
        }
        return shown;
    }

    std::unique_ptr<socialtest::HeldConnection> m_connection;
};

TEST_F(PetEvolutionTest, ARecipeOfThreeMaterialsBuildsItsButtonsAndSendsA20ByteRequest) {
    CarryAllMaterials();
    UIPetEvolutionWnd* window = Open(kEgg, kEvolved);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), 290);
    EXPECT_EQ(window->GetHeight(), 400);
    const std::vector<std::string> buttons = TextButtons(*window);
    // Two name buttons come first, then three materials; the material rows start at 230 and lie 20
    // pixels apart.
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_EQ(buttons[2], "Star Dust|601|10,230");
    EXPECT_EQ(buttons[3], "Amber Drop|602|10,250");
    EXPECT_EQ(buttons[4], "Bramble Leaf|603|10,270");
    // The names are centred in 90 pixels at the left and the right.
    UITextButton* source = window->GetSourceNameButton();
    UITextButton* target = window->GetTargetNameButton();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(source->GetText(), "Pebbling");
    EXPECT_EQ(source->GetId(), kEgg);
    // The left field starts at 10 and the right one at 190; with 90 pixels each in a window of
    // 290, both keep a margin of 10. The button's own width is read back because it depends on the
    // text.
    EXPECT_EQ(source->GetX(), 10 + (90 - source->GetWidth()) / 2);
    EXPECT_EQ(target->GetText(), "Cindermoth");
    EXPECT_EQ(target->GetId(), kEvolved);
    EXPECT_EQ(target->GetX(), 190 + (90 - target->GetWidth()) / 2);
    EXPECT_EQ(source->GetY(), 171);
    std::vector<std::string> captions;
    for (const UIWindow* child : window->GetChildren()) {
        if (const auto* button = dynamic_cast<const UIBasicButton*>(child)) {
            captions.push_back(button->GetText() + "@" + std::to_string(button->GetX()));
        }
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Evolve 100%@70", "Cancel@180"}))
        << "the evolve caption goes through the formatter";

    window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    // Numbers are stored low byte first. After two leading bytes comes the length, 2 + 2 + 4 + 3 *
    // 4 = 20, then the target egg 9002 as 2A 23 00 00, then index and amount for each material:
    // (4, 3), (7, 1) and (9, 10).
    EXPECT_EQ(Sent(), (Bytes{0xFB, 0x09, 20, 0, 0x2A, 0x23, 0, 0, 4, 0, 3, 0, 7, 0, 1, 0, 9, 0, 10, 0}));
    EXPECT_TRUE(Chat().empty());
    EXPECT_EQ(g_windowMgr.GetWindow(WID_PETEVOLUTIONWND), nullptr) << "the request closes the window";
}

TEST_F(PetEvolutionTest, AMissingOrShortMaterialAWornAccessoryAndNoRecipeSendNothing) {
    struct Case {
        const char* name;
        std::vector<SItemRecord> bramble; // the third material's inventory entries
        int accessory;
        int target;
        std::vector<std::string> chat;
    };
    // The third material needs 10, so 9 is too few, and 20 unidentified pieces do not count at
    // all. The last two cases carry enough: there the worn accessory or the unknown egg pair alone
    // stops the request, and the unknown pair prints nothing.
    const Case cases[] = {
        {"missing", {}, 0, kEvolved, {"materials missing (red)"}},
        {"short", {Carried(9, kBrambleLeaf, 9)}, 0, kEvolved, {"materials missing (red)"}},
        {"only unidentified", {Carried(9, kBrambleLeaf, 20, false)}, 0, kEvolved, {"materials missing (red)"}},
        {"accessory worn", {Carried(9, kBrambleLeaf, 10)}, 31, kEvolved, {"take off the accessory (red)"}},
        {"no recipe", {Carried(9, kBrambleLeaf, 10)}, 0, kNoRecipe, {}},
    };
    for (const Case& c : cases) {
        // The game state is shared between the rounds, so the inventory is rebuilt for each case;
        // the first two materials are sufficient every time and the third decides.
        g_gameState.ClearInventory();
        g_gameState.AddInventoryItem(Carried(4, kStarDust, 5), false);
        g_gameState.AddInventoryItem(Carried(7, kAmberDrop, 1), false);
        for (const SItemRecord& item : c.bramble) {
            g_gameState.AddInventoryItem(item, false);
        }
        g_gameState.m_petAccessory = c.accessory;
        UIPetEvolutionWnd* window = Open(kEgg, c.target);
        ASSERT_NE(window, nullptr) << c.name;
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_TRUE(Sent().empty()) << c.name;
        EXPECT_EQ(Chat(), c.chat) << c.name;
        EXPECT_EQ(g_windowMgr.GetWindow(WID_PETEVOLUTIONWND), window) << c.name << ": the window stays";
        // A refusal leaves the window open, so it is removed by hand; otherwise the next case
        // would load its recipe into the same window.
        g_windowMgr.DeleteWindow(WID_PETEVOLUTIONWND);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(PetEvolutionTest, TwoMaterialsOfOneItemIdBothTakeTheFirstInventoryEntry) {
    g_gameState.AddInventoryItem(Carried(4, kStarDust, 5), false);
    g_gameState.AddInventoryItem(Carried(8, kStarDust, 40), false);
    Pairs pairs;
    // Each material is looked up on its own and nothing is deducted in between. Entry 4 holds 5,
    // which covers 2 and also 3, so both pairs name index 4 and entry 8 is never used.
    ASSERT_TRUE(UIPetEvolutionWnd::CollectMaterials({{kStarDust, 2}, {kStarDust, 3}}, pairs));
    EXPECT_EQ(pairs, (Pairs{{4, 2}, {4, 3}}));
    // Two pairs make the length 8 + 2 * 4 = 16; the egg and the pairs follow as in the longer
    // request.
    EXPECT_EQ(UIPetEvolutionWnd::BuildRequest(kEvolved, pairs),
              (std::vector<std::uint8_t>{0xFB, 0x09, 16, 0, 0x2A, 0x23, 0, 0, 4, 0, 2, 0, 4, 0, 3, 0}));
    // The first entry alone decides, though the second holds enough.
    EXPECT_FALSE(UIPetEvolutionWnd::CollectMaterials({{kStarDust, 6}}, pairs));
}

TEST_F(PetEvolutionTest, AReloadReplacesTheNameAndMaterialButtons) {
    UIPetEvolutionWnd* window = Open(kEgg, kEvolved);
    ASSERT_NE(window, nullptr);
    // The children that a reload keeps: all of them less the two name and three material buttons.
    // Counting against this number shows that old buttons are removed and not merely hidden.
    const std::size_t fixed = window->GetChildren().size() - 5;
    EXPECT_EQ(Open(kEvolved, kOtherEvolved), window) << "a second opening reuses the window";
    // The horizontal places depend on the width of the names, so they are read from the window;
    // ids, captions and the height 171 are fixed.
    EXPECT_EQ(
        TextButtons(*window),
        (std::vector<std::string>{"Cindermoth|9002|" + std::to_string(window->GetSourceNameButton()->GetX()) + ",171",
                                  "Glowmoth|9003|" + std::to_string(window->GetTargetNameButton()->GetX()) + ",171",
                                  "Moon Sap|604|10,230"}));
    EXPECT_EQ(window->GetChildren().size(), fixed + 3);
    // A pair without a recipe and an egg without a pet name leave only the known name.
    Open(kEvolved, kNoRecipe);
    EXPECT_FALSE(window->HasRecipe());
    EXPECT_TRUE(window->GetMaterialButtons().empty());
    EXPECT_EQ(window->GetTargetNameButton(), nullptr);
    EXPECT_EQ(TextButtons(*window).size(), 1u);
    EXPECT_EQ(window->GetChildren().size(), fixed + 1);
}

TEST_F(PetEvolutionTest, ThePetWindowsEvolutionChoiceOpensTheWindowWithItsEggsAndItDraws) {
    CarryAllMaterials();
    // The pet's egg is inventory entry 2, and m_petEggIndex names that entry; job 1001 is the pet
    // that the script gives for this egg.
    g_gameState.AddInventoryItem(Carried(2, kEgg, 1), false);
    g_gameState.m_petEggIndex = 2;
    g_gameState.m_petId = 7002;
    g_gameState.m_petJob = 1001;
    g_gameState.m_petIntimacy = 950;
    auto* pet = dynamic_cast<UIPetInfoWnd*>(g_windowMgr.MakeWindow(WID_PETINFOWND));
    ASSERT_NE(pet, nullptr);
    RunInMode(
        [&] {
            pet->SendMsg(nullptr, UIM_COMMAND, 257, 0, 0, 0);
            const std::int32_t target = kEvolved;
            // The chosen egg id travels as the address of a local variable, not as a value, so the
            // variable must live until SendMsg returns.
            pet->SendMsg(nullptr, UIM_COMBO_SELCHANGE, UIPetInfoWnd::PETCMD_EVOLVE,
                         reinterpret_cast<std::intptr_t>(&target), 0, 0);
        },
        MODE_GAME);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_PETINFOWND), nullptr);
    auto* window = dynamic_cast<UIPetEvolutionWnd*>(g_windowMgr.GetWindow(WID_PETEVOLUTIONWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetSourceEggId(), kEgg);
    EXPECT_EQ(window->GetTargetEggId(), kEvolved);
    EXPECT_EQ(window->GetMaterialButtons().size(), 3u);
    g_windowMgr.RenderWindows();
    EXPECT_GT(CountDrawn(*window), 0);

    // A material's name opens the item information window.
    window->SendMsg(window->GetMaterialButtons()[1], UIM_LINKCLICK, kAmberDrop, 0, 0, 0);
    EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND), nullptr);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_PETEVOLUTIONWND), nullptr);
    EXPECT_TRUE(Sent().empty()) << "cancel sends nothing";
}

TEST_F(PetEvolutionTest, TheWindowWithBothPetsAndThreeMaterialsLooksAsItDid) {
    const std::string ui(kUIFolder);
    const auto plain = [](int w, int h, DWORD colour) {
        return std::vector<DWORD>(static_cast<std::size_t>(w * h), colour);
    };
    // Plain bitmaps stand in for the art, each part in its own colour, so a moved or missing part
    // shows up in the picture. They are written before the window is opened and drawn.
    WriteBitmap(ui + "basic_interface\\titlebar_left.bmp", 12, 17, plain(12, 17, 0xFF506890u));
    WriteBitmap(ui + "basic_interface\\titlebar_mid.bmp", 5, 17, plain(5, 17, 0xFF7088B0u));
    WriteBitmap(ui + "basic_interface\\titlebar_right.bmp", 12, 17, plain(12, 17, 0xFF506890u));
    WriteBitmap(ui + "img_next.bmp", 30, 20, plain(30, 20, 0xFF40A040u));
    WriteBitmap(ui + "illust\\pet_1001.bmp", 80, 100, plain(80, 100, 0xFFE0B040u));
    WriteBitmap(ui + "illust\\pet_1002.bmp", 80, 100, plain(80, 100, 0xFFC05030u));
    // The folder's closing backslash doubled for the script's string.
    const std::string folder = ui.substr(0, ui.size() - 1) + "\\\\";
    // This script also names the illustration files. Its doubled backslashes become single ones
    // when Lua reads the string, so egg 9001 leads to job 1001 and to illust\pet_1001.bmp, one of
    // the two pictures written above.
    UseScript("function GetPetJTID_by_PetEggITID(egg) return egg - 8000 end\n"
              "names = {[1001] = 'Pebbling', [1002] = 'Cindermoth'}\n"
              "function GetPetString(job) return names[job] or '' end\n"
              "function GetPetIllustName_V3(job) return '" +
              folder + "illust\\\\pet_' .. job .. '.bmp' end\n");
    UIPetEvolutionWnd* window = Open(kEgg, kEvolved);
    ASSERT_NE(window, nullptr);
    window->InvalidateAll();
    window->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/pet_evolution_window.png", {3, 80, false}));
}

} // namespace
