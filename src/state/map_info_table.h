// The game state's map information table "MapInfoTable.scp": up to 30 rows of 27
// numbers (row = map number, column = property key) stored in the map property manager.
#pragma once

#include <cstddef>

class CMapPropertyMgr;

constexpr int kMapInfoRows = 30;
constexpr int kMapInfoColumns = 27;

// Reads the file into the map property manager. A missing file shows "Load MapInfoTable
// Failed!" under service type 0 and clears the manager under every other; false then.
bool LoadMapInfoTable();

// Walks the text up to, not including, its last byte: blanks, tabs and CR separate
// numbers (a CR also skips the byte after it; a lone LF does not separate); "//" comments
// run to the end of the line and "/*" comments to the next "*/".
void ReadMapInfoTable(const char* text, std::size_t length, CMapPropertyMgr& properties);
