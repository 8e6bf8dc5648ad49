// A password typed into the login window, as a core dump of the client would show the
// process: the process writes no dump, and the text layer never held the password. The
// typing runs in a child process of this program (the dump setting stays with a process).
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/wnd_proc.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "platform/win32/win_process.h"
#include "shell_fixture.h"
#include "support/memory_areas.h"
#include "support/sdl_events.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/ui_login_wnd.h"

extern char** environ;

namespace {

constexpr char kChildSwitch[] = "TESSARAN_PASSWORD_CHILD";

class PasswordInMemory : public shelltest::ShellTest {};

// What the kernel says of this process: whether a crash would leave a core file.
bool ProcessDumpable() { return prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1; }

// The child: types a password made at run time (so no copy of it lies in the program's
// data) into the login window's password field through SDL text events and the window
// procedure, draws the field after every character, then looks at its own memory.
TEST_F(PasswordInMemory, ChildTypesAPassword) {
    if (std::getenv(kChildSwitch) == nullptr) {
        GTEST_SKIP() << "runs in the child process that TypedPasswordLeavesNoCoreAndNoTextLayerCopy starts";
    }
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOWMINIMIZED), 1);
    ResetClientInfo();
    g_clientInfo.ServiceType = 0;
    SetLanguageByServiceType();
    ASSERT_NE(g_clientInfo.CurrentLanguage, nullptr);
    RegisterSocialWindowClasses();
    auto* login = dynamic_cast<UILoginWnd*>(g_windowMgr.MakeWindow(WID_LOGINWND));
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(ProcessDumpable()) << "dumps are written until a password field is used";

    UIEditCtrl* field = login->GetPasswordEdit();
    g_windowMgr.SetFocus(field);
    g_windowMgr.m_keyFlag = 1;
    char password[16] = {};
    static const char kAlphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789#%+=";
    std::random_device random;
    for (int i = 0; i < 12; ++i) {
        password[i] = kAlphabet[random() % (sizeof(kAlphabet) - 1)];
    }
    for (int i = 0; i < 12; ++i) {
        const char typed[2] = {password[i], '\0'};
        testsupport::PushText(g_hMainWnd, typed);
        PumpMessages();
        field->OnDraw();
    }
    ASSERT_EQ(field->GetTextLength(), 12);
    EXPECT_FALSE(ProcessDumpable()) << "no core dump while the password is in memory";

    const std::vector<testsupport::IgnoredRange> own = {{password, sizeof(password)}};
    EXPECT_TRUE(testsupport::DumpedMemoryHolds(std::string(password), own)) << "the field holds it: the scan sees";
    // The text layer works on UTF-16; the field's own copies are bytes of the code page.
    std::u16string wide(password, password + 12);
    const std::string wideBytes(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    std::vector<testsupport::IgnoredRange> ownWide = own;
    ownWide.emplace_back(wide.data(), wide.size() * 2);
    ownWide.emplace_back(wideBytes.data(), wideBytes.size());
    EXPECT_FALSE(testsupport::DumpedMemoryHolds(wideBytes, ownWide)) << "measured or drawn as text";
    for (int length = 8; length < 12; length += 3) {
        const std::string prefix = wideBytes.substr(0, static_cast<std::size_t>(length) * 2);
        std::vector<testsupport::IgnoredRange> ranges = ownWide;
        ranges.emplace_back(prefix.data(), prefix.size());
        EXPECT_FALSE(testsupport::DumpedMemoryHolds(prefix, ranges)) << "a prefix of " << length;
    }
}

TEST(PasswordInMemoryParent, TypedPasswordLeavesNoCoreAndNoTextLayerCopy) {
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    ASSERT_GT(length, 0);
    self.resize(static_cast<std::size_t>(length));
    std::string filter = "--gtest_filter=PasswordInMemory.ChildTypesAPassword";
    std::vector<char*> argv = {self.data(), filter.data(), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    env.emplace_back(std::string(kChildSwitch) + "=1");
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks failed (its output is above)";
}

} // namespace
