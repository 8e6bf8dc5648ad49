// The demo's script data: the Lua files the client runs at start and asks on the way
// (skills, hot keys, job names, NPC ids, window and layer answers), the item information
// script beside the data, and the item tables that name the items' pictures.
#pragma once

#include <string>
#include <vector>

#include "demo/demo_world.h"

namespace demo {

// The Lua files of the archive, under "LuaFiles514\Lua Files\".
void AddScripts(std::vector<DemoFile>& files);

// The item tables of the archive: each demo item's resource word by id.
void AddItemTables(std::vector<DemoFile>& files);

// The bytes of "System/iteminfo.lub": every demo item's names, resource word and
// description, handed to the client's AddItem calls by its main().
std::string ItemInfoScript();

} // namespace demo
