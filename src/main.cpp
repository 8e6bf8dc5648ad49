// The program's entry: the arguments become the launcher's one command line.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/win_main.h"
#include "client_engines.h"
#include "platform/win32/win_process.h"
#include "platform/win32/win_window.h"

int main(int argc, char** argv) {
    // One allocation: a grown buffer would leave copies of the password in freed memory.
    std::size_t length = 1;
    for (int i = 0; i < argc; ++i) {
        length += std::char_traits<char>::length(argv[i]) + 1;
    }
    std::vector<char> commandLine;
    commandLine.reserve(length);
    // What the system shows as the arguments: "pw:" with nothing after it.
    std::string shown;
    shown.reserve(length);
    for (int i = 0; i < argc; ++i) {
        if (i > 0) {
            shown.push_back(' ');
        }
        AppendWithoutPassword(shown, argv[i]);
        if (i == 0) {
            continue;
        }
        if (i > 1) {
            commandLine.push_back(' ');
        }
        commandLine.insert(commandLine.end(), argv[i], argv[i] + std::char_traits<char>::length(argv[i]));
        // The password leaves the process's argument memory as soon as it has been copied.
        WipePasswordArgument(argv[i]);
    }
    commandLine.push_back('\0');
    platform::ShowArgumentsAs(argc, argv, shown.c_str());
    InstallClientEngines();
    const int code = WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
    SecureZero(commandLine.data(), commandLine.size());
    return code;
}
