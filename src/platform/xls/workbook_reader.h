// Reads a workbook file's worksheets through FreeXL.
#pragma once

#include <string>
#include <vector>

#include "platform/xls/workbook_sheet.h"

namespace platform::xls {

// Every worksheet of the workbook at a host path, with its cells: integers, numbers and
// texts (dates and times come as their text). False when the file is missing or damaged.
// The "Workbook" stream's records are checked before FreeXL reads them (lengths, texts, cell
// places); of a file whose records break off (a truncated record, a length or a count
// beyond the stream), `sheets` keeps the whole rows before the break.
bool ReadWorkbookFile(const std::string& hostPath, std::vector<SheetData>& sheets);

} // namespace platform::xls
