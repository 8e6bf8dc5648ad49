// Game data tables: loading the item tables of 30,000 items (target: well under 200 ms).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_data_folder.h"
#include "gamedata/item_text_tables.h"

namespace {

// Ids run from 501 to 30500. The same count serves the size check and the items-processed figure.
constexpr int kItemCount = 30000;

// A data folder with an item script and the resource, slot and parameter tables, made once.
class ItemBenchData {
public:
    static ItemBenchData& Get() {
        static ItemBenchData data;
        return data;
    }

    std::string folder;

private:
    ItemBenchData() {
        folder = benchdata::MakeTempFolder("items");
        std::filesystem::create_directories(folder + "/data");
        std::string script;
        std::string unidentifiedRes;
        std::string identifiedRes;
        std::string slots;
        std::string params;
        char line[160];
        for (int id = 501; id < 501 + kItemCount; ++id) {
            // An item is its id, a name and a text closed by a lone '#', followed by a second name
            // and text. Even ids put a single marker line in place of that second part, so both
            // forms get parsed.
            std::snprintf(line, sizeof(line), "%d#\r\nSample_Item_%d#\r\nA sample item for loading.\r\n", id, id);
            script += line;
            script += "It weighs little and does nothing at all.\r\n#\r\n";
            if (id % 2 == 0) {
                script += "idenitfied equal unidentified#\r\n";
            } else {
                script += "Unknown_Thing#\r\nNot yet appraised.\r\n#\r\n";
            }
            std::snprintf(line, sizeof(line), "%d#thing_%d#\r\n", id, id);
            unidentifiedRes += line;
            std::snprintf(line, sizeof(line), "%d#sample_item_%d#\r\n", id, id);
            identifiedRes += line;
            // Remainders give the rows varied but repeatable values: item 501 gets 5 here and the
            // pair 4 and 6 in the parameter table.
            std::snprintf(line, sizeof(line), "%d#%d#\r\n", id, id % 16);
            slots += line;
            std::snprintf(line, sizeof(line), "%d#%d#%d#\r\n", id, id % 7, id % 11);
            params += line;
        }
        Save("item.txt", script);
        Save("Num2ItemResNameTable.txt", unidentifiedRes);
        Save("IdNum2ItemResNameTable.txt", identifiedRes);
        Save("itemSlotTable.txt", slots);
        Save("itemParamTable.txt", params);
    }

    void Save(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps the \r\n line ends exactly as they were built.
        std::ofstream out(folder + "/data/" + name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

// Runs the benchmark body inside the data folder's parent.
class InItemBenchFolder {
public:
    InItemBenchFolder() : m_previous(std::filesystem::current_path().string()) {
        // The first call to Get writes the sample files, which therefore happens before the timed
        // loop starts. If the change of directory fails, the emptied path tells the destructor
        // that there is nothing to restore.
        if (chdir(ItemBenchData::Get().folder.c_str()) != 0) {
            m_previous.clear();
        }
    }
    ~InItemBenchFolder() {
        if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) {
            m_previous.clear();
        }
    }

private:
    std::string m_previous;
};

void BM_LoadItemTextTables30000Items(benchmark::State& state) {
    InItemBenchFolder folder;
    for (auto _ : state) {
        LoadItemTextTables();
        benchmark::DoNotOptimize(g_itemDescTable.size());
    }
    // Catches a load that found no files, which would otherwise report a very good time. It has to
    // come before the reset below, while the table still holds the loaded items.
    if (g_itemDescTable.size() < kItemCount) {
        state.SkipWithError("the item tables did not load");
    }
    // The tables are global, so they are reset here rather than left filled for the benchmarks
    // that follow.
    ResetItemTextTables();
    state.SetItemsProcessed(state.iterations() * kItemCount);
}
BENCHMARK(BM_LoadItemTextTables30000Items)->Unit(benchmark::kMillisecond);

} // namespace
