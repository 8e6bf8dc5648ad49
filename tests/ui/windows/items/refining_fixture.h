// What the refining tests share: message texts, item names, the refining window made by
// the manager (the inventory beside it), offers, carried materials and the sound manager
// on the null output with waves of our own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "item_windows_fixture.h"
#include "ui/windows/items/ui_refining_wnd.h"

namespace refiningtest {

constexpr int kKnife = 1201; // the item refined, carried at index 2
constexpr int kKnifeIndex = 2;
constexpr int kOre = 984;     // a material with a warning
constexpr int kRough = 1010;  // another one
constexpr int kHammer = 6635; // the protection item
constexpr int kCheap = 7000;  // a material without a warning

class RefiningTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Window 295 as the manager makes it.
    static UIRefiningWnd* Open();
    static UIRefiningWnd* Window();
    // The knife at its index, identified unless asked.
    static void CarryKnife(bool identified = true, int optionCount = 0);
    static void Carry(int index, int itemId, int count);
    // An offer for the knife in state 0 or 1.
    static void Offer(UIRefiningWnd& window, const std::vector<SRefineMaterial>& materials, int protection);
    // Clicks (release) a point of the window.
    static void Click(UIRefiningWnd& window, int x, int y) { window.OnLBtnUp(x, y); }
    // The centre of material slot i.
    static int SlotX(int i) { return 34 + 49 * i; }
    static constexpr int kSlotY = 80;
    // Runs the frames until the window leaves the process state (at most `limit` frames
    // of `step` ms).
    void RunAnimation(UIRefiningWnd& window, DWORD step = 101, int limit = 40);

    // Waves of the refining sounds under the data folder; the sound manager plays them.
    void StartSound();
    // True when the wave has been loaded to play since StartSound.
    static bool WavePlayed(const char* name);
};

} // namespace refiningtest
