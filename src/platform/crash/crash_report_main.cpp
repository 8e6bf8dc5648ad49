// The crash report helper: reads the report from standard input, writes it to standard
// error and shows it in the report dialog. The crashed program starts it with its code
// page as the only argument.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/crash/crash_report_dialog.h"
#include "platform/win32/code_page.h"

int main(int argc, char** argv) {
    std::string report((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    unsigned codePage = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 0;
    if (!platform::IsKnownCodePage(codePage)) {
        codePage = CP_UTF8;
    }
    std::fprintf(stderr, "%s\n%s\n", platform::CrashReportIntro(), platform::ToUtf8(report, codePage).c_str());
    if (report.empty() || SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 0;
    }
    platform::RunCrashReportDialog(report, codePage, platform::SdlCrashReportUi());
    SDL_Quit();
    return 0;
}
