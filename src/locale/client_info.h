// The client information: which service this client serves, which server it talks to,
// how the service's text is encoded and which language object takes text input. Filled
// once at start-up from the client-info XML file, "etcinfo.txt" and fixed tables, and
// again when the login mode applies another connection.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

class CLanguage;
class CMarkupNode;

struct CClientInfo {
    DWORD ServiceType = 0;  // 0-20
    DWORD ServerType = 0;   // 0 primary, 1 test, 2 local, 3 guild edition, 5 pk
    DWORD CodePage = 0;     // 0: the system's default code page
    DWORD LanguageType = 0; // font class of the 2D text layer
    bool UseCharsetTags = false;
    CLanguage* CurrentLanguage = nullptr;
    int ClientVersion = 0;
    bool HideAccountList = false;
    bool PasswordEncrypt = false;
    bool PasswordEncrypt2 = false;
    bool ExtendedSlot = false;
    std::string ServerAddress;
    std::string ServerPort;
    std::string ServerDomain;
    std::string RegistrationWeb; // only ever an http or https address
    std::vector<DWORD> AdminAids;
    std::vector<DWORD> YellowAids;
    std::vector<std::string> LoadingScreens;
    std::string EulaFile;
    std::string HomePage; // at most 255 characters, only ever an http or https address
    std::string RegistryRoot;
    std::string ProductName;
    std::string LoginBackgroundImage;
    BYTE BackgroundVariant = 0;
    bool NameBalloonLayout = false;
    bool NameBalloonBold = false;
    int NameFontHeight = 0;
    bool ClientInfoRead = false;
    // The edition's launcher, its update file and the text asking the user to start it.
    std::string LauncherName;
    std::string LauncherUpdateName;
    std::string RunLauncherMessage;
};

extern CClientInfo g_clientInfo;

// The program's registry root and product name (LoadClientInfo sets them).
constexpr const char* kClientRegistryRoot = "Software\\Norvale Soft\\Tessaran";
constexpr const char* kClientProductName = "Tessaran";

// The parsed client-info file; kept for the whole run (the login mode reads its server list).
extern CMarkupNode ClientInfoDocument;

void LoadClientInfo(const char* fileName);
CMarkupNode* GetClientInfoRoot();
void ReadEtcInfo();
void ReadClientInfoOptions(CMarkupNode* element);
void ApplyServiceSettings();
void SetDefaultConnection();
void LoadConnectionInfo(int connectionIndex);
void LoadSubConnectionInfo(int connectionIndex, int subConnectionIndex);
void SetLanguageByServiceType();
void SetLoadingScreens(int count);
bool IsAdminAid(DWORD accountId);
bool IsYellowAid(DWORD accountId);
DWORD GetAidChatColor(DWORD accountId);
void SetNameDisplayFlags(int layout, int bold);
const std::string& LoadEulaText();

// True for an "http://" or "https://" address with a host and no control characters:
// the only addresses the client opens.
bool IsWebAddress(const std::string& address);

// The code page that CP_ACP stands for under a service code page (0: the system default).
UINT EffectiveCodePage(DWORD codePage);

// Receives each "weather" pair of "etcinfo.txt" (both lower-cased) for the weather table.
using MapWeatherHandler = std::function<void(const char* mapName, const char* weatherName)>;
void SetMapWeatherHandler(MapWeatherHandler handler);

// Destroys the language objects and the document and zeroes the record (tests).
void ResetClientInfo();

// Most "loadingscreen" images "etcinfo.txt" may ask for.
constexpr int kMaxLoadingScreens = 100;
