/*
 * Builds three small maps by hand and checks what their search, listing and lookup calls return,
 * without going through the manager. The fixture fills a ruin, a hall and a field with a few
 * monsters and characters. The search and listing tests append to one result list and compare it,
 * flattened by Lines, with literal values, so the order of the calls and of the maps is part of
 * what is checked. The remaining tests cover single objects, links and the comparison of names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/client_env.h"
#include "ui/windows/hud/navi_object.h"

namespace {

// One result line as (kind, name, x, y).
struct Line {
    int kind;
    std::string name;
    int x, y;
    bool operator==(const Line&) const = default;
};

// Leaves out the entry pointer and keeps the order, so expected results can be written as literals
// and a changed order fails.
std::vector<Line> Lines(const NaviResults& results) {
    std::vector<Line> lines;
    for (const SNaviSearchResult& r : results) {
        lines.push_back({r.kind, r.name, r.x, r.y});
    }
    return lines;
}

class NaviObjectTest : public ::testing::Test {
protected:
    NaviObjectTest() {
        m_ruin = std::make_unique<CNavi_ObjectList>(0, "ruin_in01", "Old Ruin", 50, 50, 1);
        m_hall = std::make_unique<CNavi_ObjectList>(1, "abc_in02", "Guild Hall", 40, 40, 1);
        m_field = std::make_unique<CNavi_ObjectList>(2, "carvane", "Carvane Fields", 300, 150, 5001);
        // For a monster the fifth argument is its level and the sixth a packed value. They come
        // back as x and y of its result line, here 12 and 0x30201. The objects are handed over as
        // raw pointers, and the fixture neither keeps nor deletes them.
        m_ruin->AddMonster(new CNavi_Object(300, 1040, "Bat", "BAT", 12, 0x30201, m_ruin.get()));
        m_ruin->AddNpc(new CNavi_Object(100, 50, "Keeper", "keeper", 7, 8, m_ruin.get()));
        m_hall->AddMonster(new CNavi_Object(300, 1050, "Rat", "RAT", 3, 0, m_hall.get()));
        m_hall->AddNpc(new CNavi_Object(100, 51, "Clerk", "clerk", 4, 5, m_hall.get()));
        m_field->AddNpc(new CNavi_Object(100, 52, "Guard", "guard", 20, 30, m_field.get()));
    }

    // Runs one query over the maps in the fixed order ruin, hall, field. Since the maps append to
    // the same list, the expected lines follow that order.
    std::vector<Line> Search(int kind, const std::vector<std::string>& words) {
        NaviResults results;
        const CNaviWordQuery query(words);
        for (const CNavi_ObjectList* map : {m_ruin.get(), m_hall.get(), m_field.get()}) {
            map->SearchWords(kind, query, results);
        }
        return Lines(results);
    }

    testsupport::ClientEnv m_env;
    std::unique_ptr<CNavi_ObjectList> m_ruin, m_hall, m_field;
};

TEST_F(NaviObjectTest, WordSearchMatchesMapsByEitherNameWithoutCase) {
    struct Case {
        std::vector<std::string> words;
        std::vector<Line> expected;
    };
    // All words must match the same map: "carvane" with "fields" finds one, "carvane" with "ruin"
    // none. A monster listed along with its map carries -1000 in both coordinates instead of its
    // level and packed value.
    const Case cases[] = {
        {{"carvane"}, {{1, "carvane", -1, -1}}},
        {{"CARVANE"}, {{1, "carvane", -1, -1}}},
        {{"fields"}, {{1, "carvane", -1, -1}}},
        {{"carvane", "fields"}, {{1, "carvane", -1, -1}}},
        {{"carvane", "ruin"}, {}},
        // The ruin is an interior shown anyway; the other interior and its rat are not.
        {{"ruin"}, {{1, "ruin_in01", -1, -1}, {3, "Bat", -1000, -1000}}},
        {{"hall"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Search(1, c.words), c.expected) << c.words.front();
    }
}

TEST_F(NaviObjectTest, EmptyQueryListsMapsWithMonstersThenMonstersThenCharactersPerMap) {
    // The bat appears twice, once with its map at -1000 and once as its own entry. The hall has no
    // map line, yet its rat and clerk are still listed.
    const std::vector<Line> expected = {
        {1, "ruin_in01", -1, -1}, {3, "Bat", -1000, -1000}, {3, "Bat", 12, 0x30201}, {2, "Keeper", 7, 8},
        {3, "Rat", 3, 0},         {2, "Clerk", 4, 5},       {1, "carvane", -1, -1},  {2, "Guard", 20, 30},
    };
    EXPECT_EQ(Search(0, {}), expected);
    // Kind 2 keeps the map lines and the characters only.
    EXPECT_EQ(Search(2, {"e"}), (std::vector<Line>{{2, "Keeper", 7, 8}, {2, "Clerk", 4, 5}, {1, "carvane", -1, -1}}));
    EXPECT_EQ(Search(3, {"rat"}), (std::vector<Line>{{3, "Rat", 3, 0}}));
}

TEST_F(NaviObjectTest, ListingLeavesOutEveryInteriorMapLineButKeepsItsEntries) {
    NaviResults results;
    m_ruin->CollectEntries(0, results);
    m_hall->CollectEntries(0, results);
    // Kind 1 asks for maps, so the guard is missing below. Unlike the word search, this listing
    // puts characters before monsters and drops the ruin's map line too.
    m_field->CollectEntries(1, results);
    const std::vector<Line> expected = {
        {2, "Keeper", 7, 8}, {3, "Bat", 12, 0x30201}, {2, "Clerk", 4, 5}, {3, "Rat", 3, 0}, {1, "carvane", -1, -1}};
    EXPECT_EQ(Lines(results), expected);
}

TEST_F(NaviObjectTest, MonstersByLevelRangeAndBySpriteName) {
    NaviResults results;
    // Both bounds are inclusive: 12 to 12 finds the bat, while 4 to 200 misses the rat of level 3.
    // Sprite names compare with case, so "bat" does not find "BAT".
    m_ruin->CollectMonstersInRange(12, 12, results);
    m_hall->CollectMonstersInRange(4, 200, results);
    m_hall->CollectMonstersBySpriteName("RAT", results);
    m_ruin->CollectMonstersBySpriteName("bat", results);
    EXPECT_EQ(Lines(results), (std::vector<Line>{{3, "Bat", 12, 0x30201}, {3, "Rat", 3, 0}}));
}

TEST_F(NaviObjectTest, IdsTypesAndJobWords) {
    CNavi_Object plain;
    EXPECT_EQ(plain.GetType(), 101);
    // An id can be given once; the second call is refused and leaves 7 in place.
    EXPECT_TRUE(plain.SetId(7));
    EXPECT_FALSE(plain.SetId(8));
    EXPECT_EQ(plain.GetId(), 7);

    // For type 300 the job value is split: 5 * 65536 + 1040 = 328720 gives 1040 from the low 16
    // bits and 5 from the high ones. Type 100 returns the whole number.
    const CNavi_Object monster(300, (5 << 16) | 1040, "m", nullptr, 0, 0, nullptr);
    EXPECT_EQ(monster.GetJobId(), 1040);
    EXPECT_EQ(monster.GetJobIdHigh(), 5);
    EXPECT_EQ(monster.GetSpriteName(), "");
    const CNavi_Object npc(100, (5 << 16) | 1040, "n", "s", 0, 0, nullptr);
    EXPECT_EQ(npc.GetJobId(), (5 << 16) | 1040);
}

TEST_F(NaviObjectTest, FindersByIndexIdCellAndName) {
    auto* a = new CNavi_Link(200, 0, "a", "", 1, 1, m_field.get(), m_ruin.get(), 5, 5);
    auto* b = new CNavi_Link(200, 0, "b", "", 2, 2, m_field.get(), m_hall.get(), 6, 6);
    auto* c = new CNavi_Link(200, 0, "c", "", 3, 3, m_field.get(), m_hall.get(), 7, 7);
    a->SetId(10);
    b->SetId(20);
    c->SetId(30);
    EXPECT_FALSE(m_field->AddLink(nullptr));
    ASSERT_TRUE(m_field->AddLink(a) && m_field->AddLink(b) && m_field->AddLink(c));
    // The flag selects the meaning of the number: false takes it as an index, true as an id. So 2
    // finds the third link by index but nothing by id.
    EXPECT_EQ(m_field->FindLink(2, false), c);
    EXPECT_EQ(m_field->FindLink(3, false), nullptr);
    EXPECT_EQ(m_field->FindLink(20, true), b);
    EXPECT_EQ(m_field->FindLink(2, true), nullptr);
    EXPECT_EQ(m_field->FindNpcAt(20, 30)->GetName(), "Guard");
    EXPECT_EQ(m_ruin->FindMonsterByJob(1040)->GetName(), "Bat");
    // This lookup respects case, unlike the word search.
    EXPECT_EQ(m_ruin->FindMonsterByName("bat"), nullptr);

    a->AddDist(b, 4);
    a->AddDist(c, 9);
    EXPECT_EQ(a->DistCount(), 2);
    EXPECT_EQ(a->GetDists()[1], std::make_pair(static_cast<CNavi_Link*>(c), 9));
}

TEST_F(NaviObjectTest, SameLinkNeedsBothMapsOnBothSides) {
    const CNavi_Link a(200, 0, "a", "", 1, 1, m_field.get(), m_ruin.get(), 5, 5);
    const CNavi_Link copy(a);
    const CNavi_Link otherCell(200, 0, "a", "", 1, 2, m_field.get(), m_ruin.get(), 5, 5);
    // With no source map, the scroll is not even the same link as itself.
    const CNavi_Link scroll(400, 0, "s", nullptr, 1, 1, nullptr, m_ruin.get(), 5, 5);
    EXPECT_TRUE(CNavi_Link::IsSameLink(a, copy));
    EXPECT_FALSE(CNavi_Link::IsSameLink(a, otherCell));
    EXPECT_FALSE(CNavi_Link::IsSameLink(scroll, scroll));
}

TEST_F(NaviObjectTest, NamesCompareAsUnsignedBytes) {
    // The byte 0xB0 is 176 unsigned and sorts above 'z' at 122; as a signed char it would be -80
    // and sort below.
    const SNaviSearchResult high(1, nullptr, -1, -1, "\xB0\xA1");
    const SNaviSearchResult low(1, nullptr, -1, -1, "zz");
    const SNaviSearchResult prefix(1, nullptr, -1, -1, "z");
    EXPECT_TRUE(SNaviSearchResult::CompareNameGreater(high, low));
    EXPECT_TRUE(SNaviSearchResult::CompareNameGreater(low, prefix));
    EXPECT_FALSE(SNaviSearchResult::CompareNameGreater(prefix, low));
}

TEST_F(NaviObjectTest, LongTextsMatchWhole) {
    // Beyond 99 UTF-16 units the text is still matched as a whole.
    const std::string longName = std::string(120, 'a') + "tail";
    CNavi_ObjectList map(0, "long", longName.c_str(), 10, 10, 1);
    NaviResults results;
    map.SearchWords(1, CNaviWordQuery({"TAIL"}), results);
    EXPECT_EQ(results.size(), 1u);
}

} // namespace
