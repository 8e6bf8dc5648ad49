// Opening a long book: the whole file read and wrapped to the page width (1,900 lines,
// a hundred pages), then one page handed to the text pane. Two books take turns, so that
// every open reads its file again.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_data_folder.h"
#include "device_scope.h"
#include "gamedata/item_text_tables.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/general_windows.h"
#include "ui/windows/general/ui_book_wnd.h"

namespace {

constexpr int kLines = 1900;

// Both books hold the same 1,900 lines; 7002 has one more line in front, so the two files differ
// while their load stays nearly equal.
std::string MakeBookFolder() {
    const std::string folder = benchdata::MakeTempFolder("book");
    std::string text;
    for (int i = 1; i <= kLines; ++i) {
        text += "Line " + std::to_string(i) + " of the chronicle, where the ash fell on the quiet square.\r\n";
    }
    benchdata::Save(folder, "book/7001.txt", text);
    benchdata::Save(folder, "book/7002.txt", "%E0D0B0\r\n" + text);
    return folder;
}

void BM_BookOpenLongBook(benchmark::State& state) {
    const std::string folder = MakeBookFolder();
    const std::string previous = std::filesystem::current_path().string();
    if (chdir(folder.c_str()) != 0) {
        state.SkipWithError("no data folder");
        return;
    }
    {
        // The inner block ends the device before the data folder is removed below.
        DeviceScope scope(640, 480);
        if (!scope.Ok()) {
            state.SkipWithError("no device");
        } else {
            g_windowMgr.Reset();
            g_windowMgr.SetScreenSize(640, 480);
            RegisterGeneralWindowClasses();
            ResetItemTextTables();
            g_itemDescTable[7001].identifiedDisplayName = "Chronicle";
            g_itemDescTable[7002].identifiedDisplayName = "Chronicle, red edition";
            auto* book = dynamic_cast<UIBookWnd*>(g_windowMgr.MakeWindow(WID_BOOKWND));
            // Flipped at each open: 7001, 7002, 7001 and so on, so no open asks for the book
            // already shown.
            bool second = false;
            for (auto _ : state) {
                const char* id = second ? "7002" : "7001";
                second = !second;
                // The id travels as a pointer packed into an integer argument; both ids are string
                // literals, so the pointer stays valid after the call.
                book->SendMsg(nullptr, UIBookWnd::UIM_BOOK_OPEN, reinterpret_cast<std::intptr_t>(id),
                              UIBookWnd::kShowKind, 50, 0);
                benchmark::DoNotOptimize(book->GetPageCount());
            }
            state.counters["pages"] = book->GetPageCount();

            // The window goes first, while the device and its class still exist. Tables and
            // classes are global and would otherwise carry over into the next benchmark.
            g_windowMgr.Reset();
            ResetItemTextTables();
            ClearWindowClasses();
        }
    }
    // The folder is still the current one here, which Linux allows; the exit handler then has
    // nothing left to delete for it.
    std::filesystem::remove_all(folder);
    if (chdir(previous.c_str()) != 0) {
        state.SkipWithError("cannot return to the working folder");
    }
}
BENCHMARK(BM_BookOpenLongBook)->Unit(benchmark::kMillisecond);

} // namespace
