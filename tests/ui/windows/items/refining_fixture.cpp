/*
 * Prepares the state that the refining window tests share and drives the window through a refining
 * run. SetUp loads the texts, names the items and gives the player zell; a test then puts the
 * knife and materials into the inventory, opens the window and hands it an offer for the knife's
 * index. The animation advances only through the test clock, which is moved before each call to
 * OnProcess. Sound is started separately by the tests that need it, and a played wave is
 * recognised by its presence in the resource manager. The teardown drops these managers and global
 * tables, so nothing carries over to the next test.
 */
#include "refining_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/setup_settings.h"
#include "app/sound_mgr.h"
#include "foundation/res_mgr.h"
#include "gamedata/item_text_tables.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace refiningtest {

namespace {

// The unidentified name is a fixed "Unknown", so a text shows whether the window respected the
// identified flag. The icon name is the same for both forms and contains the id.
void Name(int itemId, const char* name) {
    ITEM_DESC desc;
    desc.identifiedDisplayName = std::string(name);
    desc.unidentifiedDisplayName = std::string("Unknown");
    desc.identifiedResourceName = std::string("icon_") + std::to_string(itemId);
    desc.unidentifiedResourceName = desc.identifiedResourceName;
    g_itemDescTable[itemId] = desc;
}

// Appends the lowest byte first, whatever the byte order of the machine. 22050 is 0x5622, so four
// bytes give 22 56 00 00. At most four bytes may be asked for, because a shift by 32 or more is
// undefined for this type.
void PutLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A short mono 16-bit PCM wave.
std::string ShortWave() {
    // At 22050 samples a second this lasts about 10 milliseconds.
    const std::uint32_t samples = 220;
    std::string data(samples * 2, '\0');
    for (std::uint32_t i = 0; i < samples; ++i) {
        // Only the high byte of each sample is set, so the wave alternates between 0x2000 and
        // 0xE000, which is 8192 and -8192.
        data[i * 2 + 1] = static_cast<char>(i % 2 == 0 ? 0x20 : 0xE0);
    }
    std::string wave = "RIFF";
    // This size leaves out the first 8 bytes of the file: 36 bytes of remaining header plus 440
    // bytes of samples make 476.
    PutLE(wave, 36 + static_cast<std::uint32_t>(data.size()), 4);
    wave += "WAVEfmt ";
    PutLE(wave, 16, 4);
    PutLE(wave, 1, 2);         // PCM
    PutLE(wave, 1, 2);         // mono
    PutLE(wave, 22050, 4);     // rate
    PutLE(wave, 22050 * 2, 4); // bytes per second
    PutLE(wave, 2, 2);         // block
    PutLE(wave, 16, 2);        // bits
    wave += "data";
    PutLE(wave, static_cast<std::uint32_t>(data.size()), 4);
    return wave + data;
}

} // namespace

void RefiningTest::SetUp() {
    ItemWindowTest::SetUp();
    // Messages with a similar meaning have different words, such as 2968 and 3244, so a test can
    // tell which id the window used.
    LoadMessages({{218, "Cancel"},
                  {498, "Refined!"},
                  {499, "Refining failed."},
                  {1537, "Refining failed and went down."},
                  {2600, "%s [%d options]"},
                  {2966, "Refine"},
                  {2967, "Protection in use"},
                  {2968, "Not enough zell"},
                  {2969, "Not enough protection"},
                  {2970, "Cannot be refined"},
                  {2971, "Success"},
                  {2972, "Failure"},
                  {2973, "Return"},
                  {2974, "Chance"},
                  {2988, "Warning A"},
                  {2989, "Warning B"},
                  {2990, "Warning C"},
                  {3241, "Again"},
                  {3242, "The offer changed"},
                  {3243, "Material used up"},
                  {3244, "Not enough zell again"},
                  {3245, "Not enough protection again"},
                  {3246, "The item is gone"},
                  {3285, "%d%%"}});
    Name(kKnife, "Knife");
    Name(kOre, "Ore");
    Name(kRough, "Rough Ore");
    Name(kHammer, "Hammer");
    Name(kCheap, "Pebble");
    g_gameState.m_zell = 100000;
}

// Also runs after tests that never called StartSound. The sound manager goes before the resource
// manager that holds its waves.
void RefiningTest::TearDown() {
    CSoundMgr::DestroyInstance();
    CResMgr::DestroyInstance();
    ResetSetupSettings();
    ResetItemTextTables();
    ItemWindowTest::TearDown();
}

UIRefiningWnd* RefiningTest::Open() { return dynamic_cast<UIRefiningWnd*>(g_windowMgr.MakeWindow(WID_REFININGWND)); }

// Looks the window up without making it, so the result is null once it has closed. Open makes it.
UIRefiningWnd* RefiningTest::Window() { return dynamic_cast<UIRefiningWnd*>(g_windowMgr.GetWindow(WID_REFININGWND)); }

// The knife goes to the index that Offer names, so it has to be carried before an offer is made.
void RefiningTest::CarryKnife(bool identified, int optionCount) {
    SItemRecord knife = itemtest::Carried(kKnifeIndex, kKnife, 4, 1);
    knife.identified = identified ? 1 : 0;
    knife.optionCount = optionCount;
    g_gameState.AddInventoryItem(knife, false);
}

void RefiningTest::Carry(int index, int itemId, int count) {
    g_gameState.AddInventoryItem(itemtest::Carried(index, itemId, 6, count), false);
}

void RefiningTest::Offer(UIRefiningWnd& window, const std::vector<SRefineMaterial>& materials, int protection) {
    window.SetMaterialList(kKnifeIndex, materials, protection);
}

// Stops when the window leaves the process state or after limit steps, so a stuck animation cannot
// hang the test; the caller has to check which it was. In another state neither the clock nor the
// window moves.
void RefiningTest::RunAnimation(UIRefiningWnd& window, DWORD step, int limit) {
    for (int i = 0; i < limit && window.GetStateValue() == UIRefiningWnd::STATE_PROCESS; ++i) {
        Advance(step);
        window.OnProcess();
    }
}

// The waves and the sound mode have to be in place before the manager is created. The assert
// leaves only this function, though the failure is still recorded for the test.
void RefiningTest::StartSound() {
    for (const char* name : {"bs_refine_1.wav", "bs_refine_2.wav", "bs_refine_success.wav", "bs_refine_failed.wav"}) {
        m_env.WriteData(std::string("wav\\effect\\refine\\") + name, ShortWave());
    }
    g_setup.soundMode = 1; // the null output plays
    ASSERT_TRUE(CSoundMgr::CreateInstance());
}

// Asks whether the wave is loaded, not when or how often it was played. The answer stays true
// until the resource is unloaded, so a check that a sound has not played must come before the step
// that plays it.
bool RefiningTest::WavePlayed(const char* name) {
    CResMgr& resources = CResMgr::GetInstance();
    const int type = resources.GetTypeIndex("wav");
    std::string path =
        CResMgr::MakePath((std::string("effect\\refine\\") + name).c_str(), resources.GetTypeFolder(type).c_str());
    // The path is lower-cased to match the form used for the lookup. The unsigned char parameter
    // matters, because tolower is undefined for negative values, which bytes above 0x7F would give
    // as plain char.
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return resources.Find(type, path.c_str()) != nullptr;
}

} // namespace refiningtest
