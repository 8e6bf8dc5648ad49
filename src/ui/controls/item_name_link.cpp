/*
 * Holds the name lookup in a function-local static, so it is built on first use, even during
 * another file's static initialisation.
 */
#include "ui/controls/item_name_link.h"

#include <utility>

namespace {

ItemNameLookup& Lookup() {
    static ItemNameLookup lookup;
    return lookup;
}

} // namespace

void SetItemNameLookup(ItemNameLookup lookup) { Lookup() = std::move(lookup); }

std::string ItemBaseName(int itemId) {
    std::string name = Lookup() ? Lookup()(itemId) : std::string();
    return name.empty() ? std::string(" ") : name;
}
