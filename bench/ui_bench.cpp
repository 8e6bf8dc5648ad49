// The window manager's per-frame cost with a busy interface: 40 frame windows of 10
// controls each. An idle frame (input pass, processing, drawing) redraws nothing and
// uploads no surface; input routing moves the mouse across the windows every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "app/mouse.h"
#include "device_scope.h"
#include "graphics/renderer.h"
#include "state/game_state.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/controls/ui_edit_ctrl_custom.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_exchange_wnd.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "ui/windows/hud/ui_basic_info_wnd.h"
#include "ui/windows/hud/ui_quik_slot_wnd.h"
#include "ui/windows/hud/ui_short_cut_wnd.h"
#include "ui/windows/hud/ui_ts_map_wnd.h"
#include "ui/windows/hud/world_map_lua_functions.h"
#include "ui/windows/hud/world_view_data.h"
#include "ui/windows/items/ui_item_store_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/ui_tsdex_compose_wnd.h"

namespace {

constexpr int kWindows = 40;
constexpr int kControls = 10;

class BenchControl : public UIWindow {
public:
    void OnDraw() override { ClearDC(0x00405060); }
};

class BenchWindow : public UIFrameWnd {
public:
    void OnDraw() override { ClearDC(0x00202020); }
};

void BuildInterface() {
    g_windowMgr.Reset();
    g_windowMgr.SetScreenSize(640, 480);
    for (int w = 0; w < kWindows; ++w) {
        auto* window = new BenchWindow();
        window->Create(120, 90);
        window->UIWindow::Move((w % 8) * 80, (w / 8) * 90);
        for (int c = 0; c < kControls; ++c) {
            auto* control = new BenchControl();
            control->Create(20, 12);
            control->Move(4 + (c % 5) * 22, 10 + (c / 5) * 30);
            window->AddChild(control);
        }
        g_windowMgr.AddWindow(window);
    }
}

void Frame() {
    g_windowMgr.ProcessInput();
    g_windowMgr.OnProcess();
    g_windowMgr.RenderWindows();
    g_windowMgr.EndFrame();
    g_renderer->ClearLists();
}

void BM_IdleUIFrame(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    BuildInterface();
    Frame(); // the first frame draws and uploads every surface
    for (auto _ : state) {
        Frame();
    }
    g_windowMgr.Reset();
}
BENCHMARK(BM_IdleUIFrame)->Unit(benchmark::kMicrosecond);

void BM_InputRouting(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    BuildInterface();
    int step = 0;
    for (auto _ : state) {
        g_mouse.SetRawPosition((step * 37) % 640, (step * 53) % 480);
        g_mouse.Update();
        benchmark::DoNotOptimize(g_windowMgr.ProcessInput());
        ++step;
    }
    g_windowMgr.Reset();
}
BENCHMARK(BM_InputRouting)->Unit(benchmark::kMicrosecond);

// An identified stack of one of seven items, numbered i.
SItemRecord BenchItem(int i) {
    SItemRecord item;
    item.index = i;
    item.SetItemId(501 + i % 7);
    item.count = i;
    item.identified = 1;
    return item;
}

// A full inventory (100 items, 6 rows of 8) rebuilt from the game state and drawn; no
// picture file exists, so the time is the list, the cell walk and the text without blits.
void BM_InventoryRefreshAndDraw(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    g_windowMgr.Reset();
    g_gameState.ClearInventory();
    for (int i = 1; i <= 100; ++i) {
        g_gameState.AddInventoryItem(BenchItem(i), false);
    }
    UIItemWnd inventory;
    inventory.Create(312, 230);
    for (auto _ : state) {
        inventory.SendMsg(nullptr, UIItemWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
        inventory.OnDraw();
    }
    g_gameState.ClearInventory();
    g_windowMgr.Reset();
}
BENCHMARK(BM_InventoryRefreshAndDraw)->Unit(benchmark::kMicrosecond);

// A trade with ten items a side, its lists rebuilt from the trade slots and drawn, with a
// hit test per row; no picture file exists, so the time is the lists, the names and the text.
void BM_TradeRefreshAndDraw(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    g_windowMgr.Reset();
    g_gameState.ClearMyTrade();
    g_gameState.ClearPartnerTrade();
    for (int i = 1; i <= 10; ++i) {
        g_gameState.AddMyTradeItem(BenchItem(i));
        g_gameState.AddPartnerTradeItem(BenchItem(i));
    }
    UIExchangeWnd trade;
    trade.Create(560, 377);
    for (auto _ : state) {
        trade.SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        trade.OnDraw();
        for (int row = 0; row < UIExchangeWnd::kRowsPerSide; ++row) {
            benchmark::DoNotOptimize(trade.HitTestItem(100, 20 + row * UIExchangeWnd::kRowHeight));
        }
    }
    g_gameState.ClearMyTrade();
    g_gameState.ClearPartnerTrade();
    g_windowMgr.Reset();
}
BENCHMARK(BM_TradeRefreshAndDraw)->Unit(benchmark::kMicrosecond);

// A frame of the short-cut bar with all four rows of skills under running cool-downs, the
// quick slots and the basic window: their draws and the gauges handed to the renderer.
// "allocs" counts heap allocations per frame once warm.
void BM_HudBarsFrame(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok() || !CCooltimerMgr::CreateInstance()) {
        state.SkipWithError("no device");
        return;
    }
    g_windowMgr.Reset();
    g_gameState.m_skillDelays.clear();
    for (int slot = 0; slot < g_gameState.kShortCutSlotCount; ++slot) {
        SSkillRecord skill;
        skill.valid = 1;
        skill.skillId = 100 + slot;
        skill.level = 5;
        g_gameState.AddSkill(skill, false);
        g_gameState.m_shortCutSlots[slot] = SShortCutSlot{1, static_cast<std::uint32_t>(skill.skillId), 5};
        SSkillDelayInfo delay;
        delay.skillId = skill.skillId;
        delay.duration = 3600000;
        delay.endTime = CCooltimerMgr::Now() + delay.duration;
        g_gameState.m_skillDelays.push_back(delay);
    }
    g_gameState.SetMaxHp(100);
    g_gameState.SetHp(60);
    auto* bar = new UIShortCutWnd();
    bar->Create(280, 34);
    bar->SendMsg(nullptr, UIM_RESIZE_DRAG, UIShortCutWnd::kGripDrag, 280, 132, 0);
    g_windowMgr.AddWindow(bar);
    auto* slots = new UIQuikSlotWnd();
    slots->Create(77, 34);
    slots->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
    g_windowMgr.AddWindow(slots);
    auto* basic = new UIBasicInfoWnd();
    basic->Create(220, 134);
    g_windowMgr.AddWindow(basic);
    auto frame = [&] {
        bar->OnDraw();
        slots->OnDraw();
        basic->OnDraw();
        CCooltimerMgr::GetInstance()->FlushWindowPrimitives();
        g_renderer->ClearLists();
    };
    frame();
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        SetCountAllocations(true);
        frame();
        SetCountAllocations(false);
        allocations += AllocationCount() - before;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    g_windowMgr.Reset();
    g_gameState.m_skillDelays.clear();
    CCooltimerMgr::DestroyInstance();
}
BENCHMARK(BM_HudBarsFrame)->Unit(benchmark::kMicrosecond);

// One render pass of the world map over a world of 10 areas of 10 maps and 10 dungeons,
// with the route, search and party marks filled, a target, and the pointer on a map that
// is a teleport source and a stop of both airship lines, so both overlays run.
void BM_WorldMapRenderPass(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    g_windowMgr.Reset();
    g_worldViewData.Reset();
    g_gameState.m_worldViewLoaded = 1;
    auto* world = new SWorldViewWorld();
    world->name = "Bench";
    const char* named[] = {"sorel.rsw", "ferrum.rsw", "brightmoor.rsw", "hollin.rsw", "saltmere.rsw", "rd_fild12.rsw"};
    for (int f = 0; f < 20; ++f) {
        for (int m = 0; m < (f < 10 ? 10 : 2); ++m) {
            auto* map = new SWorldViewMap();
            const int x = 20 + (f % 5) * 120 + m * 10;
            const int y = 30 + (f / 5) * 110 + m * 8;
            map->rect = {x, y, x + 30, y + 24};
            map->name = f == 0 && m < 6 ? named[m] : "map_" + std::to_string(f) + "_" + std::to_string(m) + ".rsw";
            map->firstText = "Monsters";
            map->secondText = "Lv 50";
            world->AddMap(f < 10 ? 100 + f : f, map);
        }
    }
    g_worldViewData.m_worlds.push_back(world);
    for (const SWorldViewField* field : world->fields) {
        for (const SWorldViewMap* map : field->maps) {
            if (field->IsArea() && g_worldViewData.GetRouteMarkCount() < 20) {
                g_worldViewData.AddRouteMap(map->name.c_str());
            }
            if (field->IsArea() && g_worldViewData.GetSearchMarkCount() < 30) {
                g_worldViewData.AddSearchMap(map->name.c_str(), 10000 + g_worldViewData.GetSearchMarkCount());
            }
        }
    }
    g_worldViewData.SetTarget("ferrum.rsw");
    for (int i = 0; i < 8; ++i) {
        SPartyMemberRecord member;
        member.accountId = i + 1;
        member.name = "Member" + std::to_string(i);
        member.mapName = world->fields[static_cast<std::size_t>(i)]->maps[1]->name;
        g_gameState.m_partyList.push_back(member);
    }
    auto* map = new UITsMapWnd();
    map->Create(640, 480);
    g_windowMgr.AddWindow(map);
    GetKestaServiceMapTable()["sorel.rsw"] = {"ferrum.rsw", "hollin.rsw", "saltmere.rsw", "rd_fild12.rsw"};
    const SWorldViewRect& sorel = world->fields[0]->maps[0]->rect;
    map->OnMouseMove((sorel.x1 + sorel.x2) / 2, (sorel.y1 + sorel.y2) / 2);
    auto frame = [&] {
        map->Render();
        g_renderer->ClearLists();
    };
    frame();
    for (auto _ : state) {
        frame();
    }
    g_windowMgr.Reset();
    g_worldViewData.Reset();
    GetKestaServiceMapTable().clear();
    g_gameState.m_partyList.clear();
    g_gameState.m_worldViewLoaded = 0;
}
BENCHMARK(BM_WorldMapRenderPass)->Unit(benchmark::kMicrosecond);

// A full storage (600 stacks, refined ones among them): the names composed, sorted and
// searched as the storage and its search window do.
void BM_StorageNamesSortAndSearch(benchmark::State& state) {
    std::vector<SItemRecord> stored;
    for (int i = 1; i <= 600; ++i) {
        SItemRecord item = BenchItem(i);
        item.refine = i % 11;
        stored.push_back(item);
    }
    for (auto _ : state) {
        std::vector<SItemRecord> sorted = stored;
        UIItemStoreWnd::SortByName(sorted);
        std::vector<SItemRecord> found = stored;
        UIItemStoreWnd::FilterByText(found, "Potion");
        benchmark::DoNotOptimize(sorted.data());
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_StorageNamesSortAndSearch)->Unit(benchmark::kMicrosecond);

// The mail compose window with five attachments and a body of three item links: the
// attachments rebuilt from the pending slots, the postage, the links' text and the draw.
void BM_MailComposeRefreshAndDraw(benchmark::State& state) {
    DeviceScope scope(640, 480);
    if (!scope.Ok()) {
        state.SkipWithError("no device");
        return;
    }
    g_windowMgr.Reset();
    RegisterSocialWindowClasses();
    g_gameState.ClearPendingItems();
    for (int i = 1; i <= 5; ++i) {
        g_gameState.PutPendingItem(BenchItem(i));
    }
    auto* compose = dynamic_cast<UITsdexComposeWnd*>(g_windowMgr.MakeWindow(WID_TSDEXCOMPOSEWND));
    if (compose == nullptr) {
        state.SkipWithError("no compose window");
        return;
    }
    compose->SetRecipient("Brenna");
    g_windowMgr.SetFocus(compose->GetBody());
    compose->GetBody()->SetText("a letter with links ");
    for (int i = 1; i <= 3; ++i) {
        compose->InsertItemLink(BenchItem(i));
    }
    g_windowMgr.SetFocus(nullptr);
    compose->GetZellEdit()->SetText("1,000");
    for (auto _ : state) {
        compose->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        compose->OnDraw();
        benchmark::DoNotOptimize(compose->GetPostage());
    }
    g_gameState.ClearPendingItems();
    g_windowMgr.Reset();
}
BENCHMARK(BM_MailComposeRefreshAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
