// Pet and monster talk: levels, words, codes, the emotion table, the talk documents, the
// word swap and the speaker prefix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "foundation/res_mgr.h"
#include "locale/client_info.h"
#include "state/recording_links.h"
#include "support/client_env.h"

namespace {

using statetest::FakeActor;
using statetest::GameStateTest;
using statetest::RecordingLinks;

// 아빠 (dad), 엄마 (mum), 오빠 (older brother)
const std::string kDad = "\xBE\xC6\xBA\xFC";
const std::string kMum = "\xBE\xF6\xB8\xB6";
const std::string kBrother = "\xBF\xC0\xBA\xFC";

class PetTalk : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        m_serviceType = g_clientInfo.ServiceType;
        g_clientInfo.ServiceType = 1;
    }
    void TearDown() override {
        g_clientInfo.ServiceType = m_serviceType;
        GameStateTest::TearDown();
    }
    void SetDocument(CMarkupNode& document, const std::string& text) {
        document.SetRawText(text.data(), text.data() + text.size());
    }

    RecordingLinks m_links;
    int m_serviceType = 0;
};

TEST_F(PetTalk, LevelsAndWordsFollowTheirOwnBands) {
    const struct {
        int value;
        int hungerLevel;
        int tenthsLevel;
    } levels[] = {{-1, 0, 0},  {10, 0, 0},  {11, 1, 0},  {25, 1, 0},  {26, 2, 0},  {90, 3, 0},   {91, 4, 0},
                  {100, 4, 0}, {101, 0, 0}, {109, 0, 0}, {110, 0, 1}, {760, 0, 3}, {1000, 0, 4}, {1010, 0, 0}};
    for (const auto& c : levels) {
        EXPECT_EQ(CGameState::PercentToLevel(c.value), c.hungerLevel) << c.value;
        EXPECT_EQ(CGameState::PercentTenthsToLevel(c.value), c.tenthsLevel) << c.value;
    }
    const std::string unknownIntimacy = CGameState::GetPetIntimacyText(-1);
    const std::string unknownHunger = CGameState::GetPetHungerText(101);
    const struct {
        int intimacy;
        int sameWordAs;
    } intimacyBands[] = {{0, 100}, {101, 250}, {251, 750}, {751, 900}, {901, 1000}};
    std::set<std::string> words;
    for (const auto& c : intimacyBands) {
        EXPECT_EQ(CGameState::GetPetIntimacyText(c.intimacy), CGameState::GetPetIntimacyText(c.sameWordAs));
        EXPECT_NE(CGameState::GetPetIntimacyText(c.intimacy), unknownIntimacy);
        words.insert(CGameState::GetPetIntimacyText(c.intimacy));
    }
    EXPECT_EQ(words.size(), 5u) << "the words change at 100/101, not at the level bands";
    EXPECT_EQ(CGameState::GetPetIntimacyText(1001), unknownIntimacy);
    EXPECT_EQ(CGameState::GetPetHungerText(10), "\xB9\xE8\xB0\xED\xC7\xC4"); // 배고픔 (hungry)
    EXPECT_EQ(CGameState::GetPetHungerText(11), "\xC3\xE2\xC3\xE2\xC7\xD4"); // 출출함 (peckish)
    EXPECT_EQ(CGameState::GetPetHungerText(-5), unknownHunger);
    EXPECT_NE(CGameState::GetPetHungerText(0), unknownHunger);
}

TEST_F(PetTalk, CodesCarryJobSituationHungerAndSexAndTheTableGivesEmotions) {
    State().SetSex(1);
    const int code = State().GetPetTalkCode(1002, 4, 3);
    EXPECT_EQ(code % 10, 1) << "the owner's sex";
    const int n = code / 10;
    EXPECT_EQ(n / 100, 1002);
    EXPECT_EQ(n / 10 % 10, 4);
    EXPECT_EQ(n % 10, 3);
    EXPECT_EQ(State().GetShortTableEntry(1002, 4, 3), code);

    const struct {
        int hunger;
        int intimacy;
        int situation;
        int expected;
    } cells[] = {{0, 0, 0, 322}, {0, 2, 2, -1},  {4, 4, 6, 302}, {4, 1, 5, 2}, {3, 4, 2, 262},
                 {5, 0, 0, -1},  {0, -1, 0, -1}, {0, 0, 7, -1},  {0, 0, 6, 2}};
    for (const auto& c : cells) {
        EXPECT_EQ(State().GetGridValue(c.hunger, c.intimacy, c.situation), c.expected)
            << c.hunger << " " << c.intimacy << " " << c.situation;
    }
    // The kept cells are not written by the reset.
    State().m_petEmotionTable[2][0][6] = 7;
    State().m_petEmotionTable[2][0][5] = 7;
    State().ResetPetEmotionTable();
    EXPECT_EQ(State().GetGridValue(2, 0, 6), 72);
    EXPECT_EQ(State().GetGridValue(2, 0, 5), 42);
    State().m_petEmotionTable[2][0][6] = 0; // the start value other tests see
}

TEST_F(PetTalk, PetsFindTheirTalkElement) {
    const struct {
        int job;
        const char* name;
    } cases[] = {{1031, "pozuruvi"},    {1002, "zuruvi"},    {20424, "moonflower"}, {1150, "moonflower"},
                 {21291, "bluecat_tw"}, {1010, "willowkin"}, {-1, "zuruvi"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(CGameState::GetPetTalkName(c.job), c.name) << c.job;
    }
    EXPECT_STREQ(CGameState::GetPetSituationName(10), "connect");
    EXPECT_STREQ(CGameState::GetPetSituationName(11), "normal");
    EXPECT_STREQ(CGameState::GetPetHungerName(5), "hungry");
    EXPECT_EQ(CGameState::GetMonsterEventName(7), nullptr);
}

TEST_F(PetTalk, PetLinesArePickedAmongTheSituationsAlternatives) {
    SetDocument(State().m_xmlPetTalk, "<monster_talk_table>"
                                      "<pozuruvi><full><stand>Sunny!</stand><feeding>Yum</feeding>"
                                      "<stand>Breezy!</stand><stand>Calm!</stand></full></pozuruvi>"
                                      "<pozuruvi><full><stand>Second pet</stand></full></pozuruvi>"
                                      "</monster_talk_table>");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(State().GetPetTalk(1031, 3, 4));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Sunny!", "Breezy!", "Calm!"}));
    EXPECT_EQ(State().GetPetTalk(1031, 3, 0), "Yum");
    EXPECT_EQ(State().GetPetTalk(1031, 4, 4), "") << "no so_full element";
    EXPECT_EQ(State().GetPetTalk(1002, 3, 4), "") << "no zuruvi element";

    // Service type 14: an owner of sex 0 takes the second element of the pet's name.
    g_clientInfo.ServiceType = 14;
    State().SetSex(0);
    EXPECT_EQ(State().GetPetTalk(1031, 3, 4), "Second pet");
    State().SetSex(1);
    EXPECT_NE(State().GetPetTalk(1031, 3, 4), "Second pet");

    // Service type 0 stores names and lines scrambled.
    g_clientInfo.ServiceType = 0;
    SetDocument(State().m_xmlPetTalk, "<zbafgre_gnyx_gnoyr><cbmhehiv><shyy><fgnaq>Uryyb</fgnaq></shyy></cbmhehiv>"
                                      "</zbafgre_gnyx_gnoyr>");
    EXPECT_EQ(State().GetPetTalk(1031, 3, 4), "Hello");
}

TEST_F(PetTalk, MonsterLinesComeFromTheEventOrTheSkillAndAreSignedByTheSpeaker) {
    State().m_jobNames = {"", "Snapper", "Ghost"};
    SetDocument(State().m_xmlMonsterTalk, "<enemy_monster_talk_table><snapper>"
                                          "<attack>\tChomp!\t</attack>"
                                          "<castskill><28>Heal me</28><29>Other</29></castskill>"
                                          "</snapper></enemy_monster_talk_table>");
    m_links.Place(900, FakeActor{1, 1, 1, "Snapper"});
    EXPECT_EQ(State().GetMonsterTalk(1, 0, 0, 900), "Snapper : Chomp!") << "leading and trailing tab dropped";
    EXPECT_EQ(State().GetMonsterTalk(1, 1, 28, 900), "Snapper : Heal me");
    EXPECT_EQ(State().GetMonsterTalk(1, 1, 30, 900), "");
    EXPECT_EQ(State().GetMonsterTalk(1, 7, 0, 900), "") << "an unknown event";
    EXPECT_EQ(State().GetMonsterTalk(1, 0, 0, 901), "") << "a speaker without a name";
    for (int index : {2, 3, -1, 100000}) {
        std::srand(5);
        const int next = std::rand();
        std::srand(5);
        EXPECT_EQ(State().GetMonsterTalk(index, 0, 0, 900), "") << index;
        EXPECT_EQ(std::rand(), next) << "no draw without lines, index " << index;
    }
}

TEST_F(PetTalk, PetLinesSwapWordsFromTheScanPositionOnAndTheOwnPetIsNamedByTheState) {
    State().m_petId = 77;
    std::strcpy(State().m_petName, "Puff");
    const std::string line = kBrother + " " + kDad + " " + kDad;
    EXPECT_EQ(State().FormatTalkLine(line, 77, true), "Puff : " + kBrother + " " + kMum + " " + kMum)
        << "each dad once, the brother before the scan position stays";
    EXPECT_EQ(State().FormatTalkLine(line, 77, false), "Puff : " + line);
    m_links.Place(77, FakeActor{1, 1, 1, "Named"});
    EXPECT_EQ(State().FormatTalkLine("Hi", 77, false), "Named : Hi") << "the game mode's name comes first";
    State().m_petId = -1;
    EXPECT_EQ(State().FormatTalkLine("Hi", 78, false), "");
    const std::string longLine(400, 'x');
    EXPECT_EQ(State().FormatTalkLine(longLine, 77, false).size(), CGameState::kTalkLineLimit);
}

TEST_F(PetTalk, MonsterActionsReadTheSkillsElement) {
    SetDocument(State().m_xmlMonsterSkillInfo, "<Monster_Action_Table><snapper>"
                                               "<_28><action>3</action><loopType>1</loopType></_28>"
                                               "<_29><action>5</action></_29>"
                                               "</snapper></Monster_Action_Table>");
    const struct {
        const char* name;
        int skill;
        int action;
        int loopType;
    } cases[] = {{"Snapper", 28, 3, 1},
                 {"snapper", 29, 5, 9},
                 {"Snapper", 30, -1, 9},
                 {"Ghost", 28, -1, 9},
                 {"Snapper", 1000028, -1, 9}};
    for (const auto& c : cases) {
        int action = 42;
        int loopType = 9;
        State().GetMonsterAction(c.name, c.skill, action, loopType);
        EXPECT_EQ(action, c.action) << c.name << " " << c.skill;
        EXPECT_EQ(loopType, c.loopType) << c.name << " " << c.skill;
    }
}

TEST_F(PetTalk, PetIdsAreForgotten) {
    State().m_petJob = 1031;
    State().m_petEggIndex = 4;
    State().m_petId = 77;
    State().ClearPetIds();
    EXPECT_EQ(State().m_petJob, -1);
    EXPECT_EQ(State().m_petEggIndex, -1);
    EXPECT_EQ(State().m_petId, 77);
}

} // namespace
