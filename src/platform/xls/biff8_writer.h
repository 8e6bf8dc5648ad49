// Writes the "Workbook" stream of a spreadsheet workbook as BIFF8 records: the workbook
// globals (code page, fonts, cell formats, sheet list, shared strings) and one substream
// per worksheet holding its number and text cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/xls/workbook_sheet.h"

namespace platform::xls {

// Integers up to this value are written as RK records, larger ones as NUMBER records.
constexpr std::uint32_t kLargestRkInteger = 500'000'000;

// Longest text a cell or a sheet name holds; longer ones are cut.
constexpr std::size_t kMaxCellTextChars = 32'767;
constexpr std::size_t kMaxSheetNameChars = 31;

// The stream bytes of a workbook with these sheets.
std::string WriteBiff8Workbook(const std::vector<SheetData>& sheets);

} // namespace platform::xls
