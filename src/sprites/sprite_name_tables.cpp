/*
 * Holds the installed name tables and a counter that lets cached paths notice that tables were
 * installed again.
 */
#include "sprites/sprite_name_tables.h"

namespace {

CSpriteNameTables* g_tables = nullptr;
unsigned g_generation = 0;

} // namespace

void SetSpriteNameTables(CSpriteNameTables* tables) {
    g_tables = tables;
    ++g_generation;
}

CSpriteNameTables* GetSpriteNameTables() { return g_tables; }

unsigned GetSpriteNameTablesGeneration() { return g_generation; }
