// The item-link reader on any code another player could send: it must never read or
// write outside its table, and what it reads must write and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "ui/controls/item_link.h"

namespace {

void FillItemTable() {
    if (!g_itemDescTable.empty()) {
        return;
    }
    for (const auto& [id, name, slots] : {std::tuple{1201, "Knife", 3}, std::tuple{512, "Apple", 0},
                                          std::tuple{2104, "Guard", 2}, std::tuple{0, "Unknown Item", 0}}) {
        g_itemDescTable[id].identifiedDisplayName = name;
        g_itemDescTable[id].slotCount = slots;
    }
}

[[noreturn]] void Fail(const char* what, const std::string& code) {
    std::fprintf(stderr, "%s:", what);
    for (unsigned char c : code) {
        std::fprintf(stderr, " %02x", c);
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

bool Decode(const std::string& code, SItemRecord& item) {
    ItemLinkFieldTable table;
    SplitItemLinkFields(code, table);
    if (!table.IsEmpty() && table.fields.size() != ItemLinkFieldTable::kFieldCount) {
        Fail("table size", code);
    }
    item.Clear();
    return DecodeItemLink(table, item);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FillItemTable();
    const std::string code(reinterpret_cast<const char*>(data), size);
    SItemRecord item;
    if (!Decode(code, item)) {
        return 0;
    }
    if (item.optionCount < 0 || item.optionCount > SItemRecord::kMaxOptions) {
        Fail("option count", code);
    }
    // A mask of six base-62 digits or more (a hand-made location field) is outside the
    // format: its code cannot be read back.
    if (item.location >= 916132832u) {
        return 0;
    }
    SItemRecord again;
    if (!Decode(EncodeItemLink(item), again)) {
        Fail("written code does not read", code);
    }
    if (again.location != item.location || again.GetItemId() != item.GetItemId() || again.refine != item.refine ||
        again.lookId != item.lookId || again.cards != item.cards || again.optionCount != item.optionCount ||
        again.options != item.options || again.type != item.type) {
        Fail("written code reads differently", code);
    }
    return 0;
}
