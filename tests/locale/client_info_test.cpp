/*
 * Checks how the client's settings are read from an XML file into the global g_clientInfo. Most
 * tests write a file into a test environment, call LoadClientInfo and then look at the global, the
 * active code page and the recorded message boxes. Loading applies the root settings and the first
 * connection; other connections and subconnections are applied later from the same parsed tree.
 * Because the state is global, tests that load several files call ResetClientInfo in between.
 * Further tests cover the service table, web address rules, the licence text and etcinfo.txt,
 * which can replace the loading images.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/data_file_access.h"
#include "foundation/file.h"
#include "foundation/markup_node.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "locale/language_arb.h"
#include "locale/language_tc.h"
#include "locale/language_th.h"
#include "locale/ui_path.h"
#include "platform/win32/code_page.h"
#include "support/client_env.h"

namespace {

// Held as a std::string so that expected paths can be built with +.
const std::string kUI = kUIFolder;

class ClientInfoTest : public ::testing::Test {
protected:
    // The file name is a parameter because it also selects the licence file.
    void Load(const std::string& xml, const char* name = "clientinfo.xml") {
        m_env.WriteData(name, xml);
        LoadClientInfo(name);
    }

    // Keeps the order in which the boxes appeared, so tests can compare the whole sequence.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : m_env.Boxes().Boxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    // For tests that care about one message and not about the exact list of boxes.
    bool HasBox(const std::string& text) const {
        auto texts = BoxTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    testsupport::ClientEnv m_env;
};

TEST_F(ClientInfoTest, RootOnlyFile) {
    Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype></clientinfo>");
    // On failure the unexpected texts are printed, which usually names the setting that was
    // rejected.
    EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(g_clientInfo.ServiceType, 1u);
    EXPECT_EQ(g_clientInfo.ServerType, 0u);
    EXPECT_EQ(g_clientInfo.CodePage, 0u);
    EXPECT_EQ(g_clientInfo.LanguageType, 1u);
    ASSERT_NE(g_clientInfo.CurrentLanguage, nullptr);
    EXPECT_EQ(dynamic_cast<CLanguageTC*>(g_clientInfo.CurrentLanguage), nullptr);
    EXPECT_TRUE(g_clientInfo.ClientInfoRead);
    // Unlike a missing service type or "korea", "america" gets no built-in connection, so the
    // address stays empty.
    EXPECT_EQ(g_clientInfo.ServerAddress, ""); // no connection to apply
    EXPECT_EQ(g_clientInfo.ProductName, "Tessaran");
    EXPECT_EQ(g_clientInfo.RegistryRoot, "Software\\Norvale Soft\\Tessaran");
    EXPECT_EQ(g_clientInfo.LoginBackgroundImage, kUI + "bgi_temp.bmp");
    EXPECT_EQ(g_clientInfo.EulaFile, "..\\licence.txt");
    EXPECT_FALSE(g_clientInfo.NameBalloonLayout);
    EXPECT_FALSE(g_clientInfo.NameBalloonBold);
    EXPECT_EQ(g_clientInfo.NameFontHeight, 12);
    EXPECT_LT(g_clientInfo.BackgroundVariant, 2);
    EXPECT_EQ(GetACP(), 1252u); // code page 0: the system's default
    ASSERT_NE(GetClientInfoRoot(), nullptr);
}

TEST_F(ClientInfoTest, MissingServiceTypeFallsBackToTheBuiltInConnection) {
    Load("<clientinfo><servertype>primary</servertype></clientinfo>");
    // Only the service type is reported. The load carries on with type 0, whose code page is 949.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No ServiceType !!"});
    EXPECT_EQ(g_clientInfo.ServiceType, 0u);
    EXPECT_EQ(g_clientInfo.CodePage, 949u);
    EXPECT_EQ(g_clientInfo.ServerPort, "6900");
    EXPECT_EQ(g_clientInfo.ClientVersion, 19);
    EXPECT_FALSE(g_clientInfo.ServerAddress.empty());
    EXPECT_TRUE(IsWebAddress(g_clientInfo.RegistrationWeb));
    EXPECT_TRUE(g_clientInfo.ExtendedSlot);
    ASSERT_EQ(g_clientInfo.AdminAids.size(), 45u);
    ASSERT_EQ(g_clientInfo.YellowAids.size(), 48u);
    // Every built-in admin must also count as yellow, even though the two lists differ in length
    // (45 and 48).
    for (DWORD id : g_clientInfo.AdminAids) {
        EXPECT_TRUE(IsYellowAid(id));
    }
    // Type 0 turns the balloon flags on and uses height 13, against off and 12 for "america" in
    // the test above.
    EXPECT_TRUE(g_clientInfo.NameBalloonLayout);
    EXPECT_TRUE(g_clientInfo.NameBalloonBold);
    EXPECT_EQ(g_clientInfo.NameFontHeight, 13);
    EXPECT_EQ(GetACP(), 949u);
}

TEST_F(ClientInfoTest, BuiltInConnectionByServerType) {
    struct Case {
        const char* word;
        DWORD serverType;
        int version;
        std::size_t admins;
    };
    for (const Case& c : {Case{"vimbel", 1, 29, 45}, Case{"local", 2, 14, 0}, Case{"pk", 5, 0, 0}}) {
        // Without the reset, the 45 admins of "vimbel" could still be there when "local" expects
        // none.
        ResetClientInfo();
        Load(std::string("<clientinfo><servicetype>korea</servicetype><servertype>") + c.word +
             "</servertype></clientinfo>");
        EXPECT_EQ(g_clientInfo.ServerType, c.serverType) << c.word;
        EXPECT_EQ(g_clientInfo.ClientVersion, c.version) << c.word;
        EXPECT_EQ(g_clientInfo.AdminAids.size(), c.admins) << c.word;
        EXPECT_EQ(g_clientInfo.ServerPort, "6900") << c.word;
    }
}

TEST_F(ClientInfoTest, MissingFileAndBadWords) {
    LoadClientInfo("nothing.xml");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No ClientInfo File !!"});
    EXPECT_EQ(g_clientInfo.ServiceType, 0u);
    // Even without a file a language object must exist, so code using CurrentLanguage does not
    // meet null.
    EXPECT_NE(g_clientInfo.CurrentLanguage, nullptr);

    ResetClientInfo();
    // Recorded boxes belong to the environment and not to g_clientInfo, so they are cleared
    // separately.
    m_env.Boxes().Clear();
    // Service words are case-sensitive: "korea" is known, "Korea" is not. The service type is
    // reported before the server type.
    Load("<clientinfo><servicetype>Korea</servicetype><servertype>main</servertype></clientinfo>");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"ServiceType Error !!", "ServerType Error !!"}));

    ResetClientInfo();
    m_env.Boxes().Clear();
    // Well-formed XML with another root element is reported just like a missing file.
    Load("<notclientinfo/>");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No ClientInfo File !!"});
}

// Three connections: one with many settings, one with subconnections and separate yellow ids, one
// with only an address and flags. The bare & in registrationweb is not legal XML and must come
// through unchanged, while &amp; and &lt; are decoded.
const char* kConnections = R"(<?xml version="1.0" encoding="euc-kr" ?>
<clientinfo>
  <servicetype>america</servicetype>
  <servertype>primary</servertype>
  <hideaccountlist/>
  <connection>
    <display>First &amp; best</display>
    <desc>1 &lt; 2</desc>
    <address>10.0.0.1</address>
    <port>6901</port>
    <domain>one.example</domain>
    <version>55</version>
    <langtype>4</langtype>
    <registrationweb>https://www.example.com/join?a=1&b=2</registrationweb>
    <passwordencrypt/>
    <aid><admin>100</admin><admin>200</admin></aid>
  </connection>
  <connection>
    <address>10.0.0.2</address>
    <aid><admin>300</admin></aid>
    <yellow><admin>400</admin><admin>500</admin></yellow>
    <subconnection><address>10.0.1.1</address><langtype>18</langtype></subconnection>
    <subconnection><address>10.0.1.2</address><yellow></yellow><aid><admin>7</admin></aid></subconnection>
  </connection>
  <connection>
    <address>10.0.0.3</address>
    <extendedslot/>
    <readfolder/>
  </connection>
</clientinfo>
)";

TEST_F(ClientInfoTest, FirstConnectionIsAppliedWithItsLanguage) {
    Load(kConnections);
    EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(g_clientInfo.ServiceType, 4u); // langtype overrides the word
    // langtype 4 is the "taiwan" row of the service table, hence code page 950 and the TC
    // language.
    EXPECT_EQ(g_clientInfo.CodePage, 950u);
    EXPECT_NE(dynamic_cast<CLanguageTC*>(g_clientInfo.CurrentLanguage), nullptr);
    EXPECT_EQ(g_clientInfo.ServerAddress, "10.0.0.1");
    EXPECT_EQ(g_clientInfo.ServerPort, "6901");
    EXPECT_EQ(g_clientInfo.ServerDomain, "one.example");
    EXPECT_EQ(g_clientInfo.ClientVersion, 55);
    EXPECT_EQ(g_clientInfo.RegistrationWeb, "https://www.example.com/join?a=1&b=2");
    EXPECT_TRUE(g_clientInfo.HideAccountList);
    EXPECT_TRUE(g_clientInfo.PasswordEncrypt);
    EXPECT_FALSE(g_clientInfo.PasswordEncrypt2);
    EXPECT_EQ(g_clientInfo.AdminAids, (std::vector<DWORD>{100, 200}));
    EXPECT_EQ(g_clientInfo.YellowAids, g_clientInfo.AdminAids); // no "yellow": a copy
    EXPECT_TRUE(IsAdminAid(200));
    EXPECT_FALSE(IsAdminAid(300));
    // Id 100 is an admin and, through the copied list, a yellow id as well; its chat colour is
    // still 0.
    EXPECT_EQ(GetAidChatColor(100), 0u);

    // The parsed tree stays available after loading, and the later connection calls depend on it.
    CMarkupNode* first = GetClientInfoRoot()->FindChild("connection");
    EXPECT_EQ(first->FindChild("display")->GetInnerText(), "First & best");
    EXPECT_EQ(first->FindChild("desc")->GetInnerText(), "1 < 2");
    EXPECT_EQ(GetACP(), 950u);
}

TEST_F(ClientInfoTest, OtherConnectionsAndSubConnections) {
    Load(kConnections);
    // Indexes start at 0, so this is the second connection.
    LoadConnectionInfo(1);
    EXPECT_EQ(g_clientInfo.ServerAddress, "10.0.0.2");
    // The list is replaced and not extended: 100 and 200 from the first connection are gone.
    EXPECT_EQ(g_clientInfo.AdminAids, std::vector<DWORD>{300});
    // With its own yellow block, the connection does not copy the admin ids.
    EXPECT_EQ(g_clientInfo.YellowAids, (std::vector<DWORD>{400, 500}));
    EXPECT_TRUE(g_clientInfo.HideAccountList); // flags are never cleared
    EXPECT_TRUE(g_clientInfo.PasswordEncrypt);

    // Arguments are the connection, then the subconnection inside it. langtype 18 switches the
    // service to the "france" row, code page 1252.
    LoadSubConnectionInfo(1, 0);
    EXPECT_EQ(g_clientInfo.ServerAddress, "10.0.1.1");
    EXPECT_EQ(g_clientInfo.ServiceType, 18u);
    EXPECT_EQ(g_clientInfo.CodePage, 1252u);
    // A subconnection without an aid block empties the admin list; it does not inherit 300 from
    // its parent.
    EXPECT_TRUE(g_clientInfo.AdminAids.empty());

    LoadSubConnectionInfo(1, 1);
    EXPECT_EQ(g_clientInfo.ServerAddress, "10.0.1.2");
    EXPECT_EQ(g_clientInfo.AdminAids, std::vector<DWORD>{7});
    // The empty yellow block still prevents the copy; without it this list would be {7}.
    EXPECT_TRUE(g_clientInfo.YellowAids.empty()); // "yellow" without "admin"

    // Past the last subconnection only the language is set again.
    LoadSubConnectionInfo(1, 5);
    EXPECT_EQ(g_clientInfo.ServerAddress, "10.0.1.2");

    // A connection without subconnections is applied itself.
    EXPECT_FALSE(g_ReadFolder);
    // Connection 2 has no subconnections, so the index 3 plays no part.
    LoadSubConnectionInfo(2, 3);
    EXPECT_EQ(g_clientInfo.ServerAddress, "10.0.0.3");
    EXPECT_TRUE(g_clientInfo.ExtendedSlot);
    EXPECT_TRUE(g_ReadFolder);

    // Past the last connection nothing changes.
    LoadConnectionInfo(3);
    LoadSubConnectionInfo(9, 0);
    // The valid indexes are 0 to 2; a negative one must be ignored just like 3 and 9.
    LoadConnectionInfo(-1);
    EXPECT_EQ(g_clientInfo.ServerAddress, "10.0.0.3");
}

TEST_F(ClientInfoTest, LangTypeWithoutLanguageSetting) {
    // 16 is the number absent from the service table below. It is stored as the service type, but
    // code page and language type keep what "america" set.
    Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype>"
         "<connection><langtype>16</langtype></connection></clientinfo>");
    EXPECT_TRUE(HasBox("no language setting !!!"));
    EXPECT_EQ(g_clientInfo.ServiceType, 16u);
    EXPECT_EQ(g_clientInfo.CodePage, 0u);
    EXPECT_EQ(g_clientInfo.LanguageType, 1u);
}

TEST_F(ClientInfoTest, NegativeOrHugeNumbersAreRead) {
    Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype><connection>"
         "<version>99999999999</version><aid><admin>4294967295</admin><admin>-5</admin></aid>"
         "</connection></clientinfo>");
    // Too large a number stops at the greatest signed 32-bit value and does not wrap.
    EXPECT_EQ(g_clientInfo.ClientVersion, 2147483647);
    // Ids are read as signed numbers too: 4294967295 is cut to 0x7FFFFFFF, while -5 becomes
    // 4294967291 when stored as a DWORD.
    EXPECT_EQ(g_clientInfo.AdminAids, (std::vector<DWORD>{0x7FFFFFFF, static_cast<DWORD>(-5)}));
}

// One row of the service table: the word in the file and the settings it must lead to.
struct ServiceCase {
    const char* word;
    DWORD type;
    DWORD codePage;
    DWORD languageType;
    char language; // b base, t TC, h TH, a ARB
    int tags;      // -1 kept, 0 cleared, 1 set
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ServiceCase. Failures then show the word instead of raw bytes.
void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.word; }

// Adds the parameter to the existing fixture, so Load and the box helpers work in TEST_P as well.
class ServiceTable : public ClientInfoTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(ServiceTable, WordSetsCodePageLanguageAndTags) {
    const ServiceCase& c = GetParam();
    // Both starting values are needed to tell "kept" from "set" or "cleared": with one alone, a
    // kept flag could look like a written one.
    for (bool tagsBefore : {false, true}) {
        ResetClientInfo();
        // Must follow the reset, which would otherwise overwrite the starting value.
        g_clientInfo.UseCharsetTags = tagsBefore;
        Load(std::string("<clientinfo><servicetype>") + c.word +
             "</servicetype><servertype>primary</servertype><connection/></clientinfo>");
        EXPECT_EQ(g_clientInfo.ServiceType, c.type);
        EXPECT_EQ(g_clientInfo.CodePage, c.codePage);
        EXPECT_EQ(g_clientInfo.LanguageType, c.languageType);
        // Code page 0 leaves the system default in force, which is 1252 here.
        EXPECT_EQ(GetACP(), c.codePage != 0 ? c.codePage : 1252u);
        // For example "germany" (1) expects true in both rounds, "india" (0) false in both, and
        // "korea" (-1) false and then true.
        bool expectedTags = c.tags < 0 ? tagsBefore : c.tags == 1;
        EXPECT_EQ(g_clientInfo.UseCharsetTags, expectedTags) << c.word << " before " << tagsBefore;
        CLanguage* language = g_clientInfo.CurrentLanguage;
        switch (c.language) {
        case 't': EXPECT_NE(dynamic_cast<CLanguageTC*>(language), nullptr); break;
        case 'h': EXPECT_NE(dynamic_cast<CLanguageTH*>(language), nullptr); break;
        case 'a': EXPECT_NE(dynamic_cast<CLanguageARB*>(language), nullptr); break;
        // Rows marked 'b' must not get any of the three special languages.
        default:
            EXPECT_EQ(dynamic_cast<CLanguageTC*>(language), nullptr);
            EXPECT_EQ(dynamic_cast<CLanguageTH*>(language), nullptr);
            EXPECT_EQ(dynamic_cast<CLanguageARB*>(language), nullptr);
        }
    }
    EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The second column is also the number accepted in langtype. Many rows share code page 0 and
// language type 1, so for them the type and the tags make the difference.
INSTANTIATE_TEST_SUITE_P(
    Services, ServiceTable,
    ::testing::Values(ServiceCase{"korea", 0, 949, 0, 'b', -1}, ServiceCase{"america", 1, 0, 1, 'b', -1},
                      ServiceCase{"japan", 2, 932, 2, 'b', -1}, ServiceCase{"china", 3, 936, 3, 't', -1},
                      ServiceCase{"taiwan", 4, 950, 4, 't', -1}, ServiceCase{"thai", 5, 874, 5, 'h', -1},
                      ServiceCase{"indonesia", 6, 0, 1, 'b', -1}, ServiceCase{"philippine", 7, 0, 1, 'b', -1},
                      ServiceCase{"malaysia", 8, 0, 1, 'b', -1}, ServiceCase{"singapore", 9, 0, 1, 'b', -1},
                      ServiceCase{"germany", 10, 0, 1, 'b', 1}, ServiceCase{"india", 11, 0, 1, 'b', 0},
                      ServiceCase{"brazil", 12, 1252, 6, 'b', 0}, ServiceCase{"australia", 13, 0, 1, 'b', -1},
                      ServiceCase{"russia", 14, 1251, 1, 'b', 0}, ServiceCase{"vietnam", 15, 1258, 7, 'b', 0},
                      ServiceCase{"chile", 17, 1252, 1, 'b', 0}, ServiceCase{"france", 18, 1252, 6, 'b', 0},
                      ServiceCase{"uae", 19, 1256, 11, 'a', -1}, ServiceCase{"eu", 20, 0, 1, 'b', -1}));

TEST_F(ClientInfoTest, GuildEditionAlwaysUsesCharsetTags) {
    // Set before loading because the file has no servertype: the missing element is reported and
    // the old value kept.
    g_clientInfo.ServerType = 3;
    Load("<clientinfo><servicetype>france</servicetype><connection/></clientinfo>");
    EXPECT_TRUE(HasBox("No ServerType !!"));
    EXPECT_EQ(g_clientInfo.ServerType, 3u);
    // The "france" row clears the tags, so the flag can only be true because server type 3 takes
    // precedence.
    EXPECT_TRUE(g_clientInfo.UseCharsetTags);
}

TEST_F(ClientInfoTest, LanguagesAreBuiltOnceAndReadTheSettingsOfTheirTime) {
    m_env.WriteData("clientinfo.xml", "<clientinfo><servicetype>germany</servicetype>"
                                      "<servertype>primary</servertype><connection/></clientinfo>");
    LoadClientInfo("clientinfo.xml");
    CLanguage* first = g_clientInfo.CurrentLanguage;
    // Built before the code page was set: the input code page is still 0 (the service code page).
    EXPECT_EQ(first->InputCodePage, 0u);
    // Applying the same connection again must return the same object, so pointers to the language
    // held elsewhere remain usable.
    LoadConnectionInfo(0);
    EXPECT_EQ(g_clientInfo.CurrentLanguage, first);
}

TEST_F(ClientInfoTest, AddressesAreOnlyWebAddresses) {
    // 20 characters plus 240 make 260, longer than the setting accepts.
    std::string longAddress = "https://example.com/" + std::string(240, 'x');
    Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype>"
         "<viewhomepage>file:///etc/passwd</viewhomepage>"
         "<connection><registrationweb>javascript:alert(1)</registrationweb></connection></clientinfo>");
    // Other schemes are dropped and the setting stays empty, so neither a local file nor a script
    // can be opened through it.
    EXPECT_EQ(g_clientInfo.HomePage, "");
    EXPECT_EQ(g_clientInfo.RegistrationWeb, "");

    ResetClientInfo();
    Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype>"
         "<viewhomepage>HTTPS://www.example.com/news</viewhomepage>"
         "<connection><registrationweb>http://www.example.com/r</registrationweb></connection></clientinfo>");
    // The scheme is compared without regard to case, but the address is stored as written.
    EXPECT_EQ(g_clientInfo.HomePage, "HTTPS://www.example.com/news");
    EXPECT_EQ(g_clientInfo.RegistrationWeb, "http://www.example.com/r");

    ResetClientInfo();
    Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype><viewhomepage>" + longAddress +
         "</viewhomepage></clientinfo>");
    EXPECT_EQ(g_clientInfo.HomePage, ""); // a cut address would open the wrong page
}

TEST(WebAddress, Rules) {
    EXPECT_TRUE(IsWebAddress("http://a"));
    EXPECT_TRUE(IsWebAddress("https://a.example/x?y=1&z=2"));
    EXPECT_FALSE(IsWebAddress("https://"));
    EXPECT_FALSE(IsWebAddress("http:///etc"));
    EXPECT_FALSE(IsWebAddress("ftp://a"));
    EXPECT_FALSE(IsWebAddress("www.example.com"));
    EXPECT_FALSE(IsWebAddress("http://a\nb"));
    EXPECT_FALSE(IsWebAddress(" http://a"));
    EXPECT_FALSE(IsWebAddress(""));
}

TEST_F(ClientInfoTest, LoadingImagesFromTheFile) {
    // An overlong image name is left out entirely and not shortened; the two entries before it
    // stay.
    std::string longName(250, 'n');
    Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype>"
         "<loading><image>one.jpg</image><image>two.jpg</image><image>" +
         longName + "</image></loading></clientinfo>");
    EXPECT_EQ(g_clientInfo.LoadingScreens, (std::vector<std::string>{kUI + "one.jpg", kUI + "two.jpg"}));
}

// Adds helpers for etcinfo.txt, which is read along with the client info and can override the
// loading images from the XML.
class EtcInfoTest : public ClientInfoTest {
protected:
    // Runs after the environment is built and before the test body, so the code page is already
    // fixed when the image files are written.
    void SetUp() override { platform::SetServiceCodePage(1252); }

    void WriteImages(std::initializer_list<int> numbers) {
        for (int n : numbers) {
            char name[32];
            // %02d pads to at least two digits: 3 gives loading03.jpg and 100 gives
            // loading100.jpg.
            std::snprintf(name, sizeof(name), "loading%02d.jpg", n);
            // The content is not a real image; for these tests it is enough that the file exists.
            m_env.WriteData("texture\\" + kUI + name, "jpg");
        }
    }

    // The XML names one image, so the result shows whether that list was kept or replaced.
    void LoadAmerica() {
        Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype>"
             "<loading><image>xml.jpg</image></loading></clientinfo>");
    }

    // Without the "texture\\" prefix used for writing, because LoadingScreens stores paths
    // relative to that folder.
    static std::string Image(int n) {
        char name[32];
        std::snprintf(name, sizeof(name), "loading%02d.jpg", n);
        return kUI + name;
    }
};

TEST_F(EtcInfoTest, WithoutEtcInfoTheFileImagesStay) {
    WriteImages({0});
    LoadAmerica();
    // loading00.jpg exists but is not picked up: numbered images are searched for only when
    // etcinfo.txt is there.
    EXPECT_EQ(g_clientInfo.LoadingScreens, std::vector<std::string>{kUI + "xml.jpg"});
}

TEST_F(EtcInfoTest, EtcInfoWithoutLoadingScreenDropsFileImagesForDefaults) {
    WriteImages({0, 2, 11, 12});
    // "event" with 0 adds no archive, while 1 adds event.tpa, as the next test shows.
    m_env.WriteData("etcinfo.txt", "event#0#\r\n");
    LoadAmerica();
    // Service type 1 looks for twelve images, 00 to 11.
    EXPECT_EQ(g_clientInfo.LoadingScreens, (std::vector<std::string>{Image(0), Image(2), Image(11)}));
    EXPECT_TRUE(testsupport::AddedArchives().empty());
}

TEST_F(EtcInfoTest, LoadingScreenCountSkipsMissingImages) {
    WriteImages({1, 3});
    m_env.WriteData("etcinfo.txt", "loadingscreen#3#\r\nevent#1#\r\n");
    LoadAmerica();
    // A count of 3 covers the numbers 0, 1 and 2. Only 01 exists among them, and 03 lies outside.
    EXPECT_EQ(g_clientInfo.LoadingScreens, std::vector<std::string>{Image(1)});
    EXPECT_EQ(testsupport::AddedArchives(), std::vector<std::string>{"event.tpa"});
}

TEST_F(EtcInfoTest, HugeLoadingScreenCountIsBounded) {
    WriteImages({99, 100});
    m_env.WriteData("etcinfo.txt", "loadingscreen#2147483647#\r\n");
    LoadAmerica();
    // The search stops after number 99, so image 100 is not found and a count of over two billion
    // cannot stall the start.
    EXPECT_EQ(g_clientInfo.LoadingScreens, std::vector<std::string>{Image(99)});
}

TEST_F(EtcInfoTest, WeatherPairsAreLowerCasedAndConsumeTheirFields) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // The handler receives C strings and stores them as std::string, so the later comparisons do
    // not rely on the parser's buffers.
    SetMapWeatherHandler([&](const char* map, const char* weather) { pairs.emplace_back(map, weather); });
    // The literal is split because a hex escape takes every hex digit after it: "\xB0A" would be
    // read as one escape, too large for a char.
    m_env.WriteData("etcinfo.txt", "weather#Harbortown#SNOW#\r\nweather#event#\xB0"
                                   "A\xC7"
                                   "B#\r\nloadingscreen#\r\n");
    LoadAmerica();
    // An assertion that stops the test, since the lines below index both pairs.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], std::make_pair(std::string("harbortown"), std::string("snow")));
    // The second byte of a double-byte character is left alone.
    EXPECT_EQ(pairs[1], std::make_pair(std::string("event"), std::string("\xB0"
                                                                         "A\xC7"
                                                                         "B")));
    EXPECT_TRUE(testsupport::AddedArchives().empty()); // "event" was a map name here
}

TEST_F(ClientInfoTest, EulaFileFollowsTheFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"sclientinfo.xml", "..\\slicence.txt"},    {"pkclientinfo.xml", "..\\pklicence.txt"},
        {"fclientinfo.xml", "..\\Freelicence.txt"}, {"f2clientinfo.xml", "..\\Freelicence.txt"},
        {"cclientinfo.xml", "..\\mlicence.txt"},    {"clientinfo.xml", "..\\licence.txt"},
    };
    // The licence depends on the name of the settings file alone, as the XML is the same in each
    // round.
    for (const auto& c : cases) {
        ResetClientInfo();
        Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype></clientinfo>", c.first);
        EXPECT_EQ(g_clientInfo.EulaFile, c.second) << c.first;
    }
    // Still the state of the last round, plain clientinfo.xml with "primary".
    EXPECT_EQ(g_clientInfo.LauncherName, "TessaranLauncher.exe");
    ResetClientInfo();
    Load("<clientinfo><servicetype>america</servicetype><servertype>vimbel</servertype></clientinfo>",
         "sclientinfo.xml");
    EXPECT_EQ(g_clientInfo.LauncherName, "TessaranTestLauncher.exe");
    EXPECT_EQ(g_clientInfo.LauncherUpdateName, "TessaranTestLauncher.new");
    // The message shown to the player has to name the same launcher that was selected.
    EXPECT_NE(g_clientInfo.RunLauncherMessage.find("TessaranTestLauncher.exe"), std::string::npos);
}

TEST_F(ClientInfoTest, EulaTextIsReadOnce) {
    Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype></clientinfo>");
    m_env.WriteFile("licence.txt", "Terms.");
    EXPECT_EQ(LoadEulaText(), "Terms.");
    m_env.WriteFile("licence.txt", "Changed.");
    // The first text is cached, so changing the file afterwards has no effect.
    EXPECT_EQ(LoadEulaText(), "Terms.");

    // The reset also drops the cached text; otherwise "Terms." would be returned again below.
    ResetClientInfo();
    Load("<clientinfo><servicetype>america</servicetype><servertype>primary</servertype></clientinfo>",
         "pkclientinfo.xml");
    // This settings file selects pklicence.txt, which was not written. The fallback text names
    // licence.txt all the same.
    EXPECT_EQ(LoadEulaText(), "No EULA text file. (licence.txt)");
}

TEST_F(ClientInfoTest, NameDisplayFlagsOnlyForSomeServices) {
    // For these service types the two arguments decide the flags, and any earlier value is
    // overwritten in both directions.
    for (DWORD type : {0u, 6u, 10u, 12u}) {
        g_clientInfo.ServiceType = type;
        SetNameDisplayFlags(0, 0);
        EXPECT_FALSE(g_clientInfo.NameBalloonLayout);
        // The first argument counts as on when it is not zero, so 5 works like 1.
        SetNameDisplayFlags(5, 1);
        EXPECT_TRUE(g_clientInfo.NameBalloonLayout);
        EXPECT_TRUE(g_clientInfo.NameBalloonBold);
    }
    g_clientInfo.ServiceType = 1;
    SetNameDisplayFlags(0, 0);
    // For type 1 the call is ignored: the flag is still true from the last round of the loop,
    // although zeros were passed.
    EXPECT_TRUE(g_clientInfo.NameBalloonLayout);
}

} // namespace
