/*
 * Checks the places where ResolveUIPath looks for an image below "texture\": the selected skin,
 * which comes first in the game mode, the language folder, the path as given, and "UI\", which
 * yields to the path as given. If none of them has the image, the path comes back unchanged. Tests
 * set the service type, write small files at some of these places and compare the result, which
 * leaves out the "texture\" part. Service type 0 uses neither the language folder nor "UI\".
 */
#include <gtest/gtest.h>

#include <string>

#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/ui_path.h"
#include "support/client_env.h"

namespace {

const std::string kUI = kUIFolder;

class UIPathTest : public ::testing::Test {
protected:
    void SetService(DWORD type) {
        g_clientInfo.ServiceType = type;
        SetLanguageByServiceType();
        // Set for type 0 as well, so that the type itself, and not a missing folder name, is what
        // rules out the language copy there.
        g_clientInfo.CurrentLanguage->LanguageFolder = "german\\";
    }

    // A game mode with a selected skin in "skin\blue\".
    void UseSkin(bool gameMode) {
        UIPathServices services;
        // gameMode is copied because the parameter ends with this call. The unpack function holds
        // this instead, so it may run only while the fixture lives.
        services.isGameMode = [gameMode] { return gameMode; };
        services.hasSelectedSkin = [] { return true; };
        services.skinFolder = [] { return std::string("skin\\blue\\"); };
        services.unpackSelectedSkin = [this] { ++m_unpacks; };
        SetUIPathServices(services);
    }

    testsupport::ClientEnv m_env;
    int m_unpacks = 0;
};

TEST_F(UIPathTest, EmptyAndUnknownPathsComeBackUnchanged) {
    SetService(1);
    EXPECT_STREQ(ResolveUIPath(""), "");
    EXPECT_EQ(ResolveUIPath(nullptr), nullptr);
    std::string path = kUI + "button.bmp";
    EXPECT_STREQ(ResolveUIPath(path.c_str()), path.c_str());
}

TEST_F(UIPathTest, SkinCopyWinsInTheGameMode) {
    SetService(1);
    m_env.WriteData("texture\\skin\\blue\\button.bmp", "skin");
    m_env.WriteData("texture\\german\\" + kUI + "button.bmp", "german");
    std::string path = kUI + "button.bmp";
    UseSkin(true);
    // The kUI prefix is dropped: the skin folder stands directly before the file name.
    EXPECT_STREQ(ResolveUIPath(path.c_str()), "skin\\blue\\button.bmp");
    EXPECT_EQ(m_unpacks, 1);

    // Outside the game mode the skin is never consulted.
    UseSkin(false);
    EXPECT_STREQ(ResolveUIPath(path.c_str()), ("german\\" + kUI + "button.bmp").c_str());
    // Still 1 from the first call, so the second one did not unpack the skin.
    EXPECT_EQ(m_unpacks, 1);
}

TEST_F(UIPathTest, LanguageFolderThenPlainUIFolder) {
    SetService(1);
    std::string path = kUI + "a.bmp";
    m_env.WriteData("texture\\german\\" + kUI + "a.bmp", "german");
    m_env.WriteData("texture\\UI\\b.bmp", "plain");
    EXPECT_STREQ(ResolveUIPath(path.c_str()), ("german\\" + kUI + "a.bmp").c_str());
    EXPECT_STREQ(ResolveUIPath((kUI + "b.bmp").c_str()), "UI\\b.bmp");
    // A skin that lacks the image falls through to the other candidates.
    UseSkin(true);
    EXPECT_STREQ(ResolveUIPath((kUI + "b.bmp").c_str()), "UI\\b.bmp");
}

TEST_F(UIPathTest, AnExistingPlainPathIsKeptBeforeTheUIFolder) {
    SetService(1);
    // Both copies exist, so only the order of the search decides.
    m_env.WriteData("texture\\" + kUI + "c.bmp", "original");
    m_env.WriteData("texture\\UI\\c.bmp", "plain");
    std::string path = kUI + "c.bmp";
    EXPECT_STREQ(ResolveUIPath(path.c_str()), path.c_str());
}

TEST_F(UIPathTest, ServiceZeroUsesNeitherLanguageFolderNorUIFolder) {
    SetService(0);
    m_env.WriteData("texture\\german\\" + kUI + "a.bmp", "german");
    m_env.WriteData("texture\\UI\\a.bmp", "plain");
    std::string path = kUI + "a.bmp";
    EXPECT_STREQ(ResolveUIPath(path.c_str()), path.c_str());
    UseSkin(true);
    m_env.WriteData("texture\\skin\\blue\\a.bmp", "skin");
    EXPECT_STREQ(ResolveUIPath(path.c_str()), "skin\\blue\\a.bmp");
}

} // namespace
