// The whole effect type registry held against the table the client is built to: every
// listed id makes its class, nothing else below the hat effects is registered, the hat
// ids end where the script's table ends, every type launches on testmap through the game
// mode's frame, and the ids that also have a skill-effect entry play as particle effects
// through the packet handlers' and the actors' own paths.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/effect_fixture.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_mgr.h"
#include "effects/scoped_script.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "support/map_generator.h"
#include "support/packet_builder.h"
#include "world/world.h"

namespace fxtest {
namespace {

// The registry's table: class, ids ("a-b" a range), and how many ids the row names.
struct STableRow {
    const char* className;
    const char* ids;
};

// The list is written out separately from the registry, so the tests compare two sources. An id
// added to or removed from the registry has to be changed here too, and the totals of 264 ids and
// 49 classes with it.
constexpr STableRow kTable[] = {
    {"CAnimatedEmitterEffect", "1073"},
    {"CBindTrapEffect", "1069-1071"},
    {"CCellRangeEffect", "1007"},
    {"CCherryBlossomEffect", "1013"},
    {"CCloud", "1146"},
    {"CCloudKillEffect", "1080"},
    {"CCommonFloorEffect", "1056"},
    {"CEZ2STREffect", "141, 204-211, 992-999, 1001, 1008-1012, 1034, 1061-1064, 1066-1068, 1074-1079, 1087, 1089, "
                      "1090, 1093-1095, 1098, 1101-1103, 1105, 1107-1109, 1116, 1119, 1123, 1124, 1126, 1127, 1129, "
                      "1133, 1134, 1136-1139, 1141, 1142, 1161-1163, 1218-1221, 1228-1230, 1238, 1239, 1243-1253, "
                      "1593, 1595-1599, 1607-1609, 1611-1616"},
    {"CEmitterEffect", "974"},
    {"CEnergyOrbEffect", "228, 735-738, 1005"},
    {"CEvilLandEffect", "1555"},
    {"CEvilsPawEffect", "1039"},
    {"CFallingStarEffect", "1140"},
    {"CVerseSongEffect", "1059"},
    {"CHealEffect", "253, 312, 313, 320, 325, 1113, 1143, 1144"},
    {"CJovianThunderHit", "1200"},
    {"CLevel150Effect", "978, 1022, 1174-1183, 1226, 1336-1346"},
    {"CLevel150SubEffect", "979, 1023, 1227"},
    {"CLevel99Effect", "200, 1164-1173, 1325-1335"},
    {"CLevel99Orb1Effect", "976"},
    {"CLevel99Orb2Effect", "977"},
    {"CLightSphereEffect", "1197-1199"},
    {"CMagicFloorEffect", "1025"},
    {"CMapChainEffect", "1024"},
    {"CMeteorEffect", "1099, 1106, 1111, 1112"},
    {"CNewCloudKillEffect", "1196"},
    {"CNorvaleControlEffect", "1201"},
    {"CCatgrassEffect", "1125"},
    {"CPowderingEffect", "1104"},
    {"CRectUpEffect", "1088"},
    {"CLuckCoinEffect", "1135"},
    {"CRootBindEffect", "1110"},
    {"CRotateItemEffect", "984"},
    {"CRotateLineEffect", "986, 1000"},
    {"CScatterEffect", "1002"},
    {"CSmokeEffect", "44"},
    {"CSoulCollectEffect", "1225"},
    {"CSoulUnityEffect", "1222"},
    {"CSpriteEffect", "990, 1151-1160, 1211-1213, 1231-1237, 1242, 1377, 1419, 1617-1619"},
    {"CSpiritOrbEffect", "1096"},
    {"CSquareRangeEffect", "991"},
    {"CSkySovereignEffect", "1202, 1203"},
    {"CThornSpearEffect", "1100"},
    {"CWhirlKickEffect", "435, 1223"},
    {"CSunStanceEffect", "1214-1217"},
    {"CWildSpiritEffect", "1128"},
    {"CThrowItemEffect", "298, 299, 308, 539, 541, 600, 613-616, 914, 980-983, 989"},
    {"CFishFeastEffect", "1097"},
    {"CWarningPlaneEffect", "1114"},
};

// The ids that have both a registry row and a skill-effect entry (204 to 207 and 210 play
// the heal sound and their .str file as skill effects, like 208, 209 and 211).
const std::vector<int> kSharedIds = {44,  141, 200, 204, 205, 206, 207, 208, 209, 210, 211, 228,
                                     253, 298, 299, 308, 312, 313, 320, 325, 435, 539, 541, 600,
                                     613, 614, 615, 616, 735, 736, 737, 738, 914, 1135};

// Must equal the size that GetTableSizeForC returns in kScripts below, because the tests derive
// the range of hat ids from it.
constexpr int kHatCount = 5;
constexpr int kOwnerId = 7301;
constexpr int kTargetId = 7302;

// Turns a list such as "141, 204-211" into 141 and then 204 to 211, both ends included. The space
// after a comma is harmless because stoi skips it. Lists split over several string literals are
// joined by the compiler, so each piece has to keep its comma at the break.
std::vector<int> Ids(const char* text) {
    std::vector<int> ids;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        // A dash is read as a range sign, so negative ids cannot be written. For " 204-211" the
        // part before the dash gives 204 and the part after it 211; without a dash the whole item
        // is the first and the last id.
        const std::size_t dash = item.find('-');
        const int first = std::stoi(item.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
        for (int id = first; id <= last; ++id) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Every listed id with the name of the class it makes.
std::map<int, std::string> TableClasses() {
    std::map<int, std::string> classes;
    for (const STableRow& row : kTable) {
        for (const int id : Ids(row.ids)) {
            // emplace refuses an id that is already present, which makes a double listing a test
            // failure. The class listed first stays in the map.
            EXPECT_TRUE(classes.emplace(id, row.className).second) << id << " is listed twice";
        }
    }
    return classes;
}

// The class of the object, as it is named in the source.
std::string ClassOf(const CEffect* effect) {
    if (effect == nullptr) {
        return "(none)";
    }
    int status = 0;
    // typeid gives the class of the actual object, since CEffect is polymorphic. The demangler
    // returns memory from malloc, so the name is copied into the string before it is freed, and
    // freeing a null result is allowed.
    char* name = abi::__cxa_demangle(typeid(*effect).name(), nullptr, nullptr, &status);
    std::string result = status == 0 ? name : typeid(*effect).name();
    std::free(name);
    return result;
}

constexpr const char* kScripts = R"(
function GetTableSizeForC(name) if name == 'hatEffectTable' then return 5 end return 0 end
function IsForceRenderEffect(type) return false end
function GetHatEfResName(i) return "hat" .. i .. ".str" end
function IsRenderBeforeCharacter(i) return false end
)";

class EffectTypeTable : public EffectTest {
protected:
    // The script has to be loaded before the manager is created, because registration asks it for
    // the hat table size. TearDown goes the other way round and destroys the manager while the
    // script still exists.
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
        AllowUnscriptedDraws();
        m_script = std::make_unique<ScopedScript>(kScripts);
        ASSERT_TRUE(CEffectMgr::CreateInstance());
    }
    void TearDown() override {
        CEffectMgr::DestroyInstance();
        m_script.reset();
        EffectTest::TearDown();
    }
    void OnTestmap(const std::function<void(CGameMode&)>& body) {
        RunOnMap(testsupport::MakeTestmap(), "testmap.rsw", body, testsupport::testmap::kStartX,
                 testsupport::testmap::kStartY);
    }
    static CEffectMgr& Mgr() { return *CEffectMgr::GetInstance(); }

    std::unique_ptr<ScopedScript> m_script;
};

TEST_F(EffectTypeTable, TheTableHas264FixedIdsOn49Classes) {
    const std::map<int, std::string> classes = TableClasses();
    // A map keeps one entry per id, so this counts distinct ids. The figure matches the number of
    // fixed types that the registry test finds by asking for each id.
    EXPECT_EQ(classes.size(), 264u);
    EXPECT_EQ(std::size(kTable), 49u);
    std::set<std::string> names;
    for (const STableRow& row : kTable) {
        names.insert(row.className);
    }
    EXPECT_EQ(names.size(), 49u) << "one row per class";
    // Counts for the longer rows catch a slip in a range or in the parser. For CLevel99Effect, 200
    // gives one id, 1164-1173 ten and 1325-1335 eleven, 22 together.
    const std::map<std::string, std::size_t> counted = {{"CEZ2STREffect", 104},
                                                        {"CLevel150Effect", 24},
                                                        {"CLevel99Effect", 22},
                                                        {"CSpriteEffect", 27},
                                                        {"CThrowItemEffect", 16}};
    for (const STableRow& row : kTable) {
        if (const auto it = counted.find(row.className); it != counted.end()) {
            EXPECT_EQ(Ids(row.ids).size(), it->second) << row.className;
        }
    }
}

TEST_F(EffectTypeTable, EveryIdMakesItsClassAndNoOtherIdIsRegistered) {
    const std::map<int, std::string> classes = TableClasses();
    // Mismatches are collected and reported in one message, so a single run shows all wrong ids
    // instead of a long series of separate failures.
    std::vector<std::string> wrong;
    for (const auto& [id, name] : classes) {
        CEffect* made = Mgr().CreateByType(id);
        if (ClassOf(made) != name) {
            wrong.push_back(std::to_string(id) + " makes " + ClassOf(made) + ", not " + name);
        }
        delete made;
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
    std::vector<int> extra;
    // The scan begins one below 0 and ends one above kMaxType, so it also asks for ids outside the
    // range on both sides. Hat ids are left out here because they come from the script and are
    // checked further down.
    for (int id = -1; id <= CEffectMgr::kMaxType + 1; ++id) {
        const bool hat = id > CEffectMgr::kHatTypeBase && id <= CEffectMgr::kHatTypeBase + kHatCount;
        if (Mgr().IsRegisteredType(id) && !hat && classes.count(id) == 0) {
            extra.push_back(id);
        }
    }
    EXPECT_TRUE(extra.empty()) << "registered but not in the table: " << ::testing::PrintToString(extra);
    for (const int between : {1065, 1091, 1092, 1254, 1594, 1610}) {
        EXPECT_FALSE(Mgr().IsRegisteredType(between)) << between;
        EXPECT_EQ(Mgr().CreateByType(between), nullptr) << between;
    }
    // The hat effects: 2345 up to the script table's size, and not one past it.
    for (int i = 1; i <= kHatCount; ++i) {
        // The hat id is the base plus a number starting at 1, so five hats take 2345 to 2349. The
        // base itself and 2350 must stay free. The effects made here are not launched, so the test
        // deletes them.
        CEffect* hat = Mgr().CreateByType(CEffectMgr::kHatTypeBase + i);
        EXPECT_EQ(ClassOf(hat), "CEZ2STREffect") << i;
        delete hat;
    }
    EXPECT_FALSE(Mgr().IsRegisteredType(CEffectMgr::kHatTypeBase));
    EXPECT_FALSE(Mgr().IsRegisteredType(CEffectMgr::kHatTypeBase + kHatCount + 1));
}

TEST_F(EffectTypeTable, TheSharedIdsAreThoseWithASkillEffectEntry) {
    std::vector<int> shared;
    for (const auto& [id, name] : TableClasses()) {
        if (fx::HasEntry(id)) {
            shared.push_back(id);
        }
    }
    // The map yields its ids in ascending order and vectors compare element by element, so
    // kSharedIds has to stay sorted.
    EXPECT_EQ(shared, kSharedIds);
}

TEST_F(EffectTypeTable, EveryTypeLaunchesOnTestmapThroughTheGameModesFrame) {
    OnTestmap([&](CGameMode& mode) {
        const C3dVector at = GetCullingCenter();
        // The owner stands one unit from the culling centre, and the effects are launched at the
        // centre itself, well inside the 130 units where culling starts. A culled effect would not
        // age, and the frame check below would fail.
        AddActor(mode, kOwnerId, at.x + 1.0f, at.z);
        std::map<int, std::string> types = TableClasses();
        for (int i = 1; i <= kHatCount; ++i) {
            types.emplace(CEffectMgr::kHatTypeBase + i, "CEZ2STREffect");
        }
        // These pointers are only borrowed, since the manager owns launched effects and may delete
        // one during a frame. After the frame a pointer may be compared, but not followed until
        // the manager has confirmed it.
        std::map<int, CEffect*> launched;
        for (const auto& [type, name] : types) {
            CEffect* effect = Mgr().LaunchEffect(kOwnerId, type, at.x, at.y, at.z, 0, -1);
            EXPECT_EQ(ClassOf(effect), name) << type;
            launched.emplace(type, effect);
        }
        Frame(mode, 1);
        std::vector<int> unticked;
        for (const auto& [type, effect] : launched) {
            // Effects that ended on their first tick are gone; the others have run it.
            if (Mgr().FindEffect(kOwnerId, type) == effect && effect != nullptr && effect->m_frame != 1) {
                unticked.push_back(type);
            }
        }
        EXPECT_TRUE(unticked.empty()) << ::testing::PrintToString(unticked);
        EXPECT_FALSE(m_drawn.empty()) << "the frame drew them";
        Frame(mode, 2);
    });
}

TEST_F(EffectTypeTable, SharedIdsPlayAsParticleEffectsThroughThePacketHandlersAndActors) {
    OnTestmap([&](CGameMode& mode) {
        const C3dVector at = GetCullingCenter();
        CGameActor& actor = AddActor(mode, kOwnerId, at.x + 1.0f, at.z);
        CGameActor& target = AddActor(mode, kTargetId, at.x - 1.0f, at.z);
        const std::map<int, std::string> classes = TableClasses();
        // Counts the entries with this id in the game mode's list of skill effects. It must stay 0
        // on each path, which shows that an id known to both systems starts a particle effect
        // only.
        const auto skillEffectsOf = [&](int id) {
            int count = 0;
            for (const CTesEffect* effect : Effects(mode)) {
                count += effect->m_effectId == id ? 1 : 0;
            }
            return count;
        };

        // The actor-effect notice: its handler launches on the actor.
        for (const int id : kSharedIds) {
            SCOPED_TRACE(id);
            const std::vector<BYTE> notice = testsupport::PacketBuilder(0x1F3).U32(kOwnerId).U32(id).Build();
            // The bytes are put into the connection as if they had arrived from the server, and
            // DispatchPackets then runs the real handler. The packet holds its number, the 32-bit
            // actor id and the 32-bit effect id.
            GetConnection().Unreceive(static_cast<int>(notice.size()), notice.data());
            mode.DispatchPackets();
            EXPECT_EQ(ClassOf(Mgr().FindEffect(kOwnerId, id)), classes.at(id));
            EXPECT_FALSE(actor.HasEffect(id)) << "no skill effect beside it";
            EXPECT_EQ(skillEffectsOf(id), 0);
        }
        Frame(mode, 1);
        // The effects are cleared between the paths. The first and the third path both launch on
        // kOwnerId, so a leftover from the first would let the lookup in the third succeed without
        // a launch.
        Mgr().RemoveAllEffects();

        // An effect at a place: the invisible launcher the game mode puts there.
        for (const int id : kSharedIds) {
            SCOPED_TRACE(id);
            mode.LaunchEffectAt(&at, id, 0, 0);
            // An effect put at a place belongs to no actor, so it is looked up under owner 0.
            const CEffect* effect = Mgr().FindEffect(0, id);
            EXPECT_EQ(ClassOf(effect), classes.at(id));
            // A failed lookup is already reported by the class check above; the condition only
            // keeps the test from following a null pointer, so the remaining ids are still tried.
            if (effect != nullptr) {
                EXPECT_EQ(effect->m_pos.x, at.x);
            }
            EXPECT_EQ(skillEffectsOf(id), 0);
        }
        Frame(mode, 1);
        Mgr().RemoveAllEffects();

        // An effect from one actor towards another.
        for (const int id : kSharedIds) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(mode.LaunchEffectBetween(id, &actor, &target, -1));
            const CEffect* effect = Mgr().FindEffect(kOwnerId, id);
            EXPECT_EQ(ClassOf(effect), classes.at(id));
            if (effect != nullptr) {
                // The launch has to pass the second actor on as the target. SetTarget accepts only
                // ids that can be found, so the target actor had to be added to the world
                // beforehand.
                EXPECT_EQ(effect->m_targetId, kTargetId);
            }
            EXPECT_FALSE(actor.HasEffect(id));
        }
        Frame(mode, 1);
        // The count is repeated after a frame has run, so that a skill effect started late, during
        // the tick, would show as well.
        for (const int id : kSharedIds) {
            EXPECT_EQ(skillEffectsOf(id), 0) << id << ": no skill effect was made on any path";
        }
    });
}

} // namespace
} // namespace fxtest
