#include "platform/xls/workbook_reader.h"

#include <freexl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/io/byte_reader.h"
#include "platform/win32/code_page.h"
#include "platform/xls/compound_file.h"

namespace platform::xls {

namespace {

constexpr std::size_t kMaxRecordData = 8224;
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;

// The records that hold a cell or a row, with the row number in their first two bytes.
bool IsRowRecord(std::uint16_t type) {
    switch (type) {
    case 0x0006: // FORMULA
    case 0x00BD: // MULRK
    case 0x00BE: // MULBLANK
    case 0x00D6: // RSTRING
    case 0x00FD: // LABELSST
    case 0x0201: // BLANK
    case 0x0203: // NUMBER
    case 0x0204: // LABEL
    case 0x0205: // BOOLERR
    case 0x0208: // ROW
    case 0x027E: // RK
        return true;
    default: return false;
    }
}

std::u16string Wide(const char* utf8) { return utf8 != nullptr ? platform::ToWide(utf8, CP_UTF8) : std::u16string(); }

bool ReadSheet(const void* handle, unsigned short index, SheetData& sheet) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, index, &name) == FREEXL_OK) {
        sheet.name = Wide(name);
    }
    if (freexl_select_active_worksheet(handle, index) != FREEXL_OK) {
        return false;
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
        return false;
    }
    sheet.rows = std::min<std::uint32_t>(rows, kMaxRows);
    sheet.cols = std::min<std::uint16_t>(cols, kMaxCols);
    for (std::uint32_t r = 0; r < sheet.rows; ++r) {
        for (std::uint16_t c = 0; c < sheet.cols; ++c) {
            FreeXL_CellValue value{};
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) {
                continue;
            }
            SheetCell cell;
            cell.row = static_cast<std::uint16_t>(r);
            cell.col = c;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell.kind = SheetCell::Kind::Integer;
                cell.integer = static_cast<std::uint32_t>(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cell.kind = SheetCell::Kind::Number;
                cell.number = value.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.kind = SheetCell::Kind::Text;
                cell.text = Wide(value.value.text_value);
                if (cell.text.empty()) {
                    continue;
                }
                break;
            default: continue;
            }
            sheet.cells.push_back(std::move(cell));
        }
    }
    return true;
}

// False when FreeXL refuses the file; `sheets` then holds nothing.
bool ReadWithFreeXl(const std::string& hostPath, std::vector<SheetData>& sheets) {
    sheets.clear();
    const void* handle = nullptr;
    const int opened = freexl_open(hostPath.c_str(), &handle);
    if (opened != FREEXL_OK || handle == nullptr) {
        if (handle != nullptr) {
            freexl_close(handle);
        }
        return false;
    }
    unsigned int count = 0;
    bool ok = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK;
    for (unsigned int i = 0; ok && i < count && i <= 0xFFFF; ++i) {
        sheets.emplace_back();
        ok = ReadSheet(handle, static_cast<unsigned short>(i), sheets.back());
    }
    freexl_close(handle);
    if (!ok) {
        sheets.clear();
    }
    return ok;
}

// Where the records of a stream break off: the offset of the first record that is cut or
// runs past the stream, the sheet it lies in (counted from 0), and the first row whose cells
// may be incomplete (none when every cell before the break is whole).
struct Break {
    std::size_t offset = 0;
    int sheet = -1;
    std::optional<std::uint16_t> firstBadRow;
};

std::optional<Break> FindBreak(const std::string& stream, bool whole) {
    CByteReader reader(stream.data(), stream.size());
    Break found;
    std::optional<std::uint16_t> lastRow;
    int depth = 0; // substreams begun and not yet ended
    while (reader.Remaining() > 0) {
        found.offset = reader.Position();
        if (reader.Remaining() < 4) {
            found.firstBadRow = lastRow;
            return found;
        }
        const std::uint16_t type = reader.U16();
        const std::uint16_t length = reader.U16();
        if (length > kMaxRecordData || length > reader.Remaining()) {
            if (IsRowRecord(type)) {
                if (reader.Remaining() >= 2) {
                    found.firstBadRow = reader.U16();
                } else {
                    found.firstBadRow = lastRow;
                }
            }
            return found;
        }
        CByteReader data(reader.Current(), length);
        reader.Skip(length);
        if (type == kBof) {
            ++depth;
        } else if (type == kEof && depth > 0 && --depth == 0) {
            // Past the last substream's end a stream may hold padding, which is no record.
            CByteReader next(reader.Current(), reader.Remaining());
            if (next.U16() != kBof) {
                if (whole) {
                    return std::nullopt;
                }
                // Every record is whole, but the container gave out after them.
                found.offset = reader.Position();
                found.firstBadRow.reset();
                return found;
            }
        }
        if (type == kBof && data.Size() >= 4) {
            data.Skip(2);
            if (data.U16() == 0x0010) {
                ++found.sheet;
                lastRow.reset();
            }
        } else if (IsRowRecord(type) && data.Size() >= 2) {
            lastRow = data.U16();
        }
    }
    if (whole) {
        return std::nullopt;
    }
    // The stream itself was cut short at a record boundary.
    found.offset = stream.size();
    found.firstBadRow = lastRow;
    return found;
}

// Reads the stream cut before its break, through a temporary file FreeXL can open.
bool ReadBeforeBreak(const std::string& stream, const Break& cut, std::vector<SheetData>& sheets) {
    std::string file;
    if (!MakeCompoundFile("Workbook", stream.substr(0, cut.offset), file)) {
        return false;
    }
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "tessaran-xls-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        return false;
    }
    const bool written = write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size());
    close(fd);
    const bool ok = written && ReadWithFreeXl(pattern, sheets);
    std::remove(pattern.c_str());
    if (!ok) {
        sheets.clear();
        return false;
    }
    if (cut.sheet < 0) {
        sheets.clear();
        return true;
    }
    // The sheets after the broken one were never reached.
    if (sheets.size() > static_cast<std::size_t>(cut.sheet) + 1) {
        sheets.resize(static_cast<std::size_t>(cut.sheet) + 1);
    }
    if (cut.firstBadRow && static_cast<std::size_t>(cut.sheet) < sheets.size()) {
        SheetData& broken = sheets[static_cast<std::size_t>(cut.sheet)];
        const std::uint16_t bad = *cut.firstBadRow;
        std::erase_if(broken.cells, [bad](const SheetCell& cell) { return cell.row >= bad; });
        broken.rows = std::min<std::uint32_t>(broken.rows, bad);
    }
    return true;
}

} // namespace

bool ReadWorkbookFile(const std::string& hostPath, std::vector<SheetData>& sheets) {
    sheets.clear();
    // The records' lengths are checked first: FreeXL passes over some breaks without a word
    // (a record cut inside its header at the end of the stream).
    std::string stream;
    bool whole = false;
    if (ReadCompoundStream(hostPath, "Workbook", stream, whole)) {
        if (const std::optional<Break> cut = FindBreak(stream, whole)) {
            ReadBeforeBreak(stream, *cut, sheets);
            return false;
        }
    }
    return ReadWithFreeXl(hostPath, sheets);
}

} // namespace platform::xls
