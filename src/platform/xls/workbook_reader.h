// Reads a workbook file's worksheets through FreeXL.
#pragma once

#include <string>
#include <vector>

#include "platform/xls/workbook_sheet.h"

namespace platform::xls {

// Every worksheet of the workbook at a host path, with its cells: integers, numbers and
// texts (dates and times come as their text). False when the file is missing or damaged.
// The records' lengths are checked before FreeXL reads them: of a file whose records break
// off (a truncated record, a length beyond the stream), `sheets` keeps the whole rows before
// the break.
bool ReadWorkbookFile(const std::string& hostPath, std::vector<SheetData>& sheets);

} // namespace platform::xls
