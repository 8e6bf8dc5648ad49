// The account server's answers: acceptance with the character-server list, refusals with
// their code texts, the login challenge, notices and the billing text.
#include <cstring>
#include <string>

#include "app/main_window.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/error_msg.h"
#include "foundation/msg_format.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/login/login_code_tables.h"
#include "modes/login/login_mode.h"
#include "modes/login/login_requests.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_reader.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kBoxOk = 0;
constexpr int kBoxYesNo = 2;
// Byte offset of the first server entry: 47 in packet 0xAC9 and 64 in the other acceptances whose
// list is read.
constexpr std::size_t kAcceptedHeader = 47;
constexpr std::size_t kAcceptedHeaderEx = 64;
// A refusal with this code leaves the connection open; other codes close it in RefuseLogin and
// OnLoginError.
constexpr int kKeepConnectionCode = 18;
constexpr DWORD kBillingGraceMs = 90000;
constexpr int kFailedPasswordLimit = 3;

// "비밀번호를 3회 잘못입력하였습니다. 비밀번호를 확인해주세요.              클라이언트 실행을
// 종료합니다." (the password was wrong three times; check it; the client closes)
constexpr char kThirdWrongPassword[] =
    "\xBA\xF1\xB9\xD0\xB9\xF8\xC8\xA3\xB8\xA6 3\xC8\xB8 \xC0\xDF\xB8\xF8\xC0\xD4\xB7\xC2\xC7\xCF\xBF\xB4\xBD\xC0"
    "\xB4\xCF\xB4\xD9. \xBA\xF1\xB9\xD0\xB9\xF8\xC8\xA3\xB8\xA6 \xC8\xAE\xC0\xCE\xC7\xD8\xC1\xD6\xBC\xBC\xBF\xE4.  "
    "            \xC5\xAC\xB6\xF3\xC0\xCC\xBE\xF0\xC6\xAE \xBD\xC7\xC7\xE0\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF"
    "\xB4\xD9.";
// "비밀 번호 변경 후, 다시 접속 해주시기 바랍니다." (change the password, then connect again)
constexpr char kChangePassword[] =
    "\xBA\xF1\xB9\xD0 \xB9\xF8\xC8\xA3 \xBA\xAF\xB0\xE6 \xC8\xC4, \xB4\xD9\xBD\xC3 "
    "\xC1\xA2\xBC\xD3 \xC7\xD8\xC1\xD6\xBD\xC3\xB1\xE2 \xB9\xD9\xB6\xF8\xB4\xCF\xB4\xD9.";
// "서버통합으로 인한 계정 변경" (account changed by the server merge)
constexpr char kServerMerge[] =
    "\xBC\xAD\xB9\xF6\xC5\xEB\xC7\xD5\xC0\xB8\xB7\xCE \xC0\xCE\xC7\xD1 \xB0\xE8\xC1\xA4 \xBA\xAF\xB0\xE6";
constexpr char kOldPassword[] =
    "The Password is over 90 days old, please login to BrightGate to Update or Confirm the Password";

// The operator's pages are known only where the client information names them.
void OpenWebPage(const std::string& address) {
    // An address that fails the check is dropped without a message.
    if (IsWebAddress(address)) {
        OpenHomePage(address.c_str());
    }
}

// Puts the code in brackets after the text, so code 5 adds "(5)".
std::string WithCode(const std::string& text, std::int64_t code) {
    return FormatMsgText("%s(%d)", {text, static_cast<long long>(code)});
}

// 0xAE0's text: its own message for the codes 5201 to 5214, else 3314 with the value.
std::string LoginErrorText(std::uint32_t code, std::uint32_t value) {
    if (code >= 5201 && code <= 5214) {
        // The texts run in step with the codes: 5201 gives message 3315 and 5203 gives 3317.
        return MsgStr(static_cast<int>(3315 + (code - 5201)));
    }
    return FormatMsgText(MsgStr(3314), {value});
}

// Both values are counted in minutes. The first is split into days, hours and minutes, the second
// into hours and minutes only: 1570 becomes 1, 2 and 10, and 135 becomes 2 and 15.
std::string BillingText(std::uint32_t a, std::uint32_t b) {
    // The three marker values count only when both fields hold the same one. They are tested first
    // because they are not zero and would otherwise be printed as enormous times.
    if (a == b && (a == 0xFFFFFFFEu || a == 0xFFFFFFFDu || a == 0xFFFFFFFFu)) {
        const int message = a == 0xFFFFFFFEu ? 680 : a == 0xFFFFFFFDu ? 1052 : 725;
        return std::string(MsgStr(message)) + "\n";
    }
    if (a != 0 && b != 0) {
        return FormatMsgText(MsgStr(726), {a / 1440, (a / 60) % 24, a % 60, b / 60, b % 60});
    }
    if (a != 0) {
        return std::string(MsgStr(533)) + "\n" + FormatMsgText(MsgStr(677), {a / 1440, (a / 60) % 24, a % 60});
    }
    if (b != 0) {
        return std::string(MsgStr(541)) + "\n" + FormatMsgText(MsgStr(679), {b / 60, b % 60});
    }
    // With both times at zero the box text is a bare line break.
    return "\n";
}

} // namespace

// Returns the player's answer, which the handlers compare with CMD_OK or CMD_YES. addToOpen is
// handed on to the window manager as 1 or 0.
int CLoginMode::ShowLoginBox(const std::string& text, int kind, bool addToOpen) {
    return g_windowMgr.ShowMessageBox(text.c_str(), kind, 0, addToOpen ? 1 : 0, 0, "message", 280, 120, 0);
}

// Keeps the account's ids for the session, takes over the server list and leaves the account
// server. The pending sub-state then leads to the server list.
void CLoginMode::OnAccountAccepted(CPacketReader& packet) {
    const WORD id = packet.Id();
    SLoginSession& session = g_gameState.m_loginSession;
    session.loginId1 = packet.I32(4);
    g_gameState.m_accountId = packet.I32(8);
    session.loginId2 = packet.I32(12);
    int sex = packet.U8(46);
    // Values from 10 upwards carry the sex with 10 added, so 11 is stored as 1.
    if (sex >= 10) {
        sex -= 10;
    }
    g_gameState.SetSex(sex);
    session.sessionSex = sex;
    ApplyNameBalloonOption();
    // Packet 0xB07 brings no list that is read here, so the servers already held stay in place.
    if (id != 0xB07) {
        const std::size_t start = id == 0xAC9 ? kAcceptedHeader : kAcceptedHeaderEx;
        m_serverCount = 0;
        // The limit of kMaxServers caps how many entries are written to m_servers, however many
        // the packet holds.
        for (CPacketReader entry : packet.Entries(start, SServerEntry::kSize, CPacketReader::kNoLimit, kMaxServers)) {
            m_servers[static_cast<std::size_t>(m_serverCount++)] = SServerEntry::Read(entry);
        }
    }
    GetConnection().Disconnect();
    // The count of wrong passwords therefore covers the refusals since the last acceptance.
    session.failedPasswords = 0;
    m_pendingSubState = LS_SERVER_LIST;
}

// The packets differ in the width of the code, which shifts the text: 0x6A has one byte at 2 and
// text from 3, 0xB02 has four bytes at 2 and text from 6. The remaining ids have a one-byte code
// and no text.
void CLoginMode::OnRefuseLogin(CPacketReader& packet) {
    switch (packet.Id()) {
    case 0x6A: RefuseLogin(packet.U8(2), std::string(packet.Text(3, 19))); break;
    case 0xB02: RefuseLogin(packet.U32(2), std::string(packet.Text(6, 20))); break;
    default: RefuseLogin(packet.U8(2), std::string()); break;
    }
}

// Goes back to the login first and then chooses the reaction. Codes with a reaction of their own
// return from the switch; the others look for a text in the two refusal tables.
void CLoginMode::RefuseLogin(std::int64_t code, const std::string& text) {
    if (code != kKeepConnectionCode) {
        GetConnection().Disconnect();
    }
    BackToLogin();
    const DWORD service = g_clientInfo.ServiceType;
    SLoginSession& session = g_gameState.m_loginSession;
    std::string shown;
    bool hasText = false;
    switch (code) {
    case 1:
        if (service == 0) {
            ++session.failedPasswords;
        }
        // The counter has already been raised, so the third refusal reaches the limit and replaces
        // the usual text. If the box ends without OK the counter stays up, and the next wrong
        // password lands here again.
        if (service == 0 && session.failedPasswords >= kFailedPasswordLimit) {
            if (ShowLoginBox(kThirdWrongPassword, kBoxOk, true) == CMD_OK) {
                // The partner portal's address is not in the client information: nothing opens.
                if (session.accountType != 1) {
                    OpenWebPage(g_clientInfo.HomePage);
                }
                g_modeMgr.Quit();
            }
            return;
        }
        shown = MsgStr(267);
        hasText = true;
        break;
    // Only service type 0 gets a box for this code; the others return to the login without one.
    // Code 111 does the same for service type 1.
    case 16:
        if (service == 0 && ShowLoginBox(kChangePassword, kBoxOk, true) == CMD_OK) {
            g_modeMgr.Quit();
        }
        return;
    case 17:
        if (ShowLoginBox(FormatMsgText(MsgStr(1380), {text}), kBoxYesNo, false) == CMD_YES) {
            g_modeMgr.Quit();
        }
        return;
    case 110:
        if (ShowLoginBox(MsgStr(2345), kBoxOk, true) == CMD_OK) {
            OpenWebPage(MsgStr(2346));
        }
        return;
    case 111:
        if (service == 1) {
            ShowLoginBox(kOldPassword, kBoxOk, true);
        }
        return;
    case 240: {
        const int answer = ShowLoginBox(kServerMerge, kBoxYesNo, true);
        if (answer == CMD_YES) {
            OpenWebPage(g_clientInfo.HomePage);
        }
        // The client closes whatever the answer was; the answer only decides whether the page
        // opens.
        g_modeMgr.Quit();
        return;
    }
    default: break;
    }
    if (!hasText) {
        // The format table goes first because its texts take in the text of the refusal. A code
        // found in both tables uses the format.
        if (const int format = kRefusalFormatTexts.Find(code); format != kNoText) {
            shown = FormatMsgText(MsgStr(format), {text});
            hasText = true;
        } else if (const int message = kRefusalTexts.Find(code); message != kNoText) {
            shown = MsgStr(message);
            hasText = true;
        }
    }
    // A code that neither table knows ends without a box, with the player back at the login.
    if (!hasText) {
        return;
    }
    ShowLoginBox(WithCode(shown, code), kBoxOk, false);
    // These two codes close the client, but only after the box has been shown.
    if (code == 5 || code == 99) {
        SendMsg(MM_QUIT, 0, 0, 0, 0);
    }
}

void CLoginMode::OnLoginRefusedCode(CPacketReader& packet) {
    const int code = packet.U8(2);
    GetConnection().Disconnect();
    BackToLogin();
    // A code missing from the table shows message 3202.
    ShowLoginBox(WithCode(MsgStr(kRefusedCodeTexts.Find(code, 3202)), code), kBoxOk, false);
}

void CLoginMode::OnLoginError(CPacketReader& packet) {
    const std::uint32_t code = packet.U32(2);
    const std::uint32_t value = packet.U32(6);
    if (code != kKeepConnectionCode) {
        GetConnection().Disconnect();
    }
    BackToLogin();
    ShowLoginBox(LoginErrorText(code, value) + FormatMsgText("(%d)", {code}), kBoxOk, false);
}

void CLoginMode::OnLoginChallenge(CPacketReader& packet) {
    const std::size_t length = packet.Length();
    // The challenge is all that follows the 4-byte header. The test keeps the unsigned subtraction
    // from wrapping round for a shorter packet.
    std::string challenge(length > 4 ? length - 4 : 0, '\0');
    packet.Bytes(4, challenge.data(), challenge.size());
    const int service = static_cast<int>(g_clientInfo.ServiceType);
    if (service != 5) {
        std::uint8_t digest[16];
        LoginDigest(challenge, m_password, g_clientInfo.PasswordEncrypt2, digest);
        SendLoginPacket(BuildLoginMd5(service == 2, static_cast<std::uint32_t>(g_clientInfo.ClientVersion),
                                      m_accountName, digest,
                                      GetClientType(service, static_cast<int>(g_clientInfo.ServerType))));
        std::memset(digest, 0, sizeof(digest));
    }
    // Must come after the digest, which is computed from m_password.
    WipePassword();
    MakeWaitWnd(122);
}

void CLoginMode::OnLoginConfirmRequest(CPacketReader&) {
    if (ShowLoginBox(MsgStr(691), kBoxYesNo, false) == CMD_YES) {
        SendLoginPacket(BuildLoginConfirm());
        return;
    }
    // Declining gives up the connection as well as the login attempt.
    GetConnection().Disconnect();
    BackToLogin();
}

void CLoginMode::OnLoginRefusedText(CPacketReader& packet) {
    // Everything from byte 4 on is the text, shown as it came and without a code.
    const std::string text(packet.RestText(4));
    BackToLogin();
    ShowLoginBox(text, kBoxOk, true);
}

void CLoginMode::OnAccountNotice(CPacketReader&) { ShowLoginBox(MsgStr(1020), kBoxOk, false); }

void CLoginMode::OnNoEncryption(CPacketReader&) { ErrorMsg("No Packet Encryption !!!"); }

void CLoginMode::OnBanNotice(CPacketReader& packet) {
    const int code = packet.U8(2);
    GetConnection().Disconnect();
    BackToLogin();
    // This code offers the registration page instead of a plain notice. Only a yes closes the
    // client; after a no the player stays at the login.
    if (code == 6) {
        if (ShowLoginBox(MsgStr(438), kBoxYesNo, false) == CMD_YES) {
            g_modeMgr.Quit();
            OpenRegistrationPage();
        }
        return;
    }
    // Codes missing from the table use message 3, while a code the table maps to kNoText shows
    // nothing.
    const int message = kBanTexts.Find(code, 3);
    if (message != kNoText) {
        ShowLoginBox(WithCode(MsgStr(message), code), kBoxOk, false);
    }
}

void CLoginMode::OnBillingInfo(CPacketReader& packet) {
    const std::string text = BillingText(packet.U32(2), packet.U32(6));
    // Places the start of the state 90,000 ms ahead of the clock, so a time limit counted from it
    // ends that much later.
    m_stateEnterTime = timeGetTime() + kBillingGraceMs;
    ShowLoginBox(text, kBoxOk, true);
}
