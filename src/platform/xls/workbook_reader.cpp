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

// A worksheet's cells as FreeXL is shown them. FreeXL allocates a cell for every place
// inside a sheet's DIMENSIONS when it opens the file, so each sheet is handed over
// compacted: only the rows that hold cells, renumbered from 0 in their order, and the
// columns up to the last that holds one. `rows` gives each compacted row's own number.
struct SheetRows {
    std::size_t bof = 0;                   // offset of the substream's BOF record
    std::optional<std::size_t> dimensions; // offset of its DIMENSIONS record's data
    std::uint32_t declaredRows = 0;        // the size that record declares
    std::uint16_t declaredCols = 0;
    std::vector<std::uint16_t> rows; // the rows holding cells, ascending
    std::uint16_t cols = 0;          // one past the last column holding a cell
    std::vector<std::size_t> cells;  // offsets of the cell records' data
};

bool ReadSheet(const void* handle, unsigned short index, const SheetRows* layout, SheetData& sheet) {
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
    sheet.rows = std::min<std::uint32_t>(layout != nullptr ? layout->declaredRows : rows, kMaxRows);
    sheet.cols = std::min<std::uint16_t>(layout != nullptr ? layout->declaredCols : cols, kMaxCols);
    const std::uint32_t shownRows = std::min<std::uint32_t>(rows, kMaxRows);
    const std::uint16_t shownCols = std::min<std::uint16_t>(cols, kMaxCols);
    for (std::uint32_t r = 0; r < shownRows; ++r) {
        if (layout != nullptr && r >= layout->rows.size()) {
            break;
        }
        const std::uint16_t row = layout != nullptr ? layout->rows[r] : static_cast<std::uint16_t>(r);
        for (std::uint16_t c = 0; c < shownCols; ++c) {
            FreeXL_CellValue value{};
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) {
                continue;
            }
            SheetCell cell;
            cell.row = row;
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

// The layout of the sheet whose BOF lies at `bof`, or null.
const SheetRows* LayoutAt(const std::vector<SheetRows>& layouts, std::size_t bof) {
    for (const SheetRows& layout : layouts) {
        if (layout.bof == bof) {
            return &layout;
        }
    }
    return nullptr;
}

// False when FreeXL refuses the file; `sheets` then holds nothing. Sheet i is the one whose
// BOF the i-th of `sheetStarts` names.
bool ReadWithFreeXl(const std::string& hostPath, const std::vector<SheetRows>& layouts,
                    const std::vector<std::size_t>& sheetStarts, std::vector<SheetData>& sheets) {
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
        const SheetRows* layout = i < sheetStarts.size() ? LayoutAt(layouts, sheetStarts[i]) : nullptr;
        sheets.emplace_back();
        ok = ReadSheet(handle, static_cast<unsigned short>(i), layout, sheets.back());
    }
    freexl_close(handle);
    if (!ok) {
        sheets.clear();
    }
    return ok;
}

// Texts inside records must lie inside them: FreeXL takes their lengths on trust.

// One text of the shared-string table, which may run over into CONTINUE records; a record
// it continues into starts with a byte giving the width of the characters that follow.
class SharedStringWalk {
public:
    explicit SharedStringWalk(std::vector<CByteReader> parts) : m_parts(std::move(parts)) {}

    // False when a text does not fit in the records.
    bool Text() {
        if (!NextPart(3)) {
            return false;
        }
        CByteReader& part = m_parts[m_at];
        std::uint32_t chars = part.U16();
        const std::uint8_t flags = part.U8();
        std::uint32_t runs = 0;
        std::uint32_t extra = 0;
        if ((flags & 0x08) != 0 && !(Fixed(2) && (runs = m_parts[m_at].U16(), true))) {
            return false;
        }
        if ((flags & 0x04) != 0 && !(Fixed(4) && (extra = m_parts[m_at].U32(), true))) {
            return false;
        }
        bool wide = (flags & 0x01) != 0;
        while (chars > 0) {
            if (m_parts[m_at].Remaining() == 0) {
                if (++m_at >= m_parts.size() || m_parts[m_at].Remaining() == 0) {
                    return false;
                }
                wide = (m_parts[m_at].U8() & 0x01) != 0;
            }
            CByteReader& current = m_parts[m_at];
            const std::size_t width = wide ? 2 : 1;
            const std::uint32_t here =
                static_cast<std::uint32_t>(std::min<std::size_t>(chars, current.Remaining() / width));
            if (here == 0) {
                return false; // half a character
            }
            current.Skip(here * width);
            chars -= here;
        }
        return Bytes(std::uint64_t{runs} * 4 + extra);
    }

private:
    // `count` bytes together in the current part.
    bool Fixed(std::size_t count) { return m_parts[m_at].Remaining() >= count; }
    // Past the used-up parts (a text's head starts a part with no width byte), `count` bytes
    // together.
    bool NextPart(std::size_t count) {
        while (m_at < m_parts.size() && m_parts[m_at].Remaining() == 0) {
            ++m_at;
        }
        return m_at < m_parts.size() && Fixed(count);
    }
    // Bytes that may run over into the next parts, with no width byte.
    bool Bytes(std::uint64_t count) {
        while (count > 0) {
            if (m_at >= m_parts.size()) {
                return false;
            }
            const std::size_t here =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, m_parts[m_at].Remaining()));
            m_parts[m_at].Skip(here);
            count -= here;
            if (count > 0) {
                ++m_at;
            }
        }
        return true;
    }

    std::vector<CByteReader> m_parts;
    std::size_t m_at = 0;
};

// A text of `lengthBytes` (1 or 2) length bytes, a flags byte and its characters.
bool TextFits(CByteReader& data, int lengthBytes) {
    const std::uint32_t chars = lengthBytes == 1 ? data.U8() : data.U16();
    const std::uint8_t flags = data.U8();
    return data.Ok() && data.Has(chars * ((flags & 0x01) != 0 ? 2u : 1u));
}

// The shared-string table at `at` (its record, then its CONTINUE records): every text it
// announces must lie inside them.
bool SharedStringsFit(const std::string& stream, std::size_t at) {
    std::vector<CByteReader> parts;
    CByteReader reader(stream.data(), stream.size());
    reader.Seek(at);
    while (reader.Remaining() >= 4) {
        const std::uint16_t type = reader.U16();
        const std::uint16_t length = reader.U16();
        if ((!parts.empty() && type != 0x003C) || !reader.Has(length)) {
            break;
        }
        parts.emplace_back(reader.Current(), length);
        reader.Skip(length);
    }
    if (parts.empty() || parts[0].Remaining() < 8) {
        return false;
    }
    parts[0].Skip(4);
    const std::uint32_t count = parts[0].U32();
    SharedStringWalk walk(std::move(parts));
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!walk.Text()) {
            return false;
        }
    }
    return true;
}

// False when a record's contents overrun it in a way FreeXL would follow.
bool ContentsFit(const std::string& stream, std::size_t at, std::uint16_t type, CByteReader data) {
    switch (type) {
    case 0x00FC: return SharedStringsFit(stream, at); // SST
    case 0x0085: {                                    // BOUNDSHEET: a sheet's start and its name
        const std::uint32_t start = data.U32();
        data.Skip(2);
        return data.Ok() && start < stream.size() && TextFits(data, 1);
    }
    case 0x041E: // FORMAT
        data.Skip(2);
        return TextFits(data, 2);
    case 0x0204: // LABEL
        data.Skip(6);
        return TextFits(data, 2);
    case 0x00FD: return data.Size() >= 10; // LABELSST
    case 0x027E: return data.Size() >= 10; // RK
    case 0x0203: return data.Size() >= 14; // NUMBER
    default: return true;
    }
}

// The size a substream's DIMENSIONS record gives. FreeXL keeps a sheet's cells in a table of
// that size: one size a sheet, and every cell inside it.
struct SheetSize {
    bool known = false;
    std::uint32_t rows = 0;
    std::uint32_t cols = 0;
};

bool InsideSheet(std::uint16_t type, CByteReader data, SheetSize& size) {
    if (type == 0x0200) { // DIMENSIONS
        if (size.known || data.Size() < 14) {
            return false;
        }
        data.Skip(4);
        size.rows = data.U32();
        data.Skip(2);
        size.cols = data.U16();
        size.known = true;
        return size.rows <= kMaxRows && size.cols <= kMaxCols;
    }
    if (!IsRowRecord(type) || type == 0x0208) {
        return true;
    }
    const std::uint16_t row = data.U16();
    std::uint32_t first = data.U16();
    std::uint32_t last = first;
    if (type == 0x00BD || type == 0x00BE) { // MULRK, MULBLANK: one value a column, the last column at the end
        const std::size_t valueSize = type == 0x00BD ? 6 : 2;
        if (data.Size() < 6 || (data.Size() - 6) % valueSize != 0) {
            return false;
        }
        CByteReader tail(data.Current() - data.Position() + data.Size() - 2, 2);
        last = tail.U16();
        if (last < first || last - first + 1 != (data.Size() - 6) / valueSize) {
            return false;
        }
    }
    return data.Ok() && size.known && row < size.rows && first <= last && last < size.cols;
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
    int depth = 0;                   // substreams begun and not yet ended
    std::vector<SheetSize> sizes(1); // of each substream begun, the innermost last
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
        if (!ContentsFit(stream, found.offset, type, data) || !InsideSheet(type, data, sizes.back())) {
            if (IsRowRecord(type) && length >= 2) {
                found.firstBadRow = data.U16();
            } else if (IsRowRecord(type)) {
                found.firstBadRow = lastRow;
            }
            return found;
        }
        reader.Skip(length);
        if (type == kBof) {
            ++depth;
            sizes.emplace_back();
        } else if (type == kEof && sizes.size() > 1) {
            sizes.pop_back();
        }
        if (type == kEof && depth > 0 && --depth == 0) {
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

void PutU16(std::string& stream, std::size_t at, std::uint16_t value) {
    stream[at] = static_cast<char>(value & 0xFF);
    stream[at + 1] = static_cast<char>(value >> 8);
}

void PutU32(std::string& stream, std::size_t at, std::uint32_t value) {
    PutU16(stream, at, static_cast<std::uint16_t>(value & 0xFFFF));
    PutU16(stream, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// The substreams of a checked stream with their cell records (records before the first
// BOF count as one more, as the check counts them), and the BOF offsets the BOUNDSHEET
// records name, in their order. The walk ends where the check's does.
void MapSheets(const std::string& stream, std::vector<SheetRows>& layouts, std::vector<std::size_t>& sheetStarts) {
    CByteReader reader(stream.data(), stream.size());
    layouts.emplace_back().bof = stream.size();
    std::vector<std::size_t> open{0}; // indexes into `layouts` of the substreams begun, the innermost last
    int depth = 0;
    while (reader.Remaining() >= 4) {
        const std::size_t at = reader.Position();
        const std::uint16_t type = reader.U16();
        const std::uint16_t length = reader.U16();
        if (!reader.Has(length)) {
            return;
        }
        CByteReader data(reader.Current(), length);
        const std::size_t dataAt = reader.Position();
        reader.Skip(length);
        if (type == kBof) {
            layouts.emplace_back().bof = at;
            open.push_back(layouts.size() - 1);
            ++depth;
            continue;
        }
        if (type == kEof) {
            if (open.size() > 1) {
                open.pop_back();
            }
            CByteReader next(reader.Current(), reader.Remaining());
            if (depth > 0 && --depth == 0 && next.U16() != kBof) {
                return; // past the last substream: padding
            }
            continue;
        }
        SheetRows& sheet = layouts[open.back()];
        if (type == 0x0085 && length >= 4) { // BOUNDSHEET
            sheetStarts.push_back(data.U32());
        } else if (type == 0x0200 && length >= 12) { // DIMENSIONS
            sheet.dimensions = dataAt;
            data.Skip(4);
            sheet.declaredRows = data.U32();
            data.Skip(2);
            sheet.declaredCols = data.U16();
        } else if (IsRowRecord(type) && type != 0x0208 && length >= 4) {
            sheet.rows.push_back(data.U16());
            std::uint16_t last = data.U16();
            if ((type == 0x00BD || type == 0x00BE) && length >= 6) { // the last column at the end
                last = static_cast<std::uint16_t>(static_cast<std::uint8_t>(stream[dataAt + length - 2]) |
                                                  static_cast<std::uint8_t>(stream[dataAt + length - 1]) << 8);
            }
            sheet.cols = static_cast<std::uint16_t>(std::max<std::uint32_t>(sheet.cols, last + 1u));
            sheet.cells.push_back(dataAt);
        }
    }
}

// Renumbers each substream's cell rows to the compacted ones and sets its DIMENSIONS to
// that size.
void CompactSheets(std::string& stream, std::vector<SheetRows>& layouts) {
    for (SheetRows& sheet : layouts) {
        std::sort(sheet.rows.begin(), sheet.rows.end());
        sheet.rows.erase(std::unique(sheet.rows.begin(), sheet.rows.end()), sheet.rows.end());
        for (std::size_t at : sheet.cells) {
            const auto row = static_cast<std::uint16_t>(static_cast<std::uint8_t>(stream[at]) |
                                                        static_cast<std::uint8_t>(stream[at + 1]) << 8);
            const auto place = std::lower_bound(sheet.rows.begin(), sheet.rows.end(), row);
            PutU16(stream, at, static_cast<std::uint16_t>(place - sheet.rows.begin()));
        }
        if (sheet.dimensions) {
            PutU32(stream, *sheet.dimensions, 0);
            PutU32(stream, *sheet.dimensions + 4, static_cast<std::uint32_t>(sheet.rows.size()));
            PutU16(stream, *sheet.dimensions + 8, 0);
            PutU16(stream, *sheet.dimensions + 10, sheet.cols);
        }
    }
}

// Reads a workbook stream through FreeXL, in a compound file of our own making in a
// temporary file: FreeXL then sees exactly the records that were checked, each sheet
// compacted to the rows and columns its cells fill.
bool ReadStream(const std::string& checked, std::vector<SheetData>& sheets) {
    sheets.clear();
    std::string stream = checked;
    std::vector<SheetRows> layouts;
    std::vector<std::size_t> sheetStarts;
    MapSheets(stream, layouts, sheetStarts);
    CompactSheets(stream, layouts);
    std::string file;
    if (!MakeCompoundFile("Workbook", stream, file)) {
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
    const bool ok = written && ReadWithFreeXl(pattern, layouts, sheetStarts, sheets);
    std::remove(pattern.c_str());
    return ok;
}

// The whole rows before a break: the sheets up to the broken one, that one without the rows
// the break may have cut.
void ReadBeforeBreak(const std::string& stream, const Break& cut, std::vector<SheetData>& sheets) {
    sheets.clear();
    if (cut.sheet < 0 || !ReadStream(stream.substr(0, cut.offset), sheets)) {
        sheets.clear(); // the break lies before the first worksheet, or nothing could be read
        return;
    }
    if (sheets.size() > static_cast<std::size_t>(cut.sheet) + 1) {
        sheets.resize(static_cast<std::size_t>(cut.sheet) + 1);
    }
    if (cut.firstBadRow && static_cast<std::size_t>(cut.sheet) < sheets.size()) {
        SheetData& broken = sheets[static_cast<std::size_t>(cut.sheet)];
        const std::uint16_t bad = *cut.firstBadRow;
        std::erase_if(broken.cells, [bad](const SheetCell& cell) { return cell.row >= bad; });
        broken.rows = std::min<std::uint32_t>(broken.rows, bad);
    }
}

} // namespace

bool ReadWorkbookFile(const std::string& hostPath, std::vector<SheetData>& sheets) {
    sheets.clear();
    // The records are checked first, FreeXL taking lengths and places on trust; it reads
    // only the checked stream, never the file's own container.
    std::string stream;
    bool whole = false;
    if (!ReadCompoundStream(hostPath, "Workbook", stream, whole)) {
        return false;
    }
    if (const std::optional<Break> cut = FindBreak(stream, whole)) {
        ReadBeforeBreak(stream, *cut, sheets);
        return false;
    }
    if (!ReadStream(stream, sheets)) {
        sheets.clear();
        return false;
    }
    return true;
}

} // namespace platform::xls
