// The workbook kit: spreadsheet workbooks (BIFF8 records in a compound file, stream
// "Workbook") held in memory, read from and written to files. Reading goes through FreeXL;
// writing is our own record writer inside a compound file made by libgsf.
//
// Texts: a narrow text is in the service code page, a wide text is UTF-16. Every text a
// file holds reads as wide text; a narrow text is written as its wide form.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

namespace YExcel {

class BasicExcelCell {
public:
    enum : int { UNDEFINED = 0, INT = 1, DOUBLE = 2, STRING = 3, WSTRING = 4 };

    int Type() const { return m_type; }

    // An integer cell gives its value, a floating-point one its value cut towards zero (as the
    // 32 bits of an unsigned number above the signed range, clamped to what 32 bits hold), a
    // text cell the unsigned decimal number its leading digits make (clamped likewise), and
    // anything else 0.
    int GetInteger() const;
    // Integer and floating-point cells give their value, anything else 0.
    double GetDouble() const;
    // The text of a narrow or wide text cell; null for any other type.
    const char* GetString() const;
    const WCHAR* GetWString() const;

    // An integer is kept as it is; one above 500,000,000, taken as unsigned, is written to the
    // file as a floating-point number of that unsigned value.
    void SetInteger(int value);
    void SetDouble(double value);
    // Null or empty text empties the cell.
    void SetString(const char* text);
    void SetWString(const WCHAR* text);

private:
    friend class BasicExcel;

    int m_type = UNDEFINED;
    int m_integer = 0;
    double m_double = 0.0;
    std::string m_text;
    std::u16string m_wide;
};

class BasicExcelWorksheet {
public:
    static constexpr std::size_t kMaxRows = 65'536;
    static constexpr std::size_t kMaxCols = 256;

    std::size_t GetTotalRows() const { return m_rows; }
    std::size_t GetTotalCols() const { return m_cols; }

    // The cell at that place, growing the worksheet to hold it; null only beyond row 65,535
    // or column 255.
    BasicExcelCell* Cell(std::size_t row, std::size_t col);

private:
    friend class BasicExcel;

    std::u16string m_name;
    std::size_t m_rows = 0;
    std::size_t m_cols = 0;
    std::vector<std::vector<BasicExcelCell>> m_cells; // by row; a row as long as its last set column
};

class BasicExcel {
public:
    BasicExcel();
    ~BasicExcel();
    BasicExcel(const BasicExcel&) = delete;
    BasicExcel& operator=(const BasicExcel&) = delete;

    // Reads a workbook file (a game path). False when it is missing or damaged; a damaged
    // file keeps the whole rows read before the damage.
    bool Load(const char* filename);
    // Drops what was held and makes `sheets` empty worksheets "Sheet1", "Sheet2", ...
    void New(int sheets);
    // Worksheet n (from 0), or null.
    BasicExcelWorksheet* GetWorksheet(std::size_t sheetIndex);
    // Writes the workbook to a file (a game path), replacing it; false when it could not.
    bool SaveAs(const char* filename);

private:
    std::vector<std::unique_ptr<BasicExcelWorksheet>> m_sheets;
};

} // namespace YExcel
