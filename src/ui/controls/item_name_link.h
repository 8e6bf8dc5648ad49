// The item names the controls show for item ids.
#pragma once

#include <functional>
#include <string>

// The identified name of an item id; the item tables give it once they are loaded.
using ItemNameLookup = std::function<std::string(int itemId)>;
void SetItemNameLookup(ItemNameLookup lookup);

// The item's name, " " when no name is known.
std::string ItemBaseName(int itemId);
