/*
 * Reads the settings and login given on the command line and keeps the password from lingering in
 * text. Switches and keys are found by plain substring search, so they count wherever they stand
 * in the line. ParseLoginFields fills the global account and password, which stay until
 * EndCommandLineLogin wipes the password or ResetCommandLineValues clears both.
 */
#include "app/command_line.h"

#include <cstring>

#include "platform/win32/win_file.h"

namespace {

// Without pages kept out of core dumps the password still works, in plain memory.
char (&PasswordField())[kCmdLineFieldSize] {
    static char plain[kCmdLineFieldSize] = {};
    void* page = platform::AllocateUndumpedMemory(kCmdLineFieldSize);
    return page != nullptr ? *static_cast<char(*)[kCmdLineFieldSize]>(page) : plain;
}

} // namespace

char g_cmdLineAccount[kCmdLineFieldSize] = {};
// A reference to an array, not a pointer, so sizeof still gives the full field size that
// ClearCommandLinePassword wipes.
char (&g_cmdLinePassword)[kCmdLineFieldSize] = PasswordField();
BYTE g_cmdLineLoginPending = 0;
BYTE g_isReplayMode = 0;
int g_testServerFlag = 0;
BYTE g_isRegionalPublisher = 0;
int g_firstLoginState = 3;

const char* const kEditionSwitches[kEditionSwitchCount] = {
    "1tes1",  "1vim1",  "1gld1",  "2tes2",  "1eve1",   "1pk1",  "1free1", "2free2", "3free3",  "2vim2",
    "4free4", "5free5", "6free6", "1ordo1", "1tanis1", "1old1", "1wen1",  "1tws1",  "1semal1",
};

namespace {

// The row with the null switch matches every command line, so it must stay last; a line with only
// 1tes1 has no row of its own and ends there.
const EditionRow kEditions[] = {
    {"1vim1", "sdata.tpa", "sclientinfo.xml", 1},          {"1gld1", "gdata.tpa", "gclientinfo.xml", 3},
    {"1eve1", "eventdata.tpa", "eventclientinfo.xml", -1}, {"1pk1", "pkdata.tpa", "pkclientinfo.xml", -1},
    {"1free1", "fdata.tpa", "fclientinfo.xml", -1},        {"2free2", "f2data.tpa", "f2clientinfo.xml", -1},
    {"2vim2", "tdata.tpa", "tclientinfo.xml", -1},         {nullptr, nullptr, "clientinfo.xml", -1},
};

bool Contains(const char* text, const char* part) { return text != nullptr && std::strstr(text, part) != nullptr; }

// The value after `key` up to the first byte of `stops` or the end, at most 63 bytes.
bool CopyValue(const char* text, const char* key, const char* stops, char (&field)[kCmdLineFieldSize]) {
    const char* found = text != nullptr ? std::strstr(text, key) : nullptr;
    if (found == nullptr) {
        return false;
    }
    const char* value = found + std::strlen(key);
    // Without a stop byte this is the rest of the text; "id:bob pw:x" with a blank as stop gives 3
    // for the account.
    std::size_t length = std::strcspn(value, stops);
    if (length > kCmdLineFieldSize - 1) {
        length = kCmdLineFieldSize - 1;
    }
    std::memcpy(field, value, length);
    field[length] = '\0';
    return true;
}

} // namespace

const char* FindEditionSwitch(const char* commandLine) {
    // Table order decides, not the order on the command line: "2tes2 1vim1" gives 1vim1.
    for (const char* edition : kEditionSwitches) {
        if (Contains(commandLine, edition)) {
            return edition;
        }
    }
    return nullptr;
}

const EditionRow& SelectEdition(const char* commandLine) {
    for (const EditionRow& row : kEditions) {
        if (row.switchText == nullptr || Contains(commandLine, row.switchText)) {
            return row;
        }
    }
    return kEditions[sizeof(kEditions) / sizeof(kEditions[0]) - 1];
}

bool ParseLoginFields(const char* commandLine) {
    // Both keys are checked before either field is written, so a false result leaves the earlier
    // values alone.
    if (!Contains(commandLine, "id:") || !Contains(commandLine, "pw:")) {
        return false;
    }
    CopyValue(commandLine, "id:", " ", g_cmdLineAccount);
    CopyValue(commandLine, "pw:", " ", g_cmdLinePassword);
    return true;
}

bool GetAccountFileName(const char* commandLine, std::string& fileName) {
    char field[kCmdLineFieldSize] = {};
    if (!CopyValue(commandLine, "/account:", "\t ", field)) {
        return false;
    }
    fileName = field;
    return true;
}

void SetTestServerFlag(const char* commandLine) { g_testServerFlag = Contains(commandLine, "1vim1") ? 1 : 0; }

void WipePasswordArgument(char* text) {
    // Changes the caller's text in place, which must be writable, and covers each further "pw:"
    // too: "pw:ab id:c" keeps its length and its id.
    for (char* found = text != nullptr ? std::strstr(text, "pw:") : nullptr; found != nullptr;
         found = std::strstr(found + 3, "pw:")) {
        // Blanks rather than zero bytes, so that the rest of the line can still be read.
        volatile char* value = found + 3;
        for (; *value != '\0' && *value != ' '; ++value) {
            *value = ' ';
        }
    }
}

void AppendWithoutPassword(std::string& line, const char* text) {
    if (text == nullptr) {
        return;
    }
    for (const char* p = text; *p != '\0';) {
        if (std::strncmp(p, "pw:", 3) == 0) {
            line.append(p, 3);
            // Stops on the blank or the terminator without consuming it, so the outer loop copies
            // the blank or ends: "pw:x id:bob" is appended as "pw: id:bob".
            for (p += 3; *p != '\0' && *p != ' '; ++p) {
            }
            continue;
        }
        line.push_back(*p++);
    }
}

void ClearCommandLinePassword() { SecureZero(g_cmdLinePassword, sizeof(g_cmdLinePassword)); }

void EndCommandLineLogin() {
    ClearCommandLinePassword();
    g_cmdLineLoginPending = 0;
}

void SecureZero(void* memory, std::size_t size) {
    // Volatile writes may not be optimised away, whereas a plain memset of memory that is not read
    // again could be.
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(memory);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = 0;
    }
}

// Puts back the same values the globals are defined with above; a changed default has to be
// changed in both places.
void ResetCommandLineValues() {
    std::memset(g_cmdLineAccount, 0, sizeof(g_cmdLineAccount));
    ClearCommandLinePassword();
    g_cmdLineLoginPending = 0;
    g_isReplayMode = 0;
    g_testServerFlag = 0;
    g_isRegionalPublisher = 0;
    g_firstLoginState = 3;
}
