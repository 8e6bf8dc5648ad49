/*
 * Fills g_clientInfo, the record of the service, server and language this client runs with.
 * LoadClientInfo parses the XML file, reads the root's options and "etcinfo.txt", applies the
 * built-in connection (service type 0) or the first "connection" element, and then derives the
 * names and flags that depend on them. The order matters: ServiceType and ServerType, once read,
 * choose the connection, the code page, the language object and the launcher. The document and the
 * language objects stay in globals, so another connection or subconnection can be applied later,
 * until ResetClientInfo destroys them.
 */
#include "locale/client_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include <strings.h>

#include "foundation/data_file_access.h"
#include "foundation/error_msg.h"
#include "foundation/markup_node.h"
#include "foundation/text_utils.h"
#include "locale/language.h"
#include "locale/language_arb.h"
#include "locale/language_tc.h"
#include "locale/language_th.h"
#include "locale/text_table_reader.h"
#include "locale/ui_path.h"
#include "platform/win32/code_page.h"

CClientInfo g_clientInfo;
CMarkupNode ClientInfoDocument;

namespace {

// Language classes of the service table.
enum LanguageClass { kBase, kTraditionalChinese, kThai, kArabic };
// What a service does to UseCharsetTags.
enum CharsetTags { kKept, kSet, kCleared };

// One row of the service table. A codePage of 0 means the system's default, and kKept leaves
// UseCharsetTags as the previous service left it.
struct Service {
    const char* word; // the "servicetype" word; null when the service has none
    DWORD codePage;
    DWORD languageType;
    LanguageClass language;
    CharsetTags charsetTags;
};

// Indexed by service type. Chile's texts are Spanish in the Western European code page.
constexpr Service kServices[] = {
    {"korea", 949, 0, kBase, kKept},
    {"america", 0, 1, kBase, kKept},
    {"japan", 932, 2, kBase, kKept},
    {"china", 936, 3, kTraditionalChinese, kKept},
    {"taiwan", 950, 4, kTraditionalChinese, kKept},
    {"thai", 874, 5, kThai, kKept},
    {"indonesia", 0, 1, kBase, kKept},
    {"philippine", 0, 1, kBase, kKept},
    {"malaysia", 0, 1, kBase, kKept},
    {"singapore", 0, 1, kBase, kKept},
    {"germany", 0, 1, kBase, kSet},
    {"india", 0, 1, kBase, kCleared},
    {"brazil", 1252, 6, kBase, kCleared},
    {"australia", 0, 1, kBase, kKept},
    {"russia", 1251, 1, kBase, kCleared},
    {"vietnam", 1258, 7, kBase, kCleared},
    {nullptr, 0, 1, kBase, kKept},
    {"chile", 1252, 1, kBase, kCleared},
    {"france", 1252, 6, kBase, kCleared},
    {"uae", 1256, 11, kArabic, kKept},
    {"eu", 0, 1, kBase, kKept},
};
// 21 rows, so valid types are 0 to 20. The position of a row is its service type: a row inserted
// in the middle would renumber all the services after it.
constexpr DWORD kServiceCount = sizeof(kServices) / sizeof(kServices[0]);

// The code page CP_ACP stands for when a service leaves it to the system.
constexpr UINT kSystemCodePage = 1252;

// Service type 0 keeps its login connection in the program.
constexpr const char* kDefaultRegistrationWeb = "https://www.norvalesoft.example/tessaran/register";
constexpr const char* kPrimaryLoginAddress = "login.tessaran.norvalesoft.example";
constexpr const char* kTestLoginAddress = "test-login.tessaran.norvalesoft.example";
constexpr const char* kGuildLoginAddress = "guild-login.tessaran.norvalesoft.example";
constexpr const char* kLocalLoginAddress = "127.0.0.1";
// The built-in ids are consecutive: admins are 2000001 to 2000045, and the yellow list runs on to
// 2000048.
constexpr DWORD kFirstBuiltInAid = 2000001;
constexpr DWORD kBuiltInAdminAids = 45;
constexpr DWORD kBuiltInYellowAids = 48; // the admin ids and three more

// SetLanguageByServiceType creates the four objects together. CurrentLanguage is a plain pointer
// to one of them, so they must outlive its use.
std::unique_ptr<CLanguage> g_languageBase;
std::unique_ptr<CLanguageTC> g_languageTC;
std::unique_ptr<CLanguageTH> g_languageTH;
std::unique_ptr<CLanguageARB> g_languageARB;
// Filled by the first LoadEulaText; empty means not loaded yet.
std::string g_eulaText;
MapWeatherHandler g_weatherHandler;

// Decimal text read like atoi, with values out of range clamped instead of undefined.
int ReadDecimal(const std::string& text) { return ParseDecimalClamped(text.c_str()); }

// Lower-cases a copy, so the caller's buffer keeps its spelling.
std::string LowerDBCS(const char* text) {
    std::string result(text);
    MakeLowerDBCS(result);
    return result;
}

// Presence alone counts. An option element that holds "0" still switches its option on.
bool Has(CMarkupNode* element, const char* name) { return element->FindChild(name) != nullptr; }

// The inner text of a child, or null when the child is missing.
const std::string* ChildText(CMarkupNode* element, const char* name) {
    // The returned pointer refers to text inside the document, so it must not be kept past
    // ClientInfoDocument.Release().
    CMarkupNode* child = element->FindChild(name);
    return child != nullptr ? &child->GetInnerText() : nullptr;
}

// Appends to the list without clearing it; callers empty it first when the new ids should replace
// the old ones.
void ReadAccountIds(CMarkupNode* list, std::vector<DWORD>& ids) {
    for (CMarkupNode* admin = list->FindChild("admin"); admin != nullptr; admin = admin->FindSibling("admin")) {
        ids.push_back(static_cast<DWORD>(ReadDecimal(admin->GetInnerText())));
    }
}

// The type word of a child; a missing word is an error only in the first reading.
const std::string* TypeWord(CMarkupNode* element, const char* name, const char* missingText) {
    // ClientInfoRead turns true at the end of the first ReadClientInfoOptions. The root must
    // therefore name both types, while a connection read later may leave them out and inherit
    // them.
    const std::string* word = ChildText(element, name);
    if (word == nullptr && !g_clientInfo.ClientInfoRead) {
        ErrorMsg(missingText);
    }
    return word;
}

// The index of the matching row becomes the service type, so "thai" gives 5. The comparison is
// case-sensitive, and a missing or unknown word leaves ServiceType unchanged.
void ReadServiceType(CMarkupNode* element) {
    const std::string* word = TypeWord(element, "servicetype", "No ServiceType !!");
    if (word == nullptr) {
        return;
    }
    for (DWORD type = 0; type < kServiceCount; ++type) {
        if (kServices[type].word != nullptr && *word == kServices[type].word) {
            g_clientInfo.ServiceType = type;
            return;
        }
    }
    ErrorMsg("ServiceType Error !!");
}

void ReadServerType(CMarkupNode* element) {
    const std::string* word = TypeWord(element, "servertype", "No ServerType !!");
    if (word == nullptr) {
        return;
    }
    // The numbers are not row positions: "pk" is 5 although it stands fourth.
    static const struct {
        const char* word;
        DWORD type;
    } kServerTypes[] = {{"primary", 0}, {"vimbel", 1}, {"local", 2}, {"pk", 5}};
    for (const auto& entry : kServerTypes) {
        if (*word == entry.word) {
            g_clientInfo.ServerType = entry.type;
            return;
        }
    }
    ErrorMsg("ServerType Error !!");
}

// Loading images whose joined path would not fit the 255-character field are skipped.
void ReadLoadingImages(CMarkupNode* loading) {
    for (CMarkupNode* image = loading->FindChild("image"); image != nullptr; image = image->FindSibling("image")) {
        std::string path = std::string(kUIFolder) + image->GetInnerText();
        if (path.size() <= 255) {
            g_clientInfo.LoadingScreens.push_back(path);
        }
    }
}

// Steps 2 to 6 of applying a connection or a subconnection.
void ApplyConnection(CMarkupNode* connection) {
    // Read first, so that a "langtype" number further down wins over a "servicetype" word in the
    // same element.
    ReadClientInfoOptions(connection);
    // From here to "registrationweb", a missing child keeps the value already in the record, so a
    // connection needs to list only what differs.
    if (const std::string* text = ChildText(connection, "address")) {
        g_clientInfo.ServerAddress = *text;
    }
    if (const std::string* text = ChildText(connection, "port")) {
        g_clientInfo.ServerPort = *text;
    }
    if (const std::string* text = ChildText(connection, "domain")) {
        g_clientInfo.ServerDomain = *text;
    }
    if (const std::string* text = ChildText(connection, "version")) {
        g_clientInfo.ClientVersion = ReadDecimal(*text);
    }
    if (const std::string* text = ChildText(connection, "langtype")) {
        // The number is not checked here. SetLanguageByServiceType reports a type outside the
        // table and falls back to the default row.
        g_clientInfo.ServiceType = static_cast<DWORD>(ReadDecimal(*text));
    }
    if (const std::string* text = ChildText(connection, "registrationweb")) {
        if (IsWebAddress(*text)) {
            g_clientInfo.RegistrationWeb = *text;
        }
    }
    // Unlike the fields above, the admin list does not carry over: a connection without "aid" ends
    // up with no admins.
    g_clientInfo.AdminAids.clear();
    if (CMarkupNode* aid = connection->FindChild("aid")) {
        ReadAccountIds(aid, g_clientInfo.AdminAids);
    }
    if (CMarkupNode* yellow = connection->FindChild("yellow")) {
        g_clientInfo.YellowAids.clear();
        ReadAccountIds(yellow, g_clientInfo.YellowAids);
    } else {
        // Without its own "yellow" list, a connection shows exactly its admins in yellow. This has
        // to follow the reading of "aid".
        g_clientInfo.YellowAids = g_clientInfo.AdminAids;
    }
    // Must come last, because the options and "langtype" above may have changed ServiceType and
    // ServerType, from which the language is derived.
    SetLanguageByServiceType();
}

CMarkupNode* FindConnection(int index) {
    CMarkupNode* root = GetClientInfoRoot();
    if (root == nullptr || index < 0) {
        return nullptr;
    }
    CMarkupNode* connection = root->FindChild("connection");
    // Index 0 is the first connection. Stepping past the last one ends the loop with null, which
    // is returned.
    for (int i = 0; i < index && connection != nullptr; ++i) {
        connection = connection->FindSibling("connection");
    }
    return connection;
}

void SetBuiltInAccountIds() {
    g_clientInfo.AdminAids.clear();
    g_clientInfo.YellowAids.clear();
    // One loop fills both lists: the first 45 ids go into both, the last three only into the
    // yellow one.
    for (DWORD i = 0; i < kBuiltInYellowAids; ++i) {
        if (i < kBuiltInAdminAids) {
            g_clientInfo.AdminAids.push_back(kFirstBuiltInAid + i);
        }
        g_clientInfo.YellowAids.push_back(kFirstBuiltInAid + i);
    }
}

// Handles the field at i as a key and may move i forward over its values. A key whose values are
// cut off by the end of the list is ignored.
void ApplyEtcField(const std::vector<char*>& fields, std::size_t& i) {
    const char* key = fields[i];
    const bool hasValue = i + 1 < fields.size();
    if (std::strcmp(key, "loadingscreen") == 0 && hasValue) {
        int count = ReadDecimal(fields[i + 1]);
        if (count > 0) {
            // Zero must not be passed on, because SetLoadingScreens takes 0 as a request for the
            // service's default number.
            SetLoadingScreens(count);
        }
    } else if (std::strcmp(key, "event") == 0 && hasValue) {
        if (ReadDecimal(fields[i + 1]) > 0) {
            AddDataArchive("event.tpa");
        }
    } else if (std::strcmp(key, "weather") == 0 && i + 2 < fields.size()) {
        std::string map = LowerDBCS(fields[i + 1]);
        std::string weather = LowerDBCS(fields[i + 2]);
        if (g_weatherHandler) {
            g_weatherHandler(map.c_str(), weather.c_str());
        }
        // Skips the map and weather names, so that a map called "event" is not taken for a key.
        // With the caller's own step, the next key is looked for three fields further on.
        i += 2;
    }
}

// Picks the licence by a case-sensitive search for markers anywhere in the file name, with the
// first match winning. A null name counts as empty and gets the general licence.
void SetEulaFile(const char* fileName) {
    std::string name = fileName != nullptr ? fileName : "";
    auto has = [&](const char* marker) { return name.find(marker) != std::string::npos; };
    if (has("sclientinfo")) {
        g_clientInfo.EulaFile = "..\\slicence.txt";
    } else if (has("pkclientinfo")) {
        g_clientInfo.EulaFile = "..\\pklicence.txt";
    } else if (has("fclientinfo") || has("f2clientinfo") || has("f3clientinfo")) {
        g_clientInfo.EulaFile = "..\\Freelicence.txt";
    } else if (has("cclientinfo")) {
        g_clientInfo.EulaFile = "..\\mlicence.txt";
    } else {
        g_clientInfo.EulaFile = "..\\licence.txt";
    }
}

// The edition's launcher: the test-server launcher for the test server and "sclientinfo",
// the pk launcher for "pkclientinfo", else the main one.
void SetLauncherNames(const char* fileName) {
    std::string name = fileName != nullptr ? fileName : "";
    std::string base = "TessaranLauncher";
    // ServerType must already be final here. Type 1 wins over a "pkclientinfo" file name, and
    // yields "TessaranTestLauncher.exe" with the update file "TessaranTestLauncher.new".
    if (g_clientInfo.ServerType == 1 || name.find("sclientinfo") != std::string::npos) {
        base = "TessaranTestLauncher";
    } else if (g_clientInfo.ServerType == 5 || name.find("pkclientinfo") != std::string::npos) {
        base = "TessaranPKLauncher";
    }
    g_clientInfo.LauncherName = base + ".exe";
    g_clientInfo.LauncherUpdateName = base + ".new";
    g_clientInfo.RunLauncherMessage = "Please start the game with " + g_clientInfo.LauncherName + ".";
}

} // namespace

void LoadClientInfo(const char* fileName) {
    std::string bytes;
    // If the file can't be read, the document is left as it was. At start-up it is then empty:
    // ReadEtcInfo reports the missing file, and the record's default service type 0 leads to the
    // built-in connection.
    if (fileName != nullptr && ReadDataFile(fileName, bytes)) {
        ClientInfoDocument.SetRawText(bytes.data(), bytes.data() + bytes.size());
    }
    ReadEtcInfo();
    // Needs the ServiceType that ReadEtcInfo took from the root, since that decides where the
    // connection data comes from.
    ApplyServiceSettings();
    // Tested after the connection is applied, because its "langtype" may have changed the service
    // type.
    const bool largeNames = g_clientInfo.ServiceType == 0 || g_clientInfo.ServiceType == 6;
    g_clientInfo.NameBalloonLayout = largeNames;
    g_clientInfo.NameBalloonBold = largeNames;
    g_clientInfo.NameFontHeight = largeNames ? 13 : 12;

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SetEulaFile(fileName);
    g_clientInfo.LoginBackgroundImage = std::string(kUIFolder) + "bgi_temp.bmp";
    // The parity of the current second picks variant 0 or 1, so the background differs from start
    // to start.
    g_clientInfo.BackgroundVariant = static_cast<BYTE>(local.tm_sec % 2);
    g_clientInfo.RegistryRoot = kClientRegistryRoot;
    g_clientInfo.ProductName = kClientProductName;
    SetLauncherNames(fileName);
}

// Null when nothing was parsed or the document has no "clientinfo" element; callers test for it.
CMarkupNode* GetClientInfoRoot() { return ClientInfoDocument.FindChild("clientinfo"); }

void ReadEtcInfo() {
    if (CMarkupNode* root = GetClientInfoRoot()) {
        ReadClientInfoOptions(root);
    } else {
        ErrorMsg("No ClientInfo File !!");
    }
    if (DataFileExists("etcinfo.txt")) {
        // The images named in "etcinfo.txt" replace those of the root's "loading" element. The
        // mere existence of the file drops the latter.
        g_clientInfo.LoadingScreens.clear();
        CTextTableReader reader;
        std::vector<char*> fields;
        reader.ReadFields(fields, "etcinfo.txt", 0);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            ApplyEtcField(fields, i);
        }
        // The fields are plain pointers, not copies of the text, so the buffers are released only
        // after the loop has used them.
        reader.ReleaseBuffers();
    }
    // Reached when neither source gave an image. The default number follows the service type known
    // at this point, before any connection is applied.
    if (g_clientInfo.LoadingScreens.empty()) {
        SetLoadingScreens(0);
    }
}

// Used for the root and again for each applied connection. Options are only ever switched on here,
// so a connection can add to the root's options but not take one back.
void ReadClientInfoOptions(CMarkupNode* element) {
    if (element == nullptr) {
        return;
    }
    ReadServiceType(element);
    ReadServerType(element);
    if (Has(element, "hideaccountlist")) {
        g_clientInfo.HideAccountList = true;
    }
    if (Has(element, "passwordencrypt")) {
        g_clientInfo.PasswordEncrypt = true;
    }
    if (Has(element, "passwordencrypt2")) {
        // The second form implies the first, so code that tests only PasswordEncrypt sees it too.
        g_clientInfo.PasswordEncrypt = true;
        g_clientInfo.PasswordEncrypt2 = true;
    }
    if (Has(element, "extendedslot")) {
        g_clientInfo.ExtendedSlot = true;
    }
    if (Has(element, "readfolder")) {
        SetReadFolderFlag(true);
    }
    if (CMarkupNode* loading = element->FindChild("loading")) {
        ReadLoadingImages(loading);
    }
    // Only a web address that fits the 255-character field; a cut address would be wrong.
    if (const std::string* homePage = ChildText(element, "viewhomepage")) {
        if (homePage->size() <= 255 && IsWebAddress(*homePage)) {
            g_clientInfo.HomePage = *homePage;
        }
    }
    // Set after both type words have been looked up, so the first reading can report both as
    // missing.
    g_clientInfo.ClientInfoRead = true;
}

// Type 16 has no connection source and is reported, like any type above 20. The type is copied
// first, so a "langtype" in the loaded connection does not start a second load.
void ApplyServiceSettings() {
    const DWORD type = g_clientInfo.ServiceType;
    if (type == 0) {
        SetDefaultConnection();
    } else if ((type >= 1 && type <= 15) || (type >= 17 && type <= 20)) {
        LoadConnectionInfo(0);
    } else {
        ErrorMsg("Unknown ServiceType !!!");
    }
    // Needed although ApplyConnection does the same: the built-in connection does not set the
    // language, and the document may hold no connection at all.
    SetLanguageByServiceType();
}

// Sets up service type 0 without the document. ServerType picks the address, the version and the
// id lists; a type without a case, such as 5, gets only the port, the registration address and the
// extended slot.
void SetDefaultConnection() {
    g_clientInfo.ServerPort = "6900";
    g_clientInfo.RegistrationWeb = kDefaultRegistrationWeb;
    g_clientInfo.ExtendedSlot = true;
    switch (g_clientInfo.ServerType) {
    case 0:
        g_clientInfo.ClientVersion = 19;
        g_clientInfo.ServerAddress = kPrimaryLoginAddress;
        SetBuiltInAccountIds();
        break;
    case 1:
        g_clientInfo.ClientVersion = 29;
        g_clientInfo.ServerAddress = kTestLoginAddress;
        SetBuiltInAccountIds();
        break;
    case 3:
        g_clientInfo.ClientVersion = 29;
        g_clientInfo.ServerAddress = kGuildLoginAddress;
        g_clientInfo.ServerPort = "6900";
        SetBuiltInAccountIds();
        break;
    case 2:
        g_clientInfo.ClientVersion = 14;
        g_clientInfo.ServerAddress = kLocalLoginAddress;
        // The local server has no built-in admins, so ids left from an earlier connection are
        // dropped.
        g_clientInfo.AdminAids.clear();
        g_clientInfo.YellowAids.clear();
        break;
    default: break;
    }
}

void LoadConnectionInfo(int connectionIndex) {
    // An index without a connection changes nothing in the record.
    if (CMarkupNode* connection = FindConnection(connectionIndex)) {
        ApplyConnection(connection);
    }
}

void LoadSubConnectionInfo(int connectionIndex, int subConnectionIndex) {
    CMarkupNode* connection = FindConnection(connectionIndex);
    if (connection == nullptr) {
        return;
    }
    CMarkupNode* sub = connection->FindChild("subconnection");
    if (sub == nullptr) {
        // A connection without subconnections stands for itself, whatever subconnection index was
        // asked for.
        ApplyConnection(connection);
        return;
    }
    for (int i = 0; i < subConnectionIndex && sub != nullptr; ++i) {
        sub = sub->FindSibling("subconnection");
    }
    // The loop does not run for a negative index and leaves the first subconnection selected,
    // hence the separate test. Either kind of bad index keeps the current connection data.
    if (sub == nullptr || subConnectionIndex < 0) {
        SetLanguageByServiceType();
        return;
    }
    // The parent connection's own fields are not read here; what the subconnection lacks stays as
    // the record has it.
    ApplyConnection(sub);
}

void SetLanguageByServiceType() {
    // Created once and then reused, so switching back to a service finds its language object with
    // the text and caret it had.
    if (!g_languageBase) {
        g_languageBase = std::make_unique<CLanguage>();
        g_languageTC = std::make_unique<CLanguageTC>();
        g_languageTH = std::make_unique<CLanguageTH>();
        g_languageARB = std::make_unique<CLanguageARB>();
    }
    const DWORD type = g_clientInfo.ServiceType;
    // The fallback for unknown types: system code page, language type 1 and the base language.
    // CurrentLanguage is thus set even after the error message.
    Service service{nullptr, 0, 1, kBase, kKept};
    if (type < kServiceCount && type != 16) {
        service = kServices[type];
    } else {
        ErrorMsg("no language setting !!!");
    }
    g_clientInfo.CodePage = service.codePage;
    g_clientInfo.LanguageType = service.languageType;
    switch (service.language) {
    case kTraditionalChinese: g_clientInfo.CurrentLanguage = g_languageTC.get(); break;
    case kThai: g_clientInfo.CurrentLanguage = g_languageTH.get(); break;
    case kArabic: g_clientInfo.CurrentLanguage = g_languageARB.get(); break;
    default: g_clientInfo.CurrentLanguage = g_languageBase.get(); break;
    }
    // "germany" switches the tags on and "india" switches them off, while "korea" has kKept and
    // takes over whatever was set before.
    if (service.charsetTags == kSet) {
        g_clientInfo.UseCharsetTags = true;
    } else if (service.charsetTags == kCleared) {
        g_clientInfo.UseCharsetTags = false;
    }
    // Comes after the table's choice, so server type 3 has the tags even for a service that clears
    // them.
    if (g_clientInfo.ServerType == 3) {
        g_clientInfo.UseCharsetTags = true;
    }
    // The platform layer gets a real code page, for example 1252 for a stored 0. The record keeps
    // the 0.
    platform::SetServiceCodePage(EffectiveCodePage(g_clientInfo.CodePage));
}

UINT EffectiveCodePage(DWORD codePage) { return codePage != 0 ? codePage : kSystemCodePage; }

// The count is bounded: "etcinfo.txt" may name any number, each costs a file lookup.
void SetLoadingScreens(int count) {
    // Zero asks for the service's own number, for example 7 for type 0 and 12 for type 1.
    if (count == 0) {
        switch (g_clientInfo.ServiceType) {
        case 0: count = 7; break;
        case 1: count = 12; break;
        case 3: count = 4; break;
        case 5:
        case 7: count = 8; break;
        case 6: count = 9; break;
        default: count = 1; break;
        }
    }
    count = std::min(count, kMaxLoadingScreens);
    // Tries "loading00.jpg" upwards, and with the limit of 100 ends at "loading99.jpg" at the
    // latest. Names without a file are skipped, so the list may come out shorter than count.
    // Images are appended to those already there.
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "loading%02d.jpg", i);
        std::string path = std::string(kUIFolder) + name;
        if (DataResourceExists(path.c_str())) {
            g_clientInfo.LoadingScreens.push_back(path);
        }
    }
}

bool IsAdminAid(DWORD accountId) {
    const auto& ids = g_clientInfo.AdminAids;
    return std::find(ids.begin(), ids.end(), accountId) != ids.end();
}

bool IsYellowAid(DWORD accountId) {
    const auto& ids = g_clientInfo.YellowAids;
    return std::find(ids.begin(), ids.end(), accountId) != ids.end();
}

DWORD GetAidChatColor(DWORD) { return 0; }

// Types 0, 6, 10 and 12 let the caller choose the name style; the others keep what LoadClientInfo
// set. NameFontHeight is not touched.
void SetNameDisplayFlags(int layout, int bold) {
    const DWORD type = g_clientInfo.ServiceType;
    if (type == 0 || type == 6 || type == 10 || type == 12) {
        g_clientInfo.NameBalloonLayout = layout != 0;
        g_clientInfo.NameBalloonBold = bold != 0;
    }
}

// Reads the file once and hands out the cached text. The failure message is cached as well, so a
// missing file is not tried again until ResetClientInfo, which also empties the string behind the
// returned reference.
const std::string& LoadEulaText() {
    if (g_eulaText.empty()) {
        std::string bytes;
        if (ReadDataFile(g_clientInfo.EulaFile.c_str(), bytes)) {
            g_eulaText += bytes;
        } else {
            g_eulaText = "No EULA text file. (licence.txt)";
        }
    }
    return g_eulaText;
}

bool IsWebAddress(const std::string& address) {
    std::size_t schemeLength = 0;
    for (const char* scheme : {"http://", "https://"}) {
        std::size_t length = std::strlen(scheme);
        if (address.size() > length && strncasecmp(address.c_str(), scheme, length) == 0) {
            schemeLength = length;
        }
    }
    if (schemeLength == 0 || address[schemeLength] == '/') {
        return false;
    }
    return std::none_of(address.begin(), address.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could be negative and would be rejected as control
        // characters.
        unsigned char byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// Must be called before LoadClientInfo: ApplyEtcField drops the weather pairs it meets while no
// handler is set.
void SetMapWeatherHandler(MapWeatherHandler handler) { g_weatherHandler = std::move(handler); }

void ResetClientInfo() {
    ClientInfoDocument.Release();
    // Replacing the record clears CurrentLanguage before the object it points to is destroyed
    // below.
    g_clientInfo = CClientInfo();
    g_languageARB.reset();
    g_languageTH.reset();
    g_languageTC.reset();
    g_languageBase.reset();
    g_eulaText.clear();
    g_weatherHandler = nullptr;
    SetReadFolderFlag(false);
}
