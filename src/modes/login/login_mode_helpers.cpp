// What lives with the login mode beside its frame and messages: the server lists of the
// client information, the character menu, the job names by sex, the registration page,
// the user-count text and the highest character slot.
#include <algorithm>
#include <string>

#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "foundation/markup_node.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/login/login_mode.h"
#include "platform/win32/win_shell.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Menu window messages: add an entry, show the menu.
constexpr int kMenuAddItem = 31;
constexpr int kMenuShow = 30;

// An absent child reads as an empty text, so optional elements of the client information need no
// check by the caller. The element itself must not be null.
std::string ChildText(CMarkupNode* element, const char* name) {
    CMarkupNode* child = element->FindChild(name);
    return child != nullptr ? child->GetInnerText() : std::string();
}

// Only the three texts come from the markup; the other fields of the entry keep the defaults of
// its declaration.
SConnectionEntry EntryOf(CMarkupNode* element) {
    SConnectionEntry entry;
    entry.display = ChildText(element, "display");
    entry.desc = ChildText(element, "desc");
    entry.balloon = ChildText(element, "balloon");
    return entry;
}

// The table grows on demand to job + 1 names, and the entries it skips are empty strings: job 4050
// on an empty table makes 4051 of them. A negative job is ignored, which lets callers pass -1 as a
// filler.
void SetJobName(int job, const std::string& text) {
    std::vector<std::string>& names = g_gameState.m_jobNames;
    if (job < 0) {
        return;
    }
    if (static_cast<std::size_t>(job) >= names.size()) {
        names.resize(static_cast<std::size_t>(job) + 1);
    }
    names[static_cast<std::size_t>(job)] = text;
}

void SetJobMessage(int job, int message) { SetJobName(job, MsgStrRaw(message)); }

// Jobs first to last from the message texts beginning at `message`.
void SetJobMessages(int firstJob, int lastJob, int message) {
    // Both ends are included, so jobs 1 to 12 from message 862 take 862 to 873.
    for (int job = firstJob; job <= lastJob; ++job) {
        SetJobMessage(job, message + (job - firstJob));
    }
}

void SetMessageTableNames(bool male) {
    const auto pick = [male](int maleMsg, int femaleMsg) { return male ? maleMsg : femaleMsg; };
    SetJobMessage(0, pick(861, 874));
    SetJobMessages(1, 12, pick(862, 875));
    // Job 13 repeats the name of job 7 from the range above: 862 + 6 = 868 for male, 875 + 6 = 881
    // for female.
    SetJobMessage(13, pick(868, 881));
    SetJobMessages(14, 18, pick(958, 964));
    // Only the entry that fits the sex is written, 19 for male or 20 for female; the other keeps
    // the name it had. The numbers carry on from the range before, which ends at 962 for male and
    // 968 for female.
    SetJobMessage(male ? 19 : 20, pick(963, 969));
    SetJobMessage(21, pick(958, 964));
    SetJobMessage(23, pick(1115, 1116));
    SetJobMessages(4001, 4007, pick(970, 977));
    SetJobMessages(4008, 4013, pick(984, 990));
    // Shares the text of job 4008, the first of the range above, as 4022 shares that of 4015
    // further down.
    SetJobMessage(4014, pick(984, 990));
    SetJobMessages(4015, 4019, pick(996, 1002));
    SetJobMessage(male ? 4020 : 4021, pick(1001, 1007));
    SetJobMessage(4022, pick(996, 1002));
    SetJobMessage(4046, pick(1117, 1118));
    SetJobMessage(4047, pick(1119, 1120));
    SetJobMessage(4048, pick(1119, 1120));
    SetJobMessage(4049, pick(1121, 1122));
}

// The texts are used exactly as the service's table has them ('?' included).
void SetPortugueseNames(bool male) {
    SetJobName(4023, "Mini Novato");
    SetJobName(4045, "S.Novato - Jr.");
    SetJobName(4024, "Mini Espadeiro");
    SetJobName(4042, "Mini Bardo");
    SetJobName(4043, "Mini Bailarina");
    SetJobName(4041, "Mini Alquimista");
    SetJobName(4027, "Mini Novi?");
    // One row serves one or two jobs; -1 fills the second place and is dropped by SetJobName, so
    // the loop below needs no test for it.
    const struct {
        int jobs[2];
        const char* male;
        const char* female;
    } bySex[] = {
        {{4037, 4044}, "Mini Templ?io", "Mini Templ?ia"},
        {{4030, 4036}, "Mini Cavaleiro", "Mini Cavaleira"},
        {{4031, -1}, "Mini Sacerdote", "Mini Sacerdotisa"},
        {{4038, -1}, "Mini Monge", "Mini Monja"},
        {{4026, -1}, "Mini Arqueiro", "Mini Arqueira"},
        {{4034, -1}, "Mini Ca?dor", "Mini Ca?dora"},
        {{4025, -1}, "Mini Mago", "Mini Maga"},
        {{4032, -1}, "Mini Bruxo", "Mini Bruxa"},
        {{4039, -1}, "Mini S?io", "Mini S?ia "},
        {{4029, -1}, "Mini Gatuno", "Mini Gatuna"},
        {{4035, -1}, "Mini Mercen?io", "Mini Mercen?ia"},
        {{4040, -1}, "Mini Ladino", "Mini Ladina"},
        {{4028, -1}, "Mini Mercador", "Mini Mercadora"},
        {{4033, -1}, "Mini Ferreiro", "Mini Ferreira"},
        {{24, -1}, "Pistoleiro", "Pistoleira"},
    };
    for (const auto& row : bySex) {
        for (const int job : row.jobs) {
            SetJobName(job, male ? row.male : row.female);
        }
    }
}

} // namespace

bool CLoginMode::LoadConnectionList() {
    // The markup is read only while the list is empty; later calls reuse the entries. The list is
    // filled even when the result is false because the client information hides it.
    if (m_connections.empty()) {
        CMarkupNode* root = GetClientInfoRoot();
        CMarkupNode* connection = root != nullptr ? root->FindChild("connection") : nullptr;
        if (connection == nullptr) {
            return false;
        }
        for (; connection != nullptr; connection = connection->FindSibling("connection")) {
            m_connections.push_back(EntryOf(connection));
        }
    }
    return !g_clientInfo.HideAccountList;
}

// The index counts only when the list is filled. While entries are held they are returned for
// whatever index is passed, so the list has to be cleared before another account server's entries
// can be read; LM_CHOOSE_ACCOUNT_SERVER2 does that.
bool CLoginMode::LoadSubConnectionList(int index) {
    if (m_subConnections.empty()) {
        CMarkupNode* root = GetClientInfoRoot();
        if (root == nullptr) {
            return false;
        }
        CMarkupNode* connection = root->FindChild("connection");
        // Index 0 stays on the first connection and index 2 goes two siblings on. An index past
        // the last one ends with null and adds nothing.
        for (int i = 0; i < index && connection != nullptr; ++i) {
            connection = connection->FindSibling("connection");
        }
        if (connection != nullptr) {
            CMarkupNode* sub = connection->FindChild("subconnection");
            // A connection without sub-entries stands for itself, so the list still gets one row
            // to choose.
            if (sub == nullptr) {
                m_subConnections.push_back(EntryOf(connection));
            }
            for (; sub != nullptr; sub = sub->FindSibling("subconnection")) {
                m_subConnections.push_back(EntryOf(sub));
            }
        }
    }
    return !g_clientInfo.HideAccountList;
}

bool CLoginMode::AddServiceMenuItem(int code, bool addToOpen) {
    UIWindow* menu = nullptr;
    if (!addToOpen) {
        // The codes are dropped together with the old window because LM_CHAR_MENU_CHOSEN uses the
        // chosen row as an index into them. Both must start empty and grow in step.
        m_charMenuCodes.clear();
        g_windowMgr.DeleteWindow(WID_MENUWND);
        menu = g_windowMgr.MakeWindow(WID_MENUWND);
    } else {
        menu = g_windowMgr.GetWindow(WID_MENUWND);
    }
    if (menu == nullptr) {
        return false;
    }
    // A code other than these three gives message 0: no entry is added, and a menu that already
    // has entries is only moved to the pointer.
    const int message = code == '-' ? 2163 : code == '.' ? 2164 : code == '/' ? 2165 : 0;
    if (message != 0) {
        menu->SendMsg(nullptr, kMenuAddItem, reinterpret_cast<std::intptr_t>(MsgStr(message)), 0, 0, 0);
        menu->SendMsg(nullptr, kMenuShow, 0, 0, 0, 0);
        m_charMenuCodes.push_back(code);
    }
    if (m_charMenuCodes.empty()) {
        return false;
    }
    const int width = g_windowMgr.GetUIWidth();
    const int height = g_windowMgr.GetUIHeight();
    // The menu opens one pixel right of and below the pointer, and the outer minimum keeps its far
    // edge on the screen. With a width of 800, a menu 120 wide and the pointer at 750, the inner
    // result 751 becomes 680.
    const int x = std::min(width - menu->GetWidth(), std::max(1, g_mouse.GetXPos() + 1));
    const int y = std::min(height - menu->GetHeight(), std::max(1, g_mouse.GetYPos() + 1));
    menu->Move(x, y);
    return true;
}

void CLoginMode::SetSexAndJobNames(int sex) {
    g_gameState.SetSex(sex);
    // The sex is read back from the game state, so the names follow the value held there and not
    // the argument.
    SetJobNamesBySex(g_gameState.GetSex());
}

// Writes only the entries that the service type lists; other names in the table stay as they were.
void SetJobNamesBySex(int male) {
    const bool isMale = male != 0;
    SetJobName(4050, isMale ? "Bongun" : "Ghoulmaid");
    const DWORD service = g_clientInfo.ServiceType;
    switch (service) {
    case 0:
        // "권법소년" (boy of the fist) / "권법소녀" (girl of the fist), "拳聖" (fist saint),
        // "영혼술사" (soul master).
        SetJobName(4046, isMale ? "\xB1\xC7\xB9\xFD\xBC\xD2\xB3\xE2" : "\xB1\xC7\xB9\xFD\xBC\xD2\xB3\xE0");
        SetJobName(4047, "\xCF\xEB\xE1\xA1");
        SetJobName(4048, "\xCF\xEB\xE1\xA1");
        SetJobName(4049, "\xBF\xB5\xC8\xA5\xBC\xFA\xBB\xE7");
        break;
    case 5:
    case 6:
    case 12:
    case 14:
        SetMessageTableNames(isMale);
        if (service == 12) {
            // Fills jobs 4023 to 4045 and job 24, none of which the message table sets.
            SetPortugueseNames(isMale);
        }
        if (service == 14) {
            // Must follow SetMessageTableNames, which has just written job 19 or 20 by sex; here
            // both get a fixed text whatever the sex.
            SetJobMessage(19, 1646);
            SetJobMessage(20, 1647);
            SetJobMessage(24, 1683);
            SetJobMessage(25, 1684);
        }
        break;
    default: SetJobName(4046, isMale ? "Quanfa Boy" : "Quanfa Girl"); break;
    }
}

// The upper bounds are inclusive: 1000 still gives message 825 and 1001 gives 826, while 10000
// gives 828 and 10001 gives 829. Zero and negative counts fall into the first group.
const char* UserCountText(int count) {
    if (count <= 1000) {
        return MsgStr(825);
    }
    if (count <= 3000) {
        return MsgStr(826);
    }
    if (count <= 6000) {
        return MsgStr(827);
    }
    return MsgStr(count <= 10000 ? 828 : 829);
}

void OpenRegistrationPage() {
    const DWORD service = g_clientInfo.ServiceType;
    std::string address;
    switch (service) {
    case 0: address = MsgStr(g_gameState.m_loginSession.accountType == 1 ? 1308 : 528); break;
    case 1:
    case 3: address = g_clientInfo.RegistrationWeb; break;
    // This service type opens no page at all.
    case 2: return;
    default: address = MsgStr(528); break;
    }
    // ShellExecuteA opens whatever its text names, programs and files included, so the address has
    // to pass this test first.
    if (IsWebAddress(address)) {
        ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, 1);
    }
}

int GetMaxCharSlot() {
    // The cast gives null both when there is no mode and when the mode is of another type. The 0
    // returned then differs from the member's -1, which stands for an empty first record.
    auto* login = dynamic_cast<CLoginMode*>(g_modeMgr.GetLoginMode());
    return login != nullptr ? login->GetMaxCharSlot() : 0;
}

void ApplyNameBalloonOption() {
    const DWORD service = g_clientInfo.ServiceType;
    if (service == 6 || service == 10 || service == 12) {
        // The option itself is overwritten in the game state, not just its effect on the display.
        g_gameState.m_optShowName = 0;
    }
    SetNameDisplayFlags(g_gameState.m_optShowName, g_gameState.m_optShowName);
}
