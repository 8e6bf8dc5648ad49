// One worksheet as the workbook file holds it: its name, its size and its filled cells.
// The reader and the writer of the file format speak in these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::xls {

struct SheetCell {
    enum class Kind { Integer, Number, Text };

    std::uint16_t row = 0;
    std::uint16_t col = 0;
    Kind kind = Kind::Integer;
    std::uint32_t integer = 0; // Integer: the 32 bits, taken as unsigned when written
    double number = 0.0;       // Number
    std::u16string text;       // Text
};

struct SheetData {
    std::u16string name;
    std::uint32_t rows = 0;       // 0 to kMaxRows
    std::uint16_t cols = 0;       // 0 to kMaxCols
    std::vector<SheetCell> cells; // ordered by row, then column
};

constexpr std::uint32_t kMaxRows = 65'536;
constexpr std::uint16_t kMaxCols = 256;

} // namespace platform::xls
