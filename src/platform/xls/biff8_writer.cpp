#include "platform/xls/biff8_writer.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/io/byte_writer.h"

namespace platform::xls {

namespace {

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kWindow2 = 0x023E;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kLabelSst = 0x00FD;

constexpr std::size_t kMaxRecordData = 8224;
constexpr std::uint16_t kCellXf = 15; // the first cell format after the 15 style formats
constexpr std::uint16_t kUtf16CodePage = 0x04B0;

void Record(CByteWriter& out, std::uint16_t type, const std::string& data) {
    out.U16(type);
    out.U16(static_cast<std::uint16_t>(data.size()));
    out.Bytes(data);
}

void Bof(CByteWriter& out, std::uint16_t kind) {
    CByteWriter data;
    data.U16(0x0600); // BIFF8
    data.U16(kind);
    data.U16(0x0DBB); // build
    data.U16(0x07CC); // year
    data.U32(0);      // file history
    data.U32(0x0006); // lowest version that reads the file
    Record(out, kBof, data.Data());
}

bool FitsLatin1(const std::u16string& text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

void Chars(CByteWriter& out, const std::u16string& text, std::size_t from, std::size_t count, bool wide) {
    for (std::size_t i = from; i < from + count; ++i) {
        if (wide) {
            out.U16(static_cast<std::uint16_t>(text[i]));
        } else {
            out.U8(static_cast<std::uint8_t>(text[i]));
        }
    }
}

void Font(CByteWriter& out) {
    static const std::u16string name = u"Arial";
    CByteWriter data;
    data.U16(200);    // height in twips
    data.U16(0);      // no italic, strike-out, outline or shadow
    data.U16(0x7FFF); // automatic colour
    data.U16(400);    // normal weight
    data.U16(0);      // no super- or subscript
    data.U8(0);       // no underline
    data.U8(0);       // family
    data.U8(0);       // character set
    data.U8(0);
    data.U8(static_cast<std::uint8_t>(name.size()));
    data.U8(0); // 8-bit characters
    Chars(data, name, 0, name.size(), false);
    Record(out, kFont, data.Data());
}

void Xf(CByteWriter& out, bool style) {
    CByteWriter data;
    data.U16(0);                       // font
    data.U16(0);                       // number format "General"
    data.U16(style ? 0xFFF5 : 0x0001); // locked; a style format has no parent
    data.U8(0x20);                     // aligned to the bottom
    data.U8(0);                        // no rotation
    data.U8(0);                        // no indent
    data.U8(style ? 0x00 : 0xF8);      // which attributes this format sets
    data.U32(0);                       // no borders
    data.U32(0);
    data.U16(0x20C0); // default pattern colours
    Record(out, kXf, data.Data());
}

// The shared-string table: the texts in first-use order, with their count of uses. A text is
// split over CONTINUE records where a record fills up; its characters restart behind a byte
// that says their width.
class SharedStrings {
public:
    std::uint32_t Index(const std::u16string& text) {
        ++m_uses;
        auto [at, added] = m_index.emplace(text, static_cast<std::uint32_t>(m_texts.size()));
        if (added) {
            m_texts.push_back(&at->first);
        }
        return at->second;
    }

    void Write(CByteWriter& out) const {
        std::vector<std::string> records(1);
        auto room = [&records] { return kMaxRecordData - records.back().size(); };
        CByteWriter head;
        head.U32(m_uses);
        head.U32(static_cast<std::uint32_t>(m_texts.size()));
        records.back() = head.Data();
        for (const std::u16string* text : m_texts) {
            const bool wide = !FitsLatin1(*text);
            const std::size_t charSize = wide ? 2 : 1;
            // The three header bytes and the first character stay together.
            if (room() < 3 + charSize) {
                records.emplace_back();
            }
            CByteWriter part;
            part.U16(static_cast<std::uint16_t>(text->size()));
            part.U8(wide ? 1 : 0);
            std::size_t done = 0;
            while (true) {
                const std::size_t fit = std::min(text->size() - done, (room() - part.Size()) / charSize);
                Chars(part, *text, done, fit, wide);
                done += fit;
                records.back() += part.Data();
                part = CByteWriter();
                if (done == text->size()) {
                    break;
                }
                records.emplace_back();
                part.U8(wide ? 1 : 0);
            }
        }
        for (std::size_t i = 0; i < records.size(); ++i) {
            Record(out, i == 0 ? kSst : kContinue, records[i]);
        }
    }

private:
    std::map<std::u16string, std::uint32_t> m_index;
    std::vector<const std::u16string*> m_texts;
    std::uint32_t m_uses = 0;
};

void CellHead(CByteWriter& data, const SheetCell& cell) {
    data.U16(cell.row);
    data.U16(cell.col);
    data.U16(kCellXf);
}

void Sheet(CByteWriter& out, const SheetData& sheet, bool first, SharedStrings& strings) {
    Bof(out, 0x0010);
    CByteWriter dims;
    dims.U32(0);
    dims.U32(std::min(sheet.rows, kMaxRows));
    dims.U16(0);
    dims.U16(std::min(sheet.cols, kMaxCols));
    dims.U16(0);
    Record(out, kDimensions, dims.Data());
    for (const SheetCell& cell : sheet.cells) {
        CByteWriter data;
        CellHead(data, cell);
        if (cell.kind == SheetCell::Kind::Integer && cell.integer <= kLargestRkInteger) {
            data.U32(cell.integer << 2 | 0x2); // an integer RK value
            Record(out, kRk, data.Data());
        } else if (cell.kind == SheetCell::Kind::Text) {
            const std::u16string text = cell.text.substr(0, kMaxCellTextChars);
            if (text.empty()) {
                continue;
            }
            data.U32(strings.Index(text));
            Record(out, kLabelSst, data.Data());
        } else {
            const double value =
                cell.kind == SheetCell::Kind::Integer ? static_cast<double>(cell.integer) : cell.number;
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof(bits));
            data.U64(bits);
            Record(out, kNumber, data.Data());
        }
    }
    CByteWriter window;
    window.U16(first ? 0x06B6 : 0x00B6); // grid lines, headers, zeros shown; the first sheet selected
    window.U16(0);                       // top row
    window.U16(0);                       // left column
    window.U32(64);                      // grid line colour
    window.U16(0);                       // page-break preview zoom
    window.U16(0);                       // normal zoom
    window.U32(0);
    Record(out, kWindow2, window.Data());
    Record(out, kEof, {});
}

} // namespace

std::string WriteBiff8Workbook(const std::vector<SheetData>& sheets) {
    // The sheets come first so that the shared strings they use are known; the globals
    // then point at each sheet's start.
    SharedStrings strings;
    std::vector<std::string> bodies;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        CByteWriter body;
        Sheet(body, sheets[i], i == 0, strings);
        bodies.push_back(body.Data());
    }

    CByteWriter globals;
    Bof(globals, 0x0005);
    CByteWriter codePage;
    codePage.U16(kUtf16CodePage);
    Record(globals, kCodePage, codePage.Data());
    CByteWriter window;
    window.U16(0);      // left
    window.U16(0);      // top
    window.U16(0x3000); // width
    window.U16(0x2000); // height
    window.U16(0x0038); // scroll bars and sheet tabs shown
    window.U16(0);      // active sheet
    window.U16(0);      // first visible tab
    window.U16(1);      // selected tabs
    window.U16(0x0258); // tab bar width ratio
    Record(globals, kWindow1, window.Data());
    CByteWriter dateMode;
    dateMode.U16(0); // dates count from 1900
    Record(globals, kDateMode, dateMode.Data());
    for (int i = 0; i < 4; ++i) {
        Font(globals);
    }
    for (int i = 0; i < 16; ++i) {
        Xf(globals, i < kCellXf);
    }
    CByteWriter style;
    style.U16(0x8000); // built-in style on format 0
    style.U8(0);       // "Normal"
    style.U8(0xFF);
    Record(globals, kStyle, style.Data());
    std::vector<std::size_t> positions;
    for (const SheetData& sheet : sheets) {
        const std::u16string name = sheet.name.substr(0, kMaxSheetNameChars);
        const bool wide = !FitsLatin1(name);
        CByteWriter data;
        positions.push_back(globals.Size() + 4);
        data.U32(0); // the sheet's start, filled in below
        data.U8(0);  // visible
        data.U8(0);  // worksheet
        data.U8(static_cast<std::uint8_t>(name.size()));
        data.U8(wide ? 1 : 0);
        Chars(data, name, 0, name.size(), wide);
        Record(globals, kBoundSheet, data.Data());
    }
    strings.Write(globals);
    Record(globals, kEof, {});

    std::size_t start = globals.Size();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        globals.PatchU32(positions[i], static_cast<std::uint32_t>(start));
        start += bodies[i].size();
    }
    std::string stream = globals.Data();
    for (const std::string& body : bodies) {
        stream += body;
    }
    return stream;
}

} // namespace platform::xls
