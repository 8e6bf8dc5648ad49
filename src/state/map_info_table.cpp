/*
 * Turns the text of the map information file into numbered cells of the map property manager.
 * LoadMapInfoTable fetches the whole file as bytes and hands them to ReadMapInfoTable, which scans
 * them once, skipping separators and comments. The scan keeps a running row and column, so a
 * number's meaning depends solely on how many numbers came before it; line ends in the file do not
 * start a new row.
 */
#include "state/map_info_table.h"

#include <string>

#include "foundation/data_file_access.h"
#include "foundation/error_msg.h"
#include "foundation/text_utils.h"
#include "locale/client_info.h"
#include "world/map_property_mgr.h"

namespace {

// A number runs to the next blank, tab or CR; a lone LF belongs to the number.
bool EndsNumber(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int ToNumber(const std::string& token) { return ParseDecimalClamped(token.c_str()); }

} // namespace

// A cell is written as soon as its number is read, and nothing is cleared first, so cells the text
// does not reach are not touched here.
void ReadMapInfoTable(const char* text, std::size_t length, CMapPropertyMgr& properties) {
    // A length of 0 would wrap around in the subtraction below, and a length of 1 holds just the
    // byte that is not read. With "5 7" the 5 is stored and the 7 is not.
    if (text == nullptr || length < 2) {
        return;
    }
    // The text's very last byte is never looked at.
    const std::size_t end = length - 1;
    int row = 0;
    int column = 0;
    std::size_t i = 0;
    while (i < end && row < kMapInfoRows) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '\r') {
            // This and the other steps of two may carry i past end; the loops compare with < and
            // so still stop.
            i += 2;
        } else if (c == '/' && i + 1 < end && text[i + 1] == '/') {
            // Comments are recognised only where a number could start: "12//x" is taken as one
            // token, because a slash does not end a number.
            while (i < end && text[i] != '\r' && text[i] != '\n') {
                ++i;
            }
            // The line's LF is skipped with it; a CR is left for the CR rule.
            if (i < end && text[i] == '\n') {
                ++i;
            }
        } else if (c == '/' && i + 1 < end && text[i + 1] == '*') {
            i += 2;
            // An unclosed comment runs to the end of the text and so ends the reading.
            while (i < end && !(text[i] == '*' && i + 1 < end && text[i + 1] == '/')) {
                ++i;
            }
            i += 2;
        } else {
            const std::size_t start = i;
            while (i < end && !EndsNumber(text[i])) {
                ++i;
            }
            properties.SetProperty(row, column, ToNumber(std::string(text + start, i - start)));
            // The 27th number of a row moves on to column 0 of the next one; after row 29 is full
            // the outer loop stops and the remaining text is ignored.
            if (++column == kMapInfoColumns) {
                column = 0;
                ++row;
            }
        }
    }
}

bool LoadMapInfoTable() {
    CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance();
    std::string bytes;
    if (!ReadDataFile("MapInfoTable.scp", bytes)) {
        if (g_clientInfo.ServiceType == 0) {
            ErrorMsg("Load MapInfoTable Failed!", MB_OK);
        } else if (properties != nullptr) {
            properties->Clear();
        }
        return false;
    }
    if (properties != nullptr) {
        ReadMapInfoTable(bytes.data(), bytes.size(), *properties);
    }
    // True means the file was read, even when there was no manager to fill or the text held fewer
    // numbers than the table has cells.
    return true;
}
