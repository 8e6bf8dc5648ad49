// The talk and monster skill documents, the short-cut texts and their registry values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/shell_info.h"
#include "locale/msg_str.h"
#include "platform/win32/win_registry.h"
#include "state/recording_links.h"
#include "support/client_env.h"

namespace {

using statetest::GameStateTest;

// Each test has a registry file of its own in the test's folder.
class XmlTables : public GameStateTest {
protected:
    void SetUp() override {
        // The base comes first so that the game state is reset before a test loads anything into
        // it.
        GameStateTest::SetUp();
        m_oldRegistry = platform::GetRegistryFile();
        // The name is relative, and m_env, built before SetUp runs, has already made the test's
        // temporary folder the current one, so the file lands there. The old name is read first
        // because this call replaces it.
        platform::SetRegistryFile("registry.ini");
        // Every message its own text, "M" and its id.
        std::string table;
        // The table goes by position: line n, counted from zero, becomes message n, so id 544
        // reads back as "M544" without the closing #. The file has to exist before
        // LoadMsgStringTable runs.
        for (int id = 0; id < kMsgStrCount; ++id) {
            table += "M" + std::to_string(id) + "#\r\n";
        }
        m_env.WriteData("msgStringTable.txt", table);
        LoadMsgStringTable();
    }
    void TearDown() override {
        // m_env is still alive here, so the registry is pointed elsewhere before the temporary
        // folder goes away.
        platform::SetRegistryFile(m_oldRegistry);
        GameStateTest::TearDown();
    }

    testsupport::ClientEnv m_env;
    std::string m_oldRegistry;
};

TEST_F(XmlTables, DocumentsAreReadAndAMissingMonsterFileKeepsItsDocument) {
    m_env.WriteData("PetTalkTable.xml", "<monster_talk_table><jellop/></monster_talk_table>");
    m_env.WriteData("MonsterSkillInfo.xml", "<skills><bash/></skills>");
    m_env.WriteData("MonsterTalkTable.xml", "<talk><hello/></talk>");
    State().LoadXmlTables();
    EXPECT_NE(State().m_xmlPetTalk.FindChild("monster_talk_table"), nullptr);
    EXPECT_NE(State().m_xmlMonsterSkillInfo.FindChild("skills"), nullptr);
    EXPECT_NE(State().m_xmlMonsterTalk.FindChild("talk"), nullptr);

    // A second load replaces each text; missing monster files leave theirs alone, a
    // missing pet talk file empties its document.
    std::remove("data/PetTalkTable.xml");
    m_env.WriteData("MonsterTalkTable.xml", "<other/>");
    std::remove("data/MonsterSkillInfo.xml");
    State().LoadXmlTables();
    EXPECT_EQ(State().m_xmlPetTalk.FindChild("monster_talk_table"), nullptr);
    EXPECT_NE(State().m_xmlMonsterSkillInfo.FindChild("skills"), nullptr);
    // Both checks are needed: "talk" gone and "other" present show that the new text replaced the
    // old one instead of being added to it.
    EXPECT_EQ(State().m_xmlMonsterTalk.FindChild("talk"), nullptr);
    EXPECT_NE(State().m_xmlMonsterTalk.FindChild("other"), nullptr);
    // Missing files are passed over silently, with no message box for the player.
    EXPECT_TRUE(m_env.Boxes().Boxes().empty());
}

// Writes the short-cut text values into the registry.
void WriteShortCutTexts(const std::vector<std::pair<std::string, std::string>>& values) {
    HKEY key = nullptr;
    const std::string name = std::string(ShellRegistryRoot()) + "\\ShortCutList\\";
    // A failed ASSERT_EQ leaves only this helper; the calling test carries on.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const auto& [value, text] : values) {
        // The stored size includes the terminator, so an empty text takes 1 byte and the
        // sixty-letter text 61.
        RegSetValueExA(key, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
    }
    RegCloseKey(key);
}

TEST_F(XmlTables, ShortCutTextsStartFromTheirMessages) {
    State().LoadShortCutTexts();
    // The ids follow the slots but skip 548: slot 3 takes 547 and slot 4 takes 549.
    const int messages[] = {544, 545, 546, 547, 549, 550, 551, 552, 553, 554};
    ASSERT_EQ(State().m_shortCutTexts.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(State().m_shortCutTexts[i], "M" + std::to_string(messages[i])) << i;
    }
}

TEST_F(XmlTables, RegistryTextsReplaceTheDefaultsAndOldDefaultsBecomeTheMessages) {
    // Value names are slot numbers. Slots 0 and 4 hold old default texts, which must turn into
    // M544 and M549; slots 5 to 8 get no value at all.
    WriteShortCutTexts({{"0", "/!"},
                        {"1", "/! "},
                        {"2", "hello all"},
                        {"3", ""},
                        {"4", "/\xB6\xA1"}, // "/땀"
                        {"9", std::string(60, 'x')}});
    State().LoadShortCutTexts();
    EXPECT_EQ(State().m_shortCutTexts[0], "M544");
    EXPECT_EQ(State().m_shortCutTexts[1], "/! ") << "only the whole old text is replaced";
    EXPECT_EQ(State().m_shortCutTexts[2], "hello all");
    EXPECT_EQ(State().m_shortCutTexts[3], "M547") << "an empty value keeps the default";
    EXPECT_EQ(State().m_shortCutTexts[4], "M549");
    EXPECT_EQ(State().m_shortCutTexts[5], "M550") << "a missing value keeps the default";
    EXPECT_EQ(State().m_shortCutTexts[9], "M554") << "a value past 50 bytes keeps the default";
}

} // namespace
