// Laying a full chat history box out again after a width change: 240 kept messages,
// every tenth with an item link, wrapped into rows with their link buttons.
#include <benchmark/benchmark.h>

#include <string>

#include "device_scope.h"
#include "gamedata/item_text_tables.h"
#include "ui/controls/ui_chat_his_box.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

void BM_ChatHisBoxRewrap(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    g_windowMgr.Reset();
    ResetItemTextTables();
    g_itemDescTable[1201].identifiedDisplayName = "Knife";
    {
        UIChatHisBox box;
        box.Setup(0, 0, 400, 140, 1);
        for (int i = 0; i < 240; ++i) {
            std::string message = "Player" + std::to_string(i) + " : a chat message of a usual length, number " +
                                  std::to_string(i) + " of the box";
            if (i % 10 == 0) {
                message += " <ITEML>000000jn&00)00)00)00</ITEML> for sale";
            }
            box.AddLine(message.c_str(), 0x00FFFF, "Player");
        }
        int width = 400;
        for (auto _ : state) {
            width = width == 400 ? 300 : 400;
            box.ResizeBox(width, 140, true);
            benchmark::DoNotOptimize(box.GetRows().size());
        }
    }
    ResetItemTextTables();
    g_windowMgr.Reset();
}
BENCHMARK(BM_ChatHisBoxRewrap)->Unit(benchmark::kMillisecond);

} // namespace
