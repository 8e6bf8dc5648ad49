// The item text tables on any files: the input gives some of the tables (1 byte choosing
// the table, 2 bytes of length, the text), the others are absent. After the load every
// entry read is looked up as the windows look items up, and searched by its own name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "gamedata/item_text_tables.h"

namespace {

// The position matters: an input byte modulo the 19 entries picks the table, so 20 picks
// eventItem.txt. Reordering or adding names changes what saved inputs mean.
constexpr const char* kTables[] = {
    "item.txt",
    "eventItem.txt",
    "EventNum2ItemDisplayNameTable.txt",
    "EventNum2itemDescTable.txt",
    "EventIdNum2ItemDisplayNameTable.txt",
    "EventIdNum2itemDescTable.txt",
    "Num2ItemResNameTable.txt",
    "IdNum2ItemResNameTable.txt",
    "EventNum2ItemResNameTable.txt",
    "EventIdNum2ItemResNameTable.txt",
    "itemSlotTable.txt",
    "itemParamTable.txt",
    "CardItemNameTable.txt",
    "Num2CardIllustNameTable.txt",
    "CardPrefixNameTable.txt",
    "CardPostfixNameTable.txt",
    "BookItemNameTable.txt",
    "questID2display.txt",
    "MetalProcessItemList.txt",
};
constexpr std::size_t kTableCount = sizeof(kTables) / sizeof(kTables[0]);

// Sums sizes from the look-ups so that their results are used. Ids come from the loaded tables,
// and two negative ids at the end try the look-ups with unusual keys.
std::size_t LookUp() {
    std::size_t sum = 0;
    int looked = 0;
    for (const auto& [id, item] : g_itemDescTable) {
        // Each item costs two name searches, so only the first 64 are looked up.
        if (++looked > 64) {
            break;
        }
        sum += (IsCardItem(id) ? 1 : 0) + (IsBookItem(id) ? 1 : 0);
        sum += GetItemDescById(id).identifiedDescription.size() + GetMetalProcessEntryById(id).size();
        if (item.identifiedDisplayName) {
            sum += FindItemIdsByName(item.identifiedDisplayName->c_str(), false, true).size();
            sum += FindItemIdsByName(item.identifiedDisplayName->c_str(), true, false).size();
        }
    }
    for (const auto& [id, card] : g_cardDescTable) {
        sum += GetCardEntryById(id).prefixName.value_or("").size();
    }
    for (const auto& [id, quest] : g_questDisplayTable) {
        sum += GetQuestDisplayEntryById(id).title.value_or("").size();
    }
    return sum + GetItemDescById(-1).identifiedDescription.size() + GetCardEntryById(-7).illustName.value_or("").size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string texts[kTableCount];
    bool given[kTableCount] = {};
    std::size_t at = 0;
    // A record needs its three header bytes; one or two left over at the end are ignored.
    while (at + 3 <= size) {
        const std::size_t table = data[at] % kTableCount;
        // The length is little-endian, so bytes 10 01 (hex) mean 272, and it is cut to what
        // remains after the header.
        const std::size_t length = std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        // A table chosen twice keeps only its last text.
        texts[table].assign(reinterpret_cast<const char*>(data) + at + 3, length);
        given[table] = true;
        at += 3 + length;
    }
    for (std::size_t table = 0; table < kTableCount; ++table) {
        const char* name = fuzzsupport::WriteInput(
            kTables[table], reinterpret_cast<const std::uint8_t*>(texts[table].data()), texts[table].size());
        // Files outlive a single input, so a table not given now is removed, or text from an
        // earlier input would be loaded again.
        if (!given[table]) {
            std::remove((std::string("data/") + name).c_str());
        }
    }
    LoadItemTextTables();
    fuzzsupport::Keep(static_cast<double>(LookUp()));
    // Clears the loaded entries so that the next input starts without them and a crash depends on
    // its own input alone.
    ResetItemTextTables();
    return 0;
}
