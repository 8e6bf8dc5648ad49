// The demo folder's data as the client reads it at start: the game state's start-up over the
// demo archive shows no box; every script function the client calls answers; each NPC,
// monster and item kind of the catalog has its own figure and pictures where the client
// looks for them, in the kind's own colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "actors/npc.h"
#include "demo/demo_catalog.h"
#include "demo/demo_journal.h"
#include "demo/demo_texts.h"
#include "demo/demo_world.h"
#include "foundation/file_mgr.h"
#include "foundation/lua_host.h"
#include "foundation/lua_host_links.h"
#include "foundation/res_mgr.h"
#include "gamedata/achievement_mgr.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/skill_queries.h"
#include "gamedata/town_info_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/formats/spr_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/win32/message_box.h"
#include "state/game_state.h"
#include "support/pak_fixture.h"
#include "support/temp_dir.h"
#include "ui/windows/hud/navi_mgr.h"
#include "ui/windows/social/entry_queue_mgr.h"

namespace demotest {
namespace {

// The game state started over a fresh demo folder, as the client starts it; every box it
// shows is kept.
class DemoData : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(demo::WriteDemoFolder(m_dir.Path(), &error)) << error;
        ASSERT_TRUE(g_FileMgr.AddPak(m_dir.File(demo::kArchiveName).c_str()));
        platform::SetMessageBoxHandler([this](HWND, const std::string& text, const std::string& caption, UINT) {
            m_boxes.push_back(caption + ": " + text);
            return IDOK;
        });
        // The demo's client information names the American service.
        m_serviceType = g_clientInfo.ServiceType;
        g_clientInfo.ServiceType = 1;
        g_gameState.Reset();
        g_gameState.CreateManagers();
        g_gameState.Init();
    }
    void TearDown() override {
        g_gameState.Release();
        g_gameState.Reset();
        CResMgr::GetInstance().Reset();
        platform::SetMessageBoxHandler(nullptr);
        g_clientInfo.ServiceType = m_serviceType;
    }

    std::string Boxes() const {
        std::string all;
        for (const std::string& box : m_boxes) {
            all += " [" + box + "]";
        }
        return all;
    }

    testsupport::TempDir m_dir;
    testsupport::ScopedCurrentDir m_inside{m_dir.Path()};
    testsupport::ScopedArchives m_archives;
    std::vector<std::string> m_boxes;
    DWORD m_serviceType = 0;
};

TEST_F(DemoData, StartUpShowsNoBoxAndEveryScriptFunctionTheClientCallsAnswers) {
    EXPECT_TRUE(m_boxes.empty()) << "start-up showed:" << Boxes();
    CLuaHost* lua = g_gameState.m_luaState;
    ASSERT_NE(lua, nullptr);
    // Each function with the value kinds the client passes and fetches; a demo id and one
    // the demo does not know.
    struct Call {
        const char* function;
        std::function<bool(CLuaHost&, int id)> call;
        std::vector<int> ids;
    };
    bool b = false;
    int d = 0;
    int d2 = 0;
    std::string s;
    const Call calls[] = {
        {"IsLevelUseSkill",
         [&](CLuaHost& h, int id) { return h.CallFunction("IsLevelUseSkill", "d>b", id, &b); },
         {5, 9999}},
        {"GetSkillIdName",
         [&](CLuaHost& h, int id) { return h.CallFunction("GetSkillIdName", "d>s", id, &s); },
         {28, 9999}},
        {"GetSkillName",
         [&](CLuaHost& h, int id) { return h.CallFunction("GetSkillName", "d>s", id, &s); },
         {28, 9999}},
        {"GetLevelUseSpAmount",
         [&](CLuaHost& h, int id) { return h.CallFunction("GetLevelUseSpAmount", "dd>d", id, 3, &d); },
         {5, 9999}},
        {"GetSkillAttackRange",
         [&](CLuaHost& h, int id) { return h.CallFunction("GetSkillAttackRange", "ddd>dd", id, 1, 5, &d, &d2); },
         {5, 9999}},
        {"GetBehaviorOfHotKey",
         [&](CLuaHost& h, int id) { return h.CallFunction("GetBehaviorOfHotKey", "dd>d", id, 0, &d); },
         {13, 7}},
        {"GetWindowInfo",
         [&](CLuaHost& h, int id) {
             int w = 0, x = 0, y = 0;
             return h.CallFunction("GetWindowInfo", "d>dddd", id, &w, &d, &x, &y);
         },
         {0, 354}},
        {"GetBeHaviorOfWindow",
         [&](CLuaHost& h, int id) { return h.CallFunction("GetBeHaviorOfWindow", "d>s", id, &s); },
         {0, 354}},
        {"ReqJobName", [&](CLuaHost& h, int id) { return h.CallFunction("ReqJobName", "d>s", id, &s); }, {86, 500}},
        {"GetNpcLocationRadius",
         [&](CLuaHost& h, int id) { return h.CallFunction("GetNpcLocationRadius", "d>d", id, &d); },
         {86, 1002}},
        {"IsItemUsingArrow",
         [&](CLuaHost& h, int id) { return h.CallFunction("IsItemUsingArrow", "d>b", id, &b); },
         {1, 11}},
        {"GetEmotionAction",
         [&](CLuaHost& h, int id) { return h.CallFunction("GetEmotionAction", "d>d", id, &d); },
         {0, 80}},
        {"GetTimeLimitInfo",
         [&](CLuaHost& h, int id) { return h.CallFunction("GetTimeLimitInfo", "d>dd", id, &d, &d2); },
         {0, 900}},
        {"GetStateIconDescript",
         [&](CLuaHost& h, int id) { return h.CallFunction("GetStateIconDescript", "dd>s", id, 0, &s); },
         {0, 900}},
        {"IsForceRenderEffect",
         [&](CLuaHost& h, int id) { return h.CallFunction("IsForceRenderEffect", "d>b", id, &b); },
         {0, 900}},
        {"GetHatEffectID", [&](CLuaHost& h, int id) { return h.CallFunction("GetHatEffectID", "d>d", id, &d); }, {1}},
        {"GetHatEfResName", [&](CLuaHost& h, int id) { return h.CallFunction("GetHatEfResName", "d>s", id, &s); }, {1}},
        {"GetHatEfPos", [&](CLuaHost& h, int id) { return h.CallFunction("GetHatEfPos", "d>d", id, &d); }, {1}},
        {"IsRenderBeforeCharacter",
         [&](CLuaHost& h, int id) { return h.CallFunction("IsRenderBeforeCharacter", "d>b", id, &b); },
         {1}},
        {"GetTableSizeForC",
         [&](CLuaHost& h, int) { return h.CallFunction("GetTableSizeForC", "s>d", "hatEffectTable", &d); },
         {0}},
        {"GetLayerPriority",
         [&](CLuaHost& h, int id) { return h.CallFunction("GetLayerPriority", "ddd>d", 0, 1, id, &d); },
         {0, 5055}},
        {"OffsetItemPos_GetOffsetForFelid",
         [&](CLuaHost& h, int id) {
             return h.CallFunction("OffsetItemPos_GetOffsetForFelid", "ddd>dd", id, 0, 1, &d, &d2);
         },
         {0, 5055}},
        {"DrawOnTop",
         [&](CLuaHost& h, int id) { return h.CallFunction("DrawOnTop", "ddddd>b", id, 1, 0, 0, 0, &b); },
         {0, 1}},
        {"_New_DrawOnTop",
         [&](CLuaHost& h, int id) { return h.CallFunction("_New_DrawOnTop", "ddddd>bd", id, 1, 0, 0, 0, &b, &d); },
         {0, 1}},
        {"ReqRobSprName", [&](CLuaHost& h, int id) { return h.CallFunction("ReqRobSprName", "d>s", id, &s); }, {1}},
    };
    for (const Call& call : calls) {
        for (int id : call.ids) {
            EXPECT_TRUE(call.call(*lua, id)) << call.function << "(" << id << ")";
        }
    }
    EXPECT_TRUE(m_boxes.empty()) << "the calls showed:" << Boxes();
}

// What the client makes of the answers: skill names and costs, no level choice, the chat
// line on Enter, the short-cut slots on F1..F9, nothing on a key without a binding.
TEST_F(DemoData, TheConnectionBoxesOfTheLoginAndTheMapHaveTheirTexts) {
    const struct {
        int message;
        const char* shownWhen;
    } cases[] = {
        {1, "a server cannot be reached or does not answer in time"},
        {2, "the connection is lost, at the login or on the map"},
        {18, "the account name or the password is shorter than 4 bytes"},
    };
    for (const auto& c : cases) {
        EXPECT_STRNE(MsgStr(c.message), "") << c.message << ": " << c.shownWhen;
    }
}

// The table's fields end at "#": a text holding one would move every later message.
TEST_F(DemoData, EachMessageOfTheDemoTableReadsBackAsItsOwnText) {
    std::vector<int> moved;
    for (int id = 0; id < kMsgStrCount; ++id) {
        const std::string text = demo::MessageText(id);
        if (!text.empty() && text != MsgStrRaw(id)) {
            moved.push_back(id);
        }
    }
    EXPECT_TRUE(moved.empty()) << "messages that read back otherwise: " << ::testing::PrintToString(moved);
}

TEST_F(DemoData, TheScriptsAnswerTheSkillsAndTheHotKeysOfTheDemo) {
    CLuaHost* lua = g_gameState.m_luaState;
    ASSERT_NE(lua, nullptr);
    for (const demo::DemoSkillKind& skill : demo::kDemoSkills) {
        EXPECT_EQ(QuerySkillName(skill.id), skill.name);
        EXPECT_FALSE(QueryIsLevelUseSkill(skill.id)) << skill.name;
        // The skill's icon is where the client looks for it.
        EXPECT_TRUE(CResMgr::GetInstance().IsExist(CGameState::FormatItemBmpPath(QuerySkillIdName(skill.id))))
            << skill.name;
    }
    // The skill tree shows the demo's skills in a row, each needing the one before (the
    // links start-up installs carry the script's additions into the game state).
    const LuaHostLinks saved = GetLuaHostLinks();
    LuaHostLinks links = saved;
    links.addSkill = [](int list, int skillId, const std::string& name, int a, int b, int c) {
        g_gameState.AddTreeSkill(list, skillId, name, a, b, c);
    };
    links.addNeedSkill = [](int skillId, int neededSkillId, int neededLevel) {
        g_gameState.AddTreeSkillRequirement(skillId, neededSkillId, neededLevel);
    };
    SetLuaHostLinks(links);
    g_gameState.InitSkillTree();
    SetLuaHostLinks(saved);
    int cell = 0;
    for (const demo::DemoSkillKind& skill : demo::kDemoSkills) {
        const SSkillRecord* record = g_gameState.FindTreeSkill(skill.id);
        ASSERT_NE(record, nullptr) << skill.name;
        EXPECT_EQ(record->treeCell, cell) << skill.name;
        EXPECT_EQ(record->requirements.size(), cell == 0 ? 0u : 1u) << skill.name;
        ++cell;
    }
    struct Key {
        int key;
        int modifier;
        int behaviour;
    };
    const Key keys[] = {
        {13, 0, 131},     // Enter: the chat line
        {0x70, 0, 0},     // F1: the first short-cut slot
        {0x78, 0, 8},     // F9: the ninth
        {'E', 0x12, 109}, // Alt+E: the items
        {'Q', 0x12, 101}, // Alt+Q: the equipment
        {'S', 0x12, 102}, // Alt+S: the skills
        {9, 0x11, 113},   // Ctrl+Tab: the minimap strip
        {'M', 0x11, 150}, // Ctrl+M: the map window
        {'A', 0x12, 147}, // Alt+A: the status window
        {'G', 0x12, 110}, // Alt+G: the guild
        {'L', 0x12, 111}, // Alt+L: the emotion list
        {'Y', 0x12, 115}, // Alt+Y: the command list
        {'1', 0x12, 200}, // Alt+1: the first chat macro
        {'E', 0, -1},     // a plain letter: nothing
        {0x70, 0x11, -1}, // Ctrl+F1: nothing
    };
    for (const Key& key : keys) {
        int behaviour = -2;
        ASSERT_TRUE(lua->CallFunction("GetBehaviorOfHotKey", "dd>d", key.key, key.modifier, &behaviour));
        EXPECT_EQ(behaviour, key.behaviour) << key.key << " with " << key.modifier;
    }
    EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

// The hot-key window's three lists: their rows and keys; a key the player changes binds
// at once, is written to the user key file and binds again from it at the next start.
TEST_F(DemoData, TheHotKeyListsShowTheirKeysAndAChangedKeyIsSavedAndReadBack) {
    EXPECT_EQ(g_gameState.GetOriginalHotKeyListSize(0), 9);
    EXPECT_EQ(g_gameState.GetOriginalHotKeyListSize(1), 19);
    EXPECT_EQ(g_gameState.GetOriginalHotKeyListSize(2), 10);
    const SHotKeyDef status = g_gameState.GetHotKey(1, 11);
    EXPECT_EQ(status.key, 'A');
    EXPECT_EQ(status.enable, 0x12);
    EXPECT_EQ(status.text, "Alt+A");
    EXPECT_EQ(status.text2, "Status");
    EXPECT_EQ(g_gameState.GetHotKey(0, 0).text, "F1");
    EXPECT_EQ(g_gameState.GetHotKey(2, 9).text, "Alt+0");
    // Insert sits (the sitting behaviour, 112); F12 shows the short-cut bar (117).
    int sit = -2;
    ASSERT_TRUE(g_gameState.m_luaState->CallFunction("GetBehaviorOfHotKey", "dd>d", 45, 0, &sit));
    EXPECT_EQ(sit, 112);
    int bar = -2;
    ASSERT_TRUE(g_gameState.m_luaState->CallFunction("GetBehaviorOfHotKey", "dd>d", 123, 0, &bar));
    EXPECT_EQ(bar, 117);
    EXPECT_EQ(g_gameState.GetHotKey(1, 18).text, "F12");

    CLuaHost* lua = g_gameState.m_luaState;
    std::filesystem::create_directory("savedata");
    ASSERT_TRUE(lua->CallFunction("ChangeUserHotKey", "ddsdd", 2, 11, "Status", 'K', 0x11));
    int behaviour = -2;
    ASSERT_TRUE(lua->CallFunction("GetBehaviorOfHotKey", "dd>d", 'K', 0x11, &behaviour));
    EXPECT_EQ(behaviour, 147);
    ASSERT_TRUE(lua->CallFunction("GetBehaviorOfHotKey", "dd>d", 'A', 0x12, &behaviour));
    EXPECT_EQ(behaviour, -1) << "the old key is free";
    ASSERT_TRUE(lua->CallFunction("SaveUserHotKeys", "s", "SaveData\\UserKeys.lua"));

    g_gameState.Release();
    g_gameState.Reset();
    g_gameState.CreateManagers();
    g_gameState.Init();
    EXPECT_EQ(g_gameState.GetHotKey(1, 11).text, "Ctrl+K") << "read back from the user key file";
    EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

// The screen the demo starts on fits its widest windows; the player's saved choice wins.
TEST_F(DemoData, TheDemoStartsAt1024By768UnlessThePlayerSavedAnotherSize) {
    EXPECT_EQ(g_gameState.GetOptionValue("WIDTH", 640), 1024);
    EXPECT_EQ(g_gameState.GetOptionValue("HEIGHT", 480), 768);
    std::filesystem::create_directory("savedata");
    ASSERT_TRUE(g_gameState.SaveOptionInfo()) << "the option file's head is written by the demo's scripts";

    std::ofstream("savedata/OptionInfo.lua", std::ios::app) << "OptionInfoList[\"WIDTH\"] = 800\r\n";
    g_gameState.Release();
    g_gameState.Reset();
    g_gameState.CreateManagers();
    g_gameState.Init();
    EXPECT_EQ(g_gameState.GetOptionValue("WIDTH", 640), 800);
    EXPECT_EQ(g_gameState.GetOptionValue("HEIGHT", 480), 768);
}

TEST_F(DemoData, TheQuestTableTheAchievementListAndTheBattlegroundListHoldTheDemosRows) {
    LoadItemTextTables();
    for (int id : demo::kDemoQuestIds) {
        const QUEST_DISPLAY& entry = GetQuestDisplayEntryById(id);
        EXPECT_FALSE(entry.title.value_or("").empty()) << id;
        EXPECT_FALSE(entry.summary.value_or("").empty()) << id;
    }
    ResetItemTextTables();
    CAchievementMgr::DestroyInstance();
    ASSERT_TRUE(CAchievementMgr::CreateInstance()) << Boxes();
    EXPECT_EQ(CAchievementMgr::GetInstance()->GetAchieveName(1102), "Slime Sweeper");
    EXPECT_EQ(CAchievementMgr::GetInstance()->GetAchieveCount(1, 0), 3);
    CAchievementMgr::DestroyInstance();
    // The list script fills the manager through "AddEntryQueue", which start-up installs.
    g_gameState.Release();
    g_gameState.Reset();
    const LuaHostLinks saved = GetLuaHostLinks();
    LuaHostLinks links = saved;
    links.addEntryQueue = CEntryQueueMgr::LuaAddEntryQueue;
    SetLuaHostLinks(links);
    g_gameState.CreateManagers();
    g_gameState.Init();
    ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
    for (std::size_t i = 0; i < std::size(demo::kDemoQueueIds); ++i) {
        const SEntryQueueRecord* queue =
            CEntryQueueMgr::GetInstance()->FindQueue(static_cast<std::uint32_t>(demo::kDemoQueueIds[i]));
        ASSERT_NE(queue, nullptr) << i;
        EXPECT_EQ(std::string(queue->name), demo::kDemoQueueNames[i]);
        // Its picture is in the archive.
        EXPECT_TRUE(CResMgr::GetInstance().IsExist(std::string(kUIFolder) + "battle_field\\" + queue->imageFile))
            << queue->imageFile;
    }
    CEntryQueueMgr::DestroyInstance();
    SetLuaHostLinks(saved);
    EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

TEST_F(DemoData, TheDemoMapHasFacilitiesWithIconsAndTheMapWindowsPictures) {
    ASSERT_TRUE(CTownInfoMgr::CreateInstance());
    EXPECT_TRUE(CTownInfoMgr::GetInstance()->LoadTable());
    std::vector<std::string> names;
    for (std::uint32_t n = 0;; ++n) {
        const STownInfo info = CTownInfoMgr::GetInstance()->GetTownInfo(demo::kMapName, n);
        if (info.icon.empty()) {
            break;
        }
        names.push_back(info.name);
        EXPECT_TRUE(CResMgr::GetInstance().IsExist(info.icon.c_str())) << info.icon;
    }
    CTownInfoMgr::DestroyInstance();
    EXPECT_EQ(names, (std::vector<std::string>{"Tool Shop", "Inn", "East Warp"}));
    const std::string ui = kUIFolder;
    for (const char* picture : {"minimap\\i_object_1.bmp", "minimap\\i_viewon_3.bmp", "minimap\\memo_ready_1.bmp",
                                "minimap\\memo_ok_1.bmp", "minimap\\memopoint_1.bmp", "minimap\\boss_1.bmp",
                                "minimap\\warp.bmp", "minimap\\Party.bmp", "minimap\\guild.bmp"}) {
        EXPECT_TRUE(CResMgr::GetInstance().IsExist((ui + picture).c_str())) << picture;
    }
    EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

// Palette index 1 of a sprite (the block's fill) as the client keeps it for drawing.
DWORD SpriteFill(const std::string& path) {
    auto* sprite = CResMgr::GetInstance().GetAs<CSprRes>(path.c_str());
    return sprite != nullptr ? sprite->m_palette[1] : 0;
}

// A catalog colour as the client keeps a palette entry of that colour.
DWORD AsPaletteEntry(std::uint32_t colour) {
    const BYTE entry[4] = {static_cast<BYTE>(colour >> 16 & 0xFF), static_cast<BYTE>(colour >> 8 & 0xFF),
                           static_cast<BYTE>(colour & 0xFF), 0};
    DWORD converted = 0;
    ConvertPalette(&converted, entry, 1);
    return converted;
}

TEST_F(DemoData, EveryActorKindHasItsOwnFigureInItsOwnColour) {
    std::set<DWORD> colours;
    for (const demo::DemoActorKind& kind :
         {demo::kTalkerKind, demo::kSellerKind, demo::kStorageKind, demo::kSlimelingKind, demo::kBurrowerKind}) {
        const std::string name = g_gameState.GetJobNameString(kind.job);
        const std::string sprite = CNpc::SpritePath(kind.job, name, 1);
        const std::string action = CNpc::SpritePath(kind.job, name, 0);
        EXPECT_TRUE(CResMgr::GetInstance().IsExist(action)) << kind.name << ": " << action;
        ASSERT_TRUE(CResMgr::GetInstance().IsExist(sprite)) << kind.name << ": " << sprite;
        const std::uint32_t fill = SpriteFill(sprite);
        EXPECT_EQ(fill, AsPaletteEntry(kind.colour)) << kind.name;
        colours.insert(fill);
    }
    EXPECT_EQ(colours.size(), 5u) << "each kind its own colour";
}

// The damage and heal numbers are read off ten digit images, each its own figure; the client
// picks digit d as frame d of the first action.
TEST_F(DemoData, TheDamageDigitsAreTenDifferentFiguresPickedByFrame) {
    // "이팩트\숫자.spr" (effects, digits).
    auto* digits = CResMgr::GetInstance().GetAs<CSprRes>("\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA.spr");
    ASSERT_NE(digits, nullptr);
    ASSERT_EQ(digits->m_paletteImageCount, 10);
    std::set<std::vector<BYTE>> figures;
    for (int digit = 0; digit < 10; ++digit) {
        const CSprImage* image = digits->GetSprite(0, digit);
        ASSERT_NE(image, nullptr);
        figures.insert(image->pixels);
    }
    EXPECT_EQ(figures.size(), 10u);
    auto* frames = CResMgr::GetInstance().GetAs<CActRes>("\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA.act");
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->GetMotionCount(0), 10);
    for (int digit = 0; digit < 10; ++digit) {
        const CActMotion* motion = frames->GetMotion(0, digit);
        ASSERT_NE(motion, nullptr);
        ASSERT_FALSE(motion->clips.empty());
        EXPECT_EQ(motion->clips.front().spriteIndex, digit);
    }
}

TEST_F(DemoData, EveryItemHasItsNameItsPicturesAndItsGroundSpriteInItsOwnColour) {
    CResMgr& resources = CResMgr::GetInstance();
    std::set<std::uint32_t> colours;
    for (const demo::DemoItemKind& item : demo::kDemoItems) {
        SItemRecord record;
        record.itemIdText = std::to_string(item.id);
        record.identified = 1;
        EXPECT_EQ(record.GetDisplayName(), item.name) << item.id;
        EXPECT_FALSE(record.GetDescription().empty()) << item.name;
        const std::string icon = g_gameState.GetItemBmpPath(record.itemIdText.c_str(), true);
        const std::string illustration = std::string(kUIFolder) + "collection\\" + record.GetResName() + ".bmp";
        const std::string ground = g_gameState.GetItemSpriteName(record.itemIdText.c_str(), true);
        for (const std::string& path : {icon, illustration, ground + ".spr", ground + ".act"}) {
            EXPECT_TRUE(resources.IsExist(path)) << item.name << ": " << path;
        }
        auto* picture = resources.GetAs<CBitmapRes>(icon.c_str());
        ASSERT_NE(picture, nullptr) << item.name;
        EXPECT_EQ(picture->GetPixel(picture->GetWidth() / 2, picture->GetHeight() / 2) | 0xFF000000, item.colour)
            << item.name;
        EXPECT_EQ(SpriteFill(ground + ".spr"), AsPaletteEntry(item.colour)) << item.name;
        colours.insert(item.colour);
    }
    EXPECT_EQ(colours.size(), std::size(demo::kDemoItems)) << "each item its own colour";
    EXPECT_TRUE(m_boxes.empty()) << Boxes();
}

// The route guide reads the demo map's tables: a search finds its characters and monsters.
TEST_F(DemoData, TheRouteGuideFindsTheDemoMapsCharactersAndMonsters) {
    ASSERT_TRUE(g_naviMgr.LoadTables(g_gameState.m_luaState));
    ASSERT_EQ(g_naviMgr.GetMapCount(), 1);
    CNavi_ObjectList* map = g_naviMgr.FindMap("velmora");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetNpcs().size(), 4u);
    EXPECT_EQ(map->GetMonsters().size(), 2u);
    ASSERT_TRUE(g_naviMgr.StartSearch(demo::kTalkerKind.name, 2, true));
    ASSERT_EQ(g_naviMgr.GetResultCount(), 1);
    EXPECT_EQ(g_naviMgr.GetResult(0).Object()->GetPosition(), std::make_pair(41, 43));
    g_naviMgr.Reset(true);
    g_naviMgr.LoadTables(nullptr);
}

} // namespace
} // namespace demotest

namespace {

// Each file of the demo archive is added once: the archive would hold two entries of one
// name, and which of them a lookup finds would depend on the reader.
TEST(DemoFiles, EachArchiveFileIsAddedOnce) {
    std::map<std::string, int> counts;
    for (const auto& file : demo::MakeDemoFiles()) {
        std::string key = file.first;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        ++counts[key];
    }
    std::vector<std::string> twice;
    for (const auto& [name, count] : counts) {
        if (count > 1) {
            twice.push_back(name);
        }
    }
    EXPECT_TRUE(twice.empty()) << ::testing::PrintToString(twice);
}

} // namespace
